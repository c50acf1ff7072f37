// What the ALLA2 and LRLE2 page formatters share.
#include "es_page_formatter2.h"

#include "EdgeSink/src/es_internal.h"
#include "Imager/sif_streams.h"

namespace {

// Carries a page from its variant to the output writer around a single encoder, with the kind
// record supplying names, header and report path. StartPage selects variant A or B, StartImage
// names the streams, starts the encoder and writes the header, lines pass straight through to the
// encoder, and EndImage traces the streams and hands them on. EndPage clears the variant, so an
// image can start only between StartPage and EndPage.
constexpr const char* kSuffixes[20] = {"_k", "_gray", "_RGB", "_BGR", "_c", "_m", "_y", "_k", "_y", "_m",
                                       "_c", "_k", "_k", "_y", "_m", "_c", "_k", "_c", "_m", "_y"};

struct Formatter {
  // Must stay the first member: callers hold a pointer to the head, and F casts it back to the
  // whole object.
  ES_Formatter2 head;
  const ES_PageFormatter2Kind* kind;
  ES_Heap* memory;
  ES_Encoder2* encoder;
  SIF_StreamSet* writeStreams;
  SIF_StreamSet* readStreams;
  SIF_StreamSet* spareWrite;
  SIF_StreamSet* spareRead;
  void* spareStream;
  SIF_OutputWriter* writer;
  ES_LinePool* pool;
  // A copy, because format points into it for the length of a page and the caller's record may be
  // gone by then.
  ES_SinkConfig config;
  ES_OutputLayout layoutA;
  ES_OutputLayout layoutB;
  // Images started in this job, refused ones included; the trace prints this number less one.
  int32_t images;
  int32_t second;
  int32_t flag;
  int32_t bits;
  int32_t tagBits;
  int32_t tagFlags;
  const ES_PlaneFormat* format;
  const ES_OutputLayout* layout;
  ES_PlaneFormat imageFormat;
  int32_t width;
  int32_t height;
  int32_t samples;
  ES_PlaneFormat variantFormat;
};

Formatter* F(ES_Formatter2* f) { return reinterpret_cast<Formatter*>(f); }

int32_t StartJob(ES_Formatter2* base, intptr_t, intptr_t, intptr_t) {
  Formatter* f = F(base);
  f->images = 0;
  f->second = 0;
  return 0;
}

int32_t EndJob(ES_Formatter2*, intptr_t, intptr_t, intptr_t) { return 0; }

int32_t StartPage(ES_Formatter2* base, int32_t flag, intptr_t) {
  Formatter* f = F(base);
  const ES_PlaneSet& v = flag ? f->config.setA : f->config.setB;
  f->flag = flag;
  f->bits = v.depth;
  // A result of 255 does not fail here; it makes StartImage refuse the variant's images.
  f->tagBits = ES_TagBits(v.extra);
  f->tagFlags = ES_TagFlags(v.extra);
  f->format = &v.format;
  f->layout = flag ? &f->layoutA : &f->layoutB;
  return f->encoder->ops.SelectVariant(f->encoder, flag);
}

int32_t EndPage(ES_Formatter2* base, int32_t) {
  Formatter* f = F(base);
  // A null format is what StartImage takes as the sign that no page is open.
  f->format = nullptr;
  f->bits = ES_NO_VARIANT;
  return f->encoder->ops.Reset(f->encoder);
}

// The suffix and extension lists of the page's streams; false for a
// colour model or component order that has no names.
bool Names(const Formatter* f, const char* const** suffixes, const char* const** extensions) {
  *suffixes = nullptr;
  *extensions = nullptr;
  const int32_t streams = f->layout->streams;
  const int32_t model = f->variantFormat.colorMode;
  const int32_t order = f->variantFormat.order;
  if (streams == 4) {
    int32_t start = -1;
    // start is where the page's run begins in kSuffixes. Models 0 and 1 use entries 0 and 1,
    // models 2 and 3 use 2 or 3 by order, and model 4 has a run of four per order: order 3 starts
    // at 16 and gives _k, _c, _m, _y.
    if (model == 0) start = 0;
    else if (model == 1) start = 1;
    else if ((model == 2 || model == 3) && (order == 0 || order == 1)) start = 2 + order;
    else if (model == 4 && order >= 0 && order <= 3) start = 4 + 4 * order;
    if (start < 0) return false;
    *suffixes = kSuffixes + start;
  }
  // The ten extensions are three lists in one: entry 0 for a single stream, 1 to 4 for four
  // streams and 5 to 9 for five. Other stream counts leave the list null.
  if (streams == 1) *extensions = f->kind->extensions;
  else if (streams == 4) *extensions = f->kind->extensions + 1;
  else if (streams == 5) *extensions = f->kind->extensions + 5;
  return true;
}

int32_t StartImage(ES_Formatter2* base, void*, int32_t, int32_t width, int32_t height, const ES_PlaneFormat* format,
                   ES_FilePair, ES_FilePair, const ES_PageGeometry*) {
  Formatter* f = F(base);
  if (format) f->imageFormat = *format;
  // Counted before any check, so a refused image still uses up a number in the trace.
  ++f->images;
  f->width = width;
  f->height = height;
  if (!f->format) {
    // No page variant: the encoder never started, so no line may follow.
    ES_Fatal(f->memory, f->kind->path, 380);
    return -1;
  }
  f->variantFormat = *f->format;
  f->samples = f->variantFormat.bytesPerPixel * width;
  const char* const* suffixes;
  const char* const* extensions;
  // Refused with 1 before the writer or the encoder has been touched.
  if (!Names(f, &suffixes, &extensions)) return 1;
  SIF_NameRecord names{suffixes, extensions};
  if (int32_t r = f->writer->ops->control(f->writer, SIF_WRITER_SET_NAMES, &names); r != 0) return r;
  if (int32_t r = f->encoder->ops.Start(f->encoder, width, height, format); r != 0) return r;
  // The configuration check accepts 255, so a set can be made with such a variant; the refusal
  // comes only here, after the encoder has started.
  if (f->tagBits == 255) return -1;
  SIF_StreamSet* set = f->writeStreams;
  uint8_t header[16] = {};
  bool toAll = false;
  // The header depends on the streams in use now, which can be fewer than the layout's: a gray
  // LRLE2 page in the five-stream layout uses two and gets no header.
  const int32_t made = f->kind->header(set->ops->inUse(set), f->variantFormat.colorMode, f->tagBits != 0, width,
                                       height, header, &toAll);
  // ES_PAGE_HEADER_NONE is 0 and so means a started image without a header; ES_PAGE_HEADER_REFUSED
  // is 1.
  if (made != ES_PAGE_HEADER_MADE) return made;
  const int32_t written = toAll ? set->ops->transferAll(set, header, 16) : set->ops->transferOne(set, 0, header, 16);
  return written == 0 ? 0 : -1;
}

int32_t EndImage(ES_Formatter2* base) {
  Formatter* f = F(base);
  // The encoder has to finish before the streams are measured and passed on. A negative answer
  // ends the image with no trace and no output.
  const int32_t ended = f->encoder->ops.End(f->encoder);
  if (ended < 0) return ended;
  SIF_StreamSet* read = f->readStreams;
  const int32_t n = f->writeStreams->ops->inUse(f->writeStreams);
  // The read set must cover as many streams as were written, as the writer is given this set, not
  // the write set.
  if (read->ops->setInUse(read, n) != 0) return -1;
  if (read->ops->openAll(read) != 0) return -1;
  for (int32_t i = 0; i < n; ++i) {
    SIF_FileStream* s = read->ops->stream(read, i);
    // The first image of a job is Page(0). A missing stream is traced with size -1 and does not
    // stop the output.
    ES_FormatMessage(f->memory, "Page(%d), %s(%d), %d byte\n", f->images - 1, f->kind->name, i,
                     s ? s->ops->size(s) : -1);
  }
  read->ops->closeAll(read);
  SIF_OutputWriter* w = f->writer;
  if (w->ops->reserved(w) != 0) return -1;
  if (w->ops->outputSet(w, read) != 0) return -1;
  return w->ops->countPage(w) != 0 ? -1 : 0;
}

ES_RunLine* GetLine(ES_Formatter2* base) {
  Formatter* f = F(base);
  return f->encoder->ops.GetLine(f->encoder);
}

int32_t PutLine(ES_Formatter2* base, ES_RunLine* line) {
  Formatter* f = F(base);
  // Only a negative answer becomes a failure; zero and positive ones both give 0.
  return f->encoder->ops.PutRunLine(f->encoder, line) < 0 ? 1 : 0;
}

int32_t Destroy(ES_Formatter2* base) {
  Formatter* f = F(base);
  // If the encoder does not answer 0, the formatter is kept and 1 is returned.
  if (f->encoder->ops.Destroy(f->encoder) != 0) return 1;
  SIF_Memory_Free(f->memory, f);
  return 0;
}

constexpr ES_Formatter2Ops kOps{
    .StartJob = StartJob,
    .EndJob = EndJob,
    .StartPage = StartPage,
    .EndPage = EndPage,
    .StartImage = StartImage,
    .EndImage = EndImage,
    .GetLine = GetLine,
    .PutLine = PutLine,
    .Destroy = Destroy,
};

}  // namespace

