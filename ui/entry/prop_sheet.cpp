#include "prop_sheet.h"

#include "constraint/outputbin/cst_handler_output_bin.h"
#include "description/driver/driver_files.h"
#include "description/file/qv_file.h"
#include "description/system/platform_queries.h"
#include "devcaps/devcaps_handler.h"
#include "docprop_file.h"
#include "dsp_creator.h"
#include "module_state.h"
#include "sp_constraint_mgr.h"
#include "sp_list_model.h"
#include "storage/modify/modify_devmode.h"
#include "storage/userreg/printer_user_keys.h"
#include "ui_classes.h"
#include "velwin/com.h"
#include "velwin/last_error.h"
#include "velwin/utf.h"

namespace Qvpf {

namespace {
char16_t g_title[] = u"OEM UI Page";
}  // namespace

CPropSheet::~CPropSheet() {
  // The tabs may still use the lists while they go.
  tabs_.clear();
  CSP_ListViewDisplayInfo::ReleaseInstances(data_);
  CSPConstraintMgr::ReleaseInstance(data_);
}

LONG_PTR CPropSheet::PropertySheets(PPROPSHEETUI_INFO info, LPARAM lParam) {
  if (!info || info->Version != PROPSHEETUI_INFO_VERSION) return velwin::Fail(ERROR_INVALID_PARAMETER, LONG_PTR{0});
  LONG_PTR result = 0;
  switch (info->Reason) {
    case PROPSHEETUI_REASON_INIT: result = OnInit(); break;
    case PROPSHEETUI_REASON_GET_INFO_HEADER:
      if (auto* header = reinterpret_cast<PROPSHEETUI_INFO_HEADER*>(lParam)) header->pTitle = g_title;
      break;
    case PROPSHEETUI_REASON_DESTROY: result = OnDestroy(); break;
    case PROPSHEETUI_REASON_SET_RESULT: result = OnSetResult(info, reinterpret_cast<SETRESULT_INFO*>(lParam)); break;
    default: break;
  }
  info->Result = static_cast<ULONG_PTR>(result);
  return result;
}

LONG_PTR CPropSheet::OnInit() {
  CoInitialize(nullptr);
  return AddPages();
}

LONG_PTR CDocumentPropSheet::OnInit() {
  if (IsIEProtectedModeProcess()) {
    data_->SetOption("IsIEProtectedProcess", "True");
    HANDLE printer = data_->GetPrinter();
    RemovePrinterUserData(printer);
    DeleteUserWatermarks(printer);
    DeleteUserCustomForms(printer);
  } else {
    data_->SetOption("IsIEProtectedProcess", "False");
  }
  return CPropSheet::OnInit();
}

LONG_PTR CPropSheet::AddPages() {
  std::vector<std::string> names;
  data_->EnumTabs(info_.UiKind() == CSystemUIInfo::kDocumentProperties ? "DOCPROP" : "DEVPROP", &names);
  velui::RegisterUiClasses();
  CDspCreator creator;
  for (const auto& name : names)
    if (auto tab = creator.CreateTab(&info_, data_, info_.Permission(), name)) {
      // Kept also when the core did not take its page.
      tab->CreatePage();
      tabs_.push_back(std::move(tab));
    }
  return 0;
}

LONG_PTR CPropSheet::OnDestroy() {
  tabs_.clear();
  CoUninitialize();
  return 0;
}

void CPropSheet::ApplyOutputBin() {
  auto* manager = data_->GetDeviceModelMgr();
  ICstHandler* constraints = data_->GetCstHandler();
  if (!manager || !constraints) return;
  CCstHandler_OutputBin outputBin(constraints, manager);
  CFinalSolutionsInfo solutions;
  outputBin.ChangeOption(0, 0, "", "", &solutions);
  // Every change is applied: settings the user confirmed are not dropped
  // because the bin brought more than one change with it. Each goes through
  // the rules without messages, so that what follows the bin (the job
  // header's word for the tray) follows it; a bin the rules refuse is still
  // the one the finishing needs and is set as it stands.
  for (const auto& record : solutions.GetSolutions())
    if (!data_->ApplyOptionSilently(record->feature, record->option, constraints))
      data_->SetOption(record->feature, record->option);
}

void CPropSheet::PrecomputeCapabilities(int sheetKind, HANDLE printer) {
  auto* manager = dynamic_cast<CDeviceModelMgr*>(data_->GetDeviceModelMgr());
  if (!manager) return;
  const bool ps = velui::ProcessCoreKind == velui::kCorePostScript;
  std::unique_ptr<CDevCaps_Handler> handler;
  int storeMode = kStorePrinter;
  if (sheetKind == CSystemUIInfo::kSheetDevice && info_.Permission()) {
    if (CDevCaps_Handler::NeedsDeviceRefresh(printer, manager))
      handler = std::make_unique<CDevCaps_HandlerForDevice>(manager, ps, printer);
  } else if (sheetKind == CSystemUIInfo::kSheetSystemPreferences) {
    handler = std::make_unique<CDevCaps_Handler>(manager, ps, printer, false);
  } else if (sheetKind == CSystemUIInfo::kSheetPreferences) {
    handler = std::make_unique<CDevCaps_Handler>(manager, ps, printer, true);
    storeMode = kStoreUser;
  }
  if (handler) handler->Precompute(kPrecomputeSix, std::size(kPrecomputeSix), storeMode, true);
}

LONG_PTR CPropSheet::OnSetResult(PPROPSHEETUI_INFO info, SETRESULT_INFO* result) {
  if (result) info->Result = static_cast<ULONG_PTR>(result->Result);
  const HANDLE printer = info_.Parameters() ? info_.Parameters()->hPrinter : nullptr;
  const int sheetKind = info_.GetSheetKind(info_.Window());
  if (sheetKind == CSystemUIInfo::kSheetApplication) {
    std::string stored;
    data_->GetOption("DocPropFileName", &stored);
    const std::u16string path = velwin::ToUtf16(stored);
    WIN32_FIND_DATAW found{};
    // Only a file of the driver's own is taken for the document's.
    if (path.empty() || !CDocPropFile::IsOwnTempFile(path) || !FileExists(path.c_str(), &found)) {
      CDocPropFile files(printer);
      data_->SetOption("DocPropFileName", velwin::ToUtf8(files.CreateTempFile(info_.Window())));
    }
  }
  if (sheetKind == CSystemUIInfo::kSheetPreferences) data_->SetOption("PrinterPreference", "True");
  ApplyOutputBin();
  if (auto* manager = data_->GetDeviceModelMgr()) {
    CModifyDevmode(manager).ReadPublicFields();
    data_->SaveSettings(printer, static_cast<DWORD>(sheetKind));
    if (CTmbInfo* tmb = manager->GetTmbInfo()) tmb->Save(printer, sheetKind);
  }
  PrecomputeCapabilities(sheetKind, printer);
  return 0;
}

}  // namespace Qvpf
