// Features that borrow their options from "PaperSize", each with a rule of
// its own, and the limits of the custom width and length.
#include "model/paper/derived_paper_features.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "constraint/macro/target_macro.h"
#include "description/dxd/lookup/device_description.h"
#include "description/paper/paper_helpers.h"
#include "description/resource/resource_handler.h"
#include "description/text/string_convert.h"
#include "description/text/text_helpers.h"
#include "model/feature/attribute_answer.h"
#include "model/manager/device_model_mgr.h"
#include "model/name_equal.h"
#include "velwin/locale.h"

namespace Qvpf {
namespace {

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// A paper's size as "PaperSize" answers it.
bool PaperDimensionOf(IDeviceModelMgr* manager, const std::string& option, SIZEL* out) {
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  if (manager->GetOptionAttributeRaw("PaperSize", option.c_str(), "PaperDimension", &type, &data, &size) != S_OK ||
      !data || size < 8)
    return false;
  // The two 32-bit sides are copied out because the answer is a plain byte buffer; the size check
  // above guarantees that all eight bytes are there.
  std::memcpy(out, data, 8);
  return true;
}

}  // namespace

// ---- Helpers of the borrowing features ----

HRESULT CFeature_PaperSize_Common::AskPaperSize(const char* option, const char* attribute, DWORD* type,
                                                const BYTE** data, DWORD* size) {
  return manager_->GetOptionAttributeRaw("PaperSize", option, attribute, type, data, size);
}

// Passes a question on to "PaperSize" unchanged, except that "DisplayName" is asked as
// "DisplayNameBase". Borrowing features thus get the label under that second name.
HRESULT CFeature_PaperSize_Common::ForwardOptionAttribute(const char* option, const char* attribute, DWORD* type,
                                                          const BYTE** data, DWORD* size) {
  return AskPaperSize(option, NamesEqual(attribute, "DisplayName") ? "DisplayNameBase" : attribute, type, data, size);
}

// Copies the names into strings of its own, so the result does not depend on the lifetime of the
// enumerated list. Null entries are skipped, and on failure the caller's vector is left untouched.
bool CFeature_PaperSize_Common::PaperOptions(DWORD flags, std::vector<std::string>* out) {
  OptionList list = nullptr;
  DWORD count = 0;
  if (manager_->EnumOptionsRaw("PaperSize", &list, &count, flags) != S_OK) return false;
  out->clear();
  for (DWORD i = 0; i < count; ++i)
    if (list[i]) out->emplace_back(list[i]);
  return true;
}

// Keeps the papers whose size lies within the limits for custom sizes. A paper whose size cannot
// be read is dropped quietly, whereas missing limits fail the whole call and leave the output as
// it was.
bool CFeature_PaperSize_Common::FittingOptions(DWORD flags, std::vector<std::string>* out) {
  std::vector<std::string> options;
  CustomSizeLimits limits;
  if (!PaperOptions(flags, &options) || !GetCustomSizeLimits(manager_, &limits)) return false;
  out->clear();
  for (const std::string& option : options) {
    SIZEL dims{};
    if (PaperDimensionOf(manager_, option, &dims) && limits.Fits(dims.cx, dims.cy)) out->push_back(option);
  }
  return true;
}

HRESULT CFeature_PaperSize_Common::AnswerList(const std::vector<std::string>& options, OptionList* list,
                                              DWORD* count) {
  if (!list || !count) return E_FAIL;
  // The pointers handed out refer to the strings in texts_, so all strings must be in place before
  // the first pointer is taken. The next call replaces both vectors, which ends the life of a list
  // answered earlier.
  texts_ = options;
  optionList_.clear();
  for (const std::string& text : texts_) optionList_.push_back(text.c_str());
  *list = optionList_.data();
  *count = static_cast<DWORD>(optionList_.size());
  return S_OK;
}

// Loads a resource string at first use and keeps it in the variable passed in. Empty means not
// loaded, so a lookup that yielded nothing is tried again at the next call.
const std::u16string& CFeature_PaperSize_Common::Label(std::u16string* label, UINT id) {
  if (label->empty()) {
    CDeviceDescription_PlugIn* description = manager_->GetDescription();
    if (description) CResourceHandler(description->GetFolder()).GetString(description, id, label);
  }
  return *label;
}

// ---- OutputPaperSize ----

HRESULT CFeature_OutputPaperSize::GetOptionList(OptionList* list, DWORD* count, DWORD) {
  // The list is built in order: "SameAsPaperSize", the fixed papers that can be output, then the
  // user forms that fit. The macro filter runs before the forms are added and so does not touch
  // them.
  std::vector<std::string> options{"SameAsPaperSize"};
  std::vector<std::string> fixed, cannotOutput, fitting;
  if (!PaperOptions(kPaperFixed | kPaperNoMacroFilter, &fixed)) return E_FAIL;
  // The fixed papers were asked for without the macro filter, so those that cannot be output are
  // taken out here by hand. If the macro names none, all of them stay.
  RunConstraintMacro(manager_->GetDescription(), manager_, "@CM_PaperSize_Fixed_CannotOutput", "PaperSize",
                     &cannotOutput);
  for (const std::string& option : fixed)
    if (!Contains(cannotOutput, option)) options.push_back(option);
  FilterListByMacro("OutputPaperSize", &options);
  // Without the custom size limits the caller still receives the list built so far, together with
  // a failure code.
  if (!FittingOptions(kPaperCommon | kPaperLocal, &fitting)) {
    AnswerList(options, list, count);
    return E_FAIL;
  }
  options.insert(options.end(), fitting.begin(), fitting.end());
  return AnswerList(options, list, count);
}

HRESULT CFeature_OutputPaperSize::GetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data,
                                                      DWORD* size) {
  // "SameAsPaperSize" is the default when the macro lists it; otherwise the question falls through
  // to the base class.
  if (NamesEqual(attribute, "DefaultOption")) {
    std::vector<std::string> listed;
    if (RunConstraintMacro(manager_->GetDescription(), manager_, "@CM_OutputPaperSize", "", &listed) &&
        Contains(listed, "SameAsPaperSize"))
      return AnswerDefault("SameAsPaperSize", type, data, size);
  }
  return CFeature_PaperSize_Common::GetFeatureAttribute(attribute, type, data, size);
}

