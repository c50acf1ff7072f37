#pragma once
// What every drawing object of the imager speaks: the geometry helpers, the
// page's graphics state, the shape, bitmap-shape and brush interfaces, the
// tag filter that brackets one drawing operation into one display-list
// object, and the 35-operation page interface through which every
// primitive reaches the page manager, the renderer and the font manager.
#include <cstdint>
#include <cstdio>

struct IMG_MemoryContext;
struct IMG_Job;
struct IMG_Path;
struct IMG_PageInterface;
struct IMG_TagFilter;
struct SIF_Location;

// ---------------------------------------------------------------------------
// Matrix and vector helpers. Geometry is kept in 32-bit floats; products are
// formed in double precision.

struct IMG_Point {
  float x;
  float y;
};
using IMG_Vector = IMG_Point;

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct IMG_Matrix {
  float a, b, c, d, tx, ty;
};

// The linear part alone.
struct IMG_LinearMatrix {
  float a, b, c, d;
};

// Row-vector form: x' = x*m00 + y*m10 + m20, y' = x*m01 + y*m11 + m21.
struct IMG_MatrixD {
  double m00, m01, m02, m10, m11, m12, m20, m21, m22;
};

// 0, 9, 18, 27 for right-angle rotations, 100, 109, 118, 127 for their
// mirrored forms, -1 for every other matrix.
using IMG_Orientation = int32_t;

inline constexpr float IMG_EPSILON = 1.1920928955078125e-7f;  // 2^-23

int32_t IMG_Matrix_TransformPoints(const IMG_Matrix* matrix, int32_t count, const IMG_Point* source,
                                   IMG_Point* destination);
int32_t IMG_Matrix_TransformXY(const IMG_Matrix* matrix, int32_t count, const float* sourceX, const float* sourceY,
                               float* destinationX, float* destinationY);
int32_t IMG_Matrix_TransformVectors(const IMG_Matrix* matrix, int32_t count, const IMG_Point* source,
                                    IMG_Point* destination);
IMG_Orientation IMG_Matrix_Orientation(const IMG_Matrix* matrix);
int32_t IMG_Matrix_TransformOrigin(const IMG_Matrix* matrix, const IMG_Point* point, uint16_t width, uint16_t height,
                                   IMG_Point* device);
int32_t IMG_Matrix_TransformBox(const IMG_Matrix* matrix, const IMG_Point* corner1, const IMG_Point* corner2,
                                IMG_Point* topLeft, IMG_Point* bottomRight);
float IMG_Matrix_TransformPenVector(const IMG_Matrix* matrix, const IMG_Point* direction, float penWidth);
// The transform m followed by l.
void IMG_Matrix_Multiply(const IMG_Matrix* m, const IMG_LinearMatrix* l, IMG_Matrix* result);
int32_t IMG_Matrix_IsNotSimilarity(const IMG_Matrix* matrix);
int32_t IMG_Matrix_Invert(const IMG_Matrix* matrix, IMG_MatrixD* inverse);
int32_t IMG_Matrix_TransformPointsD(const IMG_MatrixD* matrix, int32_t count, const IMG_Point* source,
                                    IMG_Point* destination);

void IMG_Vector_Sub(IMG_Vector* v, const IMG_Vector* w);
void IMG_Vector_Add(IMG_Vector* v, const IMG_Vector* w);
float IMG_Vector_Length(const IMG_Vector* v);
void IMG_Vector_Scale(IMG_Vector* v, float factor);
float IMG_Vector_Dot(const IMG_Vector* v, const IMG_Vector* w);
void IMG_Vector_Normalize(IMG_Vector* v);
// Intersection of the line through a and b with the line through c and d.
int32_t IMG_Vector_Intersect(const IMG_Point* a, const IMG_Point* b, const IMG_Point* c, const IMG_Point* d,
                             IMG_Point* point);

// ---------------------------------------------------------------------------
// The imager context: shared by every part of the imager; every allocation
// and report goes through it.
struct IMG_Context {
  IMG_MemoryContext* memory;
  void* pageManager;
  void* renderer;
  FILE* log;
  void* fontManager;
  void* edgeSinkSet;
  IMG_Job* job;
  IMG_PageInterface* pageInterface;
};

