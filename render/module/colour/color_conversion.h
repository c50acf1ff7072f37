#pragma once
// The job's colour conversion: the chain of steps that drawing colours and
// image pixels pass on their way out (grey, grey curve, adjustment matrix,
// colour temperature table, ICC profiles, black only), chosen at document
// start from the colour settings, and the outside colour library (QMC_*)
// that sees a run of images before any of them is converted.
// Pixels are three bytes blue, green, red, rows packed.
#include <array>
#include <cstdint>
#include <memory>

#include "module/colour/color_transform.h"
#include "module/context/devdata.h"
#include "module/job/jobsettings/color_adjust_selection.h"

struct ImageQueue;
struct DualColorLut;  // the PCL XL module's dual-colour table

// Step flags of text, graphics and images.
inline constexpr uint16_t kStepToGray = 0x01;
inline constexpr uint16_t kStepMatrix = 0x02;
inline constexpr uint16_t kStepGrayCurve = 0x04;
inline constexpr uint16_t kStepTemperatureTable = 0x08;
inline constexpr uint16_t kStepProfile = 0x10;
inline constexpr uint16_t kStepBlackOnly = 0x20;
inline constexpr uint16_t kStepHoldBack = 0x100;  // image flags only

// The colour mode setting that chooses the steps, and the widest and tallest
// image or line the steps convert.
inline constexpr uint32_t kColorStepMaxSide = 65535;

// The outside colour library's functions (all __stdcall on Windows).
using QmcLoadFn = intptr_t (*)(const char* path);
using QmcHandleFn = int32_t (*)(intptr_t handle);
using QmcBeginFn = int32_t (*)(intptr_t handle, int32_t mode, void* devdata, int32_t keepHolding);
using QmcParamFn = int32_t (*)(intptr_t handle, const uint8_t* pixels, int32_t width, int32_t height);
using QmcConvertFn = int32_t (*)(intptr_t handle, const uint8_t* pixels, uint8_t* output, int32_t width,
                                 int32_t height);

struct QmcFunctions {
  QmcLoadFn load = nullptr;             // QMC_LoadQMC32
  QmcHandleFn free = nullptr;           // QMC_FreeQMC32
  QmcBeginFn beginParam = nullptr;      // QMC_CreateParam_Begin32
  QmcParamFn createParam = nullptr;     // QMC_CreateParam32
  QmcHandleFn endParam = nullptr;       // QMC_CreateParam_End32
  QmcHandleFn deleteParam = nullptr;    // QMC_DeleteParam32
  QmcConvertFn convert = nullptr;       // QMC_ColorConvert32
};

struct ColorConversion {
  uint16_t adjustFlags = 0;
  uint16_t textSteps = 0, graphicsSteps = 0, imageSteps = 0;
  ColorTransform* table = nullptr;     // built-in temperature table (0x080)
  ColorTransform* profile1 = nullptr;  // 0x100
  ColorTransform* profile2 = nullptr;  // 0x200; may be profile1
  ColorMatrix* textMatrix = nullptr;
  ColorMatrix* graphicsMatrix = nullptr;
  ColorMatrix* imageMatrix = nullptr;
  GrayCurve* textCurve = nullptr;
  GrayCurve* graphicsCurve = nullptr;
  intptr_t qmcHandle = 0;  // what QMC_LoadQMC32 answered; 0: not loaded
  std::array<ColorTransform, 2> transforms;
  std::array<ColorMatrix, 3> matrices{};
  std::array<GrayCurve, 2> curves{};
  HMODULE qmcModule = nullptr;
  QmcFunctions qmc;
  uint8_t qmcMode = 0;  // setting 291, read at each image blit
  std::shared_ptr<const DualColorLut> dualColour;  // PCL XL jobs printed in black and one colour
};

// The run of similar images the outside library is holding (kept at the
// head of the image queue).
struct HeldImageRun {
  int32_t kind = 0;  // 3 while a run lasts
  int32_t bitsPerPixel = 0;
  int32_t widthKey = 0, heightKey = 0;  // 1 while the run still matches on it
  int32_t firstWidth = 0, firstHeight = 0;
};

// The device context's object (null outside a document or without one).
ColorConversion* ColorObjectsOf(DEVDATA* devdata);

// At document start: makes the job's object from the colour settings and
// keeps it in the device context. 0, or -1 (no object; the document start
// fails) when it cannot be made or the user cancels the profile warning.
int CreateColorObjects(DEVDATA* devdata);
// At job end; 0. Null is allowed.
int FreeColorConversion(ColorConversion* object);
// 0; -3 profile 1 or -4 profile 2 could not be read (the later one wins).
int BindColorConversionDll(DEVDATA* devdata, const ColorAdjustSelection& selection, ColorConversion* object);
// For a profile failure: 0 when the user goes on without the profile,
// else the result.
int ShowIccProfileWarning(HMODULE resources, const ColorAdjustSelection& selection, int result);

// Drawing colours (variant 0 text, 1 graphics). knownResult 2: the caller
// knows the pixels are grey; knownFlag 1 with knownResult 1: it knows they
// are colour. 1: output RGB (3 bytes a pixel); 2: output grey (1 byte a
// pixel); -1 a colour setting cannot be read; -5 width or height above
// 65535 or no scratch memory (the pixels are copied unchanged).
inline constexpr int kTranslateText = 0;
inline constexpr int kTranslateGraphics = 1;
int TranslateColors(ColorConversion* object, int knownResult, DEVDATA* devdata, const uint8_t* pixels,
                    uint8_t* output, uint32_t width, uint32_t height, int variant, int knownFlag);

// At each image blit: the image steps, and whether the outside library
// holds this image (flushing the queue when a run ends). 0, or -1 when a
// setting cannot be read or the flush failed.
int PrepareImageColorSteps(ColorConversion* object, HeldImageRun* run, DEVDATA* devdata, uint32_t width,
                           uint32_t height, uint32_t bitsPerPixel, int ropKind, uint32_t ropCode);

// Image pixels (format 4, 24 bits) or the palette of an indexed image
// (format 11 with 1, 4 or 8 bits: `entries` pixels of 3 bytes in
// paletteIn/paletteOut). 1 RGB, 2 grey (1 byte a pixel or entry), -1 for
// another format or no object, -5 above 65535 either way.
int ConvertImageColors(DEVDATA* devdata, ColorConversion* object, const uint8_t* pixelsIn, uint8_t* pixelsOut,
                       uint32_t width, uint32_t height, const uint8_t* paletteIn, uint8_t* paletteOut,
                       uint32_t entries, uint32_t colourFormat, uint32_t bits, int blackAndWhite);

// The queued images through the outside library, at a flush. 0; -1 an
// image could not be locked; -2 no memory; -6 the library failed.
int ConvertQueuedImageColors(ColorConversion* object, ImageQueue* queue, DEVDATA* devdata, bool keepHolding);