// Takes over a value from the feature named by "*InheritFrom:". A missing name, an unreadable
// source or the value "INITIAL" leaves the current option alone.
void CFeature_OutputPaperSize::InheritInitialValue() {
  std::vector<std::string> values;
  if (manager_->GetFeatureAttribute("OutputPaperSize", "*InheritFrom:", &values) != S_OK || values.empty()) return;
  const std::string& from = values.front();
  std::string value;
  if (from.empty() || manager_->GetOption(from, &value) != S_OK || value == "INITIAL") return;
  // A value another component left there is taken over once.
  manager_->SetOption("OutputPaperSize", value);
  // Marks the source as used. Without this, each later read would copy the old value again and
  // overwrite what has been chosen since.
  manager_->SetOption(from, "INITIAL");
}

bool CFeature_OutputPaperSize::FormNameChecksum(const char* option, WORD* out) {
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  if (GetOptionAttribute(option, "FormName", &type, &data, &size) != S_OK || !data) return false;
  *out = Crc16Checksum(data, size);
  return true;
}

// Compares the checksum stored at selection with that of the form name the option has now. If they
// differ, the option goes back to its factory default, where one is given, and the caller is told
// to read again.
bool CFeature_OutputPaperSize::CheckFormChanged(const char* option) {
  WORD now = 0;
  // When the option has no form name the checksum stays 0, which differs from any stored value
  // that gets as far as the comparison.
  FormNameChecksum(option, &now);
  int stored = 0;
  manager_->GetOptionInt("SelectedOutputFormCRC", &stored);
  // A stored 0 means that no checksum was recorded, so nothing is compared. The mask undoes the
  // sign from StoreFormCrc: 0xABCD is stored as -21555, and its low 16 bits are 0xABCD again.
  if (stored == 0 || static_cast<WORD>(stored & 0xFFFF) == now) return false;
  // The form behind the stored option is not the one chosen.
  std::vector<std::string> values;
  if (manager_->GetFeatureAttribute("OutputPaperSize", "*FactoryDefault:", &values) == S_OK && !values.empty())
    manager_->SetOption("OutputPaperSize", values.front());
  return true;
}

