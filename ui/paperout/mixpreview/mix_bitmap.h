#pragma once
// The preview of the mixed paper sizes dialog as one ready-made picture of
// the layout library, chosen by a code of the settings that change it: the
// default class by bit fields of eight features, the second pattern's by
// hexadecimal digits of its own five.
#include <map>
#include <string>

#include "bitmap_ctrl.h"

namespace Qvpf {

class CBitmapCtrl_MixBitmap : public CBitmapCtrl {
 public:
  CBitmapCtrl_MixBitmap(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                        const std::string& page = {});
  ~CBitmapCtrl_MixBitmap() override;

  int GetBitmapId() override;
  // Other features change the picture: redrawn at every refresh.
  bool NeedsRedraw(unsigned, bool) override { return true; }
  // Keeps the size of the dialog layout.
  void MoveControl(const RECT&) override {}
  bool CaptureBackground(HDC memory, int cx, int cy) override;

  // The picture of the current settings, by the table.
  virtual int ComposePictureId();
  // Fills the control's map from the constant table.
  virtual void InitBitmapTable();

  int GetPlainPictureId();
  size_t TableSize() const { return pictures_.size(); }

 private:
  std::map<uint32_t, int> pictures_;
  HDC captureDc_ = nullptr;
  HBITMAP captureBitmap_ = nullptr;
  HGDIOBJ captureOld_ = nullptr;
};

class CBitmapCtrl_MixBitmap_Second : public CBitmapCtrl {
 public:
  CBitmapCtrl_MixBitmap_Second(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                               const std::string& = {})
      : CBitmapCtrl(context, data, dialog, std::move(name)) {}

  int GetBitmapId() override;
  bool NeedsRedraw(unsigned, bool) override { return true; }

  int GetPlainPictureId();
  // The code of the current settings; 0 when one cannot be read or the
  // paper is in neither size class.
  uint32_t ComposePictureCode();
};

}  // namespace Qvpf
