// The ROP reducer: steps, candidates, the choice among them, reduction,
// cancellation and the trace lines of each.
#include "rop_reducer.h"

#include <cstdio>
#include <string>

#include "Imager/src/memory/img_memory.h"
#include "Imager/src/img_report.h"

namespace {

// Keeps up to four recorded steps beside the candidate patterns that may still match them, and
// settles after each new command or ROP what becomes of the run. Create fills the candidate slots
// from the first ROP; AddCommand and AddRopStep extend the steps, drop the candidates that refuse
// them, and then reduce, cancel or go on recording. Reduce lets the chosen candidate draw and then
// replays the steps still left in their slots, while Cancel replays them all. Either one finishes
// the run, and what remains for the caller is Destroy.
constexpr const char* kReducerFile = "..\\..\\..\\..\\Library\\Decomposer\\Imager\\RopReduction\\IMG_RopReducer.c";
constexpr double kBudgetShare = 0.3725;  // of the display-list heap
constexpr uint8_t kStartStateKinds = 79;  // colour, attributes, clip, path

const char* RopName(int32_t mode) { return mode == 0 ? "R2" : "R3"; }

// Guards the index only: steps[step] may still be null, so callers that need the current sequence
// test the slot themselves.
bool Valid(const IMG_RopReducer* r) { return r && r->job && r->step >= 0 && r->step < IMG_ROP_STEPS; }

void TraceCommand(IMG_RopReducer* r, const char* reason, const IMG_Command* command) {
  const IMG_CommandSequence* s = r->steps[r->step];
  IMG_Context_Report(r->job, "%4d:%s No.%d DrawingCommand 0x%x step %d rop (%d %3d)\n", r->page, reason,
                     s ? s->drawCount : 0, command ? command->code : 0, r->step, s ? s->ropMode : 0,
                     s ? s->ropCode : 0);
}

void TraceRop(IMG_RopReducer* r, const char* reason, int32_t number, int32_t mode, int32_t code) {
  IMG_Context_Report(r->job, "%4d:%s No%d SetRopMode(%d %3d)\n", r->page, reason, number, mode, code);
}

// Builds the whole line before reporting it, so that one run gives one report. Steps of mode 0
// code 7 and mode 0 code 13 print as "R2   7 - R2  13", followed by the command counts, the byte
// totals and OK or NG.
void TraceSteps(IMG_RopReducer* r, const char* what, const IMG_CommandSequenceStats* stats, int32_t count, bool ok) {
  std::string line;
  char piece[64];
  std::snprintf(piece, sizeof piece, "%4d:%dStep %s (", r->page, count, what);
  line += piece;
  for (int32_t i = 0; i < count; ++i) {
    std::snprintf(piece, sizeof piece, "%s%s %3d", i ? " - " : "", RopName(stats[i].ropMode), stats[i].ropCode);
    line += piece;
  }
  line += ") (";
  for (int32_t i = 0; i < count; ++i) {
    std::snprintf(piece, sizeof piece, "%6d ", stats[i].commands);
    line += piece;
  }
  line += ") (";
  for (int32_t i = 0; i < count; ++i) {
    std::snprintf(piece, sizeof piece, "%8d ", stats[i].totalBytes);
    line += piece;
  }
  line += ") -> ";
  line += ok ? "OK" : "NG";
  line += "\n";
  IMG_Context_Report(r->job, "%s", line.c_str());
}

// Fills stats from index 0 whatever first is, so steps 2 to 3 land in stats[0] and stats[1]. An
// empty slot leaves zeros instead of failing.
int32_t Statistics(IMG_RopReducer* r, int32_t first, int32_t last, IMG_CommandSequenceStats* stats) {
  for (int32_t i = first; i <= last; ++i) {
    stats[i - first] = IMG_CommandSequenceStats{};
    if (r->steps[i] && IMG_CommandSequence_GetStatistics(r->steps[i], &stats[i - first]) != 0) return -1;
  }
  return 0;
}

// The slot is cleared before the destroy call, so even a failing destroy leaves no stale pointer
// for a later pass over the slots. An empty slot counts as success.
int32_t DestroyCandidate(IMG_RopReducer* r, int32_t slot) {
  IMG_RopSequence* c = r->candidates[slot];
  r->candidates[slot] = nullptr;
  return c ? IMG_RopSequence_Destroy(c) : 0;
}

int32_t DestroyReleased(IMG_RopReducer* r) {
  for (int32_t i = 0; i < IMG_ROP_STEPS; ++i) {
    // Reset for each slot: an empty one skips the query, and a value left from the slot before
    // would otherwise count for it.
    uint8_t released = 0;
    if (r->candidates[i] && IMG_RopSequence_IsReleased(r->candidates[i], &released) != 0) return -1;
    if (released && DestroyCandidate(r, i) != 0) return -1;
  }
  return 0;
}

bool AnyCandidate(const IMG_RopReducer* r) {
  for (auto* c : r->candidates)
    if (c) return true;
  return false;
}

// Steps first..last unchanged: the first one's start state, then each
// step's SetRopMode and commands, every command leaving its step.
int32_t ReplaySteps(IMG_RopReducer* r, int32_t first, int32_t last, IMG_CommandFilter* f) {
  IMG_CommandSequenceStats stats[IMG_ROP_STEPS];
  // The figures are taken before anything is executed, because the commands leave their steps
  // during the replay and the trace line comes after it.
  if (Statistics(r, first, last, stats) != 0) return -1;
  int32_t result = r->steps[first] ? IMG_CommandSequence_ReplayState(r->steps[first], f, kStartStateKinds) : -1;
  const IMG_CommandSequenceExecution all{255, 0, nullptr, nullptr, nullptr};
  // The first failure stops the replay, and an empty slot is such a failure. Callers must
  // therefore pass a range without holes, as ReplayRemainingSteps does by splitting it.
  for (int32_t i = first; result == 0 && i <= last; ++i) {
    result = r->steps[i] ? IMG_CommandSequence_Execute(r->steps[i], f, &all) : -1;
  }
  TraceSteps(r, "Cancelled", stats, last - first + 1, result == 0);
  return result;
}

// Goes on after a failure and only remembers it, so that the recorded drawing is still sent when a
// destroy call fails. The candidates go before the replay takes the commands out of the steps.
// With running null, AddCommand and AddRopStep refuse further input.
int32_t Cancel(IMG_RopReducer* r, IMG_CommandFilter* f) {
  int32_t result = 0;
  if (r->running && IMG_DrawingAttribute_Destroy(r->running) != 0) result = -1;
  r->running = nullptr;
  if (r->base && IMG_DrawingAttribute_Destroy(r->base) != 0) result = -1;
  r->base = nullptr;
  for (int32_t i = 0; i < IMG_ROP_STEPS; ++i)
    if (DestroyCandidate(r, i) != 0) result = -1;
  if (ReplaySteps(r, 0, r->step, f) != 0) result = -1;
  return result;
}

// Replays each unbroken group of filled slots on its own, since each group needs the start state
// of its own first step. With slots 0 to 2 emptied and step 3 still held, j walks to 3 and the
// single group is 3 - 3.
int32_t ReplayRemainingSteps(IMG_RopReducer* r, IMG_CommandFilter* f) {
  for (int32_t j = 0; j <= r->step;) {
    if (!r->steps[j]) {
      ++j;
      continue;
    }
    int32_t e = j;
    while (e + 1 <= r->step && r->steps[e + 1]) ++e;
    IMG_Context_Report(r->job, "%4d:Remained Steps %d - %d\n", r->page, j, e);
    if (ReplaySteps(r, j, e, f) != 0) return -1;
    j = e + 1;
  }
  return 0;
}

// The best complete candidate, when it is also the longest: a shorter
// pattern never preempts a longer one that may still match.
int32_t ChooseCandidate(IMG_RopReducer* r, IMG_RopSequence** chosen) {
  *chosen = nullptr;
  IMG_RopSequence* longest = nullptr;
  IMG_RopSequence* best = nullptr;
  for (auto* c : r->candidates) {
    if (!c) continue;
    // Strictly greater, here and for best, so the lowest slot wins a tie. A complete candidate in
    // a later slot therefore waits while an equally long one before it is alive.
    if (!longest || c->rowCount > longest->rowCount) longest = c;
    uint8_t complete = 0;
    if (IMG_RopSequence_TestComplete(c, &complete) != 0) return -1;
    if (complete && (!best || c->step > best->step)) best = c;
  }
  // With a complete three-row candidate and a live four-row one, best and longest differ and
  // nothing is chosen. Once the four-row one is dropped, the same three-row candidate is both.
  if (best && best == longest) *chosen = best;
  return 0;
}

// Turns steps 0 to chosen->step into the pattern's own drawing, then sends on what lies behind
// them. Count and statistics are read first, because the trace line needs them after the candidate
// has worked on the steps.
int32_t Reduce(IMG_RopReducer* r, IMG_RopSequence* chosen, IMG_CommandFilter* f) {
  const int32_t count = chosen->step + 1;
  IMG_CommandSequenceStats stats[IMG_ROP_STEPS];
  if (Statistics(r, 0, chosen->step, stats) != 0) return -1;
  if (IMG_RopSequence_ClaimSequences(chosen) != 0 || DestroyReleased(r) != 0) return -1;
  const int32_t reduced = IMG_RopSequence_Reduce(chosen, f);
  TraceSteps(r, "Reduced  ", stats, count, reduced == 0);
  if (reduced != 0) return -1;
  // Marking the chosen candidate lets DestroyReleased remove it together with any other released
  // one, so chosen must not be used from here on.
  if (IMG_RopSequence_MarkReleased(chosen) != 0 || DestroyReleased(r) != 0) return -1;
  return ReplayRemainingSteps(r, f);
}

// Chooses and reduces, or goes on recording.
int32_t Decide(IMG_RopReducer* r, IMG_CommandFilter* f, int32_t* verdict) {
  IMG_RopSequence* chosen = nullptr;
  if (ChooseCandidate(r, &chosen) != 0) return -1;
  if (!chosen) {
    *verdict = IMG_ROP_RECORDING;
    return 0;
  }
  *verdict = IMG_ROP_REDUCED;
  return Reduce(r, chosen, f);
}

// The verdict is set before the replay, so the caller reads a cancelled run even when the replay
// returns -1.
int32_t Cancelled(IMG_RopReducer* r, IMG_CommandFilter* f, int32_t* verdict) {
  *verdict = IMG_ROP_CANCELLED;
  return Cancel(r, f);
}

// Widening the first operand makes both the subtraction and the sum 64-bit. Each sequence counts
// without its addedBytes, and an empty slot adds nothing.
int64_t RecordedBytes(const IMG_RopReducer* r) {
  int64_t bytes = 0;
  for (int32_t i = 0; i <= r->step; ++i)
    if (r->steps[i]) bytes += int64_t{r->steps[i]->totalBytes} - r->steps[i]->addedBytes;
  return bytes;
}

}  // namespace