HRESULT CFeature_OutputPaperSize::ReadCurrentOption(const char** option) {
  if (!option) return E_FAIL;
  // Must come before the read, so that an inherited value is already the one returned.
  InheritInitialValue();
  const HRESULT hr = CFeature_PlugIn::ReadCurrentOption(option);
  if (FAILED(hr)) return hr;
  // In mode 0 an option whose name starts with "QVL_" is reported as "SpecifySize". This returns
  // before the checksum test, so such a form is not reset here.
  if (manager_->GetMode() == 0 && *option && std::strncmp(*option, "QVL_", 4) == 0) {
    *option = "SpecifySize";
    return S_OK;
  }
  // The check may just have replaced the option, so it is read a second time; the first answer
  // would be the outdated one.
  if (CheckFormChanged(*option)) return CFeature_PlugIn::ReadCurrentOption(option);
  return hr;
}

void CFeature_OutputPaperSize::StoreFormCrc(const char* option) {
  WORD crc = 0;
  if (FormNameChecksum(option, &crc)) manager_->SetOptionInt("SelectedOutputFormCRC", static_cast<int16_t>(crc));
}

// Records width and length when the chosen option is a local form; other kinds leave the stored
// numbers alone. GetLocalFormSize reads them back when the size of "SpecifySize" is asked for.
void CFeature_OutputPaperSize::StoreLocalFormSize(const char* option) {
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  if (GetOptionAttribute(option, "FormType", &type, &data, &size) != S_OK || !data || size < 4) return;
  DWORD kind = 0;
  std::memcpy(&kind, data, 4);
  SIZEL dims{};
  if (kind != kFormLocal || !PaperDimensionOf(manager_, option, &dims)) return;
  manager_->SetOptionInt("SelectedLocalFormWidth", dims.cx);
  manager_->SetOptionInt("SelectedLocalFormLength", dims.cy);
}

HRESULT CFeature_OutputPaperSize::WriteCurrentOption(const char* option, DWORD* result) {
  const HRESULT hr = CFeature_PlugIn::WriteCurrentOption(option, result);
  // Checksum and form size follow a successful write, so a refused option does not disturb what is
  // stored for the current one.
  if (hr == S_OK) {
    StoreFormCrc(option);
    StoreLocalFormSize(option);
  }
  return hr;
}

HRESULT CFeature_OutputPaperSize::WriteOptions(DEVMODEW* devmode, DWORD size, BOOL resolveConflicts,
                                               const FeatureOptionPair* pairs, DWORD count, DWORD* written,
                                               DWORD* result) {
  const HRESULT hr = CFeature_PlugIn::WriteOptions(devmode, size, resolveConflicts, pairs, count, written, result);
  // The first pair alone supplies the form data, although all pairs go to the base class.
  if (hr == S_OK && pairs && count > 0) {
    StoreFormCrc(pairs[0].pszOption);
    StoreLocalFormSize(pairs[0].pszOption);
  }
  return hr;
}

// Tells whether "SpecifySize" currently stands for a local form, and if so loads the stored size
// into localFormSize_.
bool CFeature_OutputPaperSize::GetLocalFormSize() {
  const char* current = nullptr;
  // Asks the base class, because this class's own read turns a "QVL_" name into "SpecifySize" in
  // mode 0 and the prefix test below could then not succeed.
  if (CFeature_PlugIn::ReadCurrentOption(&current) != S_OK || manager_->GetMode() != 0 || !current ||
      std::strncmp(current, "QVL_", 4) != 0)
    return false;
  int width = 0, length = 0;
  manager_->GetOptionInt("SelectedLocalFormWidth", &width);
  manager_->GetOptionInt("SelectedLocalFormLength", &length);
  localFormSize_ = {width, length};
  return true;
}

