#pragma once
// Taking over the window procedure of an existing dialog control: the
// object sees the control's messages first. The window names its object
// through the property "QvpfSubClassInfo"; WM_DESTROY puts the previous
// procedure back and removes the property (the object stays its owner's).
#include <string>

#include "model/datamgr/data_mgr.h"
#include "velwin/user.h"

namespace Qvpf {

class CSystemUIInfo;

class CSubClassBase {
 public:
  // False for a null window. Again for the same window: the property is
  // set again and the procedure saved the first time is kept.
  bool Attach(HWND window);
  // The previous procedure, or DefWindowProcW when none was kept.
  virtual LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND GetWindow() const { return window_; }
  WNDPROC GetPreviousProc() const { return previous_; }

 protected:
  // Owners delete their subclass objects through the derived classes.
  ~CSubClassBase() = default;

 private:
  static LRESULT CALLBACK CommonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_ = nullptr;
  WNDPROC previous_ = nullptr;
};

// The subclass object of a tree tab's window (the advanced tabs derive
// their own from it).
class CTreeTabSubClass : public CSubClassBase {
 public:
  CTreeTabSubClass(CSystemUIInfo* context, IDataMgr* data, std::string layoutName)
      : context_(context), data_(data), layoutName_(std::move(layoutName)) {}
  virtual ~CTreeTabSubClass() = default;
  virtual bool OnTreeTabEvent() { return false; }
  // Whether the window is one the subclass made on the page.
  virtual bool OwnsWindow(HWND) const { return false; }

 protected:
  CSystemUIInfo* context_;
  IDataMgr* data_;
  std::string layoutName_;
};

}  // namespace Qvpf
