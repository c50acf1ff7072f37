/*
 * Gives the module one typed pointer for each graphics library function it calls, so the library
 * is reached without linking against it. Initialize takes the parameter blocks and returns the
 * handle that the drawing, path, page and job calls then take as their first argument. Most calls
 * return an int status. The table and the count at the end of the file belong together and have to
 * change together.
 */
#pragma once
// The graphics library's RQ_* functions as the module binds them by name,
// in the binding order, with the library's own signatures.
#include <cstdint>

#include "Imager/rq_types.h"
#include "velwin/win_types.h"

struct RQ_Handle;  // opaque: one library job from RQ_Initialize to RQ_Finalize

// The member initialisers leave a fresh table null throughout, so an entry that has not been bound
// can be told from one that has. The signatures are all the compiler has to check a call against;
// a wrong one here would pass arguments wrongly without any error.
struct RQFunctionTable {
  // The pointers below lead into this library, so they can be called only while it stays loaded.
  HMODULE module = nullptr;
  int (*SetAxis)(RQ_Handle*, float, float, float, float, float, float) = nullptr;
  int (*InitClip)(RQ_Handle*) = nullptr;
  int (*SetRectangleClip)(RQ_Handle*, int16_t mode, const int* p1, const int* p2) = nullptr;
  int (*ClipPath)(RQ_Handle*, int16_t mode) = nullptr;
  int (*SetLineWidth)(RQ_Handle*, float) = nullptr;
  int (*SetLineCap)(RQ_Handle*, int16_t) = nullptr;
  int (*SetLineJoin)(RQ_Handle*, int16_t) = nullptr;
  int (*SetMiterLimit)(RQ_Handle*, float) = nullptr;
  int (*SetLineType)(RQ_Handle*, int16_t style, float offset, int count, const float* values) = nullptr;
  int (*AdjustStroke)(RQ_Handle*, int) = nullptr;
  int (*SetFillMode)(RQ_Handle*, int16_t) = nullptr;
  int (*SetDrawMode)(RQ_Handle*, int16_t) = nullptr;
  // Both arguments are plain ints, so swapping kind and value still compiles.
  int (*SetRopMode)(RQ_Handle*, int kind, int value) = nullptr;
  // The colour comes as bare bytes without a length, so the buffer has to hold as many bytes as
  // the given space calls for.
  int (*SetSolidColor)(RQ_Handle*, int16_t target, int16_t space, const uint8_t* colour) = nullptr;
  int (*SetHatchPattern)(RQ_Handle*, const int* start, int16_t target, int16_t fgSpace, int16_t bgSpace, int polarity,
                         const uint8_t* fg, const uint8_t* bg, int16_t transparency, uint8_t hatch) = nullptr;
  // The rows carry no length either; width and height are the only measure of how much data stands
  // behind the pointer.
  int (*SetMaskPattern)(RQ_Handle*, const int* start, int16_t target, int16_t fgSpace, int16_t bgSpace, int polarity,
                        const uint8_t* fg, const uint8_t* bg, int16_t transparency, uint16_t width, uint16_t height,
                        const uint8_t* rows) = nullptr;
  // Takes the byte count in size, unlike SetMaskPattern, so size has to agree with the buffer
  // handed over.
  int (*SetRasterPattern)(RQ_Handle*, const int* start, int16_t target, int16_t space, int16_t depth, int16_t width,
                          int16_t height, int16_t order, int size, const uint8_t* bytes) = nullptr;
  int (*SetGraphicsMode)(RQ_Handle*, int16_t fill, int16_t line) = nullptr;
  int (*InitPath)(RQ_Handle*) = nullptr;
  int (*ClosePath)(RQ_Handle*) = nullptr;
  int (*DrawPath)(RQ_Handle*) = nullptr;
  // The points are untyped, so the compiler cannot check their coordinate format, while DrawLine
  // insists on int16_t. The count has 16 bits: 65537 points would arrive as 1.
  int (*AddLinePath)(RQ_Handle*, uint16_t count, const void* points) = nullptr;
  int (*AddRectanglePath)(RQ_Handle*, float, float) = nullptr;
  // Coordinates have to lie between -32768 and 32767 to survive the conversion to int16_t.
  int (*DrawLine)(RQ_Handle*, uint16_t count, const int16_t* points) = nullptr;
  int (*DrawScanline)(RQ_Handle*, uint16_t count, const int16_t* points, const int16_t* spans) = nullptr;
  int (*DrawRectangle)(RQ_Handle*, float, float, float, float, int16_t fill) = nullptr;
  int (*DrawImageMask)(RQ_Handle*, float x, float y, float a, float b, float c, float d, float e, float f,
                       int16_t width, int16_t height, int polarity, int length, const uint8_t* rows) = nullptr;
  // The lengths stand far from the buffers they measure: maskLength goes with maskData,
  // paletteLength with palette and dataLength with imageData. The neighbouring integer arguments
  // convert into each other silently, so a shifted argument may still compile. A palette can be at
  // most 65535 bytes long.
  int (*DrawImage)(RQ_Handle*, float x, float y, float a, float b, float c, float d, float e, float f, int16_t width,
                   int16_t height, int mask, int maskPolarity, int maskLength, int image, int16_t colourFormat,
                   int16_t paletteBits, uint16_t paletteCount, uint16_t paletteLength, const uint8_t* palette,
                   int16_t imageFlag, int16_t bitsPerComponent, int16_t compression, uint32_t dataLength,
                   const uint8_t* maskData, const uint8_t* imageData, const char* dataFile) = nullptr;
  int (*DrawFont)(RQ_Handle*, const int* origin, const void* glyph) = nullptr;
  int (*StartJob)(RQ_Handle*, uint16_t patternMode) = nullptr;
  int (*EndJob)(RQ_Handle*) = nullptr;
  // RQ_PageInfo is the one block passed without const, so the library may write to it; the other
  // two are input only.
  int (*StartPage)(RQ_Handle*, RQ_PageInfo*, const RQ_OutputParam*, const RQ_PageSetup*) = nullptr;
  int (*EndPage)(RQ_Handle*, int) = nullptr;
  int (*ShowPage)(RQ_Handle*) = nullptr;
  int (*SetPatternResolution)(RQ_Handle*, int) = nullptr;
  // Takes the same block type as the fourth argument of Initialize, here for a job that is already
  // open.
  int (*SetColorParameter)(RQ_Handle*, const RQ_ColorParam*) = nullptr;
  int (*MovePoint)(RQ_Handle*, float, float) = nullptr;
  // Returns the job handle instead of a status; InitializeGraphicsLibrary treats null as failure.
  RQ_Handle* (*Initialize)(const RQ_InitParam*, const RQ_OutputParam*, const RQ_SinkSetup*, const RQ_ColorParam*,
                           void* debug, const RQ_ResourceDllName*) = nullptr;
  int (*Finalize)(RQ_Handle*) = nullptr;
  // Needs no handle, so it can be called before Initialize.
  int (*GetMemSize)(uint16_t, uint16_t, int*, int*) = nullptr;
  int (*AddEllipseArcPath)(RQ_Handle*, float, float, float, float, float, float) = nullptr;
  int (*AddEllipseChordPath)(RQ_Handle*, float, float, float, float, float, float) = nullptr;
  int (*AddEllipsePiePath)(RQ_Handle*, float, float, float, float, float, float) = nullptr;
  int (*AddBezierPath)(RQ_Handle*, uint16_t count, const void* points) = nullptr;
  int (*AddRoundRectanglePath)(RQ_Handle*, float, float, float, float, float, float) = nullptr;
  int (*DrawCircleArc)(RQ_Handle*, float, float, float, float, float) = nullptr;
  int (*DrawEllipseArc)(RQ_Handle*, float, float, float, float, float, float) = nullptr;
  int (*DrawEllipseChord)(RQ_Handle*, float, float, float, float, float, float) = nullptr;
  int (*DrawCirclePie)(RQ_Handle*, float, float, float, float, float) = nullptr;
  int (*DrawEllipsePie)(RQ_Handle*, float, float, float, float, float, float) = nullptr;
  // Takes a separate x and y before the points, which AddBezierPath does not, so the argument
  // lists of the two are not interchangeable.
  int (*DrawBezier)(RQ_Handle*, uint16_t count, float x, float y, const void* points) = nullptr;
  int (*DrawRoundRectangle)(RQ_Handle*, float, float, float, float, float, float) = nullptr;
  // Text in a named font: the fax cover's texts drawn directly.
  int (*SetLogFont)(RQ_Handle*, int height, int width, int escapement, int orientation, int weight, uint8_t italic,
                    uint8_t underline, uint8_t strikeOut, uint8_t charSet, uint8_t outPrecision, uint8_t clipPrecision,
                    uint8_t quality, uint8_t pitchAndFamily, uint8_t faceNameSize, const char* faceName,
                    uint8_t faceNameWidth, uint8_t fontFlags, uint8_t* charSetOut) = nullptr;
  int (*DrawCodeFont)(RQ_Handle*, float x, float y, uint8_t pitchMode, uint16_t pitchCount, const float* pitches,
                      uint16_t codeSize, const void* codes, uint8_t codeType, uint16_t alignment,
                      int16_t backgroundMode, int16_t backgroundSpace, const uint8_t* backgroundColour,
                      uint16_t options, float x0, float y0, float x1, float y1) = nullptr;
  int (*DrawDataFont)(RQ_Handle*, float x, float y, int value, const void* glyph) = nullptr;
  int (*SendJobHeader)(RQ_Handle*, const RQ_DataBlob*) = nullptr;
  int (*SendJobTrailer)(RQ_Handle*, const RQ_DataBlob*) = nullptr;
  int (*ErrorFinalize)(RQ_Handle*) = nullptr;
  int (*SetRasterSmoothingMode)(RQ_Handle*, int16_t mode, uint8_t value) = nullptr;
};

// Counts the function pointers from SetAxis to SetRasterSmoothingMode; the module handle is not
// among them. Adding or removing a pointer changes this number too.
inline constexpr int kRqBoundFunctions = 59;
