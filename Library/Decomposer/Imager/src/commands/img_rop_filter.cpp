// The first filter of every page's chain. While a raster operation that can
// start a reducible run is in force it records the commands for the ROP
// reducer instead of passing them on; the reducer sends downstream either
// an equivalent plain drawing or the recorded commands unchanged. With plain
// copy ROPs the filter is transparent. Its own drawing state follows every
// path, clip and state command that passes, whatever the mode.
#include <cstring>

#include "Imager/RopReduction/commands/drawing_attribute.h"
#include "Imager/RopReduction/recorded/recorded_draw_commands.h"
#include "Imager/RopReduction/recorded/recorded_state_commands.h"
#include "Imager/RopReduction/reduction/rop_reducer.h"
#include "img_command_filter.h"
#include "Imager/src/memory/img_memory.h"
#include "Imager/src/img_report.h"

namespace {

// SetRopMode starts a recording and Feed ends it. A reduction leaves kPending: the ROP still
// holds, but no reducer exists until the next recordable command arrives. SetRopMode, Pending,
// FlushSelf and ShowPage all leave that mode again, so a reducer is not built for a run that gets
// no commands.
enum Mode : int32_t { kPassThrough = 0, kRecording = 1, kPending = 2 };

// base has to stay the first member: Self casts the IMG_CommandFilter pointer straight to
// RopFilter, and Destroy frees the whole object through that same pointer.
struct RopFilter {
  IMG_CommandFilter base;
  // The ROP last given to SetRopMode. Pending reads the pair to start another run under the same
  // ROP, so SetRopMode stores it before doing anything else.
  int32_t ropKind;
  int32_t ropCode;
  int32_t mode;
  IMG_DrawingAttribute* state;  // none when it could not be made
  IMG_RopReducer* reducer;      // in mode 1 only
};

RopFilter* Self(IMG_CommandFilter* f) { return reinterpret_cast<RopFilter*>(f); }
// Operations return -1 when this is false, before they touch f->next or f->context.
bool Ready(IMG_CommandFilter* f) { return f && f->context && f->next; }
IMG_CommandFilter* Next(RopFilter* self) { return self->base.next; }

// A reducer for a candidate ROP, on a clone of the filter's state; the
// report for a ROP that is neither a candidate nor a plain copy.
IMG_RopReducer* StartReducer(RopFilter* self, int32_t kind, int32_t code) {
  IMG_CommandFilter& f = self->base;
  // Null is the answer in several cases: a plain copy, an unsupported ROP, no state, or no memory
  // for the clone. Callers treat them alike and fall back to kPassThrough; the unsupported ROP
  // alone is reported here.
  if (!IMG_RopReducer_IsCandidateRop(kind, code)) {
    if (!IMG_IsPlainCopy(kind, code))
      IMG_Context_Report(f.context, "%4d:%s %3d Unsupported\n", f.pageNumber, kind == 0 ? "R2" : "R3", code);
    return nullptr;
  }
  if (!self->state) return nullptr;
  // The run needs the state as it was at its start, while the filter's own state moves on with
  // every tracked command. Sharing one object would let later commands change the start state of
  // the run.
  IMG_DrawingAttribute* clone = IMG_DrawingAttribute_Clone(self->state);
  if (!clone) return nullptr;
  return IMG_RopReducer_Create(f.context, clone, f.pageNumber, kind, code);
}

// Carries out the start that Feed put off after a reduction. Recorded and Tracked call it before
// they look at the mode, so afterwards they have just two modes to tell apart. In Tracked it also
// has to precede Apply: the clone must not yet contain the command that is about to be fed to the
// new reducer.
void Pending(RopFilter* self) {
  if (self->mode != kPending) return;
  self->reducer = StartReducer(self, self->ropKind, self->ropCode);
  self->mode = self->reducer ? kRecording : kPassThrough;
}

// Takes the reducer out of use and sets the mode that follows. The pointer is cleared even when
// the destroy call fails, so the filter's Destroy does not destroy the same reducer twice. The
// result is handed back for the caller to combine with its own.
int32_t EndReducer(RopFilter* self, int32_t mode) {
  const int32_t result = IMG_RopReducer_Destroy(self->reducer);
  self->reducer = nullptr;
  self->mode = mode;
  return result;
}

// Hands one command to the reducer and acts on its verdict. Neither Feed nor its callers release
// the command afterwards, so they must not use it once AddCommand has been called. Next(self) goes
// along because the reducer may send its output downstream during this call.
int32_t Feed(RopFilter* self, IMG_Command* command) {
  int32_t verdict = IMG_ROP_RECORDING;
  if (IMG_RopReducer_AddCommand(self->reducer, command, Next(self), &verdict) != 0) {
    EndReducer(self, kPassThrough);
    return -1;
  }
  // The run is still open: the command is held, and the caller gets 0 although nothing need have
  // reached the next filter.
  if (verdict == IMG_ROP_RECORDING) return 0;
  // After a reduction the next recordable command starts a new run under
  // the ROP in force; after a cancellation the filter passes through.
  return EndReducer(self, verdict == IMG_ROP_REDUCED ? kPending : kPassThrough);
}

// A drawing command: recorded while a run is held back, else passed on.
template <typename Make, typename Pass>
int32_t Recorded(IMG_CommandFilter* f, Make make, Pass pass) {
  // make builds the record and pass calls the next filter directly with the caller's arguments.
  // Both capture by reference, which works because they run before this function returns. If make
  // fails, pass runs as well.
  if (!Ready(f)) return -1;
  RopFilter* self = Self(f);
  Pending(self);
  // No record is built outside a run, so a drawing command in pass-through costs no allocation
  // here. Tracked differs: it needs the record in every mode.
  if (self->mode != kRecording) return pass();
  IMG_Command* command = make();
  if (!command) {
    // Short of memory: what is held goes down unreduced, then this command.
    if (IMG_CommandFilter_FlushChain(f) != 0) return -1;
    return pass();
  }
  return Feed(self, command);
}

// A path, clip or state command: the filter's state follows it in every
// mode; recorded while a run is held back, else sent on from the record.
template <typename Make, typename Pass>
int32_t Tracked(IMG_CommandFilter* f, Make make, Pass pass) {
  if (!Ready(f)) return -1;
  RopFilter* self = Self(f);
  Pending(self);
  // Built even in pass-through, because Apply takes a command and not the raw arguments. The same
  // object then serves the state, the reducer or the next filter.
  IMG_Command* command = make();
  if (!command) {
    if (IMG_CommandFilter_FlushChain(f) != 0) return -1;
    return pass();
  }
  // Apply has to come before Feed or Release, after which the command may no longer be used here.
  // It runs during a recording too, so that the next run can be cloned from an up-to-date state.
  // If it fails, the command is released and goes neither to the reducer nor downstream. Without a
  // state the step is skipped and the command still goes on.
  if (self->state && IMG_DrawingAttribute_Apply(self->state, command) != 0) {
    IMG_Command_Release(command);
    return -1;
  }
  if (self->mode == kRecording) return Feed(self, command);
  // The send result is kept until the command has been released. A failed release turns even a
  // successful send into -1; for example, sent 0 with a non-zero release gives -1.
  const int32_t sent = command->execute(command, f->next, 0);
  return IMG_Command_Release(command) == 0 ? sent : -1;
}

// Sends the held commands on and leaves the filter in pass-through. A new run then needs another
// SetRopMode, since a pending restart is dropped as well. Outside a recording there is nothing to
// send and the result is 0.
int32_t FlushSelf(IMG_CommandFilter* f) {
  if (!Ready(f)) return -1;
  RopFilter* self = Self(f);
  if (self->mode == kPending) self->mode = kPassThrough;
  if (self->mode != kRecording) return 0;
  const int32_t flushed = IMG_RopReducer_Flush(self->reducer, f->next);
  // The reducer is destroyed even when its flush failed, and the flush failure then decides the
  // result. With flushed 0 the result of the destroy call is returned.
  const int32_t destroyed = EndReducer(self, kPassThrough);
  return flushed == 0 ? destroyed : -1;
}

// Commands a run cannot hold end it first, then go on.
#define IMG_UNSUPPORTED(name, params, args)                                                  \
  [[maybe_unused]] int32_t Unsupported##name(IMG_CommandFilter* f IMG_STRIP params) {       \
    if (!Ready(f)) return -1;                                                               \
    if (Self(f)->mode == kRecording)                                                        \
      IMG_Context_Report(f->context, "%4d:%s unsupported\n", f->pageNumber, #name);         \
    if (f->Flush(f) != 0) return -1;                                                        \
    return f->next->name(f->next IMG_STRIP args);                                           \
  }

// The default for an operation: forward the call and leave the mode, the reducer and the state
// alone. ShowPage, Destroy and the recordable operations therefore need handlers of their own,
// installed over these.
#define IMG_PASS(name, params, args)                          \
  int32_t Pass##name(IMG_CommandFilter* f IMG_STRIP params) { \
    if (!Ready(f)) return -1;                                 \
    return f->next->name(f->next IMG_STRIP args);             \
  }

