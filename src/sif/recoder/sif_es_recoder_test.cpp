/*
 * Drives the re-coder one pass at a time over page planes held in memory and checks both the coded
 * result and the bookkeeping it leaves in the record. A page is encoded to five streams, a recoder
 * is made for it, its budget is set, and a pass reads those streams and writes candidate streams
 * that are decoded again and compared by PSNR. Without a preceding StartChosen a pass measures all
 * four candidates; after it, the pass codes one threshold as candidate 0. Re-estimation needs the
 * byte and line counts of the pass before it, so the order of calls matters. Status, choice, state
 * and resume point are read straight from the record, which ties these tests to its fields.
 */
#include "sif/recoder/sif_es_recoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "sif/recoder/sif_es_block_simplifier.h"
#include "sif/recoder/sif_es_recoder_testing.h"

namespace {

using namespace recoder_testing;
using alla::testing::Page;

struct RecoderDeleter {
  void operator()(SIF_ES_Recoder* r) const { SIF_ES_Recoder_Destroy(r); }
};
using Recoder = std::unique_ptr<SIF_ES_Recoder, RecoderDeleter>;

int32_t pass(SIF_ES_Recoder* r, PassIO& io) {
  return SIF_ES_Recoder_EncodePass(r, Reader::read, io.readCtx.data(), Writer::write, io.writeCtx.data());
}

// Callers that pass a heap must keep it alive longer than the returned pointer, because destroying
// the recoder releases its blocks through that heap. The result is null when creation fails.
Recoder make(const Page& page, int32_t inputBytes, Heap* heap = nullptr) {
  const int32_t bpp = page.bits / 8;
  SIF_ES_Recoder* r = heap ? SIF_ES_Recoder_Create(page.width, page.height, bpp, inputBytes, 2, Heap::alloc, heap,
                                                   Heap::release, heap)
                           : SIF_ES_Recoder_CreateDefault(page.width, page.height, bpp, inputBytes, 2);
  if (r) SIF_ES_Recoder_SetBandLines(r, page.height);
  return Recoder(r);
}

// Turns a byte budget into a ratio of raw to coded size: 4800 raw bytes with a budget of 1200 give
// 4.0. Passing the same ratio as limit and target leaves the tolerance at 1.0, so a pass reports
// -4 as soon as its size exceeds targetBytes itself.
void set_budget(SIF_ES_Recoder* r, double budget) {
  const double ratio = double(r->width) * r->height * r->bytesPerPixel / budget;
  SIF_ES_Recoder_SetRatio(r, ratio, ratio);
}

TEST(Recoder, CreationFailsCleanly) {
  for (int32_t type : {0, 3}) EXPECT_EQ(SIF_ES_Recoder_CreateDefault(40, 9, 4, 1000, type), nullptr);
  EXPECT_EQ(SIF_ES_Recoder_ArenaSize(40, 4, 0), 0u);
  EXPECT_LT(SIF_ES_Recoder_ArenaSize(40, 4, 1), SIF_ES_Recoder_ArenaSize(40, 4, 2));
  int32_t n = 1;
  // Fails the first allocation, then the second and so on, until creation gets through. The n that
  // succeeds is therefore one more than the number of allocations creation makes, and each failed
  // attempt before it must have given back what it had already taken.
  for (;; ++n) {
    Heap heap;
    heap.failAt = n;
    SIF_ES_Recoder* r = SIF_ES_Recoder_Create(40, 9, 4, 1000, 2, Heap::alloc, &heap, Heap::release, &heap);
    if (r) {
      EXPECT_EQ(r->choice, -1);
      EXPECT_EQ(r->state, 0);
      EXPECT_EQ(SIF_ES_Recoder_Destroy(r), 0);
      EXPECT_TRUE(heap.live.empty());
      break;
    }
    EXPECT_TRUE(heap.live.empty()) << "allocation " << n;
  }
  EXPECT_GT(n, 8);  // record, four encoders, decoder, simplifier parts, lines
}

// The byte target follows the limit, and the tolerance makes up the difference to the target
// ratio. In the second case 4800 / 8 = 600 bytes with tolerance 8 / 4 = 2, so the choice aims at
// 600 while the final check allows 600 * 2 = 1200, which is 4800 / 4. The step is 5 % of the
// input, cut to an integer: 1000 gives 50, and 19 gives 0.95, thus 0.
TEST(Recoder, Ratios) {
  struct Case {
    int32_t inputBytes;
    double limit, target;
    int32_t targetBytes, step, headroom;
    double tolerance;
  };
  // 40 x 30 x 4 = 4800 raw bytes.
  const Case cases[] = {
      {1000, 2.0, 4.0, 1200, 50, 200, 1.0},  // the limit is raised to the target
      {1000, 8.0, 4.0, 600, 50, 200, 2.0},
      {1000, 96.0, 96.0, 50, 50, 0, 1.0},  // (int)(50 / 50 - 1) = 0 steps
      {19, 4.0, 4.0, 1200, 0, 0, 1.0},  // under 20 bytes: no step
  };
  for (const Case& c : cases) {
    Recoder r(SIF_ES_Recoder_CreateDefault(40, 30, 4, c.inputBytes, 2));
    ASSERT_NE(r, nullptr);
    SIF_ES_Recoder_SetRatio(r.get(), c.limit, c.target);
    EXPECT_EQ(r->targetBytes, c.targetBytes);
    EXPECT_EQ(r->step, c.step);
    EXPECT_EQ(r->headroom, c.headroom);
    EXPECT_DOUBLE_EQ(r->tolerance, c.tolerance);
    EXPECT_DOUBLE_EQ(r->ratio, c.target);
  }
  Recoder d(SIF_ES_Recoder_CreateDefault(40, 30, 4, 1000, 2));
  EXPECT_EQ(d->targetBytes, int32_t(4800 / 5.7));
}

TEST(Recoder, ATenLinePageIsCodedInGroupsOfThree) {
  const Page page = alla::testing::cmyk_photo_page(20, 10);
  const Streams in = encode(page);
  Recoder r = make(page, int32_t(total(in)));
  SIF_ES_Recoder_SetRatio(r.get(), 1.0, 1.0);  // any size will do
  EXPECT_EQ(SIF_ES_Recoder_StartChosen(r.get(), 32), 0);
  EXPECT_EQ(r->state, 1);
  PassIO io(in);
  EXPECT_EQ(pass(r.get(), io), 0);
  EXPECT_EQ(r->linesEncoded, 12);
  EXPECT_EQ(r->linesRead, 12);
  const Bytes out = decode(io.candidate(0), page.width, page.height, 4);
  ASSERT_EQ(out.size(), page.pixels.size());
  EXPECT_GT(psnr(page.pixels, out, page.width * 4, page.height, "ten"), 20.0);
  EXPECT_EQ(size_t(SIF_ES_Recoder_GetChosenBytes0(r.get())), io.candidate(0)[0].size());
  EXPECT_EQ(r->decoderConsumed[0] + r->readAhead[0], int32_t(in[0].size()));
}

TEST(Recoder, AMeasuringPassThatCannotJudgeChoosesNothing) {
  // The input never passes the decision step: the pass reads the whole page
  // and ends without a candidate, whose statistics it must not read.
  const Page photo = alla::testing::cmyk_photo_page(60, 12);
  const Streams in = encode(photo);
  // The stated input size puts the first decision step at 5 % of it, 5,000,000 bytes, far more
  // than this small page can consume.
  Recoder r = make(photo, 100000000);
  set_budget(r.get(), 1);
  PassIO io(in);
  // The status is 0 even with a budget of one byte, because the size check is skipped while no
  // candidate is chosen.
  EXPECT_EQ(pass(r.get(), io), 0);
  EXPECT_EQ(r->linesEncoded, 12);
  EXPECT_EQ(SIF_ES_Recoder_GetChoice(r.get()), -1);
  EXPECT_EQ(r->status, 0);
  EXPECT_EQ(r->resumeLines, 0);
  EXPECT_EQ(SIF_ES_Recoder_GetChosenBytes0(r.get()), 0);
  EXPECT_EQ(SIF_ES_Recoder_Reestimate(r.get()), -5);  // nothing to estimate from
}

TEST(Recoder, WithEveryCandidateOverTheLimitTheStrongestIsChosen) {
  const Page page = alla::testing::cmyk_photo_page(200, 60);
  const Streams in = encode(page);
  Recoder r = make(page, int32_t(total(in)));
  SIF_ES_Recoder_SetRatio(r.get(), 1e6, 1e6);  // a budget of no byte
  PassIO io(in);
  // The target is 48000 / 1e6, cut to 0 bytes, and no candidate is smaller than 0. The choice
  // falls back to the last threshold, 182, and since that is under 256 the size check answers -4.
  EXPECT_EQ(pass(r.get(), io), -4);
  EXPECT_EQ(SIF_ES_Recoder_GetChoice(r.get()), 3);
  EXPECT_EQ(r->interpolatedThreshold, 182);
  EXPECT_EQ(r->threshold, 182);
  EXPECT_GT(r->resumeLines, 0);
  // The measuring pass leaves its loop at the group where it decides, so the rest of the page is
  // not read.
  EXPECT_LT(r->linesRead, page.height);
  for (int c = 0; c < 3; ++c) EXPECT_GE(r->projected[c], r->projected[c + 1]);

  // The chosen pass after it codes the whole page from line 0 with started
  // encoders (the measuring pass's over-budget mark is not a resume point).
  ASSERT_EQ(SIF_ES_Recoder_StartChosen(r.get(), 182), 0);
  // StartChosen does not touch the target, which would still be 0 bytes; a ratio of 1.0 raises it
  // to the raw page size so that the pass can end with 0.
  SIF_ES_Recoder_SetRatio(r.get(), 1.0, 1.0);
  PassIO chosen(in);
  EXPECT_EQ(pass(r.get(), chosen), 0);
  EXPECT_EQ(r->linesEncoded, 60);
  const Bytes out = decode(chosen.candidate(0), page.width, page.height, 4);
  ASSERT_EQ(out.size(), page.pixels.size());
  EXPECT_GT(psnr(page.pixels, out, page.width * 4, page.height, "strongest"), 18.0);
}

TEST(Recoder, TheChoiceIsTheWeakestCandidateUnderItsShare) {
  const Page page = alla::testing::as_cmyk(alla::testing::grey_text_page(300, 90));
  const Streams in = encode(page);
  for (double share : {0.9, 0.6, 0.3}) {
    Recoder r = make(page, int32_t(total(in)));
    set_budget(r.get(), share * double(total(in)));
    PassIO io(in);
    pass(r.get(), io);
    const int32_t k = SIF_ES_Recoder_GetChoice(r.get());
    ASSERT_GE(k, 0) << share;
    // The recoder is new and stops decoding once it has chosen, so the total equals the
    // consumption the choice was made with, and the limit can be computed again here.
    const double consumed = r->consumedTotal;
    const double limit = std::trunc(r->targetBytes * 0.85 * consumed / r->inputBytes);
    for (int32_t c = 0; c < k; ++c) EXPECT_GE(r->projected[c], limit);
    // A chosen candidate that is not under the limit is the fallback to the strongest one, where
    // nothing was interpolated. Candidate 0 has no weaker neighbour to interpolate from and takes
    // its own threshold.
    if (r->projected[k] < limit && k > 0) {
      EXPECT_GT(r->interpolatedThreshold, SIF_ES_RECODER_THRESHOLDS[k - 1]);
      EXPECT_LE(r->interpolatedThreshold, SIF_ES_RECODER_THRESHOLDS[k]);
    }
  }
}

TEST(Recoder, ReestimationAndStates) {
  const Page page = alla::testing::cmyk_photo_page(120, 30);
  const Streams in = encode(page);
  // A chosen pass over the budget, then a stronger threshold and a reduced
  // pass over its output.
  Recoder r = make(page, int32_t(total(in)));
  set_budget(r.get(), 0.02 * double(total(in)));
  ASSERT_EQ(SIF_ES_Recoder_StartChosen(r.get(), 32), 0);
  PassIO chosen(in);
  ASSERT_EQ(pass(r.get(), chosen), -4);
  EXPECT_EQ(r->resumeLines, 30);
  const Streams first = chosen.candidate(0);
  // Must come before any new StartChosen or Restart: it derives the achieved bits per pixel from
  // the candidate's bytes and the encoded lines, and both are cleared by the reset those calls
  // make.
  EXPECT_EQ(SIF_ES_Recoder_Reestimate(r.get()), 0);
  EXPECT_GT(r->threshold, 32);
  EXPECT_EQ(r->state, 2);
  EXPECT_EQ(r->resumeLines, 0);
  PassIO reduced(first);
  const int32_t status = pass(r.get(), reduced);
  // Either answer means the page was coded to its end; -4 only says that it is still too large.
  EXPECT_TRUE(status == 0 || status == -4) << status;
  const Streams second = reduced.candidate(0);
  const Bytes out = decode(second, page.width, page.height, 4);
  ASSERT_EQ(out.size(), page.pixels.size());
  EXPECT_GT(psnr(page.pixels, out, page.width * 4, page.height, "reduced"), 15.0);
  // A choice after a re-estimation is a reduced set-up again.
  SIF_ES_Recoder_StartChosen(r.get(), 58);
  EXPECT_EQ(r->state, 2);

  // From the top of the threshold range the model answers 257: -5, and the
  // state stays as it was.
  Recoder t = make(page, int32_t(total(in)));
  set_budget(t.get(), 0.05 * double(total(in)));
  SIF_ES_Recoder_StartChosen(t.get(), 256);
  PassIO top(in);
  ASSERT_EQ(pass(t.get(), top), 0);  // threshold 256 is never over the budget
  EXPECT_EQ(SIF_ES_Recoder_Reestimate(t.get()), -5);
  EXPECT_EQ(t->status, -5);
  // The new threshold is stored before it is checked against 256, while the reset and the change
  // to state 2 come after the check. That is why the threshold below reads 257 and the state is
  // still 1.
  EXPECT_EQ(t->state, 1);
  EXPECT_EQ(t->threshold, 257);
  EXPECT_EQ(SIF_ES_BlockSimplifier_GetStatus(t->simplifier), -3);

  // Restart: threshold 255, resume point cleared.
  t->resumeLines = 5;
  EXPECT_EQ(SIF_ES_Recoder_Restart(t.get(), 0), 0);
  EXPECT_EQ(t->threshold, 255);
  EXPECT_EQ(t->resumeLines, 0);
  EXPECT_EQ(t->simplifier->keepTest, 0);
}

// Every pass fails cleanly wherever a read, a write or an allocation fails:
// -1 for the decoder's side, -2 for the encoders', and nothing leaks.
TEST(Recoder, FailureInjectionInEveryPass) {
  const Page page = alla::testing::cmyk_photo_page(160, 24);
  const Streams in = encode(page);
  // The page as the chosen pass codes it: the reduced pass's input.
  Streams recoded;
  {
    Recoder r = make(page, int32_t(total(in)));
    SIF_ES_Recoder_StartChosen(r.get(), 32);
    PassIO io(in);
    pass(r.get(), io);
    recoded = io.candidate(0);
  }
  enum Kind { kMeasuring, kChosen, kReduced };
  enum Fault { kRead, kWrite, kAlloc };
  for (Kind kind : {kMeasuring, kChosen, kReduced}) {
    for (Fault fault : {kRead, kWrite, kAlloc}) {
      bool failed_once = false;
      for (int n = 1; n < 400; ++n) {
        SCOPED_TRACE(testing::Message() << "pass " << kind << " fault " << fault << " at " << n);
        Heap heap;
        Recoder r = make(page, int32_t(total(in)), &heap);
        ASSERT_NE(r, nullptr);
        set_budget(r.get(), 0.5 * double(total(in)));
        if (kind != kMeasuring) SIF_ES_Recoder_StartChosen(r.get(), 32);
        if (kind == kReduced) {
          // Stands in for a chosen pass: the line count and candidate 0's bytes are what the
          // re-estimation reads, and with no encoded lines it would answer -5.
          r->linesEncoded = 24;
          for (int k = 0; k < 5; ++k) r->candidateBytes[0][k] = int32_t(recoded[k].size());
          ASSERT_EQ(SIF_ES_Recoder_Reestimate(r.get()), 0);
        }
        PassIO io(kind == kReduced ? recoded : in);
        // One counter walks over both stream and call: n = 7 fails the second call on stream 2, n
        // = 10 the third call on stream 0.
        if (fault == kRead) io.readers[n % 5].failAt = 1 + n / 5;
        if (fault == kWrite) io.writers[n % 5].failAt = 1 + n / 5;
        // Counted from the calls already made, so that n = 1 hits the first allocation of the pass
        // and not one of the set-up.
        if (fault == kAlloc) heap.failAt = heap.calls + n;
        const int32_t status = pass(r.get(), io);
        // A fault placed beyond the last call of its stream never happens, and the pass must then
        // end as an undisturbed one does.
        const bool hit = fault == kRead    ? io.readers[n % 5].calls >= 1 + n / 5
                         : fault == kWrite ? io.writers[n % 5].calls >= 1 + n / 5
                                           : heap.calls >= heap.failAt;
        if (hit) {
          failed_once = true;
          const int32_t expected = fault == kRead ? -1 : -2;
          if (fault == kAlloc) {
            EXPECT_TRUE(status == -1 || status == -2) << status;
          } else {
            EXPECT_EQ(status, expected);
          }
          EXPECT_EQ(r->status, status);
        } else {
          EXPECT_TRUE(status == 0 || status == -4) << status;
          // Allocations form a single sequence, so the first miss ends the search. Reads and
          // writes go on, since a miss on one short stream says nothing about the next stream.
          if (fault == kAlloc) break;  // every allocation of the pass was tried
        }
        r.reset();
        EXPECT_TRUE(heap.live.empty());
      }
      // Guards against an empty proof: at least one fault of each kind must really have struck in
      // each pass.
      EXPECT_TRUE(failed_once) << kind << " " << fault;
    }
  }
}

}  // namespace
