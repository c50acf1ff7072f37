// What the three ALLA2 stream arrangements share: the object, the bit
// writer, runs, literals, table switches and the end of an image.
#include "es_alla2_huffman.h"

#include "EdgeSink/src/es_internal.h"
#include "Imager/sif_streams.h"

namespace {

// A failed write is recorded in h->failed instead of being returned, because the callers on the
// coding path have no error to pass on; End turns the flag into -1.
void Flush(ES_ALLA2Huffman* h, int32_t i, int32_t line) {
  ES_ALLA2Stream& s = h->stream[i];
  if (s.count == 0) return;
  if (h->pageStreams->ops->transferOne(h->pageStreams, i, s.buffer, s.count) != 0) {
    ES_Fatal(h->memory, h->lines->path, line);
    h->failed = true;
  }
  // After a failed write the page is lost (End fails); the bytes are
  // dropped so that the buffer keeps its bounds.
  s.count = 0;
}

inline void AppendByte(ES_ALLA2Huffman* h, int32_t i, uint8_t byte) {
  ES_ALLA2Stream& s = h->stream[i];
  s.buffer[s.count++] = byte;
  // Flushing as soon as the buffer is full keeps count below its size on return, so there is room
  // for one more byte at the next call.
  if (s.count == ES_ALLA2_STREAM_BUFFER) Flush(h, i, h->lines->full[i]);
}

// The low n bits of value, most significant first (n <= 32). Bits wait in
// a 64-bit accumulator and leave four bytes at a time.
inline void PutBits(ES_ALLA2Huffman* h, int32_t i, uint32_t value, uint32_t n) {
  ES_ALLA2Stream& s = h->stream[i];
  // At most 31 bits wait between calls, so with n <= 32 the sum fits in 64. The value is ORed in
  // unmasked and must have no bits set above its low n.
  const uint64_t bits = (s.bits << n) | value;
  int32_t k = s.waiting + int32_t(n);
  if (k >= 32) {
    k -= 32;
    // The oldest 32 bits leave and the newest k stay: with 30 waiting and n = 5, k goes from 35 to
    // 3.
    const uint32_t word = uint32_t(bits >> k);
    // The test is strict so that this path never fills the buffer exactly; with four bytes or
    // fewer left, AppendByte writes them and flushes at the right one.
    if (s.count + 4 < ES_ALLA2_STREAM_BUFFER) {
      uint8_t* p = s.buffer + s.count;
      p[0] = uint8_t(word >> 24);
      p[1] = uint8_t(word >> 16);
      p[2] = uint8_t(word >> 8);
      p[3] = uint8_t(word);
      s.count += 4;
    } else {
      for (int32_t b = 24; b >= 0; b -= 8) AppendByte(h, i, uint8_t(word >> b));
    }
  }
  s.bits = bits & ((uint64_t(1) << k) - 1);
  s.waiting = k;
}

// The whole bytes among the waiting bits, at the end of an image.
inline void PutWaitingBytes(ES_ALLA2Huffman* h, int32_t i) {
  ES_ALLA2Stream& s = h->stream[i];
  // With 21 bits waiting, two bytes leave and 5 bits remain. The cast to a byte drops bits already
  // written, so one mask after the loop is enough.
  while (s.waiting >= 8) {
    s.waiting -= 8;
    AppendByte(h, i, uint8_t(s.bits >> s.waiting));
  }
  s.bits &= (uint64_t(1) << s.waiting) - 1;
}

// Bit i of streams selects stream i, so 0b101 writes the same code to streams 0 and 2, and 0
// writes nothing.
inline void PutCode(ES_ALLA2Huffman* h, uint8_t streams, const ES_Huffman2Code& code) {
  for (int32_t i = 0; streams; ++i, streams >>= 1)
    if (streams & 1) PutBits(h, i, code.value, code.length);
}

inline void PutBitsTo(ES_ALLA2Huffman* h, uint8_t streams, uint32_t value, uint32_t n) {
  for (int32_t i = 0; streams; ++i, streams >>= 1)
    if (streams & 1) PutBits(h, i, value, n);
}

inline const ES_Huffman2Code* Symbols(const ES_ALLA2Huffman* h) { return h->tableMode ? h->table2 : h->table1; }

// A code after another in one stream: both as one write (n + m <= 32).
inline void PutTwo(ES_ALLA2Huffman* h, int32_t i, const ES_Huffman2Code& a, const ES_Huffman2Code& b) {
  // The first code takes the higher bits and so comes out first: 10 followed by 011 becomes 10011
  // in five bits.
  PutBits(h, i, (a.value << b.length) | b.value, a.length + b.length);
}

inline bool OneStream(uint8_t streams) { return (streams & (streams - 1)) == 0; }
// The mask must not be zero: OneStream accepts zero, but __builtin_ctz has no defined result for
// it.
inline int32_t StreamOf(uint8_t streams) { return __builtin_ctz(streams); }

// Lengths up to 25 have a code of their own in table5. Longer ones are sent as a class number and
// the distance from that class's base. Runs are not split here: the caller must keep the length
// within what class 14's extra bits can hold, since higher bits are masked off.
int32_t PutRun(ES_ALLA2Huffman* h, int32_t code, int32_t length) {
  const uint8_t control = h->controlStreams;
  const ES_Huffman2Code& symbol = Symbols(h)[code];
  if (length <= 25) {
    if (control == 1) PutTwo(h, 0, symbol, h->table5[length]);
    else PutCode(h, control, symbol), PutCode(h, control, h->table5[length]);
    return 0;
  }
  PutCode(h, control, symbol);
  // Finds the last class from 7 to 14 whose base does not exceed the length, relying on ascending
  // bases. Class 14 takes everything above its base.
  int32_t i = 7;
  while (i < 14 && uint32_t(length) >= h->table3[i + 1]) ++i;
  // Classes 7 to 14 become 56 to 63, which is 111 followed by the class minus 7 in three bits.
  PutBitsTo(h, control, uint32_t(i + 49), 6);
  const uint32_t extra = h->table4[i];
  if (extra) PutBitsTo(h, control, (uint32_t(length) - h->table3[i]) & ((1u << extra) - 1), extra);
  return 0;
}

int32_t PutLiteral(ES_ALLA2Huffman* h, const ES_ALLA2PixelRef* pixel) {
  const ES_Huffman2Code& symbol = Symbols(h)[ES_ALLA2_LITERAL];
  int32_t k = 0;
  const ES_ALLA2LiteralStep& first = h->literal[0];
  if (h->controlStreams == 1 && first.streams == 1 && first.part == ES_ALLA2_PART_DIFF) {
    // One stream for the symbol and the first difference.
    const uint8_t d = uint8_t(pixel->current[first.byte] - pixel->reference[first.byte]);
    PutTwo(h, 0, symbol, h->table6[d]);
    // Step 0 has gone out with the symbol, so the loop must start at step 1.
    k = 1;
  } else {
    PutCode(h, h->controlStreams, symbol);
  }
  for (; k < h->literalSteps; ++k) {
    const ES_ALLA2LiteralStep& step = h->literal[k];
    if (step.part == ES_ALLA2_PART_DIFF) {
      // Differences wrap modulo 256: current 3 against reference 250 gives 9.
      const uint8_t d = uint8_t(pixel->current[step.byte] - pixel->reference[step.byte]);
      if (OneStream(step.streams)) PutBits(h, StreamOf(step.streams), h->table6[d].value, h->table6[d].length);
      else PutCode(h, step.streams, h->table6[d]);
      continue;
    }
    // The low two flag bits pick a tag value, and the difference wraps to the tag's width: with
    // mask 3, value 1 minus value 2 gives 3.
    const uint8_t t = uint8_t((h->tagValues[pixel->currentFlags & 3] - h->tagValues[pixel->referenceFlags & 3]) &
                              h->tagMask);
    const ES_Huffman2Code* table = step.part == ES_ALLA2_PART_TAG7   ? h->table7
                                   : step.part == ES_ALLA2_PART_TAG8 ? h->table8
                                                                     : h->table6;
    PutCode(h, step.streams, table[t]);
  }
  return 0;
}

// The mode flips first, so the escape is looked up in the table being switched to. The 0 bit after
// it tells a switch from the end of an image, where 111 follows.
int32_t SwitchTable(ES_ALLA2Huffman* h) {
  h->tableMode ^= 1;
  PutCode(h, h->controlStreams, Symbols(h)[ES_ALLA2_ESCAPE]);
  PutBitsTo(h, h->controlStreams, 0, 1);
  return 0;
}

int32_t End(ES_ALLA2Huffman* h) {
  PutCode(h, h->controlStreams, Symbols(h)[ES_ALLA2_ESCAPE]);
  PutBitsTo(h, h->controlStreams, 0b111, 3);
  for (int32_t i = 0; i < h->streamsInUse; ++i) {
    ES_ALLA2Stream& s = h->stream[i];
    PutWaitingBytes(h, i);
    if (s.waiting) {
      // The last partial byte is filled with ones: waiting bits 101 give pad 5 and the byte
      // 10111111.
      const int32_t pad = 8 - s.waiting;
      s.buffer[s.count++] = uint8_t((s.bits << pad) | ((1u << pad) - 1));  // count < buffer: see AppendByte
      s.bits = 0;
      s.waiting = 0;
    }
    const bool before = h->failed;
    // The flag is cleared to learn whether this flush alone failed, then merged with the earlier
    // state so that no failure is lost.
    h->failed = false;
    Flush(h, i, h->lines->end[i]);
    const bool now = h->failed;
    h->failed = before || now;
    // One stream: give up at once, the streams stay open.
    if (now && h->arrangement == 1) return -1;
  }
  // With several streams the set is closed even after a failed write, and only then is the failure
  // returned.
  const int32_t closed = h->pageStreams->ops->closeAll(h->pageStreams);
  if (closed != 0 || h->failed) return -1;
  return 0;
}

int32_t Destroy(ES_ALLA2Huffman* h) {
  ES_Heap* memory = h->memory;
  for (int32_t i = 0; i < h->bufferCount; ++i) SIF_Memory_Free(memory, h->stream[i].buffer);
  SIF_Memory_Free(memory, h);
  return 0;
}

ES_ALLA2TagVariant TagVariant(int32_t tagWord, const ES_PlaneFormat* format) {
  const int32_t bits = ES_TagBits(tagWord);
  // Two tag bits give 255 >> 6 = 3. A width outside 1 to 8 gives mask 0, which makes every tag
  // difference 0.
  return {bits, ES_TagFlags(tagWord), bits > 0 && bits <= 8 ? 255 >> (8 - bits) : 0, format};
}

}  // namespace

