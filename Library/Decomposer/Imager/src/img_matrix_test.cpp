/*
 * Checks the imager's matrix and vector functions against results worked out by hand. A point is a
 * row vector multiplied by the matrix, so (a, b) is where the x axis lands and (c, d) where the y
 * axis lands. The tests share no state. Inputs are mostly small binary fractions, which lets
 * EXPECT_EQ compare floats exactly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Imager/img_protocol.h"

namespace {

// The code follows the image of the x axis: (1, 0) is 0, (0, 1) is 9, (-1, 0) is 18 and (0, -1) is
// 27. A mirroring matrix, one with a negative determinant, adds 100, so {0, 1, 1, 0} gives 109.
// Scale is ignored, entries of 1e-8 count as zero and a shear gives -1.
TEST(ImgMatrix, OrientationCodes) {
  struct Case {
    IMG_Matrix m;
    IMG_Orientation code;
  } const cases[] = {
      {{1, 0, 0, 1, 0, 0}, 0},      {{-1, 0, 0, -1, 0, 0}, 18},  {{1, 0, 0, -1, 0, 0}, 100},
      {{-1, 0, 0, 1, 0, 0}, 118},   {{0, 1, -1, 0, 0, 0}, 9},    {{0, -1, 1, 0, 0, 0}, 27},
      {{0, 1, 1, 0, 0, 0}, 109},    {{0, -1, -1, 0, 0, 0}, 127}, {{1, 0.5f, 0, 1, 0, 0}, -1},
      {{0, 0, 0, 0, 0, 0}, 0},      {{1e-8f, 1, -1, 0, 0, 0}, 9}, {{2, 1e-8f, 0, 3, 0, 0}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(IMG_Matrix_Orientation(&c.m), c.code) << c.m.a << " " << c.m.b;
}

TEST(ImgMatrix, TransformsPointsInPlaceAndInBulk) {
  const IMG_Matrix m{2, 0.5f, -1, 3, 10, 20};
  IMG_Point p[6] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {-2, 4}, {0.25f, 0.5f}};
  // Input and output are the same array, so the old x must survive until y' is computed: (-2, 4)
  // gives x' = -4 - 4 + 10 = 2 and y' = -1 + 12 + 20 = 31.
  IMG_Matrix_TransformPoints(&m, 6, p, p);
  // x' = a x + c y + tx, y' = b x + d y + ty.
  const IMG_Point want[6] = {{10, 20}, {12, 20.5f}, {9, 23}, {11, 23.5f}, {2, 31}, {10, 21.625f}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(p[i].x, want[i].x) << i;
    EXPECT_EQ(p[i].y, want[i].y) << i;
  }
  float xs[5] = {0, 1, 0, 1, -2}, ys[5] = {0, 0, 1, 1, 4}, ox[5], oy[5];
  IMG_Matrix_TransformXY(&m, 5, xs, ys, ox, oy);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(ox[i], want[i].x);
    EXPECT_EQ(oy[i], want[i].y);
  }
  IMG_Point v{1, 1};
  // Vectors leave out the translation: x' = 2 - 1 and y' = 0.5 + 3.
  IMG_Matrix_TransformVectors(&m, 1, &v, &v);
  EXPECT_EQ(v.x, 1);
  EXPECT_EQ(v.y, 3.5f);
}

TEST(ImgMatrix, OriginAndBoxFollowTheRotation) {
  const IMG_Point at{10, 20};
  struct Case {
    IMG_Matrix m;
    IMG_Point origin;
  } const cases[] = {
      {{1, 0, 0, 1, 0, 0}, {10, 20}},      // 0
      {{0, 1, -1, 0, 0, 0}, {-20 - 4, 10}},  // 9: x minus width
      {{-1, 0, 0, -1, 0, 0}, {-14, -23}},  // 18: both
      {{0, -1, 1, 0, 0, 0}, {20, -13}},    // 27: y minus height
  };
  for (const Case& c : cases) {
    IMG_Point out;
    // The 4 by 3 size is measured along the device axes, after the rotation. For code 9 the point
    // lands on (-20, 10) and the full width 4 comes off x, giving -24.
    ASSERT_EQ(IMG_Matrix_TransformOrigin(&c.m, &at, 4, 3, &out), 0);
    EXPECT_EQ(out.x, c.origin.x);
    EXPECT_EQ(out.y, c.origin.y);
  }
  const IMG_Matrix shear{1, 1, 0, 1, 0, 0};
  IMG_Point out;
  EXPECT_EQ(IMG_Matrix_TransformOrigin(&shear, &at, 4, 3, &out), -1);

  const IMG_Matrix half{-1, 0, 0, -1, 0, 0};
  const IMG_Point c1{1, 2}, c2{5, 7};
  IMG_Point tl, br;
  // The corners land on (-1, -2) and (-5, -7), so they must be sorted again for tl to hold the
  // smaller values.
  ASSERT_EQ(IMG_Matrix_TransformBox(&half, &c1, &c2, &tl, &br), 0);
  EXPECT_EQ(tl.x, -5);
  EXPECT_EQ(tl.y, -7);
  EXPECT_EQ(br.x, -1);
  EXPECT_EQ(br.y, -2);
  EXPECT_EQ(IMG_Matrix_TransformBox(&shear, &c1, &c2, &tl, &br), -1);
  EXPECT_EQ(tl.x, 1);  // transformed, not reordered
  EXPECT_EQ(br.y, 12);
}

TEST(ImgMatrix, MultiplyInvertAndSimilarity) {
  const IMG_Matrix m{1, 2, 3, 4, 5, 6};
  const IMG_LinearMatrix l{0, 1, -1, 0};
  IMG_Matrix r;
  IMG_Matrix_Multiply(&m, &l, &r);
  // a' = a La + b Lc ..., tx' = tx La + ty Lc, ty' = tx Lb + ty Ld.
  EXPECT_EQ(r.a, -2);
  EXPECT_EQ(r.b, 1);
  EXPECT_EQ(r.c, -4);
  EXPECT_EQ(r.d, 3);
  EXPECT_EQ(r.tx, -6);
  EXPECT_EQ(r.ty, 5);

  // Inverting divides the translation by the scale too: -10 / 2 and -20 / 4 are both -5.
  const IMG_Matrix s{2, 0, 0, 4, 10, 20};
  IMG_MatrixD inv;
  ASSERT_EQ(IMG_Matrix_Invert(&s, &inv), 0);
  EXPECT_EQ(inv.m00, 0.5);
  EXPECT_EQ(inv.m11, 0.25);
  EXPECT_EQ(inv.m20, -5);
  EXPECT_EQ(inv.m21, -5);
  EXPECT_EQ(inv.m22, 1);
  IMG_Point p{12, 28};
  IMG_Matrix_TransformPointsD(&inv, 1, &p, &p);
  EXPECT_EQ(p.x, 1);
  EXPECT_EQ(p.y, 2);
  // The determinant 1e-5 is not zero but already counts as singular.
  const IMG_Matrix flat{1e-5f, 0, 0, 1, 0, 0};
  EXPECT_EQ(IMG_Matrix_Invert(&flat, &inv), -1);

  // The rows (1.8, 2.4) and (-2.4, 1.8) are perpendicular and equally long, which makes a
  // similarity; the translation plays no part.
  const float c = 0.6f, sn = 0.8f;
  const IMG_Matrix rotated{3 * c, 3 * sn, -3 * sn, 3 * c, 7, 7};
  const IMG_Matrix stretched{2, 0, 0, 1, 0, 0};
  const IMG_Matrix collapsed{0, 0, 1, 1, 0, 0};
  EXPECT_EQ(IMG_Matrix_IsNotSimilarity(&rotated), 0);
  EXPECT_EQ(IMG_Matrix_IsNotSimilarity(&stretched), 1);
  EXPECT_EQ(IMG_Matrix_IsNotSimilarity(&collapsed), 1);
}

TEST(ImgMatrix, PenVectorAndVectors) {
  const IMG_Matrix scale{2, 0, 0, 3, 0, 0};
  const IMG_Point along_x{5, 0};
  // The perpendicular (0, w) through the linear part: length 3 w.
  EXPECT_EQ(IMG_Matrix_TransformPenVector(&scale, &along_x, 2), 6);
  const IMG_Point zero{0, 0};
  // (1, 1) normalised, perpendicular (-r, r), scaled (-2r, 3r).
  EXPECT_NEAR(IMG_Matrix_TransformPenVector(&scale, &zero, 1), std::sqrt(6.5), 1e-6);

  IMG_Vector v{3, 4};
  EXPECT_EQ(IMG_Vector_Length(&v), 5);
  IMG_Vector z{0, 0};
  EXPECT_EQ(IMG_Vector_Length(&z), 0);
  IMG_Vector_Normalize(&v);
  EXPECT_FLOAT_EQ(v.x, 0.6f);
  EXPECT_FLOAT_EQ(v.y, 0.8f);
  // A vector this short keeps its value instead of being divided by a length near zero.
  IMG_Vector tiny{1e-8f, 0};
  IMG_Vector_Normalize(&tiny);
  EXPECT_EQ(tiny.x, 1e-8f);
  IMG_Vector a{1, 2};
  const IMG_Vector b{3, 5};
  EXPECT_EQ(IMG_Vector_Dot(&a, &b), 13);
  IMG_Vector_Add(&a, &b);
  EXPECT_EQ(a.x, 4);
  IMG_Vector_Sub(&a, &b);
  EXPECT_EQ(a.y, 2);
  IMG_Vector_Scale(&a, -2);
  EXPECT_EQ(a.x, -2);
  EXPECT_EQ(a.y, -4);
}

TEST(ImgMatrix, LineIntersection) {
  IMG_Point p;
  const IMG_Point a{0, 0}, b{4, 4}, c{0, 4}, d{4, 0};
  ASSERT_EQ(IMG_Vector_Intersect(&a, &b, &c, &d, &p), 0);
  EXPECT_EQ(p.x, 2);
  EXPECT_EQ(p.y, 2);
  const IMG_Point e{0, 1}, f{4, 5};
  // The nines show that the parallel case overwrites the result with zeros as well as returning
  // -1.
  p = {9, 9};
  EXPECT_EQ(IMG_Vector_Intersect(&a, &b, &e, &f, &p), -1);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
}

}  // namespace
