// The command converters of a reduced replay and their reference-counted
// chain.
#include "command_converter.h"

#include "Imager/RopReduction/recorded/recorded_draw_commands.h"
#include "Imager/RopReduction/recorded/recorded_state_commands.h"
#include "Imager/RopReduction/reduction/rop_image.h"
#include "Imager/RopReduction/reduction/rop_memory.h"

using namespace velgfx::rop;

namespace {

// Rewrites recorded commands on their way into a filter: images become masks or two-colour images,
// solid colours become mask patterns, and clips are laid over the clip of a mask sequence.
// IMG_CommandConverter_Convert is the way in; it applies colour and attribute commands to the
// drawing state, then calls the converter's own function. What a converter does not handle goes
// through PassOn to the next link, and the last link executes it into the filter. Links are
// reference-counted and hold one reference on their successor. A converter that has saved a clip
// must be finished before its last release.
template <typename T>
T* As(IMG_CommandConverter* c) {
  return reinterpret_cast<T*>(c);
}

// Default finish for converters that leave nothing open in the filter.
int32_t FinishNothing(IMG_CommandConverter*, IMG_CommandFilter*) { return 0; }

// Executes a command made here into the filter and lets it go.
int32_t SendOnce(IMG_Command* command, IMG_CommandFilter* filter) {
  // Accepting null lets callers nest a create call directly in the argument; a failed create then
  // becomes an error here.
  if (!command) return -1;
  const int32_t sent = command->execute(command, filter, 1);
  // The release runs even when execution failed, so the command made for this one use is not
  // leaked.
  const int32_t released = IMG_Command_Release(command);
  return sent == 0 && released == 0 ? 0 : -1;
}

// Form 1 is a single ink value, so full ink 0xFF is black; other forms are black when all three
// bytes are 0.
bool IsBlack(int32_t form, const uint8_t* bytes) {
  return form == 1 ? bytes[0] == 0xFF : bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0;
}

// ----- DrawImage to DrawImageMask

int32_t DiToDmConvert(IMG_CommandConverter* converter, IMG_DrawingAttribute* state, IMG_Command* command,
                      IMG_CommandFilter* filter, uint8_t move) {
  // Only images are rewritten. The mask made below goes straight to the filter, so later links of
  // the chain do not see it.
  if (command->kind != IMG_KIND_IMAGE) return IMG_CommandConverter_PassOn(converter, state, command, filter, move);
  auto* self = As<IMG_CommandConverterDiToDm>(converter);
  IMG_Context* job = converter->job;
  // A mask carries no colour of its own, so the fixed colour has to reach the filter before the
  // mask is drawn.
  if (self->fixedColor &&
      SendOnce(IMG_Command_SetSolidColor_Create(job, 0, self->colorSpace, self->color), filter) != 0) {
    return -1;
  }
  IMG_RopImage image;
  IMG_RopMask mask{};
  if (IMG_CommandImage_Describe(job, command, &image) != 0 || IMG_RopData_MakeMask(&image, &mask) != 0) return -1;
  const IMG_ImageRecord& source = reinterpret_cast<IMG_Command_DrawImage*>(command)->block;
  IMG_ImageMaskRecord block{};
  block.x = source.x;
  block.y = source.y;
  block.a = source.a;
  block.b = source.b;
  block.c = source.c;
  block.d = source.d;
  block.tx = source.tx;
  block.ty = source.ty;
  block.width = source.width;
  block.height = source.height;
  block.dataSize = mask.size;
  // The requested polarity flips what the mask builder reports: inverted 1 with polarity 1 gives
  // 0, inverted 0 with polarity 1 gives 1.
  block.invertedPolarity = (mask.inverted ^ self->polarity) & 1;
  block.centreSnap = self->ropMode;
  IMG_Command* drawMask = IMG_Command_DrawImageMask_Create(job, &block, mask.data, 1);
  // The command takes over the mask bits only when it is created, so they are freed here on
  // failure and nowhere later.
  if (!drawMask) {
    IMG_RopMask_Free(job, &mask);
    return -1;
  }
  if (SendOnce(drawMask, filter) != 0) return -1;
  // Puts the state's own colour for slot 0 back into the filter, or later drawings would use the
  // fixed colour. The move flag is 0 because the state still holds this command.
  if (self->fixedColor) {
    IMG_Command* brush = nullptr;
    if (IMG_DrawingAttribute_GetColor(state, 0, &brush) != 0 || !brush) return -1;
    return brush->execute(brush, filter, 0);
  }
  return 0;
}

// Term drops the reference on the next link and refuses while the converter itself is still
// referenced; the memory is freed only after it succeeds.
int32_t PlainDestroy(IMG_CommandConverter* converter) {
  if (IMG_CommandConverter_Term(converter) != 0) return -1;
  Free(converter->job, converter);
  return 0;
}

// ----- solid colour to mask pattern

int32_t ScToPmColor(IMG_CommandConverterScToPm* self, IMG_DrawingAttribute* state, int32_t slot,
                    IMG_CommandFilter* filter) {
  // The colour is borrowed from the state and not released here. Anything but a solid colour in
  // the slot is an error, as the pattern takes its foreground from it.
  IMG_Command* color = nullptr;
  if (IMG_DrawingAttribute_GetColor(state, slot, &color) != 0 || !color || color->code != IMG_CODE_SET_SOLID_COLOR) {
    return -1;
  }
  return SendOnce(
      IMG_CommandConverterScToPm_BuildMaskPattern(self->base.job, color, self->pattern, self->polarity, slot),
      filter);
}

int32_t ScToPmConvert(IMG_CommandConverter* converter, IMG_DrawingAttribute* state, IMG_Command* command,
                      IMG_CommandFilter* filter, uint8_t move) {
  // Convert has already applied the colour to the state, so dropping the command loses nothing:
  // the next drawing reads it from there.
  if (command->kind == IMG_KIND_COLOR) return 0;  // the pattern stands in for it
  if (command->kind == IMG_KIND_DRAW || command->kind == IMG_KIND_IMAGE) {
    auto* self = As<IMG_CommandConverterScToPm>(converter);
    int32_t mode = 0;
    if (IMG_DrawingAttribute_GetDrawMode(state, &mode) != 0) return -1;
    // Draw mode 0 needs the pattern in slot 0, mode 1 in slot 1 and mode 2 in both. It is sent
    // before each drawing, even when the colour has not changed.
    if ((mode == 0 || mode == 2) && self->colorOperation(self, state, 0, filter) != 0) return -1;
    if ((mode == 1 || mode == 2) && self->colorOperation(self, state, 1, filter) != 0) return -1;
  }
  return IMG_CommandConverter_PassOn(converter, state, command, filter, move);
}

int32_t ScToPmDestroy(IMG_CommandConverter* converter) {
  // Term must come first, since it fails while references remain and the pattern may then still be
  // needed.
  if (IMG_CommandConverter_Term(converter) != 0) return -1;
  auto* self = As<IMG_CommandConverterScToPm>(converter);
  const int32_t result = self->pattern ? IMG_Command_Release(self->pattern) : 0;
  Free(converter->job, converter);
  return result;
}

// ----- two-colour DrawImage

int32_t DiColorConvert(IMG_CommandConverter* converter, IMG_DrawingAttribute* state, IMG_Command* command,
                       IMG_CommandFilter* filter, uint8_t move) {
  if (command->kind != IMG_KIND_IMAGE) return IMG_CommandConverter_PassOn(converter, state, command, filter, move);
  auto* self = As<IMG_CommandConverterDiColor>(converter);
  IMG_Context* job = converter->job;
  IMG_RopImage image;
  IMG_RopMask mask{};
  if (IMG_CommandImage_Describe(job, command, &image) != 0 || IMG_RopData_MakeMask(&image, &mask) != 0) return -1;
  const IMG_ImageRecord& source = reinterpret_cast<IMG_Command_DrawImage*>(command)->block;
  // Placement and size are kept from the source; the pixel format, palette and ownership fields
  // must be replaced, because the new command gets its own one-bit data and palette.
  IMG_ImageRecord block = source;
  block.colorSpace = 2;
  block.order = 1;
  block.depth = 1;
  block.imageSize = mask.size;
  // An empty image has no rows to divide the mask among.
  block.rowSize = source.height ? uint16_t(mask.size / source.height) : 0;
  block.paletteEntries = 2;
  block.paletteByteSize = 6;
  block.ownsData = 1;
  block.ownsPalette = 1;
  auto* palette = static_cast<uint8_t*>(NewBuffer(job, 6, kConverterFile, __LINE__));
  if (!palette) {
    IMG_RopMask_Free(job, &mask);
    return -1;
  }
  // A one-component colour is ink: its RGB form is the complement.
  uint8_t color[3] = {self->color[0], self->color[1], self->color[2]};
  // Full ink 255 becomes 0, black in RGB, and no ink becomes 255, white.
  if (self->colorSpace == 1) color[0] = color[1] = color[2] = uint8_t(255 - self->color[0]);
  static constexpr uint8_t kWhite[3] = {255, 255, 255};
  static constexpr uint8_t kBlack[3] = {0, 0, 0};
  const uint8_t* other = self->whiteTakesColor ? kBlack : kWhite;
  // Flag 0: black pixels take the colour; flag 1: white pixels do. The mask
  // bits mark white pixels, set or clear as its inverted flag says.
  const bool colorFirst = (self->whiteTakesColor != 0) == (mask.inverted != 0);
  const uint8_t* first = colorFirst ? color : other;
  const uint8_t* second = colorFirst ? other : color;
  for (int i = 0; i < 3; ++i) {
    palette[i] = first[i];
    palette[3 + i] = second[i];
  }
  IMG_Command* drawImage = IMG_Command_DrawImage_Create(job, &block, nullptr, palette, mask.data, 1);
  // Neither buffer has an owner yet when creation fails, so both are freed here; once created, the
  // command owns them.
  if (!drawImage) {
    Free(job, palette);
    IMG_RopMask_Free(job, &mask);
    return -1;
  }
  return SendOnce(drawImage, filter);
}

// ----- clips on top of the mask clip

int32_t& ClipModeOf(IMG_Command* command) {
  // Returns a reference so that IcConvert can change the mode in place. Call it only for the two
  // clip codes, as anything that is not a rectangle clip is read as a path clip.
  if (command->code == IMG_CODE_SET_RECTANGLE_CLIP) {
    return reinterpret_cast<IMG_Command_SetRectangleClip*>(command)->clipMode;
  }
  return reinterpret_cast<IMG_Command_ClipPath*>(command)->clipMode;
}

int32_t ApplyMaskClip(IMG_CommandConverterIc* self, IMG_DrawingAttribute* state, IMG_CommandFilter* filter) {
  // The mask clip was built before. Restoring uses up the saved copy, so it is saved again at
  // once, and exactly one save stays open for finish.
  if (self->clipSaved) {
    if (filter->RestoreClip(filter) != 0) return -1;
    return filter->SaveClip(filter);
  }
  IMG_DrawingAttribute saved{};
  // The copy holds the attributes to put back after the mask sequence has run through the filter.
  // It is terminated even when cloning fails, as it may be partly filled.
  if (IMG_DrawingAttribute_InitClone(&saved, state) != 0) {
    IMG_DrawingAttribute_Term(&saved);
    return -1;
  }
  uint8_t kinds = 0;
  // The mask sequence stays whole: it is drawn again for the reduced step.
  const bool ok = IMG_CommandSequence_ExecuteAsClip(self->mask, filter, self->polarity, 0, &kinds) == 0 &&
                  IMG_DrawingAttribute_Replay(&saved, kinds, filter) == 0;
  const int32_t ended = IMG_DrawingAttribute_Term(&saved);
  if (!ok || ended != 0) return -1;
  // The flag is set only after the save worked, so a failure before it leaves nothing for finish
  // to restore.
  if (filter->SaveClip(filter) != 0) return -1;
  self->clipSaved = 1;
  return 0;
}

int32_t IcConvert(IMG_CommandConverter* converter, IMG_DrawingAttribute* state, IMG_Command* command,
                  IMG_CommandFilter* filter, uint8_t move) {
  auto* self = As<IMG_CommandConverterIc>(converter);
  switch (command->code) {
    case IMG_CODE_SET_RECTANGLE_CLIP:
    case IMG_CODE_CLIP_PATH: {
      int32_t& mode = ClipModeOf(command);
      // Mode 1 narrows the clip already in force, so it can run unchanged on top of the mask clip.
      if (mode == 1) return command->execute(command, filter, move);
      if (mode != 2) return -1;
      // Mode 2 would replace the whole clip and lose the mask. The clip is reset, the mask clip is
      // laid down again, and the command then runs as mode 1 to narrow it.
      if (filter->InitClip(filter) != 0 || ApplyMaskClip(self, state, filter) != 0) return -1;
      mode = 1;
      const int32_t result = command->execute(command, filter, move);
      // The recorded command must get its mode back even when execution failed, because it can be
      // replayed later; hence the result is kept and returned afterwards.
      mode = 2;
      return result;
    }
    case IMG_CODE_INIT_CLIP:
      // A reset also drops the mask clip, so it is applied again right after.
      if (command->execute(command, filter, move) != 0) return -1;
      return ApplyMaskClip(self, state, filter);
    default: return IMG_CommandConverter_PassOn(converter, state, command, filter, move);
  }
}

int32_t IcFinish(IMG_CommandConverter* converter, IMG_CommandFilter* filter) {
  auto* self = As<IMG_CommandConverterIc>(converter);
  // The filter is needed only when a save is open. If the restore fails the flag stays set, and
  // destroy will refuse.
  if (self->clipSaved) {
    if (!filter || filter->RestoreClip(filter) != 0) return -1;
    self->clipSaved = 0;
  }
  return IMG_CommandConverter_FinishNext(converter, filter);
}

int32_t IcDestroy(IMG_CommandConverter* converter) {
  // Destroying now would leave a saved clip in the filter with nobody to restore it, so finish has
  // to run first. The mask sequence is not released, as the converter does not own it.
  if (As<IMG_CommandConverterIc>(converter)->clipSaved) return -1;
  return PlainDestroy(converter);
}

template <typename T>
T* Make(IMG_Context* job, const char* name, int line, IMG_CommandConvertFn convert,
        int32_t (*destroy)(IMG_CommandConverter*)) {
  T* converter = NewRecord<T>(job, name, kConverterFile, line);
  if (!converter) return nullptr;
  IMG_CommandConverter_InitBase(&converter->base, job);
  // InitBase nulls both pointers, so they must be set after it.
  converter->base.convert = convert;
  converter->base.destroy = destroy;
  return converter;
}

}  // namespace

