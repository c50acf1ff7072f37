// The feature "PaperSize": its catalogue of fixed sizes (description options
// matched to spooler forms), user forms and the custom size, the option
// list, reading the current paper from the remembered form or the DEVMODE,
// and writing a choice into the DEVMODE.
#include "model/paper/feature_paper_size.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "constraint/macro/target_macro.h"
#include "description/forms/form.h"
#include "description/paper/paper_helpers.h"
#include "description/text/string_convert.h"
#include "model/feature/attribute_answer.h"
#include "model/manager/device_model_mgr.h"
#include "model/name_equal.h"
#include "velwin/locale.h"

namespace Qvpf {
namespace {

// The size is in bytes, two for each UTF-16 unit, and leaves out the terminating zero: "A4" gives
// 4. The string's own buffer is passed on, so callers give it text held by a catalogue entry and
// not a temporary.
void AnswerWide(const std::u16string& text, DWORD* type, const BYTE** data, DWORD* size) {
  AnswerAttribute(kAttrWide, text.c_str(), static_cast<DWORD>(2 * text.size()), type, data, size);
}

constexpr DWORD kAttrInt = 2;  // a 32-bit integer
// Bits of the DEVMODE's dmFields, equal to DM_PAPERSIZE, DM_PAPERLENGTH, DM_PAPERWIDTH and
// DM_FORMNAME; they mark which of those members count.
constexpr DWORD kDmPaperSize = 0x2, kDmPaperLength = 0x4, kDmPaperWidth = 0x8, kDmFormName = 0x10000;

}  // namespace

// The first value of a feature attribute, as atoi reads it.
bool FirstAttributeValue(IDeviceModelMgr* manager, const char* feature, const char* keyword, LONG* out) {
  std::vector<std::string> values;
  // A successful call with no values counts as a failure too, which keeps front() off an empty
  // vector.
  if (manager->GetFeatureAttribute(feature, keyword, &values) != S_OK || values.empty()) return false;
  *out = std::atoi(values.front().c_str());
  return true;
}

// Converts the four limits to thousandths of a millimetre, the unit of the forms, so 3000 becomes
// 300000. It stops at the first limit it cannot read, with earlier fields already filled, so use
// the result only after true.
bool GetCustomSizeLimits(IDeviceModelMgr* manager, CustomSizeLimits* out) {
  if (!manager || !out) return false;
  // The width limits are the custom width's, the length limits the custom
  // length's; both are kept in tenths of a millimetre.
  LONG value = 0;
  if (!FirstAttributeValue(manager, "CustomPageWidth", "*MaxValue:", &value)) return false;
  out->maxWidth = value * 100;
  if (!FirstAttributeValue(manager, "CustomPageWidth", "*MinValue:", &value)) return false;
  out->minWidth = value * 100;
  if (!FirstAttributeValue(manager, "CustomPageLength", "*MaxValue:", &value)) return false;
  out->maxLength = value * 100;
  if (!FirstAttributeValue(manager, "CustomPageLength", "*MinValue:", &value)) return false;
  out->minLength = value * 100;
  return true;
}

// Changes single bits of the DEVMODE's field mask by reading it, altering it and writing it back,
// which leaves the other bits as they were. With fields 14 and mask 12, clearing gives 2, and
// setting again gives 14.
HRESULT ChangeDevmodeFields(CDeviceModelContainer* container, DEVMODEW* devmode, DWORD size, DWORD mask, bool set) {
  CDeviceModel* model = container ? container->GetModel(2) : nullptr;
  const char* text = nullptr;
  if (!model || model->GetDevmodeOption(devmode, size, "DMFields", &text) != S_OK || !text) return E_FAIL;
  // The mask travels as decimal text in both directions, hence base 10 here and to_string below.
  DWORD fields = static_cast<DWORD>(std::strtoul(text, nullptr, 10));
  fields = set ? (fields | mask) : (fields & ~mask);
  const std::string value = std::to_string(fields);
  const FeatureOptionPair pair{"DMFields", value.c_str()};
  DWORD result = 0;
  return model->SetDevmodeOption(devmode, size, &pair, &result);
}

// ---- The family's base ----

std::string CFeature_PaperSize_Common::GetLocaleDefaultPaper() {
  DWORD country = 0;
  // With LOCALE_RETURN_NUMBER the call writes a binary DWORD into the buffer, whose length still
  // has to be given in characters: 4 bytes are 2 of them.
  const bool read = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY | LOCALE_RETURN_NUMBER,
                                   reinterpret_cast<LPWSTR>(&country), sizeof(country) / sizeof(WCHAR)) > 0;
  // A country that cannot be read leads to A4.
  return read && IsLetterPaperCode(country) ? "Letter" : "A4";
}