// Both handler families are generated for the whole operation list. The Pass set is installed in
// full, the Unsupported set in part, which is why the latter is marked maybe_unused.
IMG_COMMAND_OPERATIONS(IMG_PASS)
IMG_COMMAND_OPERATIONS(IMG_UNSUPPORTED)
#undef IMG_PASS
#undef IMG_UNSUPPORTED

int32_t Destroy(IMG_CommandFilter* f) {
  // Goes from the inside out: reducer, state, the next filter, then this object. The next filter
  // belongs to this one, so destroying the head takes down the chain behind it.
  if (!Ready(f)) return -1;
  RopFilter* self = Self(f);
  // A run still open is destroyed without a call to Flush or End. Whoever wants its commands on
  // the page has to flush or call ShowPage first.
  if (self->reducer && IMG_RopReducer_Destroy(self->reducer) != 0) return -1;
  self->reducer = nullptr;
  if (self->state && IMG_DrawingAttribute_Destroy(self->state) != 0) return -1;
  self->state = nullptr;
  if (f->next->Destroy(f->next) != 0) return -1;
  // Has to be last: f->next and f->context are read from the block being freed.
  IMG_Memory_Free(f->context->memory, f);
  return 0;
}

int32_t ShowPage(IMG_CommandFilter* f, SIF_Location* location, const int32_t* rndParameter) {
  if (!Ready(f)) return -1;
  RopFilter* self = Self(f);
  if (self->mode == kRecording) {
    // The page ends here, so the run is closed with End and not with the Flush used for an
    // interruption. This must precede the ShowPage call below, or the run's output would come
    // after its page.
    const int32_t ended = IMG_RopReducer_End(self->reducer, f->next);
    // EndReducer stands first in the condition so that it runs even when End has failed. With the
    // operands swapped, a failure would skip it and leave the reducer in place.
    if (EndReducer(self, kPassThrough) != 0 || ended != 0) return -1;
  }
  // Clears kPending too, so a run does not restart on the next page until SetRopMode is called.
  self->mode = kPassThrough;
  return f->next->ShowPage(f->next, location, rndParameter);
}

