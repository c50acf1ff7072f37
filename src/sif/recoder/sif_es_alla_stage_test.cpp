/*
 * Exercises the stage tables from outside, the way the re-coder calls them: creation, Start,
 * lines, Finish and byte counts. Pages are coded by an encoder stage into in-memory streams and
 * read back by a decoder stage, with the same two stages used over several passes to cover the
 * reset path. Further tests check how a page is split into bands, which parameters a new stage
 * holds, and how refused writes, broken reads and failed allocations show up in the answers.
 */
#include "sif/recoder/sif_es_alla_stage.h"

#include <gtest/gtest.h>

#include "sif/recoder/sif_es_recoder_testing.h"

namespace {

using namespace recoder_testing;

using Slot = void (*)();
// Views the table as an array of function pointers. The result has lost its real signature, so it
// may be compared but never called.
Slot slot(const SIF_ES_RecoderStageOps* ops, int i) { return reinterpret_cast<const Slot*>(ops)[i]; }

TEST(AllaStage, TwoTablesThatDifferInTheStreamSlots) {
  EXPECT_EQ(SIF_ES_AllaStage_Table(0), nullptr);
  EXPECT_EQ(SIF_ES_AllaStage_Table(3), nullptr);
  const auto* one = SIF_ES_AllaStage_Table(1);
  const auto* two = SIF_ES_AllaStage_Table(2);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  // The array view holds only if the table is exactly 20 pointers without padding; a slot added to
  // the struct stops the build here.
  static_assert(sizeof(SIF_ES_RecoderStageOps) == 20 * sizeof(Slot));
  for (int i = 0; i < 20; ++i) {
    // By position these are CreateEncoder, EncodedBytesOf, CreateDecoder, ConsumedBytesOf and
    // ReadAheadBytesOf. All other slots must hold the same function in both tables.
    const bool differs = i == 0 || i == 7 || i == 9 || i == 18 || i == 19;
    EXPECT_EQ(slot(one, i) != slot(two, i), differs) << i;
  }
}

TEST(AllaStage, DecoderHandsOutThePageInBands) {
  const auto* ops = SIF_ES_AllaStage_Table(2);
  auto* stage = static_cast<SIF_ES_AllaStage*>(ops->CreateDecoder(nullptr, nullptr, nullptr, nullptr));
  ASSERT_NE(stage, nullptr);
  SIF_ES_AllaStage_SetPageGeometry(stage, 16, 130, 32);
  // Empty streams are enough, because only Start is called and no line is decoded.
  Streams none;
  PassIO io(none);
  // 60 + 60 + 10 makes up the 130 lines. A further Start still succeeds and reports a band of 0,
  // which is how a caller sees that the page is used up.
  for (int32_t band : {60, 60, 10, 0}) {
    ASSERT_EQ(ops->StartDecoder(stage, Reader::read, io.readCtx.data()), 0);
    EXPECT_EQ(ops->BandLines(stage), band);
  }
  // A new geometry starts over at the full page.
  SIF_ES_AllaStage_SetPageGeometry(stage, 16, 130, 32);
  ASSERT_EQ(ops->StartDecoder(stage, Reader::read, io.readCtx.data()), 0);
  EXPECT_EQ(ops->BandLines(stage), 60);
  EXPECT_EQ(ops->DestroyDecoder(stage), 0);
  EXPECT_EQ(ops->DestroyDecoder(nullptr), 0);
}

TEST(AllaStage, ReferenceListsAndBackground) {
  const auto* ops = SIF_ES_AllaStage_Table(2);
  auto* four = static_cast<SIF_ES_AllaStage*>(ops->CreateEncoder(8, 3, 32, 0, nullptr, nullptr, nullptr, nullptr));
  auto* five = static_cast<SIF_ES_AllaStage*>(ops->CreateEncoder(8, 3, 32, 1, nullptr, nullptr, nullptr, nullptr));
  ASSERT_TRUE(four && five);
  // 255 fills the fifth place when only four references are wanted.
  EXPECT_EQ(four->info.referers[4], 255);
  EXPECT_EQ(five->info.referers[4], 131);
  EXPECT_EQ(five->info.init_colour, 255);  // what the ALLA2 sink's CMYK pages start from
  EXPECT_EQ(five->info.five_streams, 1);
  ops->DestroyEncoder(four);
  ops->DestroyEncoder(five);
  // The arguments after the size are depth 8, five references and one stream; all of the first two
  // are needed to get 8 as the fifth reference.
  SIF_ES_AllaStage* eight = SIF_ES_AllaStage_CreateEncoder8(8, 3, 8, 1, 0);
  ASSERT_NE(eight, nullptr);
  EXPECT_EQ(eight->info.referers[4], 8);
  EXPECT_EQ(eight->info.init_colour, 0);
  EXPECT_EQ(eight->info.five_streams, 0);
  ops->DestroyEncoder(eight);
}

// Codes `page` through an encoder stage and reads it back through a decoder
// stage; the same two stages serve every call (their coders are reset).
struct StagePair {
  const SIF_ES_RecoderStageOps* ops;
  void* encoder;
  void* decoder;
  // Takes bytes per pixel, while the stages count in bits, hence the factor 8. The decoder gets no
  // geometry here; decode sets it for each page.
  StagePair(int32_t type, int32_t width, int32_t height, int32_t bpp) : ops(SIF_ES_AllaStage_Table(type)) {
    encoder = ops->CreateEncoder(width, height, bpp * 8, 1, nullptr, nullptr, nullptr, nullptr);
    decoder = ops->CreateDecoder(nullptr, nullptr, nullptr, nullptr);
  }
  ~StagePair() {
    ops->DestroyEncoder(encoder);
    ops->DestroyDecoder(decoder);
  }
  // The declared height and the number of lines really passed are separate, so that a test can
  // code an image that gets no lines at all.
  Streams encode(const Bytes& pixels, int32_t width, int32_t height, int32_t bpp, int32_t lines) {
    Streams none;
    PassIO io(none);
    EXPECT_EQ(ops->PrepareEncoder(encoder), 0);
    EXPECT_EQ(ops->StartEncoder(encoder, Writer::write, io.writeCtx.data(), height), 0);
    const size_t line = size_t(width) * size_t(bpp);
    for (int32_t y = 0; y < lines; ++y) {
      const uint8_t* p = pixels.data() + size_t(y) * line;
      // The first line goes through its own slot, as the re-coder's interface has one, although
      // both slots lead to the same function.
      EXPECT_EQ(y == 0 ? ops->EncodeFirstLine(encoder, p) : ops->EncodeLine(encoder, p), 0);
    }
    EXPECT_EQ(ops->FinishEncoder(encoder), 0);
    Streams s = io.candidate(0);
    // The stage's own count has to agree with the bytes that reached the writers, and only after
    // Finish is everything out.
    EXPECT_EQ(size_t(ops->EncodedBytes(encoder)), total(s));
    return s;
  }
  // Answers an empty buffer as soon as a line or the finish fails. lend and chunk change how the
  // reader serves its bytes, to reach the different paths of the stage's read callback.
  Bytes decode(const Streams& s, int32_t width, int32_t height, int32_t bpp, bool lend, int chunk) {
    PassIO io(s);
    for (auto& r : io.readers) {
      r.lend = lend;
      r.chunk = chunk;
    }
    auto* stage = static_cast<SIF_ES_AllaStage*>(decoder);
    SIF_ES_AllaStage_SetPageGeometry(stage, width, height, bpp * 8);
    // Stretches the band to the whole page, so that a single Start covers it; with the default of
    // 60 a taller page would need several.
    SIF_ES_AllaStage_SetBandLength(stage, height);
    EXPECT_EQ(ops->PrepareDecoder(decoder), 0);
    EXPECT_EQ(ops->StartDecoder(decoder, Reader::read, io.readCtx.data()), 0);
    Bytes out(size_t(width) * size_t(height) * size_t(bpp));
    for (int32_t y = 0; y < height; ++y) {
      uint8_t* p = out.data() + size_t(y) * size_t(width) * size_t(bpp);
      if ((y == 0 ? ops->DecodeFirstLine(decoder, p) : ops->DecodeLine(decoder, p)) != 0) return {};
    }
    if (ops->FinishDecoder(decoder) != 0) return {};
    // Everything up to EOI was consumed.
    EXPECT_GT(ops->ConsumedBytes(decoder), 0);
    // Consumed bytes may stay below the total but must never exceed what the streams hold.
    EXPECT_LE(size_t(ops->ConsumedBytes(decoder)), total(s));
    return out;
  }
};

TEST(AllaStage, PagesRoundTripThroughTheStagesAgainAndAgain) {
  struct Case {
    int32_t type;
    alla::testing::Page page;
  };
  const Case cases[] = {
      {2, alla::testing::cmyk_photo_page(61, 17)},
      {1, alla::testing::cmyk_photo_page(40, 9)},
      {2, alla::testing::as_cmyk(alla::testing::grey_text_page(90, 20))},
      {1, alla::testing::grey_text_page(77, 12)},
      {2, alla::testing::grey_photo_page(33, 7)},
  };
  for (const Case& c : cases) {
    const auto& p = c.page;
    const int32_t bpp = p.bits / 8;
    SCOPED_TRACE(testing::Message() << "type " << c.type << " " << p.name << " bpp " << bpp);
    // One pair serves all three rounds: the first builds the coders, the other two run on coders
    // that were reset.
    StagePair pair(c.type, p.width, p.height, bpp);
    ASSERT_TRUE(pair.encoder && pair.decoder);
    for (int round = 0; round < 3; ++round) {
      const Streams s = pair.encode(p.pixels, p.width, p.height, bpp, p.height);
      if (c.type == 1) {
        EXPECT_EQ(size_t(pair.ops->EncodedBytesOf(pair.encoder, 0)), total(s));
        EXPECT_EQ(pair.ops->EncodedBytesOf(pair.encoder, 3), 0);
        // A one-stream stage must leave the other four streams empty.
        EXPECT_EQ(total(s), s[0].size());
      } else {
        for (int k = 0; k < 5; ++k) EXPECT_EQ(size_t(pair.ops->EncodedBytesOf(pair.encoder, k)), s[k].size());
      }
      // Round 0 reads in large pieces, round 1 with lent buffers, and round 2 at most 7 bytes at a
      // time, so that codes are split across reads. The pixels must be the same each time.
      EXPECT_EQ(pair.decode(s, p.width, p.height, bpp, round == 1, round == 2 ? 7 : 1 << 20), p.pixels);
      // The alla decoder of the library reads the stage's streams as well.
      EXPECT_EQ(decode(s, p.width, p.height, bpp, c.type == 2), p.pixels);
    }
  }
}

TEST(AllaStage, AnImageWithoutLinesStillEndsWithItsRunAndEoi) {
  const int32_t width = 12, height = 6;
  StagePair pair(2, width, height, 4);
  const Bytes nothing;
  // Height 6 is declared but no line follows; Finish alone must still produce output.
  const Streams s = pair.encode(nothing, width, height, 4, 0);
  EXPECT_GT(total(s), 0u);
  // A whole image of no lines: the decoder finds its EOI where it ends.
  EXPECT_EQ(pair.decode(s, width, 0, 4, false, 1 << 20), Bytes{});
}

TEST(AllaStage, FailuresStayRecorded) {
  const alla::testing::Page p = alla::testing::cmyk_photo_page(64, 12);
  // A refused write ends the image with -2, and the stage stays failed.
  {
    StagePair pair(2, p.width, p.height, 4);
    Streams none;
    PassIO io(none);
    for (auto& w : io.writers) w.failAt = 1;
    ASSERT_EQ(pair.ops->StartEncoder(pair.encoder, Writer::write, io.writeCtx.data(), p.height), 0);
    // Coded bytes may be held back before they are written, so the refusal can surface at any line
    // or only at Finish. Both report -2.
    int32_t answer = 0;
    for (int32_t y = 0; y < p.height && answer == 0; ++y)
      answer = pair.ops->EncodeLine(pair.encoder, p.pixels.data() + size_t(y) * 64 * 4);
    if (answer == 0) answer = pair.ops->FinishEncoder(pair.encoder);
    EXPECT_EQ(answer, -2);
    // The failure outlives the pass: a new Start does not clear it, and a line call after that is
    // refused as well.
    EXPECT_EQ(pair.ops->StartEncoder(pair.encoder, Writer::write, io.writeCtx.data(), p.height), -1);
    EXPECT_EQ(pair.ops->EncodeLine(pair.encoder, p.pixels.data()), -2);
  }
  // A read that fails, or a stream cut short, fails a line or the finish.
  const Streams good = encode(p);
  // The first round makes a read fail outright, the second halves the first stream so that it ends
  // too early.
  for (int cut = 0; cut < 2; ++cut) {
    StagePair pair(2, p.width, p.height, 4);
    Streams s = good;
    if (cut) s[0].resize(s[0].size() / 2);
    PassIO io(s);
    if (!cut) io.readers[0].failAt = 1;
    auto* stage = static_cast<SIF_ES_AllaStage*>(pair.decoder);
    SIF_ES_AllaStage_SetPageGeometry(stage, p.width, p.height, 32);
    ASSERT_EQ(pair.ops->StartDecoder(pair.decoder, Reader::read, io.readCtx.data()), 0);
    Bytes line(64 * 4);
    int32_t answer = 0;
    for (int32_t y = 0; y < p.height && answer == 0; ++y) answer = pair.ops->DecodeLine(pair.decoder, line.data());
    if (answer == 0) answer = pair.ops->FinishDecoder(pair.decoder);
    // Only a nonzero answer is required, because the failure may come from a line as -3 or from
    // Finish as -2.
    EXPECT_NE(answer, 0) << cut;
    EXPECT_NE(pair.ops->StartDecoder(pair.decoder, Reader::read, io.readCtx.data()), 0);
  }
}

TEST(AllaStage, ACoderThatCouldNotBeAllocatedIsTriedAgain) {
  const auto* ops = SIF_ES_AllaStage_Table(2);
  Heap heap;
  void* encoder = ops->CreateEncoder(16, 3, 32, 1, Heap::alloc, &heap, Heap::release, &heap);
  void* decoder = ops->CreateDecoder(Heap::alloc, &heap, Heap::release, &heap);
  ASSERT_TRUE(encoder && decoder);
  SIF_ES_AllaStage_SetPageGeometry(static_cast<SIF_ES_AllaStage*>(decoder), 16, 3, 32);
  Streams none;
  PassIO io(none);
  // Set after both stages exist, so the allocation that fails is the coder's own, in the encoder's
  // Start as well as in the decoder's.
  heap.failAt = heap.calls + 1;
  EXPECT_EQ(ops->StartEncoder(encoder, Writer::write, io.writeCtx.data(), 3), -1);
  // -1 here means that no error is recorded. The retry below depends on it, since Start builds a
  // coder only while the record is clear.
  EXPECT_EQ(static_cast<SIF_ES_AllaStage*>(encoder)->error.code, -1) << heap.calls;
  // A null line does no harm: without a coder the call answers before it looks at the line.
  EXPECT_EQ(ops->EncodeLine(encoder, nullptr), -2);
  EXPECT_EQ(ops->StartDecoder(decoder, Reader::read, io.readCtx.data()), -1);
  EXPECT_EQ(static_cast<SIF_ES_AllaStage*>(decoder)->error.code, -1) << heap.calls;
  EXPECT_EQ(ops->DecodeLine(decoder, nullptr), -3);
  heap.failAt = 0;
  EXPECT_EQ(ops->StartEncoder(encoder, Writer::write, io.writeCtx.data(), 3), 0);
  EXPECT_EQ(ops->StartDecoder(decoder, Reader::read, io.readCtx.data()), 0);
  // A coder whose inner parts could not be made reports it and stays failed.
  void* other = ops->CreateEncoder(16, 3, 32, 1, Heap::alloc, &heap, Heap::release, &heap);
  // Two allocations succeed before the third fails, so the failure hits a part inside the coder
  // and not its own block.
  heap.failAt = heap.calls + 3;
  EXPECT_EQ(ops->StartEncoder(other, Writer::write, io.writeCtx.data(), 3), -1);
  heap.failAt = 0;
  // Memory is available again, yet Start still fails, because this time the error was recorded in
  // the stage.
  EXPECT_EQ(ops->StartEncoder(other, Writer::write, io.writeCtx.data(), 3), -1);
  ops->DestroyEncoder(other);
  ops->DestroyEncoder(encoder);
  ops->DestroyDecoder(decoder);
  // Checked after all three stages are gone: the coder that was given up halfway must have
  // returned its blocks too.
  EXPECT_TRUE(heap.live.empty());
}

}  // namespace
