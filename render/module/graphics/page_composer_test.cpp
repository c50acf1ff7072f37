// The page composer: the command records it writes (read back record by
// record from a dump file), the cache, the idle modes and the library calls
// of direct mode.
#include "module/graphics/page_composer.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "module/graphics/graphics_session.h"
#include "module/output/command_reader.h"
#include "module/output/output_state.h"
#include "module/output/page_index.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's allocator takes malloc's place, so it is asked.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace composer_test {

// Bytes the process holds allocated now.
size_t AllocatedBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

using Bytes = std::vector<uint8_t>;

// Record bytes as the player reads them.
struct Expect {
  Bytes bytes;
  Expect& Op(const char (&letters)[3]) { return Byte(static_cast<uint8_t>(letters[0])).Byte(static_cast<uint8_t>(letters[1])); }
  Expect& Byte(uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  Expect& Word(int v) { return Byte(static_cast<uint8_t>(v >> 8)).Byte(static_cast<uint8_t>(v)); }
  Expect& Long(uint32_t v) { return Word(static_cast<int>(v >> 16)).Word(static_cast<int>(v & 0xFFFF)); }
  Expect& Real(float v) { return Long(std::bit_cast<uint32_t>(v)); }
  Expect& Raw(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + n);
    return *this;
  }
};

// The library calls of direct mode, as text.
std::vector<std::string> g_calls;
int g_failWidth = -1;  // SetLineWidth of this width fails

RQFunctionTable FakeLibrary() {
  RQFunctionTable t;
  t.Finalize = [](RQ_Handle*) { return 0; };
  t.SetLineWidth = [](RQ_Handle*, float w) {
    g_calls.push_back("SetLineWidth " + std::to_string(w));
    return static_cast<int>(w) == g_failWidth ? -1 : 0;
  };
  t.SetSolidColor = [](RQ_Handle*, int16_t target, int16_t space, const uint8_t* c) {
    g_calls.push_back("SetSolidColor " + std::to_string(target) + " " + std::to_string(space) + " " +
                      std::to_string(c[0]));
    return 0;
  };
  t.DrawImage = [](RQ_Handle*, float, float, float, float, float, float, float, float, int16_t width, int16_t height,
                   int mask, int, int, int image, int16_t, int16_t, uint16_t, uint16_t, const uint8_t*, int16_t,
                   int16_t, int16_t, uint32_t length, const uint8_t*, const uint8_t* data, const char*) {
    g_calls.push_back("DrawImage " + std::to_string(width) + "x" + std::to_string(height) + " mask " +
                      std::to_string(mask) + " image " + std::to_string(image) + " " + std::to_string(length) +
                      " bytes, last " + std::to_string(data[length - 1]));
    return 0;
  };
  t.MovePoint = [](RQ_Handle*, float x, float y) {
    g_calls.push_back("MovePoint " + std::to_string(x) + " " + std::to_string(y));
    return 0;
  };
  t.StartJob = [](RQ_Handle*, uint16_t mode) {
    g_calls.push_back("StartJob " + std::to_string(mode));
    return 0;
  };
  t.SetRasterSmoothingMode = [](RQ_Handle*, int16_t mode, uint8_t) {
    g_calls.push_back("SetRasterSmoothingMode " + std::to_string(mode));
    return 0;
  };
  t.SetGraphicsMode = [](RQ_Handle*, int16_t fill, int16_t line) {
    g_calls.push_back("SetGraphicsMode " + std::to_string(fill) + " " + std::to_string(line));
    return 0;
  };
  return t;
}

class PageComposerTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root() / "c" / "out");
    g_calls.clear();
    g_failWidth = -1;
    auto* session = new GraphicsSessionBlock();
    session->output = std::make_unique<RQ_OutputParam>();
    std::memset(session->output.get(), 0, sizeof(RQ_OutputParam));
    session->output->size = sizeof(RQ_OutputParam);
    session->output->libraryPath[0] = 'v';
    session->pageParam.size = 48;
    session->pageSize.width = 4960;
    state_.session = session;
    composer_.output = &state_;
  }

  // Direct mode through the fake library.
  void UseFakeLibrary() {
    state_.session->functions = std::make_unique<RQFunctionTable>(FakeLibrary());
    static int handle;
    state_.session->handle = reinterpret_cast<RQ_Handle*>(&handle);
  }

  Bytes DumpBytes() {
    std::ifstream in(velwin::HostPath(dump_), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }

  OutputState state_;
  PageComposer composer_;
  const std::u16string dump_ = u"C:\\out\\page.dump";
};

