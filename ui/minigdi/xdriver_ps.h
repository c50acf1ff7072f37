#pragma once
// The PostScript back end: paths, colours and 24-bit images as PostScript
// text in the spool buffer. Coordinates arrive in device pixels and are
// written as they come; the caller frames the pieces in the job.
#include "xdriver.h"

namespace Qvpf {

class CXDriverPS : public CXDriver {
 public:
  bool GetResolution(const XDrawContext* context, int out[2]) override;
  bool StrokePath(const XDrawContext* context, const XPath* path, const XBrushInfo* penColor,
                  const XPenInfo* pen) override;
  // Fills only: the pen colour and the pen are not used.
  bool StrokeAndFillPath(const XDrawContext* context, const XPath* path, const XBrushInfo* penColor,
                         const XPenInfo* pen, const XBrushInfo* fill) override;
  bool FillPath(const XDrawContext* context, const XPath* path, const XBrushInfo* fill) override;
  // 24-bit bottom-up images only; the raster operation is not used.
  bool DrawBitmap(const XDrawContext* context, const RECT* destination, const XImage* image, uint32_t rop) override;
};

// One formatted piece of PostScript, as the print-time texts write them:
// through a 260-byte buffer; a piece that would not fit is left out (false).
inline constexpr size_t kXPsPieceBuffer = 260;
bool XPsAppendPiece(std::string* out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Pieces of the PostScript text, open to the tests.
std::string XPsPathText(const XPath& path);
std::string XPsColorText(const XBrushInfo& brush);
// ASCII85 of the bytes, without the end mark.
void XPsAscii85(const uint8_t* bytes, size_t length, std::string* out);

}  // namespace Qvpf
