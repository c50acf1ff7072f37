// The JBIG encoder stage: one JBIG bi-level image per band, its bytes
// gathered in a buffer and written as "R" data records into plane stream 0.
#include "sif_es_jbig_encoder.h"

#include <cstring>

#include "EdgeSink/src/es_internal.h"
#include "jbig/sif_jbig.h"
#include "sif/sinks/sif_cmd_stream.h"
#include "Imager/sif_device.h"
#include "sif_es_device_encoder.h"

namespace {

constexpr const char* kJbigPath = "SIF_ES_JBIGEncoder";
// Stripe height of fax pages.
constexpr uint32_t kFaxStripeLines = 128;

struct SIF_ES_JBIGEncoder {
  ES_Encoder2Ops ops;
  ES_Descriptor descriptor;
  ES_LinePool* pool;
  ES_Heap* heap;
  SIF_StreamSet* output;
  int32_t parameter;
  int32_t inputKind;
  ES_PlaneSet setA;
  ES_PlaneSet setB;
  SIF_ES_PageChoice page;
  // Band.
  ES_PlaneFormat bandPlane;
  int32_t width;
  int32_t lineCount;
  int32_t passBytes;
  int32_t total;
  uint8_t* buffer;
  int32_t linesReceived;
  int32_t waiting;
  int32_t capacity;  // bytes gathered before a record must go out
  // A record the byte callback had to write and could not.
  int32_t writeFailed;
  SIF_JBIG_Encoder coder;
  SIF_DeviceContext* device;
};

SIF_ES_JBIGEncoder* J(ES_Encoder2* s) { return reinterpret_cast<SIF_ES_JBIGEncoder*>(s); }

// The command writer's sink: plane stream 0 of the stage's set.
int32_t WritePlane0(void* stage, const void* bytes, int32_t n) {
  SIF_StreamSet* set = static_cast<SIF_ES_JBIGEncoder*>(stage)->output;
  return set->ops->transferOne(set, 0, const_cast<void*>(bytes), n);
}

}  // namespace

int32_t SIF_ES_JBIGEncoder_WriteBlockHeader(ES_Encoder2* stage, int32_t n) {
  SIF_CmdWriter w{WritePlane0, J(stage), 0};
  SIF_Cmd_RecordHead(&w, static_cast<uint32_t>(n));
  // "R", the attribute and the type byte, then the typed length.
  return SIF_Cmd_TakeFailures(&w) ? -1 : 3 + SIF_Cmd_TypedLengthSize(static_cast<uint32_t>(n));
}

