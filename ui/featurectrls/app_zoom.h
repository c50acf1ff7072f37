#pragma once
// The application zoom of the second layout: a check box that starts the
// value at 100 %, and the value box that shows, for PostScript printing
// without the application's zoom, the zoom that fits the paper onto the
// output paper.
#include <string>

#include "check_box.h"
#include "edit_box_value.h"

namespace Qvpf {

class CCheckBox_AppZoom : public CCheckBox {
 public:
  // The value box's dialog item, where the layout puts it.
  static constexpr int kValueItem = 28317;

  CCheckBox_AppZoom(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CCheckBox(context, data, dialog, std::move(name)) {}
  LRESULT OnCommand(CMsgInfo* record) override;
};

class CEditBox_AppZoom : public CEditBox_Value {
 public:
  CEditBox_AppZoom(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CEditBox_Value(context, data, dialog, std::move(name), 1) {}
  LRESULT OnActivate(CMsgInfo* record) override;
  LRESULT Refresh(CMsgInfo* record) override;

  // The fit zoom of the document paper onto the output paper, "%d".
  bool ComputeFitZoomText(std::u16string* out);

 private:
  std::u16string accepted_;
};

}  // namespace Qvpf
