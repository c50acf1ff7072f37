#pragma once
// The print target over GDI on the printer's device context: the document
// opens a context on the printer with the job's DEVMODE (which loads the
// core driver and the rendering plug-in) and starts the spooler job through
// StartDocW; every script command becomes the GDI calls an application
// makes, and a page image is stretched band by band onto the printable area.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "print_target.h"
#include "velwin/gdi.h"

namespace velprint {

class GdiPrintTarget : public IPrintTarget {
 public:
  GdiPrintTarget() = default;
  ~GdiPrintTarget() override;
  GdiPrintTarget(const GdiPrintTarget&) = delete;
  GdiPrintTarget& operator=(const GdiPrintTarget&) = delete;

  bool StartDocument(const DocumentStart& start) override;
  DWORD JobId() const override { return job_; }
  bool StartPage(int32_t number) override;
  bool EndPage() override;
  bool ResetDevice() override;
  bool EndDocument() override;
  void AbortDocument() override;

  bool Play(const SetPen& command) override;
  bool Play(const SetBrush& command) override;
  bool Play(const SetFillMode& command) override;
  bool Play(const SetFont& command) override;
  bool Play(const SetTextColour& command) override;
  bool Play(const ClipRect& command) override;
  bool Play(const ClipPath& command) override;
  bool Play(const ClipReset& command) override;
  bool Play(const FillPath& command) override;
  bool Play(const StrokePath& command) override;
  bool Play(const StrokeAndFillPath& command) override;
  bool Play(const FillRect& command) override;
  bool Play(const TextRun& command) override;
  bool Play(const DrawBitmap& command) override;
  bool Play(const PlgBitmap& command) override;
  bool Play(const TransparentBitmap& command) override;
  bool Play(const MaskedBitmap& command) override;
  bool Play(const BlendBitmap& command) override;
  bool Play(const Escape& command) override;

  bool PrintableArea(DeviceArea* area) override;
  bool StartImagePage(const ImagePage& page) override;
  bool PlayBand(const ImageBand& band) override;

  std::string Why() const override { return why_; }

 private:
  // Records why `call` failed (from the last error) and answers false.
  // Before each call: no error, nothing said by the driver yet.
  void BeginCall();
  bool Failed(const std::string& call);
  bool Refuse(const std::string& why);
  // Script coordinates to device pixels.
  int Scale(int32_t v) const;
  POINT Device(const Point& p) const { return POINT{Scale(p.x), Scale(p.y)}; }
  // The path as the context's current path (BeginPath to EndPath).
  bool BuildPath(const Path& path);
  bool DrawPath(const Path& path, uint8_t mix, BOOL(WINAPI* draw)(HDC), const char* call);
  // Selects a new object, deleting the one this target selected before.
  bool Select(HGDIOBJ object, HGDIOBJ* owned, const char* call);
  void ReleaseObjects();
  // Draws from a memory context holding the bitmap (see MakeSection for keep32).
  bool WithSource(const Bitmap& bitmap, bool keep32, const std::function<bool(HDC)>& draw);

  HDC dc_ = nullptr;
  std::vector<BYTE> devmode_;  // the job's, for a reset
  DWORD job_ = 0;
  bool running_ = false;  // between StartDocW and EndDoc or AbortDoc
  int32_t resolution_ = 0;  // of the script's coordinates
  int32_t deviceDpi_ = 0;
  HGDIOBJ pen_ = nullptr, brush_ = nullptr, font_ = nullptr;
  // The page image's place on the page.
  ImagePage image_;
  RECT imageArea_{};
  std::string why_;
};

}  // namespace velprint
