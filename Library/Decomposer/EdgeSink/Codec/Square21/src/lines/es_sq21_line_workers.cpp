// The SQ21 line workers of the pixel modes: one pass a line finds the
// longest exact run of the five kinds, else a near match within the
// tolerance of the pending run's length, spreads replacement errors into
// the pixels that stay literals, and writes the tokens.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "EdgeSink/Codec/Square21/src/es_sq21_encoder.h"
#include "EdgeSink/Codec/Square21/src/es_sq21_pixel_scan.h"

namespace {

// Work lines have 128 pixels of margin before the line and 12 after it.
constexpr int32_t kLead = ES_LINECODER_MARGIN;

// What the members differ in, per pixel type.
struct Layout {
  int32_t bytes;  // work bytes a pixel
  uint32_t compared;  // byte mask of the near match's compare
  uint32_t replaced;  // byte mask the near match replaces
  bool halving;  // the halving rule, else the 4-2-1-1 weights
  uint32_t diffused;  // byte mask the diffusion changes
  int32_t literal[4];  // bytes written in a literal, in order
  int32_t literalCount;
};

constexpr Layout kGray{1, 0x1, 0x1, false, 0x1, {0}, 1};
constexpr Layout kLow3{4, 0x7, 0xF, true, 0x7, {0, 1, 2}, 3};
constexpr Layout kFour{4, 0xF, 0xF, true, 0xF, {0, 1, 2, 3}, 4};
constexpr Layout kTagLast{4, 0x7, 0x7, true, 0x7, {0, 1, 2, 3}, 4};
constexpr Layout kTagFirst{4, 0xE, 0xE, true, 0xF, {0, 1, 2, 3}, 4};

uint32_t Load(const uint8_t* p, int32_t bytes) {
  if (bytes == 1) return *p;
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void Store(uint8_t* p, int32_t bytes, uint32_t v) {
  if (bytes == 1) *p = uint8_t(v);
  else std::memcpy(p, &v, 4);
}

uint32_t MaskOf(uint32_t byteMask) {
  uint32_t m = 0;
  for (int32_t i = 0; i < 4; ++i)
    if (byteMask & (1u << i)) m |= 0xFFu << (8 * i);
  return m;
}

int32_t Distance(uint32_t a, uint32_t b, uint32_t byteMask) {
  int32_t d = 0;
  for (int32_t i = 0; i < 4; ++i)
    if (byteMask & (1u << i)) d = std::max(d, std::abs(int32_t((a >> (8 * i)) & 0xFF) - int32_t((b >> (8 * i)) & 0xFF)));
  return d;
}

int32_t SignedByte(uint32_t v, int32_t i) { return int32_t(int8_t(uint8_t(v >> (8 * i)))); }

int32_t FloorHalf(int32_t p, int32_t q) {
  const int32_t s = p + q;
  return s >= 0 ? s / 2 : -((-s + 1) / 2);
}

uint32_t Diffuse(const Layout& L, uint32_t pixel, const uint8_t* errors, const int32_t offsets[4]) {
  const int32_t b = L.bytes;
  const uint32_t eLeft = Load(errors + b * offsets[0], b);
  const uint32_t eUp = Load(errors + b * offsets[1], b);
  const uint32_t eUp1 = Load(errors + b * offsets[2], b);
  const uint32_t eUp3 = Load(errors + b * offsets[3], b);
  uint32_t out = pixel;
  for (int32_t i = 0; i < b; ++i) {
    if (!(L.diffused & (1u << i))) continue;
    int32_t v;
    if (L.halving) {
      v = FloorHalf(SignedByte(eLeft, i), FloorHalf(SignedByte(eUp, i), FloorHalf(SignedByte(eUp1, i), SignedByte(eUp3, i))));
    } else {
      v = (4 * SignedByte(eLeft, i) + 2 * SignedByte(eUp, i) + SignedByte(eUp1, i) + SignedByte(eUp3, i)) / 8;
    }
    const int32_t byte = std::clamp(int32_t((pixel >> (8 * i)) & 0xFF) + v, 0, 255);
    out = (out & ~(0xFFu << (8 * i))) | uint32_t(byte) << (8 * i);
  }
  return out;
}

// Pixels from at on equal to those off pixels away; the guard at the line
// end differs from every reference, so the run stops there at the latest
// and no word is read past the line's margin.
int32_t RunAgainst(const Layout& L, const uint8_t* at, int32_t off) {
  if (L.bytes == 1) return ES_SQ21_PixelsToDifference<1>(at, at + off);
  return ES_SQ21_PixelsToDifference<4>(at, at + 4 * off);
}

// A value that differs from each of the five references at the line end.
uint32_t Guard(const Layout& L, const uint8_t* cur, const ES_LineCoder* c, int32_t w) {
  const int32_t b = L.bytes;
  uint8_t seen[256] = {};
  for (int32_t k = 0; k < 5; ++k) seen[cur[b * (w + c->references[k].offset)]] = 1;
  int32_t g = 0;
  while (seen[g]) ++g;
  const uint32_t fill = c->fill == 0 ? 0u : 0xFFFFFFFFu;
  return (fill & ~0xFFu) | uint32_t(g);
}

// The pending run and the reference order, held aside from the coder while
// a line is coded (the order as ids and offsets by place, not as pointers
// into the coder) and put back when it ends.
struct LineRuns {
  ES_LineCoder* c;
  int32_t length;
  int32_t reference;
  int32_t afterRun;
  int32_t ids[5];
  int32_t offsets[5];

  explicit LineRuns(ES_LineCoder* coder)
      : c(coder), length(coder->runLength), reference(coder->runReference), afterRun(coder->afterRun) {
    for (int32_t p = 0; p < 5; ++p) {
      ids[p] = c->order[p]->id;
      offsets[p] = c->order[p]->offset;
    }
  }

  void Keep() const {
    c->runLength = length;
    c->runReference = reference;
    c->afterRun = afterRun;
    for (int32_t p = 0; p < 5; ++p) {
      c->order[p] = &c->references[ids[p]];
      c->positions[ids[p]] = p;
    }
  }

  void WritePending() {
    if (length <= 0) return;
    ES_LineCode_PutReferenceRun(c, reference, length);
    afterRun = length % ES_LINECODER_MAX_RUN != 0 ? 1 : 0;
    length = 0;
  }

  // The reference at the place moves to the front. Written out over the
  // four places behind the front: a loop up to the place becomes a call of
  // memmove for a few bytes.
  void Promote(int32_t place) {
    const int32_t id = ids[place], offset = offsets[place];
#pragma GCC unroll 4
    for (int32_t p = 4; p > 0; --p) {
      if (p > place) continue;
      ids[p] = ids[p - 1];
      offsets[p] = offsets[p - 1];
    }
    ids[0] = id;
    offsets[0] = offset;
  }

  // A run of n at the place; answers the balance it adds.
  int32_t Put(int32_t place, int32_t n) {
    int32_t balance = 0;
    if (length > 0 && place == 0) {
      length += n;
    } else {
      WritePending();
      // After a run that stopped at a mismatch its kind cannot follow: the
      // places behind the front are coded one lower.
      const int32_t token = place + 1 - afterRun;
      if (token == 1) ++balance;
      Promote(place);
      reference = token - 1;
      length = n;
    }
    if (length >= ES_LINECODER_MAX_RUN) {
      while (length >= ES_LINECODER_MAX_RUN) {
        ES_LineCode_PutReferenceRun(c, reference, ES_LINECODER_MAX_RUN);
        length -= ES_LINECODER_MAX_RUN;
        reference = 0;
        ++balance;
      }
      afterRun = 0;
    }
    return balance;
  }
};

void CodeLine(ES_LineCoder* c, const uint8_t* pixels, const Layout& L) {
  const int32_t b = L.bytes;
  const int32_t w = c->width;
  const size_t half = size_t(w + ES_LINECODER_LINE_EXTRA) * size_t(b);
  const bool even = (c->linesCoded & 1) == 0;
  uint8_t* cur = c->workA + (even ? 0 : half) + size_t(kLead) * b;
  uint8_t* prev = c->workA + (even ? half : 0) + size_t(kLead) * b;
  uint8_t* ecur = c->workB + (even ? 0 : half) + size_t(kLead) * b;
  uint8_t* eprev = c->workB + (even ? half : 0) + size_t(kLead) * b;
  c->linePointers[0] = cur;
  c->linePointers[1] = prev;
  c->linePointers[2] = ecur;
  c->linePointers[3] = eprev;
  const int32_t d = int32_t((prev - cur) / b);
  // Reference ids: 0 left, 1 above, 2 above left, 3 above right, 4 the
  // fifth (two to the upper right, or the repeat distance back).
  c->references[0].offset = -1;
  c->references[1].offset = d;
  c->references[2].offset = d - 1;
  c->references[3].offset = d + 1;
  c->references[4].offset = c->repeatDistance == 1 ? d + 2 : -c->repeatDistance;
  c->errorOffsets[0] = -1;
  c->errorOffsets[1] = d;
  c->errorOffsets[2] = d + 1;
  c->errorOffsets[3] = d + 3;

  ES_SQ21Encode_LoadLine(c, pixels);
  const uint32_t fill = c->fill == 0 ? 0u : 0xFFFFFFFFu;
  const uint32_t replaceMask = MaskOf(L.replaced);
  const int32_t guardReach = std::max<int32_t>(32, c->repeatDistance + 1);
  Store(cur + b * w, b, Guard(L, cur, c, w));
  // The code row changes only between lines.
  const ES_ALLACodes& codes = ES_LineCode_Codes(c);
  const ES_ALLACode* row = codes.mode[c->codeRow & 1];
  LineRuns runs(c);
  int32_t balance = 0;
  uint32_t lastError = 0;
  int32_t x = 0;
  while (x < w) {
    if (w - x < guardReach) Store(cur + b * w, b, Guard(L, cur, c, w));
    const int32_t t = runs.length < 64 ? c->tolerance[runs.length] : 0;
    uint8_t* at = cur + b * x;
    uint32_t pixel = Load(at, b);
    bool tryNear = true;
    if (t == 0 || lastError == 0) {
      int32_t bestLength = 0, bestPlace = -1;
#pragma GCC unroll 5
      for (int32_t p = 0; p < 5; ++p) {
        // Every run ends at the guard; the left neighbour's run is the
        // run of pixels equal to the pixel before them. A reference that
        // differs where it would have to go on to win is not measured.
        const int32_t off = runs.offsets[p];
        if (Load(at + b * bestLength, b) != Load(at + b * (bestLength + off), b)) continue;
        const int32_t n = RunAgainst(L, at, off);
        if (n > bestLength) {
          bestLength = n;
          bestPlace = p;
        }
      }
      if (bestLength > 0) {
        balance += runs.Put(bestPlace, bestLength);
        x += bestLength;
        continue;
      }
      tryNear = t != 0;
    }
    if (tryNear) {
      int32_t best = t + 1, place = -1;
      uint32_t chosen = 0;
      for (int32_t p = 0; p < 5; ++p) {
        const uint32_t ref = Load(at + b * runs.offsets[p], b);
        const int32_t diff = Distance(pixel, ref, L.compared);
        if (diff < best) {
          best = diff;
          place = p;
          chosen = ref;
        }
      }
      if (place >= 0) {
        const uint32_t after = (pixel & ~replaceMask) | (chosen & replaceMask);
        uint32_t error = 0;
        for (int32_t i = 0; i < b; ++i) {
          if (!(L.replaced & (1u << i))) continue;
          const uint8_t e = uint8_t(((pixel >> (8 * i)) & 0xFF) - ((after >> (8 * i)) & 0xFF));
          error |= uint32_t(e) << (8 * i);
        }
        Store(ecur + b * x, b, error);
        lastError = error;
        pixel = after;
        Store(at, b, pixel);
        // Types whose tag byte is kept run on only when the tags agree too.
        if (pixel == chosen) {
          balance += runs.Put(place, 1);
          x += 1;
          continue;
        }
      }
      pixel = Diffuse(L, pixel, ecur + b * x, c->errorOffsets);
      Store(at, b, pixel);
    }
    // Literal: differences to the left neighbour.
    const uint32_t left = Load(at - b, b);
    uint8_t diff[4];
    for (int32_t i = 0; i < L.literalCount; ++i) {
      const int32_t k = L.literal[i];
      diff[i] = uint8_t(((pixel >> (8 * k)) & 0xFF) - ((left >> (8 * k)) & 0xFF));
    }
    if (L.literalCount == 1 && runs.length > 0) {
      // A short run (the usual case) inline, from the tables and the row.
      ES_LineCode_PutShortRunAndLiteral(c, codes, row, runs.reference, runs.length, diff[0]);
      runs.length = 0;
    } else {
      runs.WritePending();
      ES_LineCode_PutLiteral(c, diff, L.literalCount);
    }
    runs.afterRun = 0;
    --balance;
    x += 1;
  }
  Store(cur + b * w, b, fill);
  runs.Keep();
  ES_SQ21Encode_EndLine(c, balance);
  ++c->linesCoded;
}

}  // namespace

void ES_SQ21Encode_LoadLine(ES_LineCoder* c, const uint8_t* pixels) {
  const int32_t b = c->workBytes;
  const int32_t w = c->width;
  uint8_t* cur = c->linePointers[0];
  if (c->type == 4 || c->type == 5) {
    const int32_t first = c->type == 4 ? 0 : 1;
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t* in = pixels + 4 * x + first;
      uint8_t* outp = cur + 4 * x;
      outp[0] = in[0];
      outp[1] = in[1];
      outp[2] = in[2];
      outp[3] = 0;
    }
  } else {
    std::memcpy(cur, pixels, size_t(w) * b);
  }
  std::memset(c->linePointers[2], 0, size_t(w) * b);
}

