#pragma once
// The page composer a drawing call draws with, and the codes the drawing
// calls pass it.
#include <cstdint>

#include "module/context/devdata.h"
#include "module/graphics/page_composer.h"

inline PageComposer* ComposerOf(DEVDATA* devdata) { return devdata->output.composer.get(); }

// The fill, as target of the colour and pattern calls and as draw mode.
inline constexpr uint8_t kComposerFill = 2;
inline constexpr uint8_t kComposerDrawFill = 2;
// Colour spaces of the colour and pattern calls.
inline constexpr uint8_t kComposerSpaceGrey = 3;
inline constexpr uint8_t kComposerSpaceRgb = 4;
