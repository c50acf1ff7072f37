// The fax cover page: the record read back from its block, the paper, the
// commands around the page and where each text is drawn.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fax_cover_injection.h"
#include "fax_cover_layout.h"
#include "fax_cover_sheet.h"
#include "model/testing/table_model_mgr.h"
#include "velwin/paint.h"

namespace {

using namespace Qvpf;

// Builds a flattened block: header, then the texts, each slot holding the
// address of its text inside the block.
class BlockBuilder {
 public:
  // The header starts zeroed, so a slot that is not filled stays null. The 1 in the first byte
  // makes the first 32 bits nonzero, which marks the sheet as wanted.
  BlockBuilder(uint8_t paper, uint8_t form, bool sender) : header_(kCoverSheetHeaderSize) {
    header_[0] = 1;
    header_[4] = paper;
    header_[5] = form;
    header_[6] = sender ? 1 : 0;
  }
  // Put copies exactly the units it is given, so the NUL has to be added here; cases that need an
  // unterminated text call Put directly.
  void Text(size_t slot, std::u16string_view text) { Put(slot, std::u16string(text) + u'\0'); }
  void List(size_t slot, const std::vector<std::u16string>& names) {
    std::u16string all;
    for (const auto& n : names) all += n + u'\0';
    // The extra NUL is the empty string that closes the list.
    Put(slot, all + u'\0');
  }
  // A slot holding an offset that Build() turns into an address.
  void RawOffset(size_t slot, uint64_t offset) { raw_.push_back({slot, offset}); }
  void Put(size_t slot, const std::u16string& units) {
    // An offset is noted rather than an address, because body_ can still move as it grows. The
    // first text gets offset 72, right behind the header.
    raw_.push_back({slot, kCoverSheetHeaderSize + body_.size()});
    const size_t at = body_.size();
    body_.resize(at + units.size() * 2);
    std::memcpy(body_.data() + at, units.data(), units.size() * 2);
  }
  // Returns a reference to the member block. A copy of the vector would sit at another address
  // while its slots still pointed into block_, and the reader would take them as outside the
  // block.
  std::vector<BYTE>& Build() {
    block_ = header_;
    block_.insert(block_.end(), body_.begin(), body_.end());
    // Addresses are written last, once block_ has its final size and no longer moves. Entries
    // apply in the order they were added, so a later one for the same slot wins.
    for (auto [slot, offset] : raw_) {
      const uint64_t address = reinterpret_cast<uintptr_t>(block_.data()) + offset;
      std::memcpy(block_.data() + slot, &address, 8);
    }
    return block_;
  }

