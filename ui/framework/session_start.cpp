// The start of a sheet: the first page's window brings the settings into a
// state the printer and the rules accept before any control is made.
#include <memory>

#include "adc/adc_information_control.h"
#include "bidi_link.h"
#include "constraint/message/numbered.h"
#include "description/customize/customize.h"
#include "description/driver/printer_data.h"
#include "description/forms/form.h"
#include "description/preconfig/pre_config_info.h"
#include "docprop_file.h"
#include "dsp_base.h"
#include "job_type_check.h"
#include "margins.h"
#include "model/services/paper_info.h"
#include "model/tmb/tmb_info.h"
#include "msg_info.h"
#include "poster_checker.h"
#include "storage/modify/modify_devmode.h"
#include "storage/preservation/admin_handle.h"
#include "velwin/locale.h"
#include "velwin/text.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

// What an application may have set that the printer's rules must accept.
constexpr const char* kApplicationFeatures[] = {"PaperSize", "PaperType", "Resolution", "Duplex",
                                                "Collate",   "Orientation", "ColorMode", "InputBin",
                                                "AppZoomValue", "TTOption", "ICMMethod", "ICMIntent"};

bool Is(IDataMgr* data, const char* feature, const char* option) {
  std::string value;
  return SUCCEEDED(data->GetOption(feature, &value)) && value == option;
}

// The feature's first "DefaultOption"; false when it has none.
bool DefaultOption(IDataMgr* data, const std::string& feature, std::string* out) {
  std::vector<std::string> values;
  if (FAILED(data->GetFeatureAttribute(feature, "DefaultOption", &values)) || values.empty()) return false;
  *out = values[0];
  return true;
}

void SetToDefault(IDataMgr* data, const std::string& feature) {
  std::string option;
  if (DefaultOption(data, feature, &option)) data->SetOption(feature, option);
}

void ApplySolutions(IDataMgr* data, const CFinalSolutionsInfo& solutions) {
  for (const auto& record : solutions.GetSolutions()) data->SetOption(record->feature, record->option);
}

// The option the printer itself would give the feature: a customized
// default, else the printer's DEVMODE, else the feature's default.
bool PrinterDefault(IDataMgr* data, HANDLE printer, const char* feature, std::string* out) {
  CCustomizeInfo custom(data->GetDeviceModelMgr());
  if (custom.HasCustomDefault(feature)) return custom.GetCustomDefault(feature, out);
  PrinterInfoHolder info{nullptr, printer, 2};
  const DEVMODEW* devmode = nullptr;
  if (LoadPrinterInfo(info)) devmode = reinterpret_cast<const PRINTER_INFO_2W*>(info.buffer.get())->pDevMode;
  if (devmode) {
    const char* option = nullptr;
    const DWORD size = DWORD{devmode->dmSize} + devmode->dmDriverExtra;
    const bool found = SUCCEEDED(data->GetDevmodeOptionRaw(devmode, size, feature, &option)) && option;
    if (found) *out = option;
    FreePrinterInfo(info);
    return found;
  }
  FreePrinterInfo(info);
  return DefaultOption(data, feature, out);
}

bool IsPrinterAdministrator(HANDLE printer) {
  bool admin = false;
  WithAdminHandle(printer, [&](HANDLE) { admin = true; });
  return admin;
}

}  // namespace

std::u16string CDspBase::StringModules() {
  std::u16string strings;
  data_->GetDefaultResourceDlls("String", &strings);
  return strings;
}

void CDspBase::InitializeSession(bool checkFirst, HWND page) {
  if (checkFirst && data_->IsChanged()) return;
  IDeviceModelMgr* manager = data_->GetDeviceModelMgr();
  if (!context_ || !manager) return;
  context_->SetWindow(page);
  const int sheetKind = context_->GetSheetKind(page);
  const HANDLE printer = data_->GetPrinter();
  CDocPropFile(printer).RemoveStaleFiles();
  data_->LoadSettings(printer, static_cast<DWORD>(sheetKind), true, false);
  if (CTmbInfo* tmb = manager->GetTmbInfo()) tmb->Load(printer, sheetKind);
  if (IsBidiCommunicationOn(data_)) {
    std::string ignored;
    CADCInfomationControl(parent_, data_, 0, true).Execute(CADCInfomationControl::kModeSilent, &ignored);
  }
  if (CForm* forms = CForm::GetInstance(manager)) forms->ReloadAll();
  if (sheetKind == CSystemUIInfo::kSheetApplication) {
    CModifyDevmode(manager).WritePublicFields();
    CheckApplicationSettings(printer);
  }
  RunOpenChecks();
  CheckHeaderFooter(printer);
  StoreDecimalSeparator();
}

