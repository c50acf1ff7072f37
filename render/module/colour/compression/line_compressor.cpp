/*
 * Codes an image row by row into one bit stream. Each pushed row is widened to 32-bit words,
 * matched against itself and the row before, and written as runs and literals, after which the two
 * row buffers swap. A run that reaches the end of a row is held back and may grow through later
 * rows, so the finishing call is needed to get it out. Leftover bits, symbol mode and reference
 * order also carry over, so rows must be pushed in order and their output joined in that order.
 * After a failure in coding, later calls fail too.
 */
#include "module/colour/compression/line_compressor.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

// The longest run the last length class can hold: 674 plus the largest 14-bit value, 16383.
constexpr int32_t kMaxRun = 17057;
constexpr int32_t kMaxRowLength = 65535 - 20;
// Reference reads from column x - 8 to x + 2, so these margins keep it inside the vector at both
// row ends.
constexpr int32_t kLeftMargin = 8, kRightMargin = 4;
constexpr int32_t kOverflow = -4;

struct Code {
  uint32_t bits;
  int count;
};

// Symbol codes by mode: literal, run positions 1 to 5 (less F), control.
constexpr Code kSymbols[2][7] = {
    {{0b10, 2}, {0b0, 1}, {0b110, 3}, {0b11100, 5}, {0b11101, 5}, {0b11110, 5}, {0b11111, 5}},
    {{0b0, 1}, {0b10, 2}, {0b110, 3}, {0b11100, 5}, {0b11101, 5}, {0b11110, 5}, {0b11111, 5}},
};
constexpr int kLiteral = 0, kControl = 6;

// Run lengths: first length of the class, its prefix, extra bits.
struct LengthClass {
  int32_t first;
  Code prefix;
  int extra;
};
constexpr LengthClass kLengths[] = {
    {1, {0b00, 2}, 0},       {2, {0b010, 3}, 0},      {3, {0b011, 3}, 0},      {4, {0b100, 3}, 1},
    {6, {0b101, 3}, 2},      {10, {0b110, 3}, 4},     {26, {0b111000, 6}, 3},  {34, {0b111001, 6}, 3},
    {42, {0b111010, 6}, 3},  {50, {0b111011, 6}, 4},  {66, {0b111100, 6}, 5},  {98, {0b111101, 6}, 6},
    {162, {0b111110, 6}, 9}, {674, {0b111111, 6}, 14},
};

// Differences by magnitude: first magnitude, prefix, extra bits (a sign bit
// follows the prefix from magnitude 2 on).
constexpr LengthClass kDifferences[] = {
    {2, {0b011, 3}, 1}, {4, {0b100, 3}, 2}, {8, {0b101, 3}, 3}, {16, {0b110, 3}, 5}, {48, {0b1110, 4}, 5},
    {80, {0b1111, 4}, 6},
};

// A byte is stored only once its eighth bit arrives; fewer bits wait in pending for the next call,
// even across rows. Overflow is therefore noticed at a full byte, and the status it sets is final.
bool Put(LineCompressor* c, uint32_t bits, int count) {
  BitWriter& w = c->bits;
  for (int i = count - 1; i >= 0; --i) {
    w.pending = static_cast<uint8_t>(w.pending << 1 | ((bits >> i) & 1));
    if (++w.bitCount == 8) {
      if (w.written >= w.capacity) {
        c->status = kOverflow;
        return false;
      }
      w.output[w.written++] = w.pending;
      w.pending = 0;
      w.bitCount = 0;
    }
  }
  return true;
}

bool PutSymbol(LineCompressor* c, int symbol) {
  const Code& code = kSymbols[c->bits.mode][symbol];
  return Put(c, code.bits, code.count);
}

// Takes the last class that starts at or below the length, then writes the distance from its
// start. Length 40 falls in the class from 34: prefix 111001, then 6 as 110.
bool PutLength(LineCompressor* c, int32_t length) {
  const LengthClass* k = kLengths;
  for (const LengthClass& l : kLengths)
    if (length >= l.first) k = &l;
  return Put(c, k->prefix.bits, k->prefix.count) && Put(c, uint32_t(length - k->first), k->extra);
}

