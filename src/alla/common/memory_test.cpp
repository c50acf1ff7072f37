// Construction through the record's allocator: the estimates cover exactly
// what is allocated, and every failed allocation is reported and unwound.
#include <gtest/gtest.h>

#include <cstdlib>

#include "alla/common/core.h"
#include "alla/decoder/core_dec.h"
#include "alla/encoder/core_enc.h"

namespace alla {
namespace {

// Allocator callbacks with a tally. The data pointer is the Counting object itself, so it has to
// outlive the blocks handed out through it.
struct Counting {
  int64_t rounded = 0;  // sizes rounded to 16
  int calls = 0;
  // Counted from 0; the default of -1 never equals a call number, so nothing is refused.
  int fail_at = -1;  // this allocation answers null
  int live = 0;
  static void* alloc(size_t size, void* data) {
    auto* c = static_cast<Counting*>(data);
    // A refused call still advances calls, but adds nothing to rounded or live.
    if (c->calls++ == c->fail_at) return nullptr;
    // Rounds up to the 16 that the tests pass to the estimates as their last argument: 100 bytes
    // count as 112.
    c->rounded += static_cast<int64_t>((size + 15) / 16 * 16);
    ++c->live;
    return std::malloc(size);
  }
  static void release(void* block, void* data) {
    --static_cast<Counting*>(data)->live;
    std::free(block);
  }
};

// Height is fixed at 4, and options that are off leave the defaults of the record untouched.
Info record(int32_t width, int32_t bits, int32_t tag, bool five, bool sampled) {
  Info info;
  info.set_image(width, 4, bits);
  if (tag) info.set_tag_format(tag, 0);
  if (five) info.set_five_streams();
  if (sampled) info.set_sampling(2, 1);
  return info;
}

TEST(AllaMemory, EstimatesCoverExactlyWhatConstructionTakes) {
  struct {
    int32_t width, bits, tag;
    bool five, sampled;
  } cases[] = {{100, 8, 0, false, false}, {37, 24, 2, true, false}, {64, 1, 0, true, false},
               {33, 32, 1, false, true},  {9, 16, 3, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    Info info = record(c.width, c.bits, c.tag, c.five, c.sampled);
    Counting counting;
    Allocator allocator;
    allocator.set(Counting::alloc, &counting, Counting::release, &counting);
    info.set_allocator(&allocator);
    ErrorRecord error;
    info.set_error_record(&error);

    // The core goes through the same allocator as its parts, and destroying it must bring live
    // back to 0.
    auto* dec = create<CoreDec>(&allocator, info);
    ASSERT_TRUE(dec && dec->usable());
    // The estimate knows no sampling: it covers the unsampled line.
    const int64_t dec_estimate = estimate_decoder_bytes(c.width, c.bits, c.tag, true, c.sampled, c.five, 16);
    if (c.sampled) {
      EXPECT_LE(counting.rounded, dec_estimate);
    } else {
      EXPECT_EQ(counting.rounded, dec_estimate);
    }
    destroy(&allocator, dec);
    EXPECT_EQ(counting.live, 0);

    // Overwritten in place, because the allocator keeps pointing at this object; the encoder is
    // then counted from zero.
    counting = Counting{};
    auto* enc = create<CoreEnc>(&allocator, info);
    ASSERT_TRUE(enc && enc->usable());
    const int64_t enc_estimate = estimate_encoder_bytes(c.width, c.bits, c.tag, true, c.sampled, c.five, 16);
    if (c.sampled) {
      EXPECT_LE(counting.rounded, enc_estimate);
    } else {
      EXPECT_EQ(counting.rounded, enc_estimate);
    }
    destroy(&allocator, enc);
    EXPECT_EQ(counting.live, 0);
  }
}

// Every allocation of a construction fails once in turn: the core reports
// its error, keeps nothing and can be destroyed.
TEST(AllaMemory, EachFailedAllocationIsReported) {
  for (bool five : {false, true}) {
    Info info = record(20, 24, 1, five, true);
    // The loop has no upper bound: it ends at the first fail number beyond the last allocation,
    // where nothing is refused and the core is usable.
    for (int fail = 0;; ++fail) {
      Counting counting;
      counting.fail_at = fail;
      Allocator allocator;
      allocator.set(Counting::alloc, &counting, Counting::release, &counting);
      // Allocator and error record are locals of one round, so the shared info is pointed at the
      // new ones before it is used again.
      info.set_allocator(&allocator);
      ErrorRecord dec_error;
      info.set_error_record(&dec_error);
      bool done = false;
      {
        // The inner block ends the life of the core before live is checked, which makes the check
        // cover its destructor too.
        CoreDec dec(info);
        if (dec.usable()) {
          EXPECT_FALSE(dec_error.failed());
          done = true;
        } else {
          // Which code appears depends on where the refusal hits: the Core base reports its own,
          // and CoreDec then returns at once; a failure of the decoder's parts gives kDecBadAlloc.
          EXPECT_TRUE(dec_error.code == kDecBadAlloc || dec_error.code == kCoreBadAlloc) << dec_error.code;
          // An unusable core answers -1 before it touches any of its parts.
          EXPECT_EQ(dec.decode_line(), -1);
        }
      }
      EXPECT_EQ(counting.live, 0);
      if (done) break;
    }
    for (int fail = 0;; ++fail) {
      Counting counting;
      counting.fail_at = fail;
      Allocator allocator;
      allocator.set(Counting::alloc, &counting, Counting::release, &counting);
      info.set_allocator(&allocator);
      ErrorRecord enc_error;
      info.set_error_record(&enc_error);
      bool done = false;
      {
        CoreEnc enc(info);
        if (enc.usable()) {
          EXPECT_FALSE(enc_error.failed());
          done = true;
        } else {
          EXPECT_TRUE(enc_error.code == kEncBadAlloc || enc_error.code == kCoreBadAlloc) << enc_error.code;
          // The refusal has to come even with a null line pointer.
          EXPECT_EQ(enc.encode_line(-1, nullptr), -1);
        }
      }
      EXPECT_EQ(counting.live, 0);
      if (done) break;
    }
  }
}

// A conversion without a sample pattern gives kBadBprm when the record is normalised directly, as
// the parameter tests show. Through a core the caller finds kCoreBadAlloc instead, although no
// allocation was refused.
TEST(AllaMemory, FailedNormalisationIsReportedAsCoreBadAlloc) {
  Info info;
  info.set_image(10, 1, 24);
  info.set_colour_conversion(1);
  ErrorRecord error;
  info.set_error_record(&error);
  CoreDec dec(info);
  EXPECT_FALSE(dec.usable());
  EXPECT_EQ(error.code, kCoreBadAlloc);
  EXPECT_STREQ(error.message, "Core::Core(): bad alloc");
}

}  // namespace
}  // namespace alla
