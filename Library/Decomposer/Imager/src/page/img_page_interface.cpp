// The page interface: the one object through which shapes, images, brushes
// and glyphs reach the page manager, the renderer and the font manager. It
// adds the page offsets, keeps the paint, and clips or drops primitives
// against the open page before they are forwarded.
#include <cstring>

#include "Imager/src/memory/img_memory.h"
#include "Imager/src/img_report.h"
#include "img_parts.h"
#include "Imager/src/img_services.h"

namespace velgfx::imager {
namespace {

// The local static is built on first use, so the table exists however early it is asked for.
// Returning a reference lets SetPageServices overwrite it as a whole.
IMG_PageServices& Services() {
  // The library's own parts unless a test put others in their place.
  static IMG_PageServices services = LibraryPageServices();
  return services;
}

}  // namespace

const IMG_PageServices& PageServices() { return Services(); }
// The interface functions look the table up when they are called and keep no copy in the object,
// so a replacement also takes effect for interfaces that already exist.
void SetPageServices(const IMG_PageServices& services) { Services() = services; }

}  // namespace velgfx::imager

namespace {

using velgfx::imager::PageServices;

// Pm and Fm read through both pointers without a test, so this has to come first in every
// condition that uses them.
bool Ready(const IMG_PageInterface* pi) { return pi && pi->context; }
void* Pm(const IMG_PageInterface* pi) { return pi->context->pageManager; }
void* Fm(const IMG_PageInterface* pi) { return pi->context->fontManager; }

// Forwards to the page manager: -1 when it or the operation is missing, or
// when it answers nonzero.
template <typename F, typename... A>
int32_t ToPm(const IMG_PageInterface* pi, F op, A... args) {
  // The order of the tests matters, because Pm reads through pi->context. An empty slot in the
  // services table counts as an ordinary failure, so a table may be partly filled.
  if (!Ready(pi) || !Pm(pi) || !op) return -1;
  return op(Pm(pi), args...) == 0 ? 0 : -1;
}

template <typename F, typename... A>
int32_t ToFm(const IMG_PageInterface* pi, F op, A... args) {
  if (!Ready(pi) || !Fm(pi) || !op) return -1;
  return op(Fm(pi), args...) == 0 ? 0 : -1;
}

// Red lands in the top byte and the lowest byte stays 0: 0x12, 0x34, 0x56 give 0x12345600.
// Widening before the shift keeps a red of 0x80 or more out of the sign bit of an int.
uint32_t Pack(uint8_t red, uint8_t green, uint8_t blue) {
  return uint32_t(red) << 24 | uint32_t(green) << 16 | uint32_t(blue) << 8;
}

int32_t Destroy(IMG_PageInterface* pi) {
  if (!Ready(pi)) return -1;
  // Read out before the frees, because the memory context is reached through pi. For the same
  // reason the pattern has to be freed before pi.
  IMG_MemoryContext* memory = pi->context->memory;
  if (pi->pattern) IMG_Memory_Free(memory, pi->pattern);
  IMG_Memory_Free(memory, pi);
  return 0;
}

// The object's own state is reset before either manager is called, so after a failure there the
// new size, offsets and paint are already in place. The font manager is started only when the page
// manager has started.
int32_t StartPage(IMG_PageInterface* pi, int32_t width, int32_t height, int32_t mono, const int32_t* pmParameter,
                  int32_t pageValue) {
  if (!Ready(pi) || width == 0 || height == 0 || (mono != 0 && mono != 1)) return -1;
  pi->pageWidth = width;
  pi->pageHeight = height;
  pi->pageValue = pageValue;
  pi->xOffset = 0;
  pi->yOffset = 0;
  pi->solid = 1;
  // The same word that SetPaintAttribute makes from flag 0 and value 13.
  pi->paintAttribute = 12;
  pi->openClip = 0;
  // Forces the next SetPattern with a nonzero identifier to copy its descriptor, even if the last
  // page ended with that same identifier.
  if (pi->pattern) pi->pattern->identifier = 0;
  const IMG_PageServices& s = PageServices();
  if (ToPm(pi, s.pmStartPage, width, height, mono, pmParameter) != 0) return -1;
  return ToFm(pi, s.fmStartPage, width, height);
}

int32_t EndPage(IMG_PageInterface* pi) {
  const IMG_PageServices& s = PageServices();
  // Ends the managers in the reverse order of StartPage. When the font manager fails, the page
  // manager is not called.
  if (ToFm(pi, s.fmEndPage) != 0) return -1;
  return ToPm(pi, s.pmEndPage);
}

int32_t Render(IMG_PageInterface* pi, const int32_t* rndParameter, int32_t pageValue, SIF_Location* location) {
  const IMG_PageServices& s = PageServices();
  if (!Ready(pi) || !Pm(pi) || !pi->context->renderer || !s.pmGetDisplayList || !s.rndRender) return -1;
  void* list = nullptr;
  // The renderer takes the display list as an argument, so a failure here stops before anything is
  // rendered.
  if (s.pmGetDisplayList(Pm(pi), &list) != 0) return -1;
  return s.rndRender(pi->context->renderer, pi->context->edgeSinkSet, list, rndParameter, pageValue, location) == 0
             ? 0
             : -1;
}

// Stores the offsets only. They are added when a later primitive comes through, so what was
// forwarded before stays where it is.
int32_t SetOffset(IMG_PageInterface* pi, int32_t x, int32_t y) {
  if (!Ready(pi)) return -1;
  pi->xOffset = x;
  pi->yOffset = y;
  return 0;
}

int32_t SetSolidColor(IMG_PageInterface* pi, uint8_t red, uint8_t green, uint8_t blue) {
  if (!Ready(pi)) return -1;
  // The stored pattern is left alone, so going back to it with the same identifier only has to
  // clear the solid flag.
  pi->solidColor = Pack(red, green, blue);
  pi->solid = 1;
  return 0;
}

int32_t SetPattern(IMG_PageInterface* pi, const IMG_PatternDescriptor* d) {
  if (!Ready(pi) || !pi->pattern || !d) return -1;
  IMG_PatternRecord* p = pi->pattern;
  // The identifier alone decides whether the descriptor is copied. With an equal one the other
  // fields are not looked at, so a caller that changes a pattern has to give it a new identifier.
  if (d->identifier != p->identifier) {
    p->xOrigin = d->xOrigin;
    p->yOrigin = d->yOrigin;
    p->width = d->width;
    p->height = d->height;
    // Only the pointer is kept, so the pattern data has to stay alive for as long as this pattern
    // can be painted with.
    p->data = d->data;
    // Kind 2 gives mode 2 whatever the transparent flag says; other kinds give 1 when transparent
    // and 0 when not.
    p->mode = d->kind == 2 ? 2 : (d->transparent ? 1 : 0);
    p->foreground = Pack(d->foreground[0], d->foreground[1], d->foreground[2]);
    p->background = Pack(d->background[0], d->background[1], d->background[2]);
    p->identifier = d->identifier;
  }
  pi->solid = 0;
  return 0;
}

int32_t SetPaintAttribute(IMG_PageInterface* pi, int32_t flag, int32_t value) {
  if (!Ready(pi)) return -1;
  if (flag == 0) {
    // The flag sits in bit 16 and the value in the low 16 bits. Flag 0 stores the value less one,
    // so 13 becomes 12, while flag 1 stores it unchanged, so 204 becomes 0x100cc. The cast to
    // uint16_t keeps a large or negative value from reaching the flag bit.
    pi->paintAttribute = int32_t((0u << 16) ^ uint16_t(value - 1));
  } else if (flag == 1) {
    pi->paintAttribute = int32_t((1u << 16) ^ uint16_t(value));
  } else {
    return -1;
  }
  return 0;
}

int32_t SetPaint(IMG_PageInterface* pi, int32_t kind) {
  if (!Ready(pi) || kind < 1 || kind > 3) return -1;
  // Kinds 1 to 3 go out as 0 to 2. A null pattern pointer marks solid paint; the colour is passed
  // in both cases.
  return ToPm(pi, PageServices().pmSetPaint, kind - 1, pi->solidColor,
              pi->solid ? static_cast<const IMG_PatternRecord*>(nullptr) : pi->pattern, pi->paintAttribute);
}

int32_t EndObject(IMG_PageInterface* pi) { return ToPm(pi, PageServices().pmEndObject); }
int32_t ResetClip(IMG_PageInterface* pi) { return ToPm(pi, PageServices().pmResetClip); }

int32_t MoveClip(IMG_PageInterface* pi, float x, float y) {
  // The casts cut toward zero, so 2.9 and -1.5 move the clip by 2 and -1.
  return ToPm(pi, PageServices().pmOffsetClip, int32_t(x), int32_t(y));
}

int32_t StartClip(IMG_PageInterface* pi, int32_t clipMode, int32_t value) {
  // Indexed by clip mode less one: modes 1, 2, 3, 4, 5 go out as 0, 1, 3, 2, 4. Modes 3 and 4 do
  // not follow the order of the others.
  static constexpr int32_t kModes[] = {0, 1, 3, 2, 4};
  if (!Ready(pi) || pi->openClip != 0 || clipMode < 1 || clipMode > 5) return -1;
  // Set before the page manager answers, so after a failed start EndClip is still needed before
  // another figure can open. The value has to be nonzero, because openClip is tested as a flag.
  pi->openClip = value;
  return ToPm(pi, PageServices().pmStartClip, kModes[clipMode - 1]);
}

int32_t EndClip(IMG_PageInterface* pi) {
  if (!Ready(pi)) return -1;
  // Cleared before the call, so that a failure in the page manager cannot leave later spans going
  // to the clip figure.
  pi->openClip = 0;
  return ToPm(pi, PageServices().pmEndClip);
}

int32_t SaveClip(IMG_PageInterface* pi) { return ToPm(pi, PageServices().pmSaveClip); }
int32_t RestoreClip(IMG_PageInterface* pi) { return ToPm(pi, PageServices().pmRestoreClip); }

int32_t Span(IMG_PageInterface* pi, IMG_Span* span) {
  if (!Ready(pi) || !span) return -1;
  // The offsets are written into the caller's record, so passing the same record twice moves it
  // twice.
  span->y += pi->yOffset;
  span->x0 += float(pi->xOffset);
  span->x1 += float(pi->xOffset);
  // A span outside the page is dropped and still answers 0, so the answer does not tell whether
  // anything was drawn. One that crosses a side edge goes out with its x values untrimmed.
  if (span->y > pi->pageHeight || span->y < 0 || span->x0 > float(pi->pageWidth) || span->x1 < 0) return 0;
  const IMG_PMSpan record{span->y, span->x0, span->x1};
  const IMG_PageServices& s = PageServices();
  if (pi->openClip) return ToPm(pi, s.pmDrawSpan, &record);
  return ToPm(pi, s.pmPaintSpan, &record, pi->pageHeight);
}

// Unlike Span, this adds no page offsets and leaves the caller's record unchanged. Only the copy
// is trimmed: on a page of 80 rows, -3 to 500 becomes 0 to 80.
int32_t ColumnSpan(IMG_PageInterface* pi, IMG_ColumnSpan* span) {
  if (!Ready(pi) || !span) return -1;
  const float height = float(pi->pageHeight);
  if (span->y0 > height || span->y1 < 0 || span->x > pi->pageWidth || span->x < 0) return 0;
  const IMG_PMColumnSpan record{span->x, span->y0 < 0 ? 0.0 : double(span->y0),
                                span->y1 > height ? double(height) : double(span->y1)};
  const IMG_PageServices& s = PageServices();
  return ToPm(pi, pi->openClip ? s.pmClipColumnSpan : s.pmPaintColumnSpan, &record, pi->pageHeight);
}

// The two flags let a caller whose position already holds the offset on one axis skip it there. No
// clip variant is chosen here: a box goes to the same page manager operation while a figure is
// open.
int32_t Box(IMG_PageInterface* pi, IMG_Box* box, int32_t addX, int32_t addY) {
  if (!Ready(pi) || !box) return -1;
  if (addX) {
    box->x0 += float(pi->xOffset);
    box->x1 += float(pi->xOffset);
  }
  if (addY) {
    box->y0 += pi->yOffset;
    box->y1 += pi->yOffset;
  }
  if (box->y0 > pi->pageHeight || box->y1 < 0 || box->x0 > float(pi->pageWidth) || box->x1 < 0) return 0;
  // Trims rows in the copy only. With a y offset of 1 on 80 rows, -5 to 200 is -4 to 201 in the
  // caller's record and 0 to 80 here.
  const IMG_PMBox record{box->y0 < 0 ? 0 : box->y0, box->y1 > pi->pageHeight ? pi->pageHeight : box->y1, box->x0,
                         box->x1};
  return ToPm(pi, PageServices().pmPaintBox, &record, pi->pageHeight);
}

int32_t Trapezoid(IMG_PageInterface* pi, IMG_Trapezoid* t) {
  if (!Ready(pi) || !t) return -1;
  t->y0 += pi->yOffset;
  t->y1 += pi->yOffset;
  t->leftX += float(pi->xOffset);
  t->rightX += float(pi->xOffset);
  // Only rows are tested. The x values belong to the top row, and with sloping edges they do not
  // tell where the lower rows lie.
  if (t->y0 > pi->pageHeight || t->y1 < 0) return 0;
  IMG_PMTrapezoid record{t->y0, t->y1, t->leftX, t->rightX, t->leftSlope, t->rightSlope};
  // An edge at 11 with slope 0.5 that starts on row -9 stands at 11 + 9 * 0.5 = 15.5 on row 0. The
  // edges have to move before y0 is cleared, since the distance is read from it.
  if (record.y0 < 0) {
    // Start at row 0 with each edge moved along its slope.
    record.leftX += -double(record.y0) * record.leftSlope;
    record.rightX += -double(record.y0) * record.rightSlope;
    record.y0 = 0;
  }
  // Cutting the bottom leaves the edges alone, because their positions are given for row y0.
  if (record.y1 > pi->pageHeight) record.y1 = pi->pageHeight;
  const IMG_PageServices& s = PageServices();
  return ToPm(pi, pi->openClip ? s.pmClipTrapezoid : s.pmPaintTrapezoid, &record, pi->pageHeight);
}

int32_t Rectangle(IMG_PageInterface* pi, const IMG_Rectangle* r) {
  if (!Ready(pi) || !r) return -1;
  double v[4] = {r->x0, r->y0, r->x1, r->y1};
  // Both corners change places together, so the smaller y comes first and x may run backwards: 1,9
  // to 3,2 goes out as 3.5 2.5 1.5 9.5 once the half is added. No page offsets are added.
  if (r->y0 > r->y1) {
    v[0] = r->x1;
    v[1] = r->y1;
    v[2] = r->x0;
    v[3] = r->y0;
  }
  for (double& x : v) x += 0.5;
  return ToPm(pi, PageServices().pmDrawRectangle, static_cast<const double*>(v));
}

int32_t Bitmap(IMG_PageInterface* pi, IMG_BitmapRecord* b, int32_t addX, int32_t addY) {
  if (!Ready(pi) || !b) return -1;
  // Changes the caller's record, as Span does, but makes no page test: a bitmap outside the page
  // is forwarded too.
  if (addX) b->x += pi->xOffset;
  if (addY) b->y += pi->yOffset;
  const IMG_PMBitmap record{b->x,    b->y,    b->width,     b->height, b->deviceWidth, b->deviceHeight,
                            b->data, b->size, b->polarity, 1};
  return ToPm(pi, PageServices().pmPutBitmap, &record);
}

int32_t OneBitBitmap(IMG_PageInterface* pi, IMG_OneBitBitmap* b) {
  if (!Ready(pi) || !b) return -1;
  b->x += pi->xOffset;
  b->y += pi->yOffset;
  return ToPm(pi, PageServices().pmDrawBitmap, static_cast<const IMG_OneBitBitmap*>(b));
}

int32_t StartImageWith(IMG_PageInterface* pi, IMG_ImageDescriptor* image, int32_t addX, int32_t addY,
                       int32_t (*start)(void*, IMG_ImageDescriptor*), bool mask) {
  if (!Ready(pi) || !image || !Pm(pi) || !start) return -1;
  if (addX) image->x += pi->xOffset;
  if (addY) image->y += pi->yOffset;
  // The page manager works on a copy. Only done, position, buffer and file are taken back, also
  // when it fails; other changes it makes to the descriptor are lost.
  IMG_ImageDescriptor answer = *image;
  const int32_t result = start(Pm(pi), &answer);
  // The done flag comes back inverted for images; for masks it tells
  // whether the page manager took the block.
  image->done = mask ? (result == 0 ? 1 : 0) : (answer.done ? 0 : 1);
  image->position = answer.position;
  image->buffer = answer.buffer;
  image->file = answer.file;
  return result == 0 ? 0 : -1;
}

int32_t StartImage(IMG_PageInterface* pi, IMG_ImageDescriptor* image, int32_t addX, int32_t addY) {
  return StartImageWith(pi, image, addX, addY, PageServices().pmStartImage, false);
}
int32_t EndImage(IMG_PageInterface* pi) { return ToPm(pi, PageServices().pmEndImage); }
int32_t StartImageMask(IMG_PageInterface* pi, IMG_ImageDescriptor* image, int32_t addX, int32_t addY) {
  return StartImageWith(pi, image, addX, addY, PageServices().pmStartImageMask, true);
}
int32_t EndImageMask(IMG_PageInterface* pi) { return ToPm(pi, PageServices().pmEndImageMask); }

// Hands the font manager the values that SetPaint hands the page manager. Neither call reaches the
// other manager, so a new colour has to be sent to glyphs separately.
int32_t SetGlyphPaint(IMG_PageInterface* pi, int32_t kind) {
  if (!Ready(pi) || kind < 1 || kind > 3) return -1;
  return ToFm(pi, PageServices().fmSetPaint, kind - 1, pi->solidColor,
              pi->solid ? static_cast<const IMG_PatternRecord*>(nullptr) : pi->pattern, pi->paintAttribute);
}
int32_t GlyphEndObject(IMG_PageInterface* pi) { return ToFm(pi, PageServices().fmEndObject); }
int32_t SetLogFont(IMG_PageInterface* pi, void* logFont, const IMG_Matrix* ctm) {
  return ToFm(pi, PageServices().fmSetLogFont, logFont, ctm);
}
int32_t DrawCodeFont(IMG_PageInterface* pi, const IMG_Point* position, void* text, const void* values,
                     IMG_Point* next) {
  return ToFm(pi, PageServices().fmDrawCodeFont, position, text, values, next);
}
int32_t DrawDataFont(IMG_PageInterface* pi, void* record, int32_t value, const IMG_Matrix* ctm) {
  return ToFm(pi, PageServices().fmDrawDataFont, record, value, ctm);
}
int32_t StartFontRegister(IMG_PageInterface* pi) { return ToFm(pi, PageServices().frStart); }
int32_t EndFontRegister(IMG_PageInterface* pi) { return ToFm(pi, PageServices().frEnd); }
int32_t GetFontRegister(IMG_PageInterface* pi, void** address, int32_t* count) {
  return ToFm(pi, PageServices().frGet, address, count);
}

}  // namespace

