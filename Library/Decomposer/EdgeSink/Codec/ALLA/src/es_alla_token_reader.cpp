// The ALLA token reader over the code tables of es_alla_codes.
#include "es_alla_token_reader.h"

#include "es_alla_codes.h"
#include "EdgeSink/src/es_buffer.h"

namespace {

uint8_t NextByte(ES_ALLATokenReader* r) {
  ES_Buffer* b = r->input;
  if (b && b->ops.Reserve(b, 1) > 0) {
    ES_Window& w = reinterpret_cast<ES_ByteBuffer*>(b)->window;
    return *w.current++;
  }
  r->missing += 8;
  return 0;
}

// Tops up to between 25 and 32 bits, so at least 17 are at hand after any call, enough for the
// 8-bit table lookup.
void Refill(ES_ALLATokenReader* r) {
  if (r->held > 16) return;
  while (r->held <= 24) {
    r->window = (r->window << 8) | NextByte(r);
    r->held += 8;
  }
}

uint32_t Peek8(ES_ALLATokenReader* r) {
  Refill(r);
  return uint32_t(r->window >> (r->held - 8)) & 0xFF;
}

void Skip(ES_ALLATokenReader* r, int32_t n) {
  r->held -= n;
  // Missing zeros are the last bits loaded, so they are used last: with 24 held and 16 missing,
  // skipping 12 leaves 12 of each.
  if (r->missing > r->held) r->missing = r->held;
  r->window &= (uint64_t{1} << r->held) - 1;
}

uint32_t Bits(ES_ALLATokenReader* r, int32_t n) {
  if (n == 0) return 0;
  Refill(r);
  const uint32_t v = uint32_t(r->window >> (r->held - n)) & ((1u << n) - 1);
  Skip(r, n);
  return v;
}

}  // namespace

void ES_ALLATokenReader_Start(ES_ALLATokenReader* r, ES_Buffer* input, ES_Buffer* second) {
  *r = ES_ALLATokenReader{0, 0, 0, 0, input, second};
}

int32_t ES_ALLATokenReader_Mode(ES_ALLATokenReader* r) {
  // The table is indexed by the next 8 bits, but just the code's own length is consumed; the rest
  // stays for the next call.
  const ES_ALLAPrefix p = ES_ALLA_ReadTables().mode[r->row][Peek8(r)];
  Skip(r, p.length);
  return ES_ALLA_TokenOfModeGroup(r->row, p.group);
}

int32_t ES_ALLATokenReader_RunLength(ES_ALLATokenReader* r) {
  const ES_ALLAPrefix p = ES_ALLA_ReadTables().run[Peek8(r)];
  Skip(r, p.length);
  const ES_ALLAGroup g = ES_ALLA_RunGroup(p.group);
  // The code 111101 has base 98; the extra bits 000010 make it 100.
  return g.base + int32_t(Bits(r, g.extra));
}

uint8_t ES_ALLATokenReader_Difference(ES_ALLATokenReader* r) {
  const ES_ALLAPrefix p = ES_ALLA_ReadTables().difference[Peek8(r)];
  Skip(r, p.length);
  const ES_ALLAGroup g = ES_ALLA_DifferenceGroup(p.group);
  // The sign bit comes before the magnitude bits, so this read must stay first. 110 1 00101 is
  // -(16 + 5), returned as 235.
  const bool negative = g.sign ? Bits(r, 1) != 0 : g.negative != 0;
  const int32_t magnitude = g.base + int32_t(Bits(r, g.extra));
  return uint8_t(negative ? -magnitude : magnitude);
}

int32_t ES_ALLATokenReader_Escape(ES_ALLATokenReader* r) {
  const ES_ALLAPrefix p = ES_ALLA_ReadTables().escape[Peek8(r)];
  Skip(r, p.length);
  const int32_t code = ES_ALLA_EscapeOfGroup(p.group);
  // Bits are loaded in whole bytes, so the remainder of held is the distance to the byte boundary.
  if (code == ES_ALLA_END) Skip(r, r->held % 8);
  return code;
}

int32_t ES_ALLATokenReader_PlaneTag(ES_ALLATokenReader* r) {
  const ES_ALLAPrefix p = ES_ALLA_ReadTables().planeTag[Peek8(r)];
  Skip(r, p.length);
  return ES_ALLA_PlaneTagOfGroup(p.group);
}

void ES_ALLATokenReader_SwitchRow(ES_ALLATokenReader* r) { r->row ^= 1; }

// With 32 bits held and 8 of them missing this gives 3.
int32_t ES_ALLATokenReader_BytesHeld(const ES_ALLATokenReader* r) { return (r->held - r->missing) / 8; }
