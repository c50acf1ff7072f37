// The drawing state of recorded commands: apply, clone, replay, compare.
#include "drawing_attribute.h"

#include <array>

#include "Imager/RopReduction/recorded/recorded_draw_commands.h"
#include "Imager/RopReduction/recorded/recorded_state_commands.h"
#include "Imager/RopReduction/reduction/rop_image.h"
#include "Imager/RopReduction/reduction/rop_memory.h"

using namespace velgfx::rop;

namespace {

// The attribute slots in replay order after the colours.
std::array<IMG_Command**, 6> StrokeAndMatrix(IMG_DrawingAttribute* s) {
  // The matrix stands last, so Replay sends it after the stroke settings.
  return {&s->capStyle, &s->joinStyle, &s->miterLimit, &s->strokeWidth, &s->lineStyle, &s->matrix};
}

// Every slot that holds one reference, in release order.
std::array<IMG_Command**, 12> AllSlots(IMG_DrawingAttribute* s) {
  // Eleven real slots and a null filler as the twelfth; Term skips the filler. A target 2 colour
  // stands in both colour slots and is released once for each.
  return {&s->drawMode, &s->fillRule, &s->color[0], &s->color[1], &s->capStyle, &s->joinStyle,
          &s->miterLimit, &s->strokeWidth, &s->lineStyle, &s->matrix, &s->drawing, nullptr};
}

// The cast is unchecked, so the command must be a colour or pattern. Targets 0 and 1 name one
// colour slot, 2 names both.
int32_t TargetOf(IMG_Command* command) {
  // Every colour and pattern command keeps its target right after the base.
  return reinterpret_cast<IMG_Command_SetSolidColor*>(command)->target;
}

// Only for commands laid out as a base plus one integer value; here it reads the draw mode.
int32_t ValueOf(IMG_Command* command) { return reinterpret_cast<IMG_Command_Value*>(command)->value; }

// Takes the address of the slot so that it is cleared even when the destroy fails, and no later
// release meets the same path again. An empty slot is a success.
int32_t DestroyPath(IMG_PathCommandStorage** path) {
  if (!*path) return 0;
  const int32_t result = IMG_PathCommandStorage_Destroy(*path);
  *path = nullptr;
  return result;
}

// Same object, or equal by the first one's compare; a missing side is
// unequal.
int32_t SameCommand(IMG_Command* a, IMG_Command* b, bool* same) {
  // Two missing commands are unequal as well; a caller that wants them equal has to test for that
  // first, as EqualDrawing does.
  if (!a || !b) {
    *same = false;
    return 0;
  }
  if (a == b) {
    *same = true;
    return 0;
  }
  uint8_t equal = 0;
  // Validity is checked before the function pointer is used. A difference is reported through
  // equal; a nonzero return means the comparison itself failed.
  if (!IMG_Command_IsValid(a) || a->compare(a, b, &equal) != 0) return -1;
  *same = equal != 0;
  return 0;
}

// Form 1 is a single inverted byte, where 0xFF is black and 0x00 white. The other forms use three
// bytes, where 0, 0, 0 is black.
bool IsBlackColor(int32_t form, const uint8_t* bytes) {
  return form == 1 ? bytes[0] == 0xFF : bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0;
}

// The mirror of IsBlackColor. Values in between, such as 128, 128, 128, are neither black nor
// white.
bool IsWhiteColor(int32_t form, const uint8_t* bytes) {
  return form == 1 ? bytes[0] == 0x00 : bytes[0] == 0xFF && bytes[1] == 0xFF && bytes[2] == 0xFF;
}

// Runs test on the colour slots the draw mode uses; another mode leaves
// *flag unchanged.
template <typename Test>
int32_t TestUsedSlots(IMG_DrawingAttribute* state, uint8_t* flag, Test&& test) {
  // A valid state has its draw mode and both colours, so nothing below needs a null check.
  if (!IMG_DrawingAttribute_IsValid(state) || !flag) return -1;
  // Mode 0 uses the fill colour, 1 the stroke colour and 2 both. With a black fill and a grey
  // stroke the black test gives 1 in mode 0 but 0 in modes 1 and 2.
  switch (ValueOf(state->drawMode)) {
    case 0: *flag = test(state->color[0]); break;
    case 1: *flag = test(state->color[1]); break;
    case 2: *flag = test(state->color[0]) && test(state->color[1]); break;
    default: break;
  }
  return 0;
}

}  // namespace