// Copies the text into a member first, because the answer goes out as a pointer and has to outlive
// this call. Unlike AnswerWide, the size includes the terminating zero, so "A4" gives 3.
HRESULT CFeature_PaperSize_Common::AnswerDefault(const std::string& option, DWORD* type, const BYTE** data,
                                                 DWORD* size) {
  default_ = option;
  AnswerAttribute(kAttrText, default_.c_str(), static_cast<DWORD>(default_.size() + 1), type, data, size);
  return S_OK;
}

HRESULT CFeature_PaperSize_Common::GetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data,
                                                       DWORD* size) {
  // Goes through GetLocaleDefaultPaper so that a derived class can change its default by
  // overriding that one method.
  if (NamesEqual(attribute, "DefaultOption")) return AnswerDefault(GetLocaleDefaultPaper(), type, data, size);
  return CFeature_PlugIn::GetFeatureAttribute(attribute, type, data, size);
}

// ---- The catalogue ----

bool CFeature_PaperSize::LoadFixedForms() {
  // The catalogue is built once and then kept, so pointers into it stay good. An empty one is
  // tried again on the next call.
  if (!fixedForms_.empty()) return true;
  OptionList options = nullptr;
  DWORD optionCount = 0;
  if (EnumOptions(&options, &optionCount) != S_OK) return false;
  HANDLE printer = manager_ ? manager_->GetPrinter() : nullptr;
  DWORD needed = 0, formCount = 0;
  // The first call passes no buffer and only asks how many bytes are needed; the second one fills
  // the buffer.
  EnumFormsW(printer, 1, nullptr, 0, &needed, &formCount);
  if (needed == 0) return false;
  std::vector<BYTE> buffer(needed);
  if (!EnumFormsW(printer, 1, buffer.data(), needed, &needed, &formCount)) return false;
  const auto* forms = reinterpret_cast<const FORM_INFO_1W*>(buffer.data());
  for (DWORD i = 0; i < optionCount; ++i) {
    const char* option = options[i];
    if (!option) continue;
    // A result at or above formCount means no form, whether the search found nothing or the
    // option's number lies beyond the printer's forms.
    const DWORD index = FindSpoolerForm(option, forms, formCount);
    FormEntry entry;
    if (index < formCount) {
      const FORM_INFO_1W& form = forms[index];
      // Form numbers count from one. A4 with number 9 is found at index 8 and gets 9 back as its
      // id, which is what a DEVMODE's paper size is compared with.
      entry.id = index + 1;
      entry.name = form.pName ? form.pName : u"";
      entry.kind = kFormFixed;
      entry.keyword = option;
      SIZEL dims{};
      // The core's dimensions take precedence; the spooler form's size is the fallback.
      if (GetCorePaperDimension(option, &dims) != S_OK) dims = form.Size;
      entry.width = dims.cx;
      entry.length = dims.cy;
      RECTL area = form.ImageableArea;
      // For a full A4 sheet the spooler's top 0 and bottom 297000 change places, so the entry
      // below becomes {0, 297000, 210000, 0}.
      AdjustFormArea(&area);
      // The exchanged rectangle read in the entry's order (left, bottom,
      // right, top) puts the form's lower edge second, as everywhere.
      entry.area = {area.left, area.top, area.right, area.bottom};
    } else if (NamesEqual(option, "SpecifySize")) {
      // The custom size needs no spooler form. No dimensions are set here, as they depend on the
      // current custom width and length.
      std::u16string name;
      if (GetCoreFormName("SpecifySize", &name)) entry.name = name;
      entry.id = GetCustomPaperCode();
      entry.kind = kFormCustom;
      entry.keyword = "SpecifySize";
    } else {
      // An option without a form never enters the catalogue, so it can be neither listed nor found
      // by keyword.
      continue;
    }
    fixedForms_.push_back(std::move(entry));
  }
  return true;
}

