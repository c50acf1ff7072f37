// The print-time watermark texts of the PostScript path, by calling the
// generator directly over a table model: which pages get which text, and
// the exact transformation lines around the watermark.
#include "wm_job_generator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>

#include "model/testing/table_model_mgr.h"
#include "wm_table_model.h"
#include "velwin/spooler.h"
#include "velwin/testing/recording_printer.h"
#include "velwin/testing/temp_root.h"
#include "watermark/watermark_settings.h"

namespace Qvpf {
namespace {

using WmModel = testing::WmTableModel;

using Options = std::map<std::string, std::string>;

// A generator with a complete context for an A4 portrait job at 600 dpi. The context points at the
// Job's own members, so a Job must stay where it was built. Its printer is null, which makes
// PaintWatermark return an empty string unless a test sets one.
struct Job {
  WmModel model;
  DEVMODEW devmode{};
  CWMJobGenerator<CDeviceModelMgr> generator;
  WatermarkJobContext context{};
  explicit Job(std::map<std::string, std::string> changes = {}) {
    model.options = testing::DraftWatermarkOptions();
    // The changes go in before GetNupCount is called below, because nupCount is computed once and
    // does not follow later edits of the options.
    for (auto& [k, v] : changes) model.options[k] = v;
    devmode.dmSize = sizeof(DEVMODEW);
    devmode.dmPrintQuality = 600;
    context.generator = &generator;
    context.nupCount = generator.GetNupCount(&model);
    context.resolution = 600;
    context.deviceModelMgr = &model;
    context.devmode = &devmode;
    context.landscape = false;
    // Paper is in 0.1 mm, while the area below is in micrometres.
    context.paperWidth = 2100;
    context.paperLength = 2970;
    const int32_t area[4] = {4000, 5000, 206000, 292000};
    std::memcpy(context.imageableArea, area, sizeof area);
  }
  std::string Background(uint16_t page) {
    context.pageIndex = page;
    std::string out;
    generator.MakeBackgroundText(context, &out);
    return out;
  }
  std::string Foreground(uint16_t page) {
    context.pageIndex = page;
    std::string out;
    generator.MakeForegroundText(context, &out);
    return out;
  }
  // Always asks for page 0, the only page that can define the procedure.
  std::string Definition() {
    context.pageIndex = 0;
    std::string out;
    generator.MakeProcedureDefinition(context, &out);
    return out;
  }
};

// Runs ten pages through each setting and records which of them get a non-empty text. No painter
// is needed, as the surrounding gsave and grestore already make a text non-empty.
TEST(WmJobGenerator, WhichPagesGetText) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> options;
    bool background;          // point 102, else point 105
    std::vector<int> pages;   // of pages 0 to 9, those with text
  };
  // The two 4-up cases over the whole sheet differ on purpose: a background appears once per
  // sheet, while a foreground limited to the first page appears with each page of the first sheet.
  const Case cases[] = {
      {"4-up background over the whole sheet: once a sheet",
       {{"MultipleUp", "4Up"}, {"WatermarkOptions", "Background"}, {"wmRepeatOnWholePage", "On"}}, true, {0, 4, 8}},
      {"first page only, one page a sheet", {{"WatermarkFirstPageOnly", "On"}}, false, {0}},
      {"first page only, 4-up over the whole sheet: the first sheet",
       {{"WatermarkFirstPageOnly", "On"}, {"MultipleUp", "4Up"}, {"wmRepeatOnWholePage", "On"}}, false,
       {0, 1, 2, 3}},
      {"first page only, 4-up, not repeated", {{"WatermarkFirstPageOnly", "On"}, {"MultipleUp", "4Up"}}, false, {0}},
      {"every page", {}, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"a foreground watermark has no background text", {}, true, {}},
      {"no watermark selected", {{"wmName", ""}}, false, {}},
  };
  for (const Case& c : cases) {
    Job job(c.options);
    std::vector<int> got;
    for (uint16_t page = 0; page < 10; ++page)
      if (!(c.background ? job.Background(page) : job.Foreground(page)).empty()) got.push_back(page);
    EXPECT_EQ(got, c.pages) << c.name;
  }
}

