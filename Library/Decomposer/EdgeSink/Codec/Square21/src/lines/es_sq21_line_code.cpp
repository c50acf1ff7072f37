// The bit writer of the line coder: codes of the ALLA line code appended
// first bit first, every stored byte checked against the room in out.
#include "EdgeSink/Codec/ALLA/src/es_alla_codes.h"
#include "EdgeSink/Codec/Square21/src/lines/es_sq21_line_coder.h"

namespace {

void StoreByte(ES_LineCoder* c, uint8_t byte) {
  if (c->outCount >= c->outCapacity) {
    // The coder's own block goes to the callback when full; a lent window
    // is not grown here: the byte is lost and the code marked incomplete.
    if (c->out && c->out == c->ownOut && c->write && c->outCount > 0) {
      c->write(c->out, c->outCount, c->writeData);
      c->outCount = 0;
    } else {
      c->overflow = 1;
      return;
    }
  }
  c->out[c->outCount++] = byte;
}

void Put(ES_LineCoder* c, const ES_ALLACode& code) { ES_LineCode_PutBits(c, code.bits, code.length); }

}  // namespace

void ES_LineCode_PutBitsChecked(ES_LineCoder* c, uint64_t acc, int32_t bits) {
  while (bits >= 8) {
    bits -= 8;
    StoreByte(c, uint8_t(acc >> bits));
  }
  c->bitCount = bits;
  c->pendingBits = bits ? int32_t(uint8_t((acc & ((uint64_t{1} << bits) - 1)) << (8 - bits))) : 0;
}

void ES_LineCode_PutRun(ES_LineCoder* c, int32_t reference, int32_t length) {
  int32_t entry = reference;
  while (length > 0) {
    const int32_t piece = length < ES_LINECODER_MAX_RUN ? length : ES_LINECODER_MAX_RUN;
    ES_LineCode_PutReferenceRun(c, entry, piece);
    length -= piece;
    entry = 0;  // further pieces go on with the reference just used
  }
}

void ES_LineCode_PutDifference(ES_LineCoder* c, uint8_t difference) {
  const ES_ALLACode& code = ES_LineCode_Codes(c).difference[difference];
  if (difference == 128) {
    // -128 rather than +128: the sign bit stands above the six extra bits.
    ES_LineCode_PutBits(c, code.bits | (1u << 6), code.length);
    return;
  }
  Put(c, code);
}

void ES_LineCode_SwitchRow(ES_LineCoder* c) {
  Put(c, ES_LineCode_Codes(c).mode[c->codeRow & 1][ES_ALLA_ESCAPE]);
  Put(c, ES_LineCode_Codes(c).rowSwitch);
  c->codeRow = (c->codeRow & 1) ^ 1;
}

namespace {

void SwitchTowards(ES_LineCoder* c, int32_t balance) {
  const int32_t wanted = balance < 0 ? 1 : 0;
  if (wanted != c->codeRow) ES_LineCode_SwitchRow(c);
}

}  // namespace

void ES_LineCode_SwitchRowByBalance(ES_LineCoder* c, int32_t balance) {
  if (balance >= -ES_LINECODER_ROW_BALANCE && balance <= ES_LINECODER_ROW_BALANCE) return;
  SwitchTowards(c, balance);
}

void ES_LineCode_SwitchRowAtBalance(ES_LineCoder* c, int32_t balance) {
  if (balance > -ES_LINECODER_ROW_BALANCE && balance < ES_LINECODER_ROW_BALANCE) return;
  SwitchTowards(c, balance);
}

void ES_LineCode_PutEnd(ES_LineCoder* c) {
  Put(c, ES_LineCode_Codes(c).mode[c->codeRow & 1][ES_ALLA_ESCAPE]);
  Put(c, ES_LineCode_Codes(c).endCode);
  if (c->bitCount) ES_LineCode_PutBits(c, (1u << (8 - c->bitCount)) - 1, 8 - c->bitCount);
}