// A change of ROP can continue the open run, end it and start another, or simply go downstream.
// The order of the steps matters: the open run is offered the new ROP first, and only when that
// run is over is a new reducer tried.
int32_t SetRopMode(IMG_CommandFilter* f, int32_t kind, int32_t code) {
  if (!Ready(f)) return -1;
  RopFilter* self = Self(f);
  self->ropKind = kind;
  self->ropCode = code;
  if (self->mode == kRecording) {
    int32_t verdict = IMG_ROP_RECORDING;
    // While a run is open, the new ROP is a step within it. If the verdict stays at recording, the
    // call ends here and the next filter is not told of the ROP.
    if (IMG_RopReducer_AddRopStep(self->reducer, kind, code, f->next, &verdict) != 0) {
      EndReducer(self, kPassThrough);
      return -1;
    }
    if (verdict == IMG_ROP_RECORDING) return 0;
    // The run is over, whether reduced or cancelled. Setting kPassThrough and not kPending is
    // right here because the new ROP is examined at once below.
    if (EndReducer(self, kPassThrough) != 0) return -1;
  }
  // Read after the open run has been closed, so a run that ended just now counts as passing. It is
  // false only when the filter was in kPending.
  const bool wasPassing = self->mode == kPassThrough;
  self->reducer = StartReducer(self, kind, code);
  // The next filter has to learn of the ROP here, since no reducer will stand in for it. This
  // covers plain copies and ROPs that StartReducer turned down.
  if (!self->reducer) {
    self->mode = kPassThrough;
    return f->next->SetRopMode(f->next, kind, code);
  }
  if (wasPassing && self->state && self->state->currentPath) {
    // The run is replayed from its start state, which rebuilds the path
    // where a step needs it; downstream drops the open one.
    IMG_Context_Report(f->context, "StartRopReduction currentPath != NULL\n");
    if (f->next->InitPath(f->next) != 0) return -1;
  }
  // The ROP itself is not sent on: the reducer received kind and code when it was made.
  self->mode = kRecording;
  return 0;
}