TEST(WmJobGenerator, NupCountAndPaperGeometry) {
  // "8Up" is not a layout the generator knows and falls back to 1.
  const std::pair<const char*, uint16_t> counts[] = {{"None", 1}, {"2Up", 2}, {"4Up", 4}, {"6Up", 6},
                                                     {"9Up", 9},  {"16Up", 16}, {"8Up", 1}};
  for (const auto& [nup, count] : counts) {
    Job job(Options{{"MultipleUp", nup}});
    EXPECT_EQ(job.generator.GetNupCount(&job.model), count) << nup;
  }
  struct Case {
    const char* nup;
    const char* repeat;
    bool landscape;
    bool swapped;
  };
  // Covers the exclusive-or in the swap rule: landscape and a 2-up sheet each swap the axes,
  // together they cancel, and 4-up changes nothing.
  const Case cases[] = {{"2Up", "On", true, false}, {"2Up", "On", false, true}, {"None", "Off", true, true},
                        {"None", "Off", false, false}, {"4Up", "On", false, false}};
  for (const Case& c : cases) {
    Job job(Options{{"MultipleUp", c.nup}, {"wmRepeatOnWholePage", c.repeat}});
    job.context.landscape = c.landscape;
    const SIZE s = job.generator.GetPaperSize(job.context);
    EXPECT_EQ(s.cx, c.swapped ? 297000 : 210000) << c.nup << c.repeat << c.landscape;
    // Paper and printable area are checked together, since both must turn under the same
    // conditions.
    const RECT a = job.generator.GetImageableArea(job.context);
    EXPECT_EQ(a.left, c.swapped ? 5000 : 4000) << c.nup << c.repeat << c.landscape;
  }
  Job job;
  const SIZE px = job.generator.GetPaperSizePixels(job.context);
  // 210000 * 600 / 1000 / 25.4 is 4960.6, rounded to 4961.
  EXPECT_EQ(px.cx, 4961);  // 210 mm at 600 dpi
  EXPECT_EQ(px.cy, 7016);
  // A booklet never counts as printed on other paper when pages share sheets.
  Job booklet(Options{{"BookletLayout", "On"}, {"MultipleUp", "2Up"}});
  EXPECT_FALSE(booklet.generator.IsOutputPaperDifferent(booklet.context));
  // FitToNewPage would select OutputPaperSize for the comparison, but on this platform
  // "SameAsPaperSize" leads back to PaperSize, which then equals the job's paper.
  Job selvor(Options{{"pfsst_DevicePF", "Selvor"}, {"FitToNewPage", "On"}});
  EXPECT_FALSE(selvor.generator.IsOutputPaperDifferent(selvor.context));
}

// Compares whole strings, down to the blank that the cell text writes after "rotate" and
// "translate" and the single page text does not. Reordering two transformations or changing a
// rounding fails here.
TEST(WmJobGenerator, Texts) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> options;
    bool landscape;
    std::string definition, foreground;
  };
  // The body between gsave and grestore is empty because the Job has no printer.
  const std::string definition =
      "\r\ncurrentglobal true setglobal globaldict /DrawWatermark {\r\ngsave\r\ngrestore} put setglobal\r\n";
  // The clip comes from the Job's area: left 4000 gives 94 and right 206000 gives 4866, so the
  // width is 4772; top 118 and bottom 6898 give the height 6780. Landscape exchanges the pairs.
  // The 2-up case has no rectclip, since a mark per cell keeps the existing clip.
  const Case cases[] = {
      {"one page, portrait, procedure",
       {},
       false,
       definition,
       "gsave\r\ninitclip\r\ninitmatrix\r\n0 842 translate\r\n0.12 -0.12 scale\r\n94 118 4772 6780 rectclip\r\n"
       "DrawWatermark\r\ngrestore\r\n"},
      {"mixed sizes: no procedure, the painter on every page",
       {{"EnableMixSizePrint", "True"}},
       false,
       "",
       "gsave\r\n-94 -118 translate\r\n94 118 4772 6780 rectclip\r\n%%DrawWatermark\r\n\r\ngrestore\r\n"},
      {"4-up over the whole sheet, landscape",
       {{"MultipleUp", "4Up"}, {"wmRepeatOnWholePage", "On"}},
       true,
       "",
       "gsave\r\ninitclip\r\ninitmatrix\r\n90 rotate \r\n0.12 -0.12 scale\r\n118 94 6780 4772 rectclip\r\n"
       "%%DrawWatermark\r\n\r\ngrestore\r\n"},
      {"landscape page turned by the image rotation",
       {{"ImageRotation", "Landscape"}},
       true,
       definition,
       "gsave\r\ninitclip\r\ninitmatrix\r\n90 rotate\r\n0.12 -0.12 scale\r\n118 94 6780 4772 rectclip\r\n"
       "7016 4961 translate\r\n180 rotate\r\nDrawWatermark\r\ngrestore\r\n"},
      {"landscape page and a portrait image rotation: not turned",
       {{"ImageRotation", "Portrait"}},
       true,
       definition,
       "gsave\r\ninitclip\r\ninitmatrix\r\n90 rotate\r\n0.12 -0.12 scale\r\n118 94 6780 4772 rectclip\r\n"
       "DrawWatermark\r\ngrestore\r\n"},
      {"mirrored portrait page",
       {{"MirroringImage", "True"}},
       false,
       definition,
       "gsave\r\ninitclip\r\ninitmatrix\r\n0 842 translate\r\n0.12 -0.12 scale\r\n94 118 4772 6780 rectclip\r\n"
       "4961 0 translate\r\n-1 1 scale\r\nDrawWatermark\r\ngrestore\r\n"},
      {"2-up cells, portrait: lifted by the paper length",
       {{"MultipleUp", "2Up"}},
       false,
       definition,
       "gsave\r\n0 842 translate \r\n0.12 -0.12 scale\r\nDrawWatermark\r\ngrestore\r\n"},
  };
  for (const Case& c : cases) {
    Job job(c.options);
    job.context.landscape = c.landscape;
    EXPECT_EQ(job.Definition(), c.definition) << c.name;
    EXPECT_EQ(job.Foreground(0), c.foreground) << c.name;
  }
}

