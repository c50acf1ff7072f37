// The ALLA token writers. Every byte goes to the window's current position;
// when the window is full the buffer is asked to make room (it flushes), and
// a byte that still finds none marks the stream as overflowed instead of
// being written past the window: a literal-heavy line can need more than
// the room the encoder reserves for it.
#include "es_alla_token_writer.h"

#include "es_alla_codes.h"
#include "EdgeSink/src/es_buffer.h"

namespace {

// Turns ALLA tokens into bits and moves them, byte by byte, into output windows. A creation
// routine fills the operation table for the plain or the plane form; both forms share the run, row
// switch, end and close code, which loops over the planes. Put gathers codes in a stream's
// accumulator and hands whole bytes to PutByte, the one place that touches a window. A stream has
// to be started before any token, since starting binds the buffers and clears the row, the pending
// bits and the overflow mark. Most operations answer 0 even after an overflow, so the caller has
// to read that mark.
ES_Window& WindowOf(ES_Buffer* buffer) { return reinterpret_cast<ES_ByteBuffer*>(buffer)->window; }

// The window is looked up again after Reserve, because making room can change it. A dropped byte
// is not counted, so the stream's byte count is what really reached the window.
void PutByte(ES_ALLATokenWriter* w, ES_ALLABitStream& s, uint8_t byte) {
  if (!s.buffer) {
    w->overflow = 1;
    return;
  }
  ES_Window* window = &WindowOf(s.buffer);
  if (window->current >= window->end) {
    s.buffer->ops.Reserve(s.buffer, 1);
    window = &WindowOf(s.buffer);
    if (!window->current || window->current >= window->end) {
      w->overflow = 1;
      return;
    }
  }
  *window->current++ = byte;
  ++s.bytes;
}

// The code must have no bits set above its length, or it would alter the pending bits it is joined
// to. With 5 bits pending and a 6-bit code, 11 bits are held: the top 8 go out as one byte and 3
// stay pending.
void Put(ES_ALLATokenWriter* w, ES_ALLABitStream& s, uint32_t code, int32_t length) {
  s.accumulator = (s.accumulator << length) | code;
  s.bits += length;
  while (s.bits >= 8) {
    s.bits -= 8;
    PutByte(w, s, uint8_t(s.accumulator >> s.bits));
  }
  s.accumulator &= (uint64_t{1} << s.bits) - 1;
}

void Put(ES_ALLATokenWriter* w, ES_ALLABitStream& s, const ES_ALLACode& c) { Put(w, s, c.bits, c.length); }

// With 3 bits pending this adds five ones (31); on a byte boundary it adds nothing.
void PadOnes(ES_ALLATokenWriter* w, ES_ALLABitStream& s) {
  if (s.bits) Put(w, s, (1u << (8 - s.bits)) - 1, 8 - s.bits);
}

// 0xFF bytes until the plane's stream position is a multiple of 4.
void PadPlane(ES_ALLATokenWriter* w, ES_ALLABitStream& s) {
  PadOnes(w, s);
  // Asked only after the partial byte is out, so that it counts. The loop then keeps its own
  // count: position 6 takes two bytes to reach 8, and a negative answer means no padding.
  int32_t position = s.buffer->ops.Query(s.buffer, ES_QUERY_POSITION);
  while (position >= 0 && position % 4 != 0 && !w->overflow) {
    PutByte(w, s, 0xFF);
    ++position;
  }
}

// A run longer than ES_ALLA_MAX_RUN is split, each chunk with its own mode code. A run of
// ES_ALLA_MAX_RUN + 5 becomes the given token with a full chunk, then ES_ALLA_RUN1 with 5. A
// length of 0 writes nothing.
void RunCodes(ES_ALLATokenWriter* w, ES_ALLABitStream& s, int32_t token, int32_t length) {
  const ES_ALLACodes& codes = ES_ALLA_Codes();
  int32_t t = token;
  while (length > 0) {
    const int32_t chunk = length < ES_ALLA_MAX_RUN ? length : ES_ALLA_MAX_RUN;
    Put(w, s, codes.mode[w->row][t]);
    int32_t bits = 0;
    const uint32_t code = ES_ALLA_RunCode(chunk, &bits);
    Put(w, s, code, bits);
    length -= chunk;
    t = ES_ALLA_RUN1;  // further chunks continue the kind just named
  }
}

// ------------------------------------------------------------ operations

void StartStream(ES_ALLATokenWriter* w, ES_Buffer* output) {
  w->output = output;
  w->row = 0;
  w->overflow = 0;
  for (ES_ALLABitStream& s : w->streams) s = ES_ALLABitStream{nullptr, 0, 0, 0};
}

// The stream is already reset and bound when the count is checked, so a refusal still clears the
// row and overflow. Four values and a tag make 5 and pass; five and a tag are refused.
int32_t PlainStart(ES_ALLATokenWriter* w, ES_Buffer* output, int32_t values, int32_t tagPresent, int32_t tagFirst) {
  StartStream(w, output);
  w->streams[0].buffer = output;
  const int32_t n = values + (tagPresent ? 1 : 0);
  if (n < 1 || n > 5) return 1;  // the previous literal layout stays
  w->values = n;
  w->tagPresent = tagPresent ? 1 : 0;
  w->tagFirst = tagFirst ? 1 : 0;
  return 0;
}

// The plane count is held to 1 to 4, the size of the stream array. A missing member buffer ends
// the start with 1, before the literal layout is updated.
int32_t PlaneStart(ES_ALLATokenWriter* w, ES_Buffer* output, int32_t values, int32_t tagPresent, int32_t tagFirst) {
  StartStream(w, output);
  w->planes = values < 1 ? 1 : values > 4 ? 4 : values;
  for (int32_t i = 0; i < w->planes; ++i) {
    w->streams[i].buffer = ES_Buffer_Member(output, i);
    if (!w->streams[i].buffer) return 1;
  }
  w->values = w->planes + (tagPresent ? 1 : 0);
  w->tagPresent = tagPresent ? 1 : 0;
  w->tagFirst = tagFirst ? 1 : 0;
  return 0;
}

// Closing again adds no bytes, as nothing is pending after the first time, and gives the same
// total.
int32_t Close(ES_ALLATokenWriter* w) {
  int32_t total = 0;
  for (int32_t i = 0; i < w->planes; ++i) {
    ES_ALLABitStream& s = w->streams[i];
    if (!s.buffer) continue;
    // The last partial byte, its unused bits 0.
    if (s.bits) Put(w, s, 0, 8 - s.bits);
    total += s.bytes;
  }
  return total;
}

int32_t PlainLiteral(ES_ALLATokenWriter* w, const uint8_t values[]) {
  const ES_ALLACodes& codes = ES_ALLA_Codes();
  ES_ALLABitStream& s = w->streams[0];
  Put(w, s, codes.mode[w->row][ES_ALLA_LITERAL]);
  for (int32_t i = 0; i < w->values; ++i) Put(w, s, codes.difference[values[i]]);
  return 0;
}

int32_t PlaneLiteral(ES_ALLATokenWriter* w, const uint8_t values[]) {
  const ES_ALLACodes& codes = ES_ALLA_Codes();
  // With 3 planes and the tag first, values[0] is the tag and the colours are values[1] to
  // values[3]; with the tag last, the colours come first and the tag is values[3]. Each plane
  // repeats the tag beside its own colour.
  const uint8_t* d = w->tagPresent && w->tagFirst ? values + 1 : values;
  const int32_t tag = w->tagFirst ? values[0] : values[w->planes];
  for (int32_t i = 0; i < w->planes; ++i) {
    ES_ALLABitStream& s = w->streams[i];
    Put(w, s, codes.mode[w->row][ES_ALLA_LITERAL]);
    int32_t bits = 0;
    const uint32_t tagCode = w->tagPresent ? ES_ALLA_PlaneTagCode(tag, &bits) : 0;
    if (w->tagPresent && w->tagFirst) Put(w, s, tagCode, bits);
    Put(w, s, codes.difference[d[i]]);
    if (w->tagPresent && !w->tagFirst) Put(w, s, tagCode, bits);
  }
  return 0;
}

// The same run goes to every plane, which keeps them in step. A token outside the run kinds is
// refused before anything is written.
int32_t PutRun(ES_ALLATokenWriter* w, int32_t token, int32_t length) {
  if (token < ES_ALLA_RUN1 || token > ES_ALLA_RUN5) return -1;
  for (int32_t i = 0; i < w->planes; ++i) RunCodes(w, w->streams[i], token, length);
  return 0;
}

int32_t PutRowSwitch(ES_ALLATokenWriter* w) {
  const ES_ALLACodes& codes = ES_ALLA_Codes();
  for (int32_t i = 0; i < w->planes; ++i) {
    Put(w, w->streams[i], codes.mode[w->row][ES_ALLA_ESCAPE]);
    Put(w, w->streams[i], codes.rowSwitch);
  }
  // Flipped only after the loop, so that every plane's escape is coded with the row in force
  // before the switch.
  w->row ^= 1;
  return 0;
}

int32_t PutEndCode(ES_ALLATokenWriter* w) {
  const ES_ALLACodes& codes = ES_ALLA_Codes();
  for (int32_t i = 0; i < w->planes; ++i) {
    ES_ALLABitStream& s = w->streams[i];
    Put(w, s, codes.mode[w->row][ES_ALLA_ESCAPE]);
    Put(w, s, codes.endCode);
    if (w->separated) {
      PadPlane(w, s);
    } else {
      PadOnes(w, s);
    }
  }
  return 0;
}

int32_t PlainPad(ES_ALLATokenWriter* w) {
  PadOnes(w, w->streams[0]);
  return 0;
}

// The current plane is plane 0 between operations.
int32_t PlanePad(ES_ALLATokenWriter* w) {
  PadPlane(w, w->streams[0]);
  return 0;
}

int32_t Unused(ES_ALLATokenWriter*) { return -1; }

// Frees the writer alone; the output buffers stay with their owner.
int32_t Destroy(ES_ALLATokenWriter* w) {
  SIF_Memory_Free(w->heap, w);
  return 0;
}

}  // namespace

