#pragma once
// The paper source of each side: the job's tray settings, the first
// source kept for the whole job where pages share sheets, and the cover
// tray of a front cover.
#include <cstdint>

#include "module/context/devdata.h"

// The job's pass flag set when a page on another paper cancelled manual
// duplex on the Selvor platform.
inline constexpr int32_t kPassManualDuplexCancelled = 0x100;

// What the job flow keeps between sides, and the cover tray's answer
// from the page marks (whether the tray can print both sides of this
// paper).
struct PaperSourceContext {
  uint16_t firstSource = 0;
  bool coverTrayDuplexes = true;
};

// Cover mode 1, and on the Selvor platform its partner variant 3: the
// first sheet from the cover tray.
bool IsFrontCoverMode(const JobSettings& job);

// The source of side `side` (0 for the first); updates the first source,
// the booklet cover flag and the front-cover mode of devdata->jobSettings.
uint16_t SelectPaperSource(DEVDATA* devdata, int side, PaperSourceContext* context);

// Before a side: the source read again where the job asks for it (paper
// source per page, front cover); a custom-size job whose page paper
// differs from the output paper prints on the page paper (unless the
// document's form is the custom form itself). 1 when the paper source
// changed or is the interposer tray, else 0.
int DetectPaperChange(DEVDATA* devdata, int side, PaperSourceContext* context, bool customForm);
