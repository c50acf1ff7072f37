// The device context's life: what EnablePDEV answers the core driver
// (capabilities, device information, paper), how ResetPDEV carries a running
// job, and how every entry treats a record whose magic was overwritten.
#include "module/context/pdev.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "module/context/device_caps.h"
#include "module/testing/fake_velrender.h"
#include "module/testing/printer_fixture.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace {

class DeviceContextTest : public PrinterFixture {
 protected:
  void SetUp() override {
    PrinterFixture::SetUp();
    ASSERT_TRUE(plugin_.Bind());
    const auto samples = std::filesystem::path(VEL_SAMPLES) / "corvus";
    for (const char* name : {"corvus.ddd", "corvus.cdd"}) {
      std::ifstream in(samples / name, std::ios::binary);
      const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      WriteDriverFile(name, bytes);
    }
    AddPrinter({u"corvus.dxd", u"corvus.ddd", u"corvus.cdd"});
    // An A4 page the plug-in names, 600 dpi colour.
    plugin_.SetPaperValue("input-id", 9);
    plugin_.SetPaperText("input-option", "A4");
    plugin_.SetFormName("A4", u"A4");
    plugin_.SetPaperValue("default-id", 9);
    plugin_.SetPaperText("default-option", "A4");
    plugin_.SetAttribute("*RMUserPaperUnit:", "254");
    plugin_.SetAttribute("*RMColorDevice:", "COLOR");
    plugin_.SetValue(20, 600);
    plugin_.SetValue(15, 2);
    plugin_.SetValue(7, 1);
  }

  DEVDATA* Enable() {
    gdi_ = {};
    devinfo_ = {};
    return EnablePdev(nullptr, 0, nullptr, sizeof gdi_, &gdi_, sizeof devinfo_, &devinfo_, kHdev, printer_, kPdev);
  }

  static inline HDEV const kHdev = reinterpret_cast<HDEV>(0x1000);
  static inline void* const kPdev = reinterpret_cast<void*>(0x2000);
  FakeVelrender plugin_;
  GDIINFO gdi_{};
  DEVINFO devinfo_{};
};

// Pixels of a length in 0.1 mm at 600 dpi, rounded half up.
LONG At600(int tenths) { return static_cast<LONG>((tenths * 600 * 2 + 254) / (2 * 254)); }

struct GeometryCase {
  const char* name;
  std::map<DWORD, int> settings;
  LONG horzRes, vertRes, physWidth, physHeight, offsetX, offsetY;
};

// A4 of the sample: 2100 x 2970, margins 4.2 mm on every side.
const GeometryCase kGeometryCases[] = {
    {"portrait", {}, At600(2016), At600(2886), At600(2100), At600(2970), At600(42), At600(42)},
    {"landscape", {{7, 2}}, At600(2886), At600(2016), At600(2970), At600(2100), At600(42), At600(42)},
    {"edge to edge", {{383, 1}}, At600(2100), At600(2970), At600(2100), At600(2970), 0, 0},
    {"edge to edge, landscape", {{383, 1}, {7, 2}}, At600(2970), At600(2100), At600(2970), At600(2100), 0, 0},
};

TEST_F(DeviceContextTest, PageGeometryFollowsPaperOrientationAndEdgeToEdge) {
  for (const GeometryCase& c : kGeometryCases) {
    SCOPED_TRACE(c.name);
    for (const auto& [id, value] : c.settings) plugin_.SetValue(id, value);
    DEVDATA* devdata = Enable();
    ASSERT_NE(devdata, nullptr) << GetLastError();
    EXPECT_EQ(gdi_.ulHorzRes, static_cast<ULONG>(c.horzRes));
    EXPECT_EQ(gdi_.ulVertRes, static_cast<ULONG>(c.vertRes));
    EXPECT_EQ(gdi_.szlPhysSize.cx, c.physWidth);
    EXPECT_EQ(gdi_.szlPhysSize.cy, c.physHeight);
    EXPECT_EQ(gdi_.ptlPhysOffset.x, c.offsetX);
    EXPECT_EQ(gdi_.ptlPhysOffset.y, c.offsetY);
    // The size-only query answers the same page without a device context.
    LONG width = 0, height = 0, paper[2] = {};
    EXPECT_EQ(GetSurfaceSize(kHdev, printer_, kPdev, &width, &height, paper), 1);
    EXPECT_EQ(width, c.horzRes);
    EXPECT_EQ(height, c.vertRes);
    EXPECT_EQ(paper[0], c.physWidth);
    EXPECT_EQ(paper[1], c.physHeight);
    EXPECT_TRUE(DisablePdev(devdata));
    for (const auto& [id, value] : c.settings) plugin_.SetValue(id, id == 7 ? 1 : 0);
  }
}

