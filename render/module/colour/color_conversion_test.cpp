// The colour conversion of drawing colours and images through the fake
// plug-in's settings: which steps each use takes, their results, the
// profiles bound at document start and the runs of held-back images.
#include "module/colour/color_conversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Imager/testing/icc_profiles.h"
#include "module/colour/icc_profile.h"
#include "module/context/spooler_queries.h"
#include "module/drawing/images/image_queue.h"
#include "module/testing/fake_velrender.h"
#include "module/testing/printer_fixture.h"
#include "module/testing/qmc_stand_in.h"
#include "velwin/memory.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"

namespace {

using SettingList = FakeVelrender::ValueList;

// Test objects must go through FreeColorConversion, as a plain delete would skip the transforms'
// release and leave the outside engine and its module loaded.
struct ConversionDeleter {
  void operator()(ColorConversion* o) const { FreeColorConversion(o); }
};
using ConversionPtr = std::unique_ptr<ColorConversion, ConversionDeleter>;

class ColorConversionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plugin_.Bind());
    plugin_.Reset();
    // Starting values under which neither the grey nor the black-only step is taken, so a test
    // sets only what it is about.
    plugin_.SetValues({{270, 2}, {455, 0}, {454, 0}, {291, 0}});
  }
  // An object bound from a selection.
  ConversionPtr Bound(const ColorAdjustSelection& selection, int* result = nullptr) {
    // Owned before it is bound, so whatever the binding has loaded is released even when it
    // reports a failure.
    ConversionPtr object(new ColorConversion);
    const int r = BindColorConversionDll(&devdata_, selection, object.get());
    if (result) *result = r;
    return object;
  }
  std::vector<uint8_t> Translate(ColorConversion* object, std::vector<uint8_t> pixels, int variant, int* result,
                                 int knownResult = 0, int knownFlag = 0) {
    // The pixels are passed as a single row: six bytes make a width of 2 and a height of 1.
    std::vector<uint8_t> out(pixels.size());
    *result = TranslateColors(object, knownResult, &devdata_, pixels.data(), out.data(),
                              uint32_t(pixels.size() / 3), 1, variant, knownFlag);
    // Grey output has one byte a pixel, so only the first third of the buffer was written and the
    // rest is cut off before comparing.
    if (*result == 2) out.resize(pixels.size() / 3);
    return out;
  }

  FakeVelrender plugin_;
  DEVDATA devdata_;
};

