// A PostScript cover page drawn through the drawing run and read by
// Ghostscript: the page opens and closes, and the ink of its texts lies
// where the layout puts it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "fax_cover_canvas.h"
#include "fax_cover_injection.h"
#include "model/testing/table_model_mgr.h"
#include "velwin/gdi.h"
#include "velwin/testing/temp_root.h"
#include "velwin/testing/tool_run.h"

namespace {

using namespace Qvpf;

TEST(FaxCoverCanvas, APostScriptPageInksOnlyInsideItsTextArea) {
  Qvpf::testing::TableModelMgr model;
  model.options["PDLKind"] = "PS";
  DEVMODEW dm{};
  dm.dmPrintQuality = 300;
  FaxCoverSheet sheet;
  sheet.wanted = true;
  sheet.senderWanted = true;
  sheet.sender1 = u"Sam Sender";
  sheet.recipientForm = kCoverRecipientsList;
  sheet.recipientList = {u"Ann", u"Bob"};
  sheet.comment = u"Three pages follow.";
  const CoverSheetLabels labels{u"From", u"To", u"Comment", u"Tel: ", u"Fax: "};

  XSpoolBuffer* page = nullptr;
  ASSERT_TRUE(CXSpooler::Open(page));
  auto wrapper = MakeFaxCoverSheetInjection("PS");
  ASSERT_TRUE(wrapper->BeginPage("A4", SIZE{210000, 297000}, POINT{300, 300}, page));
  HDC memory = CreateCompatibleDC(nullptr);
  HDC screen = GetDC(nullptr);
  CXSpooler drawing;
  ASSERT_TRUE(CXSpooler::Open(drawing.buffer));
  {
    CPrintDC dc(memory, &model, &dm);
    dc.spooler = &drawing;
    CGraphics graphics(&dc);
    ASSERT_EQ(graphics.resolution[0], 300);
    CCoverSheetPathCanvas canvas(graphics, screen, 96, 96);
    EXPECT_TRUE(DrawCoverSheet(canvas, sheet, labels, 96, 96));
  }
  ReleaseDC(nullptr, screen);
  DeleteDC(memory);
  ASSERT_GT(drawing.buffer->length, 0u);
  CXSpooler::Append(page, drawing.buffer->Data(), drawing.buffer->length);
  wrapper->EndPage(page);

  velwin::testing::TempRoot root;
  const auto file = root.path() / "cover.ps";
  std::ofstream(file, std::ios::binary) << "%!PS\n" << std::string(page->Text(), page->length);
  CXSpooler::Free(page);
  const auto run = velwin::testing::RunTool("gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=bbox " +
                                            velwin::testing::ShellQuoted(file));
  ASSERT_EQ(run.exit_code, 0) << run.out;
  ASSERT_EQ(run.out.find("Error"), std::string::npos) << run.out;
  int box[4] = {0, 0, 0, 0};
  const size_t at = run.out.find("%%BoundingBox:");
  ASSERT_NE(at, std::string::npos) << run.out;
  ASSERT_EQ(std::sscanf(run.out.c_str() + at, "%%%%BoundingBox: %d %d %d %d", &box[0], &box[1], &box[2], &box[3]), 4);
  // 0.5 inch from the left, 1.5 inches from the top of an 842-point page,
  // and the few lines of text well above the foot.
  EXPECT_GE(box[0], 35);
  EXPECT_LE(box[2], 36 + 7 * 72);
  EXPECT_LE(box[3], 842 - 108 + 1);
  EXPECT_GT(box[1], 842 - 108 - 12 * 20);
  EXPECT_GT(box[2], box[0]);
}

}  // namespace