// The caller owns the result and releases it through its destroy entry. That uses the context's
// memory, so the context has to outlive the object. The object is filled by position, so the
// functions in the initialiser must stay in the order of the struct's fields.
IMG_PageInterface* IMG_PageInterface_Create(IMG_Context* context) {
  using namespace velgfx::imager;
  if (!context || !context->memory) return nullptr;
  auto* pi = static_cast<IMG_PageInterface*>(IMG_Memory_Alloc(context->memory, sizeof(IMG_PageInterface)));
  if (!pi) {
    ReportAllocation(context, "IMG_PageManagerInterface", kPageInterfaceFile, __LINE__);
    return nullptr;
  }
  // A separate block, because the interface holds the pattern by pointer. If it cannot be had, the
  // first block is given back before returning null.
  auto* pattern = static_cast<IMG_PatternRecord*>(IMG_Memory_Alloc(context->memory, sizeof(IMG_PatternRecord)));
  if (!pattern) {
    ReportAllocation(context, "PM_Pattern", kPageInterfaceFile, __LINE__);
    IMG_Memory_Free(context->memory, pi);
    return nullptr;
  }
  *pattern = IMG_PatternRecord{};
  *pi = IMG_PageInterface{Destroy,        StartPage,      EndPage,       Render,         SetOffset,
                          SetSolidColor,  SetPattern,     SetPaintAttribute, SetPaint,   EndObject,
                          ResetClip,      MoveClip,       StartClip,     EndClip,        SaveClip,
                          RestoreClip,    Span,           ColumnSpan,    Box,            Trapezoid,
                          Rectangle,      Bitmap,         OneBitBitmap,  StartImage,     EndImage,
                          StartImageMask, EndImageMask,   SetGlyphPaint, GlyphEndObject, SetLogFont,
                          DrawCodeFont,   DrawDataFont,   StartFontRegister, EndFontRegister, GetFontRegister,
                          context,        nullptr,        0,             0,              0,
                          12,             0,              pattern,       1,              0,
                          0,              0};
  return pi;
}
