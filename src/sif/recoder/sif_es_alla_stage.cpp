/*
 * Runs the re-coder's encode and decode passes on alla coder objects, reached through two
 * operation tables. Creating a stage only fills its parameter record; the coder is built by the
 * first Start that succeeds, and later Starts reset and reuse it. The coder pulls and pushes data
 * through callbacks that look up the current line in the stage, so each line call just stores a
 * pointer and lets the coder run. Failures gather in the stage's error record, which nothing here
 * clears, and each call turns them into its own negative code. A decoder needs its page geometry
 * before Start, and byte counts are 0 while there is no coder.
 */
#include "sif/recoder/sif_es_alla_stage.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "alla/decoder/core_dec.h"
#include "alla/encoder/core_enc.h"
#include "alla/common/tables.h"
#include "sif/recoder/sif_es_recoder_memory.h"

namespace {

using Stage = SIF_ES_AllaStage;

// Returns a copy of the callbacks that does not depend on the stage, which destroy_stage needs to
// free the stage's own block.
sif_recoder::Memory memory_of(const Stage* s) { return {s->alloc, s->allocCtx, s->release, s->releaseCtx}; }

// The coder allocates through the stage, so that everything it takes comes
// from the re-coder's allocator.
void* stage_alloc(size_t size, void* data) { return memory_of(static_cast<Stage*>(data)).allocate(size); }
void stage_release(void* block, void* data) { memory_of(static_cast<Stage*>(data)).free(block); }

// Neither cast is checked. The coder's class is settled by which Start built it, so a stage must
// stay with the encoder calls or the decoder calls for its whole life.
alla::CoreEnc* encoder_of(Stage* s) { return static_cast<alla::CoreEnc*>(s->coder); }
alla::CoreDec* decoder_of(Stage* s) { return static_cast<alla::CoreDec*>(s->coder); }

// Makes the part common to both directions. The allocator and the line fields hold addresses
// inside the stage itself, so a stage must not be moved or copied to another place.
Stage* new_stage(SIF_ES_RecoderAlloc alloc, void* allocCtx, SIF_ES_RecoderRelease release, void* releaseCtx) {
  const sif_recoder::Memory memory{alloc, allocCtx, release, releaseCtx};
  void* block = memory.allocate(sizeof(Stage));
  if (!block) return nullptr;
  // The parentheses zero the plain members first: the coder pointer, both line pointers and the
  // decoder's counters start at null or 0, and the Start functions test for that null.
  Stage* s = new (block) Stage();
  s->alloc = alloc;
  s->allocCtx = allocCtx;
  s->release = release;
  s->releaseCtx = releaseCtx;
  s->allocator.set(stage_alloc, s, stage_release, s);
  s->inputLineField = &s->inputLine;
  s->outputLineField = &s->outputLine;
  // The record first, so that the parameter calls below can report into it.
  s->info.set_error_record(&s->error);
  s->info.set_allocator(&s->allocator);
  s->info.set_coding(1, 1, 5);
  // Default band for decoders whose caller sets no other length.
  s->bandLength = 60;
  return s;
}

// Accepts null and always answers 0, so callers can pass on whatever a failed creation gave them.
int32_t destroy_stage(void* stage) {
  auto* s = static_cast<Stage*>(stage);
  if (!s) return 0;
  // The coder goes first: its memory is released through the stage's allocator, which calls back
  // into the stage and needs it intact.
  alla::destroy(&s->allocator, s->coder);
  s->coder = nullptr;
  // Taken before the destructor runs, since the callbacks cannot be read from the stage
  // afterwards.
  const sif_recoder::Memory memory = memory_of(s);
  s->~Stage();
  memory.free(s);
  return 0;
}

Stage* create_encoder(int32_t width, int32_t height, int32_t bits, int32_t fiveReferences, bool fiveStreams,
                      bool eightBit, SIF_ES_RecoderAlloc alloc, void* allocCtx, SIF_ES_RecoderRelease release,
                      void* releaseCtx) {
  Stage* s = new_stage(alloc, allocCtx, release, releaseCtx);
  if (!s) return nullptr;
  s->info.set_image(width, height, bits);
  s->info.set_init_value(SIF_ES_AllaStage_Background(bits));
  // Without five references the last entry is 255. With them it is 8 only for an eight-bit stage
  // at 8 bits per pixel; the same stage at 32 bits gets 131.
  const int32_t fifth = !fiveReferences ? 255 : (eightBit && bits == 8 ? 8 : 131);
  const int32_t referers[5] = {1, 129, 128, 130, fifth};
  s->info.set_referers(referers);
  s->info.set_differ(0);
  if (fiveStreams) s->info.set_five_streams();
  // The setters above report into the error record instead of returning a result, so one check
  // covers them all. A stage with refused parameters is never handed out.
  if (s->error.failed()) {
    destroy_stage(s);
    return nullptr;
  }
  return s;
}

// Takes no image size or depth. Those arrive with the page geometry, so the background and
// reference list wait for the first start_decoder.
Stage* create_decoder(bool fiveStreams, bool eightBit, SIF_ES_RecoderAlloc alloc, void* allocCtx,
                      SIF_ES_RecoderRelease release, void* releaseCtx) {
  Stage* s = new_stage(alloc, allocCtx, release, releaseCtx);
  if (!s) return nullptr;
  s->eightBitFlag = eightBit ? 1 : 0;
  if (fiveStreams) s->info.set_five_streams();
  if (s->error.failed()) {
    destroy_stage(s);
    return nullptr;
  }
  return s;
}

// The creators in the tables fix the stream count and pass false for the eight-bit choice, so a
// stage made through a table never uses 8 as its fifth reference.
void* create_encoder1(int32_t width, int32_t height, int32_t bits, int32_t fiveReferences, SIF_ES_RecoderAlloc alloc,
                      void* allocCtx, SIF_ES_RecoderRelease release, void* releaseCtx) {
  return create_encoder(width, height, bits, fiveReferences, false, false, alloc, allocCtx, release, releaseCtx);
}

void* create_encoder2(int32_t width, int32_t height, int32_t bits, int32_t fiveReferences, SIF_ES_RecoderAlloc alloc,
                      void* allocCtx, SIF_ES_RecoderRelease release, void* releaseCtx) {
  return create_encoder(width, height, bits, fiveReferences, true, false, alloc, allocCtx, release, releaseCtx);
}

void* create_decoder1(SIF_ES_RecoderAlloc alloc, void* allocCtx, SIF_ES_RecoderRelease release, void* releaseCtx) {
  return create_decoder(false, false, alloc, allocCtx, release, releaseCtx);
}

void* create_decoder2(SIF_ES_RecoderAlloc alloc, void* allocCtx, SIF_ES_RecoderRelease release, void* releaseCtx) {
  return create_decoder(true, false, alloc, allocCtx, release, releaseCtx);
}

// Nothing to do ahead of a pass: all setup is in the Start functions, and the slot simply
// succeeds.
int32_t prepare(void*) { return 0; }

// --- coder callbacks -------------------------------------------------------

int image_reader(unsigned char* buffer, int bytes, void* data) {
  // The data is the address of the stage's line field, not the line itself. That extra step lets
  // each encode_line switch lines without registering the callback again.
  const uint8_t* line = *static_cast<const uint8_t**>(data);
  if (!line || bytes < 0) return -1;
  std::memcpy(buffer, line, static_cast<size_t>(bytes));
  return bytes;
}

int line_writer(unsigned char* buffer, int bytes, void* data) {
  // Same indirection as in image_reader. The length comes from the coder, so the caller's buffer
  // must have room for all it writes for a line.
  uint8_t* line = *static_cast<uint8_t**>(data);
  if (!line || bytes < 0) return -1;
  std::memcpy(line, buffer, static_cast<size_t>(bytes));
  return bytes;
}

// The read callback may hand back its own buffer instead of filling ours.
// The coder takes a failed read for the end of the stream and would go on
// with whatever the next read brings: a failure is recorded as the stage's
// error instead, so that the pass ends with it.
int code_reader(unsigned char* buffer, int bytes, void* data) {
  auto* context = static_cast<SIF_ES_AllaReaderContext*>(data);
  SIF_ES_AllaStage* stage = context->stage;
  uint8_t* p = buffer;
  const int n = stage->read(&p, bytes, context->readCtx);
  // Three answers count as failure: a negative count, more bytes than were asked for, and a
  // positive count with a null pointer. A plain 0 passes as the end of the stream.
  if (n < 0 || n > bytes || (n > 0 && !p)) {
    // An error that is already recorded is the earlier cause and is kept.
    if (!stage->error.failed()) alla::report(&stage->error, alla::kReadNoBytes);
    return 0;
  }
  // Needed only when the callback lent its own buffer; memmove also copes with a lent block that
  // overlaps the coder's.
  if (n > 0 && p != buffer) std::memmove(buffer, p, static_cast<size_t>(n));
  return n;
}

// --- encoder ---------------------------------------------------------------

int32_t start_encoder(void* stage, SIF_ES_RecoderWriteFn write, void* const* contexts, int32_t lines) {
  auto* s = static_cast<Stage*>(stage);
  const bool five = s->info.five_streams != 0;
  void* in[5];
  void* out[5];
  // All five inputs share the one line field. With a single code stream all five outputs go to the
  // first context, so the caller's array needs just one entry then.
  for (int k = 0; k < 5; ++k) {
    in[k] = s->inputLineField;
    out[k] = five ? contexts[k] : contexts[0];
  }
  s->info.set_stream_callbacks(image_reader, in, write, out);
  // The line count of this pass replaces the height given at creation. It is set before the coder
  // is built, because the coder is built from this record.
  s->info.height = lines;
  if (s->coder) {
    // Only the output side is set again: write contexts may change between passes, while the input
    // still points at the same line field.
    encoder_of(s)->reset();
    encoder_of(s)->set_callback_out(write, out);
  } else if (!s->error.failed()) {
    auto* coder = alla::create<alla::CoreEnc>(&s->allocator, s->info);
    // A coder can exist and still lack parts it needs. It is destroyed here, so that a non-null
    // coder in the stage means one that can run.
    if (coder && !coder->usable()) {
      alla::destroy(&s->allocator, coder);
      coder = nullptr;
    }
    s->coder = coder;
  }
  // With no coder and no recorded error, a later Start tries to build it again. Once an error is
  // recorded, every Start answers -1.
  if (!s->coder) return -1;
  return s->error.failed() ? -1 : 0;
}

int32_t encode_line(void* stage, const uint8_t* line) {
  auto* s = static_cast<Stage*>(stage);
  if (!s->coder) return -2;
  // The pointer is kept, not the pixels, so the line must stay valid while the coder reads it.
  s->inputLine = line;
  encoder_of(s)->encode_line(-1, nullptr);
  return s->error.failed() ? -2 : 0;
}

int32_t finish_encoder(void* stage) {
  auto* s = static_cast<Stage*>(stage);
  if (!s->coder) return -2;
  // The coder ends every image with its pending run and EOI, so the count
  // it answers is never 0; only the error record tells failure.
  encoder_of(s)->terminate(alla::kMarkerEoi, false);
  return s->error.failed() ? -2 : 0;
}

int32_t encoded_bytes_of2(void* stage, int32_t stream) {
  auto* s = static_cast<Stage*>(stage);
  return s->coder ? encoder_of(s)->coded_bytes(stream) : 0;
}

// Adds up all five counters for either table, as the per-stream count is split differently only at
// the table's level.
int32_t encoded_bytes(void* stage) {
  int32_t n = 0;
  for (int k = 4; k >= 0; --k) n += encoded_bytes_of2(stage, k);
  return n;
}

// One-stream view: stream 0 carries the sum of all counters and any other number answers 0, so
// adding up the streams still gives the right total.
int32_t encoded_bytes_of1(void* stage, int32_t stream) { return stream == 0 ? encoded_bytes(stage) : 0; }

// --- decoder ---------------------------------------------------------------

int32_t start_decoder(void* stage, SIF_ES_RecoderReadFn read, void* const* contexts) {
  auto* s = static_cast<Stage*>(stage);
  const bool five = s->info.five_streams != 0;
  s->read = read;
  void* in[5];
  void* out[5];
  for (int k = 0; k < 5; ++k) {
    // Every reader entry is filled, but a one-stream stage hands the coder the first entry five
    // times.
    s->readers[k] = {s, k, five ? contexts[k] : contexts[0]};
    in[k] = five ? &s->readers[k] : &s->readers[0];
    out[k] = s->outputLineField;
  }
  s->info.set_stream_callbacks(code_reader, in, line_writer, out);
  s->info.width = s->pageWidth;
  s->info.image_bit = s->bitsPerPixel;
  // Each Start takes the next band off the page. A page of 130 lines with bands of 60 gives 60,
  // 60, 10 and then 0. When the rest equals the band length, the other branch takes it whole.
  if (s->bandLength < s->remainingLines) {
    s->info.height = s->bandLength;
    s->remainingLines -= s->bandLength;
  } else {
    s->info.height = s->remainingLines;
    s->remainingLines = 0;
  }
  s->info.tag_differ_type = 2;
  s->info.differ_type = 1;
  s->info.tag_bit = 0;
  if (s->coder) {
    decoder_of(s)->reset();
    decoder_of(s)->set_callback_in(code_reader, in);
  } else if (!s->error.failed()) {
    // Done only when the coder is built, and derived from the depth, so the geometry must be set
    // before the first Start.
    s->info.set_init_value(SIF_ES_AllaStage_Background(s->info.image_bit));
    const int32_t fifth = s->info.image_bit == 8 && s->eightBitFlag ? 8 : 131;
    const int32_t referers[5] = {1, 129, 128, 130, fifth};
    s->info.set_referers(referers);
    s->info.set_differ(0);
    auto* coder = alla::create<alla::CoreDec>(&s->allocator, s->info);
    if (coder && !coder->usable()) {
      alla::destroy(&s->allocator, coder);
      coder = nullptr;
    }
    s->coder = coder;
  }
  if (!s->coder) return -1;
  return s->error.failed() ? -1 : 0;
}

// Answers -3 on failure, where the encoder's line call answers -2. The buffer is filled by
// line_writer during the call.
int32_t decode_line(void* stage, uint8_t* line) {
  auto* s = static_cast<Stage*>(stage);
  if (!s->coder) return -3;
  s->outputLine = line;
  decoder_of(s)->decode_line();
  return s->error.failed() ? -3 : 0;
}

int32_t finish_decoder(void* stage) {
  auto* s = static_cast<Stage*>(stage);
  if (!s->coder) return -2;
  decoder_of(s)->terminate();
  return s->error.failed() ? -2 : 0;
}

// Meaningful after start_decoder, which puts the height of the current band there.
int32_t band_lines(void* stage) { return static_cast<Stage*>(stage)->info.height; }

int32_t consumed_bytes_of2(void* stage, int32_t stream) {
  auto* s = static_cast<Stage*>(stage);
  return s->coder ? decoder_of(s)->consumed_bytes_of(stream) : 0;
}

int32_t consumed_bytes(void* stage) {
  int32_t n = 0;
  for (int k = 0; k < 5; ++k) n += consumed_bytes_of2(stage, k);
  return n;
}

int32_t consumed_bytes_of1(void* stage, int32_t stream) { return stream == 0 ? consumed_bytes(stage) : 0; }

int32_t read_ahead_of2(void* stage, int32_t stream) {
  auto* s = static_cast<Stage*>(stage);
  return s->coder ? decoder_of(s)->read_ahead_bytes_of(stream) : 0;
}

// Asks the coder for its overall figure instead of adding up the streams; streams other than 0
// answer 0.
int32_t read_ahead_of1(void* stage, int32_t stream) {
  auto* s = static_cast<Stage*>(stage);
  return stream == 0 && s->coder ? decoder_of(s)->read_ahead_bytes() : 0;
}

constexpr SIF_ES_RecoderStageOps kType1 = {
    .CreateEncoder = create_encoder1,
    .DestroyEncoder = destroy_stage,
    .PrepareEncoder = prepare,
    .StartEncoder = start_encoder,
    .EncodeLine = encode_line,
    .EncodeFirstLine = encode_line,
    .FinishEncoder = finish_encoder,
    .EncodedBytesOf = encoded_bytes_of1,
    .EncodedBytes = encoded_bytes,
    .CreateDecoder = create_decoder1,
    .DestroyDecoder = destroy_stage,
    .PrepareDecoder = prepare,
    .StartDecoder = start_decoder,
    .DecodeLine = decode_line,
    .DecodeFirstLine = decode_line,
    .FinishDecoder = finish_decoder,
    .BandLines = band_lines,
    .ConsumedBytes = consumed_bytes,
    .ConsumedBytesOf = consumed_bytes_of1,
    .ReadAheadBytesOf = read_ahead_of1,
};

// Differs from the first table in five slots: the two creators and the three per-stream byte
// counts. Everything else adapts to the stage's own stream setting.
constexpr SIF_ES_RecoderStageOps kType2 = {
    .CreateEncoder = create_encoder2,
    .DestroyEncoder = destroy_stage,
    .PrepareEncoder = prepare,
    .StartEncoder = start_encoder,
    .EncodeLine = encode_line,
    .EncodeFirstLine = encode_line,
    .FinishEncoder = finish_encoder,
    .EncodedBytesOf = encoded_bytes_of2,
    .EncodedBytes = encoded_bytes,
    .CreateDecoder = create_decoder2,
    .DestroyDecoder = destroy_stage,
    .PrepareDecoder = prepare,
    .StartDecoder = start_decoder,
    .DecodeLine = decode_line,
    .DecodeFirstLine = decode_line,
    .FinishDecoder = finish_decoder,
    .BandLines = band_lines,
    .ConsumedBytes = consumed_bytes,
    .ConsumedBytesOf = consumed_bytes_of2,
    .ReadAheadBytesOf = read_ahead_of2,
};

}  // namespace