// Reports "Cannot allocate object %s file = %s line = %d\n" and the like
// through the context's log stream (closed for a whole job, so silent).
int32_t IMG_Context_Report(IMG_Context* context, const char* format, ...);

// ---------------------------------------------------------------------------
// The page's graphics state.

inline constexpr int32_t IMG_DRAW_FILL = 0;
inline constexpr int32_t IMG_DRAW_STROKE = 1;

struct IMG_GraphicsContext {
  int32_t drawMode;  // 0 fill, 1 stroke, 2 fill then stroke
  int32_t ropKind;   // 0 binary, 1 ternary
  int32_t ropCode;
  int32_t fillRule;  // 0 alternate, 1 winding
  float lineWidth;
  int32_t lineCap;   // 0..2
  int32_t lineJoin;  // 0..2
  float miterLimit;
  int32_t lineType;  // 0..6
  float dashOffset;
  uint16_t dashCount;
  float* dashArray;  // owned by the page
  uint8_t graphicModeFill;
  uint8_t graphicModeLine;
  uint8_t adjustStroke;
  IMG_Matrix ctm;
  uint8_t clipGuard;  // set while a clip figure is being built
};

// A raster operation that paints the source unchanged.
inline bool IMG_IsPlainCopy(int32_t ropKind, int32_t ropCode) {
  return (ropKind == 0 && ropCode == 13) || (ropKind == 1 && ropCode == 204);
}

// ---------------------------------------------------------------------------
// Drawing objects. Concrete shapes and brushes begin with these records.

struct IMG_GeometricShape {
  int32_t (*destroy)(IMG_GeometricShape* shape);
  int32_t (*fill)(IMG_GeometricShape* shape, IMG_PageInterface* pageInterface, IMG_TagFilter* tagFilter,
                  IMG_GraphicsContext* graphicsContext);
  // Coordinates taken as device coordinates, no bracket.
  int32_t (*fillDevice)(IMG_GeometricShape* shape, IMG_PageInterface* pageInterface,
                        IMG_GraphicsContext* graphicsContext);
  int32_t (*stroke)(IMG_GeometricShape* shape, IMG_PageInterface* pageInterface, IMG_TagFilter* tagFilter,
                    IMG_GraphicsContext* graphicsContext);
  int32_t (*appendOutline)(IMG_GeometricShape* shape, IMG_Path* path, IMG_GraphicsContext* graphicsContext,
                           int32_t transform);
  IMG_Context* context;
};

inline constexpr int32_t IMG_BITMAP_GLYPH = 1;
inline constexpr int32_t IMG_BITMAP_IMAGE = 2;
inline constexpr int32_t IMG_BITMAP_MASK = 3;

struct IMG_BitmapShape {
  int32_t (*destroy)(IMG_BitmapShape* shape);
  int32_t (*draw)(IMG_BitmapShape* shape, IMG_PageInterface* pageInterface, IMG_TagFilter* tagFilter,
                  const IMG_Matrix* matrix);
  int32_t kind;
  IMG_Context context;
};

inline constexpr int32_t IMG_BRUSH_SOLID = 1;
inline constexpr int32_t IMG_BRUSH_HATCH = 2;
inline constexpr int32_t IMG_BRUSH_MASK = 3;
inline constexpr int32_t IMG_BRUSH_RASTER = 4;

struct IMG_Brush {
  int32_t (*destroy)(IMG_Brush* brush);
  // The brush matrix is a right-angle, integer-valued linear matrix (tx, ty 0).
  int32_t (*realize)(IMG_Brush* brush, const IMG_Matrix* brushMatrix);
  int32_t (*select)(IMG_Brush* brush, IMG_PageInterface* pageInterface);
  int32_t kind;
  IMG_Context context;
};

// ---------------------------------------------------------------------------
// Tag filter.

inline constexpr int32_t IMG_OBJECT_VECTOR = 1;
inline constexpr int32_t IMG_OBJECT_BITMAP = 2;
inline constexpr int32_t IMG_OBJECT_IMAGE = 3;
inline constexpr int32_t IMG_OBJECT_RECTANGLE_SET = 8;

using IMG_ObjectClassifier = int32_t (*)(const void* shape, const IMG_GraphicsContext* graphicsContext);

