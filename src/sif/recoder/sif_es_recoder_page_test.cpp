// The limiter's run over one page, through two sets of plane streams in
// memory: over-budget pages come out at or under the budget with a stated
// quality (PSNR measured by ImageMagick on the decoded planes), pages under
// the budget untouched, and every failure leaves a whole page to send.
#include <gtest/gtest.h>

#include <cstdio>

#include "sif/recoder/sif_es_recoder.h"
#include "sif/recoder/sif_es_recoder_testing.h"

namespace {

using namespace recoder_testing;
using alla::testing::Page;

struct SetWriter {
  Bytes* bytes = nullptr;
  int calls = 0;
  int failAt = 0;
  static int write(unsigned char* data, int size, void* ctx) {
    auto* w = static_cast<SetWriter*>(ctx);
    ++w->calls;
    if (w->failAt && w->calls == w->failAt) return -1;
    w->bytes->insert(w->bytes->end(), data, data + size);
    return size;
  }
};

// Set 0 holds the page as coded, set 1 takes the re-coded page. Faults are
// set per pass (1 measuring, 2 chosen, 3 reduced).
struct MemoryPage {
  std::array<Streams, 2> sets;
  std::array<Reader, 5> readers;
  std::array<void*, 5> readCtx;
  std::array<SetWriter, 5> writers;
  std::array<void*, 5> writeCtx;
  SIF_ES_RecoderPageIO io;
  int passes = 0;
  std::vector<std::pair<int, int>> begun;  // (source, target)
  int failBeginAt = 0;
  int failReadPass = 0, failWritePass = 0;

