#pragma once
// Number fields: the whole-number box of an integer feature and the length
// box whose stored value is 1/scale millimetre while it shows millimetres,
// inches or points as "Units" says. Both check the typed text only when the
// field is left or its page is left or confirmed, and name the allowed
// range when the text is not acceptable.
#include <string>

#include "edit_box.h"

namespace Qvpf {

class CEditBox_Value : public CEditBox {
 public:
  CEditBox_Value(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, int scale = 1)
      : CEditBox(context, data, dialog, std::move(name)), scale_(scale) {}

  bool Validate() override;
  LRESULT OnLeave(CMsgInfo* record) override;
  void UpdateTitle() override;
  void UpdateValue() override;
  void ApplyChangeFlags(unsigned flags, bool indexChanged) override;
  // Keystrokes stay in the field until it is left.
  LRESULT CommitText(CMsgInfo*) override { return 1; }
  LRESULT CommitValue(CMsgInfo* record) override;
  bool IsValidText(const std::u16string& text) override;
  void ShowInvalidMessage() override;

  virtual int ToStoredValue(int shown) { return int(int64_t(shown) * scale_); }
  virtual int ToShownValue(int stored) { return scale_ ? stored / scale_ : stored; }
  virtual void SetValueText(int value);
  virtual void SetScale(int scale) { scale_ = scale; }
  virtual int GetScale() { return scale_; }
  virtual void GetDisplayRange(int* maximum, int* minimum);
  virtual std::u16string FormatValue(int value);
  virtual int GetMinimum() { return info_ ? info_->GetMinValue() : 0; }
  virtual int GetMaximum() { return info_ ? info_->GetMaxValue() : 0; }

 protected:
  // The window text as a whole number: an optional "-" and digits, not
  // "-0"; false for any other text or one beyond the int range.
  static bool ReadInteger(const std::u16string& text, int* value);
  // The field's name for a range message: no access keys, nothing from a
  // "%s" on, no trailing blanks.
  std::u16string MessageItemName();
  // Checking flag up while the message is shown, the stored value back in
  // the field, the focus back in it.
  void RejectText();
  // Whether the field still shows the text it last showed from the stored
  // value: nothing was typed since.
  bool ShowsStoredText() { return !shownText_.empty() && GetText() == shownText_; }

  int scale_;
  // The text the field last showed from the stored value.
  std::u16string shownText_;
};

class CEditBox_Decimal : public CEditBox_Value {
 public:
  // digits: fraction digits shown in millimetres (0 to 3); unitsConvert:
  // whether the shown value follows "Units".
  CEditBox_Decimal(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, int digits, int scale,
                   bool unitsConvert);

  void UpdateValue() override;
  std::u16string BuildTitleText() override;
  LRESULT CommitValue(CMsgInfo* record) override;
  bool IsValidText(const std::u16string& text) override;
  int ToStoredValue(int shown) override;
  int ToShownValue(int stored) override;
  void SetValueText(int value) override;
  void GetDisplayRange(int* maximum, int* minimum) override;
  std::u16string FormatValue(int value) override;

  virtual int GetDisplayScale();
  virtual int ClampAndRound(int value, int maximum, int minimum, int scale, int digits);

  // Fraction digits in the shown unit: one more in inches, one fewer in
  // points.
  int GetShownDigits();
  std::u16string ShowRoundedValueText(int value);
  int GetParsedValue() const { return parsed_; }
  const std::u16string& GetSeparator() const { return separator_; }

 protected:
  // The stored value of a shown one, within the feature's minimum and
  // maximum.
  int StoredWithinRange(int shown);

  int parsed_ = 0;
  int digits_;
  std::u16string separator_;
  std::u16string title_;
  bool unitsConvert_;
};

// Each "%s" of the format in turn takes the next of the inserts (a missing
// one is empty); every other character stays as it is. At most `limit`
// characters.
std::u16string FillPercentS(const std::u16string& format, std::initializer_list<std::u16string> inserts,
                            size_t limit);
// Only the first "%s" takes the insert; a later one stays text. At most
// `limit` characters.
std::u16string ReplaceFirstPercentS(const std::u16string& format, const std::u16string& insert, size_t limit);

}  // namespace Qvpf