// Reloading replaces the entries, so pointers to user forms or their keywords taken earlier must
// not be used afterwards. Without reload the call does nothing as long as there are entries.
void CFeature_PaperSize::LoadUserForms(bool reload) {
  if (!userForms_.empty() && !reload) return;
  userForms_.clear();
  CForm* forms = CForm::GetInstance(manager_);
  if (!forms) return;
  forms->GetForms(&userForms_, 3, false);
  if (!manager_->IsDevmodeEmulationOn()) return;
  std::vector<FormEntry> others;
  forms->GetForms(&others, 2, true);
  for (const FormEntry& other : others) {
    auto fixed = std::find_if(fixedForms_.begin(), fixedForms_.end(),
                              [&](const FormEntry& f) { return f.name == other.name; });
    if (fixed != fixedForms_.end()) {
      // A form that shares its name with a fixed paper only lends its label, which avoids a second
      // entry for the same paper.
      fixed->label = other.label;
    } else {
      userForms_.push_back(other);
    }
  }
}

// Appends the entries of one kind, either all of them or those within the custom size limits. The
// option list receives pointers to the entries' keywords, so the list passed in must live as long
// as the answer; callers pass the member catalogues.
HRESULT CFeature_PaperSize::AddUserForms(const std::vector<FormEntry>& list, DWORD kind, bool limited, bool other) {
  if (!limited) {
    for (const FormEntry& entry : list)
      if (entry.kind == kind) optionList_.push_back(entry.keyword.c_str());
    return S_OK;
  }
  CustomSizeLimits limits;
  // GetOptionList does not look at this result, so when the limits cannot be read the forms of
  // this kind are simply missing from its list.
  if (!GetCustomSizeLimits(manager_, &limits)) return E_FAIL;
  std::vector<FormEntry> others;
  if (manager_->IsDevmodeEmulationOn()) CForm::GetInstance(manager_)->GetForms(&others, 2, true);
  for (const FormEntry& entry : list) {
    if (entry.kind != kind) continue;
    // Splits the common forms into two groups under emulation, so that the pass for common forms
    // and the pass for other forms do not list the same one twice.
    const bool isOther = std::find(others.begin(), others.end(), entry) != others.end();
    if (isOther == other && limits.Fits(entry.width, entry.length)) optionList_.push_back(entry.keyword.c_str());
  }
  return S_OK;
}

