#pragma once
// The SQ21 run-line encoders: modes 0 "SQ21-ALLA" and 1
// "SQ21-ImageReduction" code one run line through the encoder's embedded
// line coder, run by run, with the line pieces chosen per coder type:
// matcher, literal coder, approximate matcher and error step.
#include <cstdint>

#include "EdgeSink/Codec/Square21/src/lines/es_sq21_line_coder.h"
#include "EdgeSink/es_types.h"

// The left and right margins of the SQ21 encoder's descriptor, in pixels.
inline constexpr int32_t ES_SQ21_LEFT_MARGIN = 32;
inline constexpr int32_t ES_SQ21_RIGHT_MARGIN = 3;

// What the matcher works with: run cursors walk forward within a line;
// each line's runs include its two margin runs (first and last).
struct ES_SQ21_MatchContext {
  int32_t repeatDistance;
  uint32_t matchParameter;  // bit s enables reference s (1 to 4); bit 31 the copy shortcut
  ES_LineCoderReference* const* order;  // most recently used first
  const int32_t* positions;  // by reference id, its place in order
  int32_t workBytes;
  ES_Run* currentRun;  // the run of the current line that holds the column
  ES_Run* currentFirst;  // the left margin run
  ES_Run* currentLast;  // the right margin run
  ES_Run* previousRun;
  ES_Run* previousFirst;
  ES_Run* previousLast;
  // 1 when both lines' runs follow one another without gap or overlap from
  // column -1 or before to the last column's right neighbours: the runs of
  // a column's neighbours are then the cursors' runs or the ones beside
  // them (see ES_SQ21_CheckRunsFollowOn).
  int32_t runsFollowOn;
  // The screen (see ES_SQ21_SetScreen): from column screenFirst to the one
  // before screenEnd the data areas of both lines hold every pixel of every
  // reference, so that a column whose pixel equals none of them is a
  // literal without looking up a run; none when both are 0.
  uint8_t* currentData;
  const uint8_t* previousData;
  int32_t screenFirst;
  int32_t screenEnd;
  uint64_t screenBytes;  // the references in the screen of one-byte pixels
  uint32_t screenSides;  // those of the current line, four-byte pixels
  // 1 when a literal of an image run reads every reference's entry (the
  // near match); else a literal reads the left neighbour's alone.
  int32_t nearMatch;
};

// Left by the matcher for the pieces that follow it. Entries by reference
// id; id 0 is the left neighbour (the prediction).
struct ES_SQ21_MatchScratch {
  uint8_t* current;  // the pixel at the column: its run's colour or its data
  const uint8_t* reference[5];
  int32_t currentFlags;
  int32_t referenceFlags[5];
};

// Pixels from the column on that equal one reference (0: none), with its
// place in the order list in *position.
using ES_SQ21_MatcherFn = int32_t (*)(int32_t column, ES_SQ21_MatchContext* context, int32_t* position,
                                      ES_SQ21_MatchScratch* scratch);
// The literal of the current pixel: entry 5 of the current row, then the
// differences to the prediction and the tag value. depth: the tag width (0
// none; 1, 2, 4, 8 tag-code differences under mask; below 0 the flags
// byte difference), table: the 16-entry tag-code table.
using ES_SQ21_LiteralCoderFn = void (*)(ES_LineCoder* coder, const ES_SQ21_MatchScratch* scratch, int32_t depth,
                                        const uint8_t* table, int32_t mask);
// Takes the nearest reference of a kind-2 run when within tolerance: the
// pixel takes its bytes, error gets old minus new; 1 when the pixel now
// equals the reference (a run of one), else 0.
using ES_SQ21_ApproxMatcherFn = int32_t (*)(int32_t column, ES_SQ21_MatchScratch* scratch, uint8_t* error,
                                            ES_LineCoderReference* const* order, int32_t* position,
                                            int32_t tolerance);
// Adds the diffused errors of the neighbours at offsets (pixels) -1, m,
// m + 1, m + 3 of the error lines to the pixel.
using ES_SQ21_ErrorStepFn = void (*)(uint8_t* pixel, const uint8_t* error, const int32_t offsets[4]);