namespace {

// The waiting bytes as one record; false when a write failed.
bool WriteWaiting(SIF_ES_JBIGEncoder* e) {
  if (e->waiting == 0) return true;
  const int32_t n = e->waiting;
  e->waiting = 0;
  e->total += n;
  // A record whose head did not go out whole would make the rest of the
  // stream unreadable: its failure counts like the data's.
  if (SIF_ES_JBIGEncoder_WriteBlockHeader(reinterpret_cast<ES_Encoder2*>(e), n) < 0) return false;
  return WritePlane0(e, e->buffer, n) == 0;
}

int CollectByte(SIF_JBIG_Encoder*, int byte, void* user) {
  auto* e = static_cast<SIF_ES_JBIGEncoder*>(user);
  // A row of a wide page may code to more than the buffer holds: what is
  // gathered goes out as a record of its own.
  if (e->waiting >= e->capacity && !WriteWaiting(e)) e->writeFailed = 1;
  e->buffer[e->waiting++] = static_cast<uint8_t>(byte);
  return 0;
}

void FreeBuffer(SIF_ES_JBIGEncoder* e) { SIF_ES_Encoder_FreeBlock(e, &e->buffer); }

int32_t StartBand(ES_Encoder2* s, int32_t width, int32_t lineCount, const ES_PlaneFormat* plane) {
  SIF_ES_JBIGEncoder* e = J(s);
  const int32_t passBytes = SIF_ES_Encoder_TakeBand(e, kJbigPath, {183, 189, 196}, 262, width, lineCount, plane);
  if (passBytes < 0) return -1;
  e->passBytes = passBytes;
  if (!SIF_ES_Encoder_NewBlock(e, &e->buffer, SIF_ES_JBIG_BUFFER_SIZE)) return 1;
  e->waiting = 0;
  e->writeFailed = 0;

  // The stream opens before the header is coded, which may already go out
  // as records; without its file the band's records have nowhere to go:
  // say so now rather than at the first row.
  if (e->output->ops->setInUse(e->output, 1) != 0 || e->output->ops->openAll(e->output) != 0) {
    FreeBuffer(e);
    return -1;
  }
  SIF_JBIG_Encoder* c = &e->coder;
  const bool fax = e->device && e->device->faxMode;
  int32_t r = SIF_JBIG_Init(c, 0, SIF_JBIG_VERSION, SIF_JBIG_INTERFACE, sizeof *c);
  if (r == 0) r = SIF_JBIG_SetSize(c, static_cast<uint32_t>(width), static_cast<uint32_t>(lineCount));
  if (r == 0 && fax) {
    r = SIF_JBIG_SetStripeLines(c, kFaxStripeLines);
    if (r == 0) r = SIF_JBIG_SetOptions(c, SIF_JBIG_VLENGTH);
  } else if (r == 0) {
    r = SIF_JBIG_SetStripeLines(c, static_cast<uint32_t>(lineCount));
  }
  if (r == 0) r = SIF_JBIG_SetOutput(c, CollectByte, e);
  if (r == 0) r = SIF_JBIG_WriteHeader(c);
  if (r == 0) r = SIF_JBIG_Start(c);
  if (r != 0) {
    FreeBuffer(e);
    return -1;
  }
  return 0;
}

int32_t EndBand(ES_Encoder2* s) {
  SIF_ES_JBIGEncoder* e = J(s);
  const int32_t r = SIF_JBIG_Finish(&e->coder);
  FreeBuffer(e);
  if (r != 0) return -1;
  return e->output->ops->closeAll(e->output) != 0 ? -2 : 0;
}

ES_RunLine* GetLine(ES_Encoder2* s) { return ES_LinePool_GetRunLine(J(s)->pool); }

int32_t GetBand(ES_Encoder2*) { return 0; }

// Pass-through: the expanded pixels, uncoded and without a record head.
int32_t PutRunLine(ES_Encoder2* s, ES_RunLine* line) {
  SIF_ES_JBIGEncoder* e = J(s);
  if (!line) return -1;
  const auto write = [e](uint8_t* data) { return e->output->ops->transferOne(e->output, 0, data, e->passBytes) == 0; };
  return SIF_ES_Encoder_PassLine(e, line, e->passBytes, write) ? 0 : -1;
}

// One 1-bit row, bit 7 leftmost.
int32_t PutBuffer(ES_Encoder2* s, ES_BandBuffer* row) {
  SIF_ES_JBIGEncoder* e = J(s);
  if (!row) return -1;
  int32_t result = 0;
  if (!e->buffer) {
    result = -1;  // no band open
  } else if (!WriteWaiting(e)) {
    result = -1;
  } else if (SIF_JBIG_EncodeLine(&e->coder, row->rows[0]) != 0) {
    result = -1;
  } else {
    ++e->linesReceived;
    if (!WriteWaiting(e) || e->writeFailed) result = -1;
  }
  ES_LinePool_PutBandBuffer(e->pool, row);
  return result;
}

int32_t Destroy(ES_Encoder2* s) {
  SIF_ES_JBIGEncoder* e = J(s);
  return SIF_ES_Encoder_Destroy(e, &e->buffer);
}

}  // namespace

void SIF_ES_JBIGEncoder_InstallOps(ES_Encoder2* stage, const ES_SinkConfig* config) {
  stage->ops = ES_Encoder2Ops{
      .SelectVariant = SIF_ES_Encoder_StartPage<SIF_ES_JBIGEncoder, ES_Encoder2>,
      .Reset = SIF_ES_Encoder_EndPage<SIF_ES_JBIGEncoder, ES_Encoder2>,
      .Start = StartBand,
      .End = EndBand,
      .GetLine = GetLine,
      .GetBand = GetBand,
      .PutRunLine = PutRunLine,
      .PutBuffer = PutBuffer,
      .Destroy = Destroy,
  };
  if (config && config->device) J(stage)->device = config->device;
}

ES_Encoder2* SIF_ES_JBIGEncoder_Create(const ES_Encoder2Args* args) {
  if (!args || !args->pool || !args->streams) return nullptr;
  const ES_Descriptor* descriptor = ES_EdgeSink2Mgr_GetEncoderDescriptor(SIF_ES_ENCODER_JBIG);
  if (!descriptor) return nullptr;
  auto* e = ES_New<SIF_ES_JBIGEncoder>(args->memory);
  if (!e) return nullptr;
  SIF_ES_Encoder_Init(e, *descriptor, args->pool, args->memory, args->parameter, args->lineUnit,
                      ES_PlaneSet{args->a.bits, args->a.tagWord, args->a.format},
                      ES_PlaneSet{args->b.bits, args->b.tagWord, args->b.format});
  e->output = args->streams;
  e->capacity = SIF_ES_JBIG_BUFFER_SIZE;
  SIF_ES_JBIGEncoder_InstallOps(reinterpret_cast<ES_Encoder2*>(e), nullptr);
  return reinterpret_cast<ES_Encoder2*>(e);
}

void SIF_ES_JBIGEncoder_LimitRecords(ES_Encoder2* stage, int32_t bytes) {
  if (bytes >= 1 && bytes <= SIF_ES_JBIG_BUFFER_SIZE) J(stage)->capacity = bytes;
}
