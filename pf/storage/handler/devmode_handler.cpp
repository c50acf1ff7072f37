#include "storage/handler/devmode_handler.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string_view>
#include <vector>

#include "description/driver/driver_files.h"
#include "description/driver/printer_data.h"
#include "description/dxdset/dxd_singleton.h"
#include "description/file/qv_file.h"
#include "description/globals/module_globals.h"
#include "description/text/string_convert.h"
#include "model/lite/dm_lite_access.h"
#include "model/manager/device_model_mgr.h"
#include "storage/devmode/feature_layout.h"
#include "storage/preservation/admin_handle.h"

namespace Qvpf {
namespace {

constexpr char16_t kDefaultValueName[] = u"Default OEM DevMode";

// Settings kept in the printer's data or the user's keys, not in a DEVMODE:
// a default DEVMODE carries none of them, and setting them to their
// defaults here would reset what the printer properties confirmed in the
// manager the sheet later saves.
bool IsKeptOutsideDevmode(IDeviceModelMgr* manager, const char* feature) {
  DWORD type = 0, bytes = 0;
  const BYTE* data = nullptr;
  if (manager->GetFeatureAttributeRaw(feature, "*OEMDataType:", &type, &data, &bytes) != S_OK || !data ||
      type != kAttrText)
    return false;
  const std::string_view kind(reinterpret_cast<const char*>(data));
  return kind == "PRINTERDATA" || kind == "EXTERNAL" || kind == "EXTERNAL_PRINTERDATA";
}

std::mutex& ConfigPathLock() {
  static std::mutex lock;
  return lock;
}

// The module's process-wide path, which the debug log reads its level from.
std::u16string& ConfigPathSlot() { return g_ConfigFilePath; }

DWORD PartSize(const void* part) {
  DWORD size;
  std::memcpy(&size, part, sizeof size);
  return size;
}

}  // namespace

CDevmodeHandler::CDevmodeHandler(HANDLE printer, DWORD owner, DWORD coreKind)
    : printer_(printer), owner_(owner), coreKind_(coreKind) {
  layout_.SetCoreKind(coreKind);
  const std::u16string cfg = printer ? FindDependentFile(printer, u".cfg") : std::u16string();
  {
    std::lock_guard<std::mutex> hold(ConfigPathLock());
    if (ConfigPathSlot().empty()) ConfigPathSlot() = cfg;
  }
  if (!cfg.empty()) dme_ = DmeLoadConfig(cfg.c_str());
}

CDevmodeHandler::~CDevmodeHandler() {
  DmeFreeConfig(dme_);
  lite_.reset();
  layout_.Release();
}

std::u16string CDevmodeHandler::ConfigPath() {
  std::lock_guard<std::mutex> hold(ConfigPathLock());
  return ConfigPathSlot();
}

bool CDevmodeHandler::BindDescription() {
  if (!description_ && printer_) description_ = CDXDSingleton::GetInstance()->GetDescription(printer_);
  return description_ != nullptr;
}

bool CDevmodeHandler::PrepareLayout() {
  if (layoutPrepared_) return true;
  if (!BindDescription()) return false;
  layoutPrepared_ = layout_.LoadLayout(description_, printer_, kClassDevmode, nullptr, nullptr, false);
  return layoutPrepared_;
}

// ---- Size and defaults ----

DWORD CDevmodeHandler::GetPrivateSize(POEMDMPARAM) {
  if (cacheFlag_) return PartSize(cache_.data());
  if (const BYTE* part = LoadStoredDefault()) return PartSize(part);
  if (const BYTE* part = ReadDefaultFile()) return PartSize(part);
  PrepareLayout();
  return GetPrivateDevmodeSize(layout_.GetLayoutSize());
}

// A stored part's own size decides, also one shorter than the current
// layout (the core driver then keeps that many bytes): every value is read
// and written through PrivatePart, bounded by the part's size, so values
// beyond it are simply not kept.
const BYTE* CDevmodeHandler::TakeStoredDefault(const BYTE* data, DWORD read) {
  if (!IsUsableStoredDefault(data, read)) return nullptr;
  const DWORD size = PartSize(data);
  if (size > kCacheSize) return nullptr;
  std::memcpy(cache_.data(), data, size);
  cacheFlag_ = 1;
  return cache_.data();
}

const BYTE* CDevmodeHandler::LoadStoredDefault() {
  if (!printer_) return nullptr;
  std::vector<BYTE> value(kCacheSize);
  DWORD size = kCacheSize;
  if (!GetPrinterDataBinaryBuf(printer_, u"", kDefaultValueName, &size, value.data())) return nullptr;
  return TakeStoredDefault(value.data(), size);
}

const BYTE* CDevmodeHandler::ReadDefaultFile() {
  if (!printer_) return nullptr;
  const std::u16string path = FindDependentFile(printer_, u".dxdm");
  if (path.empty()) return nullptr;
  CQvFile file;
  if (!file.Open(path.c_str(), CQvFile::kRead)) return nullptr;
  std::vector<BYTE> data(kCacheSize);
  const DWORD read = file.Read(data.data(), kCacheSize);
  return TakeStoredDefault(data.data(), read);
}

bool CDevmodeHandler::IsMeasurementChangeWritable(const PrivateDevmodeHeader& part) {
  if (IsUsMeasurement() == (part.usMeasurement != 0)) return false;
  bool writable = false;
  WithAdminHandle(printer_, [&](HANDLE) { writable = true; });
  return writable;
}

HRESULT CDevmodeHandler::PrepareDefault(POEMDMPARAM request, bool checkMeasurement) {
  if (!request) return E_FAIL;
  const BYTE* part = cacheFlag_ ? cache_.data() : LoadStoredDefault();
  if (!part) part = ReadDefaultFile();
  if (!part) return E_FAIL;
  PrivateDevmodeHeader header;
  std::memcpy(&header, part, sizeof header);
  if (checkMeasurement && header.defaultsPending && IsMeasurementChangeWritable(header)) return E_FAIL;
  if (!request->pOEMDMOut || request->cbBufSize < header.size) return E_OUTOFMEMORY;
  std::memcpy(request->pOEMDMOut, part, header.size);
  return S_OK;
}

void CDevmodeHandler::WriteHeader(void* part) {
  auto* h = static_cast<PrivateDevmodeHeader*>(part);
  h->size = h->sizeCopy = GetPrivateSize(nullptr);
  h->signature = h->signatureCopy = kPrivateSignature;
  h->version = h->versionCopy = kPrivateVersion;
}

void CDevmodeHandler::WriteHeaderExtras(void* part, IDeviceModelMgr* manager) {
  auto* h = static_cast<PrivateDevmodeHeader*>(part);
  h->defaultsPending = 1;
  h->usMeasurement = IsUsMeasurement() ? 1 : 0;
  if (!manager) return;
  std::string text;
  DWORD id = 0;
  if (manager->GetDescriptionString("*ModelID:", &text) == S_OK && ParseHexOrDecimal(text.c_str(), &id))
    h->modelId = id;
}

HRESULT CDevmodeHandler::WriteDefaults(POEMDMPARAM request, IDeviceModelMgr* manager) {
  if (!request) return E_FAIL;
  const DWORD n = GetPrivateSize(request);
  if (!request->pOEMDMOut || request->cbBufSize < n) return E_OUTOFMEMORY;
  WriteHeader(request->pOEMDMOut);
  WriteHeaderExtras(request->pOEMDMOut, manager);
  const DEVMODEW* in = request->pPublicDMIn;
  if (!in || !manager) return E_FAIL;
  const DWORD head = DWORD{in->dmSize} + in->dmDriverExtra;
  if (DWORD{in->dmDriverExtra} + n > 0xFFFF) return E_FAIL;
  std::vector<BYTE> temp;
  try {
    temp.resize(head + n);
  } catch (const std::bad_alloc&) {
    return E_FAIL;
  }
  std::memcpy(temp.data(), in, head);
  std::memcpy(temp.data() + head, request->pOEMDMOut, n);
  auto* dm = reinterpret_cast<DEVMODEW*>(temp.data());
  dm->dmDriverExtra = static_cast<WORD>(dm->dmDriverExtra + n);
  if (!WriteFeatureDefaults(dm, manager)) return E_FAIL;
  std::memcpy(request->pOEMDMOut, temp.data() + head, n);
  std::memcpy(cache_.data(), temp.data() + head, n);
  cacheFlag_ = 1;
  StoreDefaultInPrinterData(cache_.data());
  WriteDefaultFile(cache_.data());
  return S_OK;
}

bool CDevmodeHandler::WriteFeatureDefaults(DEVMODEW* devmode, IDeviceModelMgr* manager) {
  PrepareLayout();
  std::vector<std::string> features;
  if (manager->EnumFeatures(&features) != S_OK) return false;
  const DWORD size = DWORD{devmode->dmSize} + devmode->dmDriverExtra;
  for (const std::string& feature : features) {
    DWORD type = 0, bytes = 0;
    const BYTE* data = nullptr;
    if (manager->GetFeatureAttributeRaw(feature.c_str(), "*DataType:", &type, &data, &bytes) == S_OK && data &&
        description_) {
      std::vector<std::string> items;
      description_->SplitList(reinterpret_cast<const char*>(data), &items);
      if (items.size() > 1 && items[0] == "BYTE") continue;  // byte arrays keep their zeros
    }
    if (IsKeptOutsideDevmode(manager, feature.c_str())) continue;
    data = nullptr;
    if (manager->GetFeatureAttributeRaw(feature.c_str(), "DefaultOption", &type, &data, &bytes) != S_OK || !data ||
        type != kAttrText)
      continue;
    manager->SetOneOption(devmode, size, feature.c_str(), reinterpret_cast<const char*>(data));
  }
  return true;
}

bool CDevmodeHandler::StoreDefaultInPrinterData(const BYTE* part) {
  bool stored = false;
  WithAdminHandle(printer_, [&](HANDLE admin) {
    stored = SetPrinterDataBinary(admin, u"", u"Default OEM Devmode", part, PartSize(part));
  });
  return stored;
}

bool CDevmodeHandler::WriteDefaultFile(const BYTE* part) {
  if (!printer_) return false;
  const std::u16string path = FindDependentFile(printer_, u".dxdm");
  if (path.empty()) return false;
  WIN32_FIND_DATAW before{};
  const bool existed = FileExists(path.c_str(), &before);
  const DWORD size = PartSize(part);
  DWORD written = 0;
  {
    CQvFile file;
    if (!file.Open(path.c_str(), CQvFile::kWrite)) return false;
    written = file.Write(part, size);
  }
  if (existed) {
    // The driver's files keep their times: a default written here must not
    // look like a changed driver.
    HANDLE handle = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      SetFileTime(handle, nullptr, nullptr, &before.ftLastWriteTime);
      CloseHandle(handle);
    }
  }
  return written == size;
}

