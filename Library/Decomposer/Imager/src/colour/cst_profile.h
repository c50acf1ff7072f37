#pragma once
// ICC profiles of RGB devices (matrix/TRC display profiles and scanner
// profiles with an A2B0 lookup table), read into a conversion object that
// maps the device's RGB to sRGB.
#include <cstddef>
#include <cstdint>
#include <span>

#include "Imager/rq_types.h"
#include "cst_object.h"

struct CST_Line;

struct CST_ProfileObject {
  const char* path;         // inside the colour object
  uint16_t curve[3][256];   // red, green, blue (the pixel's bytes 2, 1, 0)
  int32_t matrix[3][3];     // 16.16, rows red, green, blue output
  uint16_t grid[4913][3];   // 17 x 17 x 17, index 289 r + 17 g + b
  uint8_t unused1[40884 - 31058];
  int32_t mode;             // -1 none, 0 matrix, 1 grid
  uint8_t unused2[40984 - 40888];
  int32_t nearWhite;        // always 0
};
static_assert(offsetof(CST_ProfileObject, curve) == 8 && offsetof(CST_ProfileObject, matrix) == 1544 &&
              offsetof(CST_ProfileObject, grid) == 1580 && offsetof(CST_ProfileObject, mode) == 40884 &&
              offsetof(CST_ProfileObject, nearWhite) == 40984 && sizeof(CST_ProfileObject) == 40992);

enum CST_ProfileMode : int32_t { CST_PROFILE_NONE = -1, CST_PROFILE_MATRIX = 0, CST_PROFILE_GRID = 1 };

int32_t CST_LoadProfiles(RQ_ColorParam* object);
int32_t CST_Profile_CheckHeader(CST_ProfileObject* profile);
int32_t CST_Profile_Build(const CST_MemoryServices* memory, CST_ProfileObject* profile);
// From a profile's bytes in memory (the file's whole content); the same
// results as CST_Profile_Build except for the file's own failures.
int32_t CST_Profile_BuildFromBytes(CST_ProfileObject* profile, std::span<const uint8_t> file);

void CST_Profile_ConvertPixel(const CST_ProfileObject* profile, uint8_t* pixel);
void CST_Profile_ConvertLine(const CST_ProfileObject* profile, const CST_Line* input, const CST_Line* output);
// Pixels of three bytes (blue, green, red); in and out may be the same.
void CST_Profile_ConvertPixels(const CST_ProfileObject* profile, const uint8_t* in, uint8_t* out, uint32_t count);

// A curve tag (entry count at byte 8) into 256 16-bit entries; false when
// the tag is too short for what it claims.
bool CST_Profile_ReadCurve(std::span<const uint8_t> tag, uint16_t out[256]);
// n entries to m by linear interpolation, the ends kept (n, m >= 2).
void CST_Profile_Resample16(const uint16_t* in, size_t n, uint16_t* out, size_t m);
void CST_Profile_Resample8(const uint8_t* in, size_t n, uint16_t* out, size_t m);
// Adaptation of the media white (X, Y, Z) to D65, followed by XYZ to sRGB.
bool CST_Profile_Adaptation(const float white[3], float out[3][3]);