// Stores the ten commands without adding references: one reference per argument passes to the
// state, and Term releases it. When the result is null the caller still owns them. Note the order,
// fill rule before draw mode; the compiler cannot catch a swap, as the types are the same.
IMG_DrawingAttribute* IMG_DrawingAttribute_Create(IMG_Context* job, IMG_Command* fillRule, IMG_Command* drawMode,
                                                  IMG_Command* color0, IMG_Command* color1, IMG_Command* capStyle,
                                                  IMG_Command* joinStyle, IMG_Command* miterLimit,
                                                  IMG_Command* strokeWidth, IMG_Command* lineStyle,
                                                  IMG_Command* matrix) {
  auto* state = NewRecord<IMG_DrawingAttribute>(job, "IMG_DrawingAttribute", kAttributeFile, __LINE__);
  if (!state) return nullptr;
  state->job = job;
  state->fillRule = fillRule;
  state->drawMode = drawMode;
  state->color[0] = color0;
  state->color[1] = color1;
  state->capStyle = capStyle;
  state->joinStyle = joinStyle;
  state->miterLimit = miterLimit;
  state->strokeWidth = strokeWidth;
  state->lineStyle = lineStyle;
  state->matrix = matrix;
  return state;
}

IMG_DrawingAttribute* IMG_DrawingAttribute_CreateDefault(IMG_Context* job) {
  static constexpr uint8_t kBlack[3] = {0, 0, 0};
  static constexpr IMG_Matrix kIdentity{1, 0, 0, 1, 0, 0};
  // Every creation is attempted before any result is checked, so the array may hold a mix of
  // commands and nulls.
  IMG_Command* made[10] = {
      IMG_Command_SetFillRule_Create(job, 0),          IMG_Command_SetDrawMode_Create(job, 1),
      IMG_Command_SetSolidColor_Create(job, 0, 0, kBlack), IMG_Command_SetSolidColor_Create(job, 1, 0, kBlack),
      IMG_Command_SetCapStyle_Create(job, 0),          IMG_Command_SetJoinStyle_Create(job, 0),
      IMG_Command_SetMiterLimit_Create(job, 0.0f),     IMG_Command_SetStrokeWidth_Create(job, 0.0f),
      IMG_Command_SetLineStyle_Create(job, 0, 0.0f, 0, nullptr), IMG_Command_SetMatrix_Create(job, &kIdentity)};
  bool all = true;
  for (IMG_Command* c : made) all = all && c;
  IMG_DrawingAttribute* state =
      all ? IMG_DrawingAttribute_Create(job, made[0], made[1], made[2], made[3], made[4], made[5], made[6], made[7],
                                        made[8], made[9])
          : nullptr;
  // Covers a failed command as well as a failed state: in both cases the references still belong
  // to this function.
  if (!state) {
    for (IMG_Command* c : made) {
      if (c) IMG_Command_Release(c);
    }
  }
  return state;
}

// The gate of nearly every function here. It demands the slots that are read without a null check;
// the stroke settings and the matrix may be missing.
bool IMG_DrawingAttribute_IsValid(const IMG_DrawingAttribute* state) {
  if (!state || !state->job) return false;
  if (state->drawing && state->drawing->kind != IMG_KIND_DRAW && state->drawing->kind != IMG_KIND_IMAGE) {
    return false;
  }
  // The clone flag and the clip storage come together or not at all. A clone under construction is
  // therefore invalid until CopyFrom has given it a clip.
  if ((state->cloneFlag == 0) != (state->clip == nullptr)) return false;
  const int32_t code = state->clipCode;
  if (code != 0 && code != IMG_CODE_SET_RECTANGLE_CLIP && code != IMG_CODE_CLIP_PATH && code != IMG_CODE_INIT_CLIP) {
    return false;
  }
  return state->drawMode && state->color[0] && state->color[1] && state->fillRule;
}