// The share of the SQ21 encoder that the run-line encoders read and write;
// the encoder embeds one and fills it per page.
struct ES_SQ21LineState {
  ES_Buffer* output;  // a byte buffer with a window (kinds 0 to 2)
  int32_t reserveSize;  // room asked of output before every line
  ES_LinePool* pool;
  ES_RunLine* previous;  // null on the page's first line: a line of fill
  ES_RunLine* current;
  ES_LineCoder coder;
  ES_SQ21_MatcherFn matcher;
  ES_SQ21_LiteralCoderFn literalCoder;
  ES_SQ21_ApproxMatcherFn approxMatcher;
  ES_SQ21_ErrorStepFn errorStep;
  // Run state saved between lines.
  int32_t savedRunLength;
  int32_t savedRunReference;
  int32_t savedAfterRun;
  uint32_t savedMatch;
  // Match parameters of the current mode row.
  uint32_t matchKind2;  // for runs of kind 2
  uint32_t matchOther;
  int32_t marginKind;  // run kind (tag) of the margin runs
  int32_t depth;  // tag width of the literals
  int32_t depthMask;
  const uint8_t* literalTable;  // 16-entry tag-code table
  int32_t width;
  // Accounting.
  int32_t pageBytes;
  int32_t lastLineBytes;  // bytes written for the last line
  int32_t lastLineSize;  // (bitCount + 8 x bytes + 7) / 8 of the last line
  int32_t largestLine;
  int32_t largestLineNumber;
  int32_t lineBudget;
  int32_t pageBudget;
  int32_t pageFailed;
  // The line whose data area last had its fill runs' colours laid (null
  // when the last line coded could not be screened).
  const ES_RunLine* paintedLine;
  // The reference of the first line.
  ES_RunLine blank;
  ES_Run blankRuns[3];
};

// 1 when the line took more than the line budget, else 0; -1 when the
// output buffer has no window.
int32_t ES_SQ21_EncodeLineALLA(ES_SQ21LineState* state, ES_RunLine* line);
// 0 with pageFailed set when the page went over its budget; else 1 over
// the line budget, else 0; -1 when the pool has no free line.
int32_t ES_SQ21_EncodeLineImageReduction(ES_SQ21LineState* state, ES_RunLine* line);

void ES_SQ21_PadLineMargins(ES_SQ21LineState* state);
void ES_SQ21_RestoreRightMargin(ES_SQ21LineState* state);
void ES_SQ21_SetReferenceLines(ES_SQ21LineState* state);
void ES_SQ21_SetErrorLines(ES_SQ21LineState* state);
void ES_SQ21_SaveRunState(ES_SQ21LineState* state, int32_t runLength, int32_t runReference, int32_t afterRun,
                          uint32_t match);
void ES_SQ21_LoadRunState(const ES_SQ21LineState* state, int32_t* runLength, int32_t* runReference,
                          int32_t* afterRun, uint32_t* match);
// Moves the reference at the place to the front; rewrites positions.
void ES_SQ21_PromoteReference(ES_LineCoder* holder, int32_t position);
// The positions' part of it (place 0 to 4), without a branch on the place
// (which the processor cannot foresee): the promoted one goes to the front
// (0), those before it one back (+1 when p < k).
inline void ES_SQ21_PromotePositions(int32_t* positions, int32_t k) {
#pragma GCC unroll 5
  for (int32_t id = 0; id < 5; ++id) {
    const int32_t p = positions[id];
    const int32_t back = p + int32_t(uint32_t(p - k) >> 31);
    positions[id] = back & -int32_t(p != k);
  }
}
// The order list's ids four bits a place, place 0 lowest, for a list whose
// references are references[id] with ids 0 to 4 each once; ~0u when it is
// not. The run-line loop promotes this form in a register (the matcher
// reads only the positions) and writes the list out where it is read.
uint32_t ES_SQ21_PackOrder(const ES_LineCoder* holder);
void ES_SQ21_UnpackOrder(ES_LineCoder* holder, uint32_t packed);
// The place (0 to 4) moved to the front of the packed ids.
inline uint32_t ES_SQ21_PromotePacked(uint32_t packed, int32_t k) {
  const uint32_t shift = 4 * uint32_t(k);
  const uint32_t before = packed & ((1u << shift) - 1);
  const uint32_t after = packed & ~((0x10u << shift) - 1);
  return after | before << 4 | ((packed >> shift) & 0xF);
}
// The cursors to the first runs that end at the column or after it.
inline void ES_SQ21_AdvanceRunCursors(int32_t column, ES_SQ21_MatchContext* ctx) {
  while (ctx->currentRun < ctx->currentLast && ctx->currentRun->end < column) ++ctx->currentRun;
  while (ctx->previousRun < ctx->previousLast && ctx->previousRun->end < column) ++ctx->previousRun;
}
// Sets runsFollowOn for a line of the width.
void ES_SQ21_CheckRunsFollowOn(ES_SQ21_MatchContext* context, int32_t width);
// Lays the colours of the fill runs of a normalised line (runs covering
// columns 0 to width - 1) into its data area, so that every pixel of the
// line is at data + bytes x column; 1 when done, 0 when the line has no
// data area, a data run's pixels lie elsewhere, or (fillsChange) a fill run
// of an image tag may have its colour replaced by the near match.
int32_t ES_SQ21_PaintFillColumns(ES_RunLine* line, int32_t width, int32_t bytes, int32_t fillsChange);
// The screen's columns for lines of the width: the data areas of the
// current and the previous line as painted (null: not painted).
void ES_SQ21_SetScreen(ES_SQ21_MatchContext* context, uint8_t* currentData, const uint8_t* previousData,
                       int32_t width);
