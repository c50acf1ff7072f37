// The event objects against a scripted render side: the escapes each event
// sends and what the objects make of the answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "doc_event_pcldqz.h"
#include "doc_event_ps.h"
#include "render/page_text_chunks.h"
#include "jobheader/jobinfo/private_escapes.h"
#include "model/testing/table_model_mgr.h"
#include "wm_table_model.h"
#include "velwin/gdi.h"
#include "velwin/msgbox.h"
#include "velwin/printoemui.h"

namespace {

// One escape as the event object sent it. The input bytes are copied, so a test can still read
// them after the sender's buffer is gone; of the output buffer only the offered size is kept.
struct Sent {
  ULONG code;
  std::vector<BYTE> in;
  int outSize;
};

// The render side's answer to one escape: the result, and the bytes it
// writes into the output buffer.
struct Answer {
  // Zero with no bytes is what a render side that does not know the escape gives, so a default
  // Answer means "not answered".
  int result = 0;
  std::vector<BYTE> out;
};
using RenderSide = std::function<Answer(const Sent&)>;

// Puts a recorder and a script under either event class by overriding its Escape: an escape sent
// through that virtual call lands in `sent` and is answered by `render`. The event takes ownership
// of the model, so a test that wants to look into the model later keeps a raw pointer from before
// the move.
template <class Base>
class Scripted : public Base {
 public:
  // The handle is a bare number that nothing here has opened. Tests must not expect data from a
  // printer behind it.
  explicit Scripted(std::unique_ptr<Qvpf::testing::TableModelMgr> model)
      : Base(reinterpret_cast<HANDLE>(0x77), std::move(model)) {}
  std::vector<Sent> sent;
  // Until a test sets its own script, all escapes are answered with 0 and no bytes.
  RenderSide render = [](const Sent&) { return Answer{}; };