struct Step {
  const char* name;
  std::function<int(PageComposer*)> call;
  Bytes record;  // empty: the call writes nothing
};

std::vector<Step> Steps() {
  static const uint8_t kRgb[3] = {1, 2, 3};
  static const uint8_t kGrey[3] = {0x80, 0, 0};
  static const uint8_t kPattern[4] = {9, 8, 7, 6};
  static const float kDashes[2] = {3.0f, 1.5f};
  static const FixPoint kLine[2] = {{0x20, 0x30}, {-0x40, 0x7FFF0}};
  static uint8_t glyph[12] = {1, 2, 3, 4, 12, 0, 0, 0, 0xA, 0xB, 0xC, 0xD};
  static const float kEllipse[6] = {10, 20, 5, 6, 0, 90};
  static ComposerImageHeader image = [] {
    ComposerImageHeader h;
    h.x = 1;
    h.y = 2;
    h.matrix = {10, 0, 0, 10, 0, 0};
    h.width = 10;
    h.height = 10;
    h.imageKind = 2;
    h.colourFormat = 3;
    h.imageFlag = 1;
    h.bitsPerComponent = 8;
    h.dataLength = 100;
    return h;
  }();
  const Bytes sixty(60, 0x60), forty(40, 0x40);
  return {
      {"integral line width as a word", [](PageComposer* c) { return ComposerSetLineWidth(c, 2.0f); },
       Expect().Op("AD").Word(2).bytes},
      {"the same width again is cached", [](PageComposer* c) { return ComposerSetLineWidth(c, 2.0f); }, {}},
      {"fractional line width as a real", [](PageComposer* c) { return ComposerSetLineWidth(c, 2.5f); },
       Expect().Op("Ad").Long(0x40200000).bytes},
      {"clip beyond 16 bits as reals", [](PageComposer* c) { return ComposerSetRectangleClip(c, 0, 0, 40000, 100); },
       Expect().Op("Ab").Real(0).Real(0).Real(40000).Real(100).bytes},
      {"clip within 16 bits as words", [](PageComposer* c) { return ComposerSetRectangleClip(c, -1, 0, 10, 20); },
       Expect().Op("AB").Word(-1).Word(0).Word(10).Word(20).bytes},
      {"28.4 point with a fraction", [](PageComposer* c) { return ComposerMovePoint(c, {0x25, 0x40}); },
       Expect().Op("Bb").Real(2.3125f).Real(4.0f).bytes},
      {"whole 28.4 point", [](PageComposer* c) { return ComposerMovePoint(c, {0x20, 0x40}); },
       Expect().Op("BB").Word(2).Word(4).bytes},
      {"RGB solid colour", [](PageComposer* c) { return ComposerSetSolidColor(c, 2, 4, kRgb); },
       Expect().Op("AM").Byte(2).Byte(4).Byte(1).Byte(2).Byte(3).bytes},
      {"the same colour is cached", [](PageComposer* c) { return ComposerSetSolidColor(c, 2, 4, kRgb); }, {}},
      {"raster pattern", [](PageComposer* c) { return ComposerSetRasterPattern(c, 0, 0, 2, 4, 2, 2, 4, kPattern); },
       Expect().Op("AP").Word(0).Word(0).Byte(2).Byte(4).Byte(8).Word(2).Word(2).Byte(1).Long(4).Raw(kPattern, 4).bytes},
      {"the same raster pattern is cached",
       [](PageComposer* c) { return ComposerSetRasterPattern(c, 0, 0, 2, 4, 2, 2, 4, kPattern); }, {}},
      {"after a pattern the colour is sent again", [](PageComposer* c) { return ComposerSetSolidColor(c, 2, 4, kRgb); },
       Expect().Op("AM").Byte(2).Byte(4).Byte(1).Byte(2).Byte(3).bytes},
      {"grey colour is one byte", [](PageComposer* c) { return ComposerSetSolidColor(c, 1, 3, kGrey); },
       Expect().Op("AM").Byte(1).Byte(3).Byte(0x80).bytes},
      {"pattern background writes nothing",
       [](PageComposer* c) { return ComposerSetPatternBackground(c, 2, 3, 1, kGrey); }, {}},
      {"hatch at word coordinates", [](PageComposer* c) { return ComposerSetHatchPattern(c, 5, 6, 2, 4, 0x13, kRgb); },
       Expect().Op("AN").Word(5).Word(6).Byte(2).Byte(4).Byte(1).Byte(2).Byte(3).Byte(0x13).Byte(2).Byte(3).Byte(0x80)
           .bytes},
      {"hatch beyond 16 bits",
       [](PageComposer* c) { return ComposerSetHatchPattern(c, 40000, 6, 2, 4, 0x13, kRgb); },
       Expect().Op("An").Real(40000).Real(6).Byte(2).Byte(4).Byte(1).Byte(2).Byte(3).Byte(0x13).Byte(2).Byte(3)
           .Byte(0x80).bytes},
      {"user dashes are real", [](PageComposer* c) { return ComposerSetLineType(c, 6, 0.0f, 2, kDashes); },
       Expect().Op("Ah").Byte(6).Real(0).Byte(2).Real(3).Real(1.5f).bytes},
      {"a style after dashes is always sent", [](PageComposer* c) { return ComposerSetLineType(c, 2, 0.0f, 0, nullptr); },
       Expect().Op("AH").Byte(2).bytes},
      {"the same style is cached", [](PageComposer* c) { return ComposerSetLineType(c, 2, 0.0f, 0, nullptr); }, {}},
      {"integral miter limit as a byte", [](PageComposer* c) { return ComposerSetMiterLimit(c, 10.0f); },
       Expect().Op("AG").Byte(10).bytes},
      {"miter limit above a byte", [](PageComposer* c) { return ComposerSetMiterLimit(c, 200.0f); },
       Expect().Op("Ag").Real(200).bytes},
      {"empty Bezier record", [](PageComposer* c) { return ComposerAddBezierPath(c, 0, nullptr); },
       Expect().Op("Bu").Word(0).bytes},
      {"line path in words", [](PageComposer* c) { return ComposerAddLinePath(c, 2, kLine); },
       Expect().Op("BP").Word(2).Word(2).Word(3).Word(-4).Word(0x7FFF).bytes},
      {"path paint", [](PageComposer* c) { return ComposerDrawPath(c); }, Expect().Op("BD").bytes},
      {"ellipse arc", [](PageComposer* c) { return ComposerDrawEllipseArc(c, kEllipse); },
       Expect().Op("Cc").Real(10).Real(20).Real(5).Real(6).Real(0).Real(90).bytes},
      {"image header", [](PageComposer* c) { return ComposerDrawImage(c, image); },
       Expect().Op("Cq").Real(1).Real(2).Real(10).Real(0).Real(0).Real(10).Real(0).Real(0).Word(10).Word(10).Byte(1)
           .Byte(2).Byte(3).Byte(1).Byte(8).Byte(0).Long(100).bytes},
      {"image data, first piece", [sixty](PageComposer* c) { return ComposerImageData(c, sixty.data(), 60); }, sixty},
      {"image data, second piece", [forty](PageComposer* c) { return ComposerImageData(c, forty.data(), 40); }, forty},
      {"job start", [](PageComposer* c) { return ComposerStartJob(c, 2, 2); },
       Expect().Op("EA").Byte(0x92).Word(2).Word(0).bytes},
      {"graphics mode", [](PageComposer* c) { return WriteGraphicsMode(c, 1, 1); }, Expect().Op("FF").Byte(5).bytes},
      {"pattern resolution", [](PageComposer* c) { return ComposerSetPatternResolution(c, 300); },
       Expect().Op("FA").Byte(1).Word(300).bytes},
      {"glyph as data", [](PageComposer* c) { return ComposerDrawDataFont(c, 1.5f, 2.0f, 65, glyph); },
       Expect().Op("DE").Real(1.5f).Real(2).Long(65).Raw(glyph, 12).bytes},
      {"show page", [](PageComposer* c) { return ComposerShowPage(c); }, Expect().Op("FB").bytes},
      {"end page", [](PageComposer* c) { return ComposerEndPage(c); }, Expect().Op("ED").bytes},
      {"end job", [](PageComposer* c) { return ComposerEndJob(c); }, Expect().Op("EB").bytes},
  };
}

