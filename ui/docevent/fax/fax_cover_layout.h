#pragma once
// Where the texts of the fax cover page go: the sender, recipient and
// comment blocks one below the other, in screen pixels, drawn through a
// canvas that turns each text into outlines.
#include <string>
#include <string_view>

#include "fax_cover_sheet.h"
#include "velwin/devmode.h"

namespace Qvpf {

enum class CoverFont { kBase, kHeading };

class ICoverSheetCanvas {
 public:
  virtual ~ICoverSheetCanvas() = default;
  // The DT_CALCRECT height of the text in the screen's default font,
  // wrapped at the width.
  virtual int MeasureHeight(std::u16string_view text, int width) = 0;
  // Draws the text in the rectangle; the drawn height, 0 when nothing was
  // drawn.
  virtual int DrawText(const RECT& rect, CoverFont font, std::u16string_view text, UINT format) = 0;
};

// The labels of the page, from the description set's string module.
struct CoverSheetLabels {
  std::u16string sender;      // 22547
  std::u16string recipients;  // 22548
  std::u16string comment;     // 22549
  std::u16string value22550;  // 22550, shown before its sender value
  std::u16string value22551;  // 22551
};
inline constexpr UINT kCoverLabelFirstId = 22547;

// 12 points at the screen's resolution, bold for headings.
LOGFONTW CoverSheetFont(CoverFont font, int screenDpiX);

// True when every text drew; the first text that draws nothing ends the
// page's blocks.
bool DrawCoverSheet(ICoverSheetCanvas& canvas, const FaxCoverSheet& sheet, const CoverSheetLabels& labels,
                    int screenDpiX, int screenDpiY);

}  // namespace Qvpf