 private:
  std::vector<BYTE> header_, body_, block_;
  std::vector<std::pair<size_t, uint64_t>> raw_;
};

// Each slot gets a different text, so two exchanged offsets would show up as a wrong value.
TEST(FaxCoverRecord, ReadsEveryTextOfTheBlock) {
  BlockBuilder b(kCoverPaperLetter, kCoverRecipientsList, true);
  b.List(kCoverSlotRecipientList, {u"Ann", u"Bob"});
  b.Text(kCoverSlotRecipientText, u"Ann, Bob");
  b.Text(kCoverSlotComment, u"Three pages");
  b.Text(kCoverSlotSender1, u"S1");
  b.Text(kCoverSlotSender2, u"S2");
  b.Text(kCoverSlotSenderValue22551, u"V51");
  b.Text(kCoverSlotSenderValue22550, u"V50");
  b.Text(kCoverSlotSender3, u"S3");
  FaxCoverSheet s;
  ASSERT_TRUE(ReadFaxCoverSheet(b.Build(), &s));
  EXPECT_EQ(s.paper, kCoverPaperLetter);
  EXPECT_EQ(s.recipientForm, kCoverRecipientsList);
  EXPECT_TRUE(s.senderWanted);
  EXPECT_EQ(s.recipientList, (std::vector<std::u16string>{u"Ann", u"Bob"}));
  EXPECT_EQ(s.recipientText, u"Ann, Bob");
  EXPECT_EQ(s.comment, u"Three pages");
  // Joining the three also checks their order, since the last one has its slot behind the two
  // values.
  EXPECT_EQ(s.sender1 + s.sender2 + s.sender3, u"S1S2S3");
  EXPECT_EQ(s.senderValue22550, u"V50");
  EXPECT_EQ(s.senderValue22551, u"V51");
  EXPECT_STREQ(GetCoverPaperName(s), "Letter");
}

// Each case spoils one slot, and the read must still succeed with that slot empty: damage to a
// text does not cost the whole sheet.
TEST(FaxCoverRecord, ADamagedSlotIsAbsentAndNeverReadOutside) {
  struct Case {
    const char* name;
    void (*setup)(BlockBuilder&);
  };
  // The first two offsets fall before byte 72 and behind the end. In the odd case the text xy
  // makes the block 76 bytes long, so 73 lies inside it and is refused for being odd alone. The
  // last two start at a valid offset but reach the end of the block before their closing zero. The
  // explicit length 8 keeps the NULs inside the list literal, which would otherwise be cut at Ann.
  const Case cases[] = {
      {"into the header", [](BlockBuilder& b) { b.RawOffset(kCoverSlotComment, 8); }},
      {"past the end", [](BlockBuilder& b) { b.RawOffset(kCoverSlotComment, 4096); }},
      {"odd offset", [](BlockBuilder& b) { b.Put(kCoverSlotSender1, u"xy"); b.RawOffset(kCoverSlotComment, 73); }},
      {"no terminating zero", [](BlockBuilder& b) { b.Put(kCoverSlotComment, u"open"); }},
      {"list not closed", [](BlockBuilder& b) { b.Put(kCoverSlotRecipientList, std::u16string(u"Ann\0Bob\0", 8)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BlockBuilder b(kCoverPaperA4, kCoverRecipientsList, false);
    c.setup(b);
    FaxCoverSheet s;
    ASSERT_TRUE(ReadFaxCoverSheet(b.Build(), &s));
    EXPECT_TRUE(s.comment.empty());
    // For the unclosed list this means that Ann and Bob, though both were read whole, are dropped
    // as well.
    EXPECT_TRUE(s.recipientList.empty());
  }
}

TEST(FaxCoverRecord, NoSheetForAShortOrUnwantedBlock) {
  FaxCoverSheet s;
  // Filled with ones, the 71 bytes would pass the test for a wanted sheet, so the length is the
  // reason for the refusal.
  std::vector<BYTE> shortBlock(kCoverSheetHeaderSize - 1, 1);
  EXPECT_FALSE(ReadFaxCoverSheet(shortBlock, &s));
  BlockBuilder b(kCoverPaperA4, kCoverRecipientsText, true);
  b.Text(kCoverSlotSender1, u"S");
  std::vector<BYTE>& block = b.Build();
  // Clearing the first 32 bits turns an otherwise valid block into an unwanted one.
  std::memset(block.data(), 0, 4);
  EXPECT_FALSE(ReadFaxCoverSheet(block, &s));
  // The reader resets the sheet before its checks, so a refused block leaves the defaults.
  EXPECT_FALSE(s.wanted);
}

TEST(FaxCoverRecord, PageSizeComesFromThePapersDimension) {
  Qvpf::testing::TableModelMgr model;
  model.attributes[{"PaperSize/A4", "PaperDimension"}] = {"210000", "297000"};
  // One value in place of two makes Letter fail although the option exists.
  model.attributes[{"PaperSize/Letter", "PaperDimension"}] = {"215900"};
  struct Case {
    uint8_t paper;
    bool ok;
    SIZE size;
  };
  // Code 7 has no paper name, so it fails before the manager is asked.
  const Case cases[] = {{kCoverPaperA4, true, {210000, 297000}}, {kCoverPaperLetter, false, {}}, {7, false, {}}};
  for (const Case& c : cases) {
    FaxCoverSheet s;
    s.paper = c.paper;
    SIZE size{};
    ASSERT_EQ(GetPageSize(&model, s, &size), c.ok) << int(c.paper);
    if (c.ok) {
      EXPECT_EQ(size.cx, c.size.cx);
      EXPECT_EQ(size.cy, c.size.cy);
    }
  }
  // The number parser stops at the x; a value must be used up to its end, so 29 is not accepted as
  // a height.
  model.attributes[{"PaperSize/A4", "PaperDimension"}] = {"210000", "29x"};
  FaxCoverSheet s;
  SIZE size{};
  EXPECT_FALSE(GetPageSize(&model, s, &size));
  // The default paper is A4, which leaves the null manager as the cause of this failure.
  EXPECT_FALSE(GetPageSize(nullptr, s, &size));
}

// Takes the length from the buffer, because PCL XL output contains zero bytes that would end a C
// string early.
std::string SpoolBytes(const XSpoolBuffer* b) { return b ? std::string(b->Text(), b->length) : std::string(); }

TEST(FaxCoverInjection, PostScriptOpensThePageInDevicePixels) {
  struct Case {
    const char* paper;
    SIZE size;
    const char* head;
  };
  // Letter is 8.5 by 11 inches, so 215900 and 279400 micrometres give 612 and 792 points, while A4
  // gives 595 and 842. At 600 dpi one pixel is 72 / 600 = 0.12 points.
  const Case cases[] = {
      {"A4", {210000, 297000},
       "%%SvFax Cover Sheet\r\nsave\r\n<</PageSize [595 842]>>setpagedevice\r\n0 842 translate\r\n"
       "1.00 -1.00 scale\r\n0.12 0.12 scale\r\n"},
      {"Letter", {215900, 279400},
       "%%SvFax Cover Sheet\r\nsave\r\n<</PageSize [612 792]>>setpagedevice\r\n0 792 translate\r\n"
       "1.00 -1.00 scale\r\n0.12 0.12 scale\r\n"},
  };
  for (const Case& c : cases) {
    XSpoolBuffer* out = nullptr;
    ASSERT_TRUE(CXSpooler::Open(out));
    auto wrapper = MakeFaxCoverSheetInjection("PS");
    ASSERT_TRUE(wrapper->BeginPage(c.paper, c.size, POINT{600, 600}, out));
    EXPECT_EQ(SpoolBytes(out), c.head);
    wrapper->EndPage(out);
    // Compares the whole buffer again, which shows that EndPage adds to the opening commands and
    // leaves them unchanged.
    EXPECT_EQ(SpoolBytes(out), std::string(c.head) + "showpage\r\nrestore\r\n");
    CXSpooler::Free(out);
  }
}

TEST(FaxCoverInjection, PclXlOpensAndClosesThePage) {
  struct Case {
    const char* paper;
    std::string head;
  };
  // The length 14 is given because the literals hold zero bytes. The two heads differ in the sixth
  // byte alone, the media size: 2 for A4 and 0 for Letter.
  const Case cases[] = {
      {"A4", std::string("\xC0\x00\xF8\x28\xC0\x02\xF8\x25\xC0\x01\xF8\x26\x43\x61", 14)},
      {"Letter", std::string("\xC0\x00\xF8\x28\xC0\x00\xF8\x25\xC0\x01\xF8\x26\x43\x61", 14)},
  };
  for (const Case& c : cases) {
    XSpoolBuffer* out = nullptr;
    ASSERT_TRUE(CXSpooler::Open(out));
    auto wrapper = MakeFaxCoverSheetInjection("PCL");
    // An empty size is enough here, since the PCL writer goes by the paper name.
    ASSERT_TRUE(wrapper->BeginPage(c.paper, {}, POINT{600, 600}, out));
    wrapper->EndPage(out);
    EXPECT_EQ(SpoolBytes(out), c.head + "\x60\x44") << c.paper;
    CXSpooler::Free(out);
  }
}

// One buffer serves both refusals, so its length of 0 at the end covers the two writers together.
TEST(FaxCoverInjection, APageThatCannotBeDescribedAppendsNothing) {
  XSpoolBuffer* out = nullptr;
  ASSERT_TRUE(CXSpooler::Open(out));
  EXPECT_FALSE(MakeFaxCoverSheetInjection("PCL")->BeginPage("", {}, POINT{600, 600}, out));
  // One zero component is enough for a refusal; the paper size and the vertical resolution are
  // valid.
  EXPECT_FALSE(MakeFaxCoverSheetInjection("PS")->BeginPage("A4", {210000, 297000}, POINT{0, 600}, out));
  EXPECT_EQ(out->length, 0u);
  EXPECT_EQ(MakeFaxCoverSheetInjection("RQTM"), nullptr);
  CXSpooler::Free(out);
}

TEST(FaxCoverLayout, FontsAreTwelvePointsAtTheScreenResolution) {
  // Different resolutions show the scaling: 12 * 96 / 72 = 16 and 12 * 120 / 72 = 20, both negated
  // in lfHeight.
  const LOGFONTW base = CoverSheetFont(CoverFont::kBase, 96), heading = CoverSheetFont(CoverFont::kHeading, 120);
  EXPECT_EQ(base.lfHeight, -16);
  EXPECT_EQ(base.lfWeight, 400);
  EXPECT_EQ(heading.lfHeight, -20);
  EXPECT_EQ(heading.lfWeight, 700);
  EXPECT_EQ(base.lfCharSet, 1);
  EXPECT_EQ(std::u16string(base.lfFaceName), u"MS Shell Dlg");
}

// Every text is one line high unless told; a text in `blank` draws nothing.
class CoverRecordingCanvas : public ICoverSheetCanvas {
 public:
  // The text is stored as a string of its own, because the view passed in may refer to a
  // temporary, such as a label joined to its value.
  struct Call {
    RECT rect;
    CoverFont font;
    std::u16string text;
    UINT format;
  };
  explicit CoverRecordingCanvas(int line) : line_(line) {}
  int MeasureHeight(std::u16string_view, int) override { return line_; }
  int DrawText(const RECT& rect, CoverFont font, std::u16string_view text, UINT format) override {
    // The call is recorded before the result is chosen, so a text that draws nothing still appears
    // in the list.
    calls.push_back({rect, font, std::u16string(text), format});
    if (text == blank) return 0;
    // A tall text reports the full height of its rectangle, as one that fills all the room it was
    // given.
    return text == tall ? rect.bottom - rect.top : line_;
  }
  std::vector<std::u16string> Texts() const {
    std::vector<std::u16string> t;
    for (const auto& c : calls) t.push_back(c.text);
    return t;
  }
  std::vector<Call> calls;
  std::u16string blank, tall;

 private:
  int line_;
};

// In member order: sender, recipients, comment, then the prefixes for value 22550 and value 22551.
const CoverSheetLabels kCoverLabels{u"From", u"To", u"Note", u"Tel:", u"Fax:"};

// With lines of 16 pixels at 96 dpi, each position can be worked out by hand from the start at
// 144.
TEST(FaxCoverLayout, BlocksFollowEachOtherDownThePage) {
  FaxCoverSheet s;
  s.wanted = true;
  s.senderWanted = true;
  s.sender1 = u"Sam";
  // sender2 stays empty, so the expected list goes straight from Sam to Office and no height is
  // spent on the gap.
  s.sender3 = u"Office";
  s.senderValue22550 = u"123";
  s.senderValue22551 = u"456";
  s.recipientForm = kCoverRecipientsList;
  s.recipientList = {u"Ann", u"Bob", u"Cy"};
  s.comment = u"Hello";
  CoverRecordingCanvas canvas(16);
  ASSERT_TRUE(DrawCoverSheet(canvas, s, kCoverLabels, 96, 96));
  EXPECT_EQ(canvas.Texts(), (std::vector<std::u16string>{u"From", u"Sam", u"Office", u"Tel:123", u"Fax:456", u"To",
                                                          u"Ann Bob Cy", u"Note", u"Hello"}));
  const auto& c = canvas.calls;
  EXPECT_EQ(c[0].rect.left, 48);
  EXPECT_EQ(c[0].rect.right, 48 + 672);
  EXPECT_EQ(c[0].rect.top, 144);
  EXPECT_EQ(c[0].font, CoverFont::kHeading);
  EXPECT_EQ(c[1].font, CoverFont::kBase);
  // Five lines of the sender block, then half a line.
  EXPECT_EQ(c[5].rect.top, 144 + 5 * 16 + 8);
  EXPECT_EQ(c[6].rect.bottom - c[6].rect.top, 25 * 16);
  EXPECT_EQ(c[6].format, DT_WORDBREAK);
  // The names had room for 25 lines but drew one, so the comment heading moves down by 16 + 8,
  // from 248 to 272.
  EXPECT_EQ(c[7].rect.top, c[6].rect.top + 16 + 8);
  // The comment starts at 288 and ends at 528, well above the A4 foot of 1075, so it keeps its
  // full 15 lines.
  EXPECT_EQ(c[8].rect.bottom - c[8].rect.top, 15 * 16);
}

TEST(FaxCoverLayout, BlocksWithoutTextsAreLeftOut) {
  struct Case {
    const char* name;
    uint8_t form;
    std::u16string recipientText;
    std::vector<std::u16string> expected;
    UINT recipientFormat;
  };
  // A recipientFormat of 0 means that no recipient text is expected and its format check is
  // skipped.
  const Case cases[] = {
      {"empty recipient text", kCoverRecipientsText, u"", {u"Note", u"Hi"}, 0},
      {"one recipient text", kCoverRecipientsText, u"Ann", {u"To", u"Ann", u"Note", u"Hi"}, DT_WORDBREAK | DT_NOCLIP},
      {"no recipient form", kCoverRecipientsNone, u"Ann", {u"Note", u"Hi"}, 0},
      {"an unknown form: heading alone", 9, u"Ann", {u"To", u"Note", u"Hi"}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    FaxCoverSheet s;
    s.wanted = true;
    s.senderWanted = true;  // but none of the sender texts
    s.recipientForm = k.form;
    s.recipientText = k.recipientText;
    s.comment = u"Hi";
    CoverRecordingCanvas canvas(16);
    EXPECT_TRUE(DrawCoverSheet(canvas, s, kCoverLabels, 96, 96));
    EXPECT_EQ(canvas.Texts(), k.expected);
    if (k.recipientFormat) {
      // Without a sender block the recipient heading is call 0, so the recipient text is call 1.
      EXPECT_EQ(canvas.calls[1].format, k.recipientFormat);
    }
  }
}

TEST(FaxCoverLayout, TheCommentEndsAboveThePagesFoot) {
  struct Case {
    uint8_t paper;
    int dpi;
    LONG limit;
  };
  // At 96 dpi the limits are 96 * 105 / 10 = 1008 and 96 * 112 / 10 = 1075, the latter cut from
  // 1075.2; at 120 dpi A4 gives 1344.
  const Case cases[] = {{kCoverPaperLetter, 96, 1008}, {kCoverPaperA4, 96, 1075}, {kCoverPaperA4, 120, 1344}};
  for (const Case& k : cases) {
    FaxCoverSheet s;
    s.wanted = true;
    s.paper = k.paper;
    s.comment = u"long";
    // Lines of 80 pixels make the 15-line limit reach past the foot: at 96 dpi it would end at 144
    // + 80 + 1200 = 1424, so the foot decides the bottom.
    CoverRecordingCanvas canvas(80);
    canvas.tall = u"long";
    EXPECT_TRUE(DrawCoverSheet(canvas, s, kCoverLabels, k.dpi, k.dpi));
    // The heading and the comment are the two calls, so index 1 below is the comment.
    ASSERT_EQ(canvas.calls.size(), 2u);
    EXPECT_EQ(canvas.calls[1].rect.bottom, k.limit) << k.dpi;
  }
}

TEST(FaxCoverLayout, ATextThatDrawsNothingStopsTheFollowingBlocks) {
  struct Case {
    std::u16string blank;
    std::vector<std::u16string> expected;
  };
  // Each expected list ends with the blank text itself. A blank heading also holds back the texts
  // of its own block: after Note, Hi is not tried.
  const Case cases[] = {
      {u"Sam", {u"From", u"Sam"}},
      {u"From", {u"From"}},
      {u"Ann", {u"From", u"Sam", u"To", u"Ann"}},
      {u"Note", {u"From", u"Sam", u"To", u"Ann", u"Note"}},
  };
  for (const Case& k : cases) {
    FaxCoverSheet s;
    s.wanted = true;
    s.senderWanted = true;
    s.sender1 = u"Sam";
    // In the text form the recipient is drawn as one call holding just Ann, which lets blank match
    // it.
    s.recipientForm = kCoverRecipientsText;
    s.recipientText = u"Ann";
    s.comment = u"Hi";
    CoverRecordingCanvas canvas(16);
    canvas.blank = k.blank;
    EXPECT_FALSE(DrawCoverSheet(canvas, s, kCoverLabels, 96, 96));
    EXPECT_EQ(canvas.Texts(), k.expected);
  }
}

}  // namespace