HRESULT CFeature_OutputPaperSize::GetOptionAttribute(const char* option, const char* attribute, DWORD* type,
                                                     const BYTE** data, DWORD* size) {
  static constexpr char16_t kSameFormName[] = u"\\";
  if (NamesEqual(option, "SameAsPaperSize")) {
    if (NamesEqual(attribute, "DisplayName")) {
      const std::u16string& label = Label(&sameSizeLabel_, 23052);
      // The size is given in bytes without the terminating zero, two for each character: a label
      // of 10 characters answers 20.
      AnswerAttribute(kAttrWide, label.c_str(), static_cast<DWORD>(2 * label.size()), type, data, size);
      return S_OK;
    }
    // The form name of "SameAsPaperSize" is a single backslash, two bytes long. StoreFormCrc
    // therefore has a name to checksum for this option as well.
    if (NamesEqual(attribute, "FormName")) {
      AnswerAttribute(kAttrWide, kSameFormName, 2, type, data, size);
      return S_OK;
    }
    // Everything else about "SameAsPaperSize", its dimensions included, is answered for the paper
    // selected at this moment.
    std::string paper;
    if (manager_->GetOption("PaperSize", &paper) != S_OK) return E_FAIL;
    return AskPaperSize(paper.c_str(), attribute, type, data, size);
  }
  // When no local form lies behind "SpecifySize", GetLocalFormSize returns false and the question
  // goes on to "PaperSize".
  if (NamesEqual(attribute, "PaperDimension") && NamesEqual(option, "SpecifySize") && GetLocalFormSize()) {
    AnswerAttribute(kAttrSize, &localFormSize_, 8, type, data, size);
    return S_OK;
  }
  return ForwardOptionAttribute(option, attribute, type, data, size);
}

// ---- MarginsEntryN_PaperSize ----

DWORD CFeature_MarginsPaperSize::GetFormCode(const char* option) {
  LPCWSTR name = nullptr;
  if (manager_->GetOptionDisplayNameRaw("PaperSize", option, &name) != S_OK || !name) return 0;
  const std::u16string_view label(name);
  // Cuts at the last parenthesis, so one inside the name survives: "Card (blue) (100 x 150)" gives
  // "Card (blue) " with its trailing space. A label with no parenthesis, or starting with its last
  // one, has no code and yields 0.
  const size_t open = label.rfind(u'(');
  if (open == std::u16string_view::npos || open == 0) return 0;
  // The name part with its terminating zero, as the label's characters.
  std::u16string part(label.substr(0, open));
  part.push_back(u'\0');
  const WORD crc = Crc16Checksum(reinterpret_cast<const BYTE*>(part.data()), 2 * part.size());
  // Codes lie between 20000 and 65535, apart from the 0 above for no code. A checksum of 1234
  // becomes 21234, while 20000 stays as it is. ReadCurrentOption relies on this to tell forms from
  // fixed papers.
  return crc >= 20000 ? crc : static_cast<WORD>(crc + 20000);
}

// The fixed papers left after the macro filter for this feature's own keyword, so two margin
// entries may offer different ones.
bool CFeature_MarginsPaperSize::ListFixedSizes(std::vector<std::string>* out) {
  if (!PaperOptions(kPaperFixed | kPaperNoMacroFilter, out)) return false;
  FilterListByMacro(keyword_, out);
  return true;
}

bool CFeature_MarginsPaperSize::ListFittingUserForms(std::vector<std::string>* out) {
  return FittingOptions(kPaperCommon, out);
}

HRESULT CFeature_MarginsPaperSize::GetOptionList(OptionList* list, DWORD* count, DWORD) {
  std::vector<std::string> options, fitting;
  if (!ListFixedSizes(&options)) return E_FAIL;
  const bool fits = ListFittingUserForms(&fitting);
  options.insert(options.end(), fitting.begin(), fitting.end());
  // Inserted last but placed first, ahead of the fixed papers and the fitting forms.
  options.insert(options.begin(), "NotDefined");
  const HRESULT hr = AnswerList(options, list, count);
  // The list is handed out even when the fitting forms could not be determined; the failure code
  // then tells that they are absent.
  return fits ? hr : E_FAIL;
}

