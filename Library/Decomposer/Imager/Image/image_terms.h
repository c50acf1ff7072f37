#pragma once
// Matrix terms near zero, as the image placements treat them.
#include <cmath>

#include "Imager/img_protocol.h"

inline bool IMG_TinyTerm(float v) { return std::fabs(v) < IMG_EPSILON; }

// The reciprocal of a term, or 0 for a term near zero.
inline float IMG_InverseTerm(float v) { return IMG_TinyTerm(v) ? 0.0f : 1.0f / v; }
