/*
 * Turns a DEVMODE from the wide layout to the ANSI one and back. Each direction checks that the
 * private part lies inside the input, fills a zeroed struct with two runs of public fields, sets
 * both names and dmSize anew, and appends the private bytes unchanged. The device name comes from
 * the caller, not from the source DEVMODE.
 */
#include "devmode_convert.h"

#include <cstddef>
#include <cstring>

#include "velwin/devmode.h"
#include "velwin/text.h"

namespace Qvps::ddm {
namespace {

constexpr size_t kWideSize = sizeof(DEVMODEW);
constexpr size_t kAnsiSize = sizeof(DEVMODEA);
constexpr int kNameChars = 31;

// The public fields between the two names, and those after the form name
// up to the panning fields, which neither conversion carries.
constexpr size_t kFirstLength = offsetof(DEVMODEW, dmFormName) - offsetof(DEVMODEW, dmSpecVersion);
constexpr size_t kSecondLength = offsetof(DEVMODEW, dmPanningWidth) - offsetof(DEVMODEW, dmLogPixels);
// The runs are copied as raw bytes, so both layouts must agree on their length, or later fields
// would shift.
static_assert(kFirstLength == offsetof(DEVMODEA, dmFormName) - offsetof(DEVMODEA, dmSpecVersion));
static_assert(kSecondLength == offsetof(DEVMODEA, dmPanningWidth) - offsetof(DEVMODEA, dmLogPixels));

WORD ExtraOf(std::span<const BYTE> devmode, size_t at) {
  WORD extra = 0;
  std::memcpy(&extra, devmode.data() + at, sizeof extra);
  return extra;
}

}  // namespace

LONG AnsiDevmodeSize(LONG wideSize) {
  // 220 - 156 = 64 bytes, one for each of the 2 * 32 name characters: a wide size of 1220 becomes
  // 1156.
  constexpr LONG kDifference = kWideSize - kAnsiSize;
  return wideSize >= static_cast<LONG>(kWideSize) ? wideSize - kDifference : 0;
}

bool WideToAnsiDevmode(std::span<const BYTE> wide, LPCSTR printerName, std::vector<BYTE>* ansi) {
  if (wide.size() < kWideSize) return false;
  const WORD extra = ExtraOf(wide, offsetof(DEVMODEW, dmDriverExtra));
  if (kWideSize + extra > wide.size()) return false;
  DEVMODEW w;
  std::memcpy(&w, wide.data(), sizeof w);
  ansi->assign(kAnsiSize + extra, 0);
  DEVMODEA a{};
  // This run carries dmDriverExtra, which holds for both forms, and dmSize, which does not and is
  // set again below.
  std::memcpy(&a.dmSpecVersion, &w.dmSpecVersion, kFirstLength);
  std::memcpy(&a.dmLogPixels, &w.dmLogPixels, kSecondLength);
  a.dmSize = kAnsiSize;
  std::strncpy(reinterpret_cast<char*>(a.dmDeviceName), printerName, kNameChars);
  // One unit longer than the field, so a form name filling all 32 units still ends in a zero, as
  // the length -1 requires.
  WCHAR form[CCHFORMNAME + 1] = {};
  std::memcpy(form, w.dmFormName, sizeof w.dmFormName);
  WideCharToMultiByte(CP_ACP, 0, form, -1, reinterpret_cast<LPSTR>(a.dmFormName), kNameChars, nullptr, nullptr);
  a.dmFormName[kNameChars] = 0;
  std::memcpy(ansi->data(), &a, sizeof a);
  std::memcpy(ansi->data() + kAnsiSize, wide.data() + kWideSize, extra);
  return true;
}

bool AnsiToWideDevmode(std::span<const BYTE> ansi, LPCSTR printerName, std::vector<BYTE>* wide) {
  if (ansi.size() < kAnsiSize) return false;
  const WORD extra = ExtraOf(ansi, offsetof(DEVMODEA, dmDriverExtra));
  if (kAnsiSize + extra > ansi.size()) return false;
  DEVMODEA a;
  std::memcpy(&a, ansi.data(), sizeof a);
  wide->assign(kWideSize + extra, 0);
  DEVMODEW w{};
  std::memcpy(&w.dmSpecVersion, &a.dmSpecVersion, kFirstLength);
  std::memcpy(&w.dmLogPixels, &a.dmLogPixels, kSecondLength);
  w.dmSize = kWideSize;
  // A name that cannot be converted, or needs more than 31 units, becomes empty.
  if (MultiByteToWideChar(CP_ACP, 0, printerName, -1, w.dmDeviceName, kNameChars) == 0) w.dmDeviceName[0] = 0;
  w.dmDeviceName[kNameChars] = 0;
  CHAR form[CCHFORMNAME + 1] = {};
  std::memcpy(form, a.dmFormName, sizeof a.dmFormName);
  if (MultiByteToWideChar(CP_ACP, 0, form, -1, w.dmFormName, kNameChars) == 0) w.dmFormName[0] = 0;
  w.dmFormName[kNameChars] = 0;
  std::memcpy(wide->data(), &w, sizeof w);
  std::memcpy(wide->data() + kWideSize, ansi.data() + kAnsiSize, extra);
  return true;
}

}  // namespace Qvps::ddm