// Builds the list in a fixed order: fixed papers, common forms, local forms, the custom size, then
// the other forms under emulation. Flags of 0 stand for 31.
HRESULT CFeature_PaperSize::GetOptionList(OptionList* list, DWORD* count, DWORD flags) {
  if (!list || !count) return E_FAIL;
  if (flags == 0) flags = 31;
  LoadFixedForms();
  // Reloads so that forms added or deleted since the last call are taken into account. It comes
  // before the list is filled because the list points into these entries.
  LoadUserForms(true);
  optionList_.clear();

  if (flags & kPaperFixed) {
    std::vector<std::string> fixed;
    bool add = true;
    std::vector<std::string> cannotOutput;
    // Asked only while oversized papers are hidden. If the macro call returns false, no fixed
    // paper is listed at all.
    if (IsOversizedPaperHidden())
      add = RunConstraintMacro(manager_->GetDescription(), manager_, "@CM_PaperSize_Fixed_CannotOutput", "PaperSize",
                               &cannotOutput);
    if (add) {
      for (const FormEntry& entry : fixedForms_)
        if (entry.kind == kFormFixed &&
            std::find(cannotOutput.begin(), cannotOutput.end(), entry.keyword) == cannotOutput.end())
          fixed.push_back(entry.keyword);
    }
    if (!(flags & kPaperNoMacroFilter)) FilterListByMacro(keyword_, &fixed);
    // The filter works on copied strings that end with this block, so each remaining keyword is
    // looked up again and the catalogue's own text goes into the list.
    for (const std::string& keyword : fixed)
      if (const FormEntry* entry = FindEntryByKeyword(keyword.c_str())) optionList_.push_back(entry->keyword.c_str());
  }
  std::string userSize;
  // Any value but "On", and also a failed read, hides the common forms; local forms and the custom
  // size do not depend on this setting.
  const bool showUser = manager_->GetOption("pfsst_DisplayUserSize", &userSize) == S_OK && userSize == "On";
  if ((flags & kPaperCommon) && showUser) AddUserForms(userForms_, kFormCommon, true, false);
  if (flags & kPaperLocal) AddUserForms(userForms_, kFormLocal, true, false);
  if (flags & kPaperCustom) AddUserForms(fixedForms_, kFormCustom, false, false);
  if ((flags & kPaperOther) && showUser && manager_->IsDevmodeEmulationOn())
    AddUserForms(userForms_, kFormCommon, true, true);
  *list = optionList_.data();
  *count = static_cast<DWORD>(optionList_.size());
  // The caller gets the member's own array, which the next call clears and fills again.
  return S_OK;
}

// Fixed papers are searched before user forms, and the comparison is exact, including case. The
// returned pointer may lead into the user forms and then lasts only until they are reloaded.
FormEntry* CFeature_PaperSize::FindEntryByKeyword(const char* keyword) {
  if (!keyword) return nullptr;
  LoadFixedForms();
  for (FormEntry& entry : fixedForms_)
    if (entry.keyword == keyword) return &entry;
  LoadUserForms(false);
  for (FormEntry& entry : userForms_)
    if (entry.keyword == keyword) return &entry;
  return nullptr;
}

// Names are not unique across kinds, so the flag decides where to look: with local set, fixed
// papers are skipped and only forms with the user paper code count. A local form named like a
// fixed paper is thus still found.
FormEntry* CFeature_PaperSize::FindEntryByName(const std::u16string& name, bool local) {
  if (!local) {
    LoadFixedForms();
    for (FormEntry& entry : fixedForms_)
      if (entry.name == name) return &entry;
  }
  LoadUserForms(false);
  for (FormEntry& entry : userForms_)
    if (entry.name == name && (entry.id == GetUserPaperCode()) == local) return &entry;
  return nullptr;
}

// Needs both remembered values, the name and the type; without a name there is no selection and
// the caller falls back to other means.
const FormEntry* CFeature_PaperSize::GetSelectedEntry(const DEVMODEW* devmode, DWORD size) {
  const std::u16string name = GetSelectedFormName(devmode, size);
  return name.empty() ? nullptr : FindEntryByName(name, IsSelectedFormLocal());
}

std::u16string CFeature_PaperSize::GetSelectedFormName(const DEVMODEW* devmode, DWORD size) {
  const char* text = nullptr;
  if (manager_->GetDevmodeOptionRaw(devmode, size, "SelectedFormName", &text) != S_OK || !text) return {};
  // The name is stored as UTF-8 and compared as UTF-16, so it is converted here.
  return Utf8ToWString(text);
}

bool CFeature_PaperSize::IsSelectedFormLocal() {
  std::string type;
  return manager_->GetOption("SelectedFormType", &type) == S_OK && type == "Local";
}