// Turns an option name into the number that is stored: "0" for "NotDefined", the "*DdmMap:" number
// for an offered fixed paper, and the form code for anything else. ReadCurrentOption does the
// reverse.
std::string CFeature_MarginsPaperSize::OptionToStoredValue(const char* option) {
  if (NamesEqual(option, "NotDefined")) return "0";
  std::vector<std::string> fixed;
  if (option && ListFixedSizes(&fixed) && Contains(fixed, option)) {
    std::vector<std::string> values;
    const DWORD map = manager_->GetOptionAttribute("PaperSize", option, "*DdmMap:", &values) == S_OK &&
                              !values.empty()
                          ? ParseUnsignedAuto(values.front().c_str())
                          : 0;
    return std::to_string(map);
  }
  return std::to_string(GetFormCode(option));
}

HRESULT CFeature_MarginsPaperSize::ReadCurrentOption(const char** option) {
  if (!option) return E_FAIL;
  // Set before anything can fail, so that the caller holds a valid name on the later failure paths
  // and also when no candidate matches.
  answer_ = "NotDefined";
  *option = answer_.c_str();
  const char* stored = nullptr;
  const HRESULT hr = CFeature_PlugIn::ReadCurrentOption(&stored);
  if (FAILED(hr)) return hr;
  DWORD n = 0;
  // A stored text that is missing or not a decimal number counts as 0, that is, "NotDefined".
  if (!stored || !ParseUnsignedDecimal(stored, &n)) n = 0;
  if (n == 0) return hr;
  std::vector<std::string> candidates;
  // Numbers below 20000 are looked up as "*DdmMap:" values, the rest as form codes. A stored 9
  // searches the fixed papers, 21234 the user forms.
  if (n < 20000) {
    // The search covers the fixed papers without this feature's own filter, so a stored paper is
    // still recognised when the filter no longer offers it.
    if (PaperOptions(kPaperFixed | kPaperNoMacroFilter, &candidates)) {
      for (const std::string& candidate : candidates) {
        std::vector<std::string> values;
        if (manager_->GetOptionAttribute("PaperSize", candidate, "*DdmMap:", &values) == S_OK && !values.empty() &&
            ParseUnsignedAuto(values.front().c_str()) == n) {
          answer_ = candidate;
          break;
        }
      }
    }
  } else if (ListFittingUserForms(&candidates)) {
    // The code is worked out anew for each form that fits now, and the first match wins. A form
    // that was removed, renamed or no longer fits reads as "NotDefined".
    for (const std::string& candidate : candidates) {
      if (GetFormCode(candidate.c_str()) == n) {
        answer_ = candidate;
        break;
      }
    }
  }
  *option = answer_.c_str();
  return hr;
}

void CFeature_MarginsPaperSize::StoreSelectedFormName(const char* option) {
  const std::string keyword(keyword_);
  const size_t cut = keyword.rfind('_');
  // The part after the last underscore is replaced: "MarginsEntry1_PaperSize" stores its form name
  // under "MarginsEntry1_SelectedFormName". A keyword without an underscore is kept whole.
  const std::string name = (cut == std::string::npos ? keyword : keyword.substr(0, cut)) + "_SelectedFormName";
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  if (GetOptionAttribute(option, "FormName", &type, &data, &size) != S_OK || !data) return;
  manager_->SetOptionW(name, std::u16string(reinterpret_cast<const char16_t*>(data), size / 2));
}

HRESULT CFeature_MarginsPaperSize::WriteCurrentOption(const char* option, DWORD* result) {
  const std::string value = OptionToStoredValue(option);
  const HRESULT hr = CFeature_PlugIn::WriteCurrentOption(value.c_str(), result);
  // The form name is looked up by the original option; the stored number would mean nothing to
  // GetOptionAttribute.
  if (hr == S_OK) StoreSelectedFormName(option);
  return hr;
}

HRESULT CFeature_MarginsPaperSize::WriteOptions(DEVMODEW* devmode, DWORD size, BOOL resolveConflicts,
                                                const FeatureOptionPair* pairs, DWORD count, DWORD* written,
                                                DWORD* result) {
  CDeviceModel* model = container_->GetModel(0);
  if (!model || !pairs || count == 0) return E_FAIL;
  const std::string value = OptionToStoredValue(pairs[0].pszOption);
  // The pair borrows the text of value, which must therefore live until SetOptions has returned.
  // One pair is written, whatever the count passed in.
  const FeatureOptionPair pair{pairs[0].pszFeature, value.c_str()};
  const HRESULT hr = model->SetOptions(devmode, size, resolveConflicts, &pair, 1, written, result);
  if (hr == S_OK) StoreSelectedFormName(pairs[0].pszOption);
  return hr;
}