// A page written in dump mode and read back, record by record, through
// the page store's command reader.
TEST_F(PageComposerTest, DumpModeRecordsReadBackAsTheComposerCallsWrote) {
  ASSERT_EQ(OpenDumpFile(&state_, dump_.c_str()), 0);
  ASSERT_EQ(state_.mode, kOutputDump);
  const std::vector<Step> steps = Steps();
  Bytes expected;
  for (const Step& step : steps) {
    ASSERT_EQ(step.call(&composer_), 0) << step.name;
    expected.insert(expected.end(), step.record.begin(), step.record.end());
  }
  ASSERT_EQ(WriteStartPage(&composer_), 0);
  ASSERT_EQ(CloseDumpFile(&state_), 0);
  const Bytes dump = DumpBytes();
  ASSERT_EQ(dump.size(), expected.size() + 2 + 48 + 552 + 20);

  // The dump into a stored page, read back with the reader.
  OutputState store;
  store.mode = kOutputDirect;
  ASSERT_EQ(CreatePageIndex(&store, 1, kStoredPageInfoSize, 1), 0);
  ASSERT_EQ(BeginStoredPage(&store, 1), 0);
  ASSERT_EQ(OutputWriteBytes(&store, static_cast<uint32_t>(dump.size()), dump.data()), static_cast<int>(dump.size()));
  ASSERT_EQ(EndStoredPage(&store), 0);
  ASSERT_EQ(BeginReadStoredPage(&store, 1), 0);
  std::vector<uint8_t> buffer(kCommandChunkSize);
  CommandReader reader;
  reader.buffer = buffer.data();
  reader.bufferSize = kCommandChunkSize;
  reader.state = &store;
  for (const Step& step : steps) {
    if (step.record.empty()) continue;
    Bytes got(step.record.size());
    ASSERT_EQ(ReadCommandBytes(&reader, got.data(), static_cast<uint32_t>(got.size())), 0) << step.name;
    EXPECT_EQ(got, step.record) << step.name;
  }
  uint16_t opcode = 0;
  ASSERT_EQ(ReadCommandWord(&reader, &opcode), 0);
  EXPECT_EQ(opcode, 0x4563);  // "Ec"
  Bytes blocks(48 + 552 + 20);
  ASSERT_EQ(ReadCommandBytes(&reader, blocks.data(), static_cast<uint32_t>(blocks.size())), 0);
  EXPECT_EQ(std::memcmp(blocks.data(), &state_.session->pageParam, 48), 0);
  EXPECT_EQ(std::memcmp(blocks.data() + 48, state_.session->output.get(), 552), 0);
  EXPECT_EQ(std::memcmp(blocks.data() + 600, &state_.session->pageSize, 20), 0);
  uint8_t byte = 0;
  EXPECT_EQ(ReadCommandByte(&reader, &byte), -1);
  EXPECT_EQ(reader.endStatus, kReaderEndOfData);
}