TEST_F(DeviceContextTest, UserMarginsReplaceThePrintableArea) {
  plugin_.SetValue(387, 1);
  plugin_.SetPaperValue("margins", 1);
  plugin_.SetPaperValue("margin-left", 100);
  plugin_.SetPaperValue("margin-right", 50);
  plugin_.SetPaperValue("margin-top", 200);
  plugin_.SetPaperValue("margin-bottom", 70);
  DEVDATA* devdata = Enable();
  ASSERT_NE(devdata, nullptr);
  EXPECT_EQ(gdi_.ulHorzRes, static_cast<ULONG>(At600(2100 - 150)));
  EXPECT_EQ(gdi_.ulVertRes, static_cast<ULONG>(At600(2970 - 270)));
  EXPECT_EQ(gdi_.ptlPhysOffset.x, At600(100));
  EXPECT_EQ(gdi_.ptlPhysOffset.y, At600(200));
  DisablePdev(devdata);
  // Without the margins from the plug-in the setting changes nothing.
  plugin_.SetPaperValue("margins", 0);
  devdata = Enable();
  ASSERT_NE(devdata, nullptr);
  EXPECT_EQ(gdi_.ulHorzRes, static_cast<ULONG>(At600(2016)));
  DisablePdev(devdata);
}

struct ResolutionCase {
  int dpi;
  ULONG patternSize;
  LONG styleDenominator;
  LONG fontHeight;
};

TEST_F(DeviceContextTest, ResolutionSetsHalftoneStyleAndDefaultFont) {
  const ResolutionCase cases[] = {
      {2400, 15, 96, -333}, {1800, 13, 72, -250}, {1200, 11, 48, -166}, {900, 9, 36, -125},
      {400, 7, 16, -55},    {180, 5, 7, -25},     {179, 3, 7, -24},     {72, 3, 2, -10},
  };
  for (const ResolutionCase& c : cases) {
    SCOPED_TRACE(c.dpi);
    plugin_.SetValue(20, c.dpi);
    DEVDATA* devdata = Enable();
    ASSERT_NE(devdata, nullptr);
    EXPECT_EQ(gdi_.ulHTPatternSize, c.patternSize);
    EXPECT_EQ(gdi_.denStyleStep, c.styleDenominator);
    EXPECT_EQ(gdi_.ulAspectXY, static_cast<ULONG>(c.dpi * 1414 / 1000));
    EXPECT_EQ(gdi_.ulLogPixelsX, static_cast<ULONG>(c.dpi));
    EXPECT_EQ(devinfo_.lfDefaultFont.lfHeight, c.fontHeight);
    EXPECT_EQ(devinfo_.lfAnsiVarFont.lfHeight, c.fontHeight);
    DisablePdev(devdata);
  }
}

