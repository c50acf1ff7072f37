#pragma once
// The window subclasses of a tree tab: the push button the sheet shows for
// a push-button item (its text kept and the button grown to fit it), and
// the tree view (help on F1, its context menu, right clicks kept from
// selecting).
#include <functional>
#include <memory>
#include <string>

#include "sub_class.h"

namespace Qvpf {

class CMenu;

class CButtonSubClass : public CSubClassBase {
 public:
  virtual ~CButtonSubClass() = default;
  // The text the button shows whatever text it is given; empty: the given.
  void SetText(std::u16string text) { text_ = std::move(text); }
  const std::u16string& GetText() const { return text_; }
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::u16string text_;
};

class CTreeViewSubClass : public CSubClassBase {
 public:
  CTreeViewSubClass();
  virtual ~CTreeViewSubClass();
  // "file.chm::topic", or empty for no help.
  void SetHelpPath(std::u16string path) { helpPath_ = std::move(path); }
  const std::u16string& GetHelpPath() const { return helpPath_; }
  // The menu a right click shows (null: none); the previous one is deleted.
  void SetMenu(std::unique_ptr<CMenu> menu);
  CMenu* GetMenu() const { return menu_.get(); }
  // What shows the tab's queued messages: the sheet start of a tree tab
  // names the tree view as the page window, so their request comes here.
  void SetPendingMessagesHandler(std::function<void()> show) { showPending_ = std::move(show); }
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::u16string helpPath_;
  std::unique_ptr<CMenu> menu_;
  std::function<void()> showPending_;
};

}  // namespace Qvpf