// Answers 1 for a usable configuration and 0 for a refused one, unlike the slots, where 0 is
// success. Only the first broken rule is reported, and B's colour model is tested before A's.
int32_t ES_PageFormatter2_CheckConfig(const ES_PageFormatter2Kind* kind, const ES_SinkConfig* c, ES_Heap* memory) {
  auto tagOk = [](int32_t word) {
    const int32_t bits = ES_TagBits(word);
    return bits == 0 || bits == 8 || bits == 255;
  };
  auto modelOk = [](const ES_PlaneSet& v) { return v.format.colorMode >= 0 && v.format.colorMode <= 4; };
  int32_t line = 0;
  if (c->encoderType != kind->encoderType) line = 282;
  else if (c->setA.depth != 8) line = 287;
  else if (c->setB.depth != 8) line = 291;
  else if (!tagOk(c->setA.extra)) line = 297;
  else if (!tagOk(c->setB.extra)) line = 303;
  else if (!modelOk(c->setB)) line = 312;
  else if (!modelOk(c->setA)) line = 320;
  if (line) {
    ES_Fatal(memory, kind->path, line);
    return 0;
  }
  return 1;
}

ES_Formatter2* ES_PageFormatter2_Create(const ES_PageFormatter2Kind* kind, const ES_SinkConfig* config,
                                        ES_LinePool* pool, const int32_t* layouts, SIF_StreamSet* writeStreams,
                                        SIF_StreamSet* readStreams, SIF_StreamSet* spareWrite, SIF_StreamSet* spareRead,
                                        void* spareStream, SIF_OutputWriter* writer, const uint8_t* table16,
                                        const uint8_t* table256, ES_Heap* memory) {
  auto* f = ES_New<Formatter>(memory);
  if (!f) return nullptr;
  // The configuration is tested first, so a bad one leaves two reports: its own number and then
  // 187.
  if (!ES_PageFormatter2_CheckConfig(kind, config, memory) || !layouts || !writeStreams || !readStreams || !writer) {
    ES_Fatal(memory, kind->path, 187);
    SIF_Memory_Free(memory, f);
    return nullptr;
  }
  f->kind = kind;
  f->memory = memory;
  f->pool = pool;
  f->writeStreams = writeStreams;
  f->readStreams = readStreams;
  f->spareWrite = spareWrite;
  f->spareRead = spareRead;
  f->spareStream = spareStream;
  f->writer = writer;
  f->config = *config;
  std::memcpy(&f->layoutA, layouts, sizeof f->layoutA);
  // The offset counts int32 values: B's record starts at the eighth.
  std::memcpy(&f->layoutB, layouts + 7, sizeof f->layoutB);
  f->bits = ES_NO_VARIANT;
  const ES_SinkConfig& c = f->config;
  // The formats are copied on the way, but the layouts go by address. They are therefore the
  // formatter's own copies, which last until Destroy has taken the encoder down.
  f->encoder = ES_EdgeSink2Mgr_CreateEncoder(c.encoderType, c.encoderParam, 1, c.setA.depth, c.setA.extra,
                                             &c.setA.format, &f->layoutA, c.setB.depth, c.setB.extra, &c.setB.format,
                                             &f->layoutB, pool, writeStreams, nullptr, table16, table256, memory);
  if (!f->encoder) {
    SIF_Memory_Free(memory, f);
    return nullptr;
  }
  ES_Formatter2_Install(&f->head, kOps);
  ES_Encoder2_ResetSlots(f->encoder, &f->config);
  return &f->head;
}