IMG_Context* Job(IMG_CommandFilter* f) { return f->context; }

// ---------------------------------------------------------------------------
// Drawing.

int32_t DrawLine(IMG_CommandFilter* f, int32_t count, IMG_Point* points) {
  return Recorded(
      f, [&] { return IMG_Command_DrawLine_Create(Job(f), count, points); },
      [&] { return f->next->DrawLine(f->next, count, points); });
}

int32_t DrawScanline(IMG_CommandFilter* f, int32_t count, IMG_Point* points, int16_t* widths) {
  return Recorded(
      f, [&] { return IMG_Command_DrawScanline_Create(Job(f), count, points, widths); },
      [&] { return f->next->DrawScanline(f->next, count, points, widths); });
}

int32_t DrawRectangle(IMG_CommandFilter* f, const IMG_Point* c1, const IMG_Point* c2, uint8_t exact) {
  return Recorded(
      f, [&] { return IMG_Command_DrawRectangle_Create(Job(f), c1, c2, exact); },
      [&] { return f->next->DrawRectangle(f->next, c1, c2, exact); });
}

int32_t DrawRectangleSet(IMG_CommandFilter* f, const IMG_RectangleSetArgs* set) {
  return Recorded(
      f, [&] { return IMG_Command_DrawRectangleSet_Create(Job(f), set); },
      [&] { return f->next->DrawRectangleSet(f->next, set); });
}

int32_t DrawEllipse(IMG_CommandFilter* f, const IMG_EllipseArgs* e) {
  // The last argument tells the two uses of this record apart: 1 draws the shape, 0 in
  // AddEllipsePath adds it to the path. Circle, Bezier and round rectangle records work the same
  // way, and a swapped value would turn a drawing into a path command.
  return Recorded(
      f, [&] { return IMG_Command_Ellipse_Create(Job(f), e, 1); }, [&] { return f->next->DrawEllipse(f->next, e); });
}

int32_t DrawCircle(IMG_CommandFilter* f, const IMG_CircleArgs* c) {
  return Recorded(
      f, [&] { return IMG_Command_Circle_Create(Job(f), c, 1); }, [&] { return f->next->DrawCircle(f->next, c); });
}

int32_t DrawBezier(IMG_CommandFilter* f, const IMG_Point* start, IMG_Point* points, int32_t count) {
  return Recorded(
      f, [&] { return IMG_Command_Bezier_Create(Job(f), start, points, count, 1); },
      [&] { return f->next->DrawBezier(f->next, start, points, count); });
}

int32_t DrawRoundRectangle(IMG_CommandFilter* f, const IMG_RoundRectArgs* r) {
  return Recorded(
      f, [&] { return IMG_Command_RoundRectangle_Create(Job(f), r, 1); },
      [&] { return f->next->DrawRoundRectangle(f->next, r); });
}

// Images in memory are recorded; data and a file together are refused; an
// image in a file or with a mask cannot be held.
int32_t DrawImage(IMG_CommandFilter* f, IMG_ImageRecord* record, const uint8_t* maskData, const uint8_t* palette,
                  const uint8_t* imageData, const char* dataFileName) {
  // The record is checked here because the lambda below reads its ownership flags, which would
  // otherwise be a null dereference during a run.
  if (!Ready(f) || !record || (imageData && dataFileName)) return -1;
  // The Unsupported handler is called directly: it flushes the held run before sending the image
  // on, which keeps the drawing order.
  if (dataFileName || maskData) return UnsupportedDrawImage(f, record, maskData, palette, imageData, dataFileName);
  return Recorded(
      f,
      [&] {
        // The mask argument is a fixed null because masks have left the function above. The last
        // argument is true only when the record owns both buffers; with ownsData 1 and ownsPalette
        // 0 it is false.
        return IMG_Command_DrawImage_Create(Job(f), record, nullptr, palette, imageData,
                                            record->ownsData && record->ownsPalette);
      },
      [&] { return f->next->DrawImage(f->next, record, maskData, palette, imageData, dataFileName); });
}

// ---------------------------------------------------------------------------
// Paths.

int32_t InitPath(IMG_CommandFilter* f) {
  return Tracked(f, [&] { return IMG_Command_InitPath_Create(Job(f)); }, [&] { return f->next->InitPath(f->next); });
}

