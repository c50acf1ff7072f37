#pragma once
// The setting-ID table's names for the render modules, and a reader of a
// numeric setting as a plain int.
#include <cstdint>

#include "module/context/devdata.h"
#include "settingids/setting_names.h"

// The setting IDs by name, as the render modules spell them.
namespace SettingId = Qvpf::SettingId;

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
