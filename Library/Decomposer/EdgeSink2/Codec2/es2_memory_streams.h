/*
 * Keeps what an encoder writes to its page streams in five byte vectors, behind the same table of
 * functions a file-backed set would offer. The constructor installs that table in the base, and
 * each callback that needs the vectors casts the base pointer back. A page runs in a fixed order:
 * set the number in use, open (which empties those vectors), then transfer, which appends. Closing
 * leaves the bytes alone, so they can be read until the next open.
 */
#pragma once
// Page write streams kept in memory, for the benchmark and the fuzz target
// of the second-generation encoders: five streams, each a byte vector.
#include <cstdint>
#include <vector>

#include "Imager/sif_streams.h"

namespace es2_support {

struct MemoryStreams : SIF_StreamSet {
  std::vector<uint8_t> bytes[5];

  MemoryStreams() : SIF_StreamSet{&kOps, nullptr, 5, 0, nullptr, false} {}
  MemoryStreams(const MemoryStreams&) = delete;
  MemoryStreams& operator=(const MemoryStreams&) = delete;

  size_t Total() const {
    size_t n = 0;
    for (int32_t i = 0; i < inUse; ++i) n += bytes[i].size();
    return n;
  }

 private:
  static MemoryStreams* M(SIF_StreamSet* s) { return static_cast<MemoryStreams*>(s); }
  static int32_t Count(SIF_StreamSet* s) { return s->count; }
  static int32_t SetInUse(SIF_StreamSet* s, int32_t n) {
    // Zero is accepted; TransferOne then refuses every index.
    if (n < 0 || n > s->count) return -1;
    s->inUse = n;
    return 0;
  }
  static int32_t InUse(SIF_StreamSet* s) { return s->inUse; }
  static SIF_FileStream* Stream(SIF_StreamSet*, int32_t) { return nullptr; }
  static int32_t OpenAll(SIF_StreamSet* s) {
    // Vectors beyond inUse keep their old bytes: after a five-stream page, a one-stream page
    // clears only bytes[0]. Total and Sizes skip the others.
    for (int32_t i = 0; i < s->inUse; ++i) M(s)->bytes[i].clear();
    return 0;
  }
  static int32_t TransferOne(SIF_StreamSet* s, int32_t i, void* data, int32_t length) {
    // The index is checked against the streams in use, not the five that exist. A zero length
    // passes and appends nothing.
    if (i < 0 || i >= s->inUse || length < 0) return -1;
    const auto* p = static_cast<const uint8_t*>(data);
    M(s)->bytes[i].insert(M(s)->bytes[i].end(), p, p + length);
    return 0;
  }
  static int32_t TransferAll(SIF_StreamSet* s, void* data, int32_t length) {
    for (int32_t i = 0; i < s->inUse; ++i)
      if (TransferOne(s, i, data, length) != 0) return -1;
    return 0;
  }
  static int32_t Sizes(SIF_StreamSet* s, int32_t* out) {
    for (int32_t i = 0; i < s->inUse; ++i) out[i] = int32_t(M(s)->bytes[i].size());
    return 0;
  }
  static int32_t CloseAll(SIF_StreamSet*) { return 0; }
  // Nothing is freed, since the owner of the object destroys it and its vectors.
  static int32_t Destroy(SIF_StreamSet*) { return 0; }
  static constexpr SIF_StreamSetOps kOps{
      .count = Count,
      .setInUse = SetInUse,
      .inUse = InUse,
      .stream = Stream,
      .openAll = OpenAll,
      .transferAll = TransferAll,
      .transferOne = TransferOne,
      .sizes = Sizes,
      .closeAll = CloseAll,
      .destroy = Destroy,
  };
};

}  // namespace es2_support
