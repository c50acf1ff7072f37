// The command checks: one frame (reference count, cached verdict, an
// iterator over the watched sequence and, for two-sequence checks, one over
// the reference) and six tests.
#include "command_check.h"

#include "Imager/RopReduction/recorded/recorded_draw_commands.h"
#include "Imager/RopReduction/reduction/rop_image.h"
#include "Imager/RopReduction/reduction/rop_memory.h"

using namespace velgfx::rop;

namespace {

// A mask with every bit set, so Evaluate steps through commands of any kind, whereas the reference
// is stepped with the drawing mask below.
constexpr uint8_t kAnyKind = 255;
constexpr uint8_t kDrawingKinds = IMG_KIND_DRAW | IMG_KIND_IMAGE;

// Compares the kind for equality with one of two values, rather than testing it against the mask.
bool IsDrawingKind(const IMG_Command* c) { return c->kind == IMG_KIND_DRAW || c->kind == IMG_KIND_IMAGE; }

// The cast needs the base check to be the first field and the check to have been made by PairInit;
// nothing tests this at run time. Single() has the same need for checks made by SingleInit.
IMG_CommandCheckPair* Pair(IMG_CommandCheck* check) { return reinterpret_cast<IMG_CommandCheckPair*>(check); }
IMG_CommandCheckSingle* Single(IMG_CommandCheck* check) { return reinterpret_cast<IMG_CommandCheckSingle*>(check); }

int32_t Pass(IMG_CommandCheckResult* result, IMG_Command* command) {
  return IMG_CommandCheck_SetResult(result, 1, command, nullptr);
}
int32_t Fail(IMG_CommandCheckResult* result, IMG_Command* command, const char* message) {
  return IMG_CommandCheck_SetResult(result, 0, command, message);
}

// ----- test frames

int32_t SingleTest(IMG_CommandCheck* check, IMG_Command* command, IMG_CommandCheckResult* result) {
  // The return value tells whether the test could run; the verdict travels in the result. Zero
  // therefore does not mean that the command passed.
  if (!check || !command || !result || !check->specific.single) return -1;
  // Commands that draw nothing pass here, so the specific tests see just graphics and image
  // commands.
  if (!IsDrawingKind(command)) return Pass(result, command);
  return check->specific.single(check, command, result);
}

// Pairs the drawing commands of both sequences by position. If the watched sequence is clip, A, B
// and the reference is X, Y, the clip passes without moving the reference, then A meets X and B
// meets Y. Moving the reference for a command that is not a drawing would shift every later pair.
int32_t PairTest(IMG_CommandCheck* check, IMG_Command* command, IMG_CommandCheckResult* result) {
  if (!check || !command || !result || !check->specific.pair) return -1;
  IMG_CommandCheckPair* pair = Pair(check);
  IMG_Command* picked = nullptr;
  // Picking comes before the reference advances, because PickShared searches ahead from the
  // reference's present position.
  if (pair->pick(check, command, &picked) != 0 || !picked) return -1;
  if (!IsDrawingKind(picked)) return Pass(result, picked);
  IMG_Command* reference = nullptr;
  // A reference that cannot be advanced or read is an error, not a failed verdict, so Evaluate
  // leaves its cache as it was.
  if (IMG_CommandIterator_Next(&pair->reference, kDrawingKinds) != 0 ||
      IMG_CommandIterator_Get(&pair->reference, &reference) != 0) {
    return -1;
  }
  return check->specific.pair(check, picked, reference, result);
}

int32_t PickItself(IMG_CommandCheck*, IMG_Command* command, IMG_Command** picked) {
  *picked = command;
  return 0;
}

// An equal command ahead in the reference becomes this step's command too.
int32_t PickShared(IMG_CommandCheck* check, IMG_Command* command, IMG_Command** picked) {
  IMG_Command* found = nullptr;
  // Finding nothing is not an error: the command then stays as it is and EqualityTest decides.
  if (IMG_CommandIterator_FindEqualAhead(&Pair(check)->reference, command, kDrawingKinds, &found) != 0) return -1;
  // If the very same object is found, it is shared already and nothing has to be replaced.
  if (found && found != command) {
    // The watched sequence is changed before picked is set. The verdict is then stored with the
    // picked command, the pointer that Evaluate later compares with the newest one.
    if (IMG_CommandIterator_ShareCommand(&check->iterator, found) != 0) return -1;
    *picked = found;
    return 0;
  }
  *picked = command;
  return 0;
}

// ----- specific tests

int32_t ClipUsageTest(IMG_CommandCheck* check, IMG_Command* command, IMG_CommandCheckResult* result) {
  int32_t code = 0;
  // The verdict rests on the clip code at the iterator's position, not on the command, which is
  // just stored in the result. That position must therefore be the command under test, as it is
  // after Evaluate's step.
  if (IMG_CommandIterator_GetClipCode(&check->iterator, &code) != 0) return -1;
  switch (code) {
    case 0:
    case IMG_CODE_INIT_CLIP: return Pass(result, command);
    case IMG_CODE_SET_RECTANGLE_CLIP: return Fail(result, command, "SetRectangleClip used");
    case IMG_CODE_CLIP_PATH: return Fail(result, command, "ClipPath used");
    default: return Fail(result, command, "Unknown clip command used");
  }
}

int32_t ImageColorTest(IMG_CommandCheck* check, IMG_Command* command, IMG_CommandCheckResult* result) {
  // The frame lets both drawing kinds through, so a graphics command can arrive here; it gives an
  // error rather than a failed verdict.
  if (command->kind != IMG_KIND_IMAGE) return -1;
  IMG_RopImage image;
  uint8_t blackWhite = 0;
  if (IMG_CommandImage_Describe(check->job, command, &image) != 0 ||
      IMG_RopData_IsBlackWhite(&image, &blackWhite) != 0) {
    return -1;
  }
  return blackWhite ? Pass(result, command) : Fail(result, command, "Image Color Not BW");
}

int32_t GraphicsColorTest(IMG_CommandCheck* check, IMG_Command* command, IMG_CommandCheckResult* result) {
  if (command->kind != IMG_KIND_DRAW) return -1;
  uint8_t ok = 0;
  // Mode 0 asks for black, and mode 1 asks the iterator about a black and white pattern colour;
  // the creator admits no other mode.
  if (Single(check)->parameter == 0) {
    if (IMG_CommandIterator_IsBlack(&check->iterator, &ok) != 0) return -1;
    return ok ? Pass(result, command) : Fail(result, command, "Graphics Color Not Black");
  }
  if (IMG_CommandIterator_IsBlackWhitePatternColor(&check->iterator, &ok) != 0) return -1;
  return ok ? Pass(result, command) : Fail(result, command, "Graphics Color Not BW Pattern");
}

int32_t EqualityTest(IMG_CommandCheck* check, IMG_Command* command, IMG_Command*, IMG_CommandCheckResult* result) {
  uint8_t equal = 0;
  // Compares what the two iterators stand on rather than the two command pointers, so it relies on
  // PairTest having just advanced the reference.
  if (IMG_CommandIterator_EqualDrawing(&check->iterator, &Pair(check)->reference, &equal) != 0) return -1;
  return equal ? Pass(result, command) : Fail(result, command, "Command Not Equal");
}

int32_t GraphicsShapeTest(IMG_CommandCheck*, IMG_Command* command, IMG_Command* reference,
                          IMG_CommandCheckResult* result) {
  uint8_t equal = 0;
  // Here the commands are compared directly through the watched command's own function, without
  // the state held by the iterators.
  if (!reference || command->compare(command, reference, &equal) != 0) return -1;
  return equal ? Pass(result, command) : Fail(result, command, "Grapchis Shape Not Equal");
}

int32_t ImageShapeTest(IMG_CommandCheck* check, IMG_Command* command, IMG_Command* reference,
                       IMG_CommandCheckResult* result) {
  if (!reference) return Fail(result, command, "Image Shape Command Size Not Equal");
  IMG_RopImage watched, mask;
  if (IMG_CommandImage_Describe(check->job, command, &watched) != 0 ||
      IMG_CommandImage_Describe(check->job, reference, &mask) != 0) {
    return -1;
  }
  // Sizes are settled first, so images of different dimensions get their own message and their
  // pixels are not related at all.
  if (watched.width != mask.width || watched.height != mask.height) {
    return Fail(result, command, "Image Shape Size Not Equal");
  }
  uint8_t usable = 0;
  uint32_t classes[2] = {0, 0};
  // The argument order matters: the reference is the mask and comes first, and the two class words
  // are matched by index with the two words of the rule.
  if (IMG_RopData_RelateImages(&mask, &watched, &usable, classes) != 0) return -1;
  const uint32_t* rule = reinterpret_cast<IMG_CommandCheckImageShapeEquality*>(check)->pixelRule;
  // The rule lists forbidden classes. With a rule of {1, 2}, classes {2, 0} pass because neither
  // word shares a bit with its rule, while {1, 0} fails on the first word. An unusable relation
  // fails whatever the classes are.
  if (usable && !(classes[0] & rule[0]) && !(classes[1] & rule[1])) return Pass(result, command);
  return Fail(result, command, "Image Shape Pixel Map Not Equal");
}

// ----- compare, destroy

int32_t CompareCurrent(IMG_CommandCheck* check, IMG_CommandCheck* other, uint8_t* equal) {
  if (!check || !other || !equal) return -1;
  // Different kinds are unequal without being an error. Leaving early also keeps the parameter and
  // reference casts away from a check of another layout.
  if (check->kind != other->kind) {
    *equal = 0;
    return 0;
  }
  if (IMG_CommandIterator_Equal(&check->iterator, &other->iterator, equal) != 0) return -1;
  // The parameter is compared for graphics colour alone, the one single-sequence check whose
  // creator accepts more than one value.
  if (*equal && check->kind == IMG_CHECK_GRAPHICS_COLOR) {
    *equal = Single(check)->parameter == Single(other)->parameter;
  }
  return 0;
}

int32_t ComparePair(IMG_CommandCheck* check, IMG_CommandCheck* other, uint8_t* equal) {
  if (!check || !other || !equal) return -1;
  if (check->kind != other->kind) {
    *equal = 0;
    return 0;
  }
  if (IMG_CommandIterator_Equal(&check->iterator, &other->iterator, equal) != 0) return -1;
  // The reference iterators are compared just when the watched ones match; that second answer then
  // overwrites equal.
  if (!*equal) return 0;
  return IMG_CommandIterator_Equal(&Pair(check)->reference, &Pair(other)->reference, equal);
}

int32_t TermSingle(IMG_CommandCheck* check) {
  // Refuses to run while someone still holds the check. Release lowers the count to 0 before
  // calling destroy, so calling this on a newly created check fails.
  if (!check || check->referenceCount != 0) return -1;
  const int32_t result = IMG_CommandIterator_Term(&check->iterator);
  Free(check->job, check);
  return result;
}

int32_t TermPair(IMG_CommandCheck* check) {
  if (!check || check->referenceCount != 0) return -1;
  int32_t result = IMG_CommandIterator_Term(&check->iterator);
  // The second iterator is ended even if the first reported an error. The record is freed in
  // either case, so the check must not be used again after an error from here.
  if (IMG_CommandIterator_Term(&Pair(check)->reference) != 0) result = -1;
  Free(check->job, check);
  return result;
}

// ----- creation

template <typename T>
T* SingleInit(IMG_Context* job, IMG_CommandSequence* sequence, const char* name, IMG_CommandCheckKind kind,
              IMG_CommandCheckSingleTest test, int line) {
  // The line argument comes from the public creator, so the allocation is recorded with that
  // creator's position and not this template's.
  if (!job || !sequence) return nullptr;
  T* check = NewRecord<T>(job, name, kCheckFile, line);
  if (!check) return nullptr;
  // T must begin with the base check, since the record is filled in through this cast.
  IMG_CommandCheck& base = *reinterpret_cast<IMG_CommandCheck*>(check);
  if (IMG_CommandIterator_Init(sequence, &base.iterator) != 0) {
    Free(job, check);
    return nullptr;
  }
  base.compare = CompareCurrent;
  base.destroy = TermSingle;
  base.test = SingleTest;
  base.job = job;
  // The empty cache holds a passing verdict but a null command, and Evaluate ignores the cache
  // unless a non-null newest command matches it. The first evaluation therefore runs the test.
  base.cached = {1, nullptr, nullptr};
  base.kind = kind;
  // The caller receives this one reference and gives it up through IMG_RefObject_Release.
  base.referenceCount = 1;
  base.specific.single = test;
  return check;
}

// Does for two sequences what SingleInit does for one. Both iterators must be ready before the
// check is handed out, since TermPair ends both without asking which of them was set up.
template <typename T>
T* PairInit(IMG_Context* job, IMG_CommandSequence* sequence, IMG_CommandSequence* reference, const char* name,
            IMG_CommandCheckKind kind, IMG_CommandCheckPairTest test, int line) {
  if (!job || !sequence || !reference) return nullptr;
  T* check = NewRecord<T>(job, name, kCheckFile, line);
  if (!check) return nullptr;
  IMG_CommandCheckPair& pair = *reinterpret_cast<IMG_CommandCheckPair*>(check);
  IMG_CommandCheck& base = pair.base;
  if (IMG_CommandIterator_Init(sequence, &base.iterator) != 0) {
    Free(job, check);
    return nullptr;
  }
  if (IMG_CommandIterator_Init(reference, &pair.reference) != 0) {
    // Undoes the steps in reverse: the first iterator is ended before the record that contains it
    // is freed.
    IMG_CommandIterator_Term(&base.iterator);
    Free(job, check);
    return nullptr;
  }
  base.compare = ComparePair;
  base.destroy = TermPair;
  base.test = PairTest;
  base.job = job;
  base.cached = {1, nullptr, nullptr};
  base.kind = kind;
  base.referenceCount = 1;
  base.specific.pair = test;
  // The default judges the command as it stands; the equality creator replaces this choice
  // afterwards.
  pair.pick = PickItself;
  return check;
}

}  // namespace

