#pragma once
// The picture of a feature: the bitmap named by the current option's
// "*Bitmap:", or for a feature marked "*ImageMixed:" the pictures of
// several options laid over each other at their offsets. Magenta pixels
// are transparent. The clickable kinds show the hand cursor and step the
// feature to its next selectable option or open a dialog.
#include <memory>
#include <vector>

#include "ctrl_base.h"

namespace Qvpf {

struct ImageRecord {
  int id = 0;
  int x = 0;
  int y = 0;
  int flag = 1;
};

// One picture ready to draw: the image with its magenta turned white and
// the mask (black where the picture is transparent, white elsewhere).
struct MaskedBitmap {
  HDC imageDc = nullptr;
  HBITMAP image = nullptr;
  HDC maskDc = nullptr;
  HBITMAP mask = nullptr;
  int width = 0;
  int height = 0;
};

// Takes `image` (deleted with the picture) and makes its mask; false when
// a context or bitmap cannot be made.
bool MaskPicture(HBITMAP image, MaskedBitmap* out);
void FreeMaskedPicture(MaskedBitmap* picture);
// The picture at (x, y) of `dc`, its magenta leaving what is there.
void DrawMaskedPicture(HDC dc, const MaskedBitmap& picture, int x, int y);
// The module holding bitmap `id` of a "*Bitmap:" resource kind, else the
// layout modules' one.
HMODULE FindBitmapModule(IDataMgr* data, const std::string& kind, int id);

class CBitmapCtrl : public CCtrlBase {
 public:
  CBitmapCtrl(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name);
  ~CBitmapCtrl() override;

  LRESULT OnActivate(CMsgInfo* record) override;
  LRESULT Refresh(CMsgInfo* record) override;

  virtual void MoveControl(const RECT& rect);
  virtual LRESULT OnMessage(CMsgInfo* record);
  virtual LRESULT OnPaint(CMsgInfo* record);
  virtual void GetControlRect(RECT* out);
  virtual bool Redraw();
  virtual bool NeedsRedraw(unsigned flags, bool moved);
  virtual bool LoadMaskedBitmap(HMODULE module, int id, MaskedBitmap* out);
  virtual void FreeMaskedBitmap(MaskedBitmap* picture);
  virtual void SubclassWindow();
  virtual LRESULT CallPreviousProc(CMsgInfo* record);
  virtual void PaintImages(const std::vector<std::unique_ptr<ImageRecord>>& records);
  virtual void AddImageAndPaint(int id, int x, int y);
  virtual void ComposeImages(HDC paint, const std::vector<std::unique_ptr<ImageRecord>>& records);
  virtual HBITMAP LoadBitmapResource(HMODULE module, int id);
  virtual void PrepareActivate() {}
  virtual int GetBitmapId();
  virtual int LoadMixedImages();
  virtual bool CaptureBackground(HDC memory, int cx, int cy);
  virtual HMODULE GetBitmapModule(int id);
  virtual void ClearImages() { images_.clear(); }
  virtual bool IsImageMixed();
  virtual void GetImageArea(int* width, int* height);
  virtual int ScaleX(int v) { return int(v * scaleX_ + 0.5); }
  virtual int ScaleY(int v) { return int(v * scaleY_ + 0.5); }
  virtual bool GetBitmapSize(RECT* out);
  virtual void Present(HDC paint, int targetWidth, int targetHeight, HDC memory, int width, int height);

  const std::vector<std::unique_ptr<ImageRecord>>& Images() const { return images_; }

 protected:
  // The "*Bitmap:" values of the current option, or of the feature when it
  // has no options.
  bool ReadBitmapValues(std::vector<std::string>* values);

  std::vector<std::unique_ptr<ImageRecord>> images_;
  double scaleX_ = 1;
  double scaleY_ = 1;
  HDC backgroundDc_ = nullptr;
  HBITMAP backgroundBitmap_ = nullptr;
  HGDIOBJ backgroundOld_ = nullptr;
  int backgroundWidth_ = 0;
  int backgroundHeight_ = 0;
  WNDPROC previous_ = nullptr;
  int lastWidth_ = 0;
  int lastHeight_ = 0;

 private:
  static LRESULT CALLBACK BitmapSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void FreeBackground();
};

// A picture that takes clicks: the hand cursor over it, a click swallowed.
class CClickBitmap : public CBitmapCtrl {
 public:
  using CBitmapCtrl::CBitmapCtrl;
  LRESULT OnActivate(CMsgInfo* record) override;
  LRESULT OnMessage(CMsgInfo* record) override;
  virtual LRESULT OnSetCursor();
  virtual bool OnClickAction(CMsgInfo* record);
};

// A click runs the feature's "*Action:" "OpenDialog <layout name>".
class CActionBitmap : public CClickBitmap {
 public:
  using CClickBitmap::CClickBitmap;
  bool OnClickAction(CMsgInfo* record) override;
};

// A click steps the feature to its next selectable option.
class CSelectOptionBitmap : public CClickBitmap {
 public:
  using CClickBitmap::CClickBitmap;
  bool Redraw() override;
  bool NeedsRedraw(unsigned flags, bool moved) override;
  bool OnClickAction(CMsgInfo* record) override;

  bool Clicked() const { return clicked_; }

 private:
  bool clicked_ = false;
};

}  // namespace Qvpf
