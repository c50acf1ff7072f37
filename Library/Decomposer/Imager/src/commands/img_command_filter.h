/*
 * Defines a command filter as a table of function pointers plus a link to the next filter, all
 * generated from one operation list. A caller invokes an operation on the first filter and passes
 * that filter as the first argument; the filter acts, holds the command back or calls the same
 * operation on its next one, until the terminator applies it to the page. Results travel back the
 * same way, with 0 for success. The list is the single source for the table, so code that expands
 * it, such as a logging filter, follows along when an operation is added.
 */
#pragma once
// The command interface: 58 operations that every filter of a page's chain
// offers. A filter handles an operation or passes it to the next filter;
// the terminator turns each into work on the page.
#include <cstdint>

#include "Imager/img_protocol.h"
#include "Imager/src/img_records.h"

struct IMG_CommandFilter;

// DrawRectangleSet: the caller's arrays, used during the call only.
struct IMG_RectangleSetArgs {
  int32_t count;
  int32_t blocks;
  float startY;
  const int32_t* lineCounts;
  const int32_t* columnCounts;
  const float* heights;
  const float* xPositions;
  const float* widths;
  int32_t owner;  // 0
};

// Takes the parentheses off a list. The parameters and arguments of an operation hold commas, so
// they travel through X as one parenthesised argument and are opened only at the point of use. For
// DrawLine, "filter IMG_STRIP params" becomes "filter , int32_t count, IMG_Point* points"; for
// InitPath the list is (), which leaves just "filter". This is why a list that is not empty must
// begin with a comma: without it the filter parameter and the next one would run together and not
// compile.
#define IMG_STRIP(...) __VA_ARGS__

// X(name, (, parameters...), (, arguments...)) in table order.
#define IMG_COMMAND_OPERATIONS(X)                                                                                  \
  X(Destroy, (), ())                                                                                               \
  X(Flush, (), ())                                                                                                 \
  X(ShowPage, (, SIF_Location * location, const int32_t* rndParameter), (, location, rndParameter))                \
  X(EndPage, (, int32_t argument), (, argument))                                                                   \
  X(SetColorParameter, (, void* colorParameter), (, colorParameter))                                               \
  X(DrawLine, (, int32_t count, IMG_Point* points), (, count, points))                                             \
  X(DrawScanline, (, int32_t count, IMG_Point* points, int16_t* widths), (, count, points, widths))                \
  X(DrawRectangle, (, const IMG_Point* corner1, const IMG_Point* corner2, uint8_t exact),                          \
    (, corner1, corner2, exact))                                                                                   \
  X(DrawRectangleSet, (, const IMG_RectangleSetArgs* set), (, set))                                                \
  X(DrawEllipse, (, const IMG_EllipseArgs* ellipse), (, ellipse))                                                  \
  X(DrawCircle, (, const IMG_CircleArgs* circle), (, circle))                                                      \
  X(DrawBezier, (, const IMG_Point* start, IMG_Point* points, int32_t count), (, start, points, count))            \
  X(DrawRoundRectangle, (, const IMG_RoundRectArgs* roundRect), (, roundRect))                                     \
  X(DrawImageMask, (, IMG_ImageMaskRecord * record, const uint8_t* data), (, record, data))                        \
  X(DrawImage,                                                                                                     \
    (, IMG_ImageRecord * record, const uint8_t* maskData, const uint8_t* palette, const uint8_t* imageData,        \
     const char* dataFileName),                                                                                    \
    (, record, maskData, palette, imageData, dataFileName))                                                        \
  X(DrawFont, (, const IMG_Point* origin, const void* glyphRecord), (, origin, glyphRecord))                       \
  X(SetLogFont, (, IMG_LogFontRecord * record), (, record))                                                        \
  X(DrawCodeFont, (, const IMG_Point* position, IMG_CodeFontRecord* record, const IMG_CodeFontValues* values),     \
    (, position, record, values))                                                                                  \
  X(DrawDataFont, (, IMG_DataFontRecord * record, int32_t value), (, record, value))                               \
  X(StartFontRegister, (), ())                                                                                     \
  X(EndFontRegister, (), ())                                                                                       \
  X(GetFontRegister, (, void** dataAddress, int32_t* numOfChar), (, dataAddress, numOfChar))                       \
  X(InitPath, (), ())                                                                                              \
  X(MovePoint, (, const IMG_Point* point), (, point))                                                              \
  X(AddRectanglePath, (, const IMG_Point* point), (, point))                                                       \
  X(AddLinePath, (, IMG_Point * points, int32_t count, int32_t twiceCount), (, points, count, twiceCount))         \
  X(AddEllipsePath, (, const IMG_EllipseArgs* ellipse), (, ellipse))                                               \
  X(AddCirclePath, (, const IMG_CircleArgs* circle), (, circle))                                                   \
  X(AddBezierPath, (, IMG_Point * points, int32_t count), (, points, count))                                       \
  X(AddRoundRectanglePath, (, const IMG_RoundRectArgs* roundRect), (, roundRect))                                  \
  X(ClosePath, (), ())                                                                                             \
  X(DrawPath, (), ())                                                                                              \
  X(InitClip, (), ())                                                                                              \
  X(SetRectangleClip, (, int32_t clipMode, const IMG_Point* corner1, const IMG_Point* corner2),                    \
    (, clipMode, corner1, corner2))                                                                                \
  X(SetClipRegion, (, int32_t clipMode, int32_t count, const float* values), (, clipMode, count, values))          \
  X(ClipPath, (, int32_t clipMode), (, clipMode))                                                                  \
  X(OffsetClip, (, float dx, float dy), (, dx, dy))                                                                \
  X(SaveClip, (), ())                                                                                              \
  X(RestoreClip, (), ())                                                                                           \
  X(StartClip, (), ())                                                                                             \
  X(EndClip, (), ())                                                                                               \
  X(SetSolidColor, (, int32_t drawMethod, int32_t colorSpace, const uint8_t* color),                               \
    (, drawMethod, colorSpace, color))                                                                             \
  X(SetHatchPattern, (, int32_t drawMethod, IMG_HatchRecord* record), (, drawMethod, record))                      \
  X(SetMaskPattern, (, int32_t drawMethod, IMG_MaskRecord* record, const uint8_t* data),                           \
    (, drawMethod, record, data))                                                                                  \
  X(SetRasterPattern, (, int32_t drawMethod, IMG_RasterRecord* record, const uint8_t* data),                       \
    (, drawMethod, record, data))                                                                                  \
  X(SetDrawMode, (, int32_t mode), (, mode))                                                                       \
  X(SetRopMode, (, int32_t kind, int32_t code), (, kind, code))                                                    \
  X(SetFillMode, (, int32_t rule), (, rule))                                                                       \
  X(SetLineWidth, (, float width), (, width))                                                                      \
  X(SetLineCap, (, int32_t cap), (, cap))                                                                          \
  X(SetLineJoin, (, int32_t join), (, join))                                                                       \
  X(SetMiterLimit, (, float limit), (, limit))                                                                     \
  X(SetLineType, (, int32_t type, float offset, int32_t count, float* array), (, type, offset, count, array))      \
  X(SetGraphicMode, (, int32_t fill, int32_t line), (, fill, line))                                                \
  X(AdjustStroke, (, int32_t flag), (, flag))                                                                      \
  X(SetMatrix, (, const IMG_Matrix* matrix), (, matrix))                                                           \
  X(StartFixedTag, (, int32_t tag), (, tag))                                                                       \
  X(EndFixedTag, (), ())

