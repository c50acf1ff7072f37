#pragma once
// Images drawn from a source surface handed over by a bit-block call, and
// whole JPEG or PNG images passed by the direct-image escape.
#include <cstdint>

#include "module/context/devdata.h"
#include "module/drawing/raster_codes.h"
#include "velwin/winddi.h"

inline constexpr uint8_t kRopFourOperand = 3;

// Draws the source (and mask) into the destination rectangle. `dest` is
// the rectangle as passed (a mirrored one draws mirrored), `fill` the
// normalised one. FALSE on any failure, with commands sent so far left
// sent.
BOOL BlitImage(DEVDATA* devdata, CLIPOBJ* clip, SURFOBJ* source, SURFOBJ* mask, SIZEL sourceSize,
               POINTL sourcePoint, POINTL maskPoint, const RECTL& dest, const RECTL& fill, XLATEOBJ* translation,
               BRUSHOBJ* brush, POINTL* brushOrigin, uint8_t ropKind, uint32_t ropCode);

// The direct-image escape (function 0x1102): `input` is the escape input
// of `inputSize` bytes (cjIn) starting with its 32-bit total size, the
// escape record follows. 0 success, -1 unsupported or failed step, -5 an
// inconsistent record (offsets outside the input included).
inline constexpr uint32_t kEscapeImageChunkLimit = 0xFF00;
int DrawEscapeImage(DEVDATA* devdata, const uint8_t* input, uint32_t inputSize);
