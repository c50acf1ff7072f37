#pragma once
// The pictures of perfect binding that follow the binding position and the
// cut method: one table each, a row a binding position, a column a cut
// method. "Auto" shows the cut method the body and finished sizes give.
#include <string>

#include "bitmap_ctrl.h"
#include "interface/data_mgr_interface.h"

namespace Qvpf {

// "LeftBind" 0, "TopBind" 1, "RightBind" 2; anything else 0.
int BindingPositionIndex(IDataMgr* data);
// "OFF" 0, "FACE" 1, "FULLBLEED" 2, "CutMinForeEdge" 1, "CutMinThreeEdges"
// 2; anything else 0.
int CutMethodIndexOf(const std::string& option);
// The current cut method's index, "Auto" resolved from the paper sizes.
int GetCutMethodIndex(IDataMgr* data);
// "OFF", "FACE" or "FULLBLEED" from the body and finished sizes; false
// (and "Auto" kept) when a size has no dimensions or they fit no method.
bool ResolveAutoCutMethod(IDataMgr* data, std::string* option);

int CutMethodPictureId(int binding, int cut);
int FinishingSizeShiftPictureId(int binding, int cut);

class CBitmapCtrl_PerfectBinding : public CBitmapCtrl {
 public:
  CBitmapCtrl_PerfectBinding(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                             const std::string&)
      : CBitmapCtrl(context, data, dialog, std::move(name)) {}
  int GetBitmapId() override;
  // Drawn again whenever the picture changes: it follows two features.
  bool NeedsRedraw(unsigned flags, bool moved) override;
  virtual int PictureIdOf(int binding, int cut) = 0;

 private:
  int shownId_ = -1;
};

class CBitmapCtrl_CutMethod : public CBitmapCtrl_PerfectBinding {
 public:
  using CBitmapCtrl_PerfectBinding::CBitmapCtrl_PerfectBinding;
  int PictureIdOf(int binding, int cut) override { return CutMethodPictureId(binding, cut); }
};

class CBitmapCtrl_FinishingSizeShift : public CBitmapCtrl_PerfectBinding {
 public:
  using CBitmapCtrl_PerfectBinding::CBitmapCtrl_PerfectBinding;
  int PictureIdOf(int binding, int cut) override { return FinishingSizeShiftPictureId(binding, cut); }
};

}  // namespace Qvpf