TEST_F(ColorConversionTest, DrawingColoursByUse) {
  ColorAdjustSelection brighter;
  // Only the second set is chosen, so graphics get a matrix and text gets none. A value of 100
  // raises each channel by 50 levels, at most to 255: 90 becomes 140 and 205 becomes 255.
  brighter.flags = kAdjustSet2;
  brighter.set2 = {100, 0, 0};
  auto object = Bound(brighter);
  struct Case {
    const char* name;
    SettingList settings;
    int variant;
    std::vector<uint8_t> in;
    int knownResult, knownFlag;
    int result;
    std::vector<uint8_t> out;
  };
  // Grey goes out inverted, so 90 gives 255 - 90 = 165 and black gives 255. One coloured pixel,
  // here {0, 0, 9}, keeps the whole row in RGB. When the caller says the pixels are grey they are
  // not looked at again: {0x20, 0x40, 0x60} is no grey but still gives 255 - 64 = 191. Black only
  // spares pure white alone, so a single 254 turns a pixel black. The value 205 shows whether the
  // matrix ran before it, as 205 + 50 would be white and stay white.
  const Case cases[] = {
      {"grey text becomes inverted grey", {{455, 1}}, kTranslateText, {90, 90, 90, 0, 0, 0}, 0, 0, 2, {165, 255}},
      {"coloured text stays colour", {{455, 1}}, kTranslateText, {90, 90, 90, 0, 0, 9}, 0, 0, 1, {90, 90, 90, 0, 0, 9}},
      {"graphics keep RGB and their matrix", {{455, 1}}, kTranslateGraphics, {90, 90, 90}, 0, 0, 1, {140, 140, 140}},
      {"caller knows grey", {{455, 3}}, kTranslateText, {0x20, 0x40, 0x60}, 2, 0, 2, {191}},
      {"caller knows colour", {{455, 3}}, kTranslateText, {7, 7, 7}, 1, 1, 1, {7, 7, 7}},
      {"no grey in monochrome", {{455, 3}, {270, 1}}, kTranslateText, {7, 7, 7}, 0, 0, 1, {7, 7, 7}},
      {"black only", {{454, 3}, {270, 1}}, kTranslateText, {255, 255, 255, 254, 255, 255, 9, 9, 9}, 0, 0, 1,
       {255, 255, 255, 0, 0, 0, 0, 0, 0}},
      {"black only takes no colour steps", {{454, 2}, {270, 1}}, kTranslateGraphics, {205, 205, 205}, 0, 0, 1,
       {0, 0, 0}},
      {"monochrome graphics keep their matrix", {{270, 1}}, kTranslateGraphics, {205, 205, 205}, 0, 0, 1,
       {255, 255, 255}},
      {"black only not for text", {{454, 2}, {270, 1}}, kTranslateText, {1, 2, 3}, 0, 0, 1, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    // The common values come first and the case's own on top, since a case names only the settings
    // it changes and must not inherit those of the one before.
    plugin_.SetValues({{455, 0}, {454, 0}, {270, 2}});
    plugin_.SetValues(c.settings);
    int result = 0;
    EXPECT_EQ(Translate(object.get(), c.in, c.variant, &result, c.knownResult, c.knownFlag), c.out) << c.name;
    EXPECT_EQ(result, c.result) << c.name;
  }
}

TEST_F(ColorConversionTest, TranslationRefusals) {
  // One pixel wider than the limit of 65535. The output is just as large because a refused row is
  // still copied unchanged.
  std::vector<uint8_t> wide(size_t(65536) * 3, 0), out(wide.size());
  // The object may be null; the refusal depends on the width alone.
  EXPECT_EQ(TranslateColors(nullptr, 0, &devdata_, wide.data(), out.data(), 65536, 1, kTranslateText, 0), -5);
  // No settings to read.
  const uint8_t pixel[3] = {1, 2, 3};
  uint8_t converted[3];
  EXPECT_EQ(TranslateColors(nullptr, 0, nullptr, pixel, converted, 1, 1, kTranslateText, 0), -1);
}

class ProfileBindingTest : public ColorConversionTest {
 protected:
  void SetUp() override {
    ColorConversionTest::SetUp();
    // The folder c under the temporary root serves as drive C:, so the files written here are the
    // ones the tests name as C:\colour\panel.icc and C:\colour\scanner.icc.
    const auto folder = root_.path() / "c" / "colour";
    std::filesystem::create_directories(folder);
    // The two profiles are of different kinds on purpose: the display profile binds as a matrix
    // transform and the scanner profile as a grid, so a test can tell which one a pointer leads
    // to.
    velgfx::testing::WriteFile((folder / "panel.icc").string(),
                               velgfx::testing::MakeIccProfile(velgfx::testing::IccKind::kDisplayGamma));
    velgfx::testing::WriteFile((folder / "scanner.icc").string(),
                               velgfx::testing::MakeIccProfile(velgfx::testing::IccKind::kInputLab16));
  }
  static ColorAdjustSelection Profiles(uint32_t flags, const char16_t* first, const char16_t* second, int kind) {
    ColorAdjustSelection s;
    s.flags = flags;
    // The copy writes no terminating null and stops one unit short of the array's end, which
    // leaves room for it.
    std::u16string(first).copy(s.profile.data(), s.profile.size() - 1);
    std::u16string(second).copy(s.secondProfile.data(), s.secondProfile.size() - 1);
    // Kind 1 makes the second profile the same as the first and its name is then not read; the
    // tests use 0 for a profile of its own.
    s.secondProfileKind = kind;
    return s;
  }
  velwin::testing::TempRoot root_;
};

TEST_F(ProfileBindingTest, ProfilesAndTheirFailures) {
  constexpr auto both = kAdjustProfile | kAdjustSecondProfile;
  struct Case {
    const char* name;
    ColorAdjustSelection selection;
    int result;
    bool first, second, same;
  };
  // The failures are not alike. When the first profile is missing, the second stays unbound
  // although its file exists, and the result is -3. When the second is missing, the first stays
  // bound and the result is -4. A second profile asked for alone is bound without a first.
  const Case cases[] = {
      {"two profiles", Profiles(both, u"C:\\colour\\panel.icc", u"C:\\colour\\scanner.icc", 0), 0, true, true, false},
      {"second is the first", Profiles(both, u"C:\\colour\\panel.icc", u"", 1), 0, true, true, true},
      {"first missing", Profiles(both, u"C:\\colour\\none.icc", u"C:\\colour\\scanner.icc", 0), -3, false, false,
       false},
      {"second missing", Profiles(both, u"C:\\colour\\panel.icc", u"C:\\colour\\none.icc", 0), -4, true, false,
       false},
      {"second alone", Profiles(kAdjustSecondProfile, u"", u"C:\\colour\\scanner.icc", 0), 0, false, true, false},
  };
  for (const Case& c : cases) {
    int result = 0;
    auto object = Bound(c.selection, &result);
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(object->profile1 != nullptr, c.first) << c.name;
    EXPECT_EQ(object->profile2 != nullptr, c.second) << c.name;
    if (c.same) {
      EXPECT_EQ(object->profile1, object->profile2) << c.name;
    }
    if (c.first) {
      EXPECT_EQ(object->profile1->mode, kTransformMatrix) << c.name;
    }
    // Where the second pointer is the first profile it leads to a matrix transform, so the grid is
    // expected only of a separate one.
    if (c.second && !c.same) {
      EXPECT_EQ(object->profile2->mode, kTransformGrid) << c.name;
    }
  }
}

// Drawing colours through profile 1 and images through profile 2 match the
// profiles' own conversions.
TEST_F(ProfileBindingTest, DrawingAndImagesUseTheirProfiles) {
  auto object = Bound(Profiles(kAdjustProfile | kAdjustSecondProfile, u"C:\\colour\\panel.icc",
                               u"C:\\colour\\scanner.icc", 0));
  const std::vector<uint8_t> pixels = {10, 100, 200, 128, 128, 128};
  std::vector<uint8_t> expected(pixels.size());
  // The expected bytes come from running the bound profile directly, so the test holds whatever
  // numbers the profile itself gives.
  ConvertColorsLut(object->profile1, pixels.data(), expected.data(), 2);
  int result = 0;
  EXPECT_EQ(Translate(object.get(), pixels, kTranslateText, &result), expected);
  EXPECT_EQ(result, 1);

  // The steps for images are worked out here and kept in the object, so this has to come before
  // ConvertImageColors. A null run is allowed when no images are being held.
  ASSERT_EQ(PrepareImageColorSteps(object.get(), nullptr, &devdata_, 2, 1, 24, 2, 0xCC), 0);
  std::vector<uint8_t> image(pixels.size());
  EXPECT_EQ(ConvertImageColors(&devdata_, object.get(), pixels.data(), image.data(), 2, 1, nullptr, nullptr, 0, 4, 24,
                               0),
            1);
  // The expected bytes are made again with the second profile, since images use that one and
  // drawing colours the first.
  ConvertColorsLut(object->profile2, pixels.data(), expected.data(), 2);
  EXPECT_EQ(image, expected);
}

TEST_F(ColorConversionTest, ImagesAndPalettes) {
  ColorAdjustSelection darker;
  darker.flags = kAdjustSet3;
  // A value of -100 lowers each channel by 50 levels, not below 0: 100 becomes 50, 10 becomes 0,
  // 60 becomes 10 and 255 becomes 205.
  darker.set3 = {-100, 0, 0};
  auto object = Bound(darker);
  ASSERT_EQ(PrepareImageColorSteps(object.get(), nullptr, &devdata_, 2, 1, 24, 2, 0xCC), 0);
  const std::vector<uint8_t> pixels = {100, 100, 100, 10, 60, 255};
  std::vector<uint8_t> out(6);
  EXPECT_EQ(ConvertImageColors(&devdata_, object.get(), pixels.data(), out.data(), 2, 1, nullptr, nullptr, 0, 4, 24, 0),
            1);
  EXPECT_EQ(out, (std::vector<uint8_t>{50, 50, 50, 0, 10, 205}));

  // A black-and-white palette goes to inverted grey (luminance).
  const std::vector<uint8_t> palette = {0, 0, 0, 255, 255, 255};
  std::vector<uint8_t> grey(2);
  // For an indexed image only the palette is converted, so the pixel pointers may be null; two
  // entries of three bytes give two grey bytes.
  EXPECT_EQ(ConvertImageColors(&devdata_, object.get(), nullptr, nullptr, 8, 8, palette.data(), grey.data(), 2, 11, 1,
                               1),
            2);
  // The matrix runs before the grey step: black stays 0 and inverts to 255, while white drops to
  // 205 and inverts to 50.
  EXPECT_EQ(grey, (std::vector<uint8_t>{255, 255 - 205}));  // white was darkened first

  // Format 4 is taken with 24 bits only, so 16 bits are refused.
  EXPECT_EQ(ConvertImageColors(&devdata_, object.get(), pixels.data(), out.data(), 2, 1, nullptr, nullptr, 0, 4, 16, 0),
            -1);
  EXPECT_EQ(ConvertImageColors(&devdata_, object.get(), pixels.data(), out.data(), 70000, 1, nullptr, nullptr, 0, 4, 24,
                               0),
            -5);
  // Monochrome: inverted grey.
  plugin_.SetValue(270, 1);
  // The object still holds the steps chosen for colour, so they are worked out again after the
  // setting has changed.
  ASSERT_EQ(PrepareImageColorSteps(object.get(), nullptr, &devdata_, 1, 1, 24, 2, 0xCC), 0);
  EXPECT_EQ(ConvertImageColors(&devdata_, object.get(), pixels.data(), out.data(), 1, 1, nullptr, nullptr, 0, 4, 24, 0),
            2);
  // The first pixel, 100, is darkened to 50 and then inverted to 205, as a single byte.
  EXPECT_EQ(out[0], 255 - 50);
  // Without a device context there are no settings to read.
  EXPECT_EQ(PrepareImageColorSteps(object.get(), nullptr, nullptr, 1, 1, 24, 2, 0xCC), -1);
}

// Runs of source-copy images of one depth that share a width or a height
// are held together while the outside library is active.
TEST_F(ColorConversionTest, HeldImageRuns) {
  ConversionPtr object(new ColorConversion);
  // Any nonzero handle counts as an active library, which is enough to have images held back.
  object->qmcHandle = 1;  // the library's answer; no call reaches it here
  plugin_.SetValue(291, 1);
  struct Blit {
    uint32_t width, height, bits;
    uint32_t rop;
    bool held;
    // The state expected after this blit, in the field order of HeldImageRun: kind, depth, width
    // key, height key, first width, first height.
    HeldImageRun run;
  };
  // Each image is compared with the first of its run. 100 x 20 shares the width of 100 x 10 but
  // not the height, so the height key drops to 0 and stays there. 50 x 30 then differs in width
  // and starts a new run, even though the image just before it was 30 high as well. A change of
  // depth from 24 to 32 bits also starts a new run. The raster operation 0x66 and the depth of 8
  // bits are not held, and they clear the run.
  const Blit blits[] = {
      {100, 10, 24, 0xCC, true, {3, 24, 1, 1, 100, 10}},
      {100, 20, 24, 0xCC, true, {3, 24, 1, 0, 100, 10}},
      {100, 30, 24, 0xCC, true, {3, 24, 1, 0, 100, 10}},
      {50, 30, 24, 0xCC, true, {3, 24, 1, 1, 50, 30}},
      {50, 30, 32, 0xCC, true, {3, 32, 1, 1, 50, 30}},
      {50, 30, 32, 0x66, false, {}},
      {60, 30, 32, 0xCC, true, {3, 32, 1, 1, 60, 30}},
      {60, 30, 8, 0xCC, false, {}},
  };
  // One run is carried through all the blits, so the result of a row depends on the rows above it.
  HeldImageRun run;
  for (const Blit& b : blits) {
    ASSERT_EQ(PrepareImageColorSteps(object.get(), &run, &devdata_, b.width, b.height, b.bits, 2, b.rop), 0);
    const std::string at = std::to_string(b.width) + "x" + std::to_string(b.height) + "x" + std::to_string(b.bits);
    EXPECT_EQ((object->imageSteps & kStepHoldBack) != 0, b.held) << at;
    EXPECT_EQ((std::vector<int32_t>{run.kind, run.bitsPerPixel, run.widthKey, run.heightKey, run.firstWidth,
                                    run.firstHeight}),
              (std::vector<int32_t>{b.run.kind, b.run.bitsPerPixel, b.run.widthKey, b.run.heightKey,
                                    b.run.firstWidth, b.run.firstHeight}))
        << at;
  }
  // The made-up handle is taken back before the object is freed.
  object->qmcHandle = 0;
}

// The outside library bound by the description's names: only a library
// with all seven functions is loaded, and its engine gets the full path.
class OutsideLibraryTest : public PrinterFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plugin_.Bind());
    plugin_.Reset();
    AddPrinter({u"engine.dat"});
    WCHAR* folder = GetDriverFileFolder(printer_);
    // The folder comes back in global memory that the caller must free, so it is copied into both
    // forms, the host's path and the Windows name, before that.
    ASSERT_NE(folder, nullptr);
    installed_ = velwin::HostPath(folder);
    windowsFolder_ = std::u16string(folder);
    GlobalFree(folder);
    const auto bin = velwin::testing::BinDir();
    std::filesystem::create_symlink(bin / "libvelqmc.so", installed_ / "libqmcif.so");
    std::filesystem::create_symlink(bin / "libvelres.so", installed_ / "libnotqmc.so");
    // This reference of the test's own keeps the library, and the log inside it, loaded after the
    // object has released its module.
    qmc_ = LoadLibraryW((bin / "libvelqmc.so").u16string().c_str());
    ASSERT_NE(qmc_, nullptr);
    // Starts with an empty log, so that the first test can compare all of it.
    velwin::ProcAs<void (*)()>(GetProcAddress(qmc_, "VelQmc_Reset"))();
    devdata_.printer = printer_;
  }
  void TearDown() override {
    if (qmc_ != nullptr) FreeLibrary(qmc_);
    PrinterFixture::TearDown();
  }
  std::string Log() const { return velwin::ProcAs<const char* (*)()>(GetProcAddress(qmc_, "VelQmc_Log"))(); }

  FakeVelrender plugin_;
  DEVDATA devdata_;
  std::filesystem::path installed_;
  std::u16string windowsFolder_;
  HMODULE qmc_ = nullptr;
};