// The operation pointers come first, in list order, followed by the data shared by all filters. A
// concrete filter can embed this record as its first member and cast the filter pointer it
// receives back to its own type, which works only while the record stays at offset zero.
// IMG_CommandFilter_InitBase resets the whole record, so call it before the operations are
// assigned. Callers invoke the pointers without a null test, so a filter must supply an operation
// even when it only passes the command on.
struct IMG_CommandFilter {
// Turns a list entry into one member: SetLineWidth gives int32_t (*SetLineWidth)(IMG_CommandFilter
// * filter , float width). The args list is not needed for a declaration; it serves expansions
// that forward a call. Reordering the list moves the members, so code that shares this record has
// to be built from the same list.
#define IMG_COMMAND_FIELD(name, params, args) int32_t (*name)(IMG_CommandFilter * filter IMG_STRIP params);
  IMG_COMMAND_OPERATIONS(IMG_COMMAND_FIELD)
#undef IMG_COMMAND_FIELD
  IMG_Context* context;
  // Null marks the end of the chain, and IMG_CommandFilter_FlushChain relies on it to stop. The
  // chain is built from the back: the terminator is created first and handed as next to the filter
  // in front of it. A filter can be put in between by relinking this field, as long as the old
  // link is restored before the inserted filter goes away.
  IMG_CommandFilter* next;
  // Counts from 1: a filter created with pageCount 0 belongs to page 1. It is set once by
  // IMG_CommandFilter_InitBase and does not follow later changes to the job's count.
  int32_t pageNumber;
};

// Clears the record, stores the context, the next filter and pageCount + 1.
// The terminator, which has no next filter, passes null.
int32_t IMG_CommandFilter_InitBase(IMG_CommandFilter* filter, IMG_Context* context, int32_t pageCount,
                                   IMG_CommandFilter* next);
// Flushes the filters after this one, last first, then this one.
int32_t IMG_CommandFilter_FlushChain(IMG_CommandFilter* filter);

struct IMG_Page;
// Creates the last filter of the chain. It is the one that receives the page, so the page must be
// created before it and destroyed after it. Null means failure, and the page then still belongs to
// the caller.
IMG_CommandFilter* IMG_CommandFilterTerminator_Create(IMG_Context* context, IMG_Page* page, int32_t pageCount);
// Creates the filter that stands in front of next. On success the caller keeps only the returned
// filter and destroys the chain through it. On null, next has not been taken over and the caller
// still has to destroy it, as IMG_CommandProcessor_Create does.
IMG_CommandFilter* IMG_CommandFilterRopReduction_Create(IMG_Context* context, int32_t pageCount,
                                                        IMG_CommandFilter* next);
