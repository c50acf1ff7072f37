#pragma once
// The advanced tab's page window: the buttons below the tree (versions,
// the device's web page, Defaults, Help), their commands, and the tab's
// context menu on a right click beside them.
#include <map>
#include <memory>
#include <string>

#include "button.h"
#include "sub_class.h"

namespace Qvpf {

// A button the page subclass puts on the tree page: it has no dialog item
// of its own in a template, so it keeps the window and id it is given.
class CButton_Advanced : public CButton {
 public:
  CButton_Advanced(CSystemUIInfo* context, IDataMgr* data, HWND page, std::string name, std::string pageLayout,
                   HWND window, int id);
  // The page's features by the ordinary reset; for a PostScript or PCL
  // printer by the reset that leaves the device's own settings alone.
  int RestoreDefault() override;
};

class CAdvancedTabSubClass : public CTreeTabSubClass {
 public:
  CAdvancedTabSubClass(std::string layoutName, IDataMgr* data, CSystemUIInfo* context, HWND page);
  ~CAdvancedTabSubClass() override;

  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  // One of the tab's own buttons.
  bool OwnsWindow(HWND window) const override { return buttons_.count(window) != 0; }

  void CreateButtons();
  // A "Button" child at that place (pixels) with that id, and its control.
  CButton_Advanced* AddButton(const std::string& name, int x, int y, int width, int height, int id);
  const std::map<HWND, std::unique_ptr<CButton_Advanced>>& Buttons() const { return buttons_; }

 private:
  // The layout item's caption: the display text of its feature, the
  // variant for the item.
  std::u16string Caption(const std::string& name, const std::string& feature);
  LRESULT OnCommand(CButton_Advanced* button, CMsgInfo* record);

  HWND page_;
  std::map<HWND, std::unique_ptr<CButton_Advanced>> buttons_;
};

// The device-configuration tab's page window: only the tab's context menu.
class CAdvancedConfigurationTabSubClass : public CTreeTabSubClass {
 public:
  CAdvancedConfigurationTabSubClass(std::string layoutName, IDataMgr* data, CSystemUIInfo* context);
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The advanced trees' context menu "MN_AdvancedContextMenu" with the tab's
// help topic at the message's cursor position; none when the description
// lacks it.
void ShowAdvancedContextMenu(CSystemUIInfo* context, IDataMgr* data, HWND window, const std::string& layoutName,
                             LPARAM position);

}  // namespace Qvpf