  explicit MemoryPage(const Streams& coded) {
    sets[0] = coded;
    for (int k = 0; k < 5; ++k) {
      readCtx[k] = &readers[k];
      writeCtx[k] = &writers[k];
    }
    io = {begin, end, Reader::read, readCtx.data(), SetWriter::write, writeCtx.data(), this};
  }
  static int32_t begin(void* ctx, int32_t source, int32_t target, int32_t* codedBytes) {
    auto* m = static_cast<MemoryPage*>(ctx);
    ++m->passes;
    m->begun.emplace_back(source, target);
    if (m->passes == m->failBeginAt) return -1;
    *codedBytes = int32_t(total(m->sets[size_t(source)]));
    for (int k = 0; k < 5; ++k) {
      m->readers[k] = Reader{};
      m->readers[k].bytes = &m->sets[size_t(source)][size_t(k)];
      m->readers[k].failAt = m->passes == m->failReadPass && k == 1 ? 2 : 0;
      m->writers[k] = SetWriter{};
      if (target >= 0) {
        m->sets[size_t(target)][size_t(k)].clear();
        m->writers[k].bytes = &m->sets[size_t(target)][size_t(k)];
        m->writers[k].failAt = m->passes == m->failWritePass && k == 0 ? 2 : 0;
      }
    }
    return 0;
  }
  static void end(void*) {}
};

int32_t recode(MemoryPage& m, const Page& page, int32_t budget) {
  return SIF_ES_Recoder_RecodePage(page.width, page.height, int32_t(total(m.sets[0])), budget, nullptr, nullptr,
                                   nullptr, nullptr, &m.io);
}

TEST(RecodePage, PagesUnderTheBudgetAreNotTouched) {
  const Page page = alla::testing::cmyk_photo_page(80, 20);
  const Streams coded = encode(page);
  for (int32_t budget : {int32_t(total(coded)), int32_t(total(coded)) + 1000}) {
    MemoryPage m(coded);
    EXPECT_EQ(recode(m, page, budget), 0);
    EXPECT_EQ(m.passes, 0);
    EXPECT_EQ(m.sets[0], coded);
  }
}

struct Quality {
  const char* name;
  Page page;
  double share;     // budget / coded size
  double minPsnr;   // dB, over all four components
  bool reachable = true;
};

TEST(RecodePage, OverBudgetPagesComeOutUnderTheBudgetWithAStatedQuality) {
  using namespace alla::testing;
  const Quality cases[] = {
      {"photo", cmyk_photo_page(480, 300), 0.5, 30.0},
      {"photo-tight", cmyk_photo_page(480, 300), 0.25, 24.0},
      {"text", as_cmyk(grey_text_page(600, 240)), 0.6, 20.0},
      // Every pixel of a dithered page repeats a neighbour: every block is
      // kept, and the page goes out whole as the chosen pass coded it.
      {"dithered", as_cmyk(dithered_photo_page(300, 200)), 0.7, 99.0, false},
  };
  for (const Quality& c : cases) {
    SCOPED_TRACE(c.name);
    const Streams coded = encode(c.page);
    const int32_t budget = int32_t(double(total(coded)) * c.share);
    MemoryPage m(coded);
    const int32_t set = recode(m, c.page, budget);
    ASSERT_TRUE(set == 0 || set == 1) << set;
    const Streams& out = m.sets[size_t(set)];
    if (c.reachable) {
      EXPECT_LE(total(out), size_t(budget));
    }
    const Bytes pixels = decode(out, c.page.width, c.page.height, 4);
    ASSERT_EQ(pixels.size(), c.page.pixels.size());
    const double db = psnr(c.page.pixels, pixels, c.page.width * 4, c.page.height, c.name);
    std::printf("%s: %zu -> %zu bytes (budget %d), %d passes, set %d, PSNR %.2f dB\n", c.name, total(coded),
                total(out), budget, m.passes, set, db);
    EXPECT_GE(db, c.minPsnr);
  }
}

TEST(RecodePage, AChosenPassStillOverTheBudgetIsReduced) {
  const Page page = alla::testing::cmyk_photo_page(300, 120);
  const Streams coded = encode(page);
  MemoryPage m(coded);
  const int32_t budget = int32_t(total(coded) / 30);
  const int32_t set = recode(m, page, budget);
  ASSERT_EQ(m.passes, 3);
  EXPECT_EQ(m.begun, (std::vector<std::pair<int, int>>{{0, -1}, {0, 1}, {1, 0}}));
  const Streams& out = m.sets[size_t(set)];
  const Bytes pixels = decode(out, page.width, page.height, 4);
  ASSERT_EQ(pixels.size(), page.pixels.size());
  if (set == 0) {
    EXPECT_LT(total(m.sets[0]), total(m.sets[1]));
  }
  EXPECT_GE(psnr(page.pixels, pixels, page.width * 4, page.height, "reduced"), 15.0);
}

TEST(RecodePage, EveryFailureLeavesAWholePage) {
  const Page page = alla::testing::cmyk_photo_page(300, 120);
  const Streams coded = encode(page);
  struct Case {
    const char* name;
    int failBeginAt, failReadPass, failWritePass;
    int32_t budgetDivisor;
    int32_t answer;
    bool originalKept;
  };
  const Case cases[] = {
      {"measuring read", 0, 1, 0, 2, 0, true},      // no choice: the page as it was
      {"chosen read", 0, 2, 0, 2, 0, true},
      {"chosen write", 0, 0, 2, 2, 0, true},
      {"reduced read", 0, 3, 0, 30, 1, false},      // the chosen pass's page
      {"reduced write", 0, 0, 3, 30, 1, false},
      {"measuring begin", 1, 0, 0, 2, -1, true},
      {"chosen begin", 2, 0, 0, 2, -1, true},
      {"reduced begin", 3, 0, 0, 30, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryPage m(coded);
    m.failBeginAt = c.failBeginAt;
    m.failReadPass = c.failReadPass;
    m.failWritePass = c.failWritePass;
    const int32_t answer = recode(m, page, int32_t(total(coded)) / c.budgetDivisor);
    EXPECT_EQ(answer, c.answer);
    if (c.originalKept) {
      EXPECT_EQ(m.sets[0], coded);
    }
    if (answer >= 0) {
      const Bytes pixels = decode(m.sets[size_t(answer)], page.width, page.height, 4);
      EXPECT_EQ(pixels.size(), page.pixels.size());
      if (answer == 0 && c.originalKept) {
        EXPECT_EQ(pixels, page.pixels);
      }
    }
  }
}

TEST(RecodePage, AnUnmeasurablePageGoesOutAsItWas) {
  // One group of a dithered page, whose every block is kept: even the
  // strongest candidate codes more than 40 % of what was read, so the choice
  // is postponed, and the page ends first.
  const Page noise = alla::testing::as_cmyk(alla::testing::dithered_photo_page(300, 3));
  const Streams coded = encode(noise);
  MemoryPage m(coded);
  EXPECT_EQ(recode(m, noise, int32_t(0.9 * double(total(coded)))), 0);
  EXPECT_EQ(m.passes, 1);
  EXPECT_EQ(m.sets[0], coded);
}

TEST(RecodePage, TheLimitersArenaIsEnoughForAnA4Line) {
  const Page page = alla::testing::cmyk_photo_page(4960, 9);
  const Streams coded = encode(page);
  Arena arena(SIF_ES_Recoder_ArenaSize(4960, 4, 2) + 65536);
  MemoryPage m(coded);
  const int32_t answer = SIF_ES_Recoder_RecodePage(4960, 9, int32_t(total(coded)), int32_t(total(coded) / 2),
                                                   Arena::alloc, &arena, Arena::release, &arena, &m.io);
  EXPECT_EQ(answer, 1);
  EXPECT_LE(total(m.sets[1]), total(coded) / 2);
  EXPECT_EQ(decode(m.sets[1], 4960, 9, 4).size(), page.pixels.size());
}

}  // namespace
