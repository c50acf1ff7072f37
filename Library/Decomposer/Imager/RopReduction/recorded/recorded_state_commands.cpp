// The attribute, colour, pattern and clip command types.
#include "recorded_state_commands.h"

#include "recorded_payload.h"

using namespace velgfx::rop;

namespace {

// ----- 32-bit and float values

int32_t ValueCompare(IMG_Command* c, IMG_Command* o, uint8_t* eq) {
  // The lambda looks at the value alone. A fill rule of 1 and a draw mode of 1 have the same
  // payload, so telling their codes apart rests on the common test that ComparePayload runs first.
  return ComparePayload<IMG_Command_Value>(c, o, eq, [](const auto& a, const auto& b) { return a.value == b.value; });
}

// Plain float equality: 0.0 and -0.0 match, while two distinct commands that both hold NaN do not.
int32_t FloatCompare(IMG_Command* c, IMG_Command* o, uint8_t* eq) {
  return ComparePayload<IMG_Command_FloatValue>(c, o, eq,
                                                [](const auto& a, const auto& b) { return a.value == b.value; });
}

// Four codes share one record type, and the code stored at creation picks the filter call. A
// further code built through MakeValue needs a case here, or its replay ends in the default and
// returns -1. The move flag is unnamed because there is no buffer to hand over.
int32_t ValueExecute(IMG_Command* c, IMG_CommandFilter* f, uint8_t) {
  if (!Runnable(c, f)) return -1;
  const int32_t v = As<IMG_Command_Value>(c)->value;
  switch (c->code) {
    case IMG_CODE_SET_FILL_RULE: return f->SetFillMode(f, v);
    case IMG_CODE_SET_DRAW_MODE: return f->SetDrawMode(f, v);
    case IMG_CODE_SET_CAP_STYLE: return f->SetLineCap(f, v);
    case IMG_CODE_SET_JOIN_STYLE: return f->SetLineJoin(f, v);
    default: return -1;
  }
}

int32_t FloatExecute(IMG_Command* c, IMG_CommandFilter* f, uint8_t) {
  if (!Runnable(c, f)) return -1;
  const float v = As<IMG_Command_FloatValue>(c)->value;
  switch (c->code) {
    case IMG_CODE_SET_MITER_LIMIT: return f->SetMiterLimit(f, v);
    case IMG_CODE_SET_STROKE_WIDTH: return f->SetLineWidth(f, v);
    default: return -1;
  }
}

// All four integer creators come through here, so they share one __LINE__ in the allocation record
// and only the tag tells them apart. A null result needs no cleanup, since nothing was adopted.
IMG_Command* MakeValue(IMG_Context* job, const char* tag, IMG_CommandCode code, int32_t value) {
  auto* c = MakeCommand<IMG_Command_Value>(job, tag, __LINE__, 56, code, IMG_KIND_ATTRIBUTE, ValueCompare,
                                           ValueExecute, DestroyPlain);
  if (!c) return nullptr;
  c->value = value;
  return &c->base;
}

IMG_Command* MakeFloat(IMG_Context* job, const char* tag, IMG_CommandCode code, float value) {
  auto* c = MakeCommand<IMG_Command_FloatValue>(job, tag, __LINE__, 56, code, IMG_KIND_ATTRIBUTE, FloatCompare,
                                                FloatExecute, DestroyPlain);
  if (!c) return nullptr;
  c->value = value;
  return &c->base;
}

// ----- SetLineStyle

bool PlainStyle(int32_t style) { return style == 0 || style == 1; }

// Styles 0 and 1 are equal on the style number alone, since their creator keeps neither value nor
// dashes. For other styles the dash counts are compared before the bytes, so the length taken from
// a fits b as well. Dashes are compared bitwise: 0.0 and -0.0 differ there, though they match in
// value.
int32_t StyleCompare(IMG_Command* c, IMG_Command* o, uint8_t* eq) {
  return ComparePayload<IMG_Command_SetLineStyle>(c, o, eq, [](const auto& a, const auto& b) {
    if (a.style != b.style) return false;
    if (PlainStyle(a.style)) return true;
    return a.value == b.value && a.dashCount == b.dashCount &&
           SameBytes(a.dashes, b.dashes, int64_t(a.dashCount) * 4);
  });
}

int32_t StyleExecute(IMG_Command* c, IMG_CommandFilter* f, uint8_t move) {
  if (!Runnable(c, f)) return -1;
  auto* s = As<IMG_Command_SetLineStyle>(c);
  if (PlainStyle(s->style)) return f->SetLineType(f, s->style, s->value, s->dashCount, nullptr);
  // A style other than 0 and 1 can't be replayed without dashes, so this fails before the filter
  // is called.
  if (s->dashCount == 0 || !s->dashes) return -1;
  float* dashes = nullptr;
  // The size is in bytes, so two dashes give 8. TakeTyped gets the address of the field, not just
  // its value, so that it can change what the command still holds when the buffer moves out;
  // StyleDestroy later frees whatever the field points to.
  if (IMG_Command_TakeTyped(c, &s->dashes, &dashes, s->dashCount * 4, move) != 0) return -1;
  return f->SetLineType(f, s->style, s->value, s->dashCount, dashes);
}

int32_t StyleDestroy(IMG_Command* c) { return DestroyWith(c, As<IMG_Command_SetLineStyle>(c)->dashes); }

// ----- SetMatrix

int32_t MatrixCompare(IMG_Command* c, IMG_Command* o, uint8_t* eq) {
  return ComparePayload<IMG_Command_SetMatrix>(c, o, eq, [](const auto& a, const auto& b) {
    // Comparing field by field rather than by memory lets 0.0 match -0.0. A NaN in one entry makes
    // two distinct commands unequal.
    const IMG_Matrix& m = a.matrix;
    const IMG_Matrix& n = b.matrix;
    return m.a == n.a && m.b == n.b && m.c == n.c && m.d == n.d && m.tx == n.tx && m.ty == n.ty;
  });
}

int32_t MatrixExecute(IMG_Command* c, IMG_CommandFilter* f, uint8_t) {
  return Runnable(c, f) ? f->SetMatrix(f, &As<IMG_Command_SetMatrix>(c)->matrix) : -1;
}

// ----- colours

// Form 1 is one byte; pattern colours compare without their forms.
bool SameColor(int32_t form, const uint8_t* bytes, int32_t otherForm, const uint8_t* otherBytes) {
  // The short test needs both forms to be 1. With forms 1 and 2 all three bytes count, so {7, 0,
  // 0} equals {7, 0, 0} but not {7, 1, 0}.
  if (form == 1 && otherForm == 1) return bytes[0] == otherBytes[0];
  return bytes[0] == otherBytes[0] && bytes[1] == otherBytes[1] && bytes[2] == otherBytes[2];
}

int32_t SolidCompare(IMG_Command* c, IMG_Command* o, uint8_t* eq) {
  return ComparePayload<IMG_Command_SetSolidColor>(c, o, eq, [](const auto& a, const auto& b) {
    // Unlike the pattern colours, a solid colour must match in form too. That test comes first, so
    // SameColor sees two equal forms here and ignores the last two bytes when both are 1.
    return a.target == b.target && a.color.form == b.color.form &&
           SameColor(a.color.form, a.color.bytes, b.color.form, b.color.bytes);
  });
}

int32_t SolidExecute(IMG_Command* c, IMG_CommandFilter* f, uint8_t) {
  if (!Runnable(c, f)) return -1;
  auto* s = As<IMG_Command_SetSolidColor>(c);
  return f->SetSolidColor(f, s->target, s->color.form, s->color.bytes);
}

int32_t HatchCompare(IMG_Command* c, IMG_Command* o, uint8_t* eq) {
  return ComparePayload<IMG_Command_SetHatchPattern>(c, o, eq, [](const auto& a, const auto& b) {
    const IMG_HatchRecord& p = a.block;
    const IMG_HatchRecord& q = b.block;
    // The identifier is left out on purpose: HatchExecute overwrites it, so including it could
    // make a replayed command differ from an equal one that has not run.
    return a.target == b.target && p.x == q.x && p.y == q.y &&
           SameColor(p.foregroundColorSpace, p.foreground, q.foregroundColorSpace, q.foreground) &&
           SameColor(p.backgroundColorSpace, p.background, q.backgroundColorSpace, q.background) &&
           p.transparent == q.transparent && p.polarity == q.polarity && p.style == q.style;
  });
}

int32_t HatchExecute(IMG_Command* c, IMG_CommandFilter* f, uint8_t) {
  if (!Runnable(c, f)) return -1;
  auto* s = As<IMG_Command_SetHatchPattern>(c);
  // Each replay starts from identifier 0, whatever the caller's block held or an earlier replay
  // left there. The filter is given the command's own record, not a copy.
  s->block.identifier = 0;
  return f->SetHatchPattern(f, s->target, &s->block);
}

int32_t MaskPatternCompare(IMG_Command* c, IMG_Command* o, uint8_t* eq) {
  return ComparePayload<IMG_Command_SetMaskPattern>(c, o, eq, [](const auto& a, const auto& b) {
    const IMG_MaskRecord& p = a.block;
    const IMG_MaskRecord& q = b.block;
    // The sizes are tested before SameBytes, so p.dataSize is a valid length for both buffers.
    // Neither ownsData nor the identifier is compared, because a replay rewrites both.
    return a.target == b.target && p.x == q.x && p.y == q.y && p.width == q.width && p.height == q.height &&
           p.dataSize == q.dataSize &&
           SameColor(p.foregroundColorSpace, p.foreground, q.foregroundColorSpace, q.foreground) &&
           SameColor(p.backgroundColorSpace, p.background, q.backgroundColorSpace, q.background) &&
           p.transparent == q.transparent && p.polarity == q.polarity && SameBytes(a.data, b.data, p.dataSize);
  });
}

int32_t MaskPatternExecute(IMG_Command* c, IMG_CommandFilter* f, uint8_t move) {
  if (!Runnable(c, f)) return -1;
  auto* s = As<IMG_Command_SetMaskPattern>(c);
  uint8_t* data = nullptr;
  // Taking the data is the step that can fail, so it comes before the record is changed. On
  // success ownsData becomes 1 even if the command was created from a block with 0, because the
  // buffer passed on is now the filter's to release.
  if (IMG_Command_TakeTyped(c, &s->data, &data, s->block.dataSize, move) != 0) return -1;
  s->block.ownsData = 1;
  s->block.identifier = 0;
  return f->SetMaskPattern(f, s->target, &s->block, data);
}

int32_t MaskPatternDestroy(IMG_Command* c) { return DestroyWith(c, As<IMG_Command_SetMaskPattern>(c)->data); }

int32_t RasterCompare(IMG_Command* c, IMG_Command* o, uint8_t* eq) {
  return ComparePayload<IMG_Command_SetRasterPattern>(c, o, eq, [](const auto& a, const auto& b) {
    const IMG_RasterRecord& p = a.block;
    const IMG_RasterRecord& q = b.block;
    // As with masks, equal sizes come before the byte comparison, and ownsData and the identifier
    // take no part.
    return a.target == b.target && p.x == q.x && p.y == q.y && p.width == q.width && p.height == q.height &&
           p.dataSize == q.dataSize && p.colorSpace == q.colorSpace && p.order == q.order && p.depth == q.depth &&
           SameBytes(a.data, b.data, p.dataSize);
  });
}

// The pattern keeps its data: every replay hands over a copy of its own.
int32_t RasterExecute(IMG_Command* c, IMG_CommandFilter* f, uint8_t) {
  if (!Runnable(c, f)) return -1;
  auto* s = As<IMG_Command_SetRasterPattern>(c);
  bool ok = true;
  // The move flag is ignored and s->data stays in place, so the command can be compared and
  // replayed again. Success is read from ok rather than from the pointer.
  auto* copy = static_cast<uint8_t*>(CopyBuffer(c->job, s->data, s->block.dataSize, kCommandFile, __LINE__, &ok));
  if (!ok) return -1;
  s->block.ownsData = 1;
  s->block.identifier = 0;
  return f->SetRasterPattern(f, s->target, &s->block, copy);
}

int32_t RasterDestroy(IMG_Command* c) { return DestroyWith(c, As<IMG_Command_SetRasterPattern>(c)->data); }

// ----- clips

int32_t InitClipExecute(IMG_Command* c, IMG_CommandFilter* f, uint8_t) { return Runnable(c, f) ? f->InitClip(f) : -1; }

int32_t RectClipCompare(IMG_Command* c, IMG_Command* o, uint8_t* eq) {
  return ComparePayload<IMG_Command_SetRectangleClip>(c, o, eq, [](const auto& a, const auto& b) {
    // The clip mode counts here, unlike in the path clip command. Corners are compared in the
    // order given: (2, 3) to (40, 30) differs from the same rectangle with its corners swapped.
    return a.clipMode == b.clipMode && SamePoint(a.corner1, b.corner1) && SamePoint(a.corner2, b.corner2);
  });
}

int32_t RectClipExecute(IMG_Command* c, IMG_CommandFilter* f, uint8_t) {
  if (!Runnable(c, f)) return -1;
  auto* s = As<IMG_Command_SetRectangleClip>(c);
  return f->SetRectangleClip(f, s->clipMode, &s->corner1, &s->corner2);
}

}  // namespace

