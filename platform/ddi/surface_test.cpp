/*
 * Exercises bitmaps and device surfaces through the engine's calls, mostly as create, lock,
 * inspect, unlock, delete. Geometry is read straight from the locked SURFOBJ, and erased pixels
 * are compared byte for byte with rows written by hand. Several refusals are checked by both the
 * return value and the last error. For hooks, a device is built from a table of fake driver
 * functions; one of them counts its calls in a global, which the test resets before it looks. That
 * test deletes the surface before the device it is tied to.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ddi/engine.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace {

using namespace velwin::ddi;

HSURF AsSurf(HBITMAP h) { return reinterpret_cast<HSURF>(h); }

// EngCreateBitmap's geometry for every format: DWORD-aligned rows, zero
// bits, and the scan order given by BMF_TOPDOWN.
TEST(EngSurface, BitmapGeometryPerFormat) {
  struct Case {
    ULONG format;
    LONG cx;
    LONG stride;
  };
  // Expected strides are pixels times bits, rounded up to 32 bits: 33 pixels at 1 bit spill into a
  // second DWORD and take 8 bytes, while 4 pixels at 24 bits fill exactly 96 bits and get 12 bytes
  // with no padding.
  const Case cases[] = {{BMF_1BPP, 1, 4},   {BMF_1BPP, 33, 8},   {BMF_4BPP, 9, 8},   {BMF_8BPP, 5, 8},
                        {BMF_16BPP, 3, 8},  {BMF_24BPP, 5, 16},  {BMF_24BPP, 4, 12}, {BMF_32BPP, 3, 12}};
  for (const auto& c : cases) {
    for (FLONG fl : {FLONG{0}, FLONG{BMF_TOPDOWN}}) {
      SCOPED_TRACE(testing::Message() << "format " << c.format << " cx " << c.cx << " fl " << fl);
      // More than one row is needed to tell the scan orders apart; with a single row pvScan0
      // equals pvBits either way.
      const LONG cy = 3;
      HBITMAP hbm = EngCreateBitmap(SIZEL{c.cx, cy}, 0, c.format, fl, nullptr);
      ASSERT_NE(hbm, nullptr);
      SURFOBJ* so = EngLockSurface(AsSurf(hbm));
      ASSERT_NE(so, nullptr);
      EXPECT_EQ(so->hsurf, AsSurf(hbm));
      EXPECT_EQ(so->iType, STYPE_BITMAP);
      EXPECT_EQ(so->iBitmapFormat, c.format);
      EXPECT_EQ(so->sizlBitmap.cx, c.cx);
      EXPECT_EQ(so->cjBits, static_cast<ULONG>(c.stride * cy));
      const auto* bits = static_cast<const BYTE*>(so->pvBits);
      if (fl & BMF_TOPDOWN) {
        EXPECT_EQ(so->lDelta, c.stride);
        EXPECT_EQ(so->pvScan0, so->pvBits);
      } else {
        EXPECT_EQ(so->lDelta, -c.stride);
        EXPECT_EQ(static_cast<const BYTE*>(so->pvScan0), bits + c.stride * (cy - 1));
      }
      EXPECT_EQ(std::vector<BYTE>(bits, bits + so->cjBits), std::vector<BYTE>(so->cjBits, 0));
      EngUnlockSurface(so);
      EXPECT_TRUE(EngDeleteSurface(AsSurf(hbm)));
      // A deleted handle must no longer resolve, so locking it yields null and not the old record.
      EXPECT_EQ(EngLockSurface(AsSurf(hbm)), nullptr);
    }
  }
}

TEST(EngSurface, CallerBitsKeepTheCallersRowSize) {
  // The surface points into this vector, so the vector must outlive it and must not be resized
  // before the delete.
  std::vector<BYTE> bits(40 * 2);
  // 40 is neither the packed row of 10 pixels at 24 bits (30 bytes) nor the aligned one (32), so
  // lDelta shows that the caller's value was used.
  HBITMAP hbm = EngCreateBitmap(SIZEL{10, 2}, 40, BMF_24BPP, BMF_TOPDOWN, bits.data());
  ASSERT_NE(hbm, nullptr);
  SURFOBJ* so = EngLockSurface(AsSurf(hbm));
  EXPECT_EQ(so->pvBits, bits.data());
  EXPECT_EQ(so->lDelta, 40);
  EXPECT_EQ(so->cjBits, 80u);
  EngUnlockSurface(so);
  EXPECT_TRUE(EngDeleteSurface(AsSurf(hbm)));
}

TEST(EngSurface, RefusesBadAndAbsurdBitmaps) {
  BYTE one_row[4] = {};
  struct Case {
    const char* name;
    SIZEL size;
    LONG width;
    ULONG format;
    PVOID bits;
    DWORD error;
  };
  // Two cases rest on arithmetic. Two pixels at 24 bits need 6 bytes, more than the 4 offered.
  // 0x10000 pixels at 32 bits take 0x40000 bytes, and 0x1001 such rows make 0x40040000, one row
  // past 0x40000000.
  const Case cases[] = {
      {"zero width", {0, 1}, 0, BMF_8BPP, nullptr, ERROR_INVALID_PARAMETER},
      {"negative height", {1, -1}, 0, BMF_8BPP, nullptr, ERROR_INVALID_PARAMETER},
      {"compressed format", {1, 1}, 0, BMF_8RLE, nullptr, ERROR_INVALID_PARAMETER},
      {"unknown format", {1, 1}, 0, 0, nullptr, ERROR_INVALID_PARAMETER},
      {"caller row too short", {2, 1}, 4, BMF_24BPP, one_row, ERROR_INVALID_PARAMETER},
      {"beyond the bound", {0x7FFFFFFF, 0x7FFFFFFF}, 0, BMF_32BPP, nullptr, ERROR_NOT_ENOUGH_MEMORY},
      {"just past 1 GiB", {0x10000, 0x1001}, 0, BMF_32BPP, nullptr, ERROR_NOT_ENOUGH_MEMORY},
  };
  for (const auto& c : cases) {
    // Cleared so that a code left by the previous case cannot pass for this one's.
    SetLastError(0);
    EXPECT_EQ(EngCreateBitmap(c.size, c.width, c.format, 0, c.bits), nullptr) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
  // No reset is needed here: the last case left ERROR_NOT_ENOUGH_MEMORY, so the different code
  // read next must come from this call.
  EXPECT_EQ(EngCreateDeviceSurface(nullptr, SIZEL{0, 5}, BMF_24BPP), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(EngDeleteSurface(reinterpret_cast<HSURF>(0x1234)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// ---- A device whose driver records which functions the engine reached ----
int g_copy_bits_calls = 0;
// The arguments are not touched, so the test may call it with null pointers.
BOOL APIENTRY FakeCopyBits(SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*) {
  ++g_copy_bits_calls;
  return TRUE;
}
// Present in the driver's table so that a null from HookedFunction can be put down to the missing
// hook flag and not to a missing function.
BOOL APIENTRY FakeBitBlt(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*, POINTL*, BRUSHOBJ*,
                         POINTL*, ROP4) {
  return TRUE;
}
BOOL APIENTRY FakeRealizeBrush(BRUSHOBJ*, SURFOBJ*, SURFOBJ*, SURFOBJ*, XLATEOBJ*, ULONG) { return TRUE; }

TEST(EngSurface, HookedFunctionsFollowTheAssociatedHooks) {
  DRVFN fns[] = {{INDEX_DrvCopyBits, reinterpret_cast<PFN>(&FakeCopyBits)},
                 {INDEX_DrvBitBlt, reinterpret_cast<PFN>(&FakeBitBlt)},
                 {INDEX_DrvRealizeBrush, reinterpret_cast<PFN>(&FakeRealizeBrush)}};
  DRVENABLEDATA data{DDI_DRIVER_VERSION_NT5, 3, fns};
  HDEV hdev = CreateDevice(data);
  ASSERT_NE(hdev, nullptr);
  // Set before the association, because EngAssociateSurface copies the value into the SURFOBJ. The
  // number is only compared.
  FindDevice(hdev)->dhpdev = reinterpret_cast<DHPDEV>(0x5000);

  HSURF hsurf = EngCreateDeviceSurface(reinterpret_cast<DHSURF>(0x77), SIZEL{100, 50}, BMF_24BPP);
  ASSERT_NE(hsurf, nullptr);
  SURFOBJ* so = EngLockSurface(hsurf);
  ASSERT_NE(so, nullptr);
  EXPECT_EQ(so->iType, STYPE_DEVICE);
  EXPECT_EQ(so->pvBits, nullptr);
  EXPECT_EQ(HookedFunction(so, INDEX_DrvCopyBits), nullptr);  // no device yet

  // Only the copy hook is given, which makes the lookups below differ: copying is reached, while
  // DrvBitBlt gives null although the driver has it.
  ASSERT_TRUE(EngAssociateSurface(hsurf, hdev, HOOK_COPYBITS));
  EXPECT_EQ(so->hdev, hdev);
  EXPECT_EQ(so->dhpdev, reinterpret_cast<DHPDEV>(0x5000));
  auto copy = HookedFunctionAs<PFN_DrvCopyBits>(so, INDEX_DrvCopyBits);
  ASSERT_NE(copy, nullptr);
  // The count is global, so it starts again here; calling through the pointer then proves that it
  // leads to the fake and is not merely non-null.
  g_copy_bits_calls = 0;
  copy(so, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(g_copy_bits_calls, 1);
  EXPECT_EQ(HookedFunction(so, INDEX_DrvBitBlt), nullptr);  // present, not hooked
  EXPECT_EQ(HookedFunction(so, INDEX_DrvRealizeBrush), reinterpret_cast<PFN>(&FakeRealizeBrush));  // needs no hook
  EXPECT_EQ(HookedFunction(so, INDEX_DrvStrokePath), nullptr);
  // An index past the table must give null.
  EXPECT_EQ(HookedFunction(so, kDrvIndexCount + 5), nullptr);

  // The copy carries the same live hsurf and hdev. Only its address differs from the record's, and
  // that must be enough to refuse it.
  SURFOBJ copy_of_so = *so;  // not the engine's record
  EXPECT_EQ(HookedFunction(&copy_of_so, INDEX_DrvCopyBits), nullptr);

  // The surface is valid and the device is not, so this takes the second refusal in
  // EngAssociateSurface, before anything is stored.
  EXPECT_FALSE(EngAssociateSurface(hsurf, reinterpret_cast<HDEV>(0x999), 0));
  EngUnlockSurface(so);
  EXPECT_TRUE(EngDeleteSurface(hsurf));
  EXPECT_TRUE(DeleteDevice(hdev));
}

TEST(EngSurface, DeviceTablesAreChecked) {
  // Valid indices end at kDrvIndexCount - 1, so this is the first one out of range.
  DRVFN beyond[] = {{kDrvIndexCount, reinterpret_cast<PFN>(&FakeCopyBits)}};
  SetLastError(0);
  EXPECT_EQ(CreateDevice(DRVENABLEDATA{DDI_DRIVER_VERSION_NT5, 1, beyond}), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(CreateDevice(DRVENABLEDATA{DDI_DRIVER_VERSION_NT5, 1, nullptr}), nullptr);
  // The array has one entry whatever the count says, so the refusal must come before a second
  // entry is read.
  EXPECT_EQ(CreateDevice(DRVENABLEDATA{DDI_DRIVER_VERSION_NT5, kDrvIndexCount + 1, beyond}), nullptr);
}

// EngEraseSurface writes the colour in the surface's own pixel format,
// clipped to the surface, and nothing outside the rectangle.
TEST(EngSurface, EraseWritesThePixelFormatInsideTheRectangle) {
  struct Case {
    ULONG format;
    ULONG color;
    std::vector<BYTE> row;  // top row of a 6-pixel wide bitmap after erasing x 1..4
  };
  // Pixels 1 to 4 of 6 carry the colour. At 1 bit that is 0x40 + 0x20 + 0x10 + 0x08 = 0x78; at 4
  // bits it is the low half of byte 0, all of byte 1 and the high half of byte 2. The zeros at the
  // end cover pixel 5 and the row's padding.
  const Case cases[] = {
      {BMF_1BPP, 1, {0x78, 0, 0, 0}},
      {BMF_4BPP, 0xA, {0x0A, 0xAA, 0xA0, 0}},
      {BMF_8BPP, 0x42, {0, 0x42, 0x42, 0x42, 0x42, 0, 0, 0}},
      {BMF_16BPP, 0x1234, {0, 0, 0x34, 0x12, 0x34, 0x12, 0x34, 0x12, 0x34, 0x12, 0, 0}},
      {BMF_24BPP, 0x112233, {0, 0, 0, 0x33, 0x22, 0x11, 0x33, 0x22, 0x11, 0x33, 0x22, 0x11, 0x33, 0x22, 0x11, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    for (FLONG fl : {FLONG{0}, FLONG{BMF_TOPDOWN}}) {
      SCOPED_TRACE(testing::Message() << "format " << c.format << " fl " << fl);
      HBITMAP hbm = EngCreateBitmap(SIZEL{6, 3}, 0, c.format, fl, nullptr);
      SURFOBJ* so = EngLockSurface(AsSurf(hbm));
      ASSERT_NE(so, nullptr);
      // The top of -5 becomes 0, and right and bottom are exclusive, so x runs from 1 to 4 and y
      // is 0 alone.
      RECTL rect{1, -5, 5, 1};  // clipped to the first row
      ASSERT_TRUE(EngEraseSurface(so, &rect, c.color));
      const auto* top = static_cast<const BYTE*>(so->pvScan0);
      EXPECT_EQ(std::vector<BYTE>(top, top + c.row.size()), c.row);
      // pvScan0 is the top row in both orders and lDelta carries the sign, so the same two reads
      // serve bottom-up and top-down bitmaps.
      const auto* second = top + so->lDelta;
      EXPECT_EQ(std::vector<BYTE>(second, second + c.row.size()), std::vector<BYTE>(c.row.size(), 0));
      EngUnlockSurface(so);
      EngDeleteSurface(AsSurf(hbm));
    }
  }

  HSURF device = EngCreateDeviceSurface(nullptr, SIZEL{4, 4}, BMF_24BPP);
  SURFOBJ* so = EngLockSurface(device);
  RECTL all{0, 0, 4, 4};
  EXPECT_FALSE(EngEraseSurface(so, &all, 0));  // no bits the engine can reach
  EngUnlockSurface(so);
  EngDeleteSurface(device);
}

}  // namespace