// Count, flag and runs; data runs' pixels to the same columns of the
// destination's data area, their columns clipped to the destination's
// room (columns 0 to width - 1). 0, or -1 for a null line.
int32_t ES_SQ21_CopyRunLine(const ES_RunLine* source, ES_RunLine* destination, int32_t workBytes, int32_t width);

// ------------------------------------------------------------ the pieces

// One-byte and four-byte pixels.
int32_t ES_SQ21_Matcher1(int32_t column, ES_SQ21_MatchContext* context, int32_t* position,
                         ES_SQ21_MatchScratch* scratch);
int32_t ES_SQ21_Matcher4(int32_t column, ES_SQ21_MatchContext* context, int32_t* position,
                         ES_SQ21_MatchScratch* scratch);

// Literal coders: the values written after the literal code, in order.
void ES_SQ21_LiteralCoderGray(ES_LineCoder*, const ES_SQ21_MatchScratch*, int32_t, const uint8_t*, int32_t);  // 0
void ES_SQ21_LiteralCoderGrayTag(ES_LineCoder*, const ES_SQ21_MatchScratch*, int32_t, const uint8_t*,
                                 int32_t);  // 0, tag
void ES_SQ21_LiteralCoderTagGray(ES_LineCoder*, const ES_SQ21_MatchScratch*, int32_t, const uint8_t*,
                                 int32_t);  // tag, 0
void ES_SQ21_LiteralCoderLow3(ES_LineCoder*, const ES_SQ21_MatchScratch*, int32_t, const uint8_t*,
                              int32_t);  // 0, 1, 2
void ES_SQ21_LiteralCoderHigh3(ES_LineCoder*, const ES_SQ21_MatchScratch*, int32_t, const uint8_t*,
                               int32_t);  // 1, 2, 3
void ES_SQ21_LiteralCoderLow3Tag(ES_LineCoder*, const ES_SQ21_MatchScratch*, int32_t, const uint8_t*,
                                 int32_t);  // 0, 1, 2, tag
void ES_SQ21_LiteralCoderTagLow3(ES_LineCoder*, const ES_SQ21_MatchScratch*, int32_t, const uint8_t*,
                                 int32_t);  // tag, 0, 1, 2
void ES_SQ21_LiteralCoderHigh3Tag(ES_LineCoder*, const ES_SQ21_MatchScratch*, int32_t, const uint8_t*,
                                  int32_t);  // 1, 2, 3, tag
void ES_SQ21_LiteralCoderTagHigh3(ES_LineCoder*, const ES_SQ21_MatchScratch*, int32_t, const uint8_t*,
                                  int32_t);  // tag, 1, 2, 3
void ES_SQ21_LiteralCoder4(ES_LineCoder*, const ES_SQ21_MatchScratch*, int32_t, const uint8_t*,
                           int32_t);  // 0, 1, 2, 3

// Approximate matchers by coder type: 0; 3; 4 and 31 (bytes 0-2); 5 and 55
// (bytes 1-3).
int32_t ES_SQ21_ApproxMatcherGray(int32_t, ES_SQ21_MatchScratch*, uint8_t*, ES_LineCoderReference* const*, int32_t*,
                                  int32_t);
int32_t ES_SQ21_ApproxMatcher4(int32_t, ES_SQ21_MatchScratch*, uint8_t*, ES_LineCoderReference* const*, int32_t*,
                               int32_t);
int32_t ES_SQ21_ApproxMatcherLow3(int32_t, ES_SQ21_MatchScratch*, uint8_t*, ES_LineCoderReference* const*, int32_t*,
                                  int32_t);
int32_t ES_SQ21_ApproxMatcherHigh3(int32_t, ES_SQ21_MatchScratch*, uint8_t*, ES_LineCoderReference* const*, int32_t*,
                                   int32_t);

// Error steps by coder type: 0 (one byte, weights 4, 2, 1, 1 over 8); 3, 5
// and 55 (four bytes, halving); 4 and 31 (three bytes, halving).
void ES_SQ21_ErrorStep1(uint8_t* pixel, const uint8_t* error, const int32_t offsets[4]);
void ES_SQ21_ErrorStep4(uint8_t* pixel, const uint8_t* error, const int32_t offsets[4]);
void ES_SQ21_ErrorStep3(uint8_t* pixel, const uint8_t* error, const int32_t offsets[4]);