bool CDevmodeHandler::EnsureStoredDefault() {
  if (const BYTE* part = LoadStoredDefault()) {
    PrivateDevmodeHeader h;
    std::memcpy(&h, part, sizeof h);
    if ((h.version >> 16) == (kPrivateVersion >> 16)) return true;
  }
  const BYTE* part = ReadDefaultFile();
  return part && StoreDefaultInPrinterData(part);
}

// ---- Conversion and merge ----

void CDevmodeHandler::UpgradePrivatePart(const void* in, DWORD inBytes, void* out, DWORD outBytes) {
  if (!in || !out || inBytes < sizeof(PrivateDevmodeHeader) || outBytes < sizeof(PrivateDevmodeHeader)) return;
  PrivateDevmodeHeader from, to;
  std::memcpy(&from, in, sizeof from);
  std::memcpy(&to, out, sizeof to);
  const DWORD v = EffectiveVersion(from);
  if (v < kPrivateVersion60) return;
  const bool modelled = v >= kPrivateVersion65;
  if (modelled && to.modelId != from.modelId) return;
  // Never more than the input holds, and only when it fits the output.
  const DWORD end = std::min(from.sizeCopy, inBytes);
  const DWORD at = modelled ? 24 : 28;
  if (from.sizeCopy < 24 || end < 24) return;
  const DWORD room = std::min(to.size, outBytes);
  if (DWORD{from.sizeCopy} + (modelled ? 0 : 4) > room || end - 24 + at > room) return;
  std::memmove(static_cast<BYTE*>(out) + at, static_cast<const BYTE*>(in) + 24, end - 24);
}

