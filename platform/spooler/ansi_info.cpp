// The ANSI forms of the printer and driver queries: the wide answer,
// converted through the ANSI code page into the caller's buffer with the
// same size protocol.
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "spooler/spooler_internal.h"
#include "velwin/last_error.h"
#include "velwin/spooler.h"
#include "velwin/text.h"
#include "velwin/win_error.h"

namespace velwin::spooler {
namespace {

// The wide call's answer in a buffer of its own, or none with its error.
std::optional<std::vector<BYTE>> WideAnswer(const std::function<BOOL(LPBYTE, DWORD, LPDWORD)>& call) {
  DWORD needed = 0;
  // The sizing call is expected to fail with ERROR_INSUFFICIENT_BUFFER and set needed. Any other
  // error ends the query, and the last error stays as the wide call left it for the ANSI caller.
  if (call(nullptr, 0, &needed)) return std::vector<BYTE>{};
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
  std::vector<BYTE> buffer(needed);
  if (!call(buffer.data(), needed, &needed)) return std::nullopt;
  // The structure inside holds pointers into this same buffer. The return moves the vector, which
  // keeps its heap block; a copy would leave those pointers aimed at freed memory.
  return buffer;
}

// Wide characters (count of them, zeros included) in the ANSI code page.
std::string Ansi(const WCHAR* text, size_t count) {
  // WideCharToMultiByte treats a length of 0 as an error, so empty text is answered here.
  if (count == 0) return {};
  // The first call only counts, because bytes and characters differ: two kanji take four bytes in
  // code page 932. A failed count yields an empty string.
  const int n = WideCharToMultiByte(CP_ACP, 0, text, int(count), nullptr, 0, nullptr, nullptr);
  std::string out(size_t(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_ACP, 0, text, int(count), out.data(), n, nullptr, nullptr);
  return out;
}

LPSTR Place(Packer& packer, const std::string& bytes) {
  return reinterpret_cast<LPSTR>(
      packer.Bytes(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 1));
}

// A string with its terminator; null stays null.
LPSTR Text(Packer& packer, const WCHAR* text) {
  if (!text) return nullptr;
  // The terminator is counted in and converted with the text, so the packed bytes end in a zero:
  // "A4" goes in as three characters.
  return Place(packer, Ansi(text, std::char_traits<char16_t>::length(text) + 1));
}

// Zero-terminated strings closed by an empty one.
LPSTR MultiText(Packer& packer, const WCHAR* list) {
  if (!list) return nullptr;
  // Each step jumps past one string and its zero, and stops at the empty string. For a, 0, b, c,
  // 0, 0 the count goes 0, 2, 5; the closing zero then makes six characters to convert.
  size_t count = 0;
  while (list[count]) count += std::char_traits<char16_t>::length(list + count) + 1;
  return Place(packer, Ansi(list, count + 1));
}

// A name field of CCHDEVICENAME / CCHFORMNAME wide characters into as many
// bytes, cut where it does not fit, zero-filled.
void Name(const WCHAR* wide, BYTE* out) {
  // The scan is bounded because a full field may have no terminator. Both name fields are 32
  // characters long, so one constant serves for both.
  size_t length = 0;
  while (length < CCHDEVICENAME && wide[length]) ++length;
  const std::string ansi = Ansi(wide, length);
  std::memset(out, 0, CCHDEVICENAME);
  // At most 31 bytes are copied over the zeroed field, which leaves its last byte as terminator.
  std::memcpy(out, ansi.data(), std::min<size_t>(ansi.size(), CCHDEVICENAME - 1));
}

// The DEVMODEA of a DEVMODEW: the names converted, the other public fields
// and the private bytes as they are.
std::string Devmode(const DEVMODEW& dm) {
  // Sizes come from dmSize rather than sizeof, so a structure that ends before the form name or
  // before dmLogPixels is converted as far as it goes.
  const size_t wide_public = dm.dmSize;
  const size_t form = offsetof(DEVMODEW, dmFormName);
  const size_t after_form = offsetof(DEVMODEW, dmLogPixels);
  // Each name shrinks from 64 bytes to 32, so 32 is taken off per name present: a full DEVMODEW of
  // 220 bytes becomes a DEVMODEA of 156.
  const size_t ansi_public = wide_public - CCHDEVICENAME - (wide_public > form ? CCHFORMNAME : 0);
  std::string out(ansi_public + dm.dmDriverExtra, '\0');
  auto* a = reinterpret_cast<DEVMODEA*>(out.data());
  const auto* w = reinterpret_cast<const BYTE*>(&dm);
  Name(dm.dmDeviceName, a->dmDeviceName);
  // The fields between the two names have the same layout in both forms and move as one block,
  // from offset 64 in the wide structure to 32 in the ANSI one.
  std::memcpy(out.data() + offsetof(DEVMODEA, dmSpecVersion), w + offsetof(DEVMODEW, dmSpecVersion),
              std::min(wide_public, form) - offsetof(DEVMODEW, dmSpecVersion));
  if (wide_public > form) {
    Name(dm.dmFormName, a->dmFormName);
    if (wide_public > after_form)
      std::memcpy(out.data() + offsetof(DEVMODEA, dmLogPixels), w + after_form, wide_public - after_form);
  }
  // Must follow the block copy above, which brought the wide dmSize along with the other fields.
  a->dmSize = WORD(ansi_public);
  // Private bytes start where the public part ends, so their offset moves from wide_public to
  // ansi_public; dmDriverExtra itself does not change.
  std::memcpy(out.data() + ansi_public, w + wide_public, dm.dmDriverExtra);
  return out;
}

}  // namespace
}  // namespace velwin::spooler

using namespace velwin::spooler;

BOOL WINAPI GetPrinterA(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD cbBuf, LPDWORD pcbNeeded) {
  if (Level != 2) return velwin::Fail(ERROR_INVALID_LEVEL, FALSE);
  if (!pcbNeeded) return velwin::Fail(ERROR_INVALID_PARAMETER, FALSE);
  auto wide = WideAnswer([&](LPBYTE out, DWORD cb, LPDWORD needed) { return GetPrinterW(hPrinter, 2, out, cb, needed); });
  if (!wide) return FALSE;
  // w and its strings point into wide, which therefore has to live until PackResult returns.
  const auto& w = *reinterpret_cast<const PRINTER_INFO_2W*>(wide->data());
  // An empty string stands for "no DEVMODE"; one for which DevmodeSize gives 0 is treated the same
  // way and comes out as a null pDevMode.
  const std::string devmode = w.pDevMode && DevmodeSize(w.pDevMode) ? Devmode(*w.pDevMode) : std::string();
  return PackResult(sizeof(PRINTER_INFO_2A), pPrinter, cbBuf, pcbNeeded, [&](Packer& packer, BYTE* at) {
    auto* a = reinterpret_cast<PRINTER_INFO_2A*>(at);
    a->pServerName = Text(packer, w.pServerName);
    a->pPrinterName = Text(packer, w.pPrinterName);
    a->pShareName = Text(packer, w.pShareName);
    a->pPortName = Text(packer, w.pPortName);
    a->pDriverName = Text(packer, w.pDriverName);
    a->pComment = Text(packer, w.pComment);
    a->pLocation = Text(packer, w.pLocation);
    a->pSepFile = Text(packer, w.pSepFile);
    a->pPrintProcessor = Text(packer, w.pPrintProcessor);
    a->pDatatype = Text(packer, w.pDatatype);
    a->pParameters = Text(packer, w.pParameters);
    a->pDevMode = devmode.empty() ? nullptr
                                  : reinterpret_cast<LPDEVMODEA>(packer.Bytes(
                                        std::span(reinterpret_cast<const uint8_t*>(devmode.data()), devmode.size())));
    // The ANSI answer carries no security descriptor, whatever the wide one holds.
    a->pSecurityDescriptor = nullptr;
    a->Attributes = w.Attributes;
    a->Priority = w.Priority;
    a->DefaultPriority = w.DefaultPriority;
    a->StartTime = w.StartTime;
    a->UntilTime = w.UntilTime;
    a->Status = w.Status;
    a->cJobs = w.cJobs;
    a->AveragePPM = w.AveragePPM;
  });
}

BOOL WINAPI GetPrinterDriverA(HANDLE hPrinter, LPSTR pEnvironment, DWORD Level, LPBYTE pDriverInfo, DWORD cbBuf,
                              LPDWORD pcbNeeded) {
  if (Level != 3) return velwin::Fail(ERROR_INVALID_LEVEL, FALSE);
  if (!pcbNeeded) return velwin::Fail(ERROR_INVALID_PARAMETER, FALSE);
  std::u16string environment;
  if (pEnvironment) {
    // Length -1 makes the count include the terminator, so the converted string is already closed.
    const int n = MultiByteToWideChar(CP_ACP, 0, pEnvironment, -1, nullptr, 0);
    // If the conversion fails, a lone zero is left, and the wide call gets an empty name rather
    // than a null one.
    environment.assign(size_t(n > 0 ? n : 1), u'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, pEnvironment, -1, environment.data(), n);
  }
  auto wide = WideAnswer([&](LPBYTE out, DWORD cb, LPDWORD needed) {
    // Null is passed on as null, which keeps "no environment named" distinct from an empty name.
    return GetPrinterDriverW(hPrinter, pEnvironment ? environment.data() : nullptr, 3, out, cb, needed);
  });
  if (!wide) return FALSE;
  const auto& w = *reinterpret_cast<const DRIVER_INFO_3W*>(wide->data());
  return PackResult(sizeof(DRIVER_INFO_3A), pDriverInfo, cbBuf, pcbNeeded, [&](Packer& packer, BYTE* at) {
    auto* a = reinterpret_cast<DRIVER_INFO_3A*>(at);
    a->cVersion = w.cVersion;
    a->pName = Text(packer, w.pName);
    a->pEnvironment = Text(packer, w.pEnvironment);
    a->pDriverPath = Text(packer, w.pDriverPath);
    a->pDataFile = Text(packer, w.pDataFile);
    a->pConfigFile = Text(packer, w.pConfigFile);
    a->pHelpFile = Text(packer, w.pHelpFile);
    // This member is a list of strings; Text would stop after the first one.
    a->pDependentFiles = MultiText(packer, w.pDependentFiles);
    a->pMonitorName = Text(packer, w.pMonitorName);
    a->pDefaultDataType = Text(packer, w.pDefaultDataType);
  });
}
