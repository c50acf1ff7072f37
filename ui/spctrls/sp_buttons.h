#pragma once
// The buttons of the special-pages tab and dialog. They hold no elements:
// each asks list model 0 whether it may act, acts on the model, stores the
// whole list and has the page refreshed.
#include "bitmap_ctrl.h"
#include "button.h"

namespace Qvpf {

class CSP_ListViewDisplayInfo;

// The base of the buttons below: the model and the refresh after a change.
class CSPButtonBase : public CButton {
 public:
  using CButton::CButton;

 protected:
  CSP_ListViewDisplayInfo* Model();
  // The button's own state while `usable`, else shown disabled.
  void ApplyState(bool usable, HWND window);
  void PostRefresh(CMsgInfo* record);
  // 1: yes was answered.
  bool AskYesNo(UINT title, UINT body);
};

class CButton_SP_Edit : public CButton_DOT {
 public:
  using CButton_DOT::CButton_DOT;
  void UpdateDisplayState(HWND window) override;
  LRESULT OnCommand(CMsgInfo* record) override;
  void OpenDialog(const std::string& name) override;
};

class CButton_SP_Delete : public CSPButtonBase {
 public:
  using CSPButtonBase::CSPButtonBase;
  void UpdateDisplayState(HWND window) override;
  LRESULT OnCommand(CMsgInfo* record) override;
};

class CButton_SP_DeleteAll : public CSPButtonBase {
 public:
  using CSPButtonBase::CSPButtonBase;
  void UpdateDisplayState(HWND window) override;
  LRESULT OnCommand(CMsgInfo* record) override;
};

class CButton_SP_Undo : public CSPButtonBase {
 public:
  using CSPButtonBase::CSPButtonBase;
  void UpdateDisplayState(HWND window) override;
  LRESULT OnCommand(CMsgInfo* record) override;
};

// Direction 0 moves the selection one place towards the start (the
// "IncreasePageOrder" items), 1 towards the end.
// With a "*Bitmap:" on its feature the button shows that picture while it
// can move and 54448 (towards the start) or 54449 otherwise, centred on its
// face with magenta transparent; the picture replaces the caption, which
// stays the tooltip.
class CButton_SP_Move : public CSPButtonBase {
 public:
  static constexpr int kCannotMoveUpPicture = 54448, kCannotMoveDownPicture = 54449;

  CButton_SP_Move(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, std::string page);
  LRESULT Refresh(CMsgInfo* record) override;
  void UpdateDisplayState(HWND window) override;
  void SetTitleText() override;
  LRESULT OnCommand(CMsgInfo* record) override;
  LRESULT ButtonWindowProc(CMsgInfo* record) override;
  virtual bool CanMove();
  virtual bool Move();
  int Direction() const { return direction_; }
  // The bitmap the button shows now; 0 without a "*Bitmap:".
  int PictureId();

  // The focus hand-over mark of the two move buttons.
  static bool HandOverMarked();

 private:
  // The resource kind and bitmap id of the feature's "*Bitmap:".
  bool ReadPicture(std::string* kind, int* id);
  int PictureFor(bool usable, DisplayState state, std::string* kind);
  void RepaintPicture();
  void RedrawArea();

  int direction_;
  int shownPicture_ = 0;
};

class CButton_SP_AddCovers : public CSPButtonBase {
 public:
  using CSPButtonBase::CSPButtonBase;
  void OpenDialog(const std::string& name) override;
};

class CButton_SP_AddInserts : public CSPButtonBase {
 public:
  using CSPButtonBase::CSPButtonBase;
  void UpdateDisplayState(HWND window) override;
  void OpenDialog(const std::string& name) override;
};

class CButton_SP_AddExceptions : public CSPButtonBase {
 public:
  using CSPButtonBase::CSPButtonBase;
  void UpdateDisplayState(HWND window) override;
  void OpenDialog(const std::string& name) override;
};

// Takes the focus once after an undo; shows no state of its own.
class CButton_SP_Help : public CButton {
 public:
  using CButton::CButton;
  void UpdateDisplayState(HWND window) override;

 private:
  bool focusTaken_ = false;
};

// The add pictures: a click opens their dialog behind a settings backup,
// the list model untouched. The inserts and exceptions pictures take
// clicks, and show the hand, only while one more of their kind fits.
class CActionBitmap_Covers : public CActionBitmap {
 public:
  using CActionBitmap::CActionBitmap;
  virtual void OpenDialog(const std::string& name);
};

class CActionBitmap_Inserts : public CActionBitmap_Covers {
 public:
  using CActionBitmap_Covers::CActionBitmap_Covers;
  LRESULT OnSetCursor() override;
  bool OnClickAction(CMsgInfo* record) override;
};

class CActionBitmap_Exceptions : public CActionBitmap_Covers {
 public:
  using CActionBitmap_Covers::CActionBitmap_Covers;
  LRESULT OnSetCursor() override;
  bool OnClickAction(CMsgInfo* record) override;
};

}  // namespace Qvpf