int32_t MovePoint(IMG_CommandFilter* f, const IMG_Point* p) {
  return Tracked(
      f, [&] { return IMG_Command_MovePoint_Create(Job(f), p); }, [&] { return f->next->MovePoint(f->next, p); });
}

int32_t AddRectanglePath(IMG_CommandFilter* f, const IMG_Point* p) {
  return Tracked(
      f, [&] { return IMG_Command_AddRectanglePath_Create(Job(f), p); },
      [&] { return f->next->AddRectanglePath(f->next, p); });
}

// The caller frees its points after the call: the record takes a copy.
int32_t AddLinePath(IMG_CommandFilter* f, IMG_Point* points, int32_t count, int32_t twiceCount) {
  // Checked before Tracked does it again, because the copy below already needs f->context.
  if (!Ready(f)) return -1;
  // Shared by the two ways out without a record. It sends the caller's own points, which are still
  // valid during the call, and it alone uses twiceCount.
  auto pass = [&] { return f->next->AddLinePath(f->next, points, count, twiceCount); };
  IMG_Point* copy = nullptr;
  // With null points or a count of 0 or less no copy is made, and the record is created with null
  // points.
  if (points && count > 0) {
    copy = static_cast<IMG_Point*>(IMG_Memory_Alloc(f->context->memory, uint32_t(count) * sizeof(IMG_Point)));
    if (!copy) {
      // A pending run is settled first, so that the mode tested next is final. The rest mirrors
      // Tracked when no record can be made: flush what is held, then send the call itself.
      Pending(Self(f));
      if (Self(f)->mode == kRecording)
        IMG_Context_Report(f->context, "%4d:%s no memory\n", f->pageNumber, "AddLinePath");
      if (IMG_CommandFilter_FlushChain(f) != 0) return -1;
      return pass();
    }
    std::memcpy(copy, points, size_t(count) * sizeof(IMG_Point));
  }
  return Tracked(
      f,
      [&] {
        // A created command takes over the copy, so it is freed here only when creation failed.
        // Tracked reaches this lambda on every path, since Ready has already succeeded, and the
        // copy cannot be left behind.
        IMG_Command* command = IMG_Command_AddLinePath_Create(Job(f), copy, count);
        if (!command && copy) IMG_Memory_Free(f->context->memory, copy);
        return command;
      },
      pass);
}

int32_t AddEllipsePath(IMG_CommandFilter* f, const IMG_EllipseArgs* e) {
  return Tracked(
      f, [&] { return IMG_Command_Ellipse_Create(Job(f), e, 0); }, [&] { return f->next->AddEllipsePath(f->next, e); });
}

int32_t AddCirclePath(IMG_CommandFilter* f, const IMG_CircleArgs* c) {
  return Tracked(
      f, [&] { return IMG_Command_Circle_Create(Job(f), c, 0); }, [&] { return f->next->AddCirclePath(f->next, c); });
}

int32_t AddBezierPath(IMG_CommandFilter* f, IMG_Point* points, int32_t count) {
  // The path form has no start point of its own, hence the null where DrawBezier passes start.
  return Tracked(
      f, [&] { return IMG_Command_Bezier_Create(Job(f), nullptr, points, count, 0); },
      [&] { return f->next->AddBezierPath(f->next, points, count); });
}

int32_t AddRoundRectanglePath(IMG_CommandFilter* f, const IMG_RoundRectArgs* r) {
  return Tracked(
      f, [&] { return IMG_Command_RoundRectangle_Create(Job(f), r, 0); },
      [&] { return f->next->AddRoundRectanglePath(f->next, r); });
}

int32_t ClosePath(IMG_CommandFilter* f) {
  return Tracked(f, [&] { return IMG_Command_ClosePath_Create(Job(f)); }, [&] { return f->next->ClosePath(f->next); });
}

// Goes through Tracked although it draws: the filter's state has to see the command too, unlike
// DrawLine and the other self-contained shapes.
int32_t DrawPath(IMG_CommandFilter* f) {
  return Tracked(f, [&] { return IMG_Command_DrawPath_Create(Job(f)); }, [&] { return f->next->DrawPath(f->next); });
}

// ---------------------------------------------------------------------------
// Clips and state.

int32_t InitClip(IMG_CommandFilter* f) {
  return Tracked(f, [&] { return IMG_Command_InitClip_Create(Job(f)); }, [&] { return f->next->InitClip(f->next); });
}