// Compares the paper number first. Forms that share the custom or user code also need equal
// dimensions: a form of 100000 x 150000 matches a DEVMODE with width 1000 and length 1500, which
// counts in tenths of a millimetre.
bool CFeature_PaperSize::EntryMatchesDevmode(const DEVMODEW* devmode, DWORD size, const FormEntry& entry) {
  if (!IsDevmodeFieldSet(devmode, size, kDmPaperSize)) return false;
  const DWORD code = GetDevmodePaperSize(devmode, size);
  if (code != entry.id) return false;
  // Any other number belongs to one form, so it is enough by itself.
  if (code != GetCustomPaperCode() && code != GetUserPaperCode()) return true;
  // The custom entry has no dimensions of its own to compare, so the code decides.
  if (entry.kind == kFormCustom) return true;
  DWORD length = 0, width = 0;
  // Without a readable length and width there is nothing more to compare, and the code alone
  // counts as a match.
  if (GetDevmodePaperLength(devmode, size, &length) != S_OK || GetDevmodePaperWidth(devmode, size, &width) != S_OK)
    return true;
  return static_cast<DWORD>(entry.length / 100) == length && static_cast<DWORD>(entry.width / 100) == width;
}

// Finds the entry for a DEVMODE by trying fixed papers, then user forms, then the custom size.
FormEntry* CFeature_PaperSize::MatchDevmode(const DEVMODEW* devmode, DWORD size) {
  LoadFixedForms();
  FormEntry* custom = nullptr;
  for (FormEntry& entry : fixedForms_) {
    if (entry.kind == kFormCustom) {
      // Put aside until last because it matches without a look at the dimensions; tried earlier,
      // it could hide a user form that has the same code and exactly the right size.
      custom = &entry;
      continue;
    }
    if (EntryMatchesDevmode(devmode, size, entry)) return &entry;
  }
  LoadUserForms(false);
  for (FormEntry& entry : userForms_)
    if (EntryMatchesDevmode(devmode, size, entry)) return &entry;
  if (custom && EntryMatchesDevmode(devmode, size, *custom)) return custom;
  return nullptr;
}

// ---- Reading ----

HRESULT CFeature_PaperSize::ReadStoredOption(const DEVMODEW* devmode, DWORD size, const char** option) {
  // The base class is named explicitly, since a plain call would come back to the override below,
  // which itself calls this method.
  return CFeature_PlugIn::ReadDevmodeOption(devmode, size, option);
}

HRESULT CFeature_PaperSize::ReadDevmodeOption(const DEVMODEW* devmode, DWORD size, const char** option) {
  if (!option) return E_FAIL;
  const int index = manager_->GetStorageIndex();
  // For these two storage indexes the stored option is returned as it is, with no matching against
  // forms.
  if (index == 0 || index == 10) return ReadStoredOption(devmode, size, option);
  const FormEntry* entry = nullptr;
  // Until the first write the remembered form may be another job's; the
  // DEVMODE then tells.
  if (!devmode && (written_ || (index != 3 && index != 4))) entry = GetSelectedEntry(nullptr, size);
  // Reached for a DEVMODE passed in, for indexes 3 and 4 before the first write, and when the
  // remembered form is no longer found.
  if (!entry) entry = MatchDevmode(devmode, size);
  if (!entry) return ReadStoredOption(devmode, size, option);
  // Copied into a member, because a later reload of the user forms would free the entry's own
  // keyword while the caller still holds the pointer.
  answer_ = entry->keyword;
  *option = answer_.c_str();
  return S_OK;
}

HRESULT CFeature_PaperSize::ReadCurrentOption(const char** option) { return ReadDevmodeOption(nullptr, 0, option); }

// ---- Writing ----

void CFeature_PaperSize::WriteSelectedForm(const FormEntry& entry) {
  // Indexed by the entry's kind, so the order must follow the form kind constants.
  // IsSelectedFormLocal compares against the text "Local" from this table.
  static constexpr const char* kTypes[] = {"Fixed", "Common", "Local", "Custom"};
  // The name is stored first, for every kind; the test on the kind then keeps larger values from
  // indexing past the table.
  if (manager_->SetOptionW("SelectedFormName", entry.name) != S_OK || entry.kind > kFormCustom) return;
  manager_->SetOption("SelectedFormType", kTypes[entry.kind]);
}

// Wraps the option into one pair and writes it with a null DEVMODE, so both ways of writing follow
// the same rules.
HRESULT CFeature_PaperSize::WriteCurrentOption(const char* option, DWORD* result) {
  const FeatureOptionPair pair{keyword_, option};
  DWORD written = 0;
  return WriteOptions(nullptr, 0, TRUE, &pair, 1, &written, result);
}

