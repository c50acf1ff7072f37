// The graphics library session: the library names a template derives, the
// parameter blocks built from the settings, and a session with the real
// graphics and output libraries loaded by their derived names.
#include "module/graphics/graphics_session.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "module/context/devdata.h"
#include "module/context/raw_channel.h"
#include "module/context/spooler_queries.h"
#include "module/graphics/page_composer.h"
#include "module/output/output_state.h"
#include "module/testing/fake_velrender.h"
#include "module/testing/printer_fixture.h"
#include "velwin/memory.h"
#include "velwin/paths.h"
#include "velwin/spooler.h"

namespace session_test {

// Tests the graphics session in three layers. Plain tests check the name derivations and the pixel
// conversion. SessionBlocks feeds settings to a fake plug-in and calls single block builders on a
// session that is not attached to the output state. GraphicsSession links real libraries into the
// driver folder, opens a printer job and runs the whole start and end, including starts that fail.
// A failed start is followed by EndGraphicsSession, since the session then still exists.
TEST(GraphicsLibraryNames, TemplateDerivations) {
  struct Case {
    std::u16string attribute, graphics, output;
  };
  const Case cases[] = {
      {u"abc?S.dll", u"abczd.dll", u"abcIS.dll"},
      {u"abc?s.dll", u"abczd.dll", u"abcIs.dll"},
      {u"abc?x.dll", u"abc?x.dll", u"abcIx.dll"},
      {u"vel?S.dll", u"velzd.dll", u"velIS.dll"},
      {u"velgfx.dll", u"velgfx.dll", u"velgfx.dll"},
      {u"a?S?S.dll", u"a?Szd.dll", u"a?SIS.dll"},  // only the last placeholder
      {u"?S.dll", u"?S.dll", u"?S.dll"},            // the first character is never searched
      {u"a?S", u"azd", u"aIS"},                     // short names: from the last character
      {u"a?", u"a?", u"aI"},
  };
  for (const Case& c : cases) {
    // The wide names are narrowed character by character for the failure message, which works
    // because the names in the table are ASCII.
    EXPECT_EQ(GraphicsLibraryName(c.attribute), c.graphics) << std::string(c.attribute.begin(), c.attribute.end());
    EXPECT_EQ(OutputLibraryName(c.attribute), c.output) << std::string(c.attribute.begin(), c.attribute.end());
  }
}

TEST(GraphicsLibraryNames, PixelsFromTenthsOfAMillimetreRoundHalfUp) {
  struct Case {
    int32_t tenthMm, dpi, pixels;
  };
  // 127 at 1 dpi is exactly half a pixel and rounds up to 1, while 126 falls just short and gives
  // 0. 2100 at 600 dpi is 4960.63, so it shows rounding against truncation.
  const Case cases[] = {{3048, 600, 7200}, {9000, 600, 21260}, {254, 600, 600}, {127, 1, 1},
                        {126, 1, 0},       {0, 600, 0},        {2100, 600, 4961}};
  for (const Case& c : cases) EXPECT_EQ(PixelsFromTenthMm(c.tenthMm, c.dpi), c.pixels) << c.tenthMm;
  int16_t rounded = 0;
  float exact = 0;
  PixelsFromTenthMmBoth(2100, 600, &rounded, &exact);
  EXPECT_EQ(rounded, 4961);
  EXPECT_NEAR(exact, 4960.63f, 0.01f);
}

class SessionBlocks : public PrinterFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plugin_.Bind());
    devdata_.output.state.reset(new OutputState());
    state().printer = reinterpret_cast<HANDLE>(1);
    session_ = std::make_unique<GraphicsSessionBlock>();
  }
  OutputState& state() { return *devdata_.output.state; }
  // Copies the bytes out instead of casting the pointer, because the block is a plain byte array
  // and an offset need not be aligned for the type read.
  int32_t ColourInt(size_t offset) const {
    int32_t v;
    std::memcpy(&v, session_->colour->bytes + offset, 4);
    return v;
  }
  int16_t ColourShort(size_t offset) const {
    int16_t v;
    std::memcpy(&v, session_->colour->bytes + offset, 2);
    return v;
  }

  FakeVelrender plugin_;
  DEVDATA devdata_;
  // Owned by the fixture and never stored in the output state, so EndGraphicsSession plays no part
  // in these tests.
  std::unique_ptr<GraphicsSessionBlock> session_;
};