int32_t SetRectangleClip(IMG_CommandFilter* f, int32_t mode, const IMG_Point* c1, const IMG_Point* c2) {
  return Tracked(
      f, [&] { return IMG_Command_SetRectangleClip_Create(Job(f), mode, c1, c2); },
      [&] { return f->next->SetRectangleClip(f->next, mode, c1, c2); });
}

int32_t ClipPath(IMG_CommandFilter* f, int32_t mode) {
  return Tracked(
      f, [&] { return IMG_Command_ClipPath_Create(Job(f), mode); }, [&] { return f->next->ClipPath(f->next, mode); });
}

int32_t SetSolidColor(IMG_CommandFilter* f, int32_t method, int32_t colorSpace, const uint8_t* color) {
  return Tracked(
      f, [&] { return IMG_Command_SetSolidColor_Create(Job(f), method, colorSpace, color); },
      [&] { return f->next->SetSolidColor(f->next, method, colorSpace, color); });
}

int32_t SetHatchPattern(IMG_CommandFilter* f, int32_t method, IMG_HatchRecord* r) {
  return Tracked(
      f, [&] { return IMG_Command_SetHatchPattern_Create(Job(f), method, r); },
      [&] { return f->next->SetHatchPattern(f->next, method, r); });
}

int32_t SetMaskPattern(IMG_CommandFilter* f, int32_t method, IMG_MaskRecord* r, const uint8_t* data) {
  return Tracked(
      f, [&] { return IMG_Command_SetMaskPattern_Create(Job(f), method, r, data); },
      [&] { return f->next->SetMaskPattern(f->next, method, r, data); });
}

int32_t SetRasterPattern(IMG_CommandFilter* f, int32_t method, IMG_RasterRecord* r, const uint8_t* data) {
  return Tracked(
      f, [&] { return IMG_Command_SetRasterPattern_Create(Job(f), method, r, data); },
      [&] { return f->next->SetRasterPattern(f->next, method, r, data); });
}

int32_t SetDrawMode(IMG_CommandFilter* f, int32_t mode) {
  return Tracked(
      f, [&] { return IMG_Command_SetDrawMode_Create(Job(f), mode); }, [&] { return f->next->SetDrawMode(f->next, mode); });
}

int32_t SetFillMode(IMG_CommandFilter* f, int32_t rule) {
  // Record names part from operation names here: SetFillMode makes a fill rule record,
  // SetLineWidth a stroke width, SetLineCap a cap style, SetLineJoin a join style and SetLineType
  // a line style.
  return Tracked(
      f, [&] { return IMG_Command_SetFillRule_Create(Job(f), rule); }, [&] { return f->next->SetFillMode(f->next, rule); });
}

int32_t SetLineWidth(IMG_CommandFilter* f, float width) {
  return Tracked(
      f, [&] { return IMG_Command_SetStrokeWidth_Create(Job(f), width); },
      [&] { return f->next->SetLineWidth(f->next, width); });
}

int32_t SetLineCap(IMG_CommandFilter* f, int32_t cap) {
  return Tracked(
      f, [&] { return IMG_Command_SetCapStyle_Create(Job(f), cap); }, [&] { return f->next->SetLineCap(f->next, cap); });
}

int32_t SetLineJoin(IMG_CommandFilter* f, int32_t join) {
  return Tracked(
      f, [&] { return IMG_Command_SetJoinStyle_Create(Job(f), join); },
      [&] { return f->next->SetLineJoin(f->next, join); });
}

int32_t SetMiterLimit(IMG_CommandFilter* f, float limit) {
  return Tracked(
      f, [&] { return IMG_Command_SetMiterLimit_Create(Job(f), limit); },
      [&] { return f->next->SetMiterLimit(f->next, limit); });
}

int32_t SetLineType(IMG_CommandFilter* f, int32_t type, float offset, int32_t count, float* array) {
  return Tracked(
      f, [&] { return IMG_Command_SetLineStyle_Create(Job(f), type, offset, count, array); },
      [&] { return f->next->SetLineType(f->next, type, offset, count, array); });
}

int32_t SetMatrix(IMG_CommandFilter* f, const IMG_Matrix* m) {
  return Tracked(
      f, [&] { return IMG_Command_SetMatrix_Create(Job(f), m); }, [&] { return f->next->SetMatrix(f->next, m); });
}

}  // namespace

