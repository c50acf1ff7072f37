#pragma once
// The page-building side of velgfx: the records the imager hands the page
// manager (already in pixel space), the generator object and the operations
// every generator kind implements, the page-manager operations the imager
// calls, and the node pool the clip figures are built from.
//
// Coverage rules. Every real coordinate is first rounded to single
// precision. Floor rule: [a, b] covers floor(a) .. floor(b). Pixel-centre
// rule: floor(a + 0.5) .. floor(b + 0.5) - 1, nothing when empty. Pixel
// (x, y) is row y, column x; rows grow downwards.
#include <cstdint>
#include <cstdio>

struct IMG_MemoryContext;
struct PM_ClipManager;
struct PM_DLPage;

// The most either generator lets its page take of the heap's upper region.
inline constexpr int32_t PM_UPPER_LIMIT_BYTES = 0x3E800000;

// A palette of 256 RGB entries, as paletted images carry it.
inline constexpr int32_t PM_PALETTE_BYTES = 768;

// Rows first..last; columns by the operation's coverage rule.
struct PM_Box {
  int32_t firstRow;
  int32_t lastRow;
  double left;
  double right;
};

// Edges at the first row; the steps are added once a row.
struct PM_Trapezoid {
  int32_t firstRow;
  int32_t lastRow;
  double left;
  double right;
  double leftStep;
  double rightStep;
};

// Row form: row, start x, end x. Column form: column, start y, end y.
struct PM_Span {
  int32_t row;
  double start;
  double end;
};

// Already clipped, inclusive. Column form: column, first row, last row.
struct PM_PixelSpan {
  int16_t row;
  int16_t first;
  int16_t last;
};

// Already clipped, inclusive.
struct PM_PixelRect {
  int32_t firstRow;
  int32_t lastRow;
  int32_t firstColumn;
  int32_t lastColumn;
};

// A one-pixel-wide hairline; y0 <= y1.
struct PM_Line {
  double x0;
  double y0;
  double x1;
  double y1;
};

// Bits: source rows of (source columns + 7) / 8 bytes, most significant bit
// first. Polarity 1 paints the set bits, any other value the clear bits.
// The destination is at least as large as the source both ways.
struct PM_ScaledMask {
  int32_t x;
  int32_t y;
  int32_t sourceRows;
  int32_t sourceColumns;
  uint32_t destinationRows;
  uint32_t destinationColumns;
  uint8_t polarity;
  const uint8_t* bits;
};

// Bits: rows of (columns + 7) / 8 bytes, most significant bit first.
struct PM_Bitmap {
  int32_t x;
  int32_t y;
  uint32_t rows;
  uint32_t columns;
  uint8_t polarity;
  const uint8_t* bits;
};

// A glyph as runs. Run row i lies on row y + i; runs are pairs (int16 first
// column, int16 last column) relative to x, inclusive. x is stored unsigned
// by the caller but read as signed: glyphs may start left of the page.
struct PM_BitmapSet {
  uint32_t x;
  int32_t y;
  uint32_t rows;
  uint32_t columns;
  uint8_t format;  // must be 1
  uint16_t runRows;
  int16_t count;  // must be nonzero
  const uint16_t* runCounts;
  const int16_t* runs;
};

// The storage answer the generator writes when an image begins: where the
// imager must put the pixels (palette first, then pixels).
struct PM_ImageAnswer {
  uint32_t inFile;
  uint8_t* buffer;
  FILE* file;
};

struct PM_Image {
  int32_t x;
  int32_t y;
  int32_t destinationWidth;
  int32_t destinationHeight;
  int32_t sourceWidth;
  int32_t sourceHeight;
  int32_t pixelFormat;
  uint32_t flag;
  PM_ImageAnswer answer;
};

// One byte a source pixel.
struct PM_ByteImage {
  int32_t x;
  int32_t y;
  int32_t destinationWidth;
  int32_t destinationHeight;
  int32_t sourceWidth;
  int32_t sourceHeight;
  PM_ImageAnswer answer;
};

enum PM_GeneratorKind : int32_t {
  PM_GENERATOR_DISPLAY_LIST = 0,
  PM_GENERATOR_BAND_BUFFER = 1,
};

struct PM_Generator {
  int32_t kind;  // PM_GeneratorKind, fixed at creation
  void* state;   // owned; the kind's own state
};