IMG_DrawingAttribute* IMG_DrawingAttribute_Clone(IMG_DrawingAttribute* state) {
  if (!IMG_DrawingAttribute_IsValid(state)) return nullptr;
  auto* clone = NewRecord<IMG_DrawingAttribute>(state->job, "IMG_DrawingAttribute", kAttributeFile, __LINE__);
  if (!clone) return nullptr;
  if (IMG_DrawingAttribute_InitClone(clone, state) != 0) {
    // Term and Free rather than Destroy: a half-built clone fails IsValid, and Destroy would
    // return without freeing it.
    IMG_DrawingAttribute_Term(clone);
    Free(state->job, clone);
    return nullptr;
  }
  return clone;
}

// Overwrites the target without releasing anything, so it must not hold references. After a
// failure the target may be partly filled, and Term releases what it got.
int32_t IMG_DrawingAttribute_InitClone(IMG_DrawingAttribute* state, IMG_DrawingAttribute* source) {
  if (!state || !IMG_DrawingAttribute_IsValid(source)) return -1;
  *state = IMG_DrawingAttribute{};
  state->job = source->job;
  state->cloneFlag = 1;
  return IMG_DrawingAttribute_CopyFrom(state, source);
}

// Copies attributes, open path and clip. The last drawing and the saved path are not copied, so a
// fresh clone has neither.
int32_t IMG_DrawingAttribute_CopyFrom(IMG_DrawingAttribute* state, IMG_DrawingAttribute* source) {
  if (!state || !state->job || !IMG_DrawingAttribute_IsValid(source)) return -1;
  IMG_Command** to[10] = {&state->drawMode,   &state->fillRule,   &state->color[0],    &state->color[1],
                          &state->capStyle,   &state->joinStyle,  &state->miterLimit,  &state->strokeWidth,
                          &state->lineStyle,  &state->matrix};
  IMG_Command* from[10] = {source->drawMode,  source->fillRule,  source->color[0],   source->color[1],
                           source->capStyle,  source->joinStyle, source->miterLimit, source->strokeWidth,
                           source->lineStyle, source->matrix};
  // Both states end up sharing the same command objects. The commands go first because a fresh
  // clip below is created from the state's own matrix.
  for (int i = 0; i < 10; ++i) {
    if (IMG_Command_Assign(to[i], from[i]) != 0) return -1;
  }
  IMG_PathCommandStorage* path = nullptr;
  if (source->currentPath) {
    // The path is cloned, not shared, because Apply appends to it. Cloning before the old path is
    // destroyed keeps the target's path intact if memory runs out.
    path = IMG_PathCommandStorage_Clone(source->currentPath);
    if (!path) return -1;
  }
  DestroyPath(&state->currentPath);
  state->currentPath = path;
  // The target must not have a clip yet, as is the case right after InitClone.
  if (state->clip) return -1;
  if (source->clip) {
    state->clip = IMG_CurrentClipStorage_Clone(source->clip);
    if (!state->clip) return -1;
    state->clipCode = source->clipCode;
  } else {
    // The filter's own state keeps no clip: the clone starts a fresh one
    // on the matrix in force, with no clip command seen yet.
    state->clip = IMG_CurrentClipStorage_Create(state->job, state->matrix);
    if (!state->clip) return -1;
    state->clipCode = 0;
  }
  return 0;
}

// Asks only for a job, so it also works on half-built clones. A failed release is remembered but
// does not stop the rest. Cleared slots make a second call harmless, but the state is no longer
// valid, so Destroy would refuse it afterwards.
int32_t IMG_DrawingAttribute_Term(IMG_DrawingAttribute* state) {
  if (!state || !state->job) return -1;
  int32_t result = 0;
  for (IMG_Command** slot : AllSlots(state)) {
    if (!slot || !*slot) continue;
    if (IMG_Command_Release(*slot) != 0) result = -1;
    *slot = nullptr;
  }
  if (DestroyPath(&state->currentPath) != 0) result = -1;
  if (DestroyPath(&state->savedPath) != 0) result = -1;
  if (state->clip) {
    if (IMG_CurrentClipStorage_Destroy(state->clip) != 0) result = -1;
    state->clip = nullptr;
  }
  return result;
}

