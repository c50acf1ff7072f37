#pragma once
// Read-only fields that summarise settings and open a popup menu when
// they get the focus; the concrete summaries build the text and name the
// menu.
#include <string>

#include "edit_box.h"
#include "sub_class.h"

namespace Qvpf {

// Keeps the right-click menu away from a summary field.
class CSubClass_Summary : public CSubClassBase {
 public:
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  virtual ~CSubClass_Summary() = default;
};

class CEditBox_Summary : public CEditBox {
 public:
  using CEditBox::CEditBox;

  LRESULT OnActivate(CMsgInfo* record) override;
  LRESULT OnCommand(CMsgInfo* record) override;
  LRESULT OnCtlColorStatic(CMsgInfo* record) override;

  // True unless the name is empty; the menu is shown below the field.
  virtual bool OpenSummaryMenu(const std::string& menu);
  // Empty while the page's matching button is missing or disabled.
  virtual std::string GetSummaryMenuName() = 0;

 protected:
  // True while the page's button of that layout item is missing (the
  // summary stands alone) or enabled: the summary opens its menu exactly
  // when the button could.
  bool MenuButtonAllows(const char* button);

  CSubClass_Summary subClass_;
};

}  // namespace Qvpf
