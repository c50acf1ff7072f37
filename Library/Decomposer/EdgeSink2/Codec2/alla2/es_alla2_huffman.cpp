// What the three ALLA2 stream arrangements share: the object, the bit
// writer, runs, literals, table switches and the end of an image.
#include "EdgeSink2/Codec2/alla2/es_alla2_huffman.h"

#include "EdgeSink2/Codec2/alla2/es_alla2_bit_writer.h"

#include "EdgeSink/src/es_internal.h"
#include "Imager/sif_streams.h"

namespace {

// Hands the collected bytes of stream i to the stream set and empties the buffer. An empty buffer
// transfers nothing. A failed write is reported under the given line number and remembered in
// `failed`. The callers go on coding, and only End turns the flag into an error result.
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

// Adds one whole byte and flushes the moment the block is full, so count stays below the block
// size between calls.
inline void AppendByte(ES_ALLA2Huffman* h, int32_t i, uint8_t byte) {
  ES_ALLA2Stream& s = h->stream[i];
  s.buffer[s.count++] = byte;
  if (s.count == ES_ALLA2_STREAM_BUFFER) Flush(h, i, h->lines->full[i]);
}

// The shared writer returns true once the stream has a full block to hand over. That is rare, so
// the handing over stays out of line.
inline void PutBits(ES_ALLA2Huffman* h, int32_t i, uint64_t value, uint32_t n) {
  if (ES_ALLA2_PutBits(h->stream[i], value, n)) [[unlikely]]
    ES_ALLA2Huffman_HandOverBlock(h, i);
}

// The waiting bits of the image's last byte, completed with 1 bits.
inline void PutLastByte(ES_ALLA2Huffman* h, int32_t i) {
  ES_ALLA2Stream& s = h->stream[i];
  if (!s.waiting) return;
  const int32_t pad = 8 - s.waiting;
  // The waiting bits sit at the top of the 64-bit word, so the shift by 56 brings them into one
  // byte. With the three bits 101 waiting, pad is 5 and 0xA0 | 0x1F gives 0xBF.
  AppendByte(h, i, uint8_t((s.bits >> 56) | ((1u << pad) - 1)));
  s.bits = 0;
  s.waiting = 0;
}

// Bit i of `streams` selects stream i: 0x0F writes the same code to streams 0 to 3, and 0 writes
// nothing.
inline void PutCode(ES_ALLA2Huffman* h, uint8_t streams, const ES_Huffman2Code& code) {
  for (int32_t i = 0; streams; ++i, streams >>= 1)
    if (streams & 1) PutBits(h, i, code.value, code.length);
}

inline void PutBitsTo(ES_ALLA2Huffman* h, uint8_t streams, uint64_t value, uint32_t n) {
  for (int32_t i = 0; streams; ++i, streams >>= 1)
    if (streams & 1) PutBits(h, i, value, n);
}

// Looked up afresh for every symbol, so a change of tableMode takes effect with the next code
// written.
inline const ES_Huffman2Code* Symbols(const ES_ALLA2Huffman* h) { return h->tableMode ? h->table2 : h->table1; }

using Bits = ES_ALLA2Bits;

inline void PutTwo(ES_ALLA2Huffman* h, int32_t i, const ES_Huffman2Code& a, const ES_Huffman2Code& b) {
  Bits bits;
  bits.Add(a);
  bits.Add(b);
  PutBits(h, i, bits.value, bits.length);
}

inline Bits RunBits(const ES_ALLA2Huffman* h, int32_t code, int32_t length) {
  return ES_ALLA2_RunBits(ES_ALLA2_RunTables(h), code, length);
}

// Every control stream gets the whole run. The encoder cuts runs at 17057, the most the top length
// class can express: its base 674 plus fourteen one bits (16383). The result is 0 even after a
// failed write, which shows up in End.
int32_t PutRun(ES_ALLA2Huffman* h, int32_t code, int32_t length) {
  const Bits bits = RunBits(h, code, length);
  PutBitsTo(h, h->controlStreams, bits.value, bits.length);
  return 0;
}

// The cast takes the difference modulo 256, which keeps the index within the table: 3 against a
// reference of 250 is -247 and selects entry 9.
inline const ES_Huffman2Code& Difference(const ES_ALLA2Huffman* h, const ES_ALLA2PixelRef* pixel, int32_t byte) {
  return h->table6[uint8_t(pixel->current[byte] - pixel->reference[byte])];
}

// The literal coders of the formats without tags, each a fixed sequence
// of writes. A literal is at most 5 + 4 x 11 bits, so one stream takes
// the symbol and every difference in one write.
template <int32_t Components>
int32_t LiteralOneStream(ES_ALLA2Huffman* h, const ES_ALLA2PixelRef* pixel) {
  Bits bits;
  bits.Add(Symbols(h)[ES_ALLA2_LITERAL]);
  for (int32_t k = 0; k < Components; ++k) bits.Add(Difference(h, pixel, k));
  PutBits(h, 0, bits.value, bits.length);
  return 0;
}

// Symbols in stream 0, byte k's difference in stream k + 1.
template <int32_t Components>
int32_t LiteralSeparated(ES_ALLA2Huffman* h, const ES_ALLA2PixelRef* pixel) {
  const ES_Huffman2Code& symbol = Symbols(h)[ES_ALLA2_LITERAL];
  PutBits(h, 0, symbol.value, symbol.length);
  for (int32_t k = 0; k < Components; ++k) {
    const ES_Huffman2Code& d = Difference(h, pixel, k);
    PutBits(h, k + 1, d.value, d.length);
  }
  return 0;
}

// Stream k: the symbol, then byte k's difference.
int32_t LiteralPlanes(ES_ALLA2Huffman* h, const ES_ALLA2PixelRef* pixel) {
  // The symbol is repeated in all four streams, so each plane's stream carries its own complete
  // sequence of symbols.
  const ES_Huffman2Code& symbol = Symbols(h)[ES_ALLA2_LITERAL];
  for (int32_t k = 0; k < 4; ++k) PutTwo(h, k, symbol, Difference(h, pixel, k));
  return 0;
}

// A run then a literal of the fixed sequences: the run's bits and what the
// literal writes to the same stream go out as one write (a one-byte
// literal in one stream: at most 25 + 2 + 11 bits; a plane's: 25 + 5 + 11).
int32_t RunLiteralOneStream(ES_ALLA2Huffman* h, int32_t code, int32_t length, const ES_ALLA2PixelRef* pixel) {
  Bits bits = RunBits(h, code, length);
  bits.Add(Symbols(h)[ES_ALLA2_LITERAL]);
  bits.Add(Difference(h, pixel, 0));
  PutBits(h, 0, bits.value, bits.length);
  return 0;
}

template <int32_t Components>
int32_t RunLiteralSeparated(ES_ALLA2Huffman* h, int32_t code, int32_t length, const ES_ALLA2PixelRef* pixel) {
  // Only stream 0 carries runs, so the run joins the symbol there and the difference streams get
  // the same bits as for a literal alone.
  Bits bits = RunBits(h, code, length);
  bits.Add(Symbols(h)[ES_ALLA2_LITERAL]);
  PutBits(h, 0, bits.value, bits.length);
  for (int32_t k = 0; k < Components; ++k) {
    const ES_Huffman2Code& d = Difference(h, pixel, k);
    PutBits(h, k + 1, d.value, d.length);
  }
  return 0;
}

int32_t RunLiteralPlanes(ES_ALLA2Huffman* h, int32_t code, int32_t length, const ES_ALLA2PixelRef* pixel) {
  // The run's bits are the same for all planes, so they are built once and copied before each
  // plane adds its own difference.
  const Bits run = RunBits(h, code, length);
  const ES_Huffman2Code& symbol = Symbols(h)[ES_ALLA2_LITERAL];
  for (int32_t k = 0; k < 4; ++k) {
    Bits bits = run;
    bits.Add(symbol);
    bits.Add(Difference(h, pixel, k));
    PutBits(h, k, bits.value, bits.length);
  }
  return 0;
}

// Fallback for literals that have no joined form; the run must go out first, as it covers the
// pixels before the literal.
int32_t RunThenLiteral(ES_ALLA2Huffman* h, int32_t code, int32_t length, const ES_ALLA2PixelRef* pixel) {
  PutRun(h, code, length);
  return h->putLiteral(h, pixel);
}

// Any literal coder of the member table, step by step.
int32_t LiteralSteps(ES_ALLA2Huffman* h, const ES_ALLA2PixelRef* pixel) {
  PutCode(h, h->controlStreams, Symbols(h)[ES_ALLA2_LITERAL]);
  for (int32_t k = 0; k < h->literalSteps; ++k) {
    const ES_ALLA2LiteralStep& step = h->literal[k];
    if (step.part == ES_ALLA2_PART_DIFF) {
      PutCode(h, step.streams, Difference(h, pixel, step.byte));
      continue;
    }
    // Tags are coded as differences too, wrapped to the tag's width by the mask: with 2-bit tags,
    // value 1 after 3 is -2 & 3 = 2. The low two flag bits pick one of four tag values.
    const uint8_t t = uint8_t((h->tagValues[pixel->currentFlags & 3] - h->tagValues[pixel->referenceFlags & 3]) &
                              h->tagMask);
    const ES_Huffman2Code* table = step.part == ES_ALLA2_PART_TAG7   ? h->table7
                                   : step.part == ES_ALLA2_PART_TAG8 ? h->table8
                                                                     : h->table6;
    PutCode(h, step.streams, table[t]);
  }
  return 0;
}

// The fixed sequence that the arrangement's steps amount to, when there is
// one: differences only, of bytes 0, 1, ... in order.
ES_ALLA2LiteralCoder FixedLiteralCoder(const ES_ALLA2Huffman* h) {
  const int32_t n = h->literalSteps;
  if (n != 1 && n != 4) return LiteralSteps;
  bool oneStream = h->controlStreams == 1;
  bool separated = h->controlStreams == 1;
  bool planes = n == 4 && h->controlStreams == 0x0F;
  for (int32_t k = 0; k < n; ++k) {
    const ES_ALLA2LiteralStep& step = h->literal[k];
    if (step.part != ES_ALLA2_PART_DIFF || step.byte != k) return LiteralSteps;
    oneStream = oneStream && step.streams == 1;
    separated = separated && step.streams == 1u << (k + 1);
    planes = planes && step.streams == 1u << k;
  }
  if (oneStream) return n == 1 ? LiteralOneStream<1> : LiteralOneStream<4>;
  if (separated) return n == 1 ? LiteralSeparated<1> : LiteralSeparated<4>;
  if (planes) return LiteralPlanes;
  return LiteralSteps;
}

// The operation table keeps this entry for good, while the coder behind it is chosen anew for each
// page.
int32_t PutLiteral(ES_ALLA2Huffman* h, const ES_ALLA2PixelRef* pixel) { return h->putLiteral(h, pixel); }

int32_t PutRunLiteral(ES_ALLA2Huffman* h, int32_t code, int32_t length, const ES_ALLA2PixelRef* pixel) {
  return h->putRunLiteral(h, code, length, pixel);
}

// The run-and-literal coder that goes with the literal coder.
auto RunLiteralCoder(ES_ALLA2LiteralCoder literal) -> decltype(ES_ALLA2Huffman::putRunLiteral) {
  if (literal == LiteralOneStream<1>) return RunLiteralOneStream;
  if (literal == LiteralSeparated<1>) return RunLiteralSeparated<1>;
  if (literal == LiteralSeparated<4>) return RunLiteralSeparated<4>;
  if (literal == LiteralPlanes) return RunLiteralPlanes;
  // Four-byte literals in one stream end up here: a run of up to 25 bits and a literal of up to 49
  // would not fit one 64-bit write.
  return RunThenLiteral;
}

// An escape followed by a single 0 bit means a switch; End follows it with 1 bits instead. The
// encoder calls this between lines, when a run may still be pending, and that run is then written
// after the switch.
int32_t SwitchTable(ES_ALLA2Huffman* h) {
  h->tableMode ^= 1;
  PutCode(h, h->controlStreams, Symbols(h)[ES_ALLA2_ESCAPE]);
  PutBitsTo(h, h->controlStreams, 0, 1);
  return 0;
}

// The encoder must have written its pending run before this, since nothing may follow the end
// code. Each stream is then padded to a whole byte, flushed, and finally closed with the others.
int32_t End(ES_ALLA2Huffman* h) {
  PutCode(h, h->controlStreams, Symbols(h)[ES_ALLA2_ESCAPE]);
  PutBitsTo(h, h->controlStreams, 0b111, 3);
  for (int32_t i = 0; i < h->streamsInUse; ++i) {
    PutLastByte(h, i);
    // The flag is cleared for the moment so that `now` tells whether this last flush failed; the
    // earlier state is merged back afterwards.
    const bool before = h->failed;
    h->failed = false;
    Flush(h, i, h->lines->end[i]);
    const bool now = h->failed;
    h->failed = before || now;
    // One stream: give up at once, the streams stay open.
    if (now && h->arrangement == 1) return -1;
  }
  // With several streams the closing takes place even after a failed write, and either kind of
  // failure makes the result -1.
  const int32_t closed = h->pageStreams->ops->closeAll(h->pageStreams);
  if (closed != 0 || h->failed) return -1;
  return 0;
}

// Frees only what the object allocated, its buffers and itself. bufferCount must give the number
// of buffers that really exist.
int32_t Destroy(ES_ALLA2Huffman* h) {
  ES_Heap* memory = h->memory;
  for (int32_t i = 0; i < h->bufferCount; ++i) SIF_Memory_Free(memory, h->stream[i].buffer);
  SIF_Memory_Free(memory, h);
  return 0;
}

ES_ALLA2TagVariant TagVariant(int32_t tagWord, const ES_PlaneFormat* format) {
  const int32_t bits = ES_TagBits(tagWord);
  // Three tag bits give 255 >> 5 = 7. Widths outside 1 to 8 get mask 0, which avoids an invalid
  // shift and makes every tag difference 0.
  return {bits, ES_TagFlags(tagWord), bits > 0 && bits <= 8 ? 255 >> (8 - bits) : 0, format};
}

}  // namespace

