/*
 * Declares one record and a flat set of calls that drive printing through nested states: create,
 * start job, start page, draw and render, end page, end job, destroy. The record's processor
 * pointer carries the page state, being null between pages and set while a page is open. Drawing
 * calls such as setting a matrix or starting a path need it set, while starting a page and setting
 * raster smoothing need it null. Calls that return int32_t give 0 on success and -1 on refusal.
 * Longer argument lists travel in plain structs that hold pointers to the caller's data.
 */
#pragma once
// The imager job: between the RQ_* functions and the command processor. It
// owns the imager's memory context, renderer, page manager, font manager
// and page interface, makes one command processor per page, and checks and
// translates every call before the processor gets it.
#include <cstdint>

#include "Imager/gfx_stages.h"
#include "Imager/img_protocol.h"
#include "img_records.h"

struct IMG_CommandProcessor;

// Two independent on/off switches, each with its own value. Mode 2 with value 0xA5 leaves A off
// and B on, and stores 5 in valueA and 0xA0 in valueB: the low four bits, and the high four bits
// left in place.
struct IMG_Smoothing {
  int32_t enableA;
  int32_t valueA;
  int32_t enableB;
  int32_t valueB;
};

// Lies at the start of the display-list block.
struct IMG_Job {
  // The block has to be larger than this record, or nothing would remain here. A block of exactly
  // sizeof(IMG_Job) bytes is refused.
  uint8_t* after;  // the block's first byte after the record
  IMG_Context context;
  // Null between pages. A page start that fails must leave it null too, or the next page start
  // would be refused.
  IMG_CommandProcessor* processor;
  uint16_t outputResolutionX, outputResolutionY;
  uint16_t inputResolutionX, inputResolutionY;
  // Y comes before X here, unlike the resolution pairs above, so filling the record by position
  // would swap the two.
  uint16_t imageResolutionY, imageResolutionX;
  uint16_t maxPageWidth, maxPageHeight;
  int32_t patternResolution;
  int32_t patternMode;
  IMG_Smoothing imageSmoothing;
  IMG_Smoothing maskSmoothing;
  // Counts successful page starts only; a start that fails leaves it unchanged.
  int32_t pagesStarted;
};

// Returns null when the arguments are refused, so test the result before the first call on it.
IMG_Job* IMG_Job_Create(const IMG_JobArgs* args);
// Releases what the job made (memory context and its temporary files).
void IMG_Job_Destroy(IMG_Job* job);
int32_t IMG_Job_StartJob(IMG_Job* job, int32_t patternMode);
int32_t IMG_Job_EndJob(IMG_Job* job);
// Refused while a page is still open, and when pmParameter is null.
int32_t IMG_Job_StartPage(IMG_Job* job, RQ_PageInfo* info, const int32_t* pmParameter);
int32_t IMG_Job_EndPage(IMG_Job* job, int32_t argument);
int32_t IMG_Job_Render(IMG_Job* job, SIF_Location* location, const int32_t* rndParameter);
int32_t IMG_Job_SetPatternResolution(IMG_Job* job, int32_t value);
int32_t IMG_Job_SetColorParameter(IMG_Job* job, void* colorObject);
// The reverse of the drawing calls: refused while a page is open. mode must be 0, 1 or 2.
int32_t IMG_Job_SetRasterSmoothing(IMG_Job* job, int32_t mode, int32_t value);
int32_t IMG_Job_SetMatrix(IMG_Job* job, float a, float b, float c, float d, float tx, float ty);

int32_t IMG_Job_SetLineWidth(IMG_Job* job, float width);
int32_t IMG_Job_SetLineCap(IMG_Job* job, int32_t cap);
int32_t IMG_Job_SetLineJoin(IMG_Job* job, int32_t join);
int32_t IMG_Job_SetMiterLimit(IMG_Job* job, float limit);
int32_t IMG_Job_SetLineType(IMG_Job* job, int32_t line, float offset, int32_t count, const float* data);
int32_t IMG_Job_AdjustStroke(IMG_Job* job, int32_t strokeMode);
int32_t IMG_Job_SetFillMode(IMG_Job* job, int32_t fillMode);
int32_t IMG_Job_SetDrawMode(IMG_Job* job, int32_t drawMethod);
int32_t IMG_Job_SetRopMode(IMG_Job* job, int32_t ropModeValue, int32_t code);
int32_t IMG_Job_SetSolidColor(IMG_Job* job, int32_t drawMethod, int32_t colorSpace, const uint8_t* data);
int32_t IMG_Job_SetGraphicsMode(IMG_Job* job, int32_t fill, int32_t line);
// Colour spaces are 3 or 4, polarity 0 or 1, transparency 1 or 2 and hatch 1 to 7; both colours'
// spaces are checked, as is startPoint for null.
int32_t IMG_Job_SetHatchPattern(IMG_Job* job, const int32_t* startPoint, int32_t drawMethod,
                                int32_t foregroundColorSpace, int32_t backgroundColorSpace, int32_t polarity,
                                const uint8_t* foregroundColor, const uint8_t* backgroundColor, int32_t transparency,
                                int32_t hatch);
int32_t IMG_Job_SetMaskPattern(IMG_Job* job, const int32_t* startPoint, int32_t drawMethod,
                               int32_t foregroundColorSpace, int32_t backgroundColorSpace, int32_t polarity,
                               const uint8_t* foregroundColor, const uint8_t* backgroundColor, int32_t transparency,
                               int32_t width, int32_t height, const uint8_t* pattern);
