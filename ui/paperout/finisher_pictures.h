#pragma once
// The two finisher pictures of the paper/output tab: picture A shows the
// folding, Z-fold, booklet fold, stapling or collation chosen, picture B
// the hole punching (with or without Z-fold). Each is a bitmap control
// whose picture id comes from the current options; 0 draws nothing.
#include <string>

#include "bitmap_ctrl.h"

namespace Qvpf {

// The picture ids of each table; 0 when the options name none.
int GetFoldingPictureId(IDataMgr* data);
int GetBookletFoldPictureId(IDataMgr* data);
int GetCollatePictureId(IDataMgr* data);
int GetStaplePictureId(IDataMgr* data);
// mixedFit: mixed sizes in the second pattern fitted to orientation, which
// binds every Z-fold on the left.
int GetZFoldPictureId(IDataMgr* data, bool mixedFit);
int GetPunchPictureId(IDataMgr* data);
int GetZFoldPunchPictureId(IDataMgr* data, bool mixedFit);
bool IsMixedSizeFitToOrientation(IDataMgr* data);
// Picture A and picture B as a whole.
int GetFinisherPictureA(IDataMgr* data);
int GetFinisherPictureB(IDataMgr* data);

class CBitmapCtrl_FinisherSummaryA : public CBitmapCtrl {
 public:
  CBitmapCtrl_FinisherSummaryA(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                               const std::string&)
      : CBitmapCtrl(context, data, dialog, std::move(name)) {}
  int GetBitmapId() override;
};

class CBitmapCtrl_FinisherSummaryB : public CBitmapCtrl {
 public:
  CBitmapCtrl_FinisherSummaryB(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                               const std::string&)
      : CBitmapCtrl(context, data, dialog, std::move(name)) {}
  int GetBitmapId() override;
};

}  // namespace Qvpf