int32_t IMG_CommandConverter_InitBase(IMG_CommandConverter* converter, IMG_Context* job) {
  if (!converter || !job) return -1;
  converter->job = job;
  converter->finish = FinishNothing;
  converter->next = nullptr;
  // The first reference belongs to whoever created the converter.
  converter->referenceCount = 1;
  converter->destroy = nullptr;
  converter->convert = nullptr;
  return 0;
}

int32_t IMG_CommandConverter_Convert(IMG_CommandConverter* converter, IMG_DrawingAttribute* state,
                                     IMG_Command* command, IMG_CommandFilter* filter, uint8_t move) {
  // A converter whose create function did not set convert and destroy is refused here, as InitBase
  // leaves them null.
  if (!converter || !converter->job || !converter->destroy || !converter->finish || !converter->convert ||
      !IMG_Command_IsValid(command) || !filter) {
    return -1;
  }
  // The state is updated before the converter runs, so it sees the new colour even if it drops the
  // command. PassOn comes back through here, so the same command is applied again at every further
  // link.
  if ((command->kind & (IMG_KIND_COLOR | IMG_KIND_ATTRIBUTE)) && IMG_DrawingAttribute_Apply(state, command) != 0) {
    return -1;
  }
  return converter->convert(converter, state, command, filter, move);
}

