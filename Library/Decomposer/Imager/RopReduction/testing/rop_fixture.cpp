/*
 * Turns calls on a command filter into lines of text and sets up the heap that the calls' buffers
 * come from. A logging function formats its operands, releases the blocks it was handed, then
 * passes the line to Answer, which stores it in the recorder and picks the return code. The
 * RecordingFilter constructor fills the function table in two passes: name-only defaults first,
 * detailed versions over them. RopHeap owns the heap's storage and sends imager reports to one
 * list shared by the whole process, so building a second heap empties the reports of the first.
 */
#include "rop_fixture.h"

#include <cstdio>
#include <sstream>

#include "Imager/src/memory/img_memory.h"
#include "Imager/src/img_report.h"

namespace velgfx::testing {
namespace {

// The static local gives one list for the process, built on first use. The report observer is a
// lambda without captures, so it needs a place like this to write to.
std::vector<std::string>& ReportLines() {
  static std::vector<std::string> lines;
  return lines;
}

// The cast holds only while base_ sits at offset zero of RecordingFilter.
RecordingFilter* Self(IMG_CommandFilter* f) { return reinterpret_cast<RecordingFilter*>(f); }

// Gives a block back to the memory of the filter's own context, so operand arrays must come from
// that same heap, as those of RopHeap::Copy do when the filter was built on its job. Null is
// skipped, which lets callers pass optional arrays unchecked. The const_cast is needed because
// owned data arrives through const pointers.
void Free(IMG_CommandFilter* f, const void* block) {
  if (block) IMG_Memory_Free(f->context->memory, const_cast<void*>(block));
}

// %g keeps six significant digits and drops trailing zeros, so 0.1f reads "0.1" and 2.0f reads
// "2". Differences beyond the sixth digit do not show in a recorded line.
std::string Num(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", double(v));
  return text;
}

// Two points give "(0,0)(10,5)". A null pointer gives "null" whatever n is, while a valid pointer
// with n = 0 gives an empty text, so the two cases stay distinct in the log.
std::string Points(const IMG_Point* p, int64_t n) {
  std::string s;
  for (int64_t i = 0; i < n && p; ++i) s += "(" + Num(p[i].x) + "," + Num(p[i].y) + ")";
  return p ? s : "null";
}

// Two lower-case hex digits per byte without separators: the bytes 10 and 255 become "0aff".
std::string Bytes(const void* data, int64_t n) {
  if (!data) return "null";
  std::string s;
  const auto* b = static_cast<const uint8_t*>(data);
  char hex[4];
  for (int64_t i = 0; i < n; ++i) {
    std::snprintf(hex, sizeof hex, "%02x", b[i]);
    s += hex;
  }
  return s;
}

// Comma-separated numbers, such as "3,4,5". Byte arrays go through Bytes instead, because a stream
// writes a uint8_t as a character.
template <typename T>
std::string Values(const T* data, int64_t n) {
  if (!data) return "null";
  std::ostringstream s;
  for (int64_t i = 0; i < n; ++i) s << (i ? "," : "") << data[i];
  return s.str();
}

// The common end of the logging functions. The line is stored before failOn is looked at, so a
// call that is told to fail still appears in the log. The comparison uses the bare operation name,
// not the line with its operands.
int32_t Answer(IMG_CommandFilter* f, const char* name, std::string line) {
  RecordingFilter* self = Self(f);
  self->lines.push_back(std::move(line));
  return self->failOn == name ? -1 : 0;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
// Generates one Log function per operation of the list, whose line is just the operation's name.
// The parameters stay unnamed in the body, hence the silenced warning around it. Such a default
// frees nothing, so an operation that hands over a block needs a detailed version below.
#define NAME_ONLY(name, params, args) \
  int32_t Log##name(IMG_CommandFilter* f IMG_STRIP params) { return Answer(f, #name, #name); }
IMG_COMMAND_OPERATIONS(NAME_ONLY)
#undef NAME_ONLY
#pragma GCC diagnostic pop

int32_t DrawLine(IMG_CommandFilter* f, int32_t count, IMG_Point* points) {
  // The text must be finished before the block is freed, since Points reads from it. Freeing
  // before Answer also means the block is released when the answer is -1. The other functions that
  // take over buffers keep this order.
  const std::string line = "DrawLine " + std::to_string(count) + " " + Points(points, count);
  Free(f, points);
  return Answer(f, "DrawLine", line);
}

// There is one width per point, so count bounds both arrays, and both are released.
int32_t DrawScanline(IMG_CommandFilter* f, int32_t count, IMG_Point* points, int16_t* widths) {
  const std::string line =
      "DrawScanline " + std::to_string(count) + " " + Points(points, count) + " " + Values(widths, count);
  Free(f, points);
  Free(f, widths);
  return Answer(f, "DrawScanline", line);
}

// The two corners are only read. to_string promotes the byte to int, so exact appears as a number.
int32_t DrawRectangle(IMG_CommandFilter* f, const IMG_Point* c1, const IMG_Point* c2, uint8_t exact) {
  return Answer(f, "DrawRectangle",
                "DrawRectangle " + Points(c1, 1) + Points(c2, 1) + " " + std::to_string(exact));
}

// Two lengths apply here: lineCounts, columnCounts and heights hold one entry per block, while
// xPositions and widths hold one entry per rectangle counted by count. A new field must be printed
// with the length that fits it, or Values reads past its end.
int32_t DrawRectangleSet(IMG_CommandFilter* f, const IMG_RectangleSetArgs* s) {
  const std::string line = "DrawRectangleSet " + std::to_string(s->count) + " " + std::to_string(s->blocks) + " " +
                           Num(s->startY) + " " + Values(s->lineCounts, s->blocks) + " " +
                           Values(s->columnCounts, s->blocks) + " " + Values(s->heights, s->blocks) + " " +
                           Values(s->xPositions, s->count) + " " + Values(s->widths, s->count);
  // One flag decides for all five arrays together; without it they remain the caller's.
  if (s->owner) {
    Free(f, s->lineCounts);
    Free(f, s->columnCounts);
    Free(f, s->heights);
    Free(f, s->xPositions);
    Free(f, s->widths);
  }
  return Answer(f, "DrawRectangleSet", line);
}

// Shared by the drawing and the path operation, which differ only in the leading name. Circle and
// Round serve their pairs the same way.
std::string Ellipse(const char* name, const IMG_EllipseArgs* e) {
  return std::string(name) + " " + Num(e->x) + " " + Num(e->y) + " " + Num(e->rx) + " " + Num(e->ry) + " " +
         Num(e->startAngle) + " " + Num(e->endAngle) + " " + std::to_string(e->kind);
}
std::string Circle(const char* name, const IMG_CircleArgs* c) {
  return std::string(name) + " " + Num(c->x) + " " + Num(c->y) + " " + Num(c->r) + " " + Num(c->startAngle) + " " +
         Num(c->endAngle) + " " + std::to_string(c->kind);
}
std::string Round(const char* name, const IMG_RoundRectArgs* r) {
  return std::string(name) + " " + Num(r->x1) + " " + Num(r->y1) + " " + Num(r->x2) + " " + Num(r->y2) + " " +
         Num(r->rx) + " " + Num(r->ry) + " " + std::to_string(r->flag);
}

int32_t DrawEllipse(IMG_CommandFilter* f, const IMG_EllipseArgs* e) {
  return Answer(f, "DrawEllipse", Ellipse("DrawEllipse", e));
}
int32_t AddEllipsePath(IMG_CommandFilter* f, const IMG_EllipseArgs* e) {
  return Answer(f, "AddEllipsePath", Ellipse("AddEllipsePath", e));
}
int32_t DrawCircle(IMG_CommandFilter* f, const IMG_CircleArgs* c) {
  return Answer(f, "DrawCircle", Circle("DrawCircle", c));
}
int32_t AddCirclePath(IMG_CommandFilter* f, const IMG_CircleArgs* c) {
  return Answer(f, "AddCirclePath", Circle("AddCirclePath", c));
}
int32_t DrawRoundRectangle(IMG_CommandFilter* f, const IMG_RoundRectArgs* r) {
  return Answer(f, "DrawRoundRectangle", Round("DrawRoundRectangle", r));
}
int32_t AddRoundRectanglePath(IMG_CommandFilter* f, const IMG_RoundRectArgs* r) {
  return Answer(f, "AddRoundRectanglePath", Round("AddRoundRectanglePath", r));
}

// count is a number of curves, and each takes three points: count = 2 prints and expects six
// points. The start point is separate and is not freed.
int32_t DrawBezier(IMG_CommandFilter* f, const IMG_Point* start, IMG_Point* points, int32_t count) {
  const std::string line = "DrawBezier " + Points(start, 1) + " " + Points(points, 3 * count);
  Free(f, points);
  return Answer(f, "DrawBezier", line);
}
// Has the same three points per curve, but no start point among its operands.
int32_t AddBezierPath(IMG_CommandFilter* f, IMG_Point* points, int32_t count) {
  const std::string line = "AddBezierPath " + Points(points, 3 * count);
  Free(f, points);
  return Answer(f, "AddBezierPath", line);
}

// The int() casts make byte-sized flags print as digits, since a stream would write a char type as
// a raw character. The order of the fields is the expected text of the tests that compare whole
// lines, so a change here changes those texts too.
std::string MaskBlock(const IMG_ImageMaskRecord* r) {
  std::ostringstream s;
  s << r->x << "," << r->y << "," << r->a << "," << r->b << "," << r->c << "," << r->d << "," << r->tx << ","
    << r->ty << " " << r->width << "x" << r->height << " size=" << r->dataSize << " inv=" << r->invertedPolarity
    << " snap=" << int(r->centreSnap) << " mark=" << int(r->markPreserving) << " owns=" << int(r->ownsData)
    << " smooth=" << int(r->smoothingEnableA) << int(r->smoothingEnableB) << "," << r->smoothingValueA << ","
    << r->smoothingValueB;
  return s.str();
}

int32_t DrawImageMask(IMG_CommandFilter* f, IMG_ImageMaskRecord* r, const uint8_t* data) {
  const std::string line = "DrawImageMask " + MaskBlock(r) + " " + Bytes(data, r->dataSize);
  // Ownership is set per record, so a lent mask survives the call and can be used again by the
  // caller.
  if (r->ownsData) Free(f, data);
  return Answer(f, "DrawImageMask", line);
}

// The size part reads width/rowSize x height, so "10/12x4" is an image of width 10, row size 12
// and height 4.
std::string ImageBlock(const IMG_ImageRecord* r) {
  std::ostringstream s;
  s << r->x << "," << r->y << "," << r->a << "," << r->b << "," << r->c << "," << r->d << "," << r->tx << ","
    << r->ty << " " << r->width << "/" << r->rowSize << "x" << r->height << " cs=" << r->colorSpace
    << " order=" << int(r->order) << " depth=" << int(r->depth) << " size=" << r->imageSize
    << " mask=" << int(r->mask) << "," << r->maskSize << " pal=" << r->paletteEntries << "," << r->paletteByteSize
    << " owns=" << int(r->ownsData) << int(r->ownsPalette) << " snap=" << int(r->centreSnap)
    << " smooth=" << int(r->averagingEnable) << int(r->enlargementEnable) << int(r->markPreservingEnable) << ","
    << r->averagingBound << "," << r->enlargementValue << " scale=" << r->scaleX << "," << r->scaleY;
  return s.str();
}

// Buffer contents follow the record with the lengths the record states, so a size that is too
// large makes Bytes read beyond the block. A null buffer prints "null" and its length is not used.
int32_t DrawImage(IMG_CommandFilter* f, IMG_ImageRecord* r, const uint8_t* mask, const uint8_t* palette,
                  const uint8_t* image, const char* file) {
  const std::string line = "DrawImage " + ImageBlock(r) + " m=" + Bytes(mask, r->maskSize) +
                           " p=" + Bytes(palette, r->paletteByteSize) + " i=" + Bytes(image, r->imageSize) +
                           " file=" + (file ? file : "none");
  // Pixels and palette carry separate flags, so one can be handed over while the other is lent.
  if (r->ownsData) Free(f, image);
  if (r->ownsPalette) Free(f, palette);
  return Answer(f, "DrawImage", line);
}

int32_t MovePoint(IMG_CommandFilter* f, const IMG_Point* p) { return Answer(f, "MovePoint", "MovePoint " + Points(p, 1)); }
int32_t AddRectanglePath(IMG_CommandFilter* f, const IMG_Point* p) {
  return Answer(f, "AddRectanglePath", "AddRectanglePath " + Points(p, 1));
}
// The operation copies the points: nothing to free.
int32_t AddLinePath(IMG_CommandFilter* f, IMG_Point* points, int32_t count, int32_t twice) {
  return Answer(f, "AddLinePath",
                "AddLinePath " + Points(points, count) + " " + std::to_string(count) + " " + std::to_string(twice));
}
// The corners are printed side by side after the mode, as in "SetRectangleClip 2 (0,0)(8,8)".
int32_t SetRectangleClip(IMG_CommandFilter* f, int32_t mode, const IMG_Point* c1, const IMG_Point* c2) {
  return Answer(f, "SetRectangleClip", "SetRectangleClip " + std::to_string(mode) + " " + Points(c1, 1) + Points(c2, 1));
}
int32_t ClipPath(IMG_CommandFilter* f, int32_t mode) { return Answer(f, "ClipPath", "ClipPath " + std::to_string(mode)); }

// Form 1 has a single colour byte; for any other form three are read, so the caller's array must
// hold that many.
int32_t SetSolidColor(IMG_CommandFilter* f, int32_t target, int32_t form, const uint8_t* color) {
  return Answer(f, "SetSolidColor", "SetSolidColor " + std::to_string(target) + " " + std::to_string(form) + " " +
                                        Bytes(color, form == 1 ? 1 : 3));
}

// Three bytes of each colour are printed whatever its colour space says, so both arrays need three
// readable bytes.
int32_t SetHatchPattern(IMG_CommandFilter* f, int32_t target, IMG_HatchRecord* r) {
  std::ostringstream s;
  s << "SetHatchPattern " << target << " " << r->x << "," << r->y << " " << r->foregroundColorSpace
    << r->backgroundColorSpace << " " << Bytes(r->foreground, 3) << Bytes(r->background, 3) << " "
    << r->transparent << r->polarity << r->style << " id=" << r->identifier;
  return Answer(f, "SetHatchPattern", s.str());
}

// The data is already in the stream as hex when it is freed, so taking s.str() afterwards does not
// touch the block.
int32_t SetMaskPattern(IMG_CommandFilter* f, int32_t target, IMG_MaskRecord* r, const uint8_t* data) {
  std::ostringstream s;
  s << "SetMaskPattern " << target << " " << r->x << "," << r->y << " " << r->width << "x" << r->height
    << " size=" << r->dataSize << " owns=" << int(r->ownsData) << " " << r->foregroundColorSpace
    << r->backgroundColorSpace << " " << Bytes(r->foreground, 3) << Bytes(r->background, 3) << " "
    << r->transparent << r->polarity << " id=" << r->identifier << " " << Bytes(data, r->dataSize);
  if (r->ownsData) Free(f, data);
  return Answer(f, "SetMaskPattern", s.str());
}

int32_t SetRasterPattern(IMG_CommandFilter* f, int32_t target, IMG_RasterRecord* r, const uint8_t* data) {
  std::ostringstream s;
  s << "SetRasterPattern " << target << " " << r->x << "," << r->y << " " << r->width << "x" << r->height
    << " size=" << r->dataSize << " owns=" << int(r->ownsData) << " cs=" << r->colorSpace << " order=" << r->order
    << " depth=" << r->depth << " id=" << r->identifier << " " << Bytes(data, r->dataSize);
  // As with the mask pattern, the text is complete by now and the flag alone decides who frees.
  if (r->ownsData) Free(f, data);
  return Answer(f, "SetRasterPattern", s.str());
}

int32_t SetDrawMode(IMG_CommandFilter* f, int32_t v) { return Answer(f, "SetDrawMode", "SetDrawMode " + std::to_string(v)); }
int32_t SetRopMode(IMG_CommandFilter* f, int32_t k, int32_t c) {
  return Answer(f, "SetRopMode", "SetRopMode " + std::to_string(k) + " " + std::to_string(c));
}
int32_t SetFillMode(IMG_CommandFilter* f, int32_t v) { return Answer(f, "SetFillMode", "SetFillMode " + std::to_string(v)); }
int32_t SetLineWidth(IMG_CommandFilter* f, float v) { return Answer(f, "SetLineWidth", "SetLineWidth " + Num(v)); }
int32_t SetLineCap(IMG_CommandFilter* f, int32_t v) { return Answer(f, "SetLineCap", "SetLineCap " + std::to_string(v)); }
int32_t SetLineJoin(IMG_CommandFilter* f, int32_t v) { return Answer(f, "SetLineJoin", "SetLineJoin " + std::to_string(v)); }
int32_t SetMiterLimit(IMG_CommandFilter* f, float v) { return Answer(f, "SetMiterLimit", "SetMiterLimit " + Num(v)); }
// The page keeps the dash array: the recorder stands in and frees it.
int32_t SetLineType(IMG_CommandFilter* f, int32_t type, float offset, int32_t count, float* array) {
  const std::string line = "SetLineType " + std::to_string(type) + " " + Num(offset) + " " + std::to_string(count) +
                           " " + Values(array, count);
  // No flag exists for the dash array, so it is freed on each call; a null array prints "null" and
  // is skipped by Free.
  Free(f, array);
  return Answer(f, "SetLineType", line);
}
int32_t SetMatrix(IMG_CommandFilter* f, const IMG_Matrix* m) {
  return Answer(f, "SetMatrix", "SetMatrix " + Num(m->a) + "," + Num(m->b) + "," + Num(m->c) + "," + Num(m->d) + "," +
                                    Num(m->tx) + "," + Num(m->ty));
}

}  // namespace

// The heap lives inside these two vectors: list_ has the requested size and render_ a fixed 131072
// bytes. They must keep their storage for as long as the memory exists, so neither may be resized
// after this.
RopHeap::RopHeap(uint32_t bytes) : list_(bytes), render_(1 << 17) {
  context_.memory = IMG_Memory_Create(list_.data(), render_.data(), bytes, uint32_t(render_.size()), 2, "/tmp");
  velgfx::imager::SetReportObserver([](const std::string& line) { ReportLines().push_back(line); });
  // Clears what an earlier heap left in the shared list, so a test starts without reports.
  ReportLines().clear();
}

// The observer is taken off first, so nothing reported while the memory is destroyed reaches the
// list. The vectors are members and therefore outlive the body that destroys the heap in them.
RopHeap::~RopHeap() {
  velgfx::imager::SetReportObserver(nullptr);
  IMG_Memory_Destroy(context_.memory);
}

// Total minus free bytes of the lower heap: 1000 bytes with 900 free give 100. Comparing the value
// before and after a call shows whether a block was left behind.
int64_t RopHeap::InUse() const {
  IMG_MemoryStatistics s{};
  IMG_Memory_GetStatistics(context_.memory, &s);
  return s.lower_bytes - s.lower_free_bytes;
}

const std::vector<std::string>& RopHeap::Reports() const { return ReportLines(); }
void RopHeap::ClearReports() { ReportLines().clear(); }

// The defaults have to be set before the detailed functions; the other way round they would
// overwrite them. An operation added to the list is then logged by name until it gets a function
// of its own here.
RecordingFilter::RecordingFilter(IMG_Context* job) {
  IMG_CommandFilter_InitBase(&base_, job, 0, nullptr);
#define SET(name, params, args) base_.name = Log##name;
  IMG_COMMAND_OPERATIONS(SET)
#undef SET
  base_.DrawLine = DrawLine;
  base_.DrawScanline = DrawScanline;
  base_.DrawRectangle = DrawRectangle;
  base_.DrawRectangleSet = DrawRectangleSet;
  base_.DrawEllipse = DrawEllipse;
  base_.AddEllipsePath = AddEllipsePath;
  base_.DrawCircle = DrawCircle;
  base_.AddCirclePath = AddCirclePath;
  base_.DrawRoundRectangle = DrawRoundRectangle;
  base_.AddRoundRectanglePath = AddRoundRectanglePath;
  base_.DrawBezier = DrawBezier;
  base_.AddBezierPath = AddBezierPath;
  base_.DrawImageMask = DrawImageMask;
  base_.DrawImage = DrawImage;
  base_.MovePoint = MovePoint;
  base_.AddRectanglePath = AddRectanglePath;
  base_.AddLinePath = AddLinePath;
  base_.SetRectangleClip = SetRectangleClip;
  base_.ClipPath = ClipPath;
  base_.SetSolidColor = SetSolidColor;
  base_.SetHatchPattern = SetHatchPattern;
  base_.SetMaskPattern = SetMaskPattern;
  base_.SetRasterPattern = SetRasterPattern;
  base_.SetDrawMode = SetDrawMode;
  base_.SetRopMode = SetRopMode;
  base_.SetFillMode = SetFillMode;
  base_.SetLineWidth = SetLineWidth;
  base_.SetLineCap = SetLineCap;
  base_.SetLineJoin = SetLineJoin;
  base_.SetMiterLimit = SetMiterLimit;
  base_.SetLineType = SetLineType;
  base_.SetMatrix = SetMatrix;
}

}  // namespace velgfx::testing