ES_ALLA2Huffman* ES_ALLA2Huffman_Allocate(int32_t buffers, const ES_ALLA2HuffmanLines* lines, int32_t tagWordA,
                                          const ES_PlaneFormat* formatA, int32_t tagWordB,
                                          const ES_PlaneFormat* formatB, SIF_StreamSet* streams,
                                          const uint8_t* table16, ES_Heap* memory) {
  auto* h = ES_New<ES_ALLA2Huffman>(memory);
  if (!h) return nullptr;
  // SelectVariant stays null here and must be filled in before anyone calls it.
  h->ops = ES_ALLA2HuffmanOps{
      .SelectVariant = nullptr,
      .End = End,
      .SwitchTable = SwitchTable,
      .PutRun = PutRun,
      .PutLiteral = PutLiteral,
      .Destroy = Destroy,
  };
  h->a = TagVariant(tagWordA, formatA);
  h->b = TagVariant(tagWordB, formatB);
  h->pageStreams = streams;
  h->tagValues = table16;
  h->memory = memory;
  h->flag = ES_NO_VARIANT;
  h->table1 = ES_Huffman2_GetCodeTable1();
  h->table2 = ES_Huffman2_GetCodeTable2();
  h->table3 = ES_Huffman2_GetCodeTable3();
  h->table4 = ES_Huffman2_GetCodeTable4();
  h->table5 = ES_Huffman2_GetCodeTable5();
  h->table6 = ES_Huffman2_GetCodeTable6();
  h->table7 = ES_Huffman2_GetCodeTable7();
  h->table8 = ES_Huffman2_GetCodeTable8();
  // The number of buffers also identifies the arrangement; End compares it with 1.
  h->arrangement = buffers;
  h->lines = lines;
  for (int32_t i = 0; i < buffers; ++i) {
    h->stream[i].buffer = static_cast<uint8_t*>(SIF_Memory_Alloc(memory, ES_ALLA2_STREAM_BUFFER));
    if (!h->stream[i].buffer) {
      // Destroy frees the first bufferCount buffers, so a failure at i = 2 releases buffers 0 and
      // 1 and then the object.
      h->bufferCount = i;
      Destroy(h);
      return nullptr;
    }
  }
  h->bufferCount = buffers;
  return h;
}

