#include "devmode_part.h"

#include <cstring>

#include "storage/devmode/feature_layout.h"
#include "storage/preservation/preservation.h"
#include "velwin/spooler.h"

namespace velctl {
namespace {

constexpr DWORD kSignature = 0x51565046;
constexpr DWORD kVersion = 0x6D000000;

void PutDword(BYTE* at, DWORD value) { std::memcpy(at, &value, 4); }
DWORD GetDword(const BYTE* at) {
  DWORD value = 0;
  std::memcpy(&value, at, 4);
  return value;
}

// The user's stored default DEVMODE of the printer, or empty.
std::vector<BYTE> StoredDevmode(HANDLE printer) {
  DWORD needed = 0;
  GetPrinterW(printer, 9, nullptr, 0, &needed);
  if (needed < sizeof(PRINTER_INFO_9W)) return {};
  std::vector<BYTE> buffer(needed);
  if (!GetPrinterW(printer, 9, buffer.data(), needed, &needed)) return {};
  const DEVMODEW* dm = reinterpret_cast<const PRINTER_INFO_9W*>(buffer.data())->pDevMode;
  if (!dm) return {};
  const auto* bytes = reinterpret_cast<const BYTE*>(dm);
  return std::vector<BYTE>(bytes, bytes + dm->dmSize + dm->dmDriverExtra);
}

}  // namespace

void DevmodePart::Build(HANDLE printer, Qvpf::CDeviceDescription_PlugIn* description, std::vector<BYTE>* devmode) {
  devmode_ = devmode;
  // The devmode store's layout gives the size of the private part.
  Qvpf::CPreservation probe;
  probe.LoadLayout(description, printer, Qvpf::kClassDevmode, nullptr, nullptr, false);
  const DWORD areaSize = probe.GetLayoutSize();
  const DWORD partSize = Qvpf::GetPrivateDevmodeSize(areaSize);
  const size_t coreEnd = devmode->size();
  auto* dm = reinterpret_cast<DEVMODEW*>(devmode->data());
  const WORD coreExtra = dm->dmDriverExtra;
  const std::vector<BYTE> stored = StoredDevmode(printer);
  devmode->resize(coreEnd + partSize, 0);
  dm = reinterpret_cast<DEVMODEW*>(devmode->data());
  dm->dmDriverExtra = static_cast<WORD>(coreExtra + partSize);
  BYTE* part = devmode->data() + coreEnd;
  private_ = part;
  // The stored DEVMODE is taken whole when it has this shape and header.
  const auto* old = reinterpret_cast<const DEVMODEW*>(stored.data());
  if (stored.size() == devmode->size() && old->dmSize == dm->dmSize && old->dmDriverExtra == dm->dmDriverExtra &&
      GetDword(stored.data() + coreEnd) == partSize && GetDword(stored.data() + coreEnd + 4) == kSignature &&
      GetDword(stored.data() + coreEnd + 8) == kVersion) {
    std::memcpy(devmode->data(), stored.data(), stored.size());
    restored_ = true;
    return;
  }
  PutDword(part, partSize);
  PutDword(part + 4, kSignature);
  PutDword(part + 8, kVersion);
  BYTE* area = part + Qvpf::kPrivateDevmodeHeaderSize;
  for (const auto& [keyword, feature] : probe.Features()) {
    std::string text;
    feature->GetDefaultText(&text);
    feature->SetText(area, text.c_str());
  }
}

bool DevmodePart::Save(HANDLE printer) const {
  if (!devmode_) return false;
  PRINTER_INFO_9W info{reinterpret_cast<DEVMODEW*>(devmode_->data())};
  return SetPrinterW(printer, 9, reinterpret_cast<LPBYTE>(&info), 0) != FALSE;
}

}  // namespace velctl