TEST_F(DeviceContextTest, ColourAndMonochromeCapabilities) {
  struct {
    int colour, fullColours, oneBit;
    ULONG bits, colours, format;
  } cases[] = {
      {2, 0, 0, 24, 16, HT_FORMAT_4BPP},
      {2, 1, 0, 24, 0xFFFFFF, HT_FORMAT_4BPP},
      {2, 0, 1, 24, 16, HT_FORMAT_1BPP},
      {1, 1, 0, 1, 2, HT_FORMAT_1BPP},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colour * 100 + c.fullColours * 10 + c.oneBit);
    plugin_.SetValue(15, c.colour);
    plugin_.SetValue(464, c.fullColours);
    plugin_.SetValue(270, c.oneBit);
    DEVDATA* devdata = Enable();
    ASSERT_NE(devdata, nullptr);
    EXPECT_EQ(gdi_.cBitsPixel, c.bits);
    EXPECT_EQ(gdi_.ulNumColors, c.colours);
    EXPECT_EQ(gdi_.ulHTOutputFormat, c.format);
    EXPECT_EQ(gdi_.flHTFlags, HT_FLAG_HAS_BLACK_DYE);
    EXPECT_EQ(devinfo_.iDitherFormat, static_cast<ULONG>(BMF_24BPP));
    EXPECT_NE(devinfo_.hpalDefault, nullptr);
    DisablePdev(devdata);
  }
}

TEST_F(DeviceContextTest, ScaleDividesOnlyWhenUsable) {
  // DM_SCALE with scale 200 halves the size in mm; a scale of 0 from an
  // application counts as 100 instead of dividing by zero.
  plugin_.SetValue(6, 0x10);
  for (const auto& [scale, horzSize] : {std::pair{200, 101u}, std::pair{0, 202u}, std::pair{-5, 202u}}) {
    SCOPED_TRACE(scale);
    plugin_.SetValue(11, scale);
    DEVDATA* devdata = Enable();
    ASSERT_NE(devdata, nullptr);
    EXPECT_EQ(gdi_.ulHorzSize, horzSize);
    EXPECT_EQ(devdata->effectiveResolution, scale > 0 ? 600 * scale / 100 : 600);
    DisablePdev(devdata);
  }
}

TEST_F(DeviceContextTest, EnableRefusesMissingArgumentsAndZeroResolution) {
  EXPECT_EQ(EnablePdev(nullptr, 0, nullptr, sizeof gdi_, nullptr, sizeof devinfo_, &devinfo_, kHdev, printer_, kPdev),
            nullptr);
  EXPECT_EQ(EnablePdev(nullptr, 0, nullptr, sizeof gdi_, &gdi_, sizeof devinfo_, &devinfo_, kHdev, nullptr, kPdev),
            nullptr);
  plugin_.SetValue(20, 0);
  EXPECT_EQ(Enable(), nullptr);
  EXPECT_EQ(GetSurfaceSize(kHdev, printer_, kPdev, nullptr, nullptr, nullptr), 0);
}

TEST_F(DeviceContextTest, OverwrittenMagicIsRejectedEverywhere) {
  DEVDATA* good = Enable();
  DEVDATA* bad = Enable();
  ASSERT_NE(good, nullptr);
  ASSERT_NE(bad, nullptr);
  bad->magicEnd = 0;
  SetLastError(0);
  EXPECT_FALSE(ResetPdev(good, bad));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  SetLastError(0);
  EXPECT_FALSE(ResetPdev(bad, good));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  SetLastError(0);
  EXPECT_TRUE(DisablePdev(bad));  // frees nothing, still TRUE
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  bad->magicEnd = kDevDataMagic;
  EXPECT_TRUE(DisablePdev(bad));
  EXPECT_TRUE(DisablePdev(good));
}