// The rule is stored without a range check and reaches SetFillMode at replay exactly as given; the
// other single-value creators below work the same way.
IMG_Command* IMG_Command_SetFillRule_Create(IMG_Context* job, int32_t rule) {
  return MakeValue(job, "IMG_Command_SetFillRule", IMG_CODE_SET_FILL_RULE, rule);
}
IMG_Command* IMG_Command_SetDrawMode_Create(IMG_Context* job, int32_t mode) {
  return MakeValue(job, "IMG_Command_SetDrawMode", IMG_CODE_SET_DRAW_MODE, mode);
}
IMG_Command* IMG_Command_SetCapStyle_Create(IMG_Context* job, int32_t cap) {
  return MakeValue(job, "IMG_Command_SetCapStyle", IMG_CODE_SET_CAP_STYLE, cap);
}
IMG_Command* IMG_Command_SetJoinStyle_Create(IMG_Context* job, int32_t join) {
  return MakeValue(job, "IMG_Command_SetJoinStyle", IMG_CODE_SET_JOIN_STYLE, join);
}
IMG_Command* IMG_Command_SetMiterLimit_Create(IMG_Context* job, float limit) {
  return MakeFloat(job, "IMG_Command_SetMiterLimit", IMG_CODE_SET_MITER_LIMIT, limit);
}
IMG_Command* IMG_Command_SetStrokeWidth_Create(IMG_Context* job, float width) {
  return MakeFloat(job, "IMG_Command_SetStrokeWidth", IMG_CODE_SET_STROKE_WIDTH, width);
}

