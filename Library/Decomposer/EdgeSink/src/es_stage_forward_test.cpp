// Forwarders and refusals over chains of both stage generations.
#include <gtest/gtest.h>

#include "EdgeSink2/es_stage2.h"
#include "es_stage_forward.h"

namespace {

// The end of a chain: records what reached it.
struct ChainEnd {
  // The tests link filters made purely of shared operations in front of a recording end, call the
  // head of the chain through its table, and compare the answers and the record. The table has to
  // be the first member here, because the end is passed around as a stage pointer and cast back by
  // R. Chains are built from the end towards the head, and all links live on the test's stack.
  ES_Encoder2Ops ops;
  ES_RunLine* line;  // handed out by GetLine (may be null)
  // Indexed by the position of the slot in the table, from 0 for SelectVariant to 8 for Destroy.
  int32_t calls[9];
  int32_t lastFlag, lastWidth, lastHeight;
  const ES_PlaneFormat* lastFormat;
};

ChainEnd* R(ES_Encoder2* s) { return reinterpret_cast<ChainEnd*>(s); }

ChainEnd MakeChainEnd() {
  ChainEnd r{};
  // The entries are given by position, so their order must follow the table. Select, Reset, Start
  // and GetBand answer 10, 11, 12 and 15, so a forwarder wired to the wrong slot shows up in the
  // result as well as in the counts.
  r.ops = ES_Encoder2Ops{
      [](ES_Encoder2* s, int32_t flag) { return ++R(s)->calls[0], R(s)->lastFlag = flag, 10; },
      [](ES_Encoder2* s) { return ++R(s)->calls[1], 11; },
      [](ES_Encoder2* s, int32_t w, int32_t h, const ES_PlaneFormat* f) {
        ChainEnd* r = R(s);
        ++r->calls[2];
        r->lastWidth = w, r->lastHeight = h, r->lastFormat = f;
        return 12;
      },
      [](ES_Encoder2* s) { return ++R(s)->calls[3], -1; },
      [](ES_Encoder2* s) { return ++R(s)->calls[4], R(s)->line; },
      [](ES_Encoder2* s) { return ++R(s)->calls[5], 15; },
      [](ES_Encoder2* s, ES_RunLine*) { return ++R(s)->calls[6], 0; },
      [](ES_Encoder2* s, ES_BandBuffer*) { return ++R(s)->calls[7], 0; },
      [](ES_Encoder2* s) { return ++R(s)->calls[8], 0; },
  };
  return r;
}

// A filter made only of the shared operations.
ES_Filter2Head MakeFilter(ES_Encoder2* next) {
  ES_Filter2Head f{};
  // The shared functions are overloaded for both generations; the type of each slot picks the one
  // for ES_Encoder2. Destroy stays null, so no test may call it on a filter.
  f.ops = ES_Encoder2Ops{
      .SelectVariant = ES_Stage_ForwardSelect,
      .Reset = ES_Stage_ForwardRelease,
      .Start = ES_Stage_ForwardStart,
      .End = ES_Stage_ForwardEnd,
      .GetLine = ES_Stage_ForwardGetLine,
      .GetBand = ES_Stage_ForwardGetBand,
      .PutRunLine = ES_Stage_RefusePutLine,
      .PutBuffer = ES_Stage_RefusePutBand,
      .Destroy = nullptr,
  };
  f.next = next;
  return f;
}

TEST(StageForward, EveryForwarderReachesTheEndOfADeepChainUnchanged) {
  ChainEnd end = MakeChainEnd();
  ES_RunLine line{};
  end.line = &line;
  // The calls pass f1, f2 and f3 before they reach the end, so a forwarder that passed on its own
  // filter in place of the next one would not get through.
  ES_Filter2Head f3 = MakeFilter(reinterpret_cast<ES_Encoder2*>(&end));
  ES_Filter2Head f2 = MakeFilter(reinterpret_cast<ES_Encoder2*>(&f3));
  ES_Filter2Head f1 = MakeFilter(reinterpret_cast<ES_Encoder2*>(&f2));
  auto* head = reinterpret_cast<ES_Encoder2*>(&f1);
  const ES_PlaneFormat format{4, 4, 0, 0};

  EXPECT_EQ(head->ops.SelectVariant(head, 7), 10);
  EXPECT_EQ(end.lastFlag, 7);
  EXPECT_EQ(head->ops.Start(head, 640, 33, &format), 12);
  EXPECT_EQ(end.lastWidth, 640);
  EXPECT_EQ(end.lastHeight, 33);
  // The address is compared, not the contents: the format must arrive as the same object.
  EXPECT_EQ(end.lastFormat, &format);
  EXPECT_EQ(head->ops.GetLine(head), &line);
  EXPECT_EQ(head->ops.GetBand(head), 15);
  EXPECT_EQ(head->ops.End(head), -1);  // an error of the end reaches the producer
  EXPECT_EQ(head->ops.Reset(head), 11);
  // Three filters must still cause a single call per slot at the end. The check comes before the
  // second GetLine below, which would raise slot 4 to 2.
  for (int slot : {0, 1, 2, 3, 4, 5}) EXPECT_EQ(end.calls[slot], 1) << slot;

  // A missing line must travel up the chain as null.
  end.line = nullptr;
  EXPECT_EQ(head->ops.GetLine(head), nullptr);
}

TEST(StageForward, RefusalsAnswerMinusOneAndTouchNothingDownstream) {
  ChainEnd end = MakeChainEnd();
  ES_Filter2Head f = MakeFilter(reinterpret_cast<ES_Encoder2*>(&end));
  auto* head = reinterpret_cast<ES_Encoder2*>(&f);
  ES_RunLine line{};
  EXPECT_EQ(head->ops.PutRunLine(head, &line), -1);
  // A null buffer is enough, as the refusal never looks at it.
  EXPECT_EQ(head->ops.PutBuffer(head, nullptr), -1);
  // Slots 6 and 7 count the lines and buffers put to the end; a refusal must not reach either.
  EXPECT_EQ(end.calls[6] + end.calls[7], 0);
  EXPECT_EQ(f.next, reinterpret_cast<ES_Encoder2*>(&end));
}

TEST(StageForward, FirstGenerationTableUsesTheSameForwarders) {
  ChainEnd end = MakeChainEnd();
  ES_RunLine line{};
  end.line = &line;
  // A first-generation filter head over the same record shape.
  struct {
    ES_StageOps ops;
    ES_Stage* downstream;
  } f{};
  f.ops = ES_StageOps{
      .SelectPlaneSet = ES_Stage_ForwardSelect,
      .ReleasePlaneSet = ES_Stage_ForwardRelease,
      .StartPage = ES_Stage_ForwardStart,
      .EndPage = ES_Stage_ForwardEnd,
      .GetLine = ES_Stage_ForwardGetLine,
      .GetBand = ES_Stage_ForwardGetBand,
      .PutLine = ES_Stage_RefusePutLine,
      .PutBand = ES_Stage_RefusePutBand,
      .Destroy = nullptr,
  };
  // A second-generation end stands in as the first-generation next stage. This works because both
  // tables have the same slots in the same order.
  f.downstream = reinterpret_cast<ES_Stage*>(&end);
  auto* head = reinterpret_cast<ES_Stage*>(&f);
  // The call goes out through SelectPlaneSet and arrives in the end's first entry, which answers
  // 10.
  EXPECT_EQ(head->ops.SelectPlaneSet(head, 1), 10);
  EXPECT_EQ(head->ops.GetLine(head), &line);
  EXPECT_EQ(head->ops.PutLine(head, &line), -1);
  EXPECT_EQ(end.calls[6], 0);
}

}  // namespace