TEST_F(DeviceContextTest, ResetCarriesARunningJobWithTheNamedFlagsOnly) {
  DEVDATA* from = Enable();
  DEVDATA* to = Enable();
  ASSERT_NE(from, nullptr);
  ASSERT_NE(to, nullptr);
  const uint32_t toOwn = to->flags;
  // Every bit the carry mask has been read to keep, and others.
  from->flags = kDevDataDocumentOpen | kDevDataPageStarted | 0x100 | 0x10000 | 0x80000 | 0x1000000 |
                kDevDataInsidePage | kDevDataCacheValid;
  from->jobId = 41;
  from->jobPage.jobFlags = kJobDocumentOpen | kJobOutputBegun;
  from->jobPage.logicalPageCount = 3;
  from->pageCopy[7] = 0x5A;
  int scratch = 0;
  from->colourObjects = &scratch;
  // The fax request's destinations, a block of the old context's heap.
  auto* fax = static_cast<uint8_t*>(HeapAlloc(from->heap, 0, 3000));
  ASSERT_NE(fax, nullptr);
  for (int i = 0; i < 3000; ++i) fax[i] = static_cast<uint8_t>(i);
  from->faxData = fax;
  // The job's scratch integer, another block of that heap.
  from->jobScratchInt = static_cast<int32_t*>(HeapAlloc(from->heap, HEAP_ZERO_MEMORY, sizeof(int32_t)));
  ASSERT_NE(from->jobScratchInt, nullptr);
  *from->jobScratchInt = 77;
  ASSERT_TRUE(ResetPdev(from, to));
  EXPECT_EQ(to->flags, toOwn | kDevDataJobCarriedIn | kDevDataDocumentOpen | kDevDataPageStarted);
  EXPECT_TRUE(from->flags & kDevDataJobMovedAway);
  EXPECT_EQ(to->jobId, 41u);
  EXPECT_EQ(to->jobPage.logicalPageCount, 3);
  EXPECT_EQ(to->jobPage.jobFlags, kJobDocumentOpen | kJobOutputBegun | kJobPageSettingsChanged);
  EXPECT_EQ(to->pageCopy[7], 0x5A);
  EXPECT_EQ(to->colourObjects, &scratch);
  EXPECT_EQ(from->colourObjects, nullptr);  // the old context no longer frees it
  to->colourObjects = nullptr;
  EXPECT_EQ(from->faxData, nullptr);
  EXPECT_EQ(from->jobScratchInt, nullptr);
  DisablePdev(from);
  // The block lives on with the new context, on its heap.
  ASSERT_NE(to->faxData, nullptr);
  EXPECT_EQ(HeapSize(to->heap, 0, to->faxData), SIZE_T{3000});
  const auto* carried = static_cast<const uint8_t*>(to->faxData);
  bool same = true;
  for (int i = 0; i < 3000; ++i) same = same && carried[i] == static_cast<uint8_t>(i);
  EXPECT_TRUE(same);
  ASSERT_NE(to->jobScratchInt, nullptr);
  EXPECT_EQ(HeapSize(to->heap, 0, to->jobScratchInt), sizeof(int32_t));
  EXPECT_EQ(*to->jobScratchInt, 77);
  DisablePdev(to);
}

TEST_F(DeviceContextTest, ResetOfAnAbortedOrFailedJobAnswersFalseWithoutThePageCopy) {
  for (const auto& [deviceFlags, jobFlags] : {std::pair{kDevDataDocumentOpen, kJobDocumentOpen | kJobAborted},
                                              std::pair{kDevDataDocumentOpen | kDevDataDocumentFailed, 0u}}) {
    DEVDATA* from = Enable();
    DEVDATA* to = Enable();
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    from->flags = deviceFlags;
    from->jobPage.jobFlags = jobFlags;
    from->pageCopy[0] = 1;
    EXPECT_FALSE(ResetPdev(from, to));
    EXPECT_TRUE(to->flags & kDevDataJobCarriedIn);
    EXPECT_EQ(to->pageCopy[0], 0);
    DisablePdev(from);
    DisablePdev(to);
  }
}

TEST_F(DeviceContextTest, ResetWithoutADocumentCopiesOnlyThePageCopy) {
  DEVDATA* from = Enable();
  DEVDATA* to = Enable();
  ASSERT_NE(from, nullptr);
  ASSERT_NE(to, nullptr);
  const uint32_t toOwn = to->flags;
  from->jobId = 9;
  from->pageCopy[100] = 3;
  EXPECT_TRUE(ResetPdev(from, to));
  EXPECT_EQ(to->flags, toOwn);
  EXPECT_EQ(to->jobId, 0u);
  EXPECT_EQ(to->pageCopy[100], 3);
  EXPECT_FALSE(from->flags & kDevDataJobMovedAway);
  DisablePdev(from);
  DisablePdev(to);
}

}  // namespace