int32_t IMG_CommandConverter_PassOn(IMG_CommandConverter* converter, IMG_DrawingAttribute* state,
                                    IMG_Command* command, IMG_CommandFilter* filter, uint8_t move) {
  if (!converter || !IMG_Command_IsValid(command) || !filter) return -1;
  if (converter->next) return IMG_CommandConverter_Convert(converter->next, state, command, filter, move);
  return command->execute(command, filter, move);
}

int32_t IMG_CommandConverter_Append(IMG_CommandConverter* chain, IMG_CommandConverter* converter) {
  // A count of 127 is the ceiling: it is refused rather than raised.
  if (!chain || !converter || converter->referenceCount <= 0 || converter->referenceCount == 127) return -1;
  IMG_CommandConverter* last = chain;
  while (last->next) {
    // The loop tests every link but the last, which is tested after it. With A before B, appending
    // A stops at the first step and appending B at the check below.
    if (last == converter) return -1;  // no loops
    last = last->next;
  }
  if (last == converter) return -1;
  // The chain takes its own reference, so the creator still has to release the one it holds.
  ++converter->referenceCount;
  last->next = converter;
  return 0;
}

int32_t IMG_CommandConverter_Assign(IMG_CommandConverter** holder, IMG_CommandConverter* converter) {
  if (!holder) return -1;
  IMG_CommandConverter* old = *holder;
  // Assigning the same converter again leaves its count alone.
  if (old == converter) return 0;
  if (old && old->referenceCount <= 0) return -1;
  if (converter) {
    if (converter->referenceCount <= 0 || converter->referenceCount == 127) return -1;
    // The new reference is taken before the old one is dropped. When a holder moves from A to A's
    // successor, releasing A also releases that successor, which would otherwise be destroyed.
    ++converter->referenceCount;
  }
  *holder = converter;
  return old ? IMG_CommandConverter_Release(old) : 0;
}

