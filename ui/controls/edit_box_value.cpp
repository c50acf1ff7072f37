// The number fields: whole numbers, and lengths shown in the user's unit.
#include "edit_box_value.h"

#include <algorithm>
#include <climits>

#include "constraint/message/numbered_more.h"
#include "decimal_text.h"
#include "description/text/string_convert.h"
#include "velwin/controls.h"
#include "velwin/dialog.h"

namespace Qvpf {

// Shows a stored number as text in an edit field, checks typed text against the feature's range,
// and writes accepted numbers back through info_. The whole-number box works with the factor
// scale_, while the decimal box converts units and applies the scale when it formats or parses.
// SetValueText puts text into the field and records it in shownText_, which Validate and the
// decimal CommitValue compare with the field to notice typing. Refused text can lead to a message
// naming the range, with the stored value put back.
bool CEditBox_Value::ReadInteger(const std::u16string& text, int* value) {
  const bool negative = !text.empty() && text[0] == u'-';
  const size_t first = negative ? 1 : 0;
  if (text.size() <= first) return false;
  int64_t n = 0;
  for (size_t i = first; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return false;
    n = n * 10 + (text[i] - u'0');
    // Checked after each digit, so n stays small enough for the next multiplication in 64 bits.
    // The sign is applied later, so -2147483647 is the lowest number read and "-2147483648" is
    // refused.
    if (n > int64_t(INT_MAX)) return false;
  }
  if (negative && n == 0) return false;
  *value = int(negative ? -n : n);
  return true;
}

bool CEditBox_Value::IsValidText(const std::u16string& text) {
  int shown = 0;
  if (!info_ || !ReadInteger(text, &shown)) return false;
  // The product is formed in 64 bits because it may pass the int range. With scale_ 10, a typed 25
  // is compared as 250 with the stored limits.
  const int64_t v = int64_t(shown) * scale_;
  return v <= info_->GetMaxValue() && v >= info_->GetMinValue();
}

void CEditBox_Value::SetValueText(int value) {
  SetText(FormatValue(value));
  shownText_ = GetText();
}

std::u16string CEditBox_Value::FormatValue(int value) {
  const std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

void CEditBox_Value::GetDisplayRange(int* maximum, int* minimum) {
  *maximum = info_ ? ToStoredValue(info_->GetMaxValue()) : 0;
  *minimum = info_ ? ToStoredValue(info_->GetMinValue()) : 0;
}

void CEditBox_Value::UpdateTitle() {
  CEditBox::UpdateTitle();
  if (GetTitleItemId() != 0) SetDlgItemTextW(dialog_, GetTitleItemId(), BuildTitleText().c_str());
  int maximum = 0, minimum = 0;
  GetDisplayRange(&maximum, &minimum);
  // The minimum can be the longer text because of its sign: with scale_ 1 and a range of -10 to 99
  // the limit is 3 characters.
  const size_t limit = std::max(FormatValue(maximum).size(), FormatValue(minimum).size());
  SendMessageW(window_, EM_LIMITTEXT, WPARAM(limit), 0);
}

void CEditBox_Value::UpdateValue() {
  if (info_) SetValueText(ToShownValue(info_->GetValue()));
  RefreshDisplayState();
}

void CEditBox_Value::ApplyChangeFlags(unsigned, bool) {
  UpdateTitle();
  UpdateValue();
}

LRESULT CEditBox_Value::OnLeave(CMsgInfo*) {
  if (info_) SetValueText(ToShownValue(info_->GetValue()));
  leaving_ = true;
  return 1;
}

LRESULT CEditBox_Value::CommitValue(CMsgInfo* record) {
  if (!info_) return 1;
  const std::u16string text = GetText();
  int shown = 0;
  if (IsValidText(text) && ReadInteger(text, &shown)) {
    info_->SetValue(ToStoredValue(shown));
    // Shows what the feature now holds, not what was typed, so "007" turns into "7".
    SetValueText(ToShownValue(info_->GetValue()));
    info_->Commit();
    if (record) record->PostRefreshRequest();
  } else if (ShouldReportInvalid(record)) {
    // Without the consent of ShouldReportInvalid, the refused text stays in the field and nothing
    // is stored.
    ShowInvalidMessage();
    SetValueText(ToShownValue(info_->GetValue()));
    SetFocus(window_);
  }
  return 1;
}

void CEditBox_Value::RejectText() {
  // The message and SetFocus both move the focus, which can bring further focus notifications. The
  // flag stays up until the focus is back, so those arrive while checking_ is set.
  checking_ = true;
  ShowInvalidMessage();
  if (info_) SetValueText(ToShownValue(info_->GetValue()));
  SetFocus(window_);
  checking_ = false;
}

bool CEditBox_Value::Validate() {
  if (!info_) return true;
  const DisplayState state = info_->GetDisplayState();
  // A field in another state was never read: what is stored stays.
  if (state != kDisplayNormal && state != kDisplayDisabled && state != kDisplayHidden) return true;
  const std::u16string text = GetText();
  // A field nobody edited since it showed the stored value writes nothing:
  // another page may have changed the value since (the field of a page not
  // in front keeps its old text until it is shown again).
  if (!shownText_.empty() && text == shownText_) return true;
  int shown = 0;
  if (!IsValidText(text) || !ReadInteger(text, &shown)) {
    RejectText();
    return false;
  }
  info_->SetValue(ToStoredValue(shown));
  info_->Commit();
  return true;
}

std::u16string CEditBox_Value::MessageItemName() {
  std::u16string name = RemoveMnemonics(DecorateTitleText(GetDisplayName()));
  // The bracketed form is looked for first so that its opening bracket goes too: "Width [%s]"
  // becomes "Width ", and the blank is trimmed below. With "%s" first, "Width [" would remain.
  for (const char16_t* cut : {u"[%s]", u"%s"})
    if (const size_t at = name.find(cut); at != std::u16string::npos) name.erase(at);
  while (!name.empty() && (name.back() == u' ' || name.back() == u'\t')) name.pop_back();
  return name;
}

void CEditBox_Value::ShowInvalidMessage() {
  std::u16string strings;
  data_->GetDefaultResourceDlls("String", &strings);
  CCstMessage_01 message(data_, strings, dialog_);
  int maximum = 0, minimum = 0;
  // The maximum is the first argument here but the minimum is the earlier insert of the message.
  // Both are int, so a swap would compile unnoticed.
  GetDisplayRange(&maximum, &minimum);
  std::u16string item = MessageItemName();
  message.ShowWith(item, FormatValue(minimum), FormatValue(maximum));
}

CEditBox_Decimal::CEditBox_Decimal(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, int digits,
                                   int scale, bool unitsConvert)
    : CEditBox_Value(context, data, dialog, std::move(name), scale), digits_(digits), unitsConvert_(unitsConvert) {
  // Without the setting the point separates, never nothing.
  if (FAILED(data_->GetOptionW("DecimalComma", &separator_)) || separator_.empty()) separator_ = u".";
}

// Must move in step with GetDisplayScale. With digits_ 1 and scale 10, inches use 2 digits at
// scale 100, so a value of 5 reads 0.05; points use 0 digits at scale 1.
int CEditBox_Decimal::GetShownDigits() {
  if (!unitsConvert_) return digits_;
  switch (GetUnitKind()) {
    case 1: return digits_ + 1;
    case 2: return digits_ - 1;
    default: return digits_;
  }
}

int CEditBox_Decimal::GetDisplayScale() {
  if (!unitsConvert_) return GetScale();
  switch (GetUnitKind()) {
    case 1: return GetScale() * 10;
    case 2: return GetScale() / 10;
    default: return GetScale();
  }
}

// Unlike the base class this does not multiply by scale_: the int already counts fractions of a
// unit. The unit kinds must match those in ToShownValue, or a value would come back in another
// unit.
int CEditBox_Decimal::ToStoredValue(int shown) {
  if (!unitsConvert_) return shown;
  switch (GetUnitKind()) {
    case 1: return InchesToStored(shown);
    case 2: return PointsToStored(shown);
    default: return shown;
  }
}

int CEditBox_Decimal::ToShownValue(int stored) {
  if (!unitsConvert_) return stored;
  switch (GetUnitKind()) {
    case 1: return StoredToInches(stored);
    case 2: return StoredToPoints(stored);
    default: return stored;
  }
}

void CEditBox_Decimal::GetDisplayRange(int* maximum, int* minimum) {
  *maximum = info_ ? ToShownValue(info_->GetMaxValue()) : 0;
  *minimum = info_ ? ToShownValue(info_->GetMinValue()) : 0;
}

std::u16string CEditBox_Decimal::FormatValue(int value) {
  return FormatDecimalText(value, GetDisplayScale(), GetShownDigits(), separator_, false);
}

// std::clamp is undefined when its upper bound lies below the lower one, so the upper bound is
// raised to the minimum first. A range with minimum 100 and maximum 0 therefore yields 100.
int CEditBox_Decimal::StoredWithinRange(int shown) {
  // Clamped again: a conversion may round past the feature's range.
  return std::clamp(ToStoredValue(shown), GetMinimum(), std::max(GetMinimum(), GetMaximum()));
}

int CEditBox_Decimal::ClampAndRound(int value, int maximum, int minimum, int scale, int digits) {
  return ClampAndRoundValue(value, maximum, minimum, scale, digits);
}

std::u16string CEditBox_Decimal::ShowRoundedValueText(int value) {
  int maximum = 0, minimum = 0;
  GetDisplayRange(&maximum, &minimum);
  return FormatValue(ClampAndRound(value, maximum, minimum, GetDisplayScale(), GetShownDigits()));
}

void CEditBox_Decimal::SetValueText(int value) {
  SetText(unitsConvert_ ? ShowRoundedValueText(value) : FormatValue(value));
  shownText_ = GetText();
}

void CEditBox_Decimal::UpdateValue() {
  if (info_) {
    // Keeps the number before rounding; SetValueText rounds the text alone and leaves parsed_ as
    // it is.
    parsed_ = ToShownValue(info_->GetValue());
    SetValueText(parsed_);
  }
  RefreshDisplayState();
}

bool CEditBox_Decimal::IsValidText(const std::u16string& text) {
  if (text.empty() || text == u"-") return false;
  for (size_t i = text[0] == u'-' ? 1 : 0; i < text.size(); ++i)
    if ((text[i] < u'0' || text[i] > u'9') && separator_.find(text[i]) == std::u16string::npos) return false;
  int n = 0;
  if (!ParseDecimalText(text, &n, GetDisplayScale(), GetShownDigits(), separator_, false)) return false;
  int maximum = 0, minimum = 0;
  GetDisplayRange(&maximum, &minimum);
  if (n < minimum || n > maximum) return false;
  // Set after the last check, so refused text leaves the earlier number in place. CommitValue
  // stores this member, which is why it must call IsValidText first.
  parsed_ = n;
  return true;
}

LRESULT CEditBox_Decimal::CommitValue(CMsgInfo* record) {
  if (!info_) return 1;
  // The shown text is the stored value rounded to the shown digits (12
  // tenths of a millimetre show as 0.05 inch); read back it would store 13.
  if (ShowsStoredText()) return 1;
  if (IsValidText(GetText())) {
    info_->SetValue(StoredWithinRange(parsed_));
    info_->Commit();
    // The accepted text now counts as shown, so a second commit without further typing returns
    // early and does not convert again.
    shownText_ = GetText();
    if (record) record->PostRefreshRequest();
  } else if (ShouldReportInvalid(record)) {
    ShowInvalidMessage();
    SetDlgItemTextW(dialog_, itemId_, FormatValue(ToShownValue(info_->GetValue())).c_str());
    SetFocus(window_);
  }
  return 1;
}

std::u16string CEditBox_Decimal::BuildTitleText() {
  const std::u16string title = CEditBox_Value::BuildTitleText();
  if (title.find(u"%s") == std::u16string::npos) return title;
  int maximum = 0, minimum = 0;
  GetDisplayRange(&maximum, &minimum);
  // GetUnitKind() is the index, so the order must match the unit switches above, with inches at 1
  // and points at 2, and the kind must lie within 0 to 2.
  static const char* const kUnitNames[] = {"Units_Millimeter", "Units_Inches", "Units_Points"};
  std::u16string unit, format;
  data_->GetFeatureDisplayName(kUnitNames[GetUnitKind()], &unit);
  data_->GetFeatureDisplayName("InputRange", &format);
  // The range is built first and then set into the title. A format of "%s - %s %s" with 0.0, 99.9
  // and mm gives "0.0 - 99.9 mm".
  const std::u16string range = FillPercentS(format, {FormatValue(minimum), FormatValue(maximum), unit}, 127);
  title_ = FillPercentS(title, {range}, 255);
  titleText_ = title_;
  return title_;
}

// Scans the format and not the result, so a "%s" inside an insert stays text. "%s - %s" with the
// single insert "a" gives "a - ", and surplus inserts are ignored.
std::u16string FillPercentS(const std::u16string& format, std::initializer_list<std::u16string> inserts,
                            size_t limit) {
  std::u16string out;
  auto next = inserts.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] == u's') {
      if (next != inserts.end()) out += *next++;
      ++i;
    } else {
      out += format[i];
    }
  }
  if (out.size() > limit) out.resize(limit);
  return out;
}

std::u16string ReplaceFirstPercentS(const std::u16string& format, const std::u16string& insert, size_t limit) {
  std::u16string out = format;
  if (const size_t at = out.find(u"%s"); at != std::u16string::npos) out.replace(at, 2, insert);
  // The cut applies even when no "%s" was found.
  if (out.size() > limit) out.resize(limit);
  return out;
}

}  // namespace Qvpf