bool PutDifference(LineCompressor* c, int d) {
  // Differences count modulo 256, so the shorter way round is coded: 200 becomes -56, written as
  // 1110, sign 1, then 56 - 48 = 8 as 01000.
  if (std::abs(d) > 128) d = d > 0 ? -(256 - d) : 256 + d;
  const int magnitude = std::abs(d);
  if (magnitude == 0) return Put(c, 0b000, 3);
  if (magnitude == 1) return Put(c, d > 0 ? 0b001 : 0b010, 3);
  const LengthClass* k = kDifferences;
  for (const LengthClass& l : kDifferences)
    if (magnitude >= l.first) k = &l;
  return Put(c, k->prefix.bits, k->prefix.count) && Put(c, d < 0 ? 1 : 0, 1) &&
         Put(c, uint32_t(magnitude - k->first), k->extra);
}

uint32_t& At(std::vector<uint32_t>& row, int32_t x) { return row[size_t(x + kLeftMargin)]; }

// The reference pixel of a kind for column x.
uint32_t Reference(LineCompressor* c, int kind, int32_t x) {
  switch (kind) {
    case 0: return At(c->current, x - 1);
    case 1: return At(c->previous, x - 1);
    case 2: return At(c->previous, x);
    case 3: return At(c->previous, x + 1);
    default: return c->bytesPerPixel == 1 ? At(c->current, x - 8) : At(c->previous, x + 2);
  }
}

int32_t RunLength(LineCompressor* c, int kind, int32_t x) {
  int32_t n = 0;
  while (x + n < c->width && At(c->current, x + n) == Reference(c, kind, x + n)) ++n;
  return n;
}

// Writes a run of the kind at an order position in pieces, then moves the
// kind to the front.
bool WriteRun(LineCompressor* c, int32_t run, int32_t position, int32_t* balance) {
  // Straight after a run the front kind cannot match, since its mismatch ended that run. Positions
  // then shift down by one for shorter codes: position 2 is sent as symbol 1.
  const int symbol = position - c->afterRun;
  if (symbol == 1) ++*balance;
  int32_t left = run;
  bool first = true;
  while (left > 0) {
    const int32_t piece = std::min(left, kMaxRun);
    // Later pieces use symbol 1 because the kind counts as the front one by then: a run of 17060
    // goes out as 17057 and 3.
    if (!PutSymbol(c, first ? symbol : 1) || !PutLength(c, piece)) return false;
    left -= piece;
    first = false;
  }
  const int32_t kind = c->order[size_t(position - 1)];
  // With order 0, 2, 1, 3, 4 and position 3, the result is 1, 0, 2, 3, 4.
  std::move_backward(c->order.begin(), c->order.begin() + position - 1, c->order.begin() + position);
  c->order[0] = kind;
  // A run ending on a full piece could still be continued by symbol 1, so the positions stay
  // unshifted.
  c->afterRun = run % kMaxRun != 0 ? 1 : 0;
  return true;
}

bool WriteLiteral(LineCompressor* c, int32_t x) {
  if (!PutSymbol(c, kLiteral)) return false;
  const uint32_t pixel = At(c->current, x), left = At(c->current, x - 1);
  for (int b = 0; b < c->bytesPerPixel; ++b) {
    const int d = int((pixel >> (8 * b)) & 0xFF) - int((left >> (8 * b)) & 0xFF);
    if (!PutDifference(c, d)) return false;
  }
  c->afterRun = 0;
  return true;
}