// The first pair alone decides the paper. The chosen form is remembered by name and type, and then
// the DEVMODE is written in the way its kind needs; a keyword outside the catalogue fails before
// anything is written.
HRESULT CFeature_PaperSize::WriteOptions(DEVMODEW* devmode, DWORD size, BOOL resolveConflicts,
                                         const FeatureOptionPair* pairs, DWORD count, DWORD* written,
                                         DWORD* result) {
  if (!pairs || count == 0) return E_FAIL;
  const FormEntry* found = FindEntryByKeyword(pairs[0].pszOption);
  if (!found) return E_FAIL;
  const FormEntry entry = *found;  // the writes below may reload the catalogue
  WriteSelectedForm(entry);
  HRESULT hr = E_FAIL;
  switch (entry.kind) {
    case kFormFixed:
      // A fixed paper is an ordinary option of the description, so the general writing step
      // handles it.
      hr = CFeature_PlugIn::WriteOptions(devmode, size, resolveConflicts, pairs, count, written, result);
      break;
    case kFormCustom: {
      const char* width = nullptr;
      const char* length = nullptr;
      if (manager_->GetDevmodeOptionRaw(devmode, size, "CustomPageWidth", &width) != S_OK || !width) return E_FAIL;
      // Turned into a number before the length is read, so the first text need not survive the
      // second call. Tenths become thousandths: 2100 gives 210000.
      const LONG w = std::atoi(width) * 100;
      if (manager_->GetDevmodeOptionRaw(devmode, size, "CustomPageLength", &length) != S_OK || !length)
        return E_FAIL;
      hr = WriteCustomSize(devmode, size, w, std::atoi(length) * 100, result);
      break;
    }
    case kFormCommon:
      // A common form is identified by its number. The field bits for length, width and form name
      // are cleared so that values left from an earlier paper no longer count.
      hr = manager_->SetOneOption(devmode, size, "dmPaperSize", std::to_string(entry.id).c_str());
      ChangeDevmodeFields(container_, devmode, size, kDmPaperLength | kDmPaperWidth | kDmFormName, false);
      break;
    case kFormLocal:
      // A local form has no paper number of its own, so its dimensions are written out under the
      // user paper code.
      hr = WriteUserSize(devmode, size, entry.width, entry.length);
      break;
    default:
      return E_FAIL;
  }
  // Set only after a successful write. From then on ReadDevmodeOption uses the remembered form for
  // storage indexes 3 and 4 as well.
  if (hr == S_OK) written_ = 1;
  return hr;
}

// Writes the user code with the dimensions in tenths of a millimetre: a form of 120000 x 170000 is
// stored as width 1200 and length 1700. EntryMatchesDevmode divides by 100 in the same way, so the
// two have to stay in step.
HRESULT CFeature_PaperSize::WriteUserSize(DEVMODEW* devmode, DWORD size, LONG width, LONG length) {
  if (CDeviceModel* model = PublicModel()) {
    const std::string code = std::to_string(GetUserPaperCode());
    const std::string l = std::to_string(length / 100), w = std::to_string(width / 100);
    const FeatureOptionPair pairs[] = {{"dmPaperSize", code.c_str()}, {"PaperLength", l.c_str()}, {"PaperWidth", w.c_str()}};
    DWORD result = 0;
    for (const auto& pair : pairs) model->SetDevmodeOption(devmode, size, &pair, &result);
  }
  // Code, length and width only describe the paper together, so their bits are set together. The
  // form name is dropped in a call of its own, as one call either sets or clears.
  ChangeDevmodeFields(container_, devmode, size, kDmPaperSize | kDmPaperLength | kDmPaperWidth, true);
  ChangeDevmodeFields(container_, devmode, size, kDmFormName, false);
  return S_OK;
}

// ---- Attributes ----

