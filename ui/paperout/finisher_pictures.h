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

// The pictures' feature is the finishing summary's, whose own state never
// changes: a picture is drawn again when the id the settings choose differs
// from the one chosen last. It is painted at once, so that the page's area
// to paint is the picture's alone and not joined with what later controls
// of the round ask to have painted.
class CFinisherSummaryBitmap : public CBitmapCtrl {
 public:
  CFinisherSummaryBitmap(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CBitmapCtrl(context, data, dialog, std::move(name)) {}
  bool NeedsRedraw(unsigned flags, bool moved) override;
  bool Redraw() override;

 private:
  int chosen_ = -1;
};

class CBitmapCtrl_FinisherSummaryA : public CFinisherSummaryBitmap {
 public:
  using CFinisherSummaryBitmap::CFinisherSummaryBitmap;
  int GetBitmapId() override;
};

class CBitmapCtrl_FinisherSummaryB : public CFinisherSummaryBitmap {
 public:
  using CFinisherSummaryBitmap::CFinisherSummaryBitmap;
  int GetBitmapId() override;
};

}  // namespace Qvpf