HRESULT CFeature_MarginsPaperSize::GetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data,
                                                       DWORD* size) {
  // Every entry but the first starts as "NotDefined"; the first takes its default from the base
  // class.
  if (NamesEqual(attribute, "DefaultOption") && !NamesEqual(keyword_, "MarginsEntry1_PaperSize"))
    return AnswerDefault("NotDefined", type, data, size);
  return CFeature_PaperSize_Common::GetFeatureAttribute(attribute, type, data, size);
}

HRESULT CFeature_MarginsPaperSize::GetOptionAttribute(const char* option, const char* attribute, DWORD* type,
                                                      const BYTE** data, DWORD* size) {
  if (NamesEqual(option, "NotDefined") && NamesEqual(attribute, "DisplayName")) {
    const std::u16string& label = Label(&notDefinedLabel_, 35409);
    AnswerAttribute(kAttrWide, label.c_str(), static_cast<DWORD>(2 * label.size()), type, data, size);
    return S_OK;
  }
  // Other attributes of "NotDefined" take this path too and get whatever "PaperSize" answers for
  // that name.
  return ForwardOptionAttribute(option, attribute, type, data, size);
}

// ---- Watermark preview and paper-feed navigation ----

HRESULT CFeature_wmPreviewPaperSize::GetOptionList(OptionList* list, DWORD* count, DWORD) {
  std::vector<std::string> options, longPapers;
  if (!PaperOptions(kPaperFixed | kPaperCustom | kPaperCommon | kPaperLocal, &options)) return E_FAIL;
  // Long papers are removed if the macro runs; otherwise the list stays complete. "SpecifySize" is
  // taken out separately below.
  if (RunConstraintMacro(manager_->GetDescription(), manager_, "@CM_PaperSize_LONGX", "", &longPapers))
    std::erase_if(options, [&](const std::string& o) { return Contains(longPapers, o); });
  auto custom = std::find(options.begin(), options.end(), "SpecifySize");
  if (custom != options.end()) options.erase(custom);
  return AnswerList(options, list, count);
}

HRESULT CFeature_wmPreviewPaperSize::GetOptionAttribute(const char* option, const char* attribute, DWORD* type,
                                                        const BYTE** data, DWORD* size) {
  return ForwardOptionAttribute(option, attribute, type, data, size);
}

// ---- Perfect binding ----

HRESULT CFeature_PaperSize_PerfectBinding::GetOptionList(OptionList* list, DWORD* count, DWORD) {
  std::vector<std::string> options;
  if (!PaperOptions(kPaperFixed | kPaperCustom | kPaperCommon | kPaperLocal, &options)) return E_FAIL;
  // The macro is chosen by the feature's own keyword, so the body, cover and finishing sizes can
  // share this method and still offer different papers.
  FilterListByMacro(keyword_, &options);
  return AnswerList(options, list, count);
}

void CFeature_PaperSize_PerfectBinding::FillDimensions() {
  // The sizes are gathered once. If nothing was found the map is still empty, and the next
  // question gathers again.
  if (!dimensions_.empty()) return;
  std::vector<std::string> fixed;
  if (!PaperOptions(kPaperFixed, &fixed)) return;
  for (const std::string& option : fixed) {
    DWORD type = 0, size = 0;
    const BYTE* data = nullptr;
    if (AskPaperSize(option.c_str(), "*MMDimensions:", &type, &data, &size) != S_OK || !data) continue;
    const auto [w, l] = CFeature_PaperSize_Uni::ParsePair(reinterpret_cast<const char*>(data));
    // Scales the pair from the description up a hundredfold: 2100 and 2970 become 210000 and
    // 297000. Papers without "*MMDimensions:" were skipped and get their size from "PaperSize".
    dimensions_[option] = {w * 100, l * 100};
  }
}