TEST_F(OutsideLibraryTest, BoundOnlyWithAllSevenFunctions) {
  ColorAdjustSelection selection;
  selection.flags = kAdjustOutsideEngine;
  plugin_.SetAttribute("*RMQmcIFDLL:", "qmcif.dll");
  plugin_.SetAttribute("*RMQmcDLL:", "engine.dat");
  {
    // The inner block ends the object's life before the log is read again below, because the calls
    // that free the engine are made by its deleter.
    ConversionPtr object(new ColorConversion);
    ASSERT_EQ(BindColorConversionDll(&devdata_, selection, object.get()), 0);
    EXPECT_NE(object->qmcHandle, 0);
    EXPECT_NE(object->qmcModule, nullptr);
    const std::u16string engine = windowsFolder_ + u"engine.dat";
    // The names are plain ASCII here, so copying unit by unit gives the same text as the
    // conversion to the ANSI code page.
    EXPECT_EQ(Log(), "QMC_LoadQMC32 " + std::string(engine.begin(), engine.end()) + "\n");
  }
  // Freed with the job: its parameters, then the engine.
  EXPECT_NE(Log().find("QMC_DeleteParam32 81\nQMC_FreeQMC32 81\n"), std::string::npos) << Log();

  // The first library loads but lacks the functions, and the second cannot be loaded at all. Both
  // leave the object without handle or module, and the binding still answers 0 because the job can
  // go on without the outside library.
  const char* refused[] = {"notqmc.dll", "missing.dll"};
  for (const char* library : refused) {
    plugin_.SetAttribute("*RMQmcIFDLL:", library);
    ConversionPtr object(new ColorConversion);
    ASSERT_EQ(BindColorConversionDll(&devdata_, selection, object.get()), 0);
    EXPECT_EQ(object->qmcHandle, 0) << library;
    EXPECT_EQ(object->qmcModule, nullptr) << library;
  }
}

