#pragma once
// Preparation of the colour object: matching objects, level matrices, tone
// and output curves, colour tables and profiles.
#include <cstdint>

#include "Imager/rq_types.h"

struct CST_MatchSettings {
  int32_t whitePoint;  // 5000, 6500, 9300; 0 = 6500
  int32_t gammaCode;   // 10, 14, 18, 22, 26; 0 = 10
};

// Builds the type's matching object (at match) from its settings, which it
// corrects in place. -1 when either is missing.
int32_t CST_BuildMatching(CST_MatchSettings* settings, uint8_t* match);
// settings: brightness, contrast, saturation (clamped to -100..100 in place).
void CST_BuildLevels(int8_t settings[3], uint8_t* level);
void CST_BuildGreyLevels(int8_t settings[3], uint8_t* level);
int32_t CST_BuildToneCurves(RQ_ColorParam* object);