// For states with a record of their own, from Create or Clone; one set up in place by InitClone
// ends with Term. The memory is freed even if Term reports a failure.
int32_t IMG_DrawingAttribute_Destroy(IMG_DrawingAttribute* state) {
  if (!IMG_DrawingAttribute_IsValid(state)) return -1;
  const int32_t result = IMG_DrawingAttribute_Term(state);
  Free(state->job, state);
  return result;
}

// Sorts by kind: colours and attributes replace a slot, drawings close or keep the path, path
// commands extend it, and the rest is treated as clipping. Codes not listed for attributes and
// clips are accepted without effect.
int32_t IMG_DrawingAttribute_Apply(IMG_DrawingAttribute* state, IMG_Command* command) {
  if (!IMG_DrawingAttribute_IsValid(state) || !IMG_Command_IsValid(command)) return -1;
  const IMG_CommandKind kind = command->kind;
  if (kind & (IMG_KIND_COLOR | IMG_KIND_ATTRIBUTE)) {
    switch (command->code) {
      case IMG_CODE_SET_STROKE_WIDTH: return IMG_Command_Assign(&state->strokeWidth, command);
      case IMG_CODE_SET_CAP_STYLE: return IMG_Command_Assign(&state->capStyle, command);
      case IMG_CODE_SET_JOIN_STYLE: return IMG_Command_Assign(&state->joinStyle, command);
      case IMG_CODE_SET_MITER_LIMIT: return IMG_Command_Assign(&state->miterLimit, command);
      case IMG_CODE_SET_FILL_RULE: return IMG_Command_Assign(&state->fillRule, command);
      case IMG_CODE_SET_DRAW_MODE: return IMG_Command_Assign(&state->drawMode, command);
      case IMG_CODE_SET_LINE_STYLE: return IMG_Command_Assign(&state->lineStyle, command);
      case IMG_CODE_SET_SOLID_COLOR:
      case IMG_CODE_SET_HATCH_PATTERN:
      case IMG_CODE_SET_MASK_PATTERN:
      case IMG_CODE_SET_RASTER_PATTERN: {
        // Target 2 puts one object into both slots. If a target 0 command follows, slot 0 changes
        // and slot 1 keeps the target 2 command; Replay has to deal with that mix.
        const int32_t target = TargetOf(command);
        if ((target == 0 || target == 2) && IMG_Command_Assign(&state->color[0], command) != 0) return -1;
        if ((target == 1 || target == 2) && IMG_Command_Assign(&state->color[1], command) != 0) return -1;
        return 0;
      }
      case IMG_CODE_SET_MATRIX:
        // A matrix change reaches three places: the slot, the open path, where it has to stand
        // between the path commands it separates, and the clip.
        if (IMG_Command_Assign(&state->matrix, command) != 0) return -1;
        if (state->currentPath && IMG_PathCommandStorage_Add(state->currentPath, command) != 0) return -1;
        if (state->clip && IMG_CurrentClipStorage_SetMatrix(state->clip, command) != 0) return -1;
        return 0;
      default: return 0;
    }
  }
  if (kind == IMG_KIND_DRAW || kind == IMG_KIND_IMAGE) {
    switch (command->code) {
      case IMG_CODE_DRAW_PATH:
        // A clone keeps the path just drawn, so that EqualDrawing can compare it later; the
        // previous one is destroyed first, or it would leak. A state without the flag just drops
        // the path.
        if (state->cloneFlag) {
          if (DestroyPath(&state->savedPath) != 0) return -1;
          state->savedPath = state->currentPath;
          state->currentPath = nullptr;
        } else if (DestroyPath(&state->currentPath) != 0) {
          return -1;
        }
        break;
      case IMG_CODE_DRAW_SCANLINE:
      case IMG_CODE_DRAW_LINE:
      case IMG_CODE_DRAW_RECTANGLE:
      case IMG_CODE_DRAW_RECTANGLE_SET:
      case IMG_CODE_DRAW_IMAGE:
        // The saved path belonged to an earlier DrawPath and no longer matches the drawing. The
        // open path is left alone, since these commands do not use it up.
        if (DestroyPath(&state->savedPath) != 0) return -1;
        break;
      default: break;
    }
    // The drawing stays in the slot until the next one replaces it, whatever attributes change in
    // between.
    return IMG_Command_Assign(&state->drawing, command);
  }
  if (kind == IMG_KIND_PATH) {
    // A path begins with its first path command, and the matrix in force is put in front, so the
    // stored path starts with the matrix its points were given under.
    if (!state->currentPath) {
      IMG_PathCommandStorage* path = IMG_PathCommandStorage_Create(state->job);
      if (!path) return -1;
      if (IMG_PathCommandStorage_Add(path, state->matrix) != 0) {
        // The new path is not yet attached to the state, so it has to be destroyed here.
        IMG_PathCommandStorage_Destroy(path);
        return -1;
      }
      state->currentPath = path;
    }
    return IMG_PathCommandStorage_Add(state->currentPath, command);
  }
  // Clip commands.
  switch (command->code) {
    case IMG_CODE_SET_RECTANGLE_CLIP:
      if (state->clip && IMG_CurrentClipStorage_SetRectangleClip(state->clip, command) != 0) return -1;
      break;
    case IMG_CODE_INIT_CLIP:
      if (state->clip && IMG_CurrentClipStorage_InitClip(state->clip, command) != 0) return -1;
      break;
    case IMG_CODE_CLIP_PATH:
      if (state->clip) {
        // The clip storage takes over the path. The slot is emptied first so that there are never
        // two owners, and refilled if the call fails. The path is null when no path command came
        // before.
        IMG_PathCommandStorage* path = state->currentPath;
        state->currentPath = nullptr;
        if (IMG_CurrentClipStorage_ClipPath(state->clip, command, path) != 0) {
          state->currentPath = path;
          return -1;
        }
      } else if (DestroyPath(&state->currentPath) != 0) {
        return -1;
      }
      break;
    default: return 0;
  }
  // Reached only after success, so a failed clip command leaves the old code in place. Unknown
  // codes have returned above, which keeps clipCode within the values IsValid accepts.
  state->clipCode = command->code;
  return 0;
}