void CDspBase::CheckApplicationSettings(HANDLE printer) {
  bool warn = false;
  for (const char* feature : kApplicationFeatures) {
    std::string current, printerDefault;
    if (FAILED(data_->GetOption(feature, &current))) continue;
    // Without a printer default there is nothing to go back to.
    if (!PrinterDefault(data_, printer, feature, &printerDefault) || current == printerDefault) continue;
    CWhyCstInfo why;
    data_->ExplainAndReset(0, 0, feature, current, &why);
    if (why.GetCauses().empty()) continue;
    data_->SetOption(feature, printerDefault);
    CFinalSolutionsInfo solutions;
    if (data_->ChangeOptionWithLockRules(0, 0, feature, printerDefault, &solutions))
      ApplySolutions(data_, solutions);
    else if (data_->GetDeviceModelMgr()->IsDriverCustomized() && solutions.GetShowWarning())
      warn = true;
  }
  if (warn) CCstMessage_113(data_, StringModules(), parent_).Show();
}

void CDspBase::RunOpenChecks() {
  CFinalSolutionsInfo allProp;
  data_->ChangeOptionWithLockRules(0, 0, "AllProp", "OPEN", &allProp);
  ApplySolutions(data_, allProp);
  if (context_->UiKind() != CSystemUIInfo::kDocumentProperties) return;
  if (JobTypeNeedsNormalPrint()) {
    // The message says the job type was changed: so it is.
    data_->SetOption("JobType", "NormalPrint");
    QueueMessage(std::make_unique<CCstMessage_16>(data_, StringModules(), parent_,
                                                  MessagePairs{{"JobType", "NormalPrint"}}));
  }
  PostMessageW(context_->Window(), UIM_SHOWPENDINGMESSAGES, 0, 0);
  CheckOutputPaperSize();
  CheckInputBin();
  CFinalSolutionsInfo docProp;
  if (data_->ChangeOptionWithLockRules(0, 0, "DocProp", "OPEN", &docProp) || !docProp.GetShowWarning()) {
    ApplySolutions(data_, docProp);
  } else if (OpensReadOnly(docProp)) {
    CCstMessage_114(data_, StringModules(), parent_).Show();
    context_->ClearPermission();
    return;
  }
  CheckSecurePrintPasscode();
  CheckMargins();
  CCstPosterChecker poster(data_, nullptr);
  if (poster.Setup("DocProp", "OPEN")) poster.CheckAndNotify("DocProp", "OPEN");
}

bool CDspBase::JobTypeNeedsNormalPrint() {
  IDeviceModelMgr* manager = data_->GetDeviceModelMgr();
  CCustomizeInfo custom(manager);
  if (manager->IsDriverCustomized() && custom.IsLocked("JobType")) return false;
  if (!Is(data_, "PDLKind", "DQZ")) return false;
  if (Is(data_, "JobType", "SamplePrint") && Is(data_, "Copies", "1")) return true;
  if (!Is(data_, "JobType", "SamplePrint") && !Is(data_, "JobType", "SecurePrint")) return false;
  std::string user;
  if (SUCCEEDED(data_->GetOption("SecurePrintUserID", &user)) && !user.empty()) return false;
  // A job type the distributor or the site chose stays.
  for (const char* type : {"SamplePrint", "SecurePrint"})
    if (custom.IsLockedToOption("JobType", type) || custom.IsAtCustomDefault("JobType", type)) return false;
  CPreConfigInfo preconfig(data_->GetPrinter(), nullptr);
  for (const char* type : {"SamplePrint", "SecurePrint"})
    if (IsPreConfigDefaultCurrent(preconfig, "JobType", type, data_) ||
        IsPreConfigEnforcedCurrent(preconfig, "JobType", type, data_))
      return false;
  return true;
}

void CDspBase::CheckOutputPaperSize() {
  std::string output;
  if (!Is(data_, "PDLKind", "DQZ") || !Is(data_, "Verdalprint", "On") ||
      FAILED(data_->GetOption("OutputPaperSize", &output)))
    return;
  std::vector<std::string> selectable;
  if (!data_->ExpandMacro("@CM_OutputPaperSize_CanSelectPaperSize", "OutputPaperSize", &selectable)) return;
  if (std::find(selectable.begin(), selectable.end(), output) == selectable.end()) {
    SetToDefault(data_, "OutputPaperSize");
    data_->SetOption("Verdalprint", "Off");
    return;
  }
  if (output != "SameAsPaperSize") return;
  std::vector<std::string> forced;
  std::string paper;
  if (!data_->ExpandMacro("@CM_PaperSize_ForcePaperType_CannotSelectBy_BypassPaperType", "PaperSize", &forced) ||
      FAILED(data_->GetOption("PaperSize", &paper)))
    return;
  if (std::find(forced.begin(), forced.end(), paper) != forced.end()) SetToDefault(data_, "PaperSize");
}

