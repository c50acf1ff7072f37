#pragma once
// One glyph run in the stream: the text attributes that changed since the
// last run, the cursor, and the Text operator with its codes and spacing.
#include <cstdint>
#include <span>
#include <vector>

#include "pclxl/text/runs/text_run_state.h"
#include "velwin/winddi.h"

struct XlDevData;

// The advance from each glyph to the next (the last one 0); an empty
// vector is not sent.
struct XlTextSpacing {
  std::vector<int16_t> x;
  std::vector<int16_t> y;
};

// charIncrement: the engine's fixed increment (0: none); flags: the
// string's SO_HORIZONTAL and SO_REVERSED.
XlTextSpacing ComputeTextSpacing(std::span<const GLYPHPOS> glyphs, ULONG charIncrement, FLONG flags);

// 0, or -1 when a write failed.
int SendTextRun(XlDevData* dev, std::span<const GLYPHPOS> glyphs, ULONG charIncrement, FLONG flags,
                std::span<const uint16_t> codes, const TextRunState& state);