enum PM_ClipMode : int32_t {
  PM_CLIP_INTERSECT = 0,
  PM_CLIP_REPLACE = 1,
  PM_CLIP_UNION = 2,
  PM_CLIP_SUBTRACT = 3,
  PM_CLIP_XOR = 4,
};

struct PM_PageManager {
  IMG_MemoryContext* memory;
  PM_Generator* generator;    // owned
  PM_ClipManager* clip;       // owned; shares the generator
};

// Node pool: 16-byte nodes cut from large chunks; the first 8 bytes are the
// link, the other 8 the user's.
struct PM_Node {
  PM_Node* next;
  int16_t first;
  int16_t last;
  int32_t user;
};

struct PM_NodeChunk {
  PM_NodeChunk* next;
  int32_t handedOut;
  int32_t capacity;
  int32_t owned;
  PM_Node* data;
};

struct PM_NodePool {
  IMG_MemoryContext* memory;
  PM_NodeChunk* firstChunk;
  PM_NodeChunk* currentChunk;
  PM_Node* freeList;
  int32_t limit;
  int32_t inUse;
  int32_t capacity;
  int32_t chunkBytes;
};

PM_NodePool* PM_NodePool_Create(IMG_MemoryContext* memory, int32_t chunkBytes, int32_t limitBytes);
PM_Node* PM_NodePool_Take(PM_NodePool* pool);
void PM_NodePool_Give(PM_NodePool* pool, PM_Node* node);
int32_t PM_NodePool_Count(const PM_NodePool* pool);
void PM_NodePool_Reset(PM_NodePool* pool);
void PM_NodePool_Destroy(PM_NodePool* pool);

// Page-manager operations: 0 success, nonzero failure unless said otherwise.
// renderer and edgeSinkSet are the renderer and the edge-sink distributor;
// the generator keeps them for rendering at a fallback.
PM_PageManager* PM_PageManager_Create(IMG_MemoryContext* memory, void* renderer, void* edgeSinkSet,
                                      int32_t resolutionX, int32_t resolutionY, int32_t maxPageWidth,
                                      int32_t maxPageHeight, int32_t saveLevels);
int32_t PM_PageManager_Destroy(PM_PageManager* manager);
int32_t PM_PageManager_StartJob(PM_PageManager* manager);
int32_t PM_PageManager_EndJob(PM_PageManager* manager);
int32_t PM_PageManager_GetMemorySize(int16_t first, int16_t second);  // 0x800000

int32_t PM_PageManager_StartPage(PM_PageManager* manager, int32_t width, int32_t height, int32_t modeFlag,
                                 const int32_t* colourMode);
int32_t PM_PageManager_EndPage(PM_PageManager* manager, PM_DLPage** page);
int32_t PM_PageManager_ReleasePage(PM_PageManager* manager);

int32_t PM_PageManager_InitClip(PM_PageManager* manager);
int32_t PM_PageManager_StartClip(PM_PageManager* manager, int32_t mode);
int32_t PM_PageManager_EndClip(PM_PageManager* manager);
int32_t PM_PageManager_SaveClip(PM_PageManager* manager);
int32_t PM_PageManager_RestoreClip(PM_PageManager* manager);
int32_t PM_PageManager_OffsetClip(PM_PageManager* manager, int32_t dx, int32_t dy);
// rect in/out: first row, last row, first column, last column. verdict:
// 0 invisible, 1 rect (cut to the clip), 2 spans (caller frees with
// IMG_Memory_Free).
int32_t PM_PageManager_TestClipRect(PM_PageManager* manager, int32_t rect[4], int32_t* verdict,
                                    PM_PixelSpan** spans, int32_t* count);

// pattern: a PM_DLPatternDesc or null. word: raster-operation code in bits
// 0..7, pattern-needed byte in bits 16..23.
int32_t PM_PageManager_SetPaint(PM_PageManager* manager, int32_t paintKind, uint32_t colour, const void* pattern,
                                uint32_t ropWord);
int32_t PM_PageManager_EndObject(PM_PageManager* manager);