// Checks both early exits of PaintWatermark, which come before any device context is created.
TEST(WmJobGenerator, PainterTextNeedsTheConcreteManagerAndAPrinter) {
  Job job;
  EXPECT_EQ(job.generator.PaintWatermark(job.context, SIZE{210000, 297000}, RECT{0, 0, 210000, 297000}), "")
      << "no printer";
  // The handle is made up and never used: the null manager ends the call first. It is set so that
  // the missing printer can't be the reason for the empty result.
  job.context.printer = reinterpret_cast<HANDLE>(uintptr_t(0x1234));
  job.context.deviceModelMgr = nullptr;
  EXPECT_EQ(job.generator.PaintWatermark(job.context, SIZE{210000, 297000}, RECT{0, 0, 210000, 297000}), "");
}

// Takes the whole route through a recording printer, first as the definition on page 0 and then as
// inline text on a later page.
TEST(WmJobGenerator, PageZeroDefinesTheProcedureWithThePaintersText) {
  velwin::testing::TempRoot root;
  velwin::testing::InstallRecordingPrinter(u"WmPrinter", u"Wm Driver", u"wm.ini",
                                           "[OEMFiles]\nOEMDriverFile1=velrecplug.dll\n");
  HANDLE printer = nullptr;
  std::u16string name = u"WmPrinter";
  ASSERT_TRUE(OpenPrinterW(name.data(), &printer, nullptr));
  Job job(Options{{"PDLKind", "PS"}, {"wmBorder", "Square"}});
  const char16_t face[] = u"DejaVu Sans";
  // sizeof includes the terminating zero, so the face name is ended properly.
  std::memcpy(job.model.font.lfFaceName, face, sizeof face);
  job.model.font.lfHeight = 48;
  job.model.font.lfWeight = FW_BOLD;
  job.context.printer = printer;
  const std::string definition = job.Definition();
  const std::string head = "\r\ncurrentglobal true setglobal globaldict /DrawWatermark {\r\ngsave\r\n";
  const std::string tail = "grestore} put setglobal\r\n";
  // Must stop the test on failure: the substr lengths below are unsigned and would wrap if the
  // text were shorter than head and tail.
  ASSERT_GT(definition.size(), head.size() + tail.size());
  EXPECT_EQ(definition.substr(0, head.size()), head);
  EXPECT_EQ(definition.substr(definition.size() - tail.size()), tail);
  // The painter's text: the square frame and the letters, filled.
  const std::string body = definition.substr(head.size(), definition.size() - head.size() - tail.size());
  size_t fills = 0;
  // The search resumes one character further on, so two fills that share a line break are both
  // counted.
  for (size_t at = body.find("\r\nfill\r\n"); at != std::string::npos; at = body.find("\r\nfill\r\n", at + 1)) ++fills;
  EXPECT_EQ(fills, 2u) << body.substr(0, 400);
  EXPECT_NE(body.find("curveto"), std::string::npos) << "the letters' curves";
  // The same settings with the mixed-size option carry the text on the page.
  job.model.options["EnableMixSizePrint"] = "True";
  const std::string page = job.Foreground(3);
  EXPECT_NE(page.find("%%DrawWatermark\r\n" + body.substr(0, 40)), std::string::npos);
  ClosePrinter(printer);
}

}  // namespace
}  // namespace Qvpf