// A write may run past the block into the slack. Exactly one block is handed over and the excess
// moves to the front: with count three beyond the block, three bytes are kept. The count is
// restored last because Flush sets it to 0.
[[gnu::noinline]] void ES_ALLA2Huffman_HandOverBlock(ES_ALLA2Huffman* h, int32_t i) {
  ES_ALLA2Stream& s = h->stream[i];
  const int32_t over = s.count - ES_ALLA2_STREAM_BUFFER;
  s.count = ES_ALLA2_STREAM_BUFFER;
  Flush(h, i, h->lines->full[i]);
  std::memmove(s.buffer, s.buffer + ES_ALLA2_STREAM_BUFFER, size_t(over));
  s.count = over;
}

// Builds the part common to all arrangements. SelectVariant is left null and must be filled in
// before the encoder's Start calls it. Returns null when memory runs out.
ES_ALLA2Huffman* ES_ALLA2Huffman_Allocate(int32_t buffers, const ES_ALLA2HuffmanLines* lines, int32_t tagWordA,
                                          const ES_PlaneFormat* formatA, int32_t tagWordB,
                                          const ES_PlaneFormat* formatB, SIF_StreamSet* streams,
                                          const uint8_t* table16, ES_Heap* memory) {
  auto* h = ES_New<ES_ALLA2Huffman>(memory);
  if (!h) return nullptr;
  h->putLiteral = LiteralSteps;
  h->putRunLiteral = RunThenLiteral;
  h->ops = ES_ALLA2HuffmanOps{
      .SelectVariant = nullptr,
      .End = End,
      .SwitchTable = SwitchTable,
      .PutRun = PutRun,
      .PutLiteral = PutLiteral,
      .PutRunLiteral = PutRunLiteral,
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
  h->lengthCodes = ES_Huffman2_GetLengthCodes();
  h->arrangement = buffers;
  h->lines = lines;
  for (int32_t i = 0; i < buffers; ++i) {
    // The slack behind the block takes the bytes that PutBits stores before the full block is
    // handed over.
    h->stream[i].buffer = static_cast<uint8_t*>(SIF_Memory_Alloc(memory, ES_ALLA2_STREAM_BUFFER + ES_ALLA2_STREAM_SLACK));
    if (!h->stream[i].buffer) {
      // Only the buffers before i exist: if the third allocation fails, i is 2 and Destroy frees
      // buffers 0 and 1.
      h->bufferCount = i;
      Destroy(h);
      return nullptr;
    }
  }
  h->bufferCount = buffers;
  return h;
}

// Copies the chosen variant's tag settings into the working fields that the literal steps read; a
// nonzero flag means A, as in the encoder.
void ES_ALLA2Huffman_TakeVariant(ES_ALLA2Huffman* h, int32_t flag) {
  const ES_ALLA2TagVariant& v = flag ? h->a : h->b;
  h->flag = flag;
  h->tagBits = v.tagBits;
  h->tagFlags = v.tagFlags;
  h->tagMask = v.tagMask;
  h->format = v.format;
}

// Call it after the literal steps and control streams are set, because the coders for the page are
// derived from them here.
int32_t ES_ALLA2Huffman_BeginPage(ES_ALLA2Huffman* h, int32_t streamsInUse) {
  h->streamsInUse = streamsInUse;
  h->putLiteral = FixedLiteralCoder(h);
  h->putRunLiteral = RunLiteralCoder(h->putLiteral);
  // The encoder compares this with its pixel size to pick a line coder that bypasses the operation
  // table; 0 keeps it on the ordinary calls.
  h->separatedBytes = h->putLiteral == LiteralSeparated<1> ? 1 : h->putLiteral == LiteralSeparated<4> ? 4 : 0;
  // The encoder also starts each page at mode 0 and sends only toggles, so the two copies must
  // begin equal.
  h->tableMode = 0;
  h->failed = false;
  // Clears leftovers of a page that was abandoned before End, in all buffers and not just those in
  // use.
  for (int32_t i = 0; i < h->bufferCount; ++i) {
    h->stream[i].count = 0;
    h->stream[i].bits = 0;
    h->stream[i].waiting = 0;
  }
  SIF_StreamSet* set = h->pageStreams;
  set->ops->setInUse(set, streamsInUse);
  set->ops->openAll(set);
  return 0;
}

ES_ALLA2Huffman* ES_ALLA2Huffman_Create(int32_t, int32_t tagWordA, const ES_PlaneFormat* formatA,
                                        const ES_OutputLayout* layoutA, int32_t, int32_t tagWordB,
                                        const ES_PlaneFormat* formatB, const ES_OutputLayout* layoutB,
                                        SIF_StreamSet* streams, const uint8_t* table16, ES_Heap* memory) {
  // One object serves both variants with the same buffers, so their layouts must agree on the
  // number of streams.
  if (!layoutA || !layoutB || !streams || layoutA->streams != layoutB->streams) return nullptr;
  switch (layoutA->streams) {
    case 1: return ES_ALLA2HuffmanPixel_Create(tagWordA, formatA, tagWordB, formatB, streams, table16, memory);
    case 4: return ES_ALLA2HuffmanPlane_Create(tagWordA, formatA, tagWordB, formatB, streams, table16, memory);
    case 5: return ES_ALLA2HuffmanSymSep_Create(tagWordA, formatA, tagWordB, formatB, streams, table16, memory);
    // Any other stream count yields null, on which the encoder's creation fails as well.
    default: return nullptr;
  }
}
