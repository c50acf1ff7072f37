#include "printer_session.h"

#include "cli/system_errors.h"
#include "cli/text_fields.h"
#include "description/dxdset/dxd_singleton.h"
#include "sp_list_model.h"
#include "storage/handler/devmode_handler.h"
#include "storage/settings/operation_kind.h"
#include "velwin/last_error.h"
#include "velwin/paths.h"
#include "velwin/sysroot.h"
#include "velwin/spooler.h"
#include "velwin/utf.h"
#include "velwin/win_error.h"

namespace velctl {
namespace {

bool EndsWith(const std::u16string& name, std::u16string_view suffix) {
  if (name.size() < suffix.size()) return false;
  std::u16string tail = name.substr(name.size() - suffix.size());
  for (auto& c : tail)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return tail == suffix;
}

std::vector<std::u16string> DependentFiles(HANDLE printer) {
  DWORD needed = 0;
  GetPrinterDriverW(printer, nullptr, 3, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  if (needed == 0 || !GetPrinterDriverW(printer, nullptr, 3, buffer.data(), needed, &needed))
    throw Failure("the printer's driver cannot be read");
  const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data());
  std::vector<std::u16string> files;
  for (LPCWSTR p = info->pDependentFiles; p != nullptr && *p != 0; p += files.back().size() + 1)
    files.emplace_back(p);
  return files;
}

}  // namespace

PrinterSession::PrinterSession(const std::string& printer) { Open(printer, nullptr, {}); }

PrinterSession::PrinterSession(const std::string& printer, const std::vector<BYTE>& start,
                               const std::string& startName) {
  Open(printer, &start, startName);
}

void PrinterSession::Open(const std::string& printer, const std::vector<BYTE>* start, const std::string& startName) {
  std::u16string name = velwin::ToUtf16(printer);
  // An administrator works with the right to change the printer, as the
  // printer's property sheet does; other users with the right to use it.
  PRINTER_DEFAULTSW access{nullptr, nullptr, velwin::EmulatedUserIsAdmin() ? PRINTER_ALL_ACCESS : PRINTER_ACCESS_USE};
  if (!OpenPrinterW(name.data(), &printer_, &access)) {
    const DWORD error = GetLastError();
    if (error == ERROR_INVALID_PRINTER_NAME) throw Failure("no printer " + velcli::Escaped(printer));
    throw Failure("printer " + velcli::Escaped(printer) + ": " + velcli::DescribeError(error));
  }
  Qvpf::CDeviceDescription_PlugIn_bin* description = nullptr;
  try {
    description = Qvpf::CDXDSingleton::GetInstance()->GetDescription(printer_);
  } catch (const std::exception& e) {
    throw Failure(std::string("the printer's description cannot be read: ") + e.what());
  }
  if (description == nullptr) throw Failure("the printer's description cannot be read");
  description_ = description;
  BindCore(DependentFiles(printer_));
  const std::vector<BYTE> coreOnly = devmode_;
  // Defaults are built, when none are stored, with a manager over the core's
  // defaults alone, as the user interface prepares one.
  std::unique_ptr<Qvpf::CDeviceModelMgr> defaults;
  std::vector<BYTE> defaultsDevmode = coreOnly;
  auto manager = [&]() -> Qvpf::IDeviceModelMgr* {
    if (!defaults) defaults = MakeManager(reinterpret_cast<DEVMODEW*>(defaultsDevmode.data()), {});
    return defaults.get();
  };
  // The user's DEVMODE merged as the core driver merges an application's;
  // one the sequence refuses gives way to the defaults. A DEVMODE given is
  // what the user asked for: refused, it is an error.
  const DWORD ui = Qvpf::CDevmodeHandler::kOwnerUi;
  if (start) {
    if (devmodePart_.Build(printer_, Core(), coreKind_, ui, start, manager, &devmode_) != S_OK)
      throw Failure(velcli::Escaped(startName) + " holds no DEVMODE the printer's driver takes");
  } else {
    const std::vector<BYTE> stored = DevmodePart::StoredDevmode(printer_);
    if (stored.empty() || devmodePart_.Build(printer_, Core(), coreKind_, ui, &stored, manager, &devmode_) != S_OK) {
      if (devmodePart_.Build(printer_, Core(), coreKind_, ui, nullptr, manager, &devmode_) != S_OK)
        throw Failure("the printer's default settings cannot be made");
    }
  }
  // The session's DEVMODE is the core's current one, as the core driver
  // gives its plug-ins: what the model writes with a null DEVMODE lands in it.
  BindCurrentDevmode(true);
  manager_ = MakeManager(reinterpret_cast<DEVMODEW*>(devmode_.data()),
                         Qvpf::PrivatePartIn(devmodePart_.PrivatePart(), devmode_.data(), devmode_.size()));
  if (!manager_) throw Failure("the printer's model cannot be built from its description");
  handler_ = Qvpf::CCstHandler::Create(description, manager_.get());
  if (!handler_) throw Failure("the printer's constraints cannot be read");
  const std::u16string folder = description->GetFolder();
  resources_ = std::make_unique<Qvpf::CResourceHandler>(folder.substr(0, folder.find_last_of(u'\\')));
  layout_ = std::make_unique<Qvpf::CLayoutHandler>();
  layout_->Init(description, manager_.get());
  data_.SetDeviceModelMgr(manager_.get());
  data_.SetCstHandler(handler_.get());
  data_.SetResourceHandler(resources_.get());
  data_.SetLayoutHandler(layout_.get());
  // The settings as the printing preferences show them, with the special
  // pages read from their store as the sheet's special-pages list reads them
  // (the list sets the cover options that go with its first cover).
  data_.LoadSettings(printer_, Qvpf::kOpPreferences, false, false);
  if (Qvpf::CSP_ListViewDisplayInfo* pages = Qvpf::CSP_ListViewDisplayInfo::GetInstance(&data_, 0))
    pages->ReadSummary(&data_);
  Qvpf::CSP_ListViewDisplayInfo::ReleaseInstances(&data_);
}

PrinterSession::~PrinterSession() {
  data_.SetDeviceModelMgr(nullptr);
  layout_.reset();
  handler_.reset();
  manager_.reset();
  BindCurrentDevmode(false);
  if (uni_ != nullptr) uni_->Release();
  if (ps_ != nullptr) ps_->Release();
  if (printer_ != nullptr) ClosePrinter(printer_);
}

std::unique_ptr<Qvpf::CDeviceModelMgr> PrinterSession::MakeManager(DEVMODEW* devmode, Qvpf::PrivatePart privatePart) {
  auto manager = std::make_unique<Qvpf::CDeviceModelMgr>();
  manager->SetDescription(description_);
  manager->SetPrinter(printer_);
  manager->SetPublicDevmode(devmode);
  manager->SetPrivateDevmode(privatePart.part, privatePart.usable);
  if (uni_ != nullptr) manager->SetUniHelper(uni_);
  if (ps_ != nullptr) manager->SetPsHelper(ps_);
  if (manager->Initialize(1) != S_OK) return nullptr;
  return manager;
}

void PrinterSession::BindCurrentDevmode(bool bind) {
  IUnknown* core = Core();
  IVelCoreDevmode* current = nullptr;
  if (core == nullptr || FAILED(core->QueryInterface(IID_IVelCoreDevmode, reinterpret_cast<void**>(&current))))
    return;
  auto* dm = reinterpret_cast<DEVMODEW*>(devmode_.data());
  const HRESULT hr = bind ? current->BindCurrentDevmode(dm, static_cast<DWORD>(devmode_.size())) : S_OK;
  if (!bind) current->UnbindCurrentDevmode(dm);
  current->Release();
  if (FAILED(hr)) throw Failure("the core driver refuses the printer's settings");
}

IUnknown* PrinterSession::Core() const {
  return uni_ != nullptr ? static_cast<IUnknown*>(uni_) : static_cast<IUnknown*>(ps_);
}

// The core driver is the one whose data file the driver carries: a GPD file
// for the Unidrv core, else a PPD file for the PostScript core.
void PrinterSession::BindCore(const std::vector<std::u16string>& files) {
  auto find = [&](std::u16string_view suffix) -> const std::u16string* {
    for (const auto& file : files)
      if (EndsWith(file, suffix)) return &file;
    return nullptr;
  };
  IUnknown* core = nullptr;
  HRESULT hr = E_FAIL;
  if (const std::u16string* gpd = find(u".gpd")) {
    hr = velwin::coredriver::CreateUniHelper(velwin::HostPath(*gpd), &uni_);
    core = uni_;
  } else if (const std::u16string* ppd = find(u".ppd")) {
    hr = velwin::coredriver::CreatePSHelper(velwin::HostPath(*ppd), &ps_);
    core = ps_;
  } else {
    throw Failure("the driver has no GPD or PPD file among its files");
  }
  if (FAILED(hr) || core == nullptr) throw Failure("the driver's GPD or PPD file cannot be read");
  // As the core publishes its helper: every devmode step knows its core.
  coreKind_ = ps_ != nullptr ? Qvpf::kCorePostScript : Qvpf::kCoreUnidrv;
  IVelCoreDevmode* defaults = nullptr;
  if (FAILED(core->QueryInterface(IID_IVelCoreDevmode, reinterpret_cast<void**>(&defaults))))
    throw Failure("the core driver gives no default settings");
  devmode_.assign(sizeof(DEVMODEW) + defaults->GetCoreExtraSize(), 0);
  hr = defaults->WriteDefaultDevmode(reinterpret_cast<DEVMODEW*>(devmode_.data()), static_cast<DWORD>(devmode_.size()));
  defaults->Release();
  if (FAILED(hr)) throw Failure("the core driver gives no default settings");
}

}  // namespace velctl
