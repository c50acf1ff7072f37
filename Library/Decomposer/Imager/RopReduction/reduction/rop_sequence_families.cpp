// The five pattern families: their tables, when each is complete and what
// each emits in place of the steps it matched.
#include <array>
#include <memory>

#include "Imager/RopReduction/recorded/recorded_state_commands.h"
#include "rop_reducer.h"
#include "rop_sequence.h"
#include "Imager/src/memory/img_memory.h"
#include "Imager/src/img_report.h"

namespace {

constexpr const char* kRopSequenceFile = "..\\..\\..\\..\\Library\\Decomposer\\Imager\\RopReduction\\IMG_RopSequence.c";

// Row words: mode, code, required, check 0 type and reference, check 1 type
// and reference, role, polarity.
constexpr int32_t D = IMG_ROLE_DRAWN, M = IMG_ROLE_MASK, PM = IMG_ROLE_PATTERN_MASK, N = IMG_ROLE_NO_OP;

constexpr IMG_RopStepRow k4Step[] = {
    {1, 0x66, 1, 1, -1, 0, -1, D, 1},
    {0, 13, 1, 1, -1, 5, -1, M, 2},
    {1, 0x66, 1, 3, 0, 0, -1, D, 1},
    {0, 15, 1, 4, 1, 0, -1, D, 2},
};

constexpr IMG_RopStepRow k3Step[] = {
    {0, 7, 1, 0, -1, 0, -1, D, 2},   {0, 11, 0, 0, -1, 0, -1, N, 2},
    {0, 13, 1, 1, -1, 5, -1, M, 2},  {0, 7, 1, 3, 0, 0, -1, D, 2},

    {0, 7, 1, 0, -1, 0, -1, D, 2},   {0, 11, 0, 0, -1, 0, -1, N, 2},
    {0, 9, 1, 1, -1, 5, -1, M, 2},   {0, 7, 1, 3, 0, 0, -1, D, 2},

    {0, 7, 1, 0, -1, 0, -1, D, 2},   {0, 11, 0, 0, -1, 0, -1, N, 2},
    {0, 9, 1, 2, -1, 5, -1, PM, 2},  {0, 7, 1, 3, 0, 0, -1, D, 2},

    {1, 0x66, 1, 0, -1, 0, -1, D, 2}, {0, 11, 0, 0, -1, 0, -1, N, 2},
    {0, 13, 1, 1, -1, 5, -1, M, 2},   {1, 0x66, 1, 3, 0, 0, -1, D, 2},

    {0, 7, 1, 0, -1, 0, -1, D, 2},   {0, 11, 0, 0, -1, 0, -1, N, 2},
    {1, 0x88, 1, 1, -1, 5, -1, M, 0}, {0, 7, 1, 3, 0, 0, -1, D, 2},

    {1, 0x66, 1, 0, -1, 0, -1, D, 2}, {0, 11, 0, 0, -1, 0, -1, N, 2},
    {1, 0x88, 1, 1, -1, 5, -1, M, 0}, {1, 0x66, 1, 3, 0, 0, -1, D, 2},
};

constexpr IMG_RopStepRow k2Step[] = {
    {1, 0x88, 1, 1, -1, 5, -1, M, 0}, {1, 0x66, 1, 4, 0, 0, -1, D, 2},
    {1, 0x88, 1, 1, -1, 5, -1, M, 0}, {1, 0xEE, 1, 4, 0, 0, -1, D, 2},
    {1, 0xEE, 1, 1, -1, 5, -1, M, 1}, {1, 0x88, 1, 4, 0, 0, -1, D, 2},
    {1, 0x22, 1, 1, -1, 5, -1, M, 1}, {1, 0xEE, 1, 4, 0, 0, -1, D, 2},
};

// Classes the drawn image must not have where the mask is white, and
// where it is black.
constexpr uint32_t k2StepPixelRules[4][2] = {{6, 0}, {6, 0}, {0, 5}, {0, 6}};

constexpr IMG_RopStepRow k1Step[] = {
    {1, 0x88, 1, 1, -1, 0, -1, D, 0},
    {1, 0xBB, 1, 1, -1, 0, -1, D, 0},
    {1, 0xB8, 1, 1, -1, 0, -1, D, 0},
    {1, 0xE2, 1, 1, -1, 0, -1, D, 1},
};

constexpr IMG_RopStepRow k1StepNoDraw[] = {
    {0, 11, 1, 0, -1, 0, -1, N, 2},
    {1, 0xAA, 1, 0, -1, 0, -1, N, 2},
};

// Execution masks.
constexpr uint8_t kColorAttribute = IMG_KIND_COLOR | IMG_KIND_ATTRIBUTE;
constexpr uint8_t kAllButRop = 254;
constexpr uint8_t kDrawnKinds = 62;  // colour, attributes, clip, drawing, image

// A converter chain that releases itself.
struct ConverterRef {
  IMG_CommandConverter* p = nullptr;
  ~ConverterRef() {
    if (p) IMG_CommandConverter_Release(p);
  }
  // Appends c behind the chain (or starts it); c's own reference is dropped.
  int32_t Add(IMG_CommandConverter* c) {
    if (!c) return -1;
    if (!p) {
      p = c;
      return 0;
    }
    const int32_t r = IMG_CommandConverter_Append(p, c);
    IMG_CommandConverter_Release(c);
    return r;
  }
};

// Replays a step of the candidate, every visited command consumed, with a
// clone of its start state for the converters.
int32_t ExecuteStep(IMG_RopSequence* c, IMG_CommandSequence* s, IMG_CommandFilter* f, uint8_t mask,
                    IMG_CommandConverter* converter, IMG_Command* stop) {
  IMG_DrawingAttribute* clone = IMG_DrawingAttribute_Clone(&s->startState);
  if (!clone) return -1;
  const IMG_CommandSequenceExecution e{mask, 0, clone, converter, stop};
  int32_t result = IMG_CommandSequence_Execute(s, f, &e);
  if (IMG_DrawingAttribute_Destroy(clone) != 0) result = -1;
  (void)c;
  return result;
}

// The mask step as a clip; its commands are consumed unless the drawn
// step's own clips need them again.
int32_t MaskAsClip(IMG_CommandSequence* mask, IMG_CommandSequence* drawn, IMG_CommandFilter* f, int32_t polarity) {
  return IMG_CommandSequence_ExecuteAsClip(mask, f, polarity, IMG_CommandSequence_HoldsClip(drawn) ? 0 : 1, nullptr);
}

int32_t Polarity(IMG_RopSequence* c, IMG_CommandSequence* s) {
  const IMG_RopStepRow* row = IMG_RopSequence_FindStepRow(c, s);
  return row ? row->polarity : -1;
}

// The colour in force at a step's first drawing: slot B unless the draw
// mode is 0 (fill). One reference for the caller.
IMG_Command* DrawingColor(IMG_CommandSequence* s) {
  IMG_CommandSequenceColors colors{};
  if (IMG_CommandSequence_GetColors(s, &colors) != 0) return nullptr;
  IMG_Command* keep = colors.kind != 0 ? colors.slotB : colors.slotA;
  IMG_Command* drop = keep == colors.slotA ? colors.slotB : colors.slotA;
  if (drop) IMG_Command_Release(drop);
  return keep;
}

// The colour operation of the solid-colour-to-pattern converter as the
// pattern-mask reduction needs it: the background of the mask pattern it
// sends is transparent, since where the mask step's pattern is white the
// literal run leaves the page as it was; an opaque background would paint
// it white.
int32_t TransparentPatternColor(IMG_CommandConverterScToPm* self, IMG_DrawingAttribute* state, int32_t slot,
                                IMG_CommandFilter* filter) {
  IMG_Command* color = nullptr;
  if (IMG_DrawingAttribute_GetColor(state, slot, &color) != 0 || !color || color->code != IMG_CODE_SET_SOLID_COLOR)
    return -1;
  IMG_Command* pattern =
      IMG_CommandConverterScToPm_BuildMaskPattern(self->base.job, color, self->pattern, self->polarity, slot);
  if (!pattern || pattern->code != IMG_CODE_SET_MASK_PATTERN) {
    if (pattern) IMG_Command_Release(pattern);
    return -1;
  }
  reinterpret_cast<IMG_Command_SetMaskPattern*>(pattern)->block.transparent = 1;
  const int32_t sent = pattern->execute(pattern, filter, 1);
  const int32_t released = IMG_Command_Release(pattern);
  return sent == 0 && released == 0 ? 0 : -1;
}

// ----------------------------------------------------------------------------
// Completeness.

int32_t Draws(IMG_RopSequence* c, int32_t roles, int32_t n, int32_t* count) {
  IMG_CommandSequence* s = nullptr;
  if (IMG_RopSequence_GetStep(c, roles, n, &s) != 0) return -1;
  *count = s ? s->drawCount : -1;
  return 0;
}

int32_t SameDrawCount(IMG_RopSequence* c, int32_t rolesA, int32_t nA, int32_t rolesB, int32_t nB, uint8_t* yes) {
  int32_t a = -1, b = -1;
  if (!yes || Draws(c, rolesA, nA, &a) != 0 || Draws(c, rolesB, nB, &b) != 0) return -1;
  *yes = a >= 0 && b >= 0 && a == b;
  return 0;
}

int32_t FirstStepClosed(IMG_RopSequence* c, uint8_t* yes) {
  if (!yes || !c->steps[0].sequence) return -1;
  *yes = c->steps[0].sequence->closed;
  return 0;
}

// ----------------------------------------------------------------------------
// Reductions.

int32_t ReduceNoDraw(IMG_RopSequence* c, IMG_CommandFilter*) {
  return IMG_CommandSequence_RemoveKinds(c->steps[0].sequence, 0xFF, nullptr);
}

int32_t Reduce1Step(IMG_RopSequence* c, IMG_CommandFilter* f) {
  IMG_CommandSequence* d = c->steps[0].sequence;
  const IMG_RopStepRow* row = c->steps[0].row;
  if (!d || IMG_CommandSequence_ResetRop(d, f) != 0) return -1;
  if (row->ropMode != 1 || row->polarity == 2) return -1;
  static constexpr uint8_t kBlack[3] = {0, 0, 0}, kWhite[3] = {255, 255, 255};
  const uint8_t* color = nullptr;
  switch (row->ropCode) {
    case 0x88:
      color = kBlack;
      break;
    case 0xBB:
      color = kWhite;
      break;
    case 0xB8:
    case 0xE2:
      break;
    default:
      return -1;
  }
  ConverterRef converter;
  if (converter.Add(IMG_CommandConverterDiToDm_Create(c->job, row->polarity, color ? 1 : 0, 0, color, 1)) != 0)
    return -1;
  return ExecuteStep(c, d, f, kDrawnKinds, converter.p, nullptr);
}

int32_t Reduce2Step(IMG_RopSequence* c, IMG_CommandFilter* f) {
  IMG_CommandSequence *m = nullptr, *d = nullptr;
  if (IMG_RopSequence_GetStep(c, IMG_ROLE_MASK, 1, &m) != 0 || IMG_RopSequence_GetStep(c, IMG_ROLE_DRAWN, 1, &d) != 0 ||
      !m || !d)
    return -1;
  const int32_t p = Polarity(c, m);
  if (p < 0 || p == 2) return -1;
  ConverterRef converter;
  if (IMG_CommandSequence_CreateClipConverter(d, m, p, &converter.p) != 0) return -1;
  if (IMG_CommandSequence_ResetRop(d, f) != 0 || IMG_CommandSequence_ReplayState(d, f, IMG_KIND_CLIP) != 0 ||
      f->SaveClip(f) != 0 || MaskAsClip(m, d, f, p) != 0 || IMG_CommandSequence_ReplayState(d, f, kColorAttribute) != 0 ||
      ExecuteStep(c, d, f, kDrawnKinds, converter.p, c->stop) != 0 || IMG_RopSequence_DropSequence(c, m) != 0 ||
      f->RestoreClip(f) != 0)
    return -1;
  return 0;
}

int32_t Reduce3Step(IMG_RopSequence* c, IMG_CommandFilter* f) {
  IMG_CommandSequence *first = nullptr, *noOp = nullptr, *m = nullptr, *s = nullptr;
  if (IMG_RopSequence_GetStep(c, IMG_ROLE_DRAWN, 1, &first) != 0 ||
      IMG_RopSequence_GetStep(c, IMG_ROLE_NO_OP, 1, &noOp) != 0 ||
      IMG_RopSequence_GetStep(c, IMG_ROLE_MASK | IMG_ROLE_PATTERN_MASK, 1, &m) != 0 ||
      IMG_RopSequence_GetStep(c, IMG_ROLE_DRAWN, 2, &s) != 0 || !first || !m || !s)
    return -1;
  const int32_t p = Polarity(c, m);
  if (p < 0 || (m->ropMode == 1 && p == 2)) return -1;
  ConverterRef converter;
  if (IMG_CommandSequence_CreateClipConverter(s, m, p, &converter.p) != 0) return -1;
  const IMG_RopStepRow* maskRow = IMG_RopSequence_FindStepRow(c, m);
  if (maskRow->role == IMG_ROLE_PATTERN_MASK) {
    // The drawn colour becomes a mask pattern of the mask step's pattern.
    IMG_Command* pattern = DrawingColor(m);
    if (!pattern) return -1;
    IMG_CommandConverter* toPattern = IMG_CommandConverterScToPm_Create(c->job, pattern, p == 1 ? 1 : 0);
    IMG_Command_Release(pattern);
    if (toPattern)
      reinterpret_cast<IMG_CommandConverterScToPm*>(toPattern)->colorOperation = TransparentPatternColor;
    if (converter.Add(toPattern) != 0) return -1;
  }
  if (IMG_CommandSequence_ResetRop(first, f) != 0 || IMG_RopSequence_DropSequence(c, first) != 0) return -1;
  if (noOp && IMG_RopSequence_DropSequence(c, noOp) != 0) return -1;
  if (IMG_CommandSequence_ReplayState(m, f, kColorAttribute) != 0 || IMG_CommandSequence_ReplayState(s, f, IMG_KIND_CLIP) != 0 ||
      f->SaveClip(f) != 0 || MaskAsClip(m, s, f, p) != 0 || IMG_CommandSequence_ReplayState(s, f, kColorAttribute) != 0 ||
      ExecuteStep(c, s, f, kDrawnKinds, converter.p, c->stop) != 0 || IMG_RopSequence_DropSequence(c, m) != 0 ||
      f->RestoreClip(f) != 0)
    return -1;
  return 0;
}

int32_t Reduce4Step(IMG_RopSequence* c, IMG_CommandFilter* f) {
  IMG_CommandSequence *first = nullptr, *m = nullptr, *s = nullptr, *l = nullptr;
  if (IMG_RopSequence_GetStep(c, IMG_ROLE_DRAWN, 1, &first) != 0 || IMG_RopSequence_GetStep(c, IMG_ROLE_MASK, 1, &m) != 0 ||
      IMG_RopSequence_GetStep(c, IMG_ROLE_DRAWN, 2, &s) != 0 || IMG_RopSequence_GetStep(c, IMG_ROLE_DRAWN, 3, &l) != 0 ||
      !first || !m || !s || !l)
    return -1;
  const int32_t p = Polarity(c, m);
  ConverterRef converter;
  if (IMG_CommandSequence_CreateClipConverter(s, m, p, &converter.p) != 0) return -1;
  IMG_Command* color = DrawingColor(l);
  if (!color) return -1;
  if (color->code != IMG_CODE_SET_SOLID_COLOR) {
    IMG_Command_Release(color);
    return -1;
  }
  const auto* solid = reinterpret_cast<const IMG_Command_SetSolidColor*>(color);
  // Black pixels of the image take the merge colour, white ones stay white.
  IMG_CommandConverter* twoColor = IMG_CommandConverterDiColor_Create(c->job, solid->color.form, solid->color.bytes, 0);
  IMG_Command_Release(color);
  if (converter.Add(twoColor) != 0) return -1;
  if (IMG_CommandSequence_ResetRop(first, f) != 0 || IMG_RopSequence_DropSequence(c, first) != 0 ||
      IMG_CommandSequence_ReplayState(m, f, kColorAttribute | IMG_KIND_CLIP) != 0 ||
      IMG_CommandSequence_ReplayState(s, f, IMG_KIND_CLIP) != 0 || f->SaveClip(f) != 0 || MaskAsClip(m, s, f, p) != 0 ||
      IMG_CommandSequence_ReplayState(s, f, kColorAttribute) != 0 ||
      ExecuteStep(c, s, f, kAllButRop, converter.p, c->stop) != 0 || IMG_RopSequence_DropSequence(c, m) != 0 ||
      f->RestoreClip(f) != 0 || IMG_RopSequence_DropSequence(c, s) != 0)
    return -1;
  return 0;
}

// ----------------------------------------------------------------------------
// Creation.

struct Family {
  const char* name;
  int32_t code;
  const IMG_RopStepRow* table;
  int32_t rows;
  int32_t patterns;
  int32_t (*isComplete)(IMG_RopSequence*, uint8_t*);
  int32_t (*reduce)(IMG_RopSequence*, IMG_CommandFilter*);
  const uint32_t* (*patternInfo)(IMG_RopSequence*);
};

int32_t DestroyCandidate(IMG_RopSequence* c) {
  const int32_t result = IMG_RopSequence_Term(c);
  IMG_Memory_Free(c->job->memory, c);
  return result;
}

IMG_RopSequence* Create(const Family& family, IMG_Context* job, int32_t pattern, IMG_RopReducer* reducer,
                        IMG_CommandSequence* sequence) {
  if (!job || !job->memory || pattern < 0 || pattern >= family.patterns) return nullptr;
  auto* c = static_cast<IMG_RopSequence*>(IMG_Memory_Alloc(job->memory, sizeof(IMG_RopSequence)));
  if (!c) {
    velgfx::imager::ReportAllocation(job, family.name, kRopSequenceFile, __LINE__);
    return nullptr;
  }
  if (IMG_RopSequence_Init(c, job, family.code, reducer, family.table + pattern * family.rows, family.rows, pattern,
                           sequence) != 0) {
    IMG_Memory_Free(job->memory, c);
    return nullptr;
  }
  c->destroy = DestroyCandidate;
  c->reduce = family.reduce;
  c->isComplete = family.isComplete;
  if (family.patternInfo) c->patternInfo = family.patternInfo;
  return c;
}

int32_t CreateAll(const Family& family, IMG_Context* job, IMG_RopReducer* reducer, IMG_CommandSequence* sequence,
                  IMG_RopSequence** out, int32_t capacity) {
  if (!out || !IMG_CommandSequence_IsValid(sequence)) return 0;
  int32_t made = 0;
  for (int32_t p = 0; p < family.patterns && made < capacity; ++p) {
    const IMG_RopStepRow* row = family.table + p * family.rows;
    if (row->ropMode != sequence->ropMode || row->ropCode != sequence->ropCode) continue;
    if (IMG_RopSequence* c = Create(family, job, p, reducer, sequence)) out[made++] = c;
  }
  return made;
}

const uint32_t* PixelRule(IMG_RopSequence* c) { return k2StepPixelRules[c->pattern]; }

int32_t Complete4(IMG_RopSequence* c, uint8_t* yes) { return SameDrawCount(c, IMG_ROLE_MASK, 1, IMG_ROLE_DRAWN, 3, yes); }
int32_t Complete3(IMG_RopSequence* c, uint8_t* yes) { return SameDrawCount(c, IMG_ROLE_DRAWN, 1, IMG_ROLE_DRAWN, 2, yes); }
int32_t Complete2(IMG_RopSequence* c, uint8_t* yes) { return SameDrawCount(c, IMG_ROLE_MASK, 1, IMG_ROLE_DRAWN, 1, yes); }

const Family k4{"IMG_RopSequence4Step", IMG_FAMILY_4STEP, k4Step, 4, 1, Complete4, Reduce4Step, nullptr};
const Family k3{"IMG_RopSequence3Step", IMG_FAMILY_3STEP, k3Step, 4, 6, Complete3, Reduce3Step, nullptr};
const Family k2{"IMG_RopSequence2Step", IMG_FAMILY_2STEP, k2Step, 2, 4, Complete2, Reduce2Step, PixelRule};
const Family k1{"IMG_RopSequence1Step", IMG_FAMILY_1STEP, k1Step, 1, 4, FirstStepClosed, Reduce1Step, nullptr};
const Family k0{"IMG_RopSequence1StepNoDraw", IMG_FAMILY_1STEP_NO_DRAW, k1StepNoDraw, 1, 2, FirstStepClosed,
                ReduceNoDraw, nullptr};

}  // namespace