TEST_F(PageComposerTest, IdleModesSucceedWithoutOutput) {
  for (int16_t mode : {kOutputNone, kOutputDumpRaw}) {
    state_.mode = mode;
    for (const Step& step : Steps()) EXPECT_EQ(step.call(&composer_), 0) << step.name << " in mode " << mode;
    EXPECT_EQ(state_.bufferFill, 0u);
  }
  EXPECT_EQ(ComposerShowPage(nullptr), -1);
}

// Direct mode collects an image's data before the library draws it.
TEST_F(PageComposerTest, DirectModeDrawsAnImageOnceItsDataIsComplete) {
  UseFakeLibrary();
  state_.mode = kOutputDirect;
  ComposerImageHeader header;
  header.width = header.height = 10;
  header.imageKind = 2;
  header.dataLength = 100;
  ASSERT_EQ(ComposerDrawImage(&composer_, header), 0);
  const Bytes sixty(60, 1), forty(40, 2);
  ASSERT_EQ(ComposerImageData(&composer_, sixty.data(), 60), 0);
  EXPECT_TRUE(g_calls.empty());
  ASSERT_EQ(ComposerImageData(&composer_, forty.data(), 40), 0);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"DrawImage 10x10 mask 0 image 1 100 bytes, last 2"}));
  EXPECT_EQ(ComposerImageData(&composer_, forty.data(), 1), -1);  // no header waits
  // Data beyond the promise fails and drops the pending image.
  ASSERT_EQ(ComposerDrawImage(&composer_, header), 0);
  EXPECT_EQ(ComposerImageData(&composer_, Bytes(101).data(), 101), -1);
  EXPECT_EQ(ComposerImageData(&composer_, sixty.data(), 60), -1);
  EXPECT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(state_.bufferFill, 0u);
}

