#include "jobheader/maker/pjl_item.h"

#include <string>
#include <vector>

#include "constraint/macro/target_macro.h"
#include "description/text/string_convert.h"
#include "description/text/text_helpers.h"
#include "description/textcheck/check_string_code.h"
#include "jobheader/jobinfo/job_info_record.h"
#include "model/manager/device_model_mgr.h"

namespace Qvpf {

CPjlItem::CPjlItem(CDeviceModelMgr* manager, JobInfoRecord* job) : manager_(manager), job_(job) {
  utf8_ = IsUtf8();
}

CPjlItem::~CPjlItem() = default;

std::string CPjlItem::Run(PjlStyle style, LONG pdl, const PjlExtraData* extra) {
  style_ = style;
  pdl_ = pdl;
  lineEnd_ = pdl == kPdlPostScript ? "\r\n" : "\n";
  if (extra) extra_ = extra;
  std::string out;
  Make(out);
  return out;
}

std::string CPjlItem::RunStyleOnly(PjlStyle style) {
  style_ = style;
  std::string out;
  Make(out);
  return out;
}

bool CPjlItem::IsUtf8() const { return IsPjlUtf8Supported(manager_); }

int CPjlItem::GetJobType() const {
  static constexpr const char* kTypes[] = {"NormalPrint",   "SecurePrint", "SamplePrint",
                                           "DelayedPrint",  "Fax",         "SaveToMailBox",
                                           "Form",          "PrivateMailBox", "PublicMailBox"};
  if (!job_) return kJobNormal;
  const std::string_view text = job_->GetStringA(kJobType);
  for (int i = 0; i < static_cast<int>(std::size(kTypes)); ++i) {
    if (text == kTypes[i]) return i;
  }
  return kJobNormal;
}

// Narrow values of the items are in the ANSI code page, as the settings
// give them; the sink converts them for a UTF-8 job.
bool CPjlItem::WriteSet(std::string& out, std::string_view name, std::string_view value, bool quoted) {
  return Sink(out).WriteSet(name, PjlText::Ansi(value), quoted);
}

bool CPjlItem::WriteSetNumber(std::string& out, std::string_view name, int64_t value) {
  return Sink(out).WriteSetNumber(name, value);
}

bool CPjlItem::WriteJobName(std::string& out, std::u16string_view name) { return Sink(out).WriteJobName(name); }

int CPjlItem::WriteJobAttrRaw(std::string& out, std::string_view text) { return Sink(out).WriteJobAttrRaw(text); }

bool CPjlItem::WriteJobAttr(std::string& out, std::string_view code, std::string_view value,
                            std::optional<std::string_view> fallback) {
  std::optional<PjlText> other;
  if (fallback) other = PjlText::Ansi(*fallback);
  return Sink(out).WriteJobAttr(code, PjlText::Ansi(value), other);
}

bool CPjlItem::WriteJobAttrWide(std::string& out, std::string_view code, std::u16string_view value) {
  return Sink(out).WriteJobAttr(code, value);
}

bool CPjlItem::WriteCommand(std::string& out, std::string_view command) { return Sink(out).WriteCommand(command); }

bool CPjlItem::WriteUel(std::string& out) { return Sink(out).WriteUel(); }

bool CPjlItem::WriteJobAttrNumber(std::string& out, std::string_view code, int64_t value) {
  return Sink(out).WriteJobAttrNumber(code, value);
}

bool CPjlItem::WriteSetNumberText(std::string& out, std::string_view name, const NumberText& number) {
  return Sink(out).WriteSetNumberText(name, number.text);
}

bool CPjlItem::WriteJobAttrNumberText(std::string& out, std::string_view code, const NumberText& number) {
  return Sink(out).WriteJobAttrNumberText(code, number.text);
}

bool CPjlItem::HasCapability(std::string_view name) const {
  return DescriptionEquals(("*" + std::string(name) + ":").c_str(), "True");
}

bool CPjlItem::DescriptionEquals(const char* keyword, std::string_view value) const {
  std::string text;
  return manager_ && manager_->GetDescriptionString(keyword, &text) == S_OK && text == value;
}

bool CPjlItem::GetOptionOrDefault(const std::string& feature, std::string* out) const {
  if (!manager_ || !out) return false;
  if (manager_->GetOption(feature, out) == S_OK) return true;
  std::vector<std::string> values;
  if (manager_->GetFeatureAttribute(feature, "DefaultOption", &values) == S_OK && !values.empty()) {
    *out = values.front();
    return true;
  }
  return false;
}

bool CPjlItem::OptionEquals(const std::string& feature, std::string_view keyword) const {
  std::string option;
  return manager_ && manager_->GetOption(feature, &option) == S_OK && option == keyword;
}

std::optional<std::string> CPjlItem::ReadOption(const std::string& feature) const {
  std::string option;
  if (!manager_ || manager_->GetOption(feature, &option) != S_OK) return std::nullopt;
  return option;
}

std::optional<std::u16string> CPjlItem::ReadOptionText(const std::string& feature) const {
  const auto text = ReadOption(feature);
  if (!text) return std::nullopt;
  return PjlText::Utf8(*text).Decode();
}

std::optional<int32_t> CPjlItem::ReadNumber(const std::string& feature) const {
  const auto number = ReadNumberText(feature);
  if (!number) return std::nullopt;
  return number->value;
}

std::optional<CPjlItem::NumberText> CPjlItem::ReadNumberText(const std::string& feature, int32_t minimum,
                                                             int32_t maximum) const {
  auto text = ReadOption(feature);
  if (!text) return std::nullopt;
  const auto value = ParsePjlNumber(*text);
  if (!value || *value < minimum || *value > maximum) return std::nullopt;
  return NumberText{static_cast<int32_t>(*value), std::move(*text)};
}

bool CPjlItem::RunMacro(const std::string& name, std::vector<std::string>* options) const {
  return manager_ && RunConstraintMacro(manager_->GetDescription(), manager_, name, "", options);
}

bool CPjlItem::IsFeatureAvailable(const std::string& feature) const {
  return !manager_ || manager_->IsFeatureShown(feature);
}

bool CPjlItem::IsPrintJob() const {
  const int type = GetJobType();
  return type != kJobFax && type != kJobForm;
}

bool CPjlItem::PassesPostScriptGate() const {
  return pdl_ != kPdlPostScript || OptionEquals("pfsst_PostScript", "TNDDecomp");
}

bool CPjlItem::SelvorOrUnreadable() const {
  const auto platform = ReadOption("pfsst_DevicePF");
  return !platform || *platform == "Selvor";
}

bool CPjlItem::PrinterOnlyNames() const {
  return OptionEquals("pfsst_DeviceType", "Printer") && OptionEquals("pfsst_PJLDocNameSameAsMF_Ponly", "True");
}

void CPjlItem::WriteUserTextAttr(std::string& out, const std::string& feature, std::string_view code) {
  auto read = ReadOptionText(feature);
  if (!read || read->empty()) return;
  std::u16string text = std::move(*read);
  std::vector<std::string> values;
  DWORD limit = 0;
  if (manager_->GetFeatureAttribute(feature, "*MaxLength:", &values) != S_OK || values.empty() ||
      !ParseUnsignedDecimal(values.front().c_str(), &limit) || limit > 0xFFFF)
    return;
  if (utf8_) {
    if (text.size() > limit) TruncateAtCharBoundary(text, limit, true);
    WriteJobAttrWide(out, code, text);
    return;
  }
  std::string narrow = WStringToAnsi(text);
  if (narrow.size() > limit) {
    Qvps::TruncateMbcs(static_cast<WORD>(limit), narrow.data());
    narrow.resize(std::char_traits<char>::length(narrow.c_str()));
    WriteJobAttr(out, code, narrow);
    return;
  }
  WriteJobAttrWide(out, code, text);
}

bool CPjlItem::OnSelvorPlatform() const { return OptionEquals("pfsst_DevicePF", "Selvor"); }

// Texts of a UTF-8 job are stored in UTF-8 already; taking them for ANSI
// text would convert them twice.
PjlText CPjlItem::RecordText(DWORD field) const {
  if (!job_) return PjlText(u"");
  const char* text = job_->GetStringA(field);
  return job_->IsUtf8() ? PjlText::Utf8(text) : PjlText::Ansi(text);
}

bool CPjlItem::CheckText(WORD id, std::u16string& text, int* code) const {
  for (const PjlTextRule& rule : rules_) {
    if (rule.id == 0) break;
    if (rule.id != id) continue;
    return utf8_ ? CheckTextUtf8(text, rule.flags, rule.minimum, rule.maximum, code)
                 : ValidateStringW(text, rule.flags, rule.minimum, rule.maximum, code) == 1;
  }
  return false;
}

const PjlTextRule* CPjlItem::FindRule(WORD id) const {
  for (const PjlTextRule& rule : rules_) {
    if (rule.id == 0) break;
    if (rule.id == id) return &rule;
  }
  return nullptr;
}

// A "*MaxLength:" that is not a number counts as unreadable: a maximum of 0
// would switch the length test off.
bool CPjlItem::SetMaxLengthFrom(WORD id, const std::string& feature, const std::string& option) {
  if (!manager_) return false;
  std::vector<std::string> values;
  const HRESULT hr = option.empty() ? manager_->GetFeatureAttribute(feature, "*MaxLength:", &values)
                                    : manager_->GetOptionAttribute(feature, option, "*MaxLength:", &values);
  DWORD maximum = 0;
  if (hr != S_OK || values.empty() || !ParseUnsignedDecimal(values.front().c_str(), &maximum) || maximum == 0 ||
      maximum > 0xFFFF)
    return false;
  return SetTextMaxLength(id, static_cast<WORD>(maximum));
}

bool CPjlItem::SetTextMaxLength(WORD id, WORD maximum) {
  for (PjlTextRule& rule : rules_) {
    if (rule.id == 0) break;
    if (rule.id == id) {
      rule.maximum = maximum;
      return true;
    }
  }
  return false;
}

}  // namespace Qvpf