// A flush of held images through the stand-in library, which inverts what
// it converts: it sees every image first, then converts each; its answers
// decide what follows.
class QueuedImagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qmc_.loaded());
    // Fills the function table and gives the engine's handle, which appears as 81 in the logs
    // below.
    object_.qmcHandle = qmc_.Bind(&object_.qmc);
    object_.qmcMode = 2;
    // Two images of 2 x 1 pixels, six bytes each: one holds 10 to 15 and the other 20 to 25, so
    // the log and the results show which is which.
    for (uint8_t first : {10, 20}) {
      ComposerImageHeader header;
      header.width = 2;
      header.height = 1;
      header.colourFormat = 4;
      HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 6);
      auto* pixels = static_cast<uint8_t*>(GlobalLock(block));
      for (int i = 0; i < 6; ++i) pixels[i] = uint8_t(first + i);
      ASSERT_EQ(QueueImage(&queue_, nullptr, RECTL{0, 0, 2, 1}, &header, &pixels, &block), kQueueImageQueued);
    }
    // Cleared after the engine was loaded and the images queued, so the logs start with the flush
    // itself.
    Control<void (*)()>("VelQmc_Reset")();
  }
  void TearDown() override {
    DiscardQueuedImages(&queue_);
    object_.qmcHandle = 0;
  }
  template <class Fn>
  Fn Control(const char* name) const {
    return qmc_.Control<Fn>(name);
  }
  std::string Log() const { return qmc_.Log(); }
  std::vector<uint8_t> Pixels(QueuedImage* entry) {
    uint8_t* p = nullptr;
    HGLOBAL h = nullptr;
    // The lock gives both the pixels and the handle, and the unlock needs both back; the bytes are
    // copied out in between because the pointer is good only while locked.
    EXPECT_EQ(LockQueuedImage(entry, &p, &h), 0);
    std::vector<uint8_t> copy(p, p + 6);
    UnlockQueuedImage(entry, p, h);
    return copy;
  }

  QmcStandIn qmc_;
  ColorConversion object_;
  ImageQueue queue_;
};