bool IMG_RopReducer_IsCandidateRop(int32_t mode, int32_t code) {
  return IMG_RopSequence4Step_IsFirstRop(mode, code) || IMG_RopSequence3Step_IsFirstRop(mode, code) ||
         IMG_RopSequence2Step_IsFirstRop(mode, code) || IMG_RopSequence1Step_IsFirstRop(mode, code) ||
         IMG_RopSequence1StepNoDraw_IsFirstRop(mode, code);
}

IMG_RopReducer* IMG_RopReducer_Create(IMG_Context* job, IMG_DrawingAttribute* state, int32_t page, int32_t mode,
                                      int32_t code) {
  if (!job || !job->memory) {
    if (state) IMG_DrawingAttribute_Destroy(state);
    return nullptr;
  }
  auto* r = static_cast<IMG_RopReducer*>(IMG_Memory_Alloc(job->memory, sizeof(IMG_RopReducer)));
  if (!r) {
    velgfx::imager::ReportAllocation(job, "IMG_RopReducer", kReducerFile, __LINE__);
    if (state) IMG_DrawingAttribute_Destroy(state);
    return nullptr;
  }
  *r = IMG_RopReducer{};
  r->job = job;
  r->page = page;
  r->base = state;
  // The clone lets running advance with every recorded command while base stays as it was when the
  // run began.
  bool ok = state && (r->running = IMG_DrawingAttribute_Clone(state)) != nullptr;
  if (ok) ok = (r->steps[0] = IMG_CommandSequence_Create(job, mode, code, r->running)) != nullptr;
  using CreateAllFn = int32_t (*)(IMG_Context*, IMG_RopReducer*, IMG_CommandSequence*, IMG_RopSequence**, int32_t);
  // The longer families come first and so take the lower slots, which decides ties in
  // ChooseCandidate.
  static constexpr CreateAllFn kFamilies[] = {IMG_RopSequence4Step_CreateAll, IMG_RopSequence3Step_CreateAll,
                                              IMG_RopSequence2Step_CreateAll, IMG_RopSequence1Step_CreateAll,
                                              IMG_RopSequence1StepNoDraw_CreateAll};
  for (CreateAllFn createAll : kFamilies) {
    if (!ok) break;
    IMG_RopSequence* made[5] = {};
    const int32_t count = createAll(job, r, r->steps[0], made, 5);
    for (int32_t i = 0; i < count; ++i) {
      int32_t slot = 0;
      while (slot < IMG_ROP_STEPS && r->candidates[slot]) ++slot;
      // More patterns than slots makes the whole creation fail. The loop still runs on, so that
      // each surplus candidate in made is destroyed and not lost.
      if (slot == IMG_ROP_STEPS) {
        IMG_RopSequence_Destroy(made[i]);
        ok = false;
      } else {
        r->candidates[slot] = made[i];
      }
    }
  }
  // A ROP that begins no pattern ends here and yields null, for example mode 0 code 13.
  if (ok && !AnyCandidate(r)) ok = false;
  if (!ok) {
    for (int32_t i = 0; i < IMG_ROP_STEPS; ++i) DestroyCandidate(r, i);
    if (r->steps[0]) IMG_CommandSequence_Destroy(r->steps[0]);
    if (r->running) IMG_DrawingAttribute_Destroy(r->running);
    if (state) IMG_DrawingAttribute_Destroy(state);
    IMG_Memory_Free(job->memory, r);
    return nullptr;
  }
  return r;
}

