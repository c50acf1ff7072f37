#include "document_player.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>

namespace velprint {

const char* CommandName(const CommandData& command) {
  return std::visit(
      [](const auto& c) -> const char* {
        using T = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<T, SetPen>) return "pen";
        else if constexpr (std::is_same_v<T, SetBrush>) return "brush";
        else if constexpr (std::is_same_v<T, SetFillMode>) return "fillmode";
        else if constexpr (std::is_same_v<T, SetFont>) return "font";
        else if constexpr (std::is_same_v<T, SetTextColour>) return "textcolor";
        else if constexpr (std::is_same_v<T, ClipRect> || std::is_same_v<T, ClipPath> || std::is_same_v<T, ClipReset>)
          return "clip";
        else if constexpr (std::is_same_v<T, FillPath>) return "fill";
        else if constexpr (std::is_same_v<T, StrokePath>) return "stroke";
        else if constexpr (std::is_same_v<T, StrokeAndFillPath>) return "strokefill";
        else if constexpr (std::is_same_v<T, FillRect>) return "rect";
        else if constexpr (std::is_same_v<T, TextRun>) return "text";
        else if constexpr (std::is_same_v<T, DrawBitmap>) return "draw";
        else if constexpr (std::is_same_v<T, PlgBitmap>) return "plg";
        else if constexpr (std::is_same_v<T, TransparentBitmap>) return "transparent";
        else if constexpr (std::is_same_v<T, BlendBitmap>) return "blend";
        else if constexpr (std::is_same_v<T, MaskedBitmap>) return "masked";
        else return "escape";
      },
      command);
}

void DocumentPlayer::Check(bool ok, const std::string& where, const char* call) const {
  if (!ok) throw PlayError(where + ": " + call + " failed: " + target_.Why());
}

int32_t DocumentPlayer::PlayScript(ScriptReader& script, const std::string& name) {
  auto play = [&](const Command& command) {
    const bool ok = std::visit([&](const auto& c) { return target_.Play(c); }, command.data);
    Check(ok, name + ":" + std::to_string(command.line), CommandName(command.data));
  };
  for (const Command& command : script.Prologue()) play(command);
  Page page;
  int32_t pages = 0;
  while (script.NextPage(&page)) {
    const std::string where = name + ":" + std::to_string(page.line);
    if (page.resetDevice) Check(target_.ResetDevice(), where, "the device context's reset");
    Check(target_.StartPage(page.number), where, "the page's start");
    for (const Command& command : page.commands) play(command);
    Check(target_.EndPage(), where, "the page's end");
    ++pages;
  }
  return pages;
}

void DocumentPlayer::PlayBands(PageImageReader& image, const std::string& name) {
  Check(target_.StartImagePage(ImagePage{image.Width(), image.Height()}), name, "the image's start");
  ImageBand band;
  while (image.NextBand(kBandLines, &band))
    Check(target_.PlayBand(band), name + ", line " + std::to_string(band.top + 1), "a band of the image");
}

void DocumentPlayer::PlayImage(PageImageReader& image, const std::string& name, int32_t number) {
  Check(target_.StartPage(number), name, "the page's start");
  PlayBands(image, name);
  Check(target_.EndPage(), name, "the page's end");
}

void FitResolution(const PdfPageSize& size, const DeviceArea& area, double* xDpi, double* yDpi) {
  const double scale = std::min(area.width / (size.width * area.xDpi / 72.0),
                                area.height / (size.height * area.yDpi / 72.0));
  *xDpi = area.xDpi * scale;
  *yDpi = area.yDpi * scale;
}

int32_t DocumentPlayer::PlayPdf(const PdfDocument& pdf, const std::string& name, int32_t first) {
  for (int32_t index = 0; index < pdf.Pages(); ++index) {
    const std::string where = name + ", page " + std::to_string(index + 1);
    DeviceArea area;
    Check(target_.PrintableArea(&area), where, "the printable area");
    double xDpi = 0, yDpi = 0;
    FitResolution(pdf.PageSize(index), area, &xDpi, &yDpi);
    const std::unique_ptr<PageImageReader> page = pdf.DrawPage(index, xDpi, yDpi);
    Check(target_.StartPage(first + index), where, "the page's start");
    PlayBands(*page, where);
    Check(target_.EndPage(), where, "the page's end");
    for (const std::string& said : pdf.TakeComplaints())
      std::fprintf(stderr, "velprint: %s: the PDF reader went past a fault: %s\n", where.c_str(), said.c_str());
  }
  return pdf.Pages();
}

}  // namespace velprint