TEST_F(QueuedImagesTest, TheLibrarySeesTheRunThenConvertsIt) {
  struct Case {
    const char* name;
    uint16_t steps;
    bool keepHolding;
    const char* answerFunction;
    int32_t answer;
    int result;
    std::string log;
    uint8_t firstPixel;
  };
  // The numbers are the handle, the mode from qmcMode and whether holding goes on after this
  // flush.
  const std::string begin = "QMC_CreateParam_Begin32 81 2 1\n";
  const std::string params = "QMC_CreateParam32 81 2x1 first 10\nQMC_CreateParam32 81 2x1 first 20\n";
  const std::string end = "QMC_CreateParam_End32 81\n";
  const std::string convert = "QMC_ColorConvert32 81 2x1\nQMC_ColorConvert32 81 2x1\n";
  const std::string remove = "QMC_DeleteParam32 81\n";
  // The calls show how far a flush gets. If the end call answers 1, nothing is converted and the
  // pixels stay at 10, yet the flush succeeds. If the begin call fails, no parameters exist and
  // none are deleted. A later failure, in a parameter or a conversion, stops at the first image
  // but still deletes the parameters. All three failures give -6 and leave the first pixel as it
  // was.
  const Case cases[] = {
      {"held run", kStepHoldBack, true, "", 0, 0, begin + params + end + convert + remove, 255 - 10},
      {"the library keeps the pixels", kStepHoldBack, true, "QMC_CreateParam_End32", 1, 0,
       begin + params + end + remove, 10},
      // The page's end: the images held so far are converted, then holding
      // back ends.
      {"the last run of the page", kStepHoldBack, false, "", 0, 0,
       "QMC_CreateParam_Begin32 81 2 0\n" + params + end + convert + remove, 255 - 10},
      {"begin fails", kStepHoldBack, true, "QMC_CreateParam_Begin32", 3, -6, begin, 10},
      {"a parameter fails", kStepHoldBack, true, "QMC_CreateParam32", 1,
       -6, begin + "QMC_CreateParam32 81 2x1 first 10\n" + remove, 10},
      {"conversion fails", kStepHoldBack, true, "QMC_ColorConvert32", 2, -6,
       begin + params + end + "QMC_ColorConvert32 81 2x1\n" + remove, 10},
  };
  for (const Case& c : cases) {
    // Clears the log and the answer set by the case before; the end call's 1 would otherwise keep
    // the next case from converting.
    Control<void (*)()>("VelQmc_Reset")();
    if (*c.answerFunction) Control<void (*)(const char*, int32_t)>("VelQmc_SetAnswer")(c.answerFunction, c.answer);
    // Set again for each case, because a flush that ends holding back clears the flag in the
    // object.
    object_.imageSteps = c.steps;
    EXPECT_EQ(ConvertQueuedImageColors(&object_, &queue_, nullptr, c.keepHolding), c.result) << c.name;
    EXPECT_EQ(Log(), c.log) << c.name;
    EXPECT_EQ(Pixels(queue_.first)[0], c.firstPixel) << c.name;
    if (!c.keepHolding) {
      EXPECT_EQ(object_.imageSteps & kStepHoldBack, 0) << c.name;
    }
    // Put the images back for the next case.
    uint8_t first = 10;
    // A flush converts the queued pixels in place, so without this the next case would start from
    // inverted values. The images get 10 and 20 again in queue order.
    for (QueuedImage* entry = queue_.first; entry != nullptr; entry = entry->next, first += 10) {
      uint8_t* p = nullptr;
      HGLOBAL h = nullptr;
      ASSERT_EQ(LockQueuedImage(entry, &p, &h), 0);
      for (int i = 0; i < 6; ++i) p[i] = uint8_t(first + i);
      UnlockQueuedImage(entry, p, h);
    }
  }
}

