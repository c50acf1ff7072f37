// The control factory's table of layout type numbers.
#include "ctr_creator.h"

#include "button.h"
#include "combo_box.h"

namespace Qvpf {

std::unique_ptr<CCtrlBase> CCtrCreator::CreateControl(const std::string& name, HWND dialog, const std::string& page,
                                                      void*) {
  return CreateControlByType(name, dialog, page);
}

std::unique_ptr<CCtrlBase> CCtrCreator::CreateControlByType(const std::string& name, HWND dialog,
                                                            const std::string& page) {
  switch (data_->GetLayoutTypeID(name)) {
    case 9: return std::make_unique<CComboBox>(context_, data_, dialog, name);
    case 10: return std::make_unique<CIconicComboBox>(context_, data_, dialog, name);
    case 14: return std::make_unique<CButton>(context_, data_, dialog, name, page);
    default: return nullptr;
  }
}

}  // namespace Qvpf