HRESULT CFeature_PaperSize::GetOptionAttribute(const char* option, const char* attribute, DWORD* type,
                                               const BYTE** data, DWORD* size) {
  // Names the attributes answered from the catalogue; any other one, and a null attribute, goes to
  // the base class.
  static constexpr const char* kOwn[] = {"DisplayName", "DisplayNameBase", "PaperDimension", "ImageableArea",
                                         "FormID",      "FormType",        "FormName"};
  if (!attribute || std::none_of(std::begin(kOwn), std::end(kOwn), [&](const char* k) { return NamesEqual(k, attribute); }))
    return CFeature_PlugIn::GetOptionAttribute(option, attribute, type, data, size);
  FormEntry* entry = FindEntryByKeyword(option);
  if (!entry) return E_FAIL;
  const bool custom = NamesEqual(option, "SpecifySize");
  // Under emulation, fixed papers and common forms show the form's name instead of the usual
  // label. "DisplayNameBase" does not take this branch and still gives the usual one.
  if (NamesEqual(attribute, "DisplayName") && manager_->IsDevmodeEmulationOn() &&
      (entry->kind == kFormFixed || entry->kind == kFormCommon)) {
    AnswerWide(entry->name, type, data, size);
    return S_OK;
  }
  if (NamesEqual(attribute, "DisplayName") || NamesEqual(attribute, "DisplayNameBase")) {
    // The text of fixed papers and the custom size comes from the description, that of user forms
    // from the label in their entry. "DisplayName" is asked for in both cases because the base
    // class is not given the name "DisplayNameBase".
    if (entry->kind == kFormFixed || entry->kind == kFormCustom)
      return CFeature_PlugIn::GetOptionAttribute(option, "DisplayName", type, data, size);
    AnswerWide(entry->label, type, data, size);
    return S_OK;
  }
  if (NamesEqual(attribute, "PaperDimension")) {
    if (!custom) {
      // Hands out width and length as one block of 8 bytes starting at width, so the two members
      // must stay next to each other and in this order.
      AnswerAttribute(kAttrSize, &entry->width, 8, type, data, size);
      return S_OK;
    }
    // The custom entry holds no usable size; HasCustomSize has to succeed before customSize_ or
    // customArea_ is answered.
    if (!HasCustomSize()) return E_FAIL;
    AnswerAttribute(kAttrSize, &customSize_, 8, type, data, size);
    return S_OK;
  }
  if (NamesEqual(attribute, "ImageableArea")) {
    if (!custom) {
      if (entry->kind != kFormFixed) {
        // The steps run in order, first the area for the kind of form, then borderless, then the
        // user's margins. They take the entry itself, and the answer is read from it after the
        // last one.
        ApplyUserFormArea(entry);
      } else {
        ApplyFixedFormArea(entry);
      }
      ApplyBorderlessArea(entry);
      ApplyUserMargins(entry);
      // The 16 bytes are left, bottom, right, top, the order in which LoadFixedForms fills them.
      AnswerAttribute(kAttrRect, &entry->area, 16, type, data, size);
      return S_OK;
    }
    if (!HasCustomSize()) return E_FAIL;
    AnswerAttribute(kAttrRect, &customArea_, 16, type, data, size);
    return S_OK;
  }
  if (NamesEqual(attribute, "FormID")) {
    AnswerAttribute(kAttrDword, &entry->id, 4, type, data, size);
    return S_OK;
  }
  if (NamesEqual(attribute, "FormType")) {
    AnswerAttribute(kAttrInt, &entry->kind, 4, type, data, size);
    return S_OK;
  }
  // Only "FormName" can get this far. A name added to the table above without a branch of its own
  // would be answered with the form's name too.
  AnswerWide(entry->name, type, data, size);
  return S_OK;
}

// ---- Small operations ----

DWORD CFeature_PaperSize::GetOptionDmPaperSize(const char* option) {
  // The number is read from the description's text, and 0 stands for an option that has none.
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  if (manager_->GetOptionAttributeRaw("PaperSize", option, "*dmPaperSize:", &type, &data, &size) != S_OK || !data)
    return 0;
  return static_cast<DWORD>(std::atoi(reinterpret_cast<const char*>(data)));
}

