#pragma once
// The picture and the title of a tab's favourites group: like the group's
// buttons they are hidden, and get no display info, where the model has no
// feature for them.
#include "bitmap_ctrl.h"
#include "static_text.h"

namespace Qvpf {

class CBitmapCtrl_Favorites : public CBitmapCtrl {
 public:
  CBitmapCtrl_Favorites(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CBitmapCtrl(context, data, dialog, std::move(name)) {}
  bool Initialize(CToolTip* tooltip) override;
};

class CStaticText_Favorites : public CStaticTextTitle {
 public:
  CStaticText_Favorites(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, std::string page)
      : CStaticTextTitle(context, data, dialog, std::move(name), std::move(page), 3) {}
  bool Initialize(CToolTip* tooltip) override;
};

}  // namespace Qvpf