bool EncodeRow(LineCompressor* c) {
  int32_t balance = 0;
  int32_t x = 0;
  bool rowDone = false;
  if (c->pendingRun > 0) {
    // The order has not changed since the run was held back, so its position still names the same
    // kind.
    const int32_t n = RunLength(c, c->order[size_t(c->pendingPosition - 1)], 0);
    c->pendingRun += n;
    if (n >= c->width) {
      rowDone = true;
    } else {
      if (!WriteRun(c, c->pendingRun, c->pendingPosition, &balance)) return false;
      c->pendingRun = 0;
      x = n;
    }
  }
  while (!rowDone && x < c->width) {
    int32_t best = 0, position = 0;
    for (int32_t p = 1; p <= 5; ++p) {
      const int32_t n = RunLength(c, c->order[size_t(p - 1)], x);
      // On a tie the earlier position wins, as its code is never longer.
      if (n > best) {
        best = n;
        position = p;
      }
    }
    if (best == 0) {
      if (!WriteLiteral(c, x)) return false;
      --balance;
      ++x;
    } else if (x + best >= c->width) {
      c->pendingRun = best;
      c->pendingPosition = position;
      rowDone = true;
    } else {
      if (!WriteRun(c, best, position, &balance)) return false;
      x += best;
    }
  }
  // Mode 1 has the one-bit literal, mode 0 the one-bit first run symbol. The balance restarts with
  // each row, and a held-back run is coded in the new mode.
  if ((c->bits.mode == 1 && balance >= 8) || (c->bits.mode == 0 && balance <= -8)) {
    c->bits.mode = 1 - c->bits.mode;
    if (!PutSymbol(c, kControl) || !Put(c, 0, 1)) return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<LineCompressor> LineCompressorCreate(int32_t width, int32_t rows, int32_t bitsPerPixel) {
  if (width <= 0 || rows < 0) return nullptr;
  int32_t bytes = 0;
  switch (bitsPerPixel) {
    case 8: bytes = 1; break;
    case 24: bytes = 3; break;
    case 32: bytes = 4; break;
    default: return nullptr;
  }
  // Widened to 64 bits so that a huge width cannot overflow before the limit is tested.
  const int64_t rowLength = int64_t(width) * (bytes == 1 ? 1 : 4);
  if (rowLength > kMaxRowLength) return nullptr;
  std::unique_ptr<LineCompressor> c(new (std::nothrow) LineCompressor);
  if (!c) return nullptr;
  c->rowLimit = rows;
  c->width = width;
  c->rowLength = static_cast<int32_t>(rowLength);
  c->bytesPerPixel = bytes;
  c->fill = bytes == 1 ? 0 : 0xFF;
  const uint32_t fill = bytes == 1 ? 0 : 0xFFFFFFFFu;
  try {
    c->current.assign(size_t(width + kLeftMargin + kRightMargin), fill);
    c->previous = c->current;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return c;
}

// Returning 0 is a success: the row may have left only a held-back run or a few bits.
int32_t LineCompressorPushRow(LineCompressor* c, const uint8_t* row, uint8_t* output, int32_t capacity) {
  if (c == nullptr || row == nullptr || c->status <= 0) return -1;
  if (c->rowsDone >= c->rowLimit) {
    // One row too many ends the stream for good; finishing it then returns -1 as well.
    c->status = 0;
    return -1;
  }
  c->bits.output = output;
  c->bits.capacity = capacity;
  c->bits.written = 0;
  for (int32_t x = 0; x < c->width; ++x) {
    const uint8_t* p = row + size_t(x) * size_t(c->bytesPerPixel);
    uint32_t v = 0;
    for (int b = 0; b < c->bytesPerPixel; ++b) v |= uint32_t(p[b]) << (8 * b);
    // Matches the fill pixels' fourth byte, so that whole words can be compared.
    if (c->bytesPerPixel == 3) v |= 0xFF000000u;
    At(c->current, x) = v;
  }
  if (!EncodeRow(c)) return -1;
  // Margins are never written, so both buffers keep their fill through the swap.
  c->previous.swap(c->current);
  ++c->rowsDone;
  return c->bits.written;
}

int32_t LineCompressorFinish(std::unique_ptr<LineCompressor> c, uint8_t* output, int32_t capacity) {
  if (!c || c->status <= 0) return -1;
  c->bits.output = output;
  c->bits.capacity = capacity;
  c->bits.written = 0;
  int32_t balance = 0;
  if (c->pendingRun > 0 && !WriteRun(c.get(), c->pendingRun, c->pendingPosition, &balance)) return -1;
  // The first bit after the control symbol tells the end, 1, from a mode switch, 0.
  if (!PutSymbol(c.get(), kControl) || !Put(c.get(), 0b111, 3)) return -1;
  // Pads with ones until the last byte is full and stored.
  while (c->bits.bitCount != 0)
    if (!Put(c.get(), 1, 1)) return -1;
  return c->bits.written;
}