// Records the command, then lets every live candidate judge the step. The reference is used up on
// the refusing path too: a valid command is released even when the reducer cannot take it.
int32_t IMG_RopReducer_AddCommand(IMG_RopReducer* r, IMG_Command* command, IMG_CommandFilter* f, int32_t* verdict) {
  if (!Valid(r) || !f || !verdict || !IMG_Command_IsValid(command) || !r->steps[r->step] || !r->running) {
    if (IMG_Command_IsValid(command)) IMG_Command_Release(command);
    return -1;
  }
  if (IMG_CommandSequence_AddCommand(r->steps[r->step], command, r->running) != 0) {
    // Not recorded: everything before it goes down unchanged, then itself.
    TraceCommand(r, "No Memory", command);
    const int32_t cancelled = Cancelled(r, f, verdict);
    const int32_t sent = command->execute(command, f, 1);
    const int32_t released = IMG_Command_Release(command);
    return cancelled == 0 && sent == 0 && released == 0 ? 0 : -1;
  }
  // The product is cut to whole bytes: a list heap of 8388608 bytes gives 3124756.48 and so a
  // budget of 3124756. Reaching it exactly already cancels.
  const int64_t budget = static_cast<int64_t>(IMG_Memory_GetListHeapSize(r->job->memory) * kBudgetShare);
  if (RecordedBytes(r) >= budget) {
    // Unlike in the branch above, the command is already in its step here, so the replay sends it;
    // executing it as well would draw it twice.
    TraceCommand(r, "No Memory", command);
    return Cancelled(r, f, verdict);
  }
  for (int32_t i = 0; i < IMG_ROP_STEPS; ++i) {
    if (!r->candidates[i]) continue;
    IMG_RopSequenceVerdict v{};
    if (IMG_RopSequence_CheckStep(r->candidates[i], &v) != 0) return -1;
    if (v.verdict == 1) {
      TraceCommand(r, v.message ? v.message : "Unsupported", v.command ? v.command : command);
      if (DestroyCandidate(r, i) != 0) return -1;
    }
  }
  if (!AnyCandidate(r)) {
    TraceCommand(r, "No Candidate", command);
    return Cancelled(r, f, verdict);
  }
  return Decide(r, f, verdict);
}