int32_t IMG_Job_SetRasterPattern(IMG_Job* job, const int32_t* startPoint, int32_t drawMethod, int32_t colorSpace,
                                 int32_t depth, int32_t width, int32_t height, int32_t order, int32_t size,
                                 const uint8_t* pattern);

int32_t IMG_Job_InitClip(IMG_Job* job);
int32_t IMG_Job_SetRectangleClip(IMG_Job* job, int32_t clipMode, const int32_t* point1, const int32_t* point2);
int32_t IMG_Job_ClipPath(IMG_Job* job, int32_t clipMode);

int32_t IMG_Job_InitPath(IMG_Job* job);
int32_t IMG_Job_ClosePath(IMG_Job* job);
int32_t IMG_Job_DrawPath(IMG_Job* job);
int32_t IMG_Job_MovePoint(IMG_Job* job, float x, float y);
int32_t IMG_Job_AddLinePath(IMG_Job* job, int32_t count, const IMG_Point* points);
int32_t IMG_Job_AddBezierPath(IMG_Job* job, int32_t count, const IMG_Point* points);
int32_t IMG_Job_AddRectanglePath(IMG_Job* job, float x, float y);
int32_t IMG_Job_AddRoundRectanglePath(IMG_Job* job, float x1, float y1, float x2, float y2, float rx, float ry);
int32_t IMG_Job_AddEllipsePath(IMG_Job* job, float x, float y, float rx, float ry, float sangle, float eangle,
                               int32_t kind);

int32_t IMG_Job_DrawLine(IMG_Job* job, int32_t count, const int16_t* points);
int32_t IMG_Job_DrawScanline(IMG_Job* job, int32_t count, const int16_t* points, const int16_t* spans);
int32_t IMG_Job_DrawRectangle(IMG_Job* job, float x1, float y1, float x2, float y2, int32_t flag);
int32_t IMG_Job_DrawRoundRectangle(IMG_Job* job, float x1, float y1, float x2, float y2, float rx, float ry);
int32_t IMG_Job_DrawCircle(IMG_Job* job, float x, float y, float r, float sangle, float eangle, int32_t kind);
int32_t IMG_Job_DrawEllipse(IMG_Job* job, float x, float y, float rx, float ry, float sangle, float eangle,
                            int32_t kind);
int32_t IMG_Job_DrawBezier(IMG_Job* job, int32_t count, float x, float y, const IMG_Point* points);
int32_t IMG_Job_DrawImageMask(IMG_Job* job, const float* eight, int32_t width, int32_t height, int32_t polarity,
                              int32_t dataSize, const uint8_t* maskData);

// The 26 values of RQ_DrawImage.
struct IMG_DrawImageArgs {
  float x, y, a, b, c, d, tx, ty;
  int32_t width, height;
  // mask and image are flags that say which data is present. When both are 0 the remaining values
  // are not checked.
  int32_t mask, polarity, maskSize, image;
  int32_t colorSpace, colorDepth;
  uint32_t paletteEntries, paletteByteSize;
  const uint8_t* paletteData;
  int32_t order, imageDataDepth, compressionMethod;
  // Must divide evenly by height, and the quotient must be a fitting row size: 12 bytes for 2 rows
  // gives 6, right for two 8-bit RGB pixels.
  uint32_t imageSize;
  const uint8_t* maskData;
  const uint8_t* imageData;
  const char* dataFileName;
};
int32_t IMG_Job_DrawImage(IMG_Job* job, const IMG_DrawImageArgs* args);

int32_t IMG_Job_DrawFont(IMG_Job* job, const int32_t* origin, const void* glyphRecord);
// The RQ_SetLogFont values; the character set settled on goes to *answer.
struct IMG_SetLogFontArgs {
  int32_t values[5];
  uint8_t flags[8];
  // Size and name go together: a size without a name is refused, and so is a name with size 0.
  uint8_t lfFaceNameSize;
  const char* lfFaceName;
  uint8_t codeType;
  uint8_t fontFlags;
  uint8_t* answer;
};
int32_t IMG_Job_SetLogFont(IMG_Job* job, const IMG_SetLogFontArgs* args);
struct IMG_DrawCodeFontArgs {
  float x, y;
  int32_t pitchMode;
  uint16_t pitchLength;
  const float* pitchData;
  uint16_t codeSize;
  const void* codePtr;
  uint8_t codeType;
  uint16_t alignment;
  // Must be 1 or 2, so a zero-filled struct is refused until this is set.
  int32_t bkTransparency;
  int32_t bkColorSpace;
  const uint8_t* bkColor;
  uint16_t options;
  float rectangle[4];
};
int32_t IMG_Job_DrawCodeFont(IMG_Job* job, const IMG_DrawCodeFontArgs* args);
int32_t IMG_Job_DrawDataFont(IMG_Job* job, float x, float y, int32_t value, const void* dataPtr);
int32_t IMG_Job_StartFontRegister(IMG_Job* job);
int32_t IMG_Job_EndFontRegister(IMG_Job* job);
int32_t IMG_Job_GetFontRegister(IMG_Job* job, void** dataAddress, int32_t* numOfChar);

// The validity tests of the arc and pie commands.
bool isEllipseParamValid(float rx, float ry, float sangle, float eangle);
// A negative radius is refused. The angles have limits of their own, so a valid radius alone is
// not enough.
bool isCircleParamValid(float r, float sangle, float eangle);

// The job as the handle's imager stage.
const IMG_JobStage& IMG_Job_Stage();
