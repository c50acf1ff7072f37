#pragma once
// Line composition of a render pass: the active list, the objects' spans,
// run and pixel composition, and the conversion of lines to the output.
#include "Renderer/src/rnd_state.h"

// The line loop: every line from the distributor, composed, handed back.
// ropPath: render modes 2 and 3. converter: none in modes 0 and 2.
int32_t RND_ComposePage(RND_DLRenderer* renderer, PM_DLPage* page, bool ropPath, RQ_ColorParam* converter);

// A fill run's colour converted (with a converter) and put into output byte
// order (unless the order is the output's).
void RND_ConvertFill(RND_DLRenderer* renderer, ES_Run* run, RQ_ColorParam* converter);
