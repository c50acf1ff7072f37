/*
 * Builds one list of papers from the "PaperSize" options and cuts the codes, sizes and names from
 * it, so that the three answers agree element by element. Compute fills papers_ through
 * BuildPaperList on first need, and FillOutput then writes the wanted field of each entry. The
 * storing path reloads the form objects on newer systems, computes, writes all three lists and
 * then the form database time. Spooler forms are addressed by position: paper code n means record
 * n - 1, for the selected form in Unidrv as for the aliases in PostScript.
 */
#include "devcaps/paper_caps.h"

#include <algorithm>
#include <cstring>

#include "description/forms/form.h"
#include "description/system/platform_queries.h"
#include "description/text/string_convert.h"
#include "devcaps/name_fields.h"
#include "velwin/devcaps.h"

namespace Qvpf {
namespace {

constexpr char kPaperSize[] = "PaperSize";
constexpr DWORD kCustomPaperCode = 256;
// Option groups of the paper list: 1, 2, 4 and 16.
constexpr DWORD kPaperGroups = 23;

bool WindowsSevenOrLater() {
  static const bool seven = IsWindowsVersionOrLater(6, 1);
  return seven;
}

}  // namespace

// The first call offers no room and serves only to learn the size; a size of 0 means failure or no
// forms, and both give false. The count is set only on success. The records point to names inside
// the buffer, so they are usable only while its storage stays in place.
bool EnumSpoolerForms(HANDLE printer, std::vector<BYTE>* buffer, DWORD* count) {
  DWORD needed = 0, returned = 0;
  EnumFormsW(printer, 1, nullptr, 0, &needed, &returned);
  if (needed == 0) return false;
  buffer->assign(needed, 0);
  if (!EnumFormsW(printer, 1, buffer->data(), needed, &needed, &returned)) return false;
  *count = returned;
  return true;
}

CDevCap_PaperCaps::CDevCap_PaperCaps(IDeviceModelMgr* manager, CDevCapsCache* cache, HRESULT resultCode, bool ps,
                                     HANDLE printer)
    : CDevCaps(manager, cache, resultCode), ps_(ps), printer_(printer) {}

bool CDevCap_PaperCaps::IsMyIndex(WORD index) {
  return index == DC_PAPERS || index == DC_PAPERSIZE || index == DC_PAPERNAMES;
}

bool CDevCap_PaperCaps::GetValueName(WORD index, std::u16string* name) {
  switch (index) {
    case DC_PAPERS: *name = u"DC_PAPERS"; return true;
    case DC_PAPERSIZE: *name = u"DC_PAPERSIZE"; return true;
    case DC_PAPERNAMES: *name = u"DC_PAPERNAMES"; return true;
    default: return false;
  }
}

// Bytes of one list element, which must match what FillOutput writes: its pair of LONGs takes the
// 8 bytes of a POINT.
DWORD CDevCap_PaperCaps::GetElementSize(WORD index) {
  switch (index) {
    case DC_PAPERS: return sizeof(WORD);
    case DC_PAPERSIZE: return sizeof(POINT);
    case DC_PAPERNAMES: return kPaperNameChars * sizeof(WCHAR);
    default: return 0;
  }
}

// The result counts papers, not bytes, and is given for a null output too, so a caller can ask for
// the count first and size its buffer by it.
bool CDevCap_PaperCaps::Compute(WORD index, void* output, DWORD, DWORD* result) {
  if (!BuildPaperList()) return false;
  FillOutput(index, output);
  *result = static_cast<DWORD>(papers_.size());
  return true;
}

bool CDevCap_PaperCaps::BuildPaperList() {
  // A filled list is kept and nothing here empties it, so later calls on the same object answer
  // from the first build. An empty list is built again.
  if (!papers_.empty()) return true;
  if (!ps_ && !spoolerFormsTaken_) {
    // Set before the attempt, so a failed enumeration is not repeated; the list is then built
    // without spooler forms.
    spoolerFormsTaken_ = true;
    if (!EnumSpoolerForms(printer_, &spoolerForms_, &spoolerFormCount_)) {
      spoolerForms_.clear();
      spoolerFormCount_ = 0;
    }
  }
  std::vector<std::string> options;
  if (!manager_ || manager_->EnumOptions(kPaperSize, &options, kPaperGroups) != S_OK) return false;
  AddPapers(options);
  // Must follow AddPapers, because it looks for the devmode's code among the codes the options
  // brought in.
  AddSelectedSpoolerForm();
  return true;
}

void CDevCap_PaperCaps::AddPapers(const std::vector<std::string>& options) {
  // An option that AddPaper refuses is left out, and the others still enter the list.
  for (const auto& option : options) AddPaper(option);
}

// An option needs a numeric FormID, both names and a dimension to enter the list; a missing
// FormType merely becomes 0. The entry goes to the end, where the PostScript override picks it up
// with papers_.back().
bool CDevCap_PaperCaps::AddPaper(const std::string& option) {
  Paper paper;
  paper.keyword = option;
  if (!GetFormId(option, &paper.code) || !GetDisplayName(option, &paper.displayName) ||
      !GetFormName(option, &paper.formName) || !GetPaperDimension(option, &paper.width, &paper.height))
    return false;
  if (!GetFormType(option, &paper.formType)) paper.formType = 0;
  papers_.push_back(std::move(paper));
  return true;
}

bool CDevCap_PaperCaps::GetFormId(const std::string& option, DWORD* id) {
  std::vector<std::string> values;
  if (manager_->GetOptionAttribute(kPaperSize, option, "FormID", &values) != S_OK || values.empty()) return false;
  return ParseUnsignedDecimal(values.front().c_str(), id);
}

bool CDevCap_PaperCaps::GetDisplayName(const std::string& option, std::u16string* name) {
  return manager_->GetOptionDisplayName(kPaperSize, option, name);
}

bool CDevCap_PaperCaps::GetFormName(const std::string& option, std::u16string* name) {
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  if (manager_->GetOptionAttributeRaw(kPaperSize, option.c_str(), "FormName", &type, &data, &size) != S_OK || !data)
    return false;
  // A wide text within its stated size.
  const auto* text = reinterpret_cast<const char16_t*>(data);
  // The division drops an odd last byte, and a text without a terminator ends at its stated size.
  const size_t chars = size / sizeof(char16_t);
  *name = std::u16string(text, std::find(text, text + chars, u'\0'));
  return true;
}

// Accepts exactly two LONGs. Dividing by 100 turns thousandths of a millimetre into tenths: 210000
// by 297000 becomes 2100 by 2970.
bool CDevCap_PaperCaps::GetPaperDimension(const std::string& option, LONG* width, LONG* height) {
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  if (manager_->GetOptionAttributeRaw(kPaperSize, option.c_str(), "PaperDimension", &type, &data, &size) != S_OK ||
      !data || size != 2 * sizeof(LONG))
    return false;
  LONG pair[2];
  std::memcpy(pair, data, sizeof pair);
  *width = pair[0] / 100;
  *height = pair[1] / 100;
  return true;
}

bool CDevCap_PaperCaps::GetFormType(const std::string& option, DWORD* formType) {
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  if (manager_->GetOptionAttributeRaw(kPaperSize, option.c_str(), "FormType", &type, &data, &size) != S_OK ||
      !data || size < sizeof(DWORD))
    return false;
  std::memcpy(formType, data, sizeof(DWORD));
  return true;
}

void CDevCap_PaperCaps::AddSelectedSpoolerForm() {
  if (ps_) return;
  const DEVMODEW* dm = manager_->GetPublicDevmode();
  // dmPaperSize is a signed short, so a negative code widens to a huge DWORD: -1 becomes
  // 0xFFFFFFFF, which the range test below turns away.
  const DWORD code = dm ? static_cast<DWORD>(static_cast<LONG>(dm->dmPaperSize)) : 0;
  if (code != 0 && std::any_of(papers_.begin(), papers_.end(), [code](const Paper& p) { return p.code == code; }))
    return;
  // Codes count from 1: with 130 forms, code 120 picks record 119, while code 131 adds nothing.
  if (spoolerFormCount_ == 0 || code == 0 || code == kCustomPaperCode || code < 1 || code > spoolerFormCount_) return;
  const auto* form = reinterpret_cast<const FORM_INFO_1W*>(spoolerForms_.data()) + (code - 1);
  std::string current;
  if (manager_->GetOption(kPaperSize, &current) != S_OK) return;
  Paper paper;
  paper.code = code;
  paper.width = form->Size.cx / 100;
  paper.height = form->Size.cy / 100;
  paper.formName = form->pName ? std::u16string(form->pName) : std::u16string();
  paper.displayName = paper.formName;
  // No listed option has this code, so the entry carries the keyword of the option now selected.
  paper.keyword = current;
  papers_.push_back(std::move(paper));
}

// True when the devmode selects a paper beyond the predefined Windows codes. A negative code
// counts as well, since it widens to a value above DMPAPER_LAST.
bool CDevCap_PaperCaps::IsSpoolerFormSelected(int mode) {
  if (ps_ || mode == 0) return false;
  const DEVMODEW* dm = manager_->GetPublicDevmode();
  if (!dm) return false;
  const auto code = static_cast<DWORD>(static_cast<LONG>(dm->dmPaperSize));
  return code != 0 && code != kCustomPaperCode && code > DMPAPER_LAST;
}

// The output must have room for papers_.size() elements. An index other than DC_PAPERS or
// DC_PAPERNAMES is taken as a request for sizes.
void CDevCap_PaperCaps::FillOutput(WORD index, void* output) {
  if (!output) return;
  auto* out = static_cast<BYTE*>(output);
  for (size_t i = 0; i < papers_.size(); ++i) {
    const Paper& p = papers_[i];
    if (index == DC_PAPERS) {
      const WORD code = static_cast<WORD>(p.code);
      std::memcpy(out + i * sizeof code, &code, sizeof code);
    } else if (index == DC_PAPERNAMES) {
      CopyNameField(GetPaperName(p), reinterpret_cast<char16_t*>(out) + i * kPaperNameChars, kPaperNameChars);
    } else {
      const LONG pair[2] = {p.width, p.height};
      std::memcpy(out + i * sizeof pair, pair, sizeof pair);
    }
  }
}

bool CDevCap_PaperCaps::FillAndStore(WORD index, std::vector<BYTE>* buffer, DWORD count, int storeMode) {
  // An empty buffer fits only an empty list, which is stored as a null pointer with count 0.
  if (buffer->empty() && count != 0) return false;
  FillOutput(index, buffer->data());
  return WriteLongEntry(index, buffer->empty() ? nullptr : buffer->data(), count, storeMode);
}

// Writes all three lists whichever index was asked for, since they describe the same papers_. The
// count must equal papers_.size(), because FillOutput writes that many elements into buffers sized
// by the count. The first failure stops the loop and leaves the lists already written.
bool CDevCap_PaperCaps::StoreAllPaperLists(DWORD count, int storeMode) {
  for (WORD index : {WORD{DC_PAPERS}, WORD{DC_PAPERSIZE}, WORD{DC_PAPERNAMES}}) {
    std::vector<BYTE> buffer(static_cast<size_t>(count) * GetElementSize(index));
    if (!FillAndStore(index, &buffer, count, storeMode)) return false;
  }
  return true;
}

bool CDevCap_PaperCaps::ComputeAndStore(WORD index, void* output, DWORD coreResult, DWORD* result, int storeMode) {
  if (WindowsSevenOrLater()) {
    if (CForm* forms = CForm::GetInstance(manager_)) forms->ReloadAll();
  }
  const bool computed = Compute(index, output, coreResult, result);
  if (!computed || !cache_) return computed;
  StoreAllPaperLists(*result, storeMode);
  if (storeMode == kStorePrinter)
    cache_->WritePrinterFormDbTime();
  else if (storeMode == kStoreUser)
    cache_->WriteUserFormDbTime();
  return computed;
}

// Stored lists serve only a local printer whose form time is settled. The selected form is tested
// last, so output and result may already hold stored values when this returns false. The refusal
// is needed because a stored list need not contain the form that the present devmode selects.
bool CDevCap_PaperCaps::AnswerFromLongEntry(WORD index, void* output, DWORD coreResult, DWORD* result, int mode) {
  if (!cache_ || !cache_->IsLocalPrinter()) return false;
  if (cache_->IsFormTimeUnsettled()) return false;
  if (!CDevCaps::AnswerFromLongEntry(index, output, coreResult, result, mode)) return false;
  return !IsSpoolerFormSelected(mode);
}

// The form database matters only for the printer store; for the user store the change feature
// alone decides.
bool CDevCap_PaperCaps::IsChanged(WORD, int storeMode) {
  if (storeMode == kStorePrinter && cache_ && !cache_->IsFormDbUnchanged()) return true;
  return FeatureIsOn("CapsPapersChanged");
}

// ---- PostScript ----

CDevCap_PaperCaps_PS::CDevCap_PaperCaps_PS(IDeviceModelMgr* manager, CDevCapsCache* cache, HRESULT resultCode,
                                           HANDLE printer)
    : CDevCap_PaperCaps(manager, cache, resultCode, true, printer) {
  // Kept apart from the base's spoolerForms_, which stays empty here because ps_ is true.
  LoadSpoolerForms();
}

// Names are copied out, so the raw buffer can go at the end. If the forms cannot be read, forms_
// stays empty and no aliases are added.
void CDevCap_PaperCaps_PS::LoadSpoolerForms() {
  forms_.clear();
  std::vector<BYTE> buffer;
  DWORD count = 0;
  if (!EnumSpoolerForms(printer_, &buffer, &count)) return;
  const auto* records = reinterpret_cast<const FORM_INFO_1W*>(buffer.data());
  for (DWORD i = 0; i < count; ++i)
    forms_.push_back({records[i].pName ? std::u16string(records[i].pName) : std::u16string(), records[i].Size.cx,
                      records[i].Size.cy});
}

bool CDevCap_PaperCaps_PS::BuildPaperList() {
  // The base returns true for a filled list too, so without this test each further call would
  // append another custom size.
  if (!papers_.empty()) return true;
  if (!CDevCap_PaperCaps::BuildPaperList()) return false;
  Paper custom;
  if (!AddCustomSizeEntry(&custom)) return false;
  papers_.push_back(std::move(custom));
  return true;
}

// Only an option of form type 0 can get an alias, and only if its devmode code differs from its
// FormID; otherwise the same code would be listed twice.
bool CDevCap_PaperCaps_PS::AddPaper(const std::string& option) {
  if (!CDevCap_PaperCaps::AddPaper(option)) return false;
  const Paper added = papers_.back();
  if (added.formType != 0) return true;
  std::vector<std::string> values;
  DWORD code = 0;
  if (manager_->GetOptionAttribute(kPaperSize, option, "*dmPaperSize:", &values) == S_OK && !values.empty() &&
      ParseUnsignedDecimal(values.front().c_str(), &code) && code != added.code)
    AddDmPaperSizeAlias(code, added);
  return true;
}

// The alias keeps the option's keyword and display name but takes size and form name from the
// spooler: code 9 reads forms_[8]. As this core reports form names, the alias shows under the
// spooler's name.
void CDevCap_PaperCaps_PS::AddDmPaperSizeAlias(DWORD code, const Paper& entry) {
  if (code == 0 || code > forms_.size()) return;
  const SpoolerForm& form = forms_[code - 1];
  Paper alias = entry;
  alias.code = code;
  alias.width = form.width / 100;
  alias.height = form.height / 100;
  alias.formName = form.name;
  papers_.push_back(std::move(alias));
}

// The custom entry borrows the dimensions of the feature's default option, and fails if these or
// the display name of "SpecifySize" cannot be read.
bool CDevCap_PaperCaps_PS::AddCustomSizeEntry(Paper* entry) {
  std::vector<std::string> defaults;
  if (manager_->GetFeatureAttribute(kPaperSize, "DefaultOption", &defaults) != S_OK || defaults.empty()) return false;
  std::u16string name;
  if (!GetPaperDimension(defaults.front(), &entry->width, &entry->height) || !GetDisplayName("SpecifySize", &name))
    return false;
  entry->code = kCustomPaperCode;
  entry->formName = name;
  entry->displayName = name;
  entry->keyword = "SpecifySize";
  entry->formType = 0;
  return true;
}

}  // namespace Qvpf
