// The header and footer record the render module answers at page time is
// drawn as it comes: whatever its texts, terminators and position codes,
// the drawing stays within the record and the picture, and the last escape
// always switches header mode off.
//
// Input: the 768-byte record (shorter input is padded with zeros), then one
// byte: bit 0 booklet layout, bit 1 N-up, bit 2 the module refuses header
// mode, bit 3 it refuses the page information.
#include <cstdint>
#include <cstring>
#include <vector>

#include "header_footer_block.h"
#include "velwin/gdi.h"
#include "wm_table_model.h"

namespace {

struct Page {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = nullptr;
  Page() {
    BITMAPINFO bmi{};
    bmi.bmiHeader = BITMAPINFOHEADER{40, 160, -80, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap = CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    SelectObject(dc, bitmap);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Page page;
  static Qvpf::testing::WmTableModel model;
  static DEVMODEW devmode{};
  std::vector<uint8_t> record(sizeof(Qvpf::HeaderFooterBlock), 0);
  if (size > 0) std::memcpy(record.data(), data, std::min(size, record.size()));
  const uint8_t flags = size > record.size() ? data[record.size()] : 0;
  model.options = {{"HFFont", "DejaVu Sans"}, {"HFFontSize", "8"}, {"HFFontColor", "Red"},
                   {"PageLayout", flags & 1 ? "Booklet" : "Standard"}, {"MultipleUp", flags & 2 ? "2Up" : "None"}};
  devmode.dmSize = sizeof devmode;
  devmode.dmPrintQuality = 72;

  int lastMode = -1, lastCode = 0;
  Qvpf::HeaderFooterPrinter printer(&model, u"Fuzz");
  printer.SetJob(&devmode, nullptr, nullptr, [&](HDC, int code, int inSize, const void* in, int outSize, void* out) {
    lastCode = code;
    if (code == Qvpf::kEscGetHeaderFooter) {
      if (outSize != int(record.size())) __builtin_trap();
      std::memcpy(out, record.data(), record.size());
      return 1;
    }
    if (code == Qvpf::kEscHeaderMode) {
      if (inSize != 4) __builtin_trap();
      std::memcpy(&lastMode, in, 4);
      return flags & 4 ? 0 : 1;
    }
    if (code == Qvpf::kEscGetPageInfo) {
      if (outSize != int(sizeof(Qvpf::PageInfoAnswer))) __builtin_trap();
      return flags & 8 ? 0 : 1;
    }
    return 1;
  });
  Qvpf::PageInfoAnswer info{};
  info.anchored[2] = info.repeated[2] = 160;
  info.anchored[3] = info.repeated[3] = 80;
  const int result = printer.DrawHeaderFooter(page.dc, &info, 0);
  if (result < -1 || result > 1) __builtin_trap();
  // Whatever happened, the last word to the module switches header mode off.
  if (lastCode != Qvpf::kEscHeaderMode || lastMode != 0) __builtin_trap();
  return 0;
}