TEST_F(SessionBlocks, SinkFiltersFollowTheirSettingsInOrder) {
  plugin_.SetValue(1325, 1);
  plugin_.SetValue(1861, 2);
  plugin_.SetValue(1320, 1);
  ASSERT_EQ(BuildSinkSetup(&devdata_, session_.get()), 0);
  const RQ_SinkSetup& sink = *session_->sink;
  EXPECT_EQ(sink.word[0], 236);
  EXPECT_EQ(sink.word[22], 0x6200);
  // Codes and values are parallel lists 16 words apart: word 24 pairs with word 40, word 25 with
  // word 41. The fourth entry of each is expected to be 0, which shows that three settings produce
  // three filters and no more.
  const std::vector<int32_t> codes(sink.word + 24, sink.word + 28), values(sink.word + 40, sink.word + 44);
  EXPECT_EQ(codes, (std::vector<int32_t>{0x3001, 0x3004, 0x3003, 0}));
  EXPECT_EQ(values, (std::vector<int32_t>{5, 0x205, 70, 0}));
  EXPECT_EQ(sink.word[56], 0x2001);
  EXPECT_EQ(sink.word[58], 128);  // no device data maps the stripe setting
}

TEST_F(SessionBlocks, ColourBlockFromTheColourSettings) {
  struct Case {
    const char* name;
    std::vector<std::pair<DWORD, int>> settings;
    int result;
    int32_t b, c, flags0, flags1, white, gamma;
  };
  const Case cases[] = {
      {"monochrome", {{270, 1}}, 0, 1, 2, 0xC00, 0xC00, 0, 0},
      {"photo by kind", {{270, 0}, {293, 3}, {23, 2}}, 0, 15, 16, 0xC00, 0xC00, 0, 0},
      {"other conversion sets 0x1000", {{270, 0}, {293, 7}}, 0, 21, 21, 0x1C00, 0x1C00, 0, 0},
      {"per-class objects", {{270, 0}, {293, 2}, {1314, 1}, {273, 3}, {1309, 1}}, 0, 1, 2, 0xC03, 0xC01, 0, 0},
      {"adjusted white point and gamma", {{270, 1}, {286, 1}, {287, 1}, {288, 2}}, 0, 1, 2, 0xC01, 0xC01, 6500, 18},
      {"white point beyond the table", {{286, 1}, {287, 3}}, -1, 0, 0, 0, 0, 0, 0},
      {"gamma beyond the table", {{286, 1}, {288, 5}}, -1, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    plugin_.SetValue(0, 0);  // nothing; the reset below clears earlier cases
    // A new fake for each case keeps settings apart, so a 286 set in one case does not reach the
    // next.
    FakeVelrender fresh;
    ASSERT_TRUE(fresh.Bind());
    for (const auto& [id, value] : c.settings) fresh.SetValue(id, value);
    ASSERT_EQ(BuildColorParam(&devdata_, session_.get()), c.result) << c.name;
    // For a case that must fail only the result counts; the zeros in the rest of its row are not
    // compared.
    if (c.result != 0) continue;
    EXPECT_EQ(ColourInt(56), c.b) << c.name;
    // Offsets 56 and 60 are expected to hold the same number, so both are checked against one
    // column.
    EXPECT_EQ(ColourInt(60), c.b) << c.name;
    EXPECT_EQ(ColourInt(64), c.c) << c.name;
    EXPECT_EQ(ColourInt(4), c.flags0) << c.name;
    EXPECT_EQ(ColourInt(8), c.flags1) << c.name;
    EXPECT_EQ(ColourInt(16), c.white) << c.name;
    EXPECT_EQ(ColourInt(36), c.gamma) << c.name;
    EXPECT_EQ(ColourShort(52), 1) << c.name;
  }
}

TEST_F(SessionBlocks, ScreenCodesFromSingleBits) {
  struct Case {
    int mask;
    uint8_t code;
  };
  // Several single bits share a code, as 0x1, 0x100 and 0x10000 all give 253. Two bits at once
  // (0x3), no bit, or a bit without a code (0x1000000) give 0.
  const Case cases[] = {{0x1, 253}, {0x100, 253}, {0x10000, 253}, {0x2, 254}, {0x4, 255},   {0x10, 1},
                        {0x2000, 2}, {0x400000, 3}, {0x3, 0},     {0, 0},     {0x1000000, 0}};
  for (const Case& c : cases) {
    plugin_.SetValue(392, c.mask);
    // 99 is not among the expected codes, so a call that leaves the output unwritten fails even
    // where 0 is expected.
    uint8_t code = 99;
    ReadScreenSetting(&devdata_, 392, &code);
    EXPECT_EQ(code, c.code) << c.mask;
  }
}

TEST_F(SessionBlocks, InitBlockDuplexAndResolutions) {
  struct Case {
    int duplex, binding, expected;
  };
  // The binding setting makes a difference only beside duplex 2, where binding 2 turns the result
  // into 3. Duplex 0 gives the same result as 1.
  const Case cases[] = {{3, 0, 3}, {2, 2, 3}, {2, 1, 2}, {1, 2, 1}, {0, 0, 1}};
  for (const Case& c : cases) {
    plugin_.SetValue(16, c.duplex);
    plugin_.SetValue(321, c.binding);
    plugin_.SetValue(1302, 1);
    ASSERT_EQ(BuildInitParam(&devdata_, session_.get()), 0);
    const RQ_InitParam& init = *session_->init;
    // The duplex result is read from the colorMode field, which is where the builder puts it.
    EXPECT_EQ(init.colorMode, c.expected) << c.duplex << "/" << c.binding;
    EXPECT_EQ(init.outputResolutionX, 600);
    EXPECT_EQ(init.imageResolutionX, 200);
    // These are the pixel counts PixelsFromTenthMm gives for 3048 and 9000 tenths of a millimetre
    // at 600 dpi.
    EXPECT_EQ(init.maxPageWidth, 7200);
    EXPECT_EQ(init.maxPageHeight, 21260);
    EXPECT_NE(init.tempLocation[0], 0);
  }
}

// The session with the real libraries: the driver folder holds the
// graphics library and the resource library under their description names.
class GraphicsSession : public PrinterFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plugin_.Bind());
    const std::filesystem::path samples = VEL_SAMPLES;
    for (const char* name : {"corvus.ddd", "corvus.cdd"}) {
      std::ifstream in(samples / "corvus" / name, std::ios::binary);
      WriteDriverFile(name, std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
    }
    AddPrinter({u"corvus.ddd", u"corvus.cdd"});
    // The spooler keeps the driver's files in its driver folder.
    WCHAR* folder = GetDriverFileFolder(printer_);
    ASSERT_NE(folder, nullptr);
    // The path is converted before the folder string is freed on the next line.
    const auto installed = velwin::HostPath(folder);
    GlobalFree(folder);
    const auto bin = velwin::testing::BinDir();
    // The link carries the derived name: the attribute "vel?S.dll" set below becomes "velzd.dll"
    // for the graphics library.
    std::filesystem::create_symlink(bin / "libvelgfx.so", installed / "libvelzd.so");
    std::filesystem::create_symlink(bin / "libvelspool.so", installed / "libvelspool.so");
    std::filesystem::create_symlink(bin / "libvelres.so", installed / "libvelres.so");
    plugin_.SetAttribute("*RQOUTDLL:", "vel?S.dll");
    plugin_.SetAttribute("*RQDECDLL:", "velres.dll");
    devdata_.printer = printer_;
    job_ = OpenRawPrinterJob(printer_, nullptr, u"session");
    ASSERT_NE(job_, nullptr);
    devdata_.output.state.reset(new OutputState());
    devdata_.output.state->printer = job_;
  }
  void TearDown() override {
    // The output state goes first because it still holds the job handle. GoogleTest runs TearDown
    // even after a failed SetUp, so the job may be null here.
    devdata_.output.state.reset();
    if (job_ != nullptr) ClosePrinter(job_);
    PrinterFixture::TearDown();
  }
  OutputState& state() { return *devdata_.output.state; }

  FakeVelrender plugin_;
  DEVDATA devdata_;
  HANDLE job_ = nullptr;
};