int32_t IMG_CommandConverter_Release(IMG_CommandConverter* converter) {
  if (!converter || converter->referenceCount <= 0) return -1;
  // The count is already 0 when destroy runs, which is what Term demands.
  if (--converter->referenceCount == 0) return converter->destroy ? converter->destroy(converter) : -1;
  return 0;
}

int32_t IMG_CommandConverter_Term(IMG_CommandConverter* converter) {
  if (!converter || converter->referenceCount != 0) return -1;
  // Releasing the successor can destroy it in turn, so dropping the head takes down the chain up
  // to the first link still held elsewhere.
  IMG_CommandConverter* next = converter->next;
  converter->next = nullptr;
  return next ? IMG_CommandConverter_Release(next) : 0;
}

int32_t IMG_CommandConverter_FinishNext(IMG_CommandConverter* converter, IMG_CommandFilter* filter) {
  if (!converter) return -1;
  IMG_CommandConverter* next = converter->next;
  // The end of the chain counts as success.
  return next && next->finish ? next->finish(next, filter) : 0;
}

IMG_CommandConverter* IMG_CommandConverterDiToDm_Create(IMG_Context* job, int32_t polarity, uint8_t fixedColor,
                                                        int32_t colorSpace, const uint8_t* color, uint8_t ropMode) {
  // The flag and the colour pointer must agree: 1 with a colour, 0 with null. The separate test
  // above 1 is needed because a flag of 2 with a null colour would pass the comparison.
  if ((polarity != 0 && polarity != 1) || (fixedColor == 1) != (color != nullptr) || fixedColor > 1 ||
      ropMode > 1) {
    return nullptr;
  }
  auto* c = Make<IMG_CommandConverterDiToDm>(job, "IMG_CommandConverterDiToDm", __LINE__, DiToDmConvert,
                                             PlainDestroy);
  if (!c) return nullptr;
  c->polarity = polarity;
  c->fixedColor = fixedColor;
  c->colorSpace = colorSpace;
  // Three bytes are read whatever the colour space, so even a one-component colour needs a
  // three-byte buffer.
  if (color) {
    c->color[0] = color[0];
    c->color[1] = color[1];
    c->color[2] = color[2];
  }
  c->ropMode = ropMode;
  return &c->base;
}

