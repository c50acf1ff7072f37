#pragma once
// The image settings preview, whose 256-colour picture is recoloured by
// the lightness, contrast and saturation settings (and turned grey for
// monochrome output) before it is shown, and the adjustment bars stretched
// across their control's width.
#include <string>

#include "bitmap_ctrl.h"

namespace Qvpf {

class CBitmapCtrl_ImageSettingsPreview : public CBitmapCtrl {
 public:
  CBitmapCtrl_ImageSettingsPreview(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                   const std::string&)
      : CBitmapCtrl(context, data, dialog, std::move(name)) {}
  // Every refresh repaints, whichever setting changed.
  bool NeedsRedraw(unsigned, bool) override { return true; }
  HBITMAP LoadBitmapResource(HMODULE module, int id) override;
};

class CBitmapCtrl_Lightness : public CBitmapCtrl {
 public:
  CBitmapCtrl_Lightness(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CBitmapCtrl(context, data, dialog, std::move(name)) {}
  int ScaleX(int v) override;
};

}  // namespace Qvpf