// Returns the index of the option's form, or count if there is none. A number in the description
// settles it without a look at the names.
DWORD CFeature_PaperSize::FindSpoolerForm(const char* option, const FORM_INFO_1W* forms, DWORD count) {
  const DWORD number = GetOptionDmPaperSize(option);
  // Number 9 gives index 8. The range is not checked here, so the caller has to compare the result
  // with count.
  if (number != 0) return number - 1;
  std::u16string name;
  if (!GetCoreFormName(option, &name)) return count;
  // Forms of the printer's own after the predefined ones are looked at
  // first.
  constexpr DWORD kPredefined = 118;
  // With 118 forms or fewer this loop does not run, and the next one covers them all.
  for (DWORD i = kPredefined; i < count; ++i)
    if (forms[i].pName && EqualsIgnoreAsciiCase(forms[i].pName, name)) return i;
  for (DWORD i = 0; i < std::min(kPredefined, count); ++i)
    if (forms[i].pName && EqualsIgnoreAsciiCase(forms[i].pName, name)) return i;
  return count;
}

// Exchanges the two edges in place; a second call would undo the first, so it is applied once to
// each rectangle.
void CFeature_PaperSize::AdjustFormArea(RECTL* area) {
  if (area) std::swap(area->top, area->bottom);
}

bool CFeature_PaperSize::IsOversizedPaperHidden() {
  std::string value;
  // Only an explicit "Off" hides them; if the setting cannot be read, they are shown.
  return manager_->GetOption("DisplayOversizedPaper", &value) == S_OK && value == "Off";
}

// Gives 0 when there is no model or no value, so a caller cannot tell a failed read from a stored
// 0.
DWORD CFeature_PaperSize::GetDevmodePaperSize(const DEVMODEW* devmode, DWORD size) {
  CDeviceModel* model = PublicModel();
  const char* text = nullptr;
  if (!model || model->GetDevmodeOption(devmode, size, "dmPaperSize", &text) != S_OK || !text) return 0;
  return static_cast<DWORD>(std::atoi(text));
}

// Unlike the paper number, a failed read is reported separately from a value of 0, and
// EntryMatchesDevmode relies on that difference.
HRESULT CFeature_PaperSize::GetDevmodePaperLength(const DEVMODEW* devmode, DWORD size, DWORD* out) {
  CDeviceModel* model = PublicModel();
  const char* text = nullptr;
  if (!out || !model || model->GetDevmodeOption(devmode, size, "PaperLength", &text) != S_OK || !text) return E_FAIL;
  *out = static_cast<DWORD>(std::atoi(text));
  return S_OK;
}

HRESULT CFeature_PaperSize::GetDevmodePaperWidth(const DEVMODEW* devmode, DWORD size, DWORD* out) {
  CDeviceModel* model = PublicModel();
  const char* text = nullptr;
  if (!out || !model || model->GetDevmodeOption(devmode, size, "PaperWidth", &text) != S_OK || !text) return E_FAIL;
  *out = static_cast<DWORD>(std::atoi(text));
  return S_OK;
}

// Reads the form name with a null DEVMODE. A successful read without text gives an empty name and
// S_OK, not a failure.
HRESULT CFeature_PaperSize::GetDevmodeFormName(std::u16string* out) {
  CDeviceModel* model = PublicModel();
  const char* text = nullptr;
  if (!out || !model || model->GetDevmodeOption(nullptr, 0, "dmFormName", &text) != S_OK) return E_FAIL;
  out->clear();
  // Keeps at most 255 characters of the converted name.
  if (text) *out = AnsiToWString(text).substr(0, 255);
  return S_OK;
}

// These four leave the entry untouched and report success, so "ImageableArea" answers with the
// area the entry already has. GetOptionAttribute does not look at their results.
bool CFeature_PaperSize::ApplyUserFormArea(FormEntry*) { return true; }
bool CFeature_PaperSize::ApplyFixedFormArea(FormEntry*) { return true; }
bool CFeature_PaperSize::ApplyBorderlessArea(FormEntry*) { return true; }
bool CFeature_PaperSize::ApplyUserMargins(FormEntry*) { return true; }

}  // namespace Qvpf