IMG_Command* IMG_Command_SetLineStyle_Create(IMG_Context* job, int32_t style, float value, int32_t count,
                                             float* dashes) {
  // This runs before the allocation, so on a refusal the caller still owns the dashes. The upper
  // limit protects the cast to uint16_t below: 65535 fits, but 65536 would turn into 0. Styles 0
  // and 1 skip the test because their count is not used.
  if (!PlainStyle(style) && (count < 0 || count > 0xFFFF || (count > 0 && !dashes))) return nullptr;
  auto* c = MakeCommand<IMG_Command_SetLineStyle>(job, "IMG_Command_SetLineStyle", __LINE__, 72,
                                                  IMG_CODE_SET_LINE_STYLE, IMG_KIND_ATTRIBUTE, StyleCompare,
                                                  StyleExecute, StyleDestroy);
  if (!c) return nullptr;
  c->style = style;
  // The dashes are freed only once the record exists, so a null result leaves them with the
  // caller. StyleDestroy frees the dashes field for these styles too, so the pointer released here
  // must not be stored in it.
  if (PlainStyle(style)) {
    Free(job, dashes);  // handed over, and not kept
    return &c->base;
  }
  c->value = value;
  c->dashCount = uint16_t(count);
  c->dashes = dashes;
  return &c->base;
}

