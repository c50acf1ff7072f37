// The exports both modules share over a table of this test's own: the
// guards answer before any body runs, the job and text bodies get the
// guarded record, and an empty slot refuses.
#include <gtest/gtest.h>

#include "module/context/devdata.h"
#include "module/entry/export_bodies.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"
#include "velwin/winddi.h"

extern "C" {
// Calls the IF_OEM_Drv exports and checks how they deal with the body table defined at the end of
// this file. Guard in that table accepts a single device handle, and the filled slots lead to
// Record, which counts the call and keeps the record pointer it was given. The tests read those
// two globals together with the return value and the last error, so SetUp puts all three back
// before each test.
BOOL IF_OEM_DrvStartPage(SURFOBJ* surface);
BOOL IF_OEM_DrvCopyBits(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* dstRect, POINTL* srcPoint);
BOOL IF_OEM_DrvBitBlt(SURFOBJ* target, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                      RECTL* targetRect, POINTL* srcPoint, POINTL* maskPoint, BRUSHOBJ* brush, POINTL* brushOrigin,
                      ROP4 rop4);
BOOL IF_OEM_DrvTextOut(SURFOBJ* surface, STROBJ* string, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra,
                       RECTL* opaqueRect, BRUSHOBJ* foreground, BRUSHOBJ* opaque, POINTL* brushOrigin, MIX mix);
}

namespace {

DEVDATA g_record;
// Only the address of the record matters here: it serves as the device handle that Guard compares.
const auto kOurDevice = reinterpret_cast<DHPDEV>(&g_record);
int g_calls = 0;
DEVDATA* g_given = nullptr;

// A refusal leaves both a null result and ERROR_INVALID_PARAMETER, so a test can see from the last
// error that the guard answered.
DEVDATA* Guard(SURFOBJ* surface) {
  if (surface == nullptr || surface->dhpdev != kOurDevice) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return &g_record;
}

// Returns TRUE for a null record too, so a TRUE from an export shows that a body ran, not that the
// guard passed.
BOOL Record(DEVDATA* devdata) {
  ++g_calls;
  g_given = devdata;
  return TRUE;
}

// The copyBits body takes no DEVDATA, so it hands Record a null. The null entries are the empty
// slots the second test relies on.
const RenderDrawingBodies kDrawing{
    .copyBits = [](SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*) { return Record(nullptr); },
    .stretchBlt = nullptr,
    .bitBlt = nullptr,
    .stretchBltRop = nullptr,
    .paintPath = nullptr,
    .alphaBlend = nullptr,
    .transparentBlt = nullptr,
    .textOut = [](DEVDATA* devdata, SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*, BRUSHOBJ*,
                  POINTL*, MIX) { return Record(devdata); },
    .realizeBrush = nullptr,
};

class SharedExports : public testing::Test {
 protected:
  void SetUp() override {
    g_calls = 0;
    g_given = nullptr;
    SetLastError(0);
    ours.dhpdev = kOurDevice;
    ours.iType = STYPE_DEVICE;
    // The surface's own address gives a handle that is not null and still differs from kOurDevice.
    other.dhpdev = reinterpret_cast<DHPDEV>(&other);
    // Its dhpdev stays null from the initializer, so the bitmap can be a source but fails Guard as
    // a destination.
    bitmap.iType = STYPE_BITMAP;
  }
  SURFOBJ ours{};
  SURFOBJ other{};
  SURFOBJ bitmap{};
  RECTL rect{0, 0, 10, 10};
};

TEST_F(SharedExports, JobAndTextBodiesGetTheGuardedRecordNullIncluded) {
  EXPECT_TRUE(IF_OEM_DrvStartPage(&ours));
  EXPECT_EQ(g_given, &g_record);
  // A failed guard still reaches the job body, which answers for it.
  g_given = &g_record;
  EXPECT_TRUE(IF_OEM_DrvStartPage(&other));
  EXPECT_EQ(g_given, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(g_calls, 2);

  EXPECT_TRUE(IF_OEM_DrvTextOut(&ours, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0));
  EXPECT_EQ(g_given, &g_record);
  // Drawing stops at a failed guard.
  EXPECT_FALSE(IF_OEM_DrvTextOut(&other, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0));
  // Two StartPage calls and the first TextOut make 3; the refused TextOut adds nothing.
  EXPECT_EQ(g_calls, 3);
}

TEST_F(SharedExports, EmptySlotsRefuseAfterTheArgumentGuards) {
  struct Case {
    const char* name;
    BOOL result;
    DWORD error;
    int calls;
  };
  // The last error is cleared before each case, so a value left by the previous one cannot pass
  // for a result. A braced list is evaluated left to right, so the export runs before GetLastError
  // and g_calls are read.
  SetLastError(0);
  const Case bitBltEmpty{"empty slot", IF_OEM_DrvBitBlt(&ours, &bitmap, nullptr, nullptr, nullptr, &rect, nullptr,
                                                        nullptr, nullptr, nullptr, 0xCCCC),
                         GetLastError(), g_calls};
  SetLastError(0);
  // The bitBlt slot is empty here as well, yet the expected error is the one for the argument: the
  // rectangle is checked before the slot.
  const Case bitBltNoRect{"no target rectangle", IF_OEM_DrvBitBlt(&ours, &bitmap, nullptr, nullptr, nullptr, nullptr,
                                                                  nullptr, nullptr, nullptr, nullptr, 0xCCCC),
                          GetLastError(), g_calls};
  SetLastError(0);
  const Case copyNoSource{"no source", IF_OEM_DrvCopyBits(&ours, nullptr, nullptr, nullptr, &rect, nullptr),
                          GetLastError(), g_calls};
  SetLastError(0);
  const Case copyToBitmap{"not the device", IF_OEM_DrvCopyBits(&bitmap, &bitmap, nullptr, nullptr, &rect, nullptr),
                          GetLastError(), g_calls};
  SetLastError(0);
  // The one case that reaches a body, which takes the count from 0 to 1.
  const Case copy{"filled slot", IF_OEM_DrvCopyBits(&ours, &bitmap, nullptr, nullptr, &rect, nullptr), GetLastError(),
                  g_calls};
  const Case expected[] = {
      {"empty slot", FALSE, ERROR_NOT_SUPPORTED, 0},   {"no target rectangle", FALSE, ERROR_INVALID_PARAMETER, 0},
      {"no source", FALSE, ERROR_INVALID_PARAMETER, 0}, {"not the device", FALSE, ERROR_INVALID_PARAMETER, 0},
      {"filled slot", TRUE, 0, 1},
  };
  // Must keep the order of expected, since the two arrays are compared by index and the names are
  // not.
  const Case got[] = {bitBltEmpty, bitBltNoRect, copyNoSource, copyToBitmap, copy};
  for (std::size_t i = 0; i < std::size(got); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(got[i].result, expected[i].result);
    EXPECT_EQ(got[i].error, expected[i].error);
    EXPECT_EQ(got[i].calls, expected[i].calls);
  }
}

}  // namespace

const RenderExportBodies kRenderExportBodies{
    .guardSurface = Guard,
    .startDoc = nullptr,
    .startPage = Record,
    .sendPage = nullptr,
    .endDoc = nullptr,
    .escape = nullptr,
    .drawing = &kDrawing,
};