// Plays the state into filter as commands, limited to the wanted kinds: clip, open path, draw mode
// and fill rule, colours, then stroke settings and matrix. The first failure ends it, with the
// earlier commands already sent.
int32_t IMG_DrawingAttribute_Replay(IMG_DrawingAttribute* state, uint8_t kinds, IMG_CommandFilter* filter) {
  if (!IMG_DrawingAttribute_IsValid(state) || !filter) return -1;
  const auto send = [&](IMG_Command* c) {
    // An empty slot or an unwanted kind counts as sent; only a failing execute gives false.
    return !c || (c->kind & kinds) == 0 || c->execute(c, filter, 0) == 0;
  };
  if ((kinds & IMG_KIND_CLIP) && state->clip && IMG_CurrentClipStorage_Replay(state->clip, filter) != 0) return -1;
  if ((kinds & IMG_KIND_PATH) && state->currentPath &&
      IMG_PathCommandStorage_Replay(state->currentPath, filter) != 0) {
    return -1;
  }
  if (!send(state->drawMode) || !send(state->fillRule)) return -1;
  if (kinds & IMG_KIND_COLOR) {
    IMG_Command* fill = state->color[0];
    IMG_Command* stroke = state->color[1];
    // A command for both slots goes first and once; a later one-slot
    // command then overrides its own slot.
    if (fill == stroke) {
      if (!send(fill)) return -1;
    } else if (TargetOf(fill) == 2) {
      // Say G has target 2 and a later R has target 1, so the slots hold G and R. Sending G then R
      // rebuilds that; R then G would leave G in both.
      if (!send(fill) || !send(stroke)) return -1;
    } else {
      // Here the stroke may be the target 2 command, so it goes first. If neither has target 2,
      // the order makes no difference.
      if (!send(stroke) || !send(fill)) return -1;
    }
  }
  for (IMG_Command** slot : StrokeAndMatrix(state)) {
    if (!send(*slot)) return -1;
  }
  return 0;
}