TEST_F(GraphicsSession, StartsWithTheDerivedLibrariesAndEndsCleanly) {
  ASSERT_EQ(StartGraphicsSession(&devdata_), 0);
  GraphicsSessionBlock* session = state().session;
  ASSERT_NE(session, nullptr);
  ASSERT_NE(session->handle, nullptr);
  ASSERT_NE(session->functions, nullptr);
  EXPECT_GT(state().liveBlocks, 0);
  // The output library is named by the template in the module's own folder.
  const std::string outputPath = session->output->libraryPath;
  // "velIS.dll" has 9 characters, so only the file name is compared and the folder may vary.
  EXPECT_EQ(outputPath.substr(outputPath.size() - 9), "velIS.dll");
  EXPECT_EQ(session->output->outputHandle, reinterpret_cast<uintptr_t>(job_));

  // A job header goes through the output library into the printer's job.
  std::vector<uint8_t> blob(8 + 5);
  // The length goes at offset 4 and the text at offset 8. The first four bytes stay zero from the
  // vector's construction.
  const int32_t length = 5;
  std::memcpy(blob.data() + 4, &length, 4);
  std::memcpy(blob.data() + 8, "@PJL\n", 5);
  EXPECT_EQ(session->functions->SendJobHeader(session->handle, reinterpret_cast<const RQ_DataBlob*>(blob.data())), 0);

  EXPECT_EQ(EndGraphicsSession(&state()), 0);
  EXPECT_EQ(state().session, nullptr);
  EXPECT_EQ(state().liveBlocks, 0);
  EXPECT_EQ(EndGraphicsSession(&state()), 0);  // a second end finds nothing

  EndPagePrinter(job_);
  EndDocPrinter(job_);
  DWORD needed = 0, count = 0;
  // The first call passes no buffer and only asks for the size; the second one fills a buffer of
  // that size.
  EnumJobsW(printer_, 0, 10, 1, nullptr, 0, &needed, &count);
  std::vector<BYTE> jobs(needed);
  ASSERT_TRUE(EnumJobsW(printer_, 0, 10, 1, jobs.data(), needed, &needed, &count));
  ASSERT_EQ(count, 1u);
  const auto data = velwin::spooler::ReadJobData(u"P", reinterpret_cast<const JOB_INFO_1W*>(jobs.data())->JobId);
  ASSERT_TRUE(data);
  // An exact match also proves that starting and ending the session wrote nothing of their own
  // into the job.
  EXPECT_EQ(std::string(data->begin(), data->end()), "@PJL\n");
}