void ES_SQ21Encode_WritePendingRun(ES_LineCoder* c) {
  LineRuns runs(c);
  runs.WritePending();
  runs.Keep();
}

int32_t ES_SQ21Encode_PutRun(ES_LineCoder* c, int32_t place, int32_t length) {
  LineRuns runs(c);
  const int32_t balance = runs.Put(place, length);
  runs.Keep();
  return balance;
}

void ES_SQ21Encode_EndLine(ES_LineCoder* c, int32_t balance) { ES_LineCode_SwitchRowByBalance(c, balance); }

void ES_SQ21Encoder_Terminate(ES_LineCoder* c) {
  ES_SQ21Encode_WritePendingRun(c);
  ES_LineCode_PutEnd(c);
}

void ES_SQ21Encode_LineWorker0(ES_LineCoder* c, const uint8_t* p) { CodeLine(c, p, kGray); }
void ES_SQ21Encode_LineWorker245(ES_LineCoder* c, const uint8_t* p) { CodeLine(c, p, kLow3); }
void ES_SQ21Encode_LineWorker3(ES_LineCoder* c, const uint8_t* p) { CodeLine(c, p, kFour); }
void ES_SQ21Encode_LineWorker31(ES_LineCoder* c, const uint8_t* p) { CodeLine(c, p, kTagLast); }
void ES_SQ21Encode_LineWorker55(ES_LineCoder* c, const uint8_t* p) { CodeLine(c, p, kTagFirst); }

ES_LineCoderWorker ES_SQ21Encode_SelectWorker(int32_t pixelType) {
  switch (pixelType) {
    case 0: return ES_SQ21Encode_LineWorker0;
    case 3: return ES_SQ21Encode_LineWorker3;
    case 4:
    case 5: return ES_SQ21Encode_LineWorker245;
    case 31: return ES_SQ21Encode_LineWorker31;
    case 55: return ES_SQ21Encode_LineWorker55;
    default: return nullptr;
  }
}
