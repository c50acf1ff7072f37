// The handlers of the request server: initialise and save, the settings
// block, the DEVMODE, the TMB block, the lists of supported IDs, the
// software-support query, device options and the customize file.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>

#include "ddm/ids/id_translation.h"
#include "ddm/ids/setting_ids.h"
#include "ddm/manager/simple_map.h"
#include "ddm/server/ddm_server.h"
#include "constraint/handler/cst_handler.h"
#include "description/dxdset/dxd_singleton.h"
#include "description/layout/layout_handler.h"
#include "description/resource/resource_handler.h"
#include "model/datamgr/cdata_mgr.h"
#include "description/text/string_convert.h"
#include "model/tmb/tmb_info.h"
#include "storage/devmode/private_devmode.h"
#include "storage/handler/devmode_handler.h"
#include "storage/settings/operation_kind.h"
#include "velwin/files.h"
#include "velwin/spooler.h"

namespace Qvpf {
namespace {

// Printer information of a level, in a buffer of its own; empty on failure.
std::vector<BYTE> PrinterInfo(HANDLE printer, DWORD level) {
  DWORD needed = 0;
  GetPrinterW(printer, level, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  if (needed == 0 || !GetPrinterW(printer, level, buffer.data(), needed, &needed)) buffer.clear();
  return buffer;
}

// The DEVMODE the printer's driver gives when nothing is stored: what
// DocumentProperties answers without an input; empty on failure.
std::vector<BYTE> DriverDefaultDevmode(HANDLE printer) {
  const LONG size = DocumentPropertiesW(nullptr, printer, nullptr, nullptr, nullptr, 0);
  if (size < static_cast<LONG>(sizeof(DEVMODEW))) return {};
  std::vector<BYTE> devmode(static_cast<size_t>(size));
  auto* dm = reinterpret_cast<DEVMODEW*>(devmode.data());
  if (DocumentPropertiesW(nullptr, printer, nullptr, dm, nullptr, DM_OUT_BUFFER) < 0) return {};
  if (dm->dmSize < sizeof(DEVMODEW) || size_t{dm->dmSize} + dm->dmDriverExtra > devmode.size()) return {};
  return devmode;
}

// The printer of the device context again, by name, with full access.
HANDLE OpenWithFullAccess(HANDLE printer, bool* infoFailed) {
  *infoFailed = false;
  const std::vector<BYTE> info = PrinterInfo(printer, 4);
  if (info.empty() || !reinterpret_cast<const PRINTER_INFO_4W*>(info.data())->pPrinterName) {
    *infoFailed = true;
    return nullptr;
  }
  std::u16string name = reinterpret_cast<const PRINTER_INFO_4W*>(info.data())->pPrinterName;
  PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE opened = nullptr;
  if (!OpenPrinterW(name.data(), &opened, &access)) return nullptr;
  return opened;
}

// The public IDs of the watermark data set, in list order.
constexpr WORD kWatermarkSetIds[] = {297, 299, 300, 301, 302, 303, 304, 455, 456};
constexpr WORD kMarginSetIds[] = {545, 546, 547, 548};

std::atomic<DdmCapabilityRenewal> g_renewal{nullptr};
std::atomic<DdmDeviceQuery> g_deviceQuery{nullptr};

}  // namespace

void SetDdmCapabilityRenewal(DdmCapabilityRenewal renew) { g_renewal.store(renew); }

void SetDdmDeviceQuery(DdmDeviceQuery query) { g_deviceQuery.store(query); }

bool CDdmServer::RenewCapabilities(HANDLE printer, int scope) {
  const DdmCapabilityRenewal renew = g_renewal.load();
  if (!renew) return false;
  renew(manager_.get(), isPostScript_, printer, scope);
  return true;
}

void* CDdmServer::PrivatePartOf(DEVMODEW* devmode, bool isPostScript) {
  return FindPrivateDevmode(devmode, isPostScript ? kCorePostScript : kCoreUnidrv);
}

PrivatePart CDdmServer::HeldPrivatePart(bool isPostScript) {
  return PrivatePartIn(PrivatePartOf(Held(), isPostScript), devmode_.data(), devmode_.size());
}

bool CDdmServer::BuildManager(bool isPostScript) {
  CDeviceDescription_PlugIn_bin* description = nullptr;
  try {
    description = CDXDSingleton::GetInstance()->GetDescription(printer_);
  } catch (const std::exception&) {
    return false;
  }
  if (!description) return false;
  const PrivatePart privatePart = HeldPrivatePart(isPostScript);
  CDevmodeHandler(printer_, CDevmodeHandler::kOwnerUi).LoadFromDevmode(Held(), privatePart.part, core_);
  auto manager = std::make_unique<CDeviceModelMgrDdm>();
  manager->SetDescription(description);
  if (isPostScript) manager->SetPsHelper(static_cast<IPrintCoreHelperPS*>(core_));
  else manager->SetUniHelper(static_cast<IPrintCoreHelperUni*>(core_));
  manager->SetPublicDevmode(Held());
  manager->SetPrivateDevmode(privatePart.part, privatePart.usable);
  manager->SetPrinter(printer_);
  if (manager->Initialize(0) != S_OK) return false;
  manager_ = std::move(manager);
  return true;
}

LONG CDdmServer::Initialise(bool isPostScript) {
  if (!devmode_.empty()) return kDdmFailed;
  const DWORD level = variant_ == 1 ? 8 : 2;
  const std::vector<BYTE> info = PrinterInfo(printer_, level);
  if (info.empty()) return kDdmFailed;
  const DEVMODEW* dm = level == 8 ? reinterpret_cast<const PRINTER_INFO_8W*>(info.data())->pDevMode
                                  : reinterpret_cast<const PRINTER_INFO_2W*>(info.data())->pDevMode;
  // A printer just installed holds no settings yet: the driver's, as the
  // device context was made with them, stand for them until saved; where
  // the context cannot say (no rendering plug-in answers on the PostScript
  // core), the driver's defaults.
  if (!dm && contextDevmode_.empty()) contextDevmode_ = DriverDefaultDevmode(printer_);
  if (!dm && !contextDevmode_.empty()) dm = reinterpret_cast<const DEVMODEW*>(contextDevmode_.data());
  if (!dm || DWORD{dm->dmSize} + dm->dmDriverExtra == 0) return kDdmFailed;
  const auto* bytes = reinterpret_cast<const BYTE*>(dm);
  devmode_.assign(bytes, bytes + dm->dmSize + dm->dmDriverExtra);
  isPostScript_ = isPostScript;
  LONG result = kDdmFailed;
  if (BuildManager(isPostScript)) {
    manager_->LoadSettings(printer_, variant_ == 1 ? kOpPrinterDefaults : kOpPreferences, false, false);
    result = kDdmOk;
  }
  LoadExtras();
  return result;
}

void CDdmServer::SetDeviceContextDevmode(std::vector<BYTE> devmode) {
  const auto* dm = reinterpret_cast<const DEVMODEW*>(devmode.data());
  const bool whole = devmode.size() >= sizeof(DEVMODEW) && dm->dmSize >= sizeof(DEVMODEW) &&
                     size_t{dm->dmSize} + dm->dmDriverExtra <= devmode.size();
  contextDevmode_ = whole ? std::move(devmode) : std::vector<BYTE>{};
}

void CDdmServer::LoadExtras() {
  if (!manager_) return;
  marginEntries_.clear();
  manager_->EnumOptions("MarginsEntryList", &marginEntries_, 0);
  LoadFontTable();
  LoadWatermarkMaps();
  CTmbInfo tmb(*manager_);
  tmb_.clear();
  if (tmb.Load(printer_, variant_ == 1 ? CTmbInfo::kPrinterData : CTmbInfo::kUserKey)) tmb_ = tmb.GetData();
}

LONG CDdmServer::Save(DWORD flags) {
  HANDLE target = printer_;
  HANDLE opened = nullptr;
  if (flags & 1) {
    bool infoFailed = false;
    opened = OpenWithFullAccess(printer_, &infoFailed);
    if (!opened && !infoFailed) return kDdmFailed;
    if (opened) target = opened;
  } else if (variant_ == 1) {
    return kDdmFailed;
  }
  LONG result = kDdmFailed;
  bool written = false;
  if (Held()) {
    if (variant_ == 1) {
      PRINTER_INFO_8W info{Held()};
      written = SetPrinterW(target, 8, reinterpret_cast<BYTE*>(&info), 0) != FALSE;
    } else {
      manager_->SetOneOption(Held(), HeldSize(), "PrinterPreference", "True");
      PRINTER_INFO_9W info{Held()};
      written = SetPrinterW(target, 9, reinterpret_cast<BYTE*>(&info), 0) != FALSE;
    }
  }
  if (written) {
    manager_->SaveSettings(target, kOpDeviceSheet);
    manager_->SaveSettings(target, kOpPrintTime);
    manager_->SaveSettings(target, variant_ == 1 ? kOpPrinterDefaults : kOpPreferences);
    if (!tmb_.empty()) {
      CTmbInfo tmb(*manager_);
      tmb.SetData(tmb_);
      tmb.Save(printer_, variant_ == 1 ? CTmbInfo::kPrinterData : CTmbInfo::kUserKey);
    }
    SaveFontTable(target);
    SaveWatermarkMaps();
    // The device-capabilities answers cached for the printer follow the
    // stored settings; a save that would leave them stale does not report
    // success.
    result = RenewCapabilities(target, (flags & 1) ? 1 : 2) ? kDdmOk : kDdmFailed;
  }
  if (opened) ClosePrinter(opened);
  return result;
}

// ---- Settings block ----

LONG CDdmServer::SettingsBlockSize(LONG* size) {
  DdmIdList ids;
  manager_->GetSupportedIds(&ids);
  LONGLONG total = sizeof(DdmSettingsHeader) + static_cast<LONGLONG>(sizeof(DdmSettingEntry)) * ids.size();
  for (WORD id : ids) total += manager_->GetDataTypeById(id, nullptr);
  if (total > 0x7FFFFFFF || ids.size() > 0xFFFF) return kDdmFailed;
  *size = static_cast<LONG>(total);
  return kDdmOk;
}

LONG CDdmServer::ReadSettingsBlock(BYTE* data, LONG capacity) {
  LONG size = 0;
  if (SettingsBlockSize(&size) != kDdmOk || capacity != size) return kDdmFailed;
  DdmIdList ids;
  manager_->GetSupportedIds(&ids);
  const LONG valueBytes = size - static_cast<LONG>(sizeof(DdmSettingsHeader) + sizeof(DdmSettingEntry) * ids.size());
  DdmSettingsHeader header{};
  std::memcpy(&header, data, sizeof header);  // the reserved field is left as it was
  header.count = static_cast<WORD>(ids.size());
  header.valueBytes = valueBytes;
  std::memcpy(data, &header, sizeof header);
  BYTE* entries = data + sizeof header;
  BYTE* values = entries + sizeof(DdmSettingEntry) * ids.size();
  LONG offset = 0;
  for (size_t i = 0; i < ids.size(); ++i) {
    const WORD id = ids[i];
    int type = -1;
    const LONG bytes = static_cast<LONG>(manager_->GetDataTypeById(id, &type));
    DdmSettingEntry entry{static_cast<SHORT>(DdmInternalToPublicId(id)), 0, bytes, offset};
    if (offset + bytes > valueBytes) return kDdmFailed;
    BYTE* value = values + offset;
    std::memset(value, 0, static_cast<size_t>(bytes));
    if (type == kDdmTypeInteger && bytes == 4) {
      entry.type = kDdmEntryInteger;
      int v = 0;
      if (manager_->GetValueById(Held(), HeldSize(), id, &v) == S_OK) std::memcpy(value, &v, 4);
    } else if (type == kDdmTypeText) {
      entry.type = kDdmEntryString;
      std::vector<char> text(static_cast<size_t>(bytes) + 1, 0);
      unsigned length = static_cast<unsigned>(bytes);
      if (bytes > 0 && manager_->GetStringById(Held(), HeldSize(), id, text.data(), &length) == S_OK)
        std::memcpy(value, text.data(), static_cast<size_t>(bytes));
    } else if (type == kDdmTypeFont && bytes == static_cast<LONG>(sizeof(LOGFONTA))) {
      entry.type = kDdmEntryFont;
      LOGFONTA font{};
      if (manager_->GetLogFontAById(id, &font) == S_OK) std::memcpy(value, &font, sizeof font);
    } else {
      return kDdmFailed;
    }
    std::memcpy(entries + i * sizeof entry, &entry, sizeof entry);
    offset += bytes;
  }
  return kDdmOk;
}

LONG CDdmServer::WriteSettingsBlock(const BYTE* data, LONG size, bool isPostScript) {
  if (size < static_cast<LONG>(sizeof(DdmSettingsHeader))) return kDdmFailed;
  DdmSettingsHeader header{};
  std::memcpy(&header, data, sizeof header);
  const LONGLONG expected =
      sizeof(DdmSettingsHeader) + static_cast<LONGLONG>(sizeof(DdmSettingEntry)) * header.count + header.valueBytes;
  if (header.valueBytes < 0 || expected != size) return kDdmFailed;
  std::vector<DdmSettingEntry> entries(header.count);
  if (header.count) std::memcpy(entries.data(), data + sizeof header, sizeof(DdmSettingEntry) * header.count);
  const BYTE* values = data + sizeof header + sizeof(DdmSettingEntry) * header.count;
  // Every entry is checked against the value area before anything is
  // written: a bad entry changes nothing.
  for (const DdmSettingEntry& e : entries) {
    if (e.type != kDdmEntryInteger && e.type != kDdmEntryString && e.type != kDdmEntryFont) continue;
    if (e.offset < 0 || e.size < 0 || LONGLONG{e.offset} + e.size > header.valueBytes) return kDdmFailed;
    if (e.type == kDdmEntryInteger && e.size != 4) return kDdmFailed;
    if (e.type == kDdmEntryFont && e.size != static_cast<LONG>(sizeof(LOGFONTA))) return kDdmFailed;
    if (e.type == kDdmEntryString && !std::memchr(values + e.offset, 0, static_cast<size_t>(e.size))) return kDdmFailed;
  }
  using namespace ddm_id;
  int current270 = 0, current4355 = 0, current8210 = 0;
  manager_->GetValueById(Held(), HeldSize(), kOutputColor, &current270);
  if (!isPostScript) {
    manager_->GetValueById(Held(), HeldSize(), kMemorySelect, &current4355);
    manager_->GetValueById(Held(), HeldSize(), kPsOutputPaper, &current8210);
  }
  bool changed270 = false, seen8 = false;
  int new270 = 0, last9490 = 0, value8 = 0;
  for (const DdmSettingEntry& e : entries) {
    const WORD publicId = static_cast<WORD>(e.id);
    const WORD id = DdmPublicToInternalId(publicId);
    const BYTE* value = values + e.offset;
    if (e.type == kDdmEntryInteger) {
      int v = 0;
      std::memcpy(&v, value, 4);
      if (!isPostScript && ((publicId == 803 && v == current4355) || (publicId == 1428 && v == current8210))) continue;
      if (publicId == 270 && v != current270 && v >= 4 && v <= 9) {
        changed270 = true;
        new270 = v;
      }
      if (publicId == 9490) last9490 = v;
      manager_->SetValueById(Held(), HeldSize(), id, v);
      if (publicId == 8) {
        seen8 = true;
        value8 = v;
      }
    } else if (e.type == kDdmEntryString) {
      manager_->SetStringById(Held(), HeldSize(), id, reinterpret_cast<const char*>(value), static_cast<unsigned>(e.size));
    } else if (e.type == kDdmEntryFont) {
      LOGFONTA font{};
      std::memcpy(&font, value, sizeof font);
      manager_->SetLogFontAById(id, font);
    }
  }
  if (seen8) manager_->SetValueById(Held(), HeldSize(), kPaperSize, value8);
  if (changed270) {
    if (last9490 != 1) manager_->SetValueById(Held(), HeldSize(), kOutputColor, current270);
    else manager_->SetValueById(Held(), HeldSize(), kOutputPaperFlag, new270 - 4);
  }
  return kDdmOk;
}

// ---- DEVMODE ----

bool CDdmServer::DocPropFileName(std::u16string* out) {
  if (docPropFile_.empty()) {
    WCHAR folder[260] = {};
    const DWORD length = GetTempPathW(260, folder);
    if (length == 0 || length > 259) return false;
    WCHAR name[260] = {};
    if (GetTempFileNameW(folder, u"ddm", 0, name) == 0) return false;
    docPropFile_ = name;
  }
  *out = docPropFile_;
  return true;
}

LONG CDdmServer::ReadDevmode(BYTE* data, LONG capacity, DWORD flags) {
  if (capacity < static_cast<LONG>(HeldSize())) return kDdmAreaTooSmall;
  std::string previous;
  if (flags & 3) {
    const char* name = nullptr;
    if (manager_->GetDevmodeOptionRaw(Held(), HeldSize(), "DocPropFileName", &name) != S_OK) return kDdmFailed;
    previous = name ? name : "";
    if (flags & 2) {
      std::u16string file;
      if (!DocPropFileName(&file) ||
          manager_->SetOneOption(Held(), HeldSize(), "DocPropFileName", WStringToUtf8(file).c_str()) != S_OK)
        return kDdmFailed;
      manager_->SaveSettings(printer_, kOpDocPropFile);
    } else if (!previous.empty()) {
      manager_->SaveSettings(printer_, kOpDocPropFile);
    }
  }
  std::memcpy(data, devmode_.data(), devmode_.size());
  if ((flags & 2) && manager_->SetOneOption(Held(), HeldSize(), "DocPropFileName", previous.c_str()) != S_OK)
    return kDdmFailed;
  return kDdmOk;
}

LONG CDdmServer::ReplaceDevmode(const BYTE* data, LONG size, DWORD flags, bool isPostScript) {
  if (size != static_cast<LONG>(HeldSize())) return kDdmWrongDevmodeSize;
  // The DEVMODE's own sizes must agree with the bytes sent: they place its
  // private part.
  std::vector<BYTE> incoming(data, data + size);
  DEVMODEW words{};
  std::memcpy(&words, incoming.data(), std::min(sizeof words, incoming.size()));
  if (DWORD{words.dmSize} + words.dmDriverExtra != HeldSize() || words.dmSize < offsetof(DEVMODEW, dmFields))
    return kDdmWrongDevmodeSize;
  // So must the private part's own size: its values are read and written
  // at its offsets. A part that claims more than the DEVMODE holds is
  // refused before anything of it is taken.
  if (const void* part = PrivatePartOf(reinterpret_cast<DEVMODEW*>(incoming.data()), isPostScript)) {
    DWORD partSize = 0;
    std::memcpy(&partSize, part, sizeof partSize);
    if (partSize > static_cast<size_t>(incoming.data() + incoming.size() - static_cast<const BYTE*>(part)))
      return kDdmWrongDevmodeSize;
  }
  // Copied over, not swapped: the manager's models keep pointing into it.
  std::memcpy(devmode_.data(), incoming.data(), devmode_.size());
  const PrivatePart part = HeldPrivatePart(isPostScript);
  manager_->SetPublicDevmode(Held());
  manager_->SetPrivateDevmode(part.part, part.usable);
  if (manager_->Initialize(0) != S_OK) return kDdmFailed;
  if (flags & 1) {
    const char* name = nullptr;
    if (manager_->GetDevmodeOptionRaw(Held(), HeldSize(), "DocPropFileName", &name) != S_OK) return kDdmFailed;
    if (name && *name) manager_->LoadSettings(printer_, kOpDocPropFile, false, false);
  }
  return kDdmOk;
}

// ---- Lists and queries ----

LONG CDdmServer::SupportListSize(LONG type, LONG* size) {
  if (type == 4) {
    *size = static_cast<LONG>(sizeof kMarginSetIds / sizeof kMarginSetIds[0] * 2);
    return kDdmOk;
  }
  if (type != 2) return kDdmFailed;
  DdmIdList supported;
  manager_->GetSupportedIds(&supported);
  LONG count = 0;
  for (WORD id : kWatermarkSetIds)
    if (std::find(supported.begin(), supported.end(), DdmPublicToInternalId(id)) != supported.end()) ++count;
  *size = count * 2;
  return kDdmOk;
}

LONG CDdmServer::ReadSupportList(LONG type, BYTE* data, LONG capacity) {
  std::vector<WORD> ids;
  if (type == 4) {
    ids.assign(std::begin(kMarginSetIds), std::end(kMarginSetIds));
  } else if (type == 2) {
    DdmIdList supported;
    manager_->GetSupportedIds(&supported);
    for (WORD id : kWatermarkSetIds)
      if (std::find(supported.begin(), supported.end(), DdmPublicToInternalId(id)) != supported.end()) ids.push_back(id);
  } else {
    return kDdmUnknownList;
  }
  if (capacity < static_cast<LONG>(ids.size() * 2)) return kDdmAreaTooSmall;
  if (!ids.empty()) std::memcpy(data, ids.data(), ids.size() * 2);
  return kDdmOk;
}

LONG CDdmServer::SoftwareSupport(LONG param) {
  if ((param & 0xFFFF) != 1) return kDdmUnsupportedInfoId;
  std::string option;
  if (manager_->GetOption("SWSupportInfo_TKRB", &option) != S_OK) return kDdmFailed;
  return option == "True" ? kDdmOk : kDdmSoftwareNotSupported;
}

// ---- Device options and customize file ----

LONG CDdmServer::DeviceOptions(const BYTE* data, LONG size, bool isPostScript) {
  // No address: the sender relies on this answer coming before any query.
  if (size == 0) return kDdmNoDeviceAddress;
  // Two texts of 512 bytes, each ending inside its half.
  if (size < 1024 || !std::memchr(data, 0, 512) || !std::memchr(data + 512, 0, 512)) return kDdmFailed;
  const DdmDeviceQuery query = g_deviceQuery.load();
  if (!query || !manager_) return kDdmFailed;
  const std::string address(reinterpret_cast<const char*>(data));
  const std::string community(reinterpret_cast<const char*>(data + 512));

  // A data manager of its own over the server's model, with the handlers
  // the query's rules and messages need.
  CDeviceDescription_PlugIn_bin* description = nullptr;
  try {
    description = CDXDSingleton::GetInstance()->GetDescription(printer_);
  } catch (const std::exception&) {
    return kDdmFailed;
  }
  if (!description) return kDdmFailed;
  manager_->SetPrinter(printer_);
  std::unique_ptr<CCstHandler> constraints = CCstHandler::Create(description, manager_.get());
  CLayoutHandler layout;
  layout.Init(description, manager_.get());
  const std::u16string folder = description->GetFolder();
  CResourceHandler resources(folder.substr(0, folder.find_last_of(u'\\')));
  CDataMgr temporary(manager_.get());
  temporary.SetCstHandler(constraints.get());
  temporary.SetLayoutHandler(&layout);
  temporary.SetResourceHandler(&resources);
  const uint32_t reason = query(&temporary, address, community);

  RewriteGlobalDevmode(isPostScript);
  if (reason >= 1 && reason <= 8) return kDdmPrinterNotOpened - static_cast<LONG>(reason);
  if (reason != 0) return kDdmFailed;
  bool infoFailed = false;
  HANDLE opened = OpenWithFullAccess(printer_, &infoFailed);
  if (!opened) return infoFailed ? kDdmFailed : kDdmPrinterNotOpened;
  manager_->SaveSettings(opened, kOpDeviceSettings);
  RenewCapabilities(opened, 1);
  ClosePrinter(opened);
  return kDdmOk;
}

void CDdmServer::RewriteGlobalDevmode(bool isPostScript) {
  bool infoFailed = false;
  HANDLE opened = OpenWithFullAccess(printer_, &infoFailed);
  if (!opened) return;
  std::vector<BYTE> info = PrinterInfo(opened, 8);
  DEVMODEW* dm = info.empty() ? nullptr : reinterpret_cast<PRINTER_INFO_8W*>(info.data())->pDevMode;
  if (dm) {
    CDevmodeHandler(opened, CDevmodeHandler::kOwnerUi).LoadFromDevmode(dm, PrivatePartOf(dm, isPostScript), core_);
    SetPrinterW(opened, 8, info.data(), 0);
  }
  ClosePrinter(opened);
}

LONG CDdmServer::CustomizeFile(const BYTE* data, LONG size, bool isPostScript) {
  // A wide file name that ends inside the data.
  const size_t chars = static_cast<size_t>(size) / sizeof(WCHAR);
  std::u16string name(chars, u'\0');
  if (chars) std::memcpy(name.data(), data, chars * sizeof(WCHAR));
  const size_t end = name.find(u'\0');
  if (end == std::u16string::npos) return kDdmFailed;
  name.resize(end);
  std::map<std::string, std::string> defaults;
  const int code = CDXDSingleton::GetInstance()->Compile(printer_, name.c_str(), &defaults);
  if (code != CDXDSingleton::kCompileStored) return code;
  manager_.reset();
  devmode_.clear();
  CDXDSingleton::GetInstance()->Reload(printer_);
  Initialise(isPostScript);
  if (!manager_) return kDdmFailed;
  for (const auto& [feature, option] : defaults) manager_->SetOption(feature, option);
  RewriteGlobalDevmode(isPostScript);
  const int variant = variant_;
  variant_ = 1;
  const LONG result = Save(1);
  variant_ = variant;
  return result;
}

}  // namespace Qvpf