HRESULT CDevmodeHandler::Convert(POEMDMPARAM request) {
  if (!request || !request->pOEMDMOut) return E_FAIL;
  auto* out = static_cast<PrivateDevmodeHeader*>(request->pOEMDMOut);
  const PrivatePart in = BoundPrivatePart(request->pOEMDMIn, request->pPublicDMIn, 0xFFFF);
  if (!in || in.Header()->signature != out->signature) {
    WriteHeader(out);
    WriteHeaderExtras(out, nullptr);
  } else if (EffectiveVersion(*in.Header()) < 0x10000000) {
    out->defaultsPending = in.Header()->defaultsPending;
    out->usMeasurement = in.Header()->usMeasurement;
  } else {
    UpgradePrivatePart(in.part, in.usable, out, request->cbBufSize);
  }
  DEVMODEW* pub = request->pPublicDMOut;
  if (pub && pub->dmPrintQuality < 0 && pub->dmYResolution > 0) pub->dmPrintQuality = pub->dmYResolution;
  return S_OK;
}

HRESULT CDevmodeHandler::Merge(POEMDMPARAM request) {
  if (!request || Convert(request) != S_OK) return E_FAIL;
  WriteHeader(request->pOEMDMOut);
  if (coreKind_ == kCorePostScript) return S_OK;
  ApplyPaperFromPublic(request);
  if (request->pPublicDMOut) request->pPublicDMOut->dmFields &= ~DWORD{DM_NUP};
  return S_OK;
}

CDMLiteAccess* CDevmodeHandler::PointLite(DEVMODEW* publicDevmode, void* privatePart, IPrintCoreHelper* helper,
                                           bool perUser) {
  if (!BindDescription()) return nullptr;
  if (!lite_) {
    lite_ = std::make_unique<CDMLiteAccess>(description_, printer_, publicDevmode, privatePart, helper, coreKind_);
    lite_->LoadFeatureLayout(perUser);
  } else {
    lite_->Rebind(publicDevmode, privatePart);
  }
  return lite_.get();
}

}  // namespace Qvpf
