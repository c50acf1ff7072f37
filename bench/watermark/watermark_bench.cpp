// One page of a job is forty lines of body text on an A4 picture at 150 dpi;
// the marked job adds the page step of the Unidrv path: a 72-point text
// watermark turned by 45 degrees at the centre, and the user name, page
// number and date of the header and footer, with the render module's
// escapes answered in the process. Both jobs are drawn in turns.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "header_footer_block.h"
#include "pcl_watermark.h"
#include "velwin/gdi.h"
#include "velwin/paint.h"
#include "wm_table_model.h"

namespace {

// These are A4 in pixels: 210 mm / 25.4 × 150 gives 1240 and 297 mm gives 1754. kPages is both the
// loop count of a job and the divisor of the per-page overhead in Ratio, so the two stay in step.
constexpr int kWidth = 1240, kHeight = 1754, kDpi = 150, kPages = 100;

// A negative height asks GDI for a character height, a positive one for a cell height. The copy
// takes the terminating zero along: 12 units of the 32 that lfFaceName holds.
LOGFONTW Face(int height, int weight) {
  LOGFONTW f{};
  f.lfHeight = height;
  f.lfWeight = weight;
  const char16_t face[] = u"DejaVu Sans";
  std::memcpy(f.lfFaceName, face, sizeof face);
  return f;
}

struct Job {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = nullptr;
  uint8_t* bits = nullptr;
  size_t bytes = 0;
  HFONT body = nullptr;
  Qvpf::testing::WmTableModel model;
  DEVMODEW devmode{};
  Qvpf::HeaderFooterBlock record{};
  Qvpf::PageInfoAnswer info{};
  // Declared last, so it is destroyed first, while the model and devmode whose addresses it was
  // given still exist. Its callback also captures this, so a Job has to stay where it was built.
  std::unique_ptr<Qvpf::HeaderFooterPrinter> printer;

  Job() {
    BITMAPINFO bmi{};
    // The negative height makes the bitmap top-down, so the first row in memory is the top of the
    // page.
    bmi.bmiHeader = BITMAPINFOHEADER{40, kWidth, -kHeight, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* p = nullptr;
    bitmap = CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &p, nullptr, 0);
    if (!bitmap) std::abort();
    bits = static_cast<uint8_t*>(p);
    // DIB rows are padded to four bytes. Here 1240 × 3 = 3720 is already a multiple of four, so
    // the page takes 3720 × 1754 = 6,524,880 bytes.
    bytes = size_t(kWidth * 3 + 3) / 4 * 4 * kHeight;
    SelectObject(dc, bitmap);
    // 10 × 150 / 72 = 20.8, rounded to 21.
    const LOGFONTW text = Face(-21, FW_NORMAL);  // 10 points at 150 dpi
    body = CreateFontIndirectW(&text);

    model.options = {{"wmType", "Text"},           {"wmText", "CONFIDENTIAL"}, {"wmBitmap", ""},
                     {"wmPosition", "Center"},     {"wmBorder", "Square"},     {"wmRepeatOnWholePage", "Off"},
                     {"WatermarkOptions", "Foreground"}, {"HFFont", "DejaVu Sans"}, {"HFFontSize", "9"},
                     {"HFFontColor", "Blue"},      {"PageLayout", "Booklet"},  {"MultipleUp", "None"},
                     {"wmColor", "255"},           {"wmAngle", "45"},          {"wmScale", "100"},
                     {"wmDensity", "60"},          {"wmHorizontal", "0"},      {"wmVertical", "0"}};
    model.font = Face(72, FW_BOLD);
    devmode.dmSize = sizeof devmode;
    devmode.dmPrintQuality = kDpi;
    info.anchored[2] = info.repeated[2] = kWidth;
    info.anchored[3] = info.repeated[3] = kHeight;

    record.enabled = 1;
    // These three fields are switched off, which leaves the user name, the date and the page
    // number to be drawn.
    record.userIdPosition = record.docNamePosition = record.timePosition = Qvpf::kHfNotPrinted;
    record.userNamePosition = 0x0101;
    record.datePosition = 0x0301;
    record.pageNumberPosition = 0x0203;
    // copy() appends no terminator; the zeros after "alice" come from the record's {} initialiser.
    std::u16string(u"alice").copy(record.userName, 63);
    std::u16string(u"2026/12/15").copy(record.date, 10);
    printer = std::make_unique<Qvpf::HeaderFooterPrinter>(&model, u"Report");
    // The record is read through this at each call, so the page number Body has just set is the
    // one handed out. Other escapes also get 1, with nothing written.
    printer->SetJob(&devmode, nullptr, nullptr, [this](HDC, int code, int, const void*, int outSize, void* out) {
      if (code == Qvpf::kEscGetHeaderFooter && outSize >= int(sizeof record)) std::memcpy(out, &record, sizeof record);
      return 1;
    });
  }
  ~Job() {
    // The DC goes first, since a bitmap still selected into a DC cannot be deleted.
    DeleteDC(dc);
    DeleteObject(bitmap);
    DeleteObject(body);
  }