int32_t IMG_RopReducer_AddRopStep(IMG_RopReducer* r, int32_t mode, int32_t code, IMG_CommandFilter* f,
                                  int32_t* verdict) {
  if (!Valid(r) || !f || !verdict || !r->steps[r->step] || !r->running) return -1;
  if (IMG_CommandSequence_Close(r->steps[r->step]) != 0) return -1;
  // With step at 3 the new ROP would be number 5, hence step + 2 in the trace. It is in no slot,
  // so the replay covers the four recorded steps and not this ROP.
  if (r->step + 1 == IMG_ROP_STEPS) {
    // No pattern has a fifth row; the step slots end here.
    TraceRop(r, "Unsupported", r->step + 2, mode, code);
    return Cancelled(r, f, verdict);
  }
  ++r->step;
  r->steps[r->step] = IMG_CommandSequence_Create(r->job, mode, code, r->running);
  if (!r->steps[r->step]) {
    TraceRop(r, "No Memory", r->step + 1, mode, code);
    // Steps back to the last filled slot; otherwise Cancel would include the empty one and its
    // replay would fail.
    --r->step;
    return Cancelled(r, f, verdict);
  }
  for (int32_t i = 0; i < IMG_ROP_STEPS; ++i) {
    if (!r->candidates[i]) continue;
    IMG_RopSequenceVerdict v{};
    if (IMG_RopSequence_AddSequence(r->candidates[i], r->steps[r->step], &v) != 0) return -1;
    if (v.verdict == 1) {
      TraceRop(r, v.message ? v.message : "Unsupported", r->step + 1, mode, code);
      if (DestroyCandidate(r, i) != 0) return -1;
    }
  }
  // The new step is already in its slot, so this replay includes it, in contrast to the two
  // cancellations above.
  if (!AnyCandidate(r)) return Cancelled(r, f, verdict);
  return Decide(r, f, verdict);
}