// Compares by object, not by content: two separately created but equal commands count as
// different. Drawing, paths and clip are not looked at.
int32_t IMG_DrawingAttribute_EqualAttributes(IMG_DrawingAttribute* state, IMG_DrawingAttribute* other,
                                             uint8_t* equal) {
  if (!IMG_DrawingAttribute_IsValid(state) || !IMG_DrawingAttribute_IsValid(other) || !equal) return -1;
  *equal = state->drawMode == other->drawMode && state->fillRule == other->fillRule &&
           state->color[0] == other->color[0] && state->color[1] == other->color[1] &&
           state->capStyle == other->capStyle && state->joinStyle == other->joinStyle &&
           state->miterLimit == other->miterLimit && state->strokeWidth == other->strokeWidth &&
           state->lineStyle == other->lineStyle && state->matrix == other->matrix;
  return 0;
}

// Compares by content and only what the draw mode uses, so a differing stroke width does not
// matter in mode 0. A setting missing on either side makes the states unequal.
int32_t IMG_DrawingAttribute_EqualForDrawing(IMG_DrawingAttribute* state, IMG_DrawingAttribute* other,
                                             uint8_t* equal) {
  if (!IMG_DrawingAttribute_IsValid(state) || !IMG_DrawingAttribute_IsValid(other) || !equal) return -1;
  // Taking the mode from one side is enough: the draw modes are the first pair compared, and a
  // difference ends the loop there.
  const int32_t mode = ValueOf(state->drawMode);
  // Mode 0 fills four entries, mode 1 eight and mode 2 ten, so the array has room for each.
  std::array<std::pair<IMG_Command*, IMG_Command*>, 11> pairs{};
  size_t n = 0;
  pairs[n++] = {state->drawMode, other->drawMode};
  if (mode == 0 || mode == 2) pairs[n++] = {state->fillRule, other->fillRule};
  if (mode == 0 || mode == 2) pairs[n++] = {state->color[0], other->color[0]};
  if (mode == 1 || mode == 2) {
    pairs[n++] = {state->color[1], other->color[1]};
    pairs[n++] = {state->capStyle, other->capStyle};
    pairs[n++] = {state->joinStyle, other->joinStyle};
    pairs[n++] = {state->miterLimit, other->miterLimit};
    pairs[n++] = {state->strokeWidth, other->strokeWidth};
    pairs[n++] = {state->lineStyle, other->lineStyle};
  }
  pairs[n++] = {state->matrix, other->matrix};
  *equal = 0;
  for (size_t i = 0; i < n; ++i) {
    bool same = false;
    if (SameCommand(pairs[i].first, pairs[i].second, &same) != 0) return -1;
    if (!same) return 0;
  }
  *equal = 1;
  return 0;
}

// Equal means the same last drawing made under the same relevant settings and, for DrawPath, along
// the same path. The clip takes no part.
int32_t IMG_DrawingAttribute_EqualDrawing(IMG_DrawingAttribute* state, IMG_DrawingAttribute* other,
                                          uint8_t* equal) {
  if (!IMG_DrawingAttribute_IsValid(state) || !IMG_DrawingAttribute_IsValid(other) || !equal) return -1;
  *equal = 0;
  if (!state->drawing && !other->drawing) {
    *equal = 1;
    return 0;
  }
  if (!state->drawing || !other->drawing) return 0;
  bool same = false;
  if (SameCommand(state->drawing, other->drawing, &same) != 0) return -1;
  if (!same) return 0;
  if (state->drawing->kind == IMG_KIND_DRAW) {
    if (IMG_DrawingAttribute_EqualForDrawing(state, other, equal) != 0) return -1;
    // For drawings other than DrawPath the attribute result is final. For DrawPath it is withdrawn
    // until the saved paths agree too.
    if (!*equal || state->drawing->code != IMG_CODE_DRAW_PATH) return 0;
    *equal = 0;
    if (!state->savedPath && !other->savedPath) {
      *equal = 1;
      return 0;
    }
    // A path on one side only is a difference, not an error; equal is already 0.
    if (!state->savedPath || !other->savedPath) return 0;
    return IMG_PathCommandStorage_Equal(state->savedPath, other->savedPath, equal);
  }
  // For an image only the matrix counts; colours and stroke settings are ignored.
  if (SameCommand(state->matrix, other->matrix, &same) != 0) return -1;
  *equal = same;
  return 0;
}