  // Wipes the page to white, so marks do not pile up from page to page, and sets the page number
  // that Marks prints. It must therefore run before Marks.
  void Body(int page) {
    std::memset(bits, 0xFF, bytes);
    HGDIOBJ old = SelectObject(dc, body);
    SetBkMode(dc, TRANSPARENT);
    static const std::u16string line = u"The quarterly figures, their sources and the notes that go with them.";
    for (int i = 0; i < 40; ++i)
      TextOutW(dc, 120, 150 + i * 36, line.c_str(), static_cast<int>(line.size()));
    SelectObject(dc, old);
    record.pageNumber = static_cast<uint16_t>(page + 1);
  }
  void Marks() {
    // A failed draw ends the program, because a page without its marks would pass for a fast one.
    if (!Qvpf::DrawPclWatermark({&model, &devmode, dc, [](HDC, int, int, const void*, int, void*) { return 1; }},
                                info))
      std::abort();
    // DrawHeaderFooter takes a non-const pointer, so it gets a copy and each page starts from the
    // same info.
    Qvpf::PageInfoAnswer answer = info;
    if (printer->DrawHeaderFooter(dc, &answer, 0) != 1) std::abort();
  }
  void Plain() {
    for (int page = 0; page < kPages; ++page) {
      Body(page);
      benchmark::ClobberMemory();
    }
  }
  void Marked() {
    for (int page = 0; page < kPages; ++page) {
      Body(page);
      Marks();
      benchmark::ClobberMemory();
    }
  }
};

// Built on the first call and kept until exit, so both jobs draw with the same DC, bitmap and
// fonts.
Job& TheJob() {
  static Job job;
  return job;
}

void PlainJob(benchmark::State& state) {
  for (auto _ : state) TheJob().Plain();
}
BENCHMARK(PlainJob)->Unit(benchmark::kMillisecond);

void MarkedJob(benchmark::State& state) {
  for (auto _ : state) TheJob().Marked();
}
BENCHMARK(MarkedJob)->Unit(benchmark::kMillisecond);

// The two jobs in turns, so that both see the same machine load; the median
// of the rounds and the overhead a page.
void Ratio(const std::function<void()>& marked, const std::function<void()>& plain) {
  using Clock = std::chrono::steady_clock;
  // An odd count gives a true median: after sorting, index 3 has three rounds on either side.
  constexpr int kRounds = 7;
  std::vector<double> a, b;
  for (int round = 0; round < kRounds; ++round) {
    const auto t0 = Clock::now();
    marked();
    const auto t1 = Clock::now();
    plain();
    const auto t2 = Clock::now();
    a.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    b.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
  }
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  const double x = a[kRounds / 2], y = b[kRounds / 2];
  std::printf("\n| job of %d pages | ms | plain ms | ratio | overhead a page, ms |\n|---|---:|---:|---:|---:|\n",
              kPages);
  // With medians of 500 ms and 400 ms this prints a ratio of 1.25 and (500 - 400) / 100 = 1.00 ms
  // a page.
  std::printf("| watermark, header and footer | %.1f | %.1f | %.2f | %.2f |\n", x, y, x / y, (x - y) / kPages);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Job& job = TheJob();
  Ratio([&] { job.Marked(); }, [&] { job.Plain(); });
  return 0;
}
