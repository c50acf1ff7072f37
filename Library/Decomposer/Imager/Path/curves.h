#pragma once
// Curve generation: Bezier flattening into a path segment buffer, quarter
// circles, arcs cut at the quarter turns, full circles and ellipse arcs.
#include <cstdint>

#include "path_buffer.h"

struct IMG_BezierRecord {
  IMG_Point start, end, c1, c2;
};

// The most pieces an arc or ellipse arc can be cut into.
constexpr int32_t IMG_ARC_MAX_PIECES = 8;

constexpr double IMG_PI = 3.1415926535898;
constexpr double IMG_TWO_PI = 6.2831853071796;
constexpr double IMG_QUARTER_TURN = 1.5707963267949;
constexpr double IMG_DEGREES = 0.017453292519943334;

// Flags: bit 0 continue the current figure; bits 1-2: 0 end entry, 1 close
// entry, 2 nothing.
int32_t IMG_Bezier_Split(const IMG_BezierRecord* record, float tolerance, IMG_PathBuffer* buffer, int32_t flags);
int32_t IMG_Bezier_AddCurves(IMG_PathBuffer* buffer, const IMG_BezierRecord* records, int32_t count);
void IMG_Bezier_Translate(const IMG_Point* offset, const IMG_BezierRecord* record, IMG_BezierRecord* result);
void IMG_Bezier_TransformLinear(const IMG_Matrix* matrix, const IMG_BezierRecord* record, IMG_BezierRecord* result);
int32_t IMG_Bezier_Mirror(const IMG_BezierRecord* record, IMG_BezierRecord* result, int32_t angle);
int32_t IMG_Bezier_QuarterCircle(float radius, IMG_BezierRecord* record, int32_t quadrant);
// records holds IMG_ARC_MAX_PIECES; angles in radians.
void IMG_Arc_Generate(double radius, double start, double end, IMG_BezierRecord* records, int32_t* count,
                      int32_t increasing);
void IMG_Ellipse_Generate(double rx, double ry, double start, double end, IMG_BezierRecord* records,
                          int32_t* count, int32_t increasing);
void IMG_Circle_Generate(float radius, IMG_BezierRecord* records, int32_t direction);

// True when every coordinate is finite and small enough that products and
// flattening stay meaningful in floats.
bool IMG_Geometry_Sane(const IMG_Point* points, int32_t count);
