#pragma once
// The preview of the booklet, N-up and poster settings: one bitmap for
// each combination of several settings, found by a short code name in two
// tables of bitmap resource ids (booklet and N-up codes; poster codes).
#include <map>
#include <string>

#include "bitmap_ctrl.h"

namespace Qvpf {

class CBitmapCtrl_NupBooklet : public CBitmapCtrl {
 public:
  CBitmapCtrl_NupBooklet(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name);

  // The preview depends on features other than its own: redrawn at every
  // refresh.
  bool NeedsRedraw(unsigned, bool) override { return true; }

  // The bitmap id of a code of the booklet and N-up table, or of the
  // poster table; 0 for a code the table does not hold.
  int LayoutCodeId(const std::string& code) const;
  int PosterCodeId(const std::string& code) const;
  size_t LayoutCodeCount() const { return layoutCodes_.size(); }
  size_t PosterCodeCount() const { return posterCodes_.size(); }

  // The preview of the current layout settings; 0 for none.
  int GetBitmapId() override;
  virtual int GetNupPictureId();
  virtual int GetBookletPictureId();
  virtual int GetPosterPictureId();
  virtual int GetBookletNupPictureId();

 private:
  // The current option; empty when it cannot be read.
  std::string Current(const char* feature);
  std::string Orientation();
  std::string ColourLetter();
  std::string OrientationLetter();
  std::string RotationLetter();

  std::map<std::string, int> layoutCodes_;
  std::map<std::string, int> posterCodes_;
};

}  // namespace Qvpf