// The size a header announces comes from the application (the direct-image
// escape passes it on): memory follows the data that arrive, not the promise.
TEST_F(PageComposerTest, DirectModeHoldsOnlyTheImageDataThatArrived) {
  UseFakeLibrary();
  state_.mode = kOutputDirect;
  ComposerImageHeader header;
  header.width = header.height = 10;
  header.imageKind = 2;
  header.dataLength = 0x7FFFFF00u;
  const size_t before = AllocatedBytes();
  ASSERT_EQ(ComposerDrawImage(&composer_, header), 0);
  const Bytes some(4096, 3);
  ASSERT_EQ(ComposerImageData(&composer_, some.data(), some.size()), 0);
  EXPECT_LT(AllocatedBytes() - before, size_t{16} << 20);
  EXPECT_TRUE(g_calls.empty());
  ComposerCancelImage(&composer_);
}

// A given-up image leaves nothing in recorded output, and a record never
// stands without its data: an image whose data come after other drawing
// is written whole where its last piece came, as direct mode draws it
// there; direct mode drops a given-up image.
TEST_F(PageComposerTest, AnImageIsRecordedOnlyWithAllItsData) {
  ASSERT_EQ(OpenDumpFile(&state_, dump_.c_str()), 0);
  ComposerMaskHeader mask;
  mask.width = 8;
  mask.height = 10;
  mask.dataLength = 10;
  ASSERT_EQ(ComposerDrawImageMask(&composer_, mask), 0);
  const Bytes four(4, 0xAB), six(6, 0xCD);
  ASSERT_EQ(ComposerImageData(&composer_, four.data(), 4), 0);
  ASSERT_EQ(ComposerCancelImage(&composer_), 0);
  EXPECT_EQ(ComposerImageData(&composer_, four.data(), 1), -1);
  ASSERT_EQ(ComposerInitClip(&composer_), 0);
  // Announced far beyond what comes: nothing is written for it.
  mask.dataLength = 100000000;
  ASSERT_EQ(ComposerDrawImageMask(&composer_, mask), 0);
  ASSERT_EQ(ComposerImageData(&composer_, four.data(), 4), 0);
  ASSERT_EQ(ComposerCancelImage(&composer_), 0);
  // Drawing between two pieces of one image.
  mask.dataLength = 10;
  ASSERT_EQ(ComposerDrawImageMask(&composer_, mask), 0);
  ASSERT_EQ(ComposerImageData(&composer_, four.data(), 4), 0);
  ASSERT_EQ(ComposerClipPath(&composer_), 0);
  ASSERT_EQ(ComposerImageData(&composer_, six.data(), 6), 0);
  // A new header drops the one still waiting.
  ASSERT_EQ(ComposerDrawImageMask(&composer_, mask), 0);
  ASSERT_EQ(ComposerImageData(&composer_, four.data(), 4), 0);
  ASSERT_EQ(ComposerDrawImageMask(&composer_, mask), 0);
  ASSERT_EQ(ComposerImageData(&composer_, six.data(), 6), 0);
  ASSERT_EQ(ComposerImageData(&composer_, four.data(), 4), 0);
  ASSERT_EQ(CloseDumpFile(&state_), 0);
  const auto maskRecord = [](Expect& e) -> Expect& {
    e.Op("Cp").Real(0).Real(0).Word(8).Word(10).Byte(0);
    for (int i = 0; i < 6; ++i) e.Real(0);
    return e.Long(10);
  };
  Expect expected;
  expected.Op("AR").Op("AC");
  maskRecord(expected).Raw(four.data(), 4).Raw(six.data(), 6);
  maskRecord(expected).Raw(six.data(), 6).Raw(four.data(), 4);
  EXPECT_EQ(DumpBytes(), expected.bytes);

  UseFakeLibrary();
  state_.mode = kOutputDirect;
  ComposerImageHeader header;
  header.width = header.height = 2;
  header.imageKind = 2;
  header.dataLength = 12;
  ASSERT_EQ(ComposerDrawImage(&composer_, header), 0);
  ASSERT_EQ(ComposerImageData(&composer_, four.data(), 4), 0);
  ASSERT_EQ(ComposerCancelImage(&composer_), 0);
  EXPECT_EQ(ComposerImageData(&composer_, Bytes(8).data(), 8), -1);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(PageComposerTest, DirectModeCallsTheLibraryWithTheSameValues) {
  UseFakeLibrary();
  state_.mode = kOutputDirect;
  const uint8_t grey[3] = {0x33, 0, 0};
  ASSERT_EQ(ComposerMovePoint(&composer_, {0x25, 0x40}), 0);
  ASSERT_EQ(ComposerSetSolidColor(&composer_, 2, 3, grey), 0);
  ASSERT_EQ(ComposerStartJob(&composer_, 2, 2), 0);
  ASSERT_EQ(WriteGraphicsMode(&composer_, 1, 0), 0);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"MovePoint 2.312500 4.000000", "SetSolidColor 2 3 51", "StartJob 2",
                                                "SetRasterSmoothingMode 2", "SetGraphicsMode 0 1"}));
  EXPECT_EQ(state_.bufferFill, 0u);
  EXPECT_EQ(composer_.pointKnown, 0);
}

