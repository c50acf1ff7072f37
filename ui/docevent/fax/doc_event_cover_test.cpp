// The cover page in the render data: made from the cover-sheet data the
// fax prompt left with the event object, left out without it.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "doc_event_pcldqz.h"
#include "jobheader/jobinfo/private_escapes.h"
#include "model/testing/table_model_mgr.h"
#include "render/render_send_data.h"
#include "velwin/printoemui.h"
#include "velwin/spooler.h"
#include "velwin/testing/recording_printer.h"
#include "velwin/testing/temp_root.h"

namespace {

// An event whose inherited cover-sheet block a test can fill without running the fax prompt, over
// a table model set to PCL with the size of Letter paper.
class CoverEvent : public CDocEventPCLDQZ {
 public:
  explicit CoverEvent(HANDLE printer) : CDocEventPCLDQZ(printer, MakeModel()) {
    // The zeroed bytes must be in place before Devmode() is used to fill them.
    devmode_.assign(sizeof(DEVMODEW), 0);
    DEVMODEW* dm = Devmode();
    dm->dmSize = sizeof(DEVMODEW);
    dm->dmPrintQuality = 600;
  }
  void SetCoverSheet(std::vector<BYTE> block) { faxCoverSheet_ = std::move(block); }

 private:
  static std::unique_ptr<Qvpf::testing::TableModelMgr> MakeModel() {
    auto model = std::make_unique<Qvpf::testing::TableModelMgr>();
    model->options["PDLKind"] = "PCL";
    // Micrometres: 8.5 inches * 25400 = 215900 and 11 inches * 25400 = 279400.
    model->attributes[{"PaperSize/Letter", "PaperDimension"}] = {"215900", "279400"};
    return model;
  }
};

// The items of a built container by id.
std::map<DWORD, std::vector<BYTE>> Items(CRenderSendData& container) {
  std::map<DWORD, std::vector<BYTE>> items;
  DWORD size = 0;
  const BYTE* block = nullptr;
  if (container.Build(&size, &block) == 0) return items;
  // The records start at byte 20, each an id, a length and the data; the id 0xFFFFFFFF or a length
  // running past the block ends the walk.
  size_t at = 20;
  while (at + 8 <= size) {
    DWORD id, length;
    std::memcpy(&id, block + at, 4);
    std::memcpy(&length, block + at + 4, 4);
    if (id == 0xFFFFFFFFu || at + 8 + length > size) break;
    items[id].assign(block + at + 8, block + at + 8 + length);
    // The data is padded to a multiple of four: a length of 5 moves on by 8 + 8 = 16 bytes.
    at += 8 + ((length + 3) & ~size_t{3});
  }
  return items;
}

TEST(DocEventCover, TheCoverPageGoesToTheRenderData) {
  velwin::testing::TempRoot root;
  velwin::testing::InstallRecordingPrinter(u"CoverPrinter", u"Cover Driver", u"cover.ini",
                                           "[OEMFiles]\nOEMDriverFile1=velrecplug.dll\n");
  HANDLE printer = nullptr;
  std::u16string name = u"CoverPrinter";
  ASSERT_TRUE(OpenPrinterW(name.data(), &printer, nullptr));
  {
    // The event works on the printer handle, so this scope ends it before ClosePrinter.
    CoverEvent event(printer);
    CRenderSendData none;
    EXPECT_EQ(event.AddCoverSheet(none), DOCUMENTEVENT_FAILURE) << "no cover-sheet data";
    EXPECT_TRUE(Items(none).empty());

    // Wanted, Letter, a recipient form without texts: the page alone.
    std::vector<BYTE> block(72, 0);
    block[0] = 1;
    block[4] = 1;
    block[5] = 9;
    event.SetCoverSheet(block);
    CRenderSendData container;
    ASSERT_EQ(event.AddCoverSheet(container), DOCUMENTEVENT_SUCCESS);
    const auto items = Items(container);
    ASSERT_EQ(items.count(Qvpf::kItemFaxCoverPage), 1u);
    const std::vector<BYTE>& item = items.at(Qvpf::kItemFaxCoverPage);
    ASSERT_GE(item.size(), 12u);
    uint32_t length, capacity;
    std::memcpy(&length, item.data(), 4);
    std::memcpy(&capacity, item.data() + 4, 4);
    // The 12 is eight bytes of length and capacity in front of the buffer's bytes and four more
    // behind them.
    EXPECT_EQ(item.size(), 12u + capacity);
    ASSERT_GE(length, 16u);
    // Keeps offset 8 + length inside the item's 12 + capacity bytes, so the read of the closing
    // zero below stays in range.
    ASSERT_LT(length, capacity + 4);
    const std::string page(reinterpret_cast<const char*>(item.data() + 8), length);
    // The explicit 14 is needed because the bytes contain zeros, at which a plain C string would
    // end.
    EXPECT_EQ(page.substr(0, 14), std::string("\xC0\x00\xF8\x28\xC0\x00\xF8\x25\xC0\x01\xF8\x26\x43\x61", 14));
    EXPECT_EQ(page.substr(page.size() - 2), "\x60\x44");
    EXPECT_EQ(item[8 + length], 0);
  }
  ClosePrinter(printer);
}

}  // namespace
