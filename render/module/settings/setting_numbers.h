#pragma once
// Names of the setting IDs the device context, the document calls and the
// job flow read, and a reader of a numeric setting as a plain int.
#include <cstdint>

#include "module/context/devdata.h"

namespace SettingId {
inline constexpr uint16_t kDevmodeFields = 6;
inline constexpr uint16_t kOrientation = 7;
inline constexpr uint16_t kPaperSize = 8;
inline constexpr uint16_t kPaperLength = 9;
inline constexpr uint16_t kPaperWidth = 10;
inline constexpr uint16_t kScale = 11;
inline constexpr uint16_t kCopies = 12;
inline constexpr uint16_t kColor = 15;
inline constexpr uint16_t kFormName = 19;
inline constexpr uint16_t kResolution = 20;
inline constexpr uint16_t kPaperSizeKind = 262;
inline constexpr uint16_t kHalftoneOneBit = 270;
inline constexpr uint16_t kNoFontStream = 336;
inline constexpr uint16_t kStringFaxFile = 375;
inline constexpr uint16_t kEdgeToEdge = 383;
inline constexpr uint16_t kUserMargins = 387;
inline constexpr uint16_t kFullColourCount = 464;
inline constexpr uint16_t kEdgeToEdgeAlt = 473;
inline constexpr uint16_t kPlainGraphicsCaps = 1333;
inline constexpr uint16_t kSkipBlankPages = 1334;
}  // namespace SettingId

// DEVMODE orientation value of a turned page.
inline constexpr int32_t kOrientationLandscape = 2;
// The custom paper size (paper-size kind and record ID).
inline constexpr uint16_t kCustomPaperId = 262;
inline constexpr uint16_t kCustomPaperKind = 267;

// The setting as a signed int, by the table's type (16-bit values sign- or
// zero-extended as their type says); `fallback` when it cannot be read.
int32_t ReadSettingNumber(DEVDATA* devdata, uint16_t id, int32_t fallback = 0);

// Edge to edge printing: setting 383 at 1, read with the availability
// rules applied again.
bool IsEdgeToEdge(DEVDATA* devdata);