IMG_Command* IMG_Command_SetMatrix_Create(IMG_Context* job, const IMG_Matrix* matrix) {
  if (!matrix) return nullptr;
  auto* c = MakeCommand<IMG_Command_SetMatrix>(job, "IMG_Command_SetMatrix", __LINE__, 72, IMG_CODE_SET_MATRIX,
                                               IMG_KIND_ATTRIBUTE, MatrixCompare, MatrixExecute, DestroyPlain);
  if (!c) return nullptr;
  // The matrix is copied, so the caller's may go away once this returns.
  c->matrix = *matrix;
  return &c->base;
}

IMG_Command* IMG_Command_SetSolidColor_Create(IMG_Context* job, int32_t target, int32_t form, const uint8_t* color) {
  if (!color) return nullptr;
  auto* c = MakeCommand<IMG_Command_SetSolidColor>(job, "IMG_Command_SetSolidColor", __LINE__, 64,
                                                   IMG_CODE_SET_SOLID_COLOR, IMG_KIND_COLOR, SolidCompare,
                                                   SolidExecute, DestroyPlain);
  if (!c) return nullptr;
  c->target = target;
  c->color.form = form;
  c->color.bytes[0] = color[0];
  // For form 1 a single byte is read, so color may point to just one byte; other forms need three.
  if (form != 1) {
    c->color.bytes[1] = color[1];
    c->color.bytes[2] = color[2];
  }
  return &c->base;
}