IMG_CommandCheck* IMG_CommandCheckGraphicsColor_Create(IMG_Context* job, IMG_CommandSequence* sequence,
                                                       int32_t mode) {
  // Other modes are refused before anything is allocated, because GraphicsColorTest would treat
  // any nonzero value as the pattern mode.
  if (mode != 0 && mode != 1) return nullptr;
  auto* c = SingleInit<IMG_CommandCheckSingle>(job, sequence, "IMG_CommandCheckGraphicsColor",
                                               IMG_CHECK_GRAPHICS_COLOR, GraphicsColorTest, __LINE__);
  if (!c) return nullptr;
  c->parameter = mode;
  return &c->base;
}

IMG_CommandCheck* IMG_CommandCheckImageColor_Create(IMG_Context* job, IMG_CommandSequence* sequence, int32_t flag) {
  if (flag != 0) return nullptr;
  auto* c = SingleInit<IMG_CommandCheckSingle>(job, sequence, "IMG_CommandCheckImageColor", IMG_CHECK_IMAGE_COLOR,
                                               ImageColorTest, __LINE__);
  if (!c) return nullptr;
  c->parameter = flag;
  return &c->base;
}

IMG_CommandCheck* IMG_CommandCheckClipUsage_Create(IMG_Context* job, IMG_CommandSequence* sequence) {
  auto* c = SingleInit<IMG_CommandCheckSingle>(job, sequence, "IMG_CommandCheckClipUsage", IMG_CHECK_CLIP_USAGE,
                                               ClipUsageTest, __LINE__);
  return c ? &c->base : nullptr;
}