ES_ALLATokenWriter* ES_ALLATokenWriter_Create(ES_Heap* heap) {
  auto* w = ES_New<ES_ALLATokenWriter>(heap);
  if (!w) return nullptr;
  w->ops = ES_ALLATokenWriterOps{
      .StartStream = PlainStart,
      .CloseStream = Close,
      .PutLiteral = PlainLiteral,
      .PutRun = PutRun,
      .PutRowSwitch = PutRowSwitch,
      .PutEndCode = PutEndCode,
      .PadToByte = PlainPad,
      .Unused = Unused,
      .Destroy = Destroy,
  };
  w->heap = heap;
  // PlainStart leaves this at 1, so the shared loops touch only stream 0.
  w->planes = 1;
  w->values = 1;
  return w;
}

ES_ALLATokenWriter* ES_ALLAPlaneTokenWriter_Create(ES_Heap* heap) {
  auto* w = ES_New<ES_ALLATokenWriter>(heap);
  if (!w) return nullptr;
  w->ops = ES_ALLATokenWriterOps{
      .StartStream = PlaneStart,
      .CloseStream = Close,
      .PutLiteral = PlaneLiteral,
      .PutRun = PutRun,
      .PutRowSwitch = PutRowSwitch,
      .PutEndCode = PutEndCode,
      .PadToByte = PlanePad,
      .Unused = Unused,
      .Destroy = Destroy,
  };
  w->heap = heap;
  w->planes = 1;
  w->values = 1;
  w->separated = 1;
  return w;
}

// Bits still pending are not counted, and a plane outside the current set gives 0.
int32_t ES_ALLAPlaneTokenWriter_Count(const ES_ALLATokenWriter* w, int32_t plane) {
  return plane >= 0 && plane < w->planes ? w->streams[plane].bytes : 0;
}
