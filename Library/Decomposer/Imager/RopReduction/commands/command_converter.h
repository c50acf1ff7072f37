#pragma once
// Converters rewrite commands while a recorded step is replayed in place of
// a reduced run: a black-and-white image becomes an image mask, a
// two-colour image takes another colour, a solid colour becomes a mask
// pattern, clips are re-established on top of a mask-shaped clip. A chain
// of converters is reference counted; the last one hands each command to
// its own replay.
#include <cstdint>

#include "drawing_attribute.h"
#include "Imager/RopReduction/reduction/sequence_services.h"

struct IMG_CommandConverter;
using IMG_CommandConvertFn = int32_t (*)(IMG_CommandConverter* converter, IMG_DrawingAttribute* state,
                                         IMG_Command* command, IMG_CommandFilter* filter, uint8_t move);

struct IMG_CommandConverter {
  int32_t (*finish)(IMG_CommandConverter* converter, IMG_CommandFilter* filter);
  int32_t (*destroy)(IMG_CommandConverter* converter);
  IMG_CommandConvertFn convert;
  IMG_Context* job;
  IMG_CommandConverter* next;  // one reference
  int8_t referenceCount;
};

// DrawImage to DrawImageMask.
struct IMG_CommandConverterDiToDm {
  IMG_CommandConverter base;
  int32_t polarity;     // 0 or 1
  uint8_t fixedColor;   // 1: paint with the colour below
  int32_t colorSpace;   // 0 three components, 1 one
  uint8_t color[3];
  uint8_t ropMode;      // 0 or 1; becomes the mask's centre-snap byte
};

// Solid colour to mask pattern.
struct IMG_CommandConverterScToPm {
  IMG_CommandConverter base;
  int32_t (*colorOperation)(IMG_CommandConverterScToPm* converter, IMG_DrawingAttribute* state, int32_t slot,
                            IMG_CommandFilter* filter);
  IMG_Command* pattern;  // SetRasterPattern or SetMaskPattern, one reference
  int32_t polarity;
};

// Two-colour DrawImage.
struct IMG_CommandConverterDiColor {
  IMG_CommandConverter base;
  int32_t colorSpace;
  uint8_t color[3];
  uint8_t whiteTakesColor;
};

// Clips on top of a mask-shaped clip.
struct IMG_CommandConverterIc {
  IMG_CommandConverter base;
  IMG_CommandSequence* mask;
  uint8_t clipSaved;
  int32_t polarity;
};

int32_t IMG_CommandConverter_InitBase(IMG_CommandConverter* converter, IMG_Context* job);
// Entry of a chain: colour and attribute commands are applied to state
// first, then the converter's convert runs.
int32_t IMG_CommandConverter_Convert(IMG_CommandConverter* converter, IMG_DrawingAttribute* state,
                                     IMG_Command* command, IMG_CommandFilter* filter, uint8_t move);
int32_t IMG_CommandConverter_PassOn(IMG_CommandConverter* converter, IMG_DrawingAttribute* state,
                                    IMG_Command* command, IMG_CommandFilter* filter, uint8_t move);
// Links converter (with a reference) behind the last one of chain.
int32_t IMG_CommandConverter_Append(IMG_CommandConverter* chain, IMG_CommandConverter* converter);
int32_t IMG_CommandConverter_Assign(IMG_CommandConverter** holder, IMG_CommandConverter* converter);
int32_t IMG_CommandConverter_Release(IMG_CommandConverter* converter);
// Requires no reference left; releases the next converter.
int32_t IMG_CommandConverter_Term(IMG_CommandConverter* converter);
int32_t IMG_CommandConverter_FinishNext(IMG_CommandConverter* converter, IMG_CommandFilter* filter);

// color: three bytes, present exactly when fixedColor is 1.
IMG_CommandConverter* IMG_CommandConverterDiToDm_Create(IMG_Context* job, int32_t polarity, uint8_t fixedColor,
                                                        int32_t colorSpace, const uint8_t* color, uint8_t ropMode);
IMG_CommandConverter* IMG_CommandConverterScToPm_Create(IMG_Context* job, IMG_Command* pattern, int32_t polarity);
IMG_CommandConverter* IMG_CommandConverterDiColor_Create(IMG_Context* job, int32_t colorSpace, const uint8_t* color,
                                                         uint8_t whiteTakesColor);
// A ROP2 mask sequence needs polarity 2, a ROP3 one any other.
IMG_CommandConverter* IMG_CommandConverterIc_Create(IMG_Context* job, IMG_CommandSequence* mask, int32_t polarity);

// The mask pattern ScToPm builds for a solid colour and a pattern command;
// null when none can be built.
IMG_Command* IMG_CommandConverterScToPm_BuildMaskPattern(IMG_Context* job, IMG_Command* solidColor,
                                                         IMG_Command* pattern, int32_t polarity, int32_t slot);