IMG_CommandConverter* IMG_CommandConverterScToPm_Create(IMG_Context* job, IMG_Command* pattern, int32_t polarity) {
  // The converter adds a reference of its own, so the pattern may have at most 126; this is
  // checked up front because the result of AddRef is not looked at.
  if (!job || !IMG_Command_IsValid(pattern) || pattern->referenceCount > 126) return nullptr;
  auto* c = Make<IMG_CommandConverterScToPm>(job, "IMG_CommandConverterScToPm", __LINE__, ScToPmConvert,
                                             ScToPmDestroy);
  if (!c) return nullptr;
  c->colorOperation = ScToPmColor;
  IMG_Command_AddRef(&c->pattern, pattern);
  c->polarity = polarity;
  return &c->base;
}

IMG_CommandConverter* IMG_CommandConverterDiColor_Create(IMG_Context* job, int32_t colorSpace, const uint8_t* color,
                                                         uint8_t whiteTakesColor) {
  if (!job || !color) return nullptr;
  auto* c = Make<IMG_CommandConverterDiColor>(job, "IMG_CommandConverterDiColor", __LINE__, DiColorConvert,
                                              PlainDestroy);
  if (!c) return nullptr;
  c->colorSpace = colorSpace;
  c->color[0] = color[0];
  c->color[1] = color[1];
  c->color[2] = color[2];
  c->whiteTakesColor = whiteTakesColor;
  return &c->base;
}