HRESULT CFeature_PaperSize_PerfectBinding::GetOptionAttribute(const char* option, const char* attribute,
                                                              DWORD* type, const BYTE** data, DWORD* size) {
  if (NamesEqual(attribute, "PaperDimension") && option) {
    FillDimensions();
    auto it = dimensions_.find(option);
    if (it != dimensions_.end()) {
      AnswerAttribute(kAttrSize, &it->second, 8, type, data, size);
      return S_OK;
    }
  }
  return AskPaperSize(option, attribute, type, data, size);
}

std::string CFeature_PaperSize_PerfectBinding_CoverPaperSize::GetLocaleDefaultPaper() {
  DWORD country = 0;
  // With LOCALE_RETURN_NUMBER the country code is written as a binary DWORD, yet the buffer length
  // is still counted in WCHARs, here 4 / 2 = 2. A failed read leads to "A3".
  const bool read = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY | LOCALE_RETURN_NUMBER,
                                   reinterpret_cast<LPWSTR>(&country), sizeof(country) / sizeof(WCHAR)) > 0;
  return read && IsLetterPaperCode(country) ? "Tabloid" : "A3";
}

HRESULT CFeature_PaperSize_PerfectBinding_CoverPaperSize::GetFeatureAttribute(const char* attribute, DWORD* type,
                                                                              const BYTE** data, DWORD* size) {
  if (NamesEqual(attribute, "DefaultOption")) return AnswerDefault(GetLocaleDefaultPaper(), type, data, size);
  return CFeature_PaperSize_PerfectBinding::GetFeatureAttribute(attribute, type, data, size);
}

void CFeature_PaperSize_PerfectBinding_FinishingSize::ReadLimits() {
  // Read at first use: the limit features may come after this one in the
  // description and so be made after it.
  if (limitsRead_) return;
  // Set before the attempt, so a failed read is not repeated. The four limits are taken over
  // together or not at all, which prevents a mix of old and new bounds.
  limitsRead_ = true;
  LONG maxLength = 0, minLength = 0, maxWidth = 0, minWidth = 0;
  if (!FirstAttributeValue(manager_, "FinishingSizeLength", "*MaxValue:", &maxLength) ||
      !FirstAttributeValue(manager_, "FinishingSizeLength", "*MinValue:", &minLength) ||
      !FirstAttributeValue(manager_, "FinishingSizeWidth", "*MaxValue:", &maxWidth) ||
      !FirstAttributeValue(manager_, "FinishingSizeWidth", "*MinValue:", &minWidth))
    return;
  maxLength_ = maxLength;
  minLength_ = minLength;
  maxWidth_ = maxWidth;
  minWidth_ = minWidth;
}

HRESULT CFeature_PaperSize_PerfectBinding_FinishingSize::GetOptionAttribute(const char* option,
                                                                            const char* attribute, DWORD* type,
                                                                            const BYTE** data, DWORD* size) {
  if (!NamesEqual(option, "SpecifySize") || !NamesEqual(attribute, "PaperDimension"))
    return CFeature_PaperSize_PerfectBinding::GetOptionAttribute(option, attribute, type, data, size);
  // From here on the size of "SpecifySize" is calculated from the cut method, not looked up as for
  // the other options.
  ReadLimits();
  std::string cut;
  const bool readCut = manager_->GetOption("CutMethod", &cut) == S_OK;
  // Stays 0 by 0 when the cut method cannot be read or is none of those handled below.
  LONG w = 0, l = 0;
  // For these two methods the size is the body paper less the trim. A body width of 2100 and a
  // "*MinLength:" of 3000 give 2100 - 30 = 2070, answered as 207000 if within the limits.
  if (readCut && (cut == "CutMinForeEdge" || cut == "CutMinThreeEdges")) {
    LONG trimW = 0, trimL = 0;
    std::vector<std::string> values;
    if (manager_->GetOptionAttribute("CutMethod", cut, "*MinLength:", &values) == S_OK && !values.empty())
      trimW = std::atoi(values.front().c_str()) / 100;
    values.clear();
    if (manager_->GetOptionAttribute("CutMethod", cut, "*MaxLength:", &values) == S_OK && !values.empty())
      trimL = std::atoi(values.front().c_str()) / 100;
    std::pair<DWORD, DWORD> body;
    GetPaperDimension(manager_, "BodyPaperSize", &body);
    // The upper bound is tested first, so a value above it becomes max, and any other value is
    // raised to at least min.
    auto limit = [](LONG value, LONG min, LONG max) { return value > max ? max : std::max(value, min); };
    w = limit(static_cast<LONG>(body.first) - trimW, minWidth_, maxWidth_);
    l = limit(static_cast<LONG>(body.second) - trimL, minLength_, maxLength_);
  } else if (readCut && cut == "Auto") {
    // "Auto" uses the entered width and length directly, without applying the limits.
    int width = 0, length = 0;
    manager_->GetOptionInt("FinishingSizeWidth", &width);
    manager_->GetOptionInt("FinishingSizeLength", &length);
    w = width;
    l = length;
  }
  finished_ = {w * 100, l * 100};
  AnswerAttribute(kAttrSize, &finished_, 8, type, data, size);
  return S_OK;
}