TEST_F(QueuedImagesTest, ImageMatrixAfterTheLibrary) {
  ASSERT_EQ(BuildColorMatrix(&object_.matrices[2], -100, 0, 0), 0);  // 50 levels darker
  // The pointer leads to the object's own third area, the one that the image matrix uses when
  // bound from settings.
  object_.imageMatrix = &object_.matrices[2];
  // Both flags are needed: the first sends the images through the library, the second applies the
  // matrix to what it returns.
  object_.imageSteps = kStepHoldBack | kStepMatrix;
  ASSERT_EQ(ConvertQueuedImageColors(&object_, &queue_, nullptr, true), 0);
  // Inverted by the library, then darkened.
  EXPECT_EQ(Pixels(queue_.first)[0], 255 - 10 - 50);
  // The second image is treated in the same way: 20 is inverted to 235 and darkened to 185.
  EXPECT_EQ(Pixels(queue_.first->next)[0], 255 - 20 - 50);
  // The page's end: the library converts what was held, then holding ends.
  ASSERT_EQ(ConvertQueuedImageColors(&object_, &queue_, nullptr, false), 0);
  // The images were not put back, so this flush starts from 195: inverted it is 60, and darkened
  // it is 10.
  EXPECT_EQ(Pixels(queue_.first)[0], 255 - (255 - 10 - 50) - 50);
  // Not held any more: the matrix alone, and the library sees nothing.
  Control<void (*)()>("VelQmc_Reset")();
  // The flush before cleared the hold-back flag and left the matrix flag, so the remaining 10
  // passes through the matrix only.
  ASSERT_EQ(ConvertQueuedImageColors(&object_, &queue_, nullptr, false), 0);
  EXPECT_EQ(Pixels(queue_.first)[0], 0) << "10 darkened by 50, at least 0";
  EXPECT_EQ(Log(), "");
}

}  // namespace