IMG_CommandCheck* IMG_CommandCheckGraphicsShapeEquality_Create(IMG_Context* job, IMG_CommandSequence* sequence,
                                                               IMG_CommandSequence* reference) {
  auto* c = PairInit<IMG_CommandCheckPair>(job, sequence, reference, "IMG_CommandCheckGraphicsShapeEquality",
                                           IMG_CHECK_GRAPHICS_SHAPE_EQUALITY, GraphicsShapeTest, __LINE__);
  return c ? &c->base : nullptr;
}

IMG_CommandCheck* IMG_CommandCheckImageShapeEquality_Create(IMG_Context* job, IMG_CommandSequence* sequence,
                                                            IMG_CommandSequence* reference,
                                                            const uint32_t* pixelRule) {
  if (!pixelRule) return nullptr;
  auto* c = PairInit<IMG_CommandCheckImageShapeEquality>(job, sequence, reference,
                                                         "IMG_CommandCheckImageShapeEquality",
                                                         IMG_CHECK_IMAGE_SHAPE_EQUALITY, ImageShapeTest, __LINE__);
  if (!c) return nullptr;
  // The pointer is kept and the rule is not copied. The caller's two words must stay alive and
  // unchanged for as long as the check can be evaluated.
  c->pixelRule = pixelRule;
  return &c->pair.base;
}