void CDspBase::CheckInputBin() {
  std::string pdl;
  if (FAILED(data_->GetOption("PDLKind", &pdl)) || pdl == "PS") return;
  if (data_->GetDeviceModelMgr()->GetStorageIndex() != CSystemUIInfo::kSheetApplication) return;
  if (Is(data_, "PaperTraySelectionMethod", "Application") && Is(data_, "DefaultSource", "FormSource"))
    data_->SetOption("InputBin", "Auto");
}

bool CDspBase::OpensReadOnly(const CFinalSolutionsInfo& docProp) {
  CCustomizeInfo custom(data_->GetDeviceModelMgr());
  for (const auto& record : docProp.GetSolutions()) {
    std::string current;
    if (!custom.IsLocked(record->feature.c_str()) || FAILED(data_->GetOption(record->feature, &current))) continue;
    if (IsConstrainedByPrinterProperty(record->feature, current)) return true;
  }
  return IsConstrainedByPrinterProperty("DocProp", "OPEN");
}

bool CDspBase::IsConstrainedByPrinterProperty(const std::string& feature, const std::string& option) {
  CWhyCstInfo why;
  data_->ExplainWithSwitches(0, 0, feature, option, &why);
  for (const CWhyCstInfo::Records* list : {&why.GetCauses(), &why.GetSwitches()})
    for (const auto& cause : *list) {
      if (cause->feature == "PDLKind" || cause->feature.starts_with("pfsst_")) continue;
      std::vector<std::string> kind;
      if (SUCCEEDED(data_->GetFeatureAttribute(cause->feature, "*Featuretype:", &kind)) && !kind.empty() &&
          kind[0] == "PRINTER_PROPERTY")
        return true;
    }
  return false;
}

void CDspBase::CheckSecurePrintPasscode() {
  if (!Is(data_, "JobType", "SecurePrint")) return;
  std::string passcode, enforced;
  data_->GetOption("SecurePrintPasscode", &passcode);
  if (passcode.size() >= size_t(GetMinDigitPasscode(data_))) return;
  if (data_->GetDeviceModelMgr()->IsDriverCustomized()) return;
  if (CPreConfigInfo(data_->GetPrinter(), nullptr).GetEnforcedValue("JobType", &enforced)) return;
  data_->SetOption("JobType", "NormalPrint");
}

void CDspBase::CheckMargins() {
  std::string pdl;
  if (FAILED(data_->GetOption("PDLKind", &pdl)) || pdl == "PS") return;
  CMargins margins(data_);
  for (int n = 1; n < CMargins::kOtherPaper; ++n) {
    const std::string paper = margins.GetPaperSize(n);
    if (paper.empty() || paper == "NotDefined") continue;
    std::unique_ptr<CPaperInfo> info = CPaperInfo::Create(data_->GetDeviceModelMgr(), paper);
    if (!info) continue;
    RECT m{};
    margins.GetMargins(n, &m);
    // Margins in tenths of a millimetre, the paper in micrometres.
    if (m.left + m.right >= (info->paperWidth + 50) / 100 || m.top + m.bottom >= (info->paperHeight + 50) / 100)
      margins.ResetToDefaults(n);
  }
}

void CDspBase::CheckHeaderFooter(HANDLE printer) {
  std::string pdl;
  if (FAILED(data_->GetOption("PDLKind", &pdl)) || pdl == "PS") return;
  const bool application = data_->GetDeviceModelMgr()->GetStorageIndex() == CSystemUIInfo::kSheetApplication;
  if ((application || !IsPrinterAdministrator(printer)) && Is(data_, "HeaderFooterLimit", "On"))
    data_->SetOption("IsEnableChangeHF", "True");
}

void CDspBase::StoreDecimalSeparator() {
  WCHAR separator[8]{};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) != 2) return;
  const std::string utf8 = velwin::ToUtf8(std::u16string(1, separator[0]));
  if (utf8.empty() || IsDBCSLeadByte(static_cast<BYTE>(utf8[0]))) return;
  data_->SetOptionW("DecimalComma", std::u16string(1, separator[0]));
}

}  // namespace Qvpf