int32_t PM_PageManager_DrawBox(PM_PageManager* manager, const PM_Box* box);
int32_t PM_PageManager_DrawBoxCentred(PM_PageManager* manager, const PM_Box* box);
int32_t PM_PageManager_DrawTrapezoid(PM_PageManager* manager, PM_Trapezoid* trapezoid);
int32_t PM_PageManager_DrawTrapezoidCentred(PM_PageManager* manager, PM_Trapezoid* trapezoid);
int32_t PM_PageManager_DrawSpan(PM_PageManager* manager, const PM_Span* span);
int32_t PM_PageManager_DrawSpanCentred(PM_PageManager* manager, const PM_Span* span);
int32_t PM_PageManager_DrawColumn(PM_PageManager* manager, const PM_Span* column);
int32_t PM_PageManager_DrawColumnCentred(PM_PageManager* manager, const PM_Span* column);
int32_t PM_PageManager_DrawHairline(PM_PageManager* manager, const PM_Line* line);
int32_t PM_PageManager_DrawBitmapScaled(PM_PageManager* manager, const PM_ScaledMask* mask);
int32_t PM_PageManager_DrawBitmap(PM_PageManager* manager, const PM_Bitmap* bitmap);
int32_t PM_PageManager_DrawBitmapSet(PM_PageManager* manager, const PM_BitmapSet* set);
int32_t PM_PageManager_BeginImage(PM_PageManager* manager, PM_Image* image);
int32_t PM_PageManager_EndImage(PM_PageManager* manager);
int32_t PM_PageManager_BeginByteImage(PM_PageManager* manager, PM_ByteImage* image);
int32_t PM_PageManager_EndByteImage(PM_PageManager* manager);

// The generator interface. A null generator or an unknown kind fails (1).
PM_Generator* PM_Generator_Create(IMG_MemoryContext* memory, void* renderer, void* edgeSinkSet, int32_t width,
                                  int32_t height, int32_t kind);
int32_t PM_Generator_Destroy(PM_Generator* generator);
int32_t PM_Generator_StartPage(PM_Generator* generator, int32_t width, int32_t height, int32_t modeFlag,
                               const int32_t* colourMode);
int32_t PM_Generator_EndPage(PM_Generator* generator, PM_DLPage** page);
int32_t PM_Generator_ReleasePage(PM_Generator* generator);
int32_t PM_Generator_SetPaint(PM_Generator* generator, int32_t paintKind, uint32_t colour, const void* pattern,
                              uint32_t ropWord);
int32_t PM_Generator_EndObject(PM_Generator* generator);
int32_t PM_Generator_FillRows(PM_Generator* generator, const PM_Box* box);
int32_t PM_Generator_FillRowsCentred(PM_Generator* generator, const PM_Box* box);
int32_t PM_Generator_FillRowsInt(PM_Generator* generator, const PM_PixelRect* rect);
int32_t PM_Generator_DrawTrapezoid(PM_Generator* generator, const PM_Trapezoid* trapezoid);
int32_t PM_Generator_DrawTrapezoidCentred(PM_Generator* generator, const PM_Trapezoid* trapezoid);
int32_t PM_Generator_DrawSpan(PM_Generator* generator, const PM_PixelSpan* span);
int32_t PM_Generator_DrawColumn(PM_Generator* generator, const PM_PixelSpan* column);
int32_t PM_Generator_DrawHairline(PM_Generator* generator, const PM_Line* line);
int32_t PM_Generator_DrawBitmapScaled(PM_Generator* generator, const PM_ScaledMask* mask);
int32_t PM_Generator_DrawBitmap(PM_Generator* generator, const PM_Bitmap* bitmap);
int32_t PM_Generator_DrawGlyphRuns(PM_Generator* generator, const PM_BitmapSet* set);
int32_t PM_Generator_BeginImage(PM_Generator* generator, PM_Image* image);
int32_t PM_Generator_DrawImageSpans(PM_Generator* generator, const PM_PixelSpan* spans, int32_t count);
int32_t PM_Generator_BeginImageStream(PM_Generator* generator);
int32_t PM_Generator_DrawImageStreamSpan(PM_Generator* generator, const PM_PixelSpan* span);
int32_t PM_Generator_EndImageStream(PM_Generator* generator);
int32_t PM_Generator_BeginByteImage(PM_Generator* generator, PM_ByteImage* image);
int32_t PM_Generator_DrawByteImageSpans(PM_Generator* generator, const PM_PixelSpan* spans, int32_t count);
int32_t PM_Generator_BeginByteImageStream(PM_Generator* generator);
int32_t PM_Generator_DrawByteImageStreamSpan(PM_Generator* generator, const PM_PixelSpan* span);
int32_t PM_Generator_EndByteImageStream(PM_Generator* generator);