#define IMG_ROP_FAMILY_DEFINE(Family, fam)                                                                        \
  bool IMG_RopSequence##Family##_IsFirstRop(int32_t mode, int32_t code) {                                          \
    return IMG_RopSequence_IsFirstRop(fam.table, fam.rows, fam.patterns, mode, code);                        \
  }                                                                                                                \
  IMG_RopSequence* IMG_RopSequence##Family##_Create(IMG_Context* job, int32_t pattern, IMG_RopReducer* reducer,    \
                                                    IMG_CommandSequence* sequence) {                                 \
    return Create(fam, job, pattern, reducer, sequence);                                                         \
  }                                                                                                                \
  int32_t IMG_RopSequence##Family##_CreateAll(IMG_Context* job, IMG_RopReducer* reducer,                          \
                                              IMG_CommandSequence* sequence, IMG_RopSequence** out,                \
                                              int32_t capacity) {                                                  \
    return CreateAll(fam, job, reducer, sequence, out, capacity);                                                \
  }                                                                                                                \
  int32_t IMG_RopSequence##Family##_IsComplete(IMG_RopSequence* c, uint8_t* yes) { return fam.isComplete(c, yes); } \
  int32_t IMG_RopSequence##Family##_Reduce(IMG_RopSequence* c, IMG_CommandFilter* f) { return fam.reduce(c, f); } \
  int32_t IMG_RopSequence##Family##_Destroy(IMG_RopSequence* c) { return IMG_RopSequence_Destroy(c); }

IMG_ROP_FAMILY_DEFINE(4Step, k4)
IMG_ROP_FAMILY_DEFINE(3Step, k3)
IMG_ROP_FAMILY_DEFINE(2Step, k2)
IMG_ROP_FAMILY_DEFINE(1Step, k1)
IMG_ROP_FAMILY_DEFINE(1StepNoDraw, k0)