IMG_CommandConverter* IMG_CommandConverterIc_Create(IMG_Context* job, IMG_CommandSequence* mask, int32_t polarity) {
  if (!job || !mask) return nullptr;
  const int32_t ropMode = IMG_CommandSequence_GetRopMode(mask);
  if (ropMode != 0 && ropMode != 1) return nullptr;
  // Rop mode 0 goes only with polarity 2, and rop mode 1 with anything but 2: (0, 2) and (1, 0)
  // are accepted, (0, 1) and (1, 2) refused.
  if ((ropMode == 0) != (polarity == 2)) return nullptr;
  auto* c = Make<IMG_CommandConverterIc>(job, "IMG_CommandConverterIc", __LINE__, IcConvert, IcDestroy);
  if (!c) return nullptr;
  c->base.finish = IcFinish;
  // A plain pointer without a reference: the sequence must outlive the converter.
  c->mask = mask;
  c->polarity = polarity;
  return &c->base;
}

// Builds a mask pattern with the solid colour as foreground and the shape of the given pattern,
// which may be a raster or already a mask. Returns null for other patterns or on failure; the
// caller owns the result.
IMG_Command* IMG_CommandConverterScToPm_BuildMaskPattern(IMG_Context* job, IMG_Command* solidColor,
                                                         IMG_Command* pattern, int32_t polarity, int32_t slot) {
  if (!job || !IMG_Command_IsValid(solidColor) || solidColor->code != IMG_CODE_SET_SOLID_COLOR ||
      !IMG_Command_IsValid(pattern)) {
    return nullptr;
  }
  const auto* solid = reinterpret_cast<const IMG_Command_SetSolidColor*>(solidColor);
  IMG_MaskRecord block{};
  uint8_t* bits = nullptr;
  int32_t size = 0;
  uint8_t inverted = 0;
  if (pattern->code == IMG_CODE_SET_RASTER_PATTERN) {
    const auto* raster = reinterpret_cast<const IMG_Command_SetRasterPattern*>(pattern);
    const IMG_RasterRecord& r = raster->block;
    if (r.depth != 8 || r.dataSize % 8 != 0 || (r.colorSpace != 0 && r.colorSpace != 1)) return nullptr;
    // This is only a view on the raster's own data; the mask made from it has a buffer of its own.
    IMG_RopImage image{};
    image.job = job;
    image.colorSpace = r.colorSpace;
    image.interleaved = r.order;
    image.depth = 8;
    image.width = r.width;
    image.height = r.height;
    image.data = raster->data;
    image.dataSize = raster->data ? r.dataSize : 0;
    IMG_RopMask mask{};
    if (IMG_RopData_MakeMask(&image, &mask) != 0) return nullptr;
    bits = mask.data;
    size = mask.size;
    inverted = mask.inverted;
    block.x = r.x;
    block.y = r.y;
    block.width = r.width;
    block.height = r.height;
  } else if (pattern->code == IMG_CODE_SET_MASK_PATTERN) {
    const auto* source = reinterpret_cast<const IMG_Command_SetMaskPattern*>(pattern);
    const IMG_MaskRecord& m = source->block;
    bool ok = true;
    // The new command will own its bits, so the source's are copied. Failure is reported through
    // ok, because null is also the result for a pattern without data.
    bits = static_cast<uint8_t*>(CopyBuffer(job, source->data, m.dataSize, kConverterFile, __LINE__, &ok));
    if (!ok) return nullptr;
    size = bits ? m.dataSize : 0;
    // Polarity selects which colour is tested: foreground for 1, background otherwise. The mask
    // counts as inverted when that colour is black, for example polarity 1 with a form 1
    // foreground of 0xFF.
    inverted = (m.polarity == 1 && IsBlack(m.foregroundColorSpace, m.foreground)) ||
               (m.polarity != 1 && IsBlack(m.backgroundColorSpace, m.background));
    block.x = m.x;
    block.y = m.y;
    block.width = m.width;
    block.height = m.height;
  } else {
    return nullptr;
  }
  block.dataSize = size;
  block.ownsData = 1;
  block.foregroundColorSpace = solid->color.form;
  block.foreground[0] = solid->color.bytes[0];
  block.foreground[1] = solid->color.bytes[1];
  block.foreground[2] = solid->color.bytes[2];
  // The background bytes stay zero from the initialiser, which in this form is no ink, so white.
  block.backgroundColorSpace = 1;
  block.transparent = 0;
  // Inverted 1 with requested polarity 1 gives 0, and inverted 0 with polarity 1 gives 1.
  block.polarity = (inverted ^ polarity) & 1;
  IMG_Command* command = IMG_Command_SetMaskPattern_Create(job, slot, &block, bits);
  // Ownership of the bits passes on only when the command exists, so they are freed here on
  // failure.
  if (!command) Free(job, bits);
  return command;
}
