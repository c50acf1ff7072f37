/*
 * Runs transform objects built on the stack through the two calls a driver uses: one that
 * classifies and copies the matrix, and one that maps points. Each test is a table of cases, so a
 * new matrix or mode needs only a new row. The mapping cases share one rotation whose forward and
 * inverse results can be checked by hand, and the refusals also check the last error.
 */
#include <gtest/gtest.h>

#include "ddi/engine.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace {

using namespace velwin::ddi;

TEST(EngXform, KindFollowsTheMatrix) {
  struct Case {
    double m[6];
    ULONG kind;
  };
  const Case cases[] = {
      {{1, 0, 0, 1, 0, 0}, GX_IDENTITY},  {{1, 0, 0, 1, 5, 0}, GX_OFFSET},   {{1, 0, 0, 1, 0, -2}, GX_OFFSET},
      {{2, 0, 0, 1, 0, 0}, GX_SCALE},     {{1, 0, 0, -1, 3, 4}, GX_SCALE},   {{0, 1, -1, 0, 0, 0}, GX_GENERAL},
      {{1, 0.5, 0, 1, 0, 0}, GX_GENERAL},
  };
  for (const auto& c : cases) {
    XformObject x(c.m[0], c.m[1], c.m[2], c.m[3], c.m[4], c.m[5]);
    XFORML xf{};
    EXPECT_EQ(XFORMOBJ_iGetXform(&x.obj, &xf), c.kind);
    // A null output is allowed when only the kind is wanted, and must give the same answer.
    EXPECT_EQ(XFORMOBJ_iGetXform(&x.obj, nullptr), c.kind);
    EXPECT_FLOAT_EQ(xf.eM11, static_cast<FLOATL>(c.m[0]));
    EXPECT_FLOAT_EQ(xf.eM12, static_cast<FLOATL>(c.m[1]));
    EXPECT_FLOAT_EQ(xf.eM21, static_cast<FLOATL>(c.m[2]));
    EXPECT_FLOAT_EQ(xf.eM22, static_cast<FLOATL>(c.m[3]));
    EXPECT_FLOAT_EQ(xf.eDx, static_cast<FLOATL>(c.m[4]));
    EXPECT_FLOAT_EQ(xf.eDy, static_cast<FLOATL>(c.m[5]));
  }
  SetLastError(0);
  EXPECT_EQ(XFORMOBJ_iGetXform(nullptr, nullptr), 0xFFFFFFFFu);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// Rotation by 90 degrees with an offset: x' = -y + 10, y' = x + 20.
TEST(EngXform, ApplyMapsPointsInEachMode) {
  // The arguments are m11, m12, m21, m22, dx, dy. With x' = m11 x + m21 y + dx, the point (3, 4)
  // goes to (-4 + 10, 3 + 20) = (6, 23).
  XformObject x(0, 1, -1, 0, 10, 20);
  struct Case {
    ULONG mode;
    POINTL in;
    POINTL out;
  };
  const Case cases[] = {
      {XF_LTOL, {3, 4}, {6, 23}},
      {XF_INV_LTOL, {6, 23}, {3, 4}},
      {XF_LTOFX, {3, 4}, {6 * 16, 23 * 16}},
      {XF_INV_FXTOL, {6 * 16 + 8, 23 * 16}, {3, 4}},  // y = 10 - 6.5 = 3.5 rounds half up
      {XF_INV_FXTOL, {6 * 16, 23 * 16 + 8}, {4, 4}},  // x = 23.5 - 20 = 3.5 likewise
  };
  for (const auto& c : cases) {
    POINTL out{};
    ASSERT_TRUE(XFORMOBJ_bApplyXform(&x.obj, c.mode, 1, const_cast<POINTL*>(&c.in), &out)) << c.mode;
    EXPECT_EQ(out.x, c.out.x) << "mode " << c.mode;
    EXPECT_EQ(out.y, c.out.y) << "mode " << c.mode;
  }
  // Input and output are the same array: (1, 1) must become (9, 21), which fails if x is
  // overwritten before y is computed.
  POINTL in_place[2] = {{0, 0}, {1, 1}};
  ASSERT_TRUE(XFORMOBJ_bApplyXform(&x.obj, XF_LTOL, 2, in_place, in_place));
  EXPECT_EQ(in_place[0].x, 10);
  EXPECT_EQ(in_place[1].x, 9);
  EXPECT_EQ(in_place[1].y, 21);
}

TEST(EngXform, ApplyRefusesWhatItCannotMap) {
  // The determinant is 1 * 1 - 1 * 1 = 0, so there is no inverse, while mapping forwards still
  // works, as the last check shows.
  XformObject singular(1, 1, 1, 1, 0, 0);
  XformObject huge(1e12, 0, 0, 1e12, 0, 0);
  POINTL p{1, 1}, out{};
  struct Case {
    const char* name;
    XFORMOBJ* xo;
    ULONG mode;
    DWORD error;
  };
  const Case cases[] = {
      {"inverse of a singular matrix", &singular.obj, XF_INV_LTOL, ERROR_INVALID_PARAMETER},
      {"unknown mode", &singular.obj, 7, ERROR_INVALID_PARAMETER},
      {"no object", nullptr, XF_LTOL, ERROR_INVALID_PARAMETER},
      {"beyond 32 bits", &huge.obj, XF_LTOL, ERROR_ARITHMETIC_OVERFLOW},
  };
  // The error is reset for each case, so a code left by the previous row cannot satisfy the check.
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_FALSE(XFORMOBJ_bApplyXform(c.xo, c.mode, 1, &p, &out)) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
  EXPECT_TRUE(XFORMOBJ_bApplyXform(&singular.obj, XF_LTOL, 1, &p, &out));
  EXPECT_EQ(out.x, 2);
}

}  // namespace