struct IMG_ObjectDescriptor {
  int32_t kind;    // IMG_OBJECT_*
  int32_t stroke;  // 0 fill, 1 stroke
  IMG_ObjectClassifier classifier;
  const void* shape;
  const IMG_GraphicsContext* graphicsContext;
};

struct IMG_TagFilter {
  IMG_Context* context;
  IMG_PageInterface* pageInterface;
  int32_t (*destroy)(IMG_TagFilter* filter);
  int32_t (*classify)(IMG_TagFilter* filter, const IMG_ObjectDescriptor* descriptor, int32_t* tag);
  int32_t fixedTag;
  uint8_t brushKind;
  uint8_t disabled;
  int32_t beginCount;
  int32_t endCount;
};

IMG_TagFilter* IMG_TagFilter2Bit_Create(IMG_Context* context, IMG_PageInterface* pageInterface);
void IMG_TagFilter_Enable(IMG_TagFilter* filter);
void IMG_TagFilter_Disable(IMG_TagFilter* filter);
int32_t IMG_TagFilter_Begin(IMG_TagFilter* filter, IMG_PageInterface* pageInterface,
                            const IMG_ObjectDescriptor* descriptor);
int32_t IMG_TagFilter_End(IMG_TagFilter* filter, IMG_PageInterface* pageInterface);

// ---------------------------------------------------------------------------
// Page interface records.

// What the brushes hand to set pattern.
struct IMG_PatternDescriptor {
  int32_t xOrigin;
  int32_t yOrigin;
  uint16_t width;
  uint16_t height;
  uint8_t reserved1[4];
  const uint8_t* data;
  int32_t dataSize;
  int32_t kind;  // 0 hatch, 1 mask, 2 raster
  int32_t transparent;
  uint8_t foreground[3];  // red, green, blue
  uint8_t background[3];
  uint8_t reserved2[2];
  uint16_t identifier;
};

// The page manager's pattern record, kept by the page interface.
struct IMG_PatternRecord {
  int32_t xOrigin;
  int32_t yOrigin;
  int32_t width;
  int32_t height;
  uint8_t mode;  // 2 raster, else 1 transparent, 0 opaque
  uint32_t foreground;  // red << 24 | green << 16 | blue << 8
  uint32_t background;
  const uint8_t* data;
  int32_t identifier;
};

struct IMG_Span {
  int32_t y;
  float x0;
  float x1;
};

struct IMG_ColumnSpan {
  int32_t x;
  float y0;
  float y1;
};

// Rows y0..y1 inclusive.
struct IMG_Box {
  int32_t y0;
  int32_t y1;
  float x0;
  float x1;
};

// Edges at the first row; slopes are x change per row.
struct IMG_Trapezoid {
  int32_t y0;
  int32_t y1;
  float leftX;
  float rightX;
  float leftSlope;
  float rightSlope;
};

struct IMG_Rectangle {
  float x0, y0, x1, y1;
};

// A one-bit block the page manager stretches to the device size.
struct IMG_BitmapRecord {
  int32_t x;
  int32_t y;
  uint16_t width;
  uint16_t height;
  uint16_t deviceWidth;
  uint16_t deviceHeight;
  const uint8_t* data;
  int32_t size;
  int32_t polarity;
};

// Rows of rowBits / 8 bytes, most significant bit leftmost.
struct IMG_OneBitBitmap {
  int32_t x;
  int32_t y;
  uint16_t rowBits;
  uint16_t height;
  int32_t size;
  const uint8_t* data;
  int32_t flag;
};

// Start image / start image mask: the request, then the page manager's answer.
struct IMG_ImageDescriptor {
  int32_t x;
  int32_t y;
  int32_t deviceWidth;
  int32_t deviceHeight;
  int32_t sourceWidth;
  int32_t sourceHeight;
  int32_t format;
  uint32_t flag;
  int32_t done;
  int32_t position;
  void* buffer;
  FILE* file;  // the page manager's image file, when the rows go there
};