// Sets up a record in storage the caller supplies, so it installs the callbacks itself instead of
// going through MakeCommand. A null block is refused before the record is touched.
int32_t IMG_Command_SetHatchPattern_Init(IMG_Command_SetHatchPattern* record, IMG_Context* job, int32_t target,
                                         const IMG_HatchRecord* block) {
  if (!block || IMG_Command_Init(&record->base, job, 96, IMG_CODE_SET_HATCH_PATTERN, IMG_KIND_COLOR) != 0) return -1;
  record->base.compare = HatchCompare;
  record->base.execute = HatchExecute;
  record->base.destroy = DestroyPlain;
  record->target = target;
  record->block = *block;
  return 0;
}

IMG_Command* IMG_Command_SetHatchPattern_Create(IMG_Context* job, int32_t target, const IMG_HatchRecord* block) {
  if (!block) return nullptr;
  auto* c = NewRecord<IMG_Command_SetHatchPattern>(job, "IMG_Command_SetHatchPattern", kCommandFile, __LINE__);
  if (!c) return nullptr;
  if (IMG_Command_SetHatchPattern_Init(c, job, target, block) != 0) {
    // The record is freed directly, not through its destroy callback, since a failed Init returns
    // before the callbacks are set.
    Free(job, c);
    return nullptr;
  }
  return &c->base;
}

IMG_Command* IMG_Command_SetMaskPattern_Create(IMG_Context* job, int32_t target, const IMG_MaskRecord* block,
                                               const uint8_t* data) {
  // The recorded size includes the data, so 2 mask bytes give 114. The upper bound keeps that sum
  // within int32_t: 2147483535 + 112 is exactly 2147483647.
  if (!block || block->dataSize < 0 || block->dataSize > 0x7FFFFFFF - 112) return nullptr;
  auto* c = MakeCommand<IMG_Command_SetMaskPattern>(job, "IMG_Command_SetMaskPattern", __LINE__,
                                                    112 + block->dataSize, IMG_CODE_SET_MASK_PATTERN,
                                                    IMG_KIND_COLOR, MaskPatternCompare, MaskPatternExecute,
                                                    MaskPatternDestroy);
  if (!c) return nullptr;
  c->target = target;
  c->block = *block;
  // With ownsData set the pointer itself is adopted, and must come from the imager heap because
  // MaskPatternDestroy frees it. The cast is needed because the parameter is const for the copying
  // case.
  if (block->ownsData) {
    c->data = const_cast<uint8_t*>(data);
    return &c->base;
  }
  bool ok = true;
  c->data = static_cast<uint8_t*>(CopyBuffer(job, data, block->dataSize, kCommandFile, __LINE__, &ok));
  // Only the record is freed; the caller's data was merely read and stays with the caller.
  if (!ok) {
    Free(job, c);
    return nullptr;
  }
  return &c->base;
}

