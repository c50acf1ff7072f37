#pragma once
// The default font's size box: a size in points with at most one decimal,
// typed with the user's decimal separator and kept in half points.
#include <string>

#include "header_footer_controls.h"

namespace Qvpf {

// The size in tenths of a point that a typed text gives: only digits and
// the separator, a length within [minLength, maxLength], at most one
// fraction digit, and within [minimum, maximum] whole points. False for
// any other text.
bool ReadFontSizeText(const std::u16string& text, const std::u16string& separator, int minLength, int maxLength,
                      int minimum, int maximum, int* tenths);
// A size in tenths of a point taken down to the half point at or below it:
// 103 -> 100, 107 -> 105; whole and half points stay.
int SnapToHalfPoint(int tenths);

class CEditComboBox_FontSize : public CEditComboBox_HFFontSize {
 public:
  using CEditComboBox_HFFontSize::CEditComboBox_HFFontSize;

  // A text the box edits, whatever other keywords the feature has.
  bool Initialize(CToolTip* tooltip) override;
  // The limits, and the separator from "DecimalComma".
  void UpdateTitle() override;
  // The option and field texts with the user's separator for the point.
  std::u16string DecorateTitleText(const std::u16string& text) override;
  bool IsValidText(const std::u16string& text) override;
  // A valid size snapped to the half point below and stored as shown; an
  // invalid one refused with the range message when the check may run now.
  bool CommitValue(CMsgInfo* record) override;

 private:
  void ReadSeparator();
  bool ReadSize(const std::u16string& text, int* tenths);

  std::u16string separator_;
};

}  // namespace Qvpf
