#pragma once
// The layout tab's page layout and page order: booklets are chosen through
// their own setting, never as a page-layout button, and the two
// horizontal orders of two pages a sheet have names of their own.
#include <string>

#include "combo_box.h"
#include "radio_buttons.h"

namespace Qvpf {

class CDspInfo_ImageOrder : public CDspInfo_Select {
 public:
  CDspInfo_ImageOrder(IDataMgr* data, std::u16string leftToRight, std::u16string rightToLeft)
      : CDspInfo_Select(data, nullptr), leftToRight_(std::move(leftToRight)), rightToLeft_(std::move(rightToLeft)) {}
  std::u16string GetOptionDisplayName(unsigned index) override;

 private:
  std::u16string leftToRight_;
  std::u16string rightToLeft_;
};

class CDspInfo_PageLayout : public CDspInfo_Select {
 public:
  using CDspInfo_Select::CDspInfo_Select;
  // Every option but "Booklet", in the description's order.
  bool LoadOptions(std::vector<OptionEntry>* list) override;
  // With the booklet layout on, any choice keeps the page layout a booklet.
  bool SelectByListIndex(CCstMessageCreator* creator, unsigned listIndex) override;
};

// Binds the page-order display info to a combo box.
bool InitializeImageOrder(CComboBox* combo, CToolTip* tooltip);

class CComboBox_ImageOrder : public CComboBox {
 public:
  CComboBox_ImageOrder(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CComboBox(context, data, dialog, std::move(name)) {}
  bool Initialize(CToolTip* tooltip) override { return InitializeImageOrder(this, tooltip); }
};

class CIconicComboBox_ImageOrder : public CIconicComboBox {
 public:
  CIconicComboBox_ImageOrder(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                             const std::string&)
      : CIconicComboBox(context, data, dialog, std::move(name)) {}
  bool Initialize(CToolTip* tooltip) override { return InitializeImageOrder(this, tooltip); }
};

class CRadioButtons_PageLayout : public CRadioButtons {
 public:
  CRadioButtons_PageLayout(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                           const std::string&)
      : CRadioButtons(context, data, dialog, std::move(name), 3) {}
  bool Initialize(CToolTip* tooltip) override;
};

}  // namespace Qvpf