IMG_Command* IMG_Command_SetRasterPattern_Create(IMG_Context* job, int32_t target, const IMG_RasterRecord* block,
                                                 const uint8_t* data) {
  // The same overflow guard with a fixed part of 96: 4 data bytes give a recorded size of 100.
  if (!block || block->dataSize < 0 || block->dataSize > 0x7FFFFFFF - 96) return nullptr;
  auto* c = MakeCommand<IMG_Command_SetRasterPattern>(job, "IMG_Command_SetRasterPattern", __LINE__,
                                                      96 + block->dataSize, IMG_CODE_SET_RASTER_PATTERN,
                                                      IMG_KIND_COLOR, RasterCompare, RasterExecute, RasterDestroy);
  if (!c) return nullptr;
  c->target = target;
  c->block = *block;
  if (block->ownsData) {
    // Already ours: keeping it is the copy.
    c->data = const_cast<uint8_t*>(data);
    return &c->base;
  }
  bool ok = true;
  c->data = static_cast<uint8_t*>(CopyBuffer(job, data, block->dataSize, kCommandFile, __LINE__, &ok));
  if (!ok) {
    Free(job, c);
    return nullptr;
  }
  return &c->base;
}

IMG_Command* IMG_Command_InitClip_Create(IMG_Context* job) {
  // With no operands there is no payload to compare, so the common test serves as the whole
  // comparison.
  auto* c = MakeCommand<BareCommand>(job, "IMG_Command_InitClip", __LINE__, 48, IMG_CODE_INIT_CLIP, IMG_KIND_CLIP,
                                     IMG_Command_CompareBase, InitClipExecute, DestroyPlain);
  return c ? &c->base : nullptr;
}

IMG_Command* IMG_Command_SetRectangleClip_Create(IMG_Context* job, int32_t clipMode, const IMG_Point* corner1,
                                                 const IMG_Point* corner2) {
  // Both corners are needed, and they are stored as given, without sorting them into minimum and
  // maximum.
  if (!corner1 || !corner2) return nullptr;
  auto* c = MakeCommand<IMG_Command_SetRectangleClip>(job, "IMG_Command_SetRectangleClip", __LINE__, 72,
                                                      IMG_CODE_SET_RECTANGLE_CLIP, IMG_KIND_CLIP, RectClipCompare,
                                                      RectClipExecute, DestroyPlain);
  if (!c) return nullptr;
  c->clipMode = clipMode;
  c->corner1 = *corner1;
  c->corner2 = *corner2;
  return &c->base;
}

bool IMG_Command_IsBlackColor(const IMG_Command* command) {
  // The code is checked before the cast because it is what identifies the record type. Null or
  // invalid commands and those of another type answer false.
  if (!IMG_Command_IsValid(command) || command->code != IMG_CODE_SET_SOLID_COLOR) return false;
  const auto* s = reinterpret_cast<const IMG_Command_SetSolidColor*>(command);
  // The two cases run in opposite directions: in form 1 the byte 0xFF counts as black, while in
  // other forms all three bytes must be 0. So {255, 0, 0} is black in form 1 but not in form 0.
  if (s->color.form == 1) return s->color.bytes[0] == 0xFF;
  return s->color.bytes[0] == 0 && s->color.bytes[1] == 0 && s->color.bytes[2] == 0;
}