// Mode 4 calls first; a failed call writes no record and leaves the cache,
// so the same value is tried again.
TEST_F(PageComposerTest, DirectAndDumpWritesNoRecordForAFailedCall) {
  UseFakeLibrary();
  ASSERT_EQ(OpenDumpFile(&state_, dump_.c_str()), 0);
  ASSERT_EQ(SetOutputMode(&state_, kOutputDirectAndDump), 0);
  g_failWidth = 7;
  EXPECT_EQ(ComposerSetLineWidth(&composer_, 7.0f), -1);
  EXPECT_EQ(ComposerSetLineWidth(&composer_, 7.0f), -1);
  g_failWidth = -1;
  EXPECT_EQ(ComposerSetLineWidth(&composer_, 7.0f), 0);
  ASSERT_EQ(CloseDumpFile(&state_), 0);
  EXPECT_EQ(g_calls.size(), 3u);
  EXPECT_EQ(DumpBytes(), Expect().Op("AD").Word(7).bytes);
}

TEST_F(PageComposerTest, ResetForgetsTheCachedState) {
  ASSERT_EQ(OpenDumpFile(&state_, dump_.c_str()), 0);
  const uint8_t rgb[3] = {1, 2, 3};
  ASSERT_EQ(ComposerSetLineCap(&composer_, 2), 0);
  ASSERT_EQ(ComposerSetSolidColor(&composer_, 2, 4, rgb), 0);
  ASSERT_EQ(ComposerSetPatternResolution(&composer_, 300), 0);
  ComposerResetState(&composer_);
  ASSERT_EQ(ComposerSetLineCap(&composer_, 2), 0);
  ASSERT_EQ(ComposerSetSolidColor(&composer_, 2, 4, rgb), 0);
  ASSERT_EQ(ComposerSetPatternResolution(&composer_, 300), 0);  // kept without a layout
  composer_.layout = 1;
  ComposerResetState(&composer_);
  ASSERT_EQ(ComposerSetPatternResolution(&composer_, 300), 0);
  // While stored pages are played every state is sent.
  composer_.cache.valid = 0;
  ASSERT_EQ(ComposerSetLineCap(&composer_, 2), 0);
  ASSERT_EQ(CloseDumpFile(&state_), 0);
  Expect colour;
  colour.Op("AM").Byte(2).Byte(4).Byte(1).Byte(2).Byte(3);
  Expect all;
  all.Op("AE").Byte(2).Raw(colour.bytes.data(), colour.bytes.size()).Op("FA").Byte(1).Word(300);
  all.Op("AE").Byte(2).Raw(colour.bytes.data(), colour.bytes.size()).Op("FA").Byte(1).Word(300);
  all.Op("AE").Byte(2);
  EXPECT_EQ(DumpBytes(), all.bytes);
}

}  // namespace composer_test