TEST_F(GraphicsSession, FailsWhenTheLibraryLacksTheGraphicsFunctions) {
  // This library is linked into the driver folder and its name has no '?', so the file can be
  // found under that name; what it lacks are the RQ_* exports, and binding is where the start
  // fails.
  plugin_.SetAttribute("*RQOUTDLL:", "velspool.dll");
  EXPECT_EQ(StartGraphicsSession(&devdata_), -1);
  ASSERT_NE(state().session, nullptr);  // what was built waits for the end
  EXPECT_EQ(state().session->functions, nullptr);
  // No handle was ever created, so the end skips Finalize and gives 0 while still freeing the
  // session.
  EXPECT_EQ(EndGraphicsSession(&state()), 0);
  EXPECT_EQ(state().liveBlocks, 0);
}

TEST_F(GraphicsSession, FailsWhenTheLibraryLacksOneFunction) {
  // Every name up to the last is bound before the one that is missing.
  const auto bin = velwin::testing::BinDir();
  WCHAR* folder = GetDriverFileFolder(printer_);
  ASSERT_NE(folder, nullptr);
  std::filesystem::create_symlink(bin / "libvelgfx_partial.so", velwin::HostPath(folder) / "libvelgfx_partial.so");
  GlobalFree(folder);
  plugin_.SetAttribute("*RQOUTDLL:", "velgfx_partial.dll");
  EXPECT_EQ(StartGraphicsSession(&devdata_), -1);
  ASSERT_NE(state().session, nullptr);
  // One missing export is enough to discard a table whose other slots are filled.
  EXPECT_EQ(state().session->functions, nullptr);
  EXPECT_EQ(EndGraphicsSession(&state()), 0);
}

TEST_F(GraphicsSession, FailsWithoutItsAttributesOrPrinter) {
  // 300 characters are more than RQ_PATH_CAPACITY, which the size check of RQ_DebugParam fixes at
  // 268 - 4 - 4 = 260.
  plugin_.SetAttribute("*RQDECDLL:", std::string(300, 'r').c_str());
  EXPECT_EQ(StartGraphicsSession(&devdata_), -1);
  EXPECT_EQ(EndGraphicsSession(&state()), 0);
  // Without a printer handle, or without a context in the last call, the start returns before it
  // creates a session, so no end is needed afterwards.
  state().printer = nullptr;
  EXPECT_EQ(StartGraphicsSession(&devdata_), -1);
  EXPECT_EQ(StartGraphicsSession(nullptr), -1);
}

}  // namespace session_test
