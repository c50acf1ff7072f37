#pragma once
// The perfect-binding summary: one read-only line per option of its
// feature, each option naming another feature whose current value the line
// shows (lengths in the unit "PerfectBindingUnits" chooses), with a warning
// or information icon where that value is forbidden and an indent by rank.
#include <optional>
#include <string>
#include <vector>

#include "list_box.h"

namespace Qvpf {

// A count of tenths of a millimetre (decimal, or hexadecimal after "0x")
// as "2.5 mm" or "0.10 inch"; nothing for text that is no 32-bit number.
// The point is always ".", the last digit rounded half up.
std::optional<std::u16string> FormatLength(IDataMgr* data, const std::string& value);
// The same text for the unit option given ("Millimeter", "Inches"; any
// other gives the sign and the blank only) and the unit's text.
std::optional<std::u16string> FormatLengthIn(const std::string& value, const std::string& units,
                                             const std::u16string& unitText);

class CListBox_PB_Summary : public CListBox {
 public:
  CListBox_PB_Summary(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CListBox(context, data, dialog, std::move(name)) {}
  void ApplyChangeFlags(unsigned flags, bool indexChanged) override;
  // The list is read-only: a selection changes nothing.
  LRESULT CommitSelection(CMsgInfo*) override { return 1; }
  void OnCtlColor(DRAWITEMSTRUCT* item, COLORREF* previous) override;
  void DrawStateIcon(DRAWITEMSTRUCT* item) override;
  void DrawItemText(DRAWITEMSTRUCT* item) override;

  // "label: value", or the label alone when the named feature cannot be
  // read.
  virtual std::u16string BuildLine(unsigned option);
  virtual int GetRankIndent(unsigned option);
  const std::vector<std::u16string>& Lines() const { return lines_; }

 private:
  // The option (an index into the feature's options) a list row shows.
  unsigned OptionOfRow(UINT row);
  int MeasureTextWidth(const std::u16string& text);

  std::vector<std::u16string> lines_;
  std::vector<unsigned> rowOptions_;
  int clientWidth_ = 0;
  bool widthKept_ = false;
};

}  // namespace Qvpf