void ES_ALLA2Huffman_TakeVariant(ES_ALLA2Huffman* h, int32_t flag) {
  const ES_ALLA2TagVariant& v = flag ? h->a : h->b;
  h->flag = flag;
  h->tagBits = v.tagBits;
  h->tagFlags = v.tagFlags;
  h->tagMask = v.tagMask;
  h->format = v.format;
}

int32_t ES_ALLA2Huffman_BeginPage(ES_ALLA2Huffman* h, int32_t streamsInUse) {
  h->streamsInUse = streamsInUse;
  h->tableMode = 0;
  h->failed = false;
  // Every allocated stream is reset, including those this page leaves unused, so no bits carry
  // over from an earlier page.
  for (int32_t i = 0; i < h->bufferCount; ++i) {
    h->stream[i].count = 0;
    h->stream[i].bits = 0;
    h->stream[i].waiting = 0;
  }
  SIF_StreamSet* set = h->pageStreams;
  // The count goes in before the open, because a set such as MemoryStreams opens only the streams
  // in use.
  set->ops->setInUse(set, streamsInUse);
  set->ops->openAll(set);
  return 0;
}

ES_ALLA2Huffman* ES_ALLA2Huffman_Create(int32_t, int32_t tagWordA, const ES_PlaneFormat* formatA,
                                        const ES_OutputLayout* layoutA, int32_t, int32_t tagWordB,
                                        const ES_PlaneFormat* formatB, const ES_OutputLayout* layoutB,
                                        SIF_StreamSet* streams, const uint8_t* table16, ES_Heap* memory) {
  // One object with one set of buffers serves both variants, so their stream counts must agree.
  if (!layoutA || !layoutB || !streams || layoutA->streams != layoutB->streams) return nullptr;
  switch (layoutA->streams) {
    case 1: return ES_ALLA2HuffmanPixel_Create(tagWordA, formatA, tagWordB, formatB, streams, table16, memory);
    case 4: return ES_ALLA2HuffmanPlane_Create(tagWordA, formatA, tagWordB, formatB, streams, table16, memory);
    case 5: return ES_ALLA2HuffmanSymSep_Create(tagWordA, formatA, tagWordB, formatB, streams, table16, memory);
    default: return nullptr;
  }
}