// Finish gives each candidate its last word now that no more input comes. Dropping a longer one
// here can make a shorter complete one the longest, and so still lead to a reduction; without a
// choice the run is replayed.
int32_t IMG_RopReducer_End(IMG_RopReducer* r, IMG_CommandFilter* f) {
  if (!Valid(r) || !f || !r->steps[r->step]) return -1;
  if (IMG_CommandSequence_Close(r->steps[r->step]) != 0) return -1;
  for (int32_t i = 0; i < IMG_ROP_STEPS; ++i) {
    if (!r->candidates[i]) continue;
    IMG_RopSequenceVerdict v{};
    if (IMG_RopSequence_Finish(r->candidates[i], &v) != 0) return -1;
    if (v.verdict == 1 && DestroyCandidate(r, i) != 0) return -1;
  }
  IMG_RopSequence* chosen = nullptr;
  if (ChooseCandidate(r, &chosen) != 0) return -1;
  if (chosen) return Reduce(r, chosen, f);
  return Cancel(r, f);
}

// Gives the run up without closing the step or asking the candidates, so even a complete match is
// sent unchanged.
int32_t IMG_RopReducer_Flush(IMG_RopReducer* r, IMG_CommandFilter* f) {
  if (!Valid(r) || !f) return -1;
  return Cancel(r, f);
}

// Candidates are destroyed before the steps whose sequences they were given. Null is reported as
// -1 here, not ignored.
int32_t IMG_RopReducer_Destroy(IMG_RopReducer* r) {
  if (!r || !r->job) return -1;
  int32_t result = 0;
  auto step = [&](int32_t x) {
    if (result == 0 && x != 0) result = -1;
  };
  if (r->base) step(IMG_DrawingAttribute_Destroy(r->base));
  if (result == 0 && r->running) step(IMG_DrawingAttribute_Destroy(r->running));
  for (int32_t i = 0; result == 0 && i < IMG_ROP_STEPS; ++i) step(DestroyCandidate(r, i));
  for (int32_t i = 0; result == 0 && i <= r->step && i < IMG_ROP_STEPS; ++i) {
    if (r->steps[i]) step(IMG_CommandSequence_Destroy(r->steps[i]));
  }
  IMG_Memory_Free(r->job->memory, r);
  return result;
}

// Empties the slot and destroys the sequence, leaving the hole that ReplayRemainingSteps skips. A
// sequence found in no slot still returns 0.
int32_t IMG_RopReducer_RemoveSequence(IMG_RopReducer* r, IMG_CommandSequence* sequence) {
  if (!Valid(r) || !sequence) return -1;
  for (int32_t i = 0; i <= r->step; ++i) {
    if (r->steps[i] != sequence) continue;
    r->steps[i] = nullptr;
    if (IMG_CommandSequence_Destroy(sequence) != 0) return -1;
  }
  return 0;
}

// Looks for an equal check held as a separate object, so the given check never matches itself. The
// first match in slot order wins; none leaves other null with a return of 0. The caller gets a
// pointer to a check that its candidate still holds.
int32_t IMG_RopReducer_FindSharedCheck(IMG_RopReducer* r, IMG_CommandCheck* check, IMG_CommandCheck** other) {
  if (!Valid(r) || !check || !other) return -1;
  *other = nullptr;
  for (auto* c : r->candidates) {
    if (!c) continue;
    for (auto* held : c->checks) {
      if (!held || held == check) continue;
      uint8_t equal = 0;
      if (held->compare(held, check, &equal) != 0) return -1;
      if (equal) {
        *other = held;
        return 0;
      }
    }
  }
  return 0;
}