bool IMG_DrawingAttribute_IsBlackWhitePattern(IMG_Context* job, const IMG_Command* command) {
  if (!IMG_Command_IsValid(command)) return false;
  if (command->code == IMG_CODE_SET_RASTER_PATTERN) {
    const auto* p = reinterpret_cast<const IMG_Command_SetRasterPattern*>(command);
    const IMG_RasterRecord& b = p->block;
    // Other colour spaces and depths are answered with false without looking at the pixels.
    if ((b.colorSpace != 0 && b.colorSpace != 1) || b.depth != 8) return false;
    // A temporary description that points at the pattern's own pixels; nothing is copied, so
    // nothing has to be freed.
    IMG_RopImage image{};
    image.job = job ? job : command->job;
    image.colorSpace = b.colorSpace;
    image.interleaved = b.order;
    image.depth = 8;
    image.width = b.width;
    image.height = b.height;
    image.data = p->data;
    image.dataSize = p->data ? b.dataSize : 0;
    uint8_t blackWhite = 0;
    // A failed check counts as not black and white.
    return IMG_RopData_IsBlackWhite(&image, &blackWhite) == 0 && blackWhite;
  }
  if (command->code == IMG_CODE_SET_MASK_PATTERN) {
    const IMG_MaskRecord& b = reinterpret_cast<const IMG_Command_SetMaskPattern*>(command)->block;
    if (b.transparent != 1) return false;
    const bool fgBlack = IsBlackColor(b.foregroundColorSpace, b.foreground);
    const bool bgBlack = IsBlackColor(b.backgroundColorSpace, b.background);
    const bool fgWhite = IsWhiteColor(b.foregroundColorSpace, b.foreground);
    const bool bgWhite = IsWhiteColor(b.backgroundColorSpace, b.background);
    // One colour must be black and the other white, in either order; black on black fails. The two
    // forms may differ: a form 1 foreground of 0xFF on a form 0 background of 0xFF, 0xFF, 0xFF
    // passes.
    return (fgBlack && bgWhite) || (fgWhite && bgBlack);
  }
  // Solid colours end here, so even plain black is not a black and white pattern.
  return false;
}

int32_t IMG_DrawingAttribute_IsBlack(IMG_DrawingAttribute* state, uint8_t* black) {
  return TestUsedSlots(state, black, [](IMG_Command* c) { return IMG_Command_IsBlackColor(c); });
}

int32_t IMG_DrawingAttribute_IsBlackWhitePatternColor(IMG_DrawingAttribute* state, uint8_t* blackWhite) {
  // Read before TestUsedSlots has checked the state, hence the null test.
  IMG_Context* job = state ? state->job : nullptr;
  return TestUsedSlots(state, blackWhite,
                       [job](IMG_Command* c) { return IMG_DrawingAttribute_IsBlackWhitePattern(job, c); });
}

int32_t IMG_DrawingAttribute_GetDrawMode(IMG_DrawingAttribute* state, int32_t* mode) {
  if (!IMG_DrawingAttribute_IsValid(state) || !mode) return -1;
  *mode = ValueOf(state->drawMode);
  return 0;
}

// Hands out the slot's command without adding a reference, so the pointer is the state's and may
// go away with the next Apply.
int32_t IMG_DrawingAttribute_GetColor(IMG_DrawingAttribute* state, int32_t slot, IMG_Command** command) {
  if (!IMG_DrawingAttribute_IsValid(state) || !command || (slot != 0 && slot != 1)) return -1;
  *command = state->color[slot];
  return 0;
}

// Gives 0 as long as no clip command has been applied or copied from the source.
int32_t IMG_DrawingAttribute_GetClipCode(IMG_DrawingAttribute* state, int32_t* code) {
  if (!IMG_DrawingAttribute_IsValid(state) || !code) return -1;
  *code = state->clipCode;
  return 0;
}