IMG_CommandCheck* IMG_CommandCheckEquality_Create(IMG_Context* job, IMG_CommandSequence* sequence,
                                                  IMG_CommandSequence* reference) {
  auto* c = PairInit<IMG_CommandCheckPair>(job, sequence, reference, "IMG_CommandCheckEquality", IMG_CHECK_EQUALITY,
                                           EqualityTest, __LINE__);
  if (!c) return nullptr;
  // Equality is the one check that may replace a watched command by its equal from the reference,
  // so evaluating it can alter the watched sequence.
  c->pick = PickShared;
  return &c->base;
}

// The message is stored as a pointer, so it must outlive the result; the messages passed in here
// are string literals.
int32_t IMG_CommandCheck_SetResult(IMG_CommandCheckResult* result, uint8_t verdict, IMG_Command* command,
                                   const char* message) {
  if (!result) return -1;
  *result = {verdict, command, message};
  return 0;
}

// Judges one step of the watched sequence. When command A is newest, the first call advances,
// tests A and caches the verdict, and a second call returns the cached copy without moving. Once B
// is newest, the next call advances again. A call advances at most once, so it should follow each
// added command to keep pace with the sequence.
int32_t IMG_CommandCheck_Evaluate(IMG_CommandCheck* check, IMG_CommandCheckResult* result) {
  if (!check || !check->job || !check->test || !result) return -1;
  IMG_Command* newest = nullptr;
  if (IMG_CommandIterator_GetListCurrent(&check->iterator, &newest) != 0) return -1;
  if (newest && check->cached.command == newest) {
    *result = check->cached;
    return 0;
  }
  IMG_Command* command = nullptr;
  if (IMG_CommandIterator_Next(&check->iterator, kAnyKind) != 0 ||
      IMG_CommandIterator_Get(&check->iterator, &command) != 0 || !command) {
    return -1;
  }
  // The test writes to a local result, so an error leaves both the cache and the caller's result
  // untouched. The iterator has already moved by then and is not moved back.
  IMG_CommandCheckResult fresh{1, nullptr, nullptr};
  if (check->test(check, command, &fresh) != 0) return -1;
  check->cached = fresh;
  *result = fresh;
  return 0;
}

// Makes the holder share a check. The holder takes a reference of its own and the caller keeps the
// one it had: a new check has count 1, has 2 after Assign, and drops to 1 when the creator
// releases it. A null check empties the holder.
int32_t IMG_CommandCheck_Assign(IMG_CommandCheck** holder, IMG_CommandCheck* check) {
  if (!holder) return -1;
  IMG_CommandCheck* old = *holder;
  // Assigning the same check again leaves the count alone.
  if (old == check) return 0;
  if (old && old->referenceCount <= 0) return -1;
  // The new reference is taken before the old check is released, so the new check survives even if
  // the old one's destruction gives up a reference to it. An error returned by that release does
  // not undo the assignment.
  if (check) ++check->referenceCount;
  *holder = check;
  return old ? IMG_RefObject_Release(old) : 0;
}

int32_t IMG_RefObject_Release(IMG_CommandCheck* check) {
  if (!check || check->referenceCount <= 0) return -1;
  // The count must reach 0 before destroy is called, because TermSingle and TermPair refuse any
  // other value. After this branch the pointer must not be used again.
  if (--check->referenceCount == 0) return check->destroy ? check->destroy(check) : -1;
  return 0;
}
