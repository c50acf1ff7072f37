/*
 * Writes the opening and closing commands of one cover page into a spool buffer, as PostScript
 * text or as PCL XL bytes. The factory picks the writer by language; the caller then appends
 * BeginPage, its drawing and EndPage in that order. Both BeginPage versions make their checks
 * before the first append, so a refused page leaves the buffer as it was.
 */
#include "fax_cover_injection.h"

#include <cstdio>

#include "pclxl/encoder/xl_tags.h"

namespace Qvpf {
namespace {

void AppendLine(XSpoolBuffer*& out, const char* line) {
  char text[128];
  const int n = std::snprintf(text, sizeof text, "%s\r\n", line);
  CXSpooler::Append(out, text, static_cast<uint32_t>(n));
}

template <class... Args>
void AppendFormatted(XSpoolBuffer*& out, const char* format, Args... args) {
  // At most 95 characters survive here, so with CR LF the line fits AppendLine's 128 bytes.
  char line[96];
  std::snprintf(line, sizeof line, format, args...);
  AppendLine(out, line);
}

}  // namespace

int CoverPagePoints(LONG micrometres) {
  // The added 0.5 makes the cast round: 297000 gives 841.89, then 842.39, then 842.
  return static_cast<int>(static_cast<float>(micrometres) / 1000.0f / 25.4f * 72.0f + 0.5f);
}

bool CSvFaxCoverSheetInjection_PS::BeginPage(std::string_view, SIZE paperSize, POINT resolution,
                                             XSpoolBuffer*& out) {
  // A zero resolution would put an infinite scale into the job.
  if (resolution.x <= 0 || resolution.y <= 0) return false;
  const int width = CoverPagePoints(paperSize.cx), height = CoverPagePoints(paperSize.cy);
  AppendLine(out, "%%SvFax Cover Sheet");
  AppendLine(out, "save");
  AppendFormatted(out, "<</PageSize [%d %d]>>setpagedevice", width, height);
  // Moving the origin to the top edge and then flipping y makes y grow downwards. At 600 dpi on
  // A4, pixel row 600 becomes 72 points, which lands at 842 - 72 = 770 from the bottom.
  AppendFormatted(out, "0 %d translate", height);
  AppendFormatted(out, "%.2f %.2f scale", 1.0, -1.0);
  AppendFormatted(out, "%.2f %.2f scale", 72.0 / resolution.x, 72.0 / resolution.y);
  return true;
}

void CSvFaxCoverSheetInjection_PS::EndPage(XSpoolBuffer*& out) {
  AppendLine(out, "showpage");
  AppendLine(out, "restore");
}

bool CSvFaxCoverSheetInjection_PCL::BeginPage(std::string_view paper, SIZE, POINT, XSpoolBuffer*& out) {
  // The media size enumeration knows these two papers only.
  uint8_t mediaSize;
  if (paper == "A4")
    mediaSize = 2;
  else if (paper == "Letter")
    mediaSize = 0;
  else
    return false;
  // Each attribute is a typed value followed by its attribute id, and all of them come before the
  // operator that uses them. The pushed graphics state is popped in EndPage.
  const uint8_t bytes[] = {kXlUByte, kXlPortraitOrientation, kXlAttrUByte, kXlAttrOrientation,
                           kXlUByte, mediaSize,              kXlAttrUByte, kXlAttrMediaSize,
                           kXlUByte, kXlAutoSelect,          kXlAttrUByte, kXlAttrMediaSource,
                           kXlOpBeginPage, kXlOpPushGS};
  CXSpooler::Append(out, bytes, sizeof bytes);
  return true;
}

void CSvFaxCoverSheetInjection_PCL::EndPage(XSpoolBuffer*& out) {
  const uint8_t bytes[] = {kXlOpPopGS, kXlOpEndPage};
  CXSpooler::Append(out, bytes, sizeof bytes);
}

std::unique_ptr<ISvFaxCoverSheetInjection> MakeFaxCoverSheetInjection(std::string_view pdlKind) {
  if (pdlKind == "PS") return std::make_unique<CSvFaxCoverSheetInjection_PS>();
  if (pdlKind == "PCL") return std::make_unique<CSvFaxCoverSheetInjection_PCL>();
  return nullptr;
}

}  // namespace Qvpf
