// The default font's size box.
#include "font_size_box.h"

#include <memory>

#include "decimal_text.h"
#include "dsp_info.h"
#include "velwin/dialog.h"

namespace Qvpf {

bool ReadFontSizeText(const std::u16string& text, const std::u16string& separator, int minLength, int maxLength,
                      int minimum, int maximum, int* tenths) {
  // Signs, blanks and letters end here, so the parser sees nothing but ASCII digits and characters
  // of the separator.
  for (char16_t c : text)
    if ((c < u'0' || c > u'9') && separator.find(c) == std::u16string::npos) return false;
  const int length = int(text.size());
  if (length < minLength || length > maxLength) return false;
  int value = 0;
  if (!ParseDecimalText(text, &value, 10, 1, separator, false)) return false;
  // The limits are whole points and the value tenths, so 4 to 50 admits 40 to 500. The 64-bit
  // product keeps a large limit from overflowing.
  if (int64_t(value) < int64_t(minimum) * 10 || int64_t(value) > int64_t(maximum) * 10) return false;
  *tenths = value;
  return true;
}

// Works on the last digit: 104 - 4 = 100, and 107 - 7 + 5 = 105. A size that passed the range
// check stays in range, because the minimum is a whole point and so a multiple of 10.
int SnapToHalfPoint(int tenths) {
  const int digit = tenths % 10;
  if (digit >= 1 && digit <= 4) return tenths - digit;
  if (digit >= 6) return tenths - digit + 5;
  return tenths;
}

bool CEditComboBox_FontSize::Initialize(CToolTip* tooltip) {
  // The base class runs first, since the test below looks at the info_ it leaves; its result is
  // returned even when info_ is then replaced.
  const bool available = CEditComboBox_HFFontSize::Initialize(tooltip);
  // The size range makes the usual info a number; the box keeps the text
  // as typed (with its separator), and binds the feature on refresh.
  if (!dynamic_cast<CDspInfo_Text*>(info_.get())) info_ = std::make_unique<CDspInfo_Text>(data_, nullptr);
  return available;
}

void CEditComboBox_FontSize::ReadSeparator() {
  // Without the setting the point separates, never nothing.
  if (FAILED(data_->GetOptionW("DecimalComma", &separator_)) || separator_.empty()) separator_ = u".";
}

// Rereads the separator on each call, so a changed setting is taken up here; the other methods
// read it only while it is still empty.
void CEditComboBox_FontSize::UpdateTitle() {
  CEditComboBox_HFFontSize::UpdateTitle();
  ReadSeparator();
}

std::u16string CEditComboBox_FontSize::DecorateTitleText(const std::u16string& text) {
  std::u16string shown = CEditComboBox_HFFontSize::DecorateTitleText(text);
  if (separator_.empty()) ReadSeparator();
  if (separator_ == u".") return shown;
  // The search resumes behind the inserted separator, so a separator that itself holds a point
  // cannot loop forever.
  for (size_t at = shown.find(u'.'); at != std::u16string::npos; at = shown.find(u'.', at + separator_.size()))
    shown.replace(at, 1, separator_);
  return shown;
}

bool CEditComboBox_FontSize::ReadSize(const std::u16string& text, int* tenths) {
  if (separator_.empty()) ReadSeparator();
  return info_ && ReadFontSizeText(text, separator_, info_->GetMinLength(), info_->GetMaxLength(), MinSize(),
                                   MaxSize(), tenths);
}

bool CEditComboBox_FontSize::IsValidText(const std::u16string& text) {
  int tenths = 0;
  return ReadSize(text, &tenths);
}

bool CEditComboBox_FontSize::CommitValue(CMsgInfo* record) {
  if (!info_) return false;
  const std::u16string text = GetEditText();
  int tenths = 0;
  if (ReadSize(text, &tenths)) {
    // With a comma, "10,7" reads as 107 and is stored as the text for 105. The box gets the same
    // text, so both agree.
    const std::u16string value = FormatDecimalText(SnapToHalfPoint(tenths), 10, 1, separator_, true);
    info_->SetText(value);
    SetComboEditText(value);
    if (info_->Commit() && record) record->PostRefreshRequest();
    return true;
  }
  // When the check may not run now, the typed text stays in the box and only the refusal is
  // returned.
  if (ShouldCheckOnKillFocus(record)) {
    ShowRangeMessage();
    SetComboEditText(info_->GetText());
    SetFocus(window_);
  }
  return false;
}

}  // namespace Qvpf
