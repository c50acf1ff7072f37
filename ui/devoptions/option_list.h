#pragma once
// The installable-options dialog of the printer properties: the options
// listed with the state each is configured in and stepped by a double
// click, the driver's name, the further settings, and Defaults. Changing
// any of them by hand forgets the device query's address.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "button.h"
#include "combo_box.h"
#include "list_box.h"
#include "static_text.h"

namespace Qvpf {

// One row per installable feature: its keyword and its current option.
using OptionRows = std::vector<std::pair<std::string, std::string>>;

class CListBox_OptionList : public CListBox {
 public:
  CListBox_OptionList(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CListBox(context, data, dialog, std::move(name)) {}
  ~CListBox_OptionList() override = default;

  void UpdateDisplayState(HWND window) override;
  LRESULT OnCommand(CMsgInfo* record) override;
  void ApplyChangeFlags(unsigned flags, bool indexChanged) override;
  // The rows show no state icons.
  void DrawStateIcon(DRAWITEMSTRUCT*) override {}
  void DrawItemText(DRAWITEMSTRUCT* item) override;

  // Steps the selected row's feature to its next selectable option.
  virtual LRESULT StepOption(CMsgInfo* record);

  // The rows the display info lists now, with their features' options.
  OptionRows CollectRows();
  const std::map<unsigned, std::pair<std::string, std::string>>& Rows() const { return rows_; }

 private:
  std::u16string LeftText(const std::string& feature);
  std::u16string RightText(const std::string& feature, const std::string& option);
  void UpdateScrollBar();

  int itemHeight_ = 0;
  bool changed_ = false;
  std::map<unsigned, std::pair<std::string, std::string>> rows_;
};

// The printer's driver name.
class CStaticText_ProductName : public CStaticText {
 public:
  CStaticText_ProductName(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                          const std::string& page)
      : CStaticText(context, data, dialog, std::move(name), page, 0) {}
  LRESULT Refresh(CMsgInfo* record) override;
  bool UseBoldTitleFont() override { return false; }
};

class CComboBox_SettingsToChange : public CComboBox {
 public:
  CComboBox_SettingsToChange(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                             const std::string&)
      : CComboBox(context, data, dialog, std::move(name)) {}
  LRESULT OnCommand(CMsgInfo* record) override;
  void ApplyChangeFlags(unsigned flags, bool indexChanged) override;
};

class CButton_DefaultOptions : public CButton {
 public:
  using CButton::CButton;
  int RestoreDefault() override;
};

}  // namespace Qvpf