// ---------------------------------------------------------------------------
// The page interface: 35 operations in slot order, then its state. Every
// operation answers 0 or -1.
struct IMG_PageInterface {
  int32_t (*destroy)(IMG_PageInterface* pi);                                           // 0
  int32_t (*startPage)(IMG_PageInterface* pi, int32_t width, int32_t height, int32_t mono,
                       const int32_t* pmParameter, int32_t pageValue);                   // 1
  int32_t (*endPage)(IMG_PageInterface* pi);                                            // 2
  int32_t (*render)(IMG_PageInterface* pi, const int32_t* rndParameter, int32_t pageValue,
                    SIF_Location* location);                                              // 3
  int32_t (*setOffset)(IMG_PageInterface* pi, int32_t x, int32_t y);                    // 4
  int32_t (*setSolidColor)(IMG_PageInterface* pi, uint8_t red, uint8_t green, uint8_t blue);  // 5
  int32_t (*setPattern)(IMG_PageInterface* pi, const IMG_PatternDescriptor* descriptor);      // 6
  int32_t (*setPaintAttribute)(IMG_PageInterface* pi, int32_t flag, int32_t value);          // 7
  int32_t (*setPaint)(IMG_PageInterface* pi, int32_t kind);                                  // 8
  int32_t (*endObject)(IMG_PageInterface* pi);                                               // 9
  int32_t (*resetClip)(IMG_PageInterface* pi);                                               // 10
  int32_t (*moveClip)(IMG_PageInterface* pi, float x, float y);                              // 11
  int32_t (*startClip)(IMG_PageInterface* pi, int32_t clipMode, int32_t value);              // 12
  int32_t (*endClip)(IMG_PageInterface* pi);                                                 // 13
  int32_t (*saveClip)(IMG_PageInterface* pi);                                                // 14
  int32_t (*restoreClip)(IMG_PageInterface* pi);                                             // 15
  int32_t (*span)(IMG_PageInterface* pi, IMG_Span* span);                                    // 16
  int32_t (*columnSpan)(IMG_PageInterface* pi, IMG_ColumnSpan* span);                        // 17
  int32_t (*box)(IMG_PageInterface* pi, IMG_Box* box, int32_t addX, int32_t addY);           // 18
  int32_t (*trapezoid)(IMG_PageInterface* pi, IMG_Trapezoid* trapezoid);                     // 19
  int32_t (*rectangle)(IMG_PageInterface* pi, const IMG_Rectangle* rectangle);               // 20
  int32_t (*bitmap)(IMG_PageInterface* pi, IMG_BitmapRecord* bitmap, int32_t addX, int32_t addY);  // 21
  int32_t (*oneBitBitmap)(IMG_PageInterface* pi, IMG_OneBitBitmap* bitmap);                        // 22
  int32_t (*startImage)(IMG_PageInterface* pi, IMG_ImageDescriptor* image, int32_t addX, int32_t addY);  // 23
  int32_t (*endImage)(IMG_PageInterface* pi);                                                            // 24
  int32_t (*startImageMask)(IMG_PageInterface* pi, IMG_ImageDescriptor* image, int32_t addX,
                            int32_t addY);                                                               // 25
  int32_t (*endImageMask)(IMG_PageInterface* pi);                                                        // 26
  int32_t (*setGlyphPaint)(IMG_PageInterface* pi, int32_t kind);                                         // 27
  int32_t (*glyphEndObject)(IMG_PageInterface* pi);                                                      // 28
  int32_t (*setLogFont)(IMG_PageInterface* pi, void* logFont, const IMG_Matrix* ctm);                    // 29
  // position in; the position after the run out (may be null).
  int32_t (*drawCodeFont)(IMG_PageInterface* pi, const IMG_Point* position, void* textRecord, const void* values,
                          IMG_Point* next);                                                              // 30
  int32_t (*drawDataFont)(IMG_PageInterface* pi, void* dataRecord, int32_t value, const IMG_Matrix* ctm);  // 31
  int32_t (*startFontRegister)(IMG_PageInterface* pi);                                                   // 32
  int32_t (*endFontRegister)(IMG_PageInterface* pi);                                                     // 33
  int32_t (*getFontRegister)(IMG_PageInterface* pi, void** dataAddress, int32_t* numOfChar);             // 34

  IMG_Context* context;
  void* reserved;
  int32_t pageValue;
  int32_t xOffset;
  int32_t yOffset;
  int32_t paintAttribute;
  uint32_t solidColor;
  IMG_PatternRecord* pattern;
  int32_t solid;
  int32_t pageWidth;
  int32_t pageHeight;
  int32_t openClip;
};

// The page's callback table, through which every primitive enters the
// display list.
#define GET_DL(page) ((page)->context->pageInterface)
