#pragma once
// The header and footer dialog's own controls: the list of the items printed
// in the page margins (a double click prints an item or not), the font list
// of the printer's fonts, the size box that takes whole points only and the
// colour list with a swatch beside each colour.
#include <string>
#include <utility>
#include <vector>

#include "combo_box.h"
#include "edit_combo_box.h"
#include "list_box.h"

namespace Qvpf {

// One row of the items' list: the item's name, its print switch's current
// option and its place (empty while it is not printed).
struct HFItemRow {
  std::u16string name;
  std::u16string print;
  std::u16string position;
  bool operator==(const HFItemRow&) const = default;
};

// The text id that names a place keyword ("LeftTop" ... "RightBottom"); 0
// for any other keyword.
UINT HFPositionTextId(const std::string& keyword);

// The three columns of a row in a list of right edge `right`: 1 to R/2,
// R/2+1 to 2R/3 and 2R/3+1 to R.
struct HFColumns {
  LONG left[3];
  LONG right[3];
};
HFColumns HFItemColumns(LONG right);

// The swatch colour of a colour option keyword; black for any other.
COLORREF HFSwatchColor(const std::string& keyword);

class CListBox_HFPrintedItems : public CListBox {
 public:
  CListBox_HFPrintedItems(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                          const std::string&)
      : CListBox(context, data, dialog, std::move(name)) {}

  LRESULT OnCommand(CMsgInfo* record) override;
  LRESULT Refresh(CMsgInfo* record) override;
  void ApplyChangeFlags(unsigned flags, bool indexChanged) override;
  void DrawItemText(DRAWITEMSTRUCT* item) override;

  // The row of the option at `index` of the list's feature.
  virtual HFItemRow BuildRow(unsigned index);
  virtual std::u16string GetPositionText(const std::string& keyword);
  // Steps the selected item's print switch to its next selectable option;
  // true when it changed.
  virtual bool ToggleItem(CMsgInfo* record);

  const std::vector<std::pair<unsigned, HFItemRow>>& ShownRows() const { return shown_; }

 private:
  bool rowsChanged_ = false;
  std::vector<std::pair<unsigned, HFItemRow>> built_;
  std::vector<std::pair<unsigned, HFItemRow>> shown_;
};

// The font names as the options of a text feature: the system's TrueType
// fonts, then the printer's device fonts. A choice stores the name itself.
class CDspInfo_HFFont : public CDspInfo_Select {
 public:
  using CDspInfo_Select::CDspInfo_Select;
  bool SetFeature(const std::string& feature) override;
  bool UpdateCurrentIndex() override;
  bool SelectByListIndex(CCstMessageCreator* creator, unsigned listIndex) override;

  virtual void BuildOptionList();
  // The stored name; an empty one becomes the model's default font.
  virtual std::u16string GetCurrentFontName();
};

class CComboBox_HFFont : public CComboBox {
 public:
  CComboBox_HFFont(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CComboBox(context, data, dialog, std::move(name)) {}
  bool Initialize(CToolTip* tooltip) override;
  void GetCurrentOptionText(std::u16string* out) override;
};

// Whole points within the feature's "*MinValue:" and "*MaxValue:".
class CEditComboBox_HFFontSize : public CEditComboBox {
 public:
  CEditComboBox_HFFontSize(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                           const std::string&)
      : CEditComboBox(context, data, dialog, std::move(name)) {}

  void UpdateTitle() override;
  bool Validate() override;
  bool OnEditKillFocus(CMsgInfo* record) override;
  bool ShouldCheckOnKillFocus(CMsgInfo* record) override;

  virtual bool IsValidText(const std::u16string& text);
  // A valid text stored as its decimal value; an invalid one refused with
  // the range message when the check may run now.
  virtual bool CommitValue(CMsgInfo* record);
  int MinSize() const { return minSize_; }
  int MaxSize() const { return maxSize_; }

 protected:
  // The warning naming the box and its range in whole points.
  void ShowRangeMessage();

 private:
  int minSize_ = 0;
  int maxSize_ = 0;
  bool validating_ = false;
};

class CComboBox_HFFontColor : public CComboBox {
 public:
  CComboBox_HFFontColor(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CComboBox(context, data, dialog, std::move(name)) {}
  void DrawItemIcons(DRAWITEMSTRUCT* item) override;
};

}  // namespace Qvpf
