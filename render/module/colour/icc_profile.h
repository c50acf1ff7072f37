#pragma once
// Device RGB profiles (ICC, version 2 layout) read into a colour transform:
// matrix/TRC profiles of class "mntr" or "scnr", and "scnr" profiles with an
// A2B0 table of type lut8 or lut16.
#include <array>
#include <cstdint>
#include <span>

#include "module/colour/color_transform.h"

inline constexpr int kIccBadPath = -1;
inline constexpr int kIccCannotOpen = -2;
inline constexpr int kIccShort = -3;
inline constexpr int kIccCannotClose = -4;
inline constexpr int kIccBadSignature = -5;
inline constexpr int kIccBadSpaceOrClass = -6;
inline constexpr int kIccMissingTags = -7;
inline constexpr int kIccNoMemory = -8;

// Reads the profile at an 8-bit Windows path. 0, or one of the codes above;
// the transform's mode is unusable on any error.
int ReadIccProfile(ColorTransform* transform, const char* path);

// The same from the file's bytes (every offset, size and count is checked
// against them): 0, kIccShort, kIccBadSignature, kIccBadSpaceOrClass,
// kIccMissingTags or kIccNoMemory.
int ParseIccProfile(ColorTransform* transform, std::span<const uint8_t> bytes);

// A "curv" tag as a 256-entry input curve; false for another type, a tag
// shorter than its entries, or a count that cannot be resampled.
bool CurveToInputTable(std::span<const uint8_t> tag, std::array<uint16_t, 256>* table);
