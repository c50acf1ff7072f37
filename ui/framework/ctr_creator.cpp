// The control factory's table of layout type numbers.
#include "ctr_creator.h"

#include "bitmap_ctrl.h"
#include "button.h"
#include "check_box.h"
#include "combo_box.h"
#include "edit_box.h"
#include "edit_box_value.h"
#include "edit_combo_box.h"
#include "icon_ctrl.h"
#include "list_box.h"
#include "radio_buttons.h"
#include "slider_ctrl.h"
#include "spin_edit_box.h"
#include "static_text.h"
#include "time_ctrl.h"
#include "tree_view.h"

namespace Qvpf {

std::unique_ptr<CCtrlBase> CCtrCreator::CreateControl(const std::string& name, HWND dialog, const std::string& page,
                                                      void* controlContext) {
  if (auto named = CreateNamedControl(name, dialog, page, controlContext)) return named;
  return CreateControlByType(name, dialog, page);
}

std::unique_ptr<CCtrlBase> CCtrCreator::CreateControlByType(const std::string& name, HWND dialog,
                                                            const std::string& page) {
  switch (data_->GetLayoutTypeID(name)) {
    case 5: return std::make_unique<CStaticText>(context_, data_, dialog, name, page, 0);
    case 6: return std::make_unique<CStaticTextWithGroup>(context_, data_, dialog, name, page, 0);
    case 7: return std::make_unique<CStaticTextTitle>(context_, data_, dialog, name, page, 3);
    case 8: return std::make_unique<CStaticTextDescription>(context_, data_, dialog, name, page, 0);
    case 9: return std::make_unique<CComboBox>(context_, data_, dialog, name);
    case 10: return std::make_unique<CIconicComboBox>(context_, data_, dialog, name);
    case 11: return std::make_unique<CListBox>(context_, data_, dialog, name);
    case 12: return CreateEditByInputType(name, dialog);
    case 13: return std::make_unique<CEditComboBox>(context_, data_, dialog, name);
    case 14: return std::make_unique<CButton>(context_, data_, dialog, name, page);
    case 15: return std::make_unique<CRadioButtons>(context_, data_, dialog, name, 3);
    case 16: return std::make_unique<CRadioButtons_withGroupBox>(context_, data_, dialog, name, 0);
    case 18: return std::make_unique<CCheckBox>(context_, data_, dialog, name);
    case 19: return std::make_unique<CSpinEditBox>(context_, data_, dialog, name);
    case 20: return std::make_unique<CBitmapCtrl>(context_, data_, dialog, name);
    case 21: return CreateClickBitmap(name, dialog);
    case 22: return std::make_unique<CIconCtrl>(context_, data_, dialog, name);
    case 23: return std::make_unique<CClickIconCtrl>(context_, data_, dialog, name, 8, 8);
    case 24: return std::make_unique<CTimeCtrl>(context_, data_, dialog, name);
    case 25: return std::make_unique<CSliderCtrl>(context_, data_, dialog, name);
    case 29: return std::make_unique<CTreeView>(context_, data_, dialog, name);
    case 32: return std::make_unique<CStaticControl>(context_, data_, dialog, name, 3);
    default: return nullptr;
  }
}

std::unique_ptr<CCtrlBase> CCtrCreator::CreateClickBitmap(const std::string& name, HWND dialog) {
  std::string feature;
  data_->GetFeature(name, &feature);
  std::vector<std::string> action;
  if (SUCCEEDED(data_->GetFeatureAttribute(feature, "*Action:", &action)) && action.size() == 2)
    return std::make_unique<CActionBitmap>(context_, data_, dialog, name);
  std::vector<std::string> options;
  if (SUCCEEDED(data_->EnumOptions(feature, &options, 0)) && !options.empty())
    return std::make_unique<CSelectOptionBitmap>(context_, data_, dialog, name);
  return std::make_unique<CClickBitmap>(context_, data_, dialog, name);
}

std::unique_ptr<CCtrlBase> CCtrCreator::CreateEditByInputType(const std::string& name, HWND dialog) {
  std::string feature;
  std::vector<std::string> input;
  if (!data_->GetFeature(name, &feature) || FAILED(data_->GetFeatureAttribute(feature, "*InputType:", &input)) ||
      input.empty())
    return nullptr;
  if (input[0] == "Text") return std::make_unique<CEditBox>(context_, data_, dialog, name);
  if (input[0] == "Integer") return std::make_unique<CEditBox_Value>(context_, data_, dialog, name, 1);
  return nullptr;
}

}  // namespace Qvpf