// ---- Custom width and length ----

HRESULT CFeature_CustomSize::ReadLimitsFromDescription() {
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  // Each text is fetched while it is still empty, so a limit once found is kept even if the other
  // one is missing and the call fails.
  if (maxText_.empty() && CFeature_PlugIn::GetFeatureAttribute("*MaxValue:", &type, &data, &size) == S_OK && data)
    maxText_ = reinterpret_cast<const char*>(data);
  if (minText_.empty() && CFeature_PlugIn::GetFeatureAttribute("*MinValue:", &type, &data, &size) == S_OK && data)
    minText_ = reinterpret_cast<const char*>(data);
  if (minText_.empty()) return E_FAIL;
  return maxText_.empty() ? E_FAIL : S_OK;
}

HRESULT CFeature_CustomSize::ReadLimitsFromPpd() {
  CDeviceModel* core = container_->GetModel(1);
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  if (!core || core->GetOptionAttribute("PageSize", "CustomPageSize", "ParamCustomPageSize", &type, &data, &size) !=
                   S_OK ||
      !data || size < 24)
    return E_FAIL;
  // Order, minimum and maximum of the width, then of the height, in
  // thousandths of a millimetre.
  LONG params[6];
  std::memcpy(params, data, sizeof(params));
  const LONG* limits = nullptr;
  if (NamesEqual(keyword_, "CustomPageWidth")) {
    limits = params;
  } else if (NamesEqual(keyword_, "CustomPageLength")) {
    // The second group of three, for the height, has the same layout as the first, so the indexes
    // 1 and 2 below serve both keywords.
    limits = params + 3;
  } else {
    return E_FAIL;
  }
  // Brings thousandths of a millimetre down to tenths: 148000 becomes "1480". The division drops
  // any remainder.
  if (minText_.empty()) minText_ = std::to_string(limits[1] / 100);
  if (maxText_.empty()) maxText_ = std::to_string(limits[2] / 100);
  return S_OK;
}

HRESULT CFeature_CustomSize::ReadLimits() {
  if (container_->IsGpd()) return ReadLimitsFromDescription();
  std::string version;
  if (manager_->GetDescriptionString("*DXDSpecVersion:", &version) != S_OK) return ReadLimitsFromPpd();
  // Version 1.2 and later read the description, earlier ones the PPD values. The tolerance absorbs
  // rounding: "1.2" leaves about 0 and passes, "1.1" leaves 0.1 and does not.
  return 1.2 - std::atof(version.c_str()) < 0.0005 ? ReadLimitsFromDescription() : ReadLimitsFromPpd();
}

HRESULT CFeature_CustomSize::GetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data,
                                                 DWORD* size) {
  const bool max = NamesEqual(attribute, "*MaxValue:");
  if (!max && !NamesEqual(attribute, "*MinValue:")) return CFeature_PlugIn::GetFeatureAttribute(attribute, type, data, size);
  // Both limits are fetched whichever was asked for, so a missing minimum can also fail a question
  // about the maximum.
  const HRESULT hr = ReadLimits();
  if (hr != S_OK) return hr;
  const std::string& text = max ? maxText_ : minText_;
  AnswerAttribute(kAttrText, text.c_str(), static_cast<DWORD>(text.size()), type, data, size);
  return S_OK;
}

}  // namespace Qvpf
