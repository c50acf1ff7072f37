#pragma once
// The finishing preview: the sheet, its pages, duplex backs, staples,
// holes, booklet and poster layouts and a column of icons, composed from
// bitmaps of the layout library chosen by the settings, redrawn only when
// a setting the picture depends on changes.
#include <memory>
#include <string>
#include <vector>

#include "bitmap_ctrl.h"
#include "finishing_layers.h"
#include "finishing_state.h"

namespace Qvpf {

class CFinishingBitmapTT;
class CToolTip;

class CFinishingBitmap : public CBitmapCtrl {
 public:
  CFinishingBitmap(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name);
  ~CFinishingBitmap() override;

  bool Initialize(CToolTip* tooltip) override;
  LRESULT OnActivate(CMsgInfo* record) override;
  LRESULT Refresh(CMsgInfo* record) override;
  bool UsesToolTip() override { return true; }
  // Keeps the position and size of the dialog layout.
  void MoveControl(const RECT&) override {}
  LRESULT OnPaint(CMsgInfo* record) override;

  virtual void ApplyClientEdge();
  virtual bool ComposeLayers();
  virtual void ClearToKeyColor(HDC dc, int width, int height);
  virtual bool DrawsAtClientSize() { return true; }
  // The size the layers are composed at when not at client size; the
  // picture is then stretched onto the client.
  virtual void GetPictureSize(int*, int*) {}
  virtual void PresentPicture(HDC window, int width, int height, HDC picture, int pictureWidth, int pictureHeight);

  const std::vector<BitmapLayer>& Layers() const { return layers_; }
  const std::string& Language() const { return pdl_; }
  CFinishingBitmapTT* ToolTips() const { return tooltips_.get(); }

 protected:
  std::unique_ptr<FinishingPreviewState> state_;
  std::unique_ptr<CFinishingBitmapTT> tooltips_;
  std::string pdl_;
  std::vector<BitmapLayer> layers_;
};

}  // namespace Qvpf