// Builds the filter in front of next and returns its base, or null when an argument, the context's
// memory or the allocation is missing. On success the filter owns next and takes it down in its
// own Destroy; on null, next has not been touched.
IMG_CommandFilter* IMG_CommandFilterRopReduction_Create(IMG_Context* context, int32_t pageCount,
                                                        IMG_CommandFilter* next) {
  if (!context || !next || !context->memory) return nullptr;
  auto* self = static_cast<RopFilter*>(IMG_Memory_Alloc(context->memory, sizeof(RopFilter)));
  if (!self) {
    velgfx::imager::ReportAllocation(context, "IMG_CommandFilterRopReduction", velgfx::imager::kRopFilterFile,
                                     __LINE__);
    return nullptr;
  }
  *self = RopFilter{};
  // Has to follow the reset above, which clears base along with the other members.
  IMG_CommandFilter_InitBase(&self->base, context, pageCount, next);
  IMG_CommandFilter& b = self->base;
// Every operation first gets its Pass handler, so one that is named in neither list below still
// works. The overrides must come after this; in the reverse order they would be overwritten.
#define IMG_SET(name, params, args) b.name = Pass##name;
  IMG_COMMAND_OPERATIONS(IMG_SET)
#undef IMG_SET
#define IMG_OWN(name) b.name = name;
  IMG_OWN(Destroy)
  IMG_OWN(ShowPage)
  IMG_OWN(SetRopMode)
  IMG_OWN(DrawLine)
  IMG_OWN(DrawScanline)
  IMG_OWN(DrawRectangle)
  IMG_OWN(DrawRectangleSet)
  IMG_OWN(DrawEllipse)
  IMG_OWN(DrawCircle)
  IMG_OWN(DrawBezier)
  IMG_OWN(DrawRoundRectangle)
  IMG_OWN(DrawImage)
  IMG_OWN(InitPath)
  IMG_OWN(MovePoint)
  IMG_OWN(AddRectanglePath)
  IMG_OWN(AddLinePath)
  IMG_OWN(AddEllipsePath)
  IMG_OWN(AddCirclePath)
  IMG_OWN(AddBezierPath)
  IMG_OWN(AddRoundRectanglePath)
  IMG_OWN(ClosePath)
  IMG_OWN(DrawPath)
  IMG_OWN(InitClip)
  IMG_OWN(SetRectangleClip)
  IMG_OWN(ClipPath)
  IMG_OWN(SetSolidColor)
  IMG_OWN(SetHatchPattern)
  IMG_OWN(SetMaskPattern)
  IMG_OWN(SetRasterPattern)
  IMG_OWN(SetDrawMode)
  IMG_OWN(SetFillMode)
  IMG_OWN(SetLineWidth)
  IMG_OWN(SetLineCap)
  IMG_OWN(SetLineJoin)
  IMG_OWN(SetMiterLimit)
  IMG_OWN(SetLineType)
  IMG_OWN(SetMatrix)
#undef IMG_OWN
  b.Flush = FlushSelf;
#define IMG_UNSUP(name) b.name = Unsupported##name;
  // These operations have no record in this filter. Each one flushes the held run before it goes
  // on, so the commands keep their order downstream, and the run does not resume afterwards.
  IMG_UNSUP(DrawImageMask)
  IMG_UNSUP(DrawFont)
  IMG_UNSUP(DrawCodeFont)
  IMG_UNSUP(DrawDataFont)
  IMG_UNSUP(StartFontRegister)
  IMG_UNSUP(EndFontRegister)
  IMG_UNSUP(GetFontRegister)
  IMG_UNSUP(SetClipRegion)
  IMG_UNSUP(OffsetClip)
  IMG_UNSUP(SaveClip)
  IMG_UNSUP(RestoreClip)
  IMG_UNSUP(StartClip)
  IMG_UNSUP(EndClip)
  IMG_UNSUP(SetGraphicMode)
  IMG_UNSUP(AdjustStroke)
  IMG_UNSUP(StartFixedTag)
  IMG_UNSUP(EndFixedTag)
#undef IMG_UNSUP
  self->ropKind = 0;
  // A starting value only: kPending can follow only a recording, and a recording begins with a
  // SetRopMode that replaces both fields.
  self->ropCode = 13;
  self->mode = kPassThrough;
  // Without a state the filter still passes everything on; it only never
  // starts a run.
  self->state = IMG_DrawingAttribute_CreateDefault(context);
  return &self->base;
}
