#pragma once
// The watermark preview: the preview paper with its printable area and a
// drop shadow, the current watermark drawn on it by the watermark painter.
// In the edit dialog the user drags the watermark: the drag stores the
// offsets ("wmHorizontal", "wmVertical", tenths of a millimetre in whole
// millimetres) and shows them in the dialog.
#include <memory>
#include <string>

#include "bitmap_ctrl.h"
#include "gdi_info.h"

namespace Qvpf {

// The first mouse message in the preview after a file dialog closed over
// it is swallowed: the click that closed the file dialog is not a drag.
void ArmWatermarkPreviewClickGuard();

class CBitmapCtrl_WatermarkPreview : public CBitmapCtrl {
 public:
  CBitmapCtrl_WatermarkPreview(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                               const std::string& page = {});
  ~CBitmapCtrl_WatermarkPreview() override;

  LRESULT Refresh(CMsgInfo* record) override;
  LRESULT OnMessage(CMsgInfo* record) override;
  LRESULT OnPaint(CMsgInfo* record) override;

  // The page's place and size in the control and the printable area in
  // screen pixels; false when the paper or the control leaves no page.
  virtual bool Prepare();
  // One drag step at the cursor; in hit-test mode a cursor outside the
  // area the watermark may move in ends the drag.
  virtual bool DragStep(bool hitTest);

  // Open to the tests.
  POINT PagePosition() const { return POINT{x_, y_}; }
  SIZE PageSize() const { return SIZE{w_, h_}; }
  RECT Margins() const { return margins_; }

 private:
  bool InDialog() const { return inDialog_; }
  bool Repeated();
  // The page at screen resolution with the watermark; the painter's extent.
  bool DrawPage(HDC page);

  std::unique_ptr<GDIInfo> screen_;
  bool inDialog_;
  bool dragging_ = false;
  bool outside_ = false;
  int x_ = 0, y_ = 0, w_ = 0, h_ = 0;  // the page in the control
  int pageWidth_ = 0, pageHeight_ = 0;  // the paper in screen pixels
  RECT area_{};                         // the printable area in screen pixels
  int ix_ = 0, iy_ = 0;                 // the printable area's offsets in the control
  RECT margins_{};                      // the print margins in page pixels
  RECT controlMargins_{};               // and in the control
  RECT extent_{};
};

}  // namespace Qvpf