const SIF_ES_RecoderStageOps* SIF_ES_AllaStage_Table(int32_t type) {
  if (type == 1) return &kType1;
  if (type == 2) return &kType2;
  return nullptr;
}

uint8_t SIF_ES_AllaStage_Background(int32_t bitsPerPixel) { return bitsPerPixel == 32 ? 255 : 0; }

// Takes effect at the next Start. A length of at least the page height decodes the page in one
// pass.
void SIF_ES_AllaStage_SetBandLength(SIF_ES_AllaStage* stage, int32_t lines) { stage->bandLength = lines; }

// Also starts the page over, since the remaining lines go back to the full height. The depth is in
// bits per pixel, so four-byte pixels are 32.
void SIF_ES_AllaStage_SetPageGeometry(SIF_ES_AllaStage* stage, int32_t width, int32_t height, int32_t bits) {
  stage->pageWidth = width;
  stage->pageHeight = height;
  stage->bitsPerPixel = bits;
  stage->remainingLines = height;
}

// Lengthens the page by one band: with nothing left and a band length of 60, the next Start gets
// 60 lines again.
void SIF_ES_AllaStage_AddBand(SIF_ES_AllaStage* stage) { stage->remainingLines += stage->bandLength; }

SIF_ES_AllaStage* SIF_ES_AllaStage_CreateEncoderHeap(int32_t width, int32_t height, int32_t bits,
                                                      int32_t fiveReferences, int32_t fiveStreams) {
  return create_encoder(width, height, bits, fiveReferences, fiveStreams != 0, false, nullptr, nullptr, nullptr,
                        nullptr);
}

SIF_ES_AllaStage* SIF_ES_AllaStage_CreateDecoderHeap(int32_t fiveStreams) {
  return create_decoder(fiveStreams != 0, false, nullptr, nullptr, nullptr, nullptr);
}

SIF_ES_AllaStage* SIF_ES_AllaStage_CreateDecoder8(int32_t fiveStreams) {
  return create_decoder(fiveStreams != 0, true, nullptr, nullptr, nullptr, nullptr);
}

// The fifth reference is 8 only if five references are asked for and the depth is 8; with
// fiveReferences at 0 it stays 255.
SIF_ES_AllaStage* SIF_ES_AllaStage_CreateEncoder8(int32_t width, int32_t height, int32_t bits,
                                                   int32_t fiveReferences, int32_t fiveStreams) {
  return create_encoder(width, height, bits, fiveReferences, fiveStreams != 0, true, nullptr, nullptr, nullptr,
                        nullptr);
}