 protected:
  int Escape(ULONG code, int inSize, const void* in, int outSize, void* out) override {
    Sent s{code, {}, outSize};
    // A null or empty input is recorded as an empty vector. A script that reads a DWORD from `in`
    // therefore has to check the code first, so that it only does so for escapes known to carry
    // one.
    if (in && inSize > 0) s.in.assign(static_cast<const BYTE*>(in), static_cast<const BYTE*>(in) + inSize);
    // Recorded before the script runs, so the list shows the escape even when the script refuses
    // it.
    sent.push_back(s);
    const Answer a = render(s);
    // The bytes are clipped to the smaller of answer and buffer, while the result is passed on
    // unclipped. A script can thus report a size without supplying data, as a size query does, or
    // claim 44 bytes and write 12, leaving the other 32 as the sender set them.
    if (out && outSize > 0 && !a.out.empty()) std::memcpy(out, a.out.data(), std::min<size_t>(a.out.size(), size_t(outSize)));
    return a.result;
  }
};

// Lays the values out one after the other as 4-byte words in the machine's byte order: {1, 0}
// becomes eight bytes, the first of them 1 on a little-endian machine.
std::vector<BYTE> Dwords(std::initializer_list<DWORD> values) {
  std::vector<BYTE> out(values.size() * 4);
  std::memcpy(out.data(), std::data(values), out.size());
  return out;
}

// Copies instead of casting because the offset need not be aligned. There is no bounds check: the
// caller must know that four bytes follow the offset.
DWORD DwordAt(const std::vector<BYTE>& bytes, size_t offset) {
  DWORD v = 0;
  std::memcpy(&v, bytes.data() + offset, 4);
  return v;
}

// The item records of a 'ZRWj' container, read from its layout.
std::map<int, std::vector<BYTE>> Items(const std::vector<BYTE>& block) {
  // The header takes 20 bytes, with a marker at 0 and the item count at 12. Then come the items,
  // each an id, a size and the data padded to a multiple of 4. The EXPECTs here report a broken
  // layout in the calling test but do not stop it.
  std::map<int, std::vector<BYTE>> items;
  EXPECT_EQ(DwordAt(block, 0), 0xFFFFFFFEu);
  const DWORD count = DwordAt(block, 12);
  size_t at = 20;
  for (DWORD i = 0; i < count; ++i) {
    const int id = static_cast<int>(DwordAt(block, at));
    const DWORD size = DwordAt(block, at + 4);
    // Takes the data without its padding. If an id came twice the later item would replace the
    // earlier one, and the map would be smaller than the count in the header.
    items[id].assign(block.begin() + static_cast<long>(at) + 8, block.begin() + static_cast<long>(at + 8 + size));
    // The stored size is the unpadded one, so the step has to round it up. An owner item of 3
    // bytes advances by 8 + 4 = 12, one of 12 bytes by 8 + 12 = 20.
    at += 8 + ((size + 3) & ~3u);
  }
  // The list is closed by an id of all ones with one more DWORD behind it, and these 8 bytes must
  // be the last of the block. A wrong count or a wrong padding shows up here, because the walk
  // then ends at another place.
  EXPECT_EQ(DwordAt(block, at), 0xFFFFFFFFu);
  EXPECT_EQ(at + 8, block.size());
  return items;
}

// Gives the escapes readable names for the expected lists. Codes without a name become at least
// four upper-case hex digits, so "5028" in a test is the code 0x5028.
std::string Name(ULONG code) {
  switch (code) {
    case Qvpf::ZRWESC_JOBDATA: return "ZRWj";
    case Qvpf::ZRWESC_DOCEVENTSTART: return "ZRWl";
    case Qvpf::ZRWESC_QUERY: return "ZRWm";
    case Qvpf::ZRWESC_PAGEDATA: return "ZRWo";
    default: {
      char text[16];
      std::snprintf(text, sizeof text, "%04lX", static_cast<unsigned long>(code));
      return text;
    }
  }
}

// One query code serves several questions, told apart by the first DWORD of the input. That number
// is appended, as in "ZRWm:3", so that a list shows which question was asked and when.
std::vector<std::string> Names(const std::vector<Sent>& sent) {
  std::vector<std::string> out;
  for (const Sent& s : sent)
    out.push_back(Name(s.code) + (s.code == Qvpf::ZRWESC_QUERY ? ":" + std::to_string(DwordAt(s.in, 0)) : ""));
  return out;
}

// A public DEVMODEW with a driver part of `extra` bytes.
std::vector<BYTE> MakeDevmode(WORD extra) {
  // dmSize and dmDriverExtra agree with the real length of the buffer, and the rest is zero. Tests
  // of malformed blocks start from this one and spoil a single size.
  std::vector<BYTE> bytes(sizeof(DEVMODEW) + extra, 0);
  auto* dm = reinterpret_cast<DEVMODEW*>(bytes.data());
  dm->dmSize = sizeof(DEVMODEW);
  dm->dmDriverExtra = extra;
  return bytes;
}

// With no options given, settings read from the table are missing, which is not the same as
// settings that are present but empty.
std::unique_ptr<Qvpf::testing::TableModelMgr> Model(std::map<std::string, std::string> options = {}) {
  auto model = std::make_unique<Qvpf::testing::TableModelMgr>();
  model->options = std::move(options);
  return model;
}

// Follows one job from the device context to the job data. The answers to the earlier escapes must
// come back as items of the final container, so the test covers both the order of the escapes and
// what is collected between them.
TEST(DocEventUnidrv, JobEventsSendTheJobData) {
  Scripted<CDocEventPCLDQZ> event(Model());
  HDC dc = reinterpret_cast<HDC>(0x55);
  event.render = [](const Sent& s) -> Answer {
    if (s.code == Qvpf::ZRWESC_QUERY && DwordAt(s.in, 0) == Qvpf::kZrwQueryAnnounced) return {8, Dwords({2, 0})};
    if (s.code == kEscEscapeStatus) return {12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
    // The owner block is fetched in two steps: an input of two zero bytes asks for the length,
    // here 3, and the next call gets the three bytes. This is why "5034" stands twice in the
    // expected list.
    if (s.code == kEscJobOwnerBlock && s.in == std::vector<BYTE>{0, 0}) return {4, Dwords({3})};
    if (s.code == kEscJobOwnerBlock) return {3, {'o', 'w', 'n'}};
    return {};
  };
  auto devmode = MakeDevmode(16);
  DOCEVENT_CREATEDCPRE create{nullptr, nullptr, reinterpret_cast<DEVMODEW*>(devmode.data()), FALSE};
  EXPECT_EQ(event.Dispatch(DOCUMENTEVENT_CREATEDCPRE, dc, sizeof create, &create, 0, nullptr, nullptr), 1);
  // The object holds its own bytes, and the 16 bytes of the driver part belong to them.
  EXPECT_EQ(event.DevmodeCopy(), devmode);

  // Longer than the object keeps: of the 300 characters the first 260 remain.
  const std::u16string longName(300, u'n');
  DOCINFOW info{sizeof(DOCINFOW), longName.c_str(), nullptr, nullptr, 0};
  // The event's input is the address of a pointer to the DOCINFOW, not the structure itself, hence
  // the extra variable and the size of a pointer.
  const DOCINFOW* infoAddress = &info;
  EXPECT_EQ(event.Dispatch(DOCUMENTEVENT_STARTDOC, dc, sizeof infoAddress, &infoAddress, 0, nullptr, nullptr), 1);
  ASSERT_NE(event.HeaderFooter(), nullptr);
  EXPECT_EQ(event.HeaderFooter()->documentName, longName.substr(0, 260));

  DWORD jobId = 42;
  EXPECT_EQ(event.Dispatch(DOCUMENTEVENT_STARTDOCPOST, dc, sizeof jobId, &jobId, 0, nullptr, nullptr), 1);
  EXPECT_EQ(event.JobId(), 42u);
  EXPECT_EQ(event.DocumentState(), CDocEvent::kDocConfirmed);
  // The job data must go last, since the container is built from what the escapes before it
  // brought back. Moving a fetch behind it would leave its item out.
  EXPECT_EQ(Names(event.sent), (std::vector<std::string>{"ZRWl", "ZRWm:3", "5028", "502E", "5034", "5034", "ZRWm:2",
                                                         "ZRWj"}));
  EXPECT_EQ(event.sent[0].in, Dwords({1, 0}));
  const auto items = Items(event.sent.back().in);
  // Sources that give nothing have no item at all, rather than an empty one.
  ASSERT_EQ(items.size(), 4u) << "no printer data, no cover page";
  EXPECT_EQ(items.at(Qvpf::kItemJobInfo).size(), event.Record().GetSerializedSize());
  // The header and footer item is present at its full 768 bytes although neither the script nor
  // the empty settings supply any content for it.
  EXPECT_EQ(items.at(Qvpf::kItemHeaderFooter), std::vector<BYTE>(768, 0));
  EXPECT_EQ(items.at(Qvpf::kItemEscapeStatus), (std::vector<BYTE>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(items.at(Qvpf::kItemJobOwner), (std::vector<BYTE>{'o', 'w', 'n'}));
}

// The option "DocEventCreateJobType" marks a job for which both start events succeed without job
// data being sent. The script accepts only the header and footer block and leaves the other
// escapes unanswered.
TEST(DocEventUnidrv, CreatedJobSendsNoJobData) {
  Scripted<CDocEventPCLDQZ> event(Model({{"DocEventCreateJobType", "1"}}));
  event.render = [](const Sent& s) { return Answer{s.code == kEscHeaderFooterBlock ? 1 : 0, {}}; };
  EXPECT_EQ(event.Dispatch(DOCUMENTEVENT_STARTDOC, nullptr, 0, nullptr, 0, nullptr, nullptr), 1);
  EXPECT_EQ(event.Dispatch(DOCUMENTEVENT_STARTDOCPOST, nullptr, 0, nullptr, 0, nullptr, nullptr), 1);
  for (const Sent& s : event.sent) EXPECT_NE(s.code, Qvpf::ZRWESC_JOBDATA);
  // Its later reset does not send them either, only the header/footer
  // block again; a module that refuses that block fails the reset.
  event.sent.clear();
  EXPECT_EQ(event.Dispatch(DOCUMENTEVENT_RESETDCPOST, nullptr, 0, nullptr, 0, nullptr, nullptr), 1);
  for (const Sent& s : event.sent) EXPECT_NE(s.code, Qvpf::ZRWESC_JOBDATA);
  ASSERT_FALSE(event.sent.empty());
  EXPECT_EQ(event.sent.back().code, kEscHeaderFooterBlock);
  EXPECT_EQ(event.sent.back().in.size(), kHeaderFooterBlockSize);
  event.render = [](const Sent&) { return Answer{}; };
  EXPECT_EQ(event.Dispatch(DOCUMENTEVENT_RESETDCPOST, nullptr, 0, nullptr, 0, nullptr, nullptr), -1);
}

// Two STARTDOCPOST events stand for two documents on the same object. The first fetch delivers
// "aa", the second "bb", and the object ends with "bbaa": new data is put in front of what it
// already holds.
TEST(DocEventUnidrv, TmbDataOfLaterDocumentsGoesFirst) {
  Scripted<CDocEventPCLDQZ> event(Model());
  BYTE next = 'a';
  event.render = [&](const Sent& s) -> Answer {
    if (s.code != kEscTmbData) return {};
    // The length question returns before the letter is advanced, so the letters count fetches and
    // not calls.
    if (s.in == std::vector<BYTE>{0, 0}) return {4, Dwords({2})};
    const BYTE b = next++;
    return {2, {b, b}};
  };
  for (int document = 0; document < 2; ++document)
    event.Dispatch(DOCUMENTEVENT_STARTDOCPOST, nullptr, 0, nullptr, 0, nullptr, nullptr);
  EXPECT_EQ(event.TmbData(), (std::vector<BYTE>{'b', 'b', 'a', 'a'}));
}

TEST(DocEventUnidrv, PageStepByPageInformation) {
  // `answer` is the result of the page information escape and `info` the DWORDs it writes; the
  // third DWORD asks for the header and footer pass. `flag` is the argument of PageStep. With flag
  // 1 the same header and footer pass is framed by 0x5044 before and after it.
  const struct {
    const char* name;
    int answer;
    std::vector<BYTE> info;
    int flag;
    int expected;
    std::vector<std::string> escapes;
  } kCases[] = {
      {"module does not answer", 0, {}, 0, 1, {"5001"}},
      {"no pass asked", 44, Dwords({0, 0, 0}), 0, 1, {"5001"}},
      {"watermark pass without a watermark", 44, Dwords({1, 1, 0}), 1, 1, {"5001"}},
      // No record from the module nor a job from the spooler: nothing is
      // drawn, the header mode still switched off, the step failed.
      {"header and footer without a record", 44, Dwords({0, 0, 1}), 0, -1, {"5001", "5006", "5043", "5008"}},
      {"header and footer at the end on an extra page", 44, Dwords({0, 0, 1}), 1, -1,
       {"5001", "5044", "5006", "5043", "5008", "5044"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Scripted<CDocEventPCLDQZ> event(Model());
    event.render = [&](const Sent& s) -> Answer {
      // The result 44 is the full length of the page information, 12 bytes of DWORDs and 32 of
      // rectangles. These cases supply just the first 12, which is enough because none of them
      // gets as far as drawing.
      if (s.code == kEscPageInfo) return {c.answer, c.info};
      if (s.code == kEscExtraPage) return {1, {}};
      return {};
    };
    // This event gives the object its device context, and it sends no escape itself: the expected
    // lists begin with the page step's own 0x5001. Without it PageStep returns -1, as the `bare`
    // object below shows.
    event.Dispatch(DOCUMENTEVENT_CREATEDCPOST, reinterpret_cast<HDC>(0x55), 0, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(event.PageStep(c.flag), c.expected);
    EXPECT_EQ(Names(event.sent), c.escapes);
    if (!event.sent.empty()) {
      // The caller's flag goes to the render side unchanged, as a single DWORD.
      EXPECT_EQ(event.sent[0].in, Dwords({DWORD(c.flag)}));
    }
  }
  // Without a device context there is no page step.
  Scripted<CDocEventPCLDQZ> bare(Model());
  EXPECT_EQ(bare.PageStep(0), -1);
  EXPECT_EQ(bare.Dispatch(DOCUMENTEVENT_ENDDOC, nullptr, 0, nullptr, 0, nullptr, nullptr), 1)
      << "a document neither started nor taken over";
  EXPECT_TRUE(bare.sent.empty());
}

// The header and footer pass draws the module's record on the job's
// context between header mode on and off, the item moved by a paper offset.
TEST(DocEventUnidrv, PageStepDrawsTheHeaderAndFooterRecord) {
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO bmi{};
  // A top-down picture (negative height) of 200 by 100 pixels with 3 bytes each. Rows are padded
  // to 4 bytes; 200 * 3 = 600 needs no padding, so the whole picture has 60,000 bytes.
  bmi.bmiHeader = BITMAPINFOHEADER{40, 200, -100, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP picture = CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(picture, nullptr);
  const size_t size = size_t(200 * 3 + 3) / 4 * 4 * 100;
  // Starts all white, so that a dark byte found afterwards must come from the drawing.
  std::memset(bits, 0xFF, size);
  HGDIOBJ old = SelectObject(dc, picture);

  std::vector<BYTE> info = Dwords({0, 0, 1});
  // Two rectangles of 200 by 100 behind the three DWORDs: 12 + 8 * 4 = 44 bytes, the length the
  // script reports as its result.
  const float rect[8] = {0, 0, 200, 100, 0, 0, 200, 100};
  info.resize(12 + sizeof rect);
  std::memcpy(info.data() + 12, rect, sizeof rect);
  Qvpf::HeaderFooterBlock block{};
  block.enabled = 1;
  // All six items are switched off before one is given a position. Any ink in the picture then
  // belongs to the user name.
  for (int16_t* p : {&block.userNamePosition, &block.userIdPosition, &block.docNamePosition,
                     &block.pageNumberPosition, &block.datePosition, &block.timePosition})
    *p = Qvpf::kHfNotPrinted;
  block.userNamePosition = 0x0101;
  // copy() writes no terminator; the name ends properly because the block was zeroed at its
  // definition. The limit of 63 leaves room for that zero in a field of 64.
  std::u16string(u"alice").copy(block.userName, 63);
  // The record has the fixed size of 768 bytes and carries the block at its start, with zeros
  // behind it.
  std::vector<BYTE> record(768);
  std::memcpy(record.data(), &block, sizeof block);

  Scripted<CDocEventPCLDQZ> event(Model({{"HFFontSize", "12"}, {"HFFont", "DejaVu Sans"}}));
  event.render = [&](const Sent& s) -> Answer {
    if (s.code == kEscPageInfo) return {44, info};
    if (s.code == 0x5006) return {1, record};
    if (s.code == 0x5008 || s.code == 0x5004) return {1, {}};
    return {};
  };
  event.Dispatch(DOCUMENTEVENT_CREATEDCPOST, dc, 0, nullptr, 0, nullptr, nullptr);
  EXPECT_EQ(event.PageStep(0), 1);
  // 0x5008 comes once before and once after the drawing. An early return between the two would
  // leave header mode on for the rest of the page.
  EXPECT_EQ(Names(event.sent), (std::vector<std::string>{"5001", "5006", "5008", "5004", "5008"}));
  // Counts colour bytes, not pixels, and asks merely for more than none, because the number
  // depends on how the font is rendered.
  size_t inked = 0;
  for (size_t i = 0; i < size; ++i) inked += static_cast<const BYTE*>(bits)[i] < 128;
  EXPECT_GT(inked, 0u) << "the user name is drawn";

  // Header mode refused: the pass fails, the mode still switched off.
  event.sent.clear();
  event.render = [&](const Sent& s) -> Answer {
    if (s.code == kEscPageInfo) return {44, info};
    if (s.code == 0x5006) return {1, record};
    return {};
  };
  EXPECT_EQ(event.PageStep(0), -1);
  // After the refusal there is no 0x5004, since nothing is positioned or drawn, but the second
  // 0x5008 is still sent.
  EXPECT_EQ(Names(event.sent), (std::vector<std::string>{"5001", "5006", "5008", "5008"}));
  // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
  // back first.
  SelectObject(dc, old);
  DeleteObject(picture);
  DeleteDC(dc);
}

using WatermarkModel = Qvpf::testing::WmTableModel;

// Every page start of a PostScript job hands the watermark's texts to the
// core: page set-up and page end, and on the first page the procedure.
TEST(DocEventPostScript, PagesCarryTheWatermarkTexts) {
  auto model = std::make_unique<WatermarkModel>();
  model->options = Qvpf::testing::DraftWatermarkOptions();
  // The area is looked up by the paper's keyword. Without this entry no watermark text is sent,
  // which the end of the test makes use of.
  model->attributes[{"PaperSize/A4", "ImageableArea"}] = {"292000", "5000", "206000", "4000"};
  model->font.lfHeight = 48;
  const char16_t face[] = u"DejaVu Sans";
  // sizeof counts the terminating zero too: 12 characters, 24 bytes, well within the 32 characters
  // of lfFaceName.
  std::memcpy(model->font.lfFaceName, face, sizeof face);
  // The event owns the model from the next line on. This pointer stays good as long as the event
  // lives and lets the test change settings in between.
  auto* table = model.get();
  Scripted<CDocEventPS> event(std::move(model));
  std::vector<BYTE> devmode = MakeDevmode(0);
  auto* dm = reinterpret_cast<DEVMODEW*>(devmode.data());
  dm->dmPrintQuality = 600;
  // Paper sizes in a DEVMODE are in tenths of a millimetre, so 2100 by 2970 is A4 and fits the
  // "PaperSize/A4" entry above.
  dm->dmPaperWidth = 2100;
  dm->dmPaperLength = 2970;
  ASSERT_EQ(event.LoadDevmode(dm, static_cast<DWORD>(devmode.size()), 0), devmode.size());

  std::vector<std::pair<WORD, WORD>> points;  // injection point, page
  std::string first;
  event.render = [&](const Sent& s) -> Answer {
    if (s.code == Qvpf::ZRWESC_PAGEDATA) {
      // The input of this escape has the injection point at byte 8, the page at byte 10 and the
      // text from byte 12. The text is read up to its first zero, so the sender must terminate it.
      WORD point, page;
      std::memcpy(&point, s.in.data() + 8, 2);
      std::memcpy(&page, s.in.data() + 10, 2);
      points.emplace_back(point, page);
      if (point == kPsInjectEndSetup) first = reinterpret_cast<const char*>(s.in.data() + 12);
    }
    return {};
  };
  EXPECT_EQ(event.Dispatch(DOCUMENTEVENT_STARTPAGE, nullptr, 0, nullptr, 0, nullptr, nullptr), 1);
  EXPECT_EQ(event.Dispatch(DOCUMENTEVENT_STARTPAGE, nullptr, 0, nullptr, 0, nullptr, nullptr), 1);
  // Pages count from 0. The procedure goes out once, with page 0, and page 1 relies on it, so it
  // brings just its two page texts.
  EXPECT_EQ(points, (std::vector<std::pair<WORD, WORD>>{{kPsInjectEndPageSetup, 0},
                                                       {kPsInjectEndSetup, 0},
                                                       {kPsInjectShowPage, 0},
                                                       {kPsInjectEndPageSetup, 1},
                                                       {kPsInjectShowPage, 1}}));
  EXPECT_NE(first.find("DrawWatermark"), std::string::npos) << first.substr(0, 200);

  // No watermark chosen, or a paper without its area: no texts.
  points.clear();
  table->attributes.clear();
  EXPECT_FALSE(event.SendPageWatermarkPS());
  table->options["wmName"] = "";
  EXPECT_FALSE(event.SendPageWatermarkPS());
  EXPECT_TRUE(points.empty());
}

// The DEVMODE is fetched in two calls, the first for the size and the second for the bytes. It is
// taken only if the size covers a public DEVMODE of 220 bytes and the second result repeats the
// first; 240 followed by 239 leaves the object without a copy.
TEST(DocEventBase, DevmodeTakenFromTheRenderSide) {
  const struct {
    const char* name;
    int size;
    int secondResult;
    bool loaded;
  } kCases[] = {
      {"below a public DEVMODE", 219, 219, false},
      {"a public DEVMODE", 220, 220, true},
      {"second answer differs", 240, 239, false},
      {"no answer", 0, 0, false},
      {"error", -1, -1, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Scripted<CDocEventPS> event(Model());
    // A size of 240 gives a driver part of 20 bytes. Sizes below 220 cannot be built by
    // MakeDevmode, where the difference would be negative, so a plain zero block takes its place.
    std::vector<BYTE> devmode = c.size >= 220 ? MakeDevmode(WORD(c.size - 220)) : std::vector<BYTE>(219, 0);
    int calls = 0;
    event.render = [&](const Sent& s) -> Answer {
      if (s.code != Qvpf::ZRWESC_QUERY) return {};
      EXPECT_EQ(DwordAt(s.in, 0), 4u) << "the PostScript core's query";
      // The first call answers with the size alone; the bytes follow on the second.
      return ++calls == 1 ? Answer{c.size, {}} : Answer{c.secondResult, devmode};
    };
    event.RefreshDevmode(0);
    EXPECT_EQ(!event.DevmodeCopy().empty(), c.loaded);
    if (c.loaded) {
      EXPECT_EQ(event.DevmodeCopy(), devmode);
    }
  }
}

TEST(DocEventBase, DevmodeSizesAreCheckedAgainstTheBytes) {
  Scripted<CDocEventPCLDQZ> event(Model());
  // 220 + 65535 bytes: a 16-bit sum would say 219.
  auto large = MakeDevmode(0xFFFF);
  EXPECT_EQ(event.LoadDevmode(reinterpret_cast<DEVMODEW*>(large.data()), static_cast<DWORD>(large.size()), 0),
            220u + 0xFFFF);
  EXPECT_EQ(event.DevmodeCopy().size(), large.size());
  // A driver part longer than the bytes there is refused; the held copy stays.
  auto shortOne = MakeDevmode(8);
  // The block states 220 + 8 = 228 bytes while the caller vouches for 224. The refusal is a return
  // of 0, and the size check after it shows that the earlier copy was not dropped.
  EXPECT_EQ(event.LoadDevmode(reinterpret_cast<DEVMODEW*>(shortOne.data()), 224, 0), 0u);
  EXPECT_EQ(event.DevmodeCopy().size(), large.size());
  auto tiny = MakeDevmode(0);
  // The dmSize field itself lies at offset 68, behind the 64 bytes of device name and two words,
  // so a structure of 10 bytes could not even contain it.
  reinterpret_cast<DEVMODEW*>(tiny.data())->dmSize = 10;
  EXPECT_EQ(event.LoadDevmode(reinterpret_cast<DEVMODEW*>(tiny.data()), 220, 0), 0u) << "dmSize below its own field";
  EXPECT_EQ(event.LoadDevmode(nullptr, 220, 0), 0u);
}

TEST(DocEventBase, HeldPrivatePartIsBoundedByTheHeldCopy) {
  // A PostScript DEVMODE whose core part (its size word at 114) puts the
  // driver's header 40 bytes before the end, claiming 4000 bytes.
  constexpr WORD kExtra = 400, kCore = kExtra - 40;
  std::vector<BYTE> devmode = MakeDevmode(kExtra);
  std::memcpy(devmode.data() + sizeof(DEVMODEW) + 114, &kCore, sizeof kCore);
  // With 400 bytes of driver part the block has 620 bytes; the driver's header starts at 220 + 360
  // = 580, and 40 bytes are left.
  const size_t at = sizeof(DEVMODEW) + kCore;
  const DWORD header[2] = {4000, 0x51565046};
  std::memcpy(devmode.data() + at, header, sizeof header);
  auto model = Model();
  auto* manager = model.get();
  Scripted<CDocEventPS> event(std::move(model));
  ASSERT_EQ(event.LoadDevmode(reinterpret_cast<DEVMODEW*>(devmode.data()), static_cast<DWORD>(devmode.size()), 0),
            devmode.size());
  // The pointer leads into the object's own copy, not into the caller's buffer, so it is valid
  // only while that copy is held unchanged.
  ASSERT_EQ(event.PrivatePart(), event.DevmodeCopy().data() + at);
  event.PrepareDataModel();
  EXPECT_EQ(manager->GetPrivateDevmode(), event.PrivatePart());
  // The manager is told the 40 bytes that really follow, not the 4000 the header claims. Passing
  // the claimed length on would let it read past the end of the copy.
  EXPECT_EQ(manager->GetPrivateDevmodeBytes(), 40u);
}

TEST(DocEventBase, SettingsPulledOncePerDocument) {
  auto model = Model();
  auto* table = model.get();
  Scripted<CDocEventPS> event(std::move(model));
  // The length is given because the text contains zeros, which would end a plain literal early.
  // Names and values alternate, each with its own zero, and one more zero ends the list: 7 + 3 + 7
  // + 4 + 1 = 22.
  const std::string pairs("Duplex\0On\0Staple\0Off\0\0", 22);
  event.render = [&](const Sent& s) -> Answer {
    if (s.code == Qvpf::ZRWESC_QUERY && DwordAt(s.in, 0) == Qvpf::kZrwQuerySettingsPairs)
      return {static_cast<int>(pairs.size()), std::vector<BYTE>(pairs.begin(), pairs.end())};
    return {};
  };
  event.Dispatch(DOCUMENTEVENT_STARTDOC, nullptr, 0, nullptr, 0, nullptr, nullptr);
  for (int page = 0; page < 3; ++page)
    EXPECT_EQ(event.Dispatch(DOCUMENTEVENT_STARTPAGE, nullptr, 0, nullptr, 0, nullptr, nullptr), 1);
  // Three page starts, yet each pair is written once. Pulling per page would give six entries
  // here.
  EXPECT_EQ(table->written, (std::vector<std::string>{"Duplex=On", "Staple=Off"}));
  EXPECT_EQ(event.PageIndex(), 3);
  // The next document pulls them again.
  event.Dispatch(DOCUMENTEVENT_STARTDOC, nullptr, 0, nullptr, 0, nullptr, nullptr);
  event.Dispatch(DOCUMENTEVENT_STARTPAGE, nullptr, 0, nullptr, 0, nullptr, nullptr);
  // Two entries from the first document and two from the second: STARTDOC makes the object ask
  // again.
  EXPECT_EQ(table->written.size(), 4u);
}

// The limit is counted in sheets, not pages, and a partly filled sheet counts as a whole one. With
// "4Up" 1000 pages are 250 sheets, and page 1001 begins sheet 251. "3Up" is no known layout and
// counts as one page per sheet.
TEST(DocEventBase, FaxHelperAfter250Sheets) {
  const struct {
    const char* nup;
    int pages;
    bool needed;
  } kCases[] = {{"4Up", 1000, false}, {"4Up", 1001, true}, {"None", 250, false},
                {"None", 251, true},  {"3Up", 251, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.nup) + " " + std::to_string(c.pages));
    Scripted<CDocEventPCLDQZ> event(Model({{"PDLKind", "RQTM"}, {"MultipleUp", c.nup}}));
    // Written straight into the record, so the case does not depend on the installed options that
    // SetupJobType looks at.
    event.Record().SetStringA(Qvpf::kJobType, "Fax");
    // The qualified call runs the base class's page counting alone and passes by any override in
    // the derived class.
    for (int page = 0; page < c.pages; ++page) event.CDocEvent::OnEndPage(0, nullptr, 0, nullptr);
    EXPECT_EQ(event.FaxHelperNeeded(), c.needed);
  }
}

// An unknown or empty keyword gives 1 and never 0, so the result can be used as a divisor.
TEST(DocEventBase, PagesPerSheet) {
  const std::pair<const char*, int> kCases[] = {{"2Up", 2},   {"4Up", 4},   {"6Up", 6}, {"8Up", 8},  {"9Up", 9},
                                                {"16Up", 16}, {"32Up", 32}, {"3Up", 1}, {"None", 1}, {"", 1}};
  for (const auto& [keyword, pages] : kCases) EXPECT_EQ(CDocEvent::PagesPerSheet(keyword), pages) << keyword;
}

}  // namespace

namespace {

// A job type whose equipment is missing falls back to "NormalPrint" instead of failing. Secure
// print accepts a hard disk or a RAM disk, a mailbox job needs the hard disk, and fax needs
// "Tolkit2". "Form" passes unchanged, and a setting that cannot be read counts as normal print.
TEST(DocEventJob, JobTypeSettledByTheInstalledOptions) {
  const struct {
    const char* name;
    std::map<std::string, std::string> options;
    const char* type;
  } kCases[] = {
      {"normal", {{"JobType", "NormalPrint"}}, "NormalPrint"},
      {"secure print with a disk", {{"JobType", "SecurePrint"}, {"HardDisk", "True"}}, "SecurePrint"},
      {"secure print on a RAM disk", {{"JobType", "SecurePrint"}, {"RamDisk", "True"}}, "SecurePrint"},
      {"secure print without storage", {{"JobType", "SecurePrint"}, {"HardDisk", "False"}}, "NormalPrint"},
      {"mailbox needs the disk", {{"JobType", "SaveToMailBox"}, {"RamDisk", "True"}}, "NormalPrint"},
      {"fax with the module", {{"JobType", "Fax"}, {"Tolkit2", "True"}}, "Fax"},
      {"fax without", {{"JobType", "Fax"}}, "NormalPrint"},
      {"another type passes", {{"JobType", "Form"}}, "Form"},
      {"unreadable", {}, "NormalPrint"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Scripted<CDocEventPCLDQZ> event(Model(c.options));
    EXPECT_TRUE(event.SetupJobType());
    EXPECT_STREQ(event.Record().GetStringA(Qvpf::kJobType), c.type);
    EXPECT_FALSE(event.JobTypeFixed());
  }
}

TEST(DocEventJob, SecurePrintSettingsReachTheJobData) {
  Scripted<CDocEventPCLDQZ> event(Model({{"JobType", "SecurePrint"},
                                         {"HardDisk", "True"},
                                         {"SecurePrintUserID", "alice"},
                                         {"SecurePrintPasscode", "4711"},
                                         {"MultipleUp", "4Up"}}));
  // The settings are checked in this event and reach the record that the next one sends, so both
  // are needed, in this order.
  event.Dispatch(DOCUMENTEVENT_STARTDOC, nullptr, 0, nullptr, 0, nullptr, nullptr);
  DWORD jobId = 9;
  EXPECT_EQ(event.Dispatch(DOCUMENTEVENT_STARTDOCPOST, nullptr, sizeof jobId, &jobId, 0, nullptr, nullptr), 1);
  const Sent& data = event.sent.back();
  ASSERT_EQ(data.code, Qvpf::ZRWESC_JOBDATA);
  // The stream read back by the record's own reader.
  const std::vector<BYTE> stream = Items(data.in).at(Qvpf::kItemJobInfo);
  Qvpf::JobInfoRecord read;
  ASSERT_TRUE(Qvpf::ReadJobInfoBlob(read, stream));
  EXPECT_STREQ(read.GetStringA(Qvpf::kJobType), "SecurePrint");
  EXPECT_STREQ(read.GetStringA(Qvpf::kSecurePrintUserId), "alice");
  EXPECT_STREQ(read.GetStringA(Qvpf::kSecurePrintPasscode), "4711");
  // The number comes from the keyword "4Up".
  EXPECT_EQ(read.GetWord(Qvpf::kNupCount), 4);
  EXPECT_EQ(read.GetFieldSize(Qvpf::kJobId), 4u);
  // No setting in the table supplies a user name, so the test can ask only that there is one.
  EXPECT_STRNE(read.GetStringA(Qvpf::kUserName), "");
}

}  // namespace

namespace {

TEST(DocEventPrompts, ChecksAnsweredBySettings) {
  const std::map<std::string, std::string> secure = {
      {"JobType", "SecurePrint"}, {"HardDisk", "True"}, {"SecurePrintUserID", "alice"}};
  auto with = [&](std::map<std::string, std::string> more) {
    // Works on a copy, and the later entries win: the case without a user ID replaces "alice" by
    // an empty text while `secure` stays as it is for the other rows.
    auto all = secure;
    for (auto& [k, v] : more) all[k] = v;
    return all;
  };
  // Box style 48 is a warning with OK alone, 65 an information box with OK and Cancel. The first
  // refuses the job whatever is pressed; the second leaves a choice: OK turns the job into a
  // normal print and lets it go on, Cancel ends it with -1 and keeps its type.
  const struct {
    const char* name;
    std::map<std::string, std::string> options;
    int boxAnswer;  // 0: no box expected
    UINT boxStyle;
    int result;
    const char* type;
  } kCases[] = {
      {"secure print with user and passcode", with({{"SecurePrintPasscode", "4711"}}), 0, 0, 1, "SecurePrint"},
      {"no user ID", with({{"SecurePrintUserID", ""}, {"SecurePrintPasscode", "4711"}}), IDOK, 48, -1, "SecurePrint"},
      {"short passcode printed as a normal job",
       with({{"SecurePrintPasscode", "12"}, {"MinDigitPasscode", "4"}}), IDOK, 65, 1, "NormalPrint"},
      {"short passcode cancelled", with({{"SecurePrintPasscode", "12"}, {"MinDigitPasscode", "4"}}), IDCANCEL, 65,
       -1, "SecurePrint"},
      {"sample print needs no passcode", {{"JobType", "SamplePrint"}, {"RamDisk", "True"}, {"SecurePrintUserID", "a"}},
       0, 0, 1, "SamplePrint"},
      // Without a description no constraint handler is made: nothing is asked.
      {"user details without a description",
       {{"AccountingSystem", "Standard"}, {"AccountMode", "User"}, {"AccountPopup_User", "On"}}, 0, 0, 1,
       "NormalPrint"},
      {"fax recipients only a dialog can give", {{"JobType", "Fax"}, {"Tolkit2", "True"}}, 0, 0, -1, "Fax"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    velwin::msgbox::ClearRecords();
    // The policy refers to the loop's current case and is global, so it is set anew in each round
    // and taken away after the loop, before the table goes out of scope.
    velwin::msgbox::SetPolicy([&](const velwin::msgbox::Record&) { return c.boxAnswer; });
    Scripted<CDocEventPCLDQZ> event(Model(c.options));
    EXPECT_EQ(event.Dispatch(DOCUMENTEVENT_STARTDOC, nullptr, 0, nullptr, 0, nullptr, nullptr), c.result);
    EXPECT_STREQ(event.Record().GetStringA(Qvpf::kJobType), c.type);
    const auto boxes = velwin::msgbox::Records();
    // No box does not mean success: the fax row fails without one, because it needs a dialog for
    // its recipients.
    if (c.boxAnswer == 0) {
      EXPECT_TRUE(boxes.empty());
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].type, c.boxStyle);
    }
  }
  velwin::msgbox::SetPolicy({});
}

}  // namespace

namespace {

// The settings a job type needs, checked at STARTDOC after the prompts:
// which refuse the job (with a warning) and which pass.
TEST(DocEventChecks, JobSettingsAtStartDoc) {
  const std::map<std::string, std::string> popupOff = {{"AccountMode", "User"}, {"AccountPopup_User", "Off"}};
  // Takes the base by value, so `popupOff` is not altered from row to row.
  auto plus = [](std::map<std::string, std::string> base, std::map<std::string, std::string> more) {
    for (auto& [k, v] : more) base[k] = v;
    return base;
  };
  // The rows come in near pairs that differ in what decides the outcome. A mailbox number of "0"
  // is refused while "00" and an empty one pass. A billing password is measured only when there is
  // a billing ID and the account selection is not "UserID_AccountID".
  const struct {
    const char* name;
    std::map<std::string, std::string> options;
    int result;
  } kCases[] = {
      {"mailbox number 0", {{"JobType", "SaveToMailBox"}, {"HardDisk", "True"}, {"MailboxNumber", "0"}}, -1},
      {"mailbox number 00", {{"JobType", "SaveToMailBox"}, {"HardDisk", "True"}, {"MailboxNumber", "00"}}, 1},
      {"mailbox number empty", {{"JobType", "SaveToMailBox"}, {"HardDisk", "True"}, {"MailboxNumber", ""}}, 1},
      {"manual retrieval without a document name",
       {{"JobType", "SaveToMailBox"}, {"HardDisk", "True"}, {"RetrieveDocType", "Manual"}, {"RetrieveDocName", ""}},
       -1},
      {"manual retrieval with a document name",
       {{"JobType", "SaveToMailBox"}, {"HardDisk", "True"}, {"RetrieveDocType", "Manual"}, {"RetrieveDocName", "d"}},
       1},
      {"pop-up on checks no account setting", {{"AccountMode", "User"}, {"AccountPopup_User", "On"}}, 1},
      {"pop-up off, no owner, account choice", plus(popupOff, {{"SelectAccountingID", "Other"}}), -1},
      {"pop-up off, no owner, no account choice", plus(popupOff, {{"SelectAccountingID", "None"}}), 1},
      {"pop-up off, owner entered",
       plus(popupOff, {{"SelectAccountingID", "Other"},
                       {"SpecifyJobOwnerName_User", "EnterName"},
                       {"JobOwnerName_User", "bob"}}),
       1},
      {"pop-up off, login name as owner", plus(popupOff, {{"SelectAccountingID", "Other"}, {"JobOwnerName_LoginName", "u"}}),
       1},
      {"billing password too short",
       plus(popupOff, {{"SelectAccountingID", "None"}, {"BillingID_User", "77"}, {"BillingIDPassword_User", "12"},
                       {"MinDigitPasscode", "4"}}),
       -1},
      {"billing password long enough",
       plus(popupOff, {{"SelectAccountingID", "None"}, {"BillingID_User", "77"}, {"BillingIDPassword_User", "1234"},
                       {"MinDigitPasscode", "4"}}),
       1},
      {"no billing ID, no password check",
       plus(popupOff, {{"SelectAccountingID", "None"}, {"BillingIDPassword_User", "1"}, {"MinDigitPasscode", "4"}}), 1},
      {"user and account IDs, no password check",
       plus(popupOff, {{"SelectAccountingID", "None"}, {"AccountIDSelection", "UserID_AccountID"},
                       {"BillingID_User", "77"}, {"BillingIDPassword_User", "1"}, {"MinDigitPasscode", "4"}}),
       1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    velwin::msgbox::ClearRecords();
    velwin::msgbox::SetPolicy([](const velwin::msgbox::Record&) { return IDOK; });
    Scripted<CDocEventPCLDQZ> event(Model(c.options));
    EXPECT_EQ(event.Dispatch(DOCUMENTEVENT_STARTDOC, nullptr, 0, nullptr, 0, nullptr, nullptr), c.result);
    const auto boxes = velwin::msgbox::Records();
    // Ties the box to the outcome: a refused job gives exactly one warning, an accepted one none.
    // The policy answers OK, which shows that OK does not rescue the job.
    ASSERT_EQ(boxes.size(), c.result == 1 ? 0u : 1u);
    for (const auto& box : boxes) EXPECT_EQ(box.type, 48u);
  }
  velwin::msgbox::SetPolicy({});
}

// The output method's text in the job information: the option's display
// name, else the other feature's, else empty.
TEST(DocEventChecks, OutputMethodText) {
  auto model = Model({{"OutputMethod", "Tray"}});
  // A key with a slash names an option of a feature; a key without one, as in the next case, names
  // the feature itself.
  model->displayNames["OutputMethod/Tray"] = u"Output tray";
  Scripted<CDocEventPCLDQZ> event(std::move(model));
  event.SetOutputMethodText();
  WCHAR text[64] = {};
  // The size is passed in bytes, 128 here, not in characters.
  ASSERT_TRUE(event.Record().GetStringW(Qvpf::kOutputMethodText, text, sizeof text));
  EXPECT_EQ(std::u16string(text), u"Output tray");

  auto other = Model();
  other->displayNames["OutputMethod_Oskel"] = u"Finisher";
  // A decoy: this model has no "OutputMethod" setting, so the option's name must not be used even
  // though the table has one.
  other->displayNames["OutputMethod/Tray"] = u"not this";
  Scripted<CDocEventPCLDQZ> fallback(std::move(other));
  fallback.SetOutputMethodText();
  EXPECT_STREQ(fallback.Record().GetStringA(Qvpf::kOutputMethodText), "Finisher");

  Scripted<CDocEventPCLDQZ> none(Model());
  none.SetOutputMethodText();
  EXPECT_STREQ(none.Record().GetStringA(Qvpf::kOutputMethodText), "");
}

}  // namespace

namespace {

// The two minimums of "MinDigitPasscode": the secure-print passcode takes
// only "0" to "12" (anything else asks for none), the billing password the
// keyword's leading digits.
TEST(DocEventChecks, PasscodeAndBillingPasswordMinimums) {
  // "13" and "07" separate the two readings: as passcode minimum they are not in the accepted list
  // and give 0, as billing minimum they give 13 and 7. "4x" gives 4 by its leading digit, and "x4"
  // has none and gives 0.
  const struct {
    const char* keyword;  // null: no such setting
    int passcodeMinimum;
    int billingMinimum;
  } kCases[] = {
      {"12", 12, 12}, {"13", 0, 13}, {"07", 0, 7}, {"4x", 0, 4}, {"x4", 0, 0}, {nullptr, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.keyword ? c.keyword : "(unreadable)");
    // Cancel is what makes a short passcode visible as -1. With OK the job would go on as a normal
    // print and return 1, and the test could not tell it from an accepted passcode.
    velwin::msgbox::SetPolicy([](const velwin::msgbox::Record&) { return IDCANCEL; });
    // A length just below and at each minimum: the job fails below it only
    // (a secure-print job needs one digit at least).
    for (int length : {c.passcodeMinimum - 1, std::max(1, c.passcodeMinimum)}) {
      // For a minimum of 0 the lengths are -1 and 1, and the first is skipped. For 12 they are 11,
      // which fails, and 12, which passes.
      if (length < 1) continue;
      std::map<std::string, std::string> options = {{"JobType", "SecurePrint"},
                                                     {"HardDisk", "True"},
                                                     {"SecurePrintUserID", "alice"},
                                                     {"SecurePrintPasscode", std::string(size_t(length), '7')}};
      if (c.keyword) options["MinDigitPasscode"] = c.keyword;
      Scripted<CDocEventPCLDQZ> event(Model(options));
      EXPECT_EQ(event.Dispatch(DOCUMENTEVENT_STARTDOC, nullptr, 0, nullptr, 0, nullptr, nullptr),
                length < c.passcodeMinimum ? -1 : 1)
          << "passcode of " << length;
    }
    for (int length : {c.billingMinimum - 1, c.billingMinimum}) {
      // Unlike the passcode, the billing password may be empty: a minimum of 0 is tried with
      // length 0 and must pass.
      if (length < 0) continue;
      std::map<std::string, std::string> options = {{"AccountMode", "User"},
                                                     {"AccountPopup_User", "Off"},
                                                     {"SelectAccountingID", "None"},
                                                     {"BillingID_User", "77"},
                                                     {"BillingIDPassword_User", std::string(size_t(length), '5')}};
      if (c.keyword) options["MinDigitPasscode"] = c.keyword;
      Scripted<CDocEventPCLDQZ> event(Model(options));
      EXPECT_EQ(event.Dispatch(DOCUMENTEVENT_STARTDOC, nullptr, 0, nullptr, 0, nullptr, nullptr),
                length < c.billingMinimum ? -1 : 1)
          << "billing password of " << length;
      // This method gives the billing reading of the keyword, 13 for "13", and not the passcode's
      // 0.
      EXPECT_EQ(event.GetPasscodeMinDigits(), c.billingMinimum);
    }
  }
  velwin::msgbox::SetPolicy({});
}

}  // namespace

namespace {

// The credential tool's answer in the job information: flag bit 31, the
// tool's user, account and password text in the owner's parts, no billing;
// the event object keeps no copy once the record is filled.
class ToolAnswered : public Scripted<CDocEventPCLDQZ> {
 public:
  using Scripted::Scripted;
  // Puts the answer where the tool's result is kept, without running the tool. copy() adds no
  // terminator, so the buffers have to be zero beforehand, and each text must fit its field
  // because its full length is written.
  void Answer(const std::u16string& user, const std::u16string& password, const std::u16string& account) {
    credentialsFromTool_ = true;
    user.copy(toolCredentials_.userId, user.size());
    password.copy(toolCredentials_.password, password.size());
    account.copy(toolCredentials_.accountId, account.size());
  }
};

// A part's offset is in bytes, its length in characters. The text ends at the first zero; a part
// filled to its last character has none, and then the whole part is returned.
std::u16string PartText(const std::vector<BYTE>& block, const Qvpf::AccountBlockPart& part) {
  std::u16string text(part.units, u'\0');
  std::memcpy(text.data(), block.data() + part.offset, part.units * sizeof(char16_t));
  return text.substr(0, text.find(u'\0'));
}

TEST(DocEventAccounting, ToolCredentialsFillTheAccountBlockAndAreWiped) {
  // A billing ID is set on purpose: the tool's answer must win over it and leave the billing part
  // of the block empty.
  ToolAnswered event(Model({{"BillingID_User", "77"}, {"AccountMode", "User"}}));
  const std::u16string sealed(172, u'Q');  // the longest encrypted text
  event.Answer(u"ann", sealed, u"acct9");
  // Called directly, without the document events, since filling the record is the step that also
  // wipes the credentials.
  ASSERT_TRUE(event.FillJobInfo(9));
  std::vector<BYTE> block(Qvpf::kAccountBlockSize);
  ASSERT_TRUE(event.Record().GetAccountBlock(block.data()));
  DWORD flags = 0;
  std::memcpy(&flags, block.data(), sizeof flags);
  EXPECT_NE(flags & Qvpf::kAccountFlagFromTool, 0u);
  EXPECT_EQ(PartText(block, Qvpf::kAccountJobOwnerName), u"ann");
  EXPECT_EQ(PartText(block, Qvpf::kAccountAccountId), u"acct9");
  EXPECT_EQ(PartText(block, Qvpf::kAccountJobOwnerPassword), sealed);
  EXPECT_EQ(PartText(block, Qvpf::kAccountBillingId), u"");
  const auto& kept = event.ToolCredentials();
  const auto* bytes = reinterpret_cast<const BYTE*>(&kept);
  // Checks the whole structure byte by byte, not just the first character of each text, so that
  // remains behind an early zero would be found as well.
  EXPECT_TRUE(std::all_of(bytes, bytes + sizeof kept, [](BYTE b) { return b == 0; }));
}

}  // namespace
