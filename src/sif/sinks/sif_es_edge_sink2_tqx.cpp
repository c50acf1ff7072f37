// The JBIG device sink: job header, a page header before each page, the
// JBIG stage's records copied to the output after it, and a page end with
// the group flag. In fax mode the page header carries the fax paper.
#include "sif_es_edge_sink2_tqx.h"

#include <cstring>

#include "EdgeSink/src/es_internal.h"
#include "sif_cmd_stream.h"
#include "Imager/sif_device.h"
#include "sif_page_fields.h"
#include "Imager/sif_streams.h"
#include "sif/encoders/sif_es_jbig_encoder.h"
#include "sif/filters/tone/sif_es_filter_digital.h"
#include "sif/filters/window/sif_es_filter_edge_enhance.h"
#include "sif/filters/sif_es_filter_fax.h"
#include "sif/filters/tone/sif_es_filter_halftone.h"
#include "sif/filters/tone/sif_es_filter_trc.h"

namespace {

// Sends run lines through a filter chain that ends in the JBIG encoder and wraps the coded result
// in device commands. The calls go StartJob, StartPage, StartBand, then GetLine and PutLine for
// each line, EndBand, EndPage and at last EndJob. StartBand writes the page header, but the coded
// data leaves only in EndBand, when all lines have come: the encoder writes files through setA,
// and setB reads them back for the output. The page number counted in StartBand decides whether a
// job header and a job end are written at all.
constexpr const char* kTqxPath = ".\\src\\SIF_ES_EdgeSink2TQX";

constexpr int32_t kWidestFaxLine = 2432;  // A3, dots at 200 dpi
constexpr uint8_t kCodingJbig = 5;

// The operation table has to stay the first member, because the sink is handed out as an
// ES_Formatter2 pointer and AsTqx casts it back.
struct SIF_ES_EdgeSink2TQX {
  ES_FormatterOps ops;
  ES_Heap* allocator;
  ES_Encoder2* chain;
  SIF_StreamSet* setA;
  SIF_StreamSet* setB;
  SIF_OutputWriter* output;
  ES_LinePool* pool;
  ES_SinkConfig config;
  int32_t pageNumber;
  // Band block: the band's plane record first (its address goes down the
  // chain), then the band's size.
  ES_PlaneFormat bandPlane;
  int32_t width;
  int32_t lineCount;
  int32_t linesReceived;
  int32_t lineBytes;
  SIF_PageRecord page;
  uint8_t jobValue;
  // Odd number of pages in a group, or 0 when the page record asks for no group or an even one.
  int32_t groupSize;
  // Pages since the last group end, including the one in progress; WritePageEnd may count one
  // extra.
  int32_t groupCounter;
  SIF_DeviceContext* device;
};

SIF_ES_EdgeSink2TQX* AsTqx(ES_Formatter2* f) { return reinterpret_cast<SIF_ES_EdgeSink2TQX*>(f); }

// Adapts the command writer's callback to the output's control call. The record lives only for the
// duration of that call.
int32_t OutputSink(void* target, const void* bytes, int32_t count) {
  auto* output = static_cast<SIF_OutputWriter*>(target);
  SIF_WriteRecord record{bytes, static_cast<uint32_t>(count)};
  return output->ops->control(output, SIF_WRITER_WRITE, &record);
}

// Each command group gets a new writer whose failure count starts at 0, so the failures taken at
// its end belong to that group alone.
SIF_CmdWriter Writer(SIF_ES_EdgeSink2TQX* s) { return SIF_CmdWriter{OutputSink, s->output, 0}; }

// No device counts as no fax mode, which is why the fax branch of the page header can use the
// device without a test.
bool FaxMode(const SIF_ES_EdgeSink2TQX* s) { return s->device && s->device->faxMode; }

// The three commands of the job header; the failed writes.
int32_t WriteJobHeader(SIF_ES_EdgeSink2TQX* s) {
  SIF_CmdWriter w = Writer(s);
  SIF_Cmd_Command(&w, SIF_CMD_JOB_START);
  SIF_Cmd_U8(&w, 0x81, s->jobValue);
  SIF_Cmd_U16(&w, 0x82, FaxMode(s) ? 11 : 3);
  SIF_Cmd_U16(&w, 0x83, 1);
  return SIF_Cmd_TakeFailures(&w);
}

// Outside fax mode the paper index and the band's size go out as they are. In fax mode all three
// are replaced by values from the fax paper and the output resolution. Returns the number of
// failed writes.
int32_t WritePageHeader(SIF_ES_EdgeSink2TQX* s) {
  const SIF_PageFields p = SIF_PageFields_Read(s->page);
  uint32_t paper = p.paperIndex;
  uint32_t width = static_cast<uint32_t>(s->width);
  uint32_t lines = static_cast<uint32_t>(s->lineCount);
  if (FaxMode(s)) {
    SIF_FaxPaper fax;
    SIF_Device_GetFaxPaper(&fax, s->device);
    const int32_t rx = s->device->outputResolutionX, ry = s->device->outputResolutionY;
    // On a turned paper the two resolutions swap roles: the line then runs along the vertical one.
    const int32_t across = fax.turn ? ry : rx, along = fax.turn ? rx : ry;
    paper = fax.code;
    // The fax line width is scaled from 200 dpi: 1728 dots at 400 dpi give 3456. The product is
    // formed in 64 bits so that it cannot overflow before the division.
    width = static_cast<uint32_t>(int64_t(fax.lineWidth) * across / 200);
    // Takes off the number of lines in 8 mm, cut to a whole number: at 600 dpi that is 188, so
    // 7015 lines leave 6827, and the next step makes them an even 6828.
    int32_t n = s->lineCount - static_cast<int32_t>(along * 8 / 25.4);
    if (n % 2) ++n;
    lines = static_cast<uint32_t>(n);
  }
  SIF_CmdWriter w = Writer(s);
  SIF_Cmd_Command(&w, SIF_CMD_PAGE_START);
  SIF_Cmd_U8(&w, 0x91, uint8_t(p.orientation));
  SIF_Cmd_U8(&w, 0x92, uint8_t(p.attr[1]));
  SIF_Cmd_U8(&w, 0x93, uint8_t(p.attr[2]));
  SIF_Cmd_U8(&w, 0x94, uint8_t(paper));
  // Tests the byte that is sent, which in fax mode is the fax code. Only paper 255 carries its own
  // dimensions, so the two extra fields are left out for other papers.
  if (uint8_t(paper) == 255) {
    SIF_Cmd_Pair16(&w, 0x95, SIF_CMD_PAIR16, uint16_t(p.customA), uint16_t(p.customB));
    SIF_Cmd_U8(&w, 0x96, uint8_t(p.attr[0]));
  }
  SIF_Cmd_Pair32(&w, 0x9A, width, lines);
  SIF_Cmd_U8(&w, 0x9C, kCodingJbig);
  SIF_Cmd_Pair16(&w, 0x97, SIF_CMD_PAIR16_B, 0, 0);
  SIF_Cmd_Pair32(&w, 0xA2, width, lines);
  SIF_Cmd_Command(&w, SIF_CMD_PAGE_HEAD_END);
  return SIF_Cmd_TakeFailures(&w);
}

int32_t WritePageEnd(SIF_ES_EdgeSink2TQX* s) {
  const SIF_PageFields p = SIF_PageFields_Read(s->page);
  // An even counter on a page with attr[5] set to 1 moves on by one, which can complete an odd
  // group early. With a group of 3, plain pages count 1, 2, 3 and the third gets the flag; if the
  // second page has the attribute, 2 becomes 3 and that page gets it.
  if (s->groupCounter % 2 == 0 && p.attr[5] == 1) ++s->groupCounter;
  uint8_t flag = 0;
  // Without a group the size is 0 and does not match, because StartBand has already raised the
  // counter to at least 1.
  if (s->groupCounter == s->groupSize) {
    flag = 1;
    s->groupCounter = 0;
  }
  SIF_CmdWriter w = Writer(s);
  SIF_Cmd_Command(&w, SIF_CMD_PAGE_END_1);
  SIF_Cmd_Command(&w, SIF_CMD_PAGE_END_2);
  SIF_Cmd_U8(&w, 0xC1, flag);
  return SIF_Cmd_TakeFailures(&w);
}

// Only resets the counters. The job header waits for the first band, so a job without pages writes
// nothing.
int32_t TqxStartJob(ES_Formatter2* f, intptr_t, intptr_t, intptr_t) {
  SIF_ES_EdgeSink2TQX* s = AsTqx(f);
  s->pageNumber = 0;
  s->jobValue = 0;
  s->groupSize = 0;
  s->groupCounter = 0;
  return 0;
}

int32_t TqxEndJob(ES_Formatter2* f, intptr_t, intptr_t, intptr_t) {
  SIF_ES_EdgeSink2TQX* s = AsTqx(f);
  if (s->pageNumber <= 0) return 0;
  SIF_CmdWriter w = Writer(s);
  SIF_Cmd_Command(&w, SIF_CMD_JOB_END);
  // A job end that did not go out leaves the device waiting: say so.
  return SIF_Cmd_TakeFailures(&w) ? -1 : 0;
}

int32_t TqxStartPage(ES_Formatter2* f, int32_t pageKind, intptr_t page) {
  SIF_ES_EdgeSink2TQX* s = AsTqx(f);
  // The sink keeps its own copy, since the header and the page end read the record later. A null
  // page gives an all-zero record.
  if (page) std::memcpy(&s->page, reinterpret_cast<const void*>(page), sizeof s->page);
  else s->page = SIF_PageRecord{};
  const uint16_t group = SIF_PageFields_Read(s->page).groupPages;
  // Only odd group sizes are kept: 5 stays 5, while 4 becomes 0 and so sets no group flag.
  s->groupSize = group % 2 ? group : 0;
  return s->chain->ops.SelectVariant(s->chain, pageKind);
}

// Nothing is written here: the page end commands already went out in EndBand.
int32_t TqxEndPage(ES_Formatter2* f, int32_t) {
  SIF_ES_EdgeSink2TQX* s = AsTqx(f);
  return s->chain->ops.Reset(s->chain);
}

int32_t TqxStartBand(ES_Formatter2* f, void*, int32_t, int32_t width, int32_t lineCount, const ES_PlaneFormat* plane,
                     ES_FilePair, ES_FilePair, const ES_PageGeometry*) {
  SIF_ES_EdgeSink2TQX* s = AsTqx(f);
  // Copied because the chain is given the address of this member, which stays valid after the
  // caller's plane record is gone.
  s->bandPlane = plane ? *plane : ES_PlaneFormat{};
  ++s->pageNumber;
  ++s->groupCounter;
  s->width = width;
  s->lineCount = lineCount;
  s->lineBytes = (width + 7) / 8;
  s->linesReceived = 0;
  // The chain starts before any command is written, so a band it refuses leaves no header in the
  // output.
  const int32_t r = s->chain->ops.Start(s->chain, width, lineCount, &s->bandPlane);
  if (r != 0) return r;
  int32_t failed = 0;
  if (s->pageNumber == 1) failed += WriteJobHeader(s);
  failed += WritePageHeader(s);
  return failed ? -1 : 0;
}

// Finishes the encoder, then copies its files to the output and closes the page. Each step runs
// only if the one before it succeeded, and the page is counted last, after its end has gone out.
int32_t TqxEndBand(ES_Formatter2* f) {
  SIF_ES_EdgeSink2TQX* s = AsTqx(f);
  // Counts lines put into the chain. A short page is refused before the encoder is finished, so
  // none of its data is copied.
  if (s->linesReceived != s->lineCount) return -1;
  const int32_t r = s->chain->ops.End(s->chain);
  if (r < 0) return r;
  SIF_StreamSet* b = s->setB;
  // The encoder decided how many streams of setA are in use; setB has to take over that number
  // before it is opened.
  if (b->ops->setInUse(b, s->setA->ops->inUse(s->setA)) != 0 || b->ops->openAll(b) != 0) return -1;
  const int32_t n = b->ops->inUse(b);
  int32_t total = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (i >= SIF_MAX_PAGE_STREAMS) {
      b->ops->closeAll(b);
      return -1;
    }
    SIF_FileStream* stream = b->ops->stream(b, i);
    // A running sum: streams of 100 and 50 bytes are logged as 100 and 150. The page number in the
    // message counts from 0.
    total += stream ? stream->ops->size(stream) : 0;
    ES_FormatMessage(s->allocator, "Page(%d), JBIG(%d), %d byte\n", s->pageNumber - 1, i, total);
  }
  // The set is open only to read the sizes; it is closed again before it is handed to the output.
  b->ops->closeAll(b);
  const int32_t copied = s->output->ops->outputSet(s->output, b);
  if (copied != 0) return copied;
  // A page whose end did not go out runs into the next page on the device.
  if (WritePageEnd(s) != 0) return -1;
  return s->output->ops->countPage(s->output);
}

ES_RunLine* TqxGetLine(ES_Formatter2* f) {
  SIF_ES_EdgeSink2TQX* s = AsTqx(f);
  return s->chain->ops.GetLine(s->chain);
}

int32_t TqxPutLine(ES_Formatter2* f, ES_RunLine* line) {
  SIF_ES_EdgeSink2TQX* s = AsTqx(f);
  // A line the chain refuses is not counted, so EndBand will also refuse the page. Any answer from
  // 0 up counts as accepted.
  if (s->chain->ops.PutRunLine(s->chain, line) < 0) return 2;
  ++s->linesReceived;
  return 0;
}

int32_t TqxDestroy(ES_Formatter2* f) {
  SIF_ES_EdgeSink2TQX* s = AsTqx(f);
  // If the chain cannot be destroyed the sink is kept, as it still holds the pointer to it. The
  // stream sets and the output are not destroyed here.
  if (s->chain->ops.Destroy(s->chain) != 0) return 1;
  SIF_Memory_Free(s->allocator, s);
  return 0;
}

// Checks of the configuration; the failing check's number, or 0.
int TqxCheckConfig(const ES_SinkConfig& c) {
  const auto tagOk = [](int32_t word) {
    // Only the low byte is judged: 0x108 passes as 8.
    const int32_t t = word & 0xFF;
    return t == 0 || t == 8 || t == 255;
  };
  if (c.encoderType != SIF_ES_ENCODER_JBIG) return 380;
  if (c.setA.depth != 1) return 385;
  if (c.setB.depth != 8) return 389;
  if (!tagOk(c.setA.extra)) return 395;
  if (!tagOk(c.setB.extra)) return 401;
  if (c.setB.format.colorMode < 0 || c.setB.format.colorMode > 4) return 410;
  if (c.setA.format.colorMode < 0 || c.setA.format.colorMode > 4) return 418;
  return 0;
}

}  // namespace

// Collects first and rewrites afterwards, so the list can be changed in place. On a failed screen
// check it returns before the first write, with the configuration unchanged.
bool SIF_ES_EdgeSink2TQX_OrderFilters(ES_SinkConfig* config, int32_t inputKinds[ES_FILTER_SLOTS]) {
  // The chain's fixed order; which of them the set-up lists, with the value
  // of the last pair of each code.
  static constexpr int32_t kOrder[] = {SIF_ES_FILTER_FAX, SIF_ES_FILTER_EDGE_ENHANCE, SIF_ES_FILTER_DIGITAL,
                                       SIF_ES_FILTER_TRC, SIF_ES_FILTER_HALFTONE};
  bool present[5] = {};
  int32_t values[5] = {};
  for (int32_t i = 0; i < ES_FILTER_SLOTS; ++i)
    for (int32_t k = 0; k < 5; ++k)
      if (config->filterTypes[i] == kOrder[k]) {
        present[k] = true;
        // A later pair of the same code overwrites an earlier one.
        values[k] = config->filterValues[i];
      }
  const bool screen = present[4];
  // One plane set of depth 1 is enough to require the halftone. Create accepts only depth 1 for
  // set A, so a sink without a halftone filter is always refused.
  if ((config->setA.depth == 1 || config->setB.depth == 1) != screen) return false;
  int32_t n = 0;
  int32_t kind = ES_INPUT_RUNLINES;
  for (int32_t k = 0; k < 5; ++k) {
    if (!present[k]) continue;
    config->filterTypes[n] = kOrder[k];
    config->filterValues[n] = values[k];
    inputKinds[n] = kind;
    // Sets the kind for the filter that follows. The halftone stands last in the order, so here
    // each listed filter receives run lines.
    kind = kOrder[k] == SIF_ES_FILTER_HALFTONE ? ES_INPUT_PLANAR : ES_INPUT_RUNLINES;
    ++n;
  }
  // Clears what the shorter list leaves behind: three entries of which one is dropped leave two,
  // and the old third must not be read as a filter.
  for (int32_t i = n; i < ES_FILTER_SLOTS; ++i) {
    config->filterTypes[i] = 0;
    config->filterValues[i] = 0;
    inputKinds[i] = 0;
  }
  return true;
}

void SIF_ES_EdgeSink2TQX_InstallOps(ES_Formatter2* sink) {
  ES_Formatter2_Install(sink, ES_Formatter2Ops{
      .StartJob = TqxStartJob,
      .EndJob = TqxEndJob,
      .StartPage = TqxStartPage,
      .EndPage = TqxEndPage,
      .StartImage = TqxStartBand,
      .EndImage = TqxEndBand,
      .GetLine = TqxGetLine,
      .PutLine = TqxPutLine,
      .Destroy = TqxDestroy,
  });
}

ES_Formatter2* SIF_ES_EdgeSink2TQX_Create(const ES_SinkConfig* config, ES_LinePool* pool, int32_t, int32_t,
                                          SIF_StreamSet* setA, SIF_StreamSet* setB, SIF_OutputWriter* output,
                                          const uint8_t* table16, const uint8_t* table256, ES_Heap* allocator,
                                          SIF_DeviceContext* device) {
  // Refused without a message, before anything is allocated.
  if (!config || !pool || !setA || !setB || !output) return nullptr;
  auto* s = ES_New<SIF_ES_EdgeSink2TQX>(allocator);
  if (!s) return nullptr;
  // Frees the sink's own memory only, so it fits just the exits where no encoder or chain is left
  // over.
  const auto fail = [&]() -> ES_Formatter2* {
    SIF_Memory_Free(allocator, s);
    return nullptr;
  };
  if (const int check = TqxCheckConfig(*config)) {
    ES_Fatal(allocator, kTqxPath, check);
    ES_Fatal(allocator, kTqxPath, 126);
    return fail();
  }
  s->setA = setA;
  s->setB = setB;
  s->output = output;
  s->pool = pool;
  s->allocator = allocator;
  s->pageNumber = 0;

  // The caller's configuration is constant, and the ordering below rewrites the list, so it works
  // on a copy.
  ES_SinkConfig c = *config;
  if (!c.device) c.device = device;
  int32_t inputKinds[ES_FILTER_SLOTS] = {};
  if (!SIF_ES_EdgeSink2TQX_OrderFilters(&c, inputKinds)) {
    ES_Fatal(allocator, kTqxPath, 140);
    ES_FormatMessage(allocator, "Illegal screen filter!!\n");
    return fail();
  }
  ES_Encoder2* encoder = ES_EdgeSink2Mgr_CreateEncoder(SIF_ES_ENCODER_JBIG, c.encoderParam, ES_INPUT_RUNLINES,
                                                       c.setA.depth, c.setA.extra, &c.setA.format, nullptr,
                                                       c.setB.depth, c.setB.extra, &c.setB.format, nullptr, pool, setA,
                                                       nullptr, table16, table256, allocator);
  if (!encoder) return fail();
  // Builds the filters in front of the encoder; the sink from then on talks only to the head of
  // the chain.
  ES_Encoder2* chain = ES_EdgeSink2Mgr_CreateFilterChain(encoder, c.filterTypes, c.filterValues, inputKinds,
                                                         c.setA.depth, c.setA.extra, &c.setA.format, c.setB.depth,
                                                         c.setB.extra, &c.setB.format, pool, allocator);
  if (!chain) {
    // The encoder took the pool's reference, which the sink set gives back
    // itself when the sink fails: the encoder goes without it.
    ES_LinePool_AddRef(pool);
    encoder->ops.Destroy(encoder);
    return fail();
  }
  s->chain = chain;
  s->device = device;
  s->config = c;
  SIF_ES_EdgeSink2TQX_InstallOps(reinterpret_cast<ES_Formatter2*>(s));
  // Gets the sink's stored copy instead of the local one, which ends with this function; the copy
  // must therefore be filled before this call.
  ES_EdgeSink2Mgr_ResetChainSlots(chain, &s->config);
  return reinterpret_cast<ES_Formatter2*>(s);
}

int32_t SIF_ES_EdgeSink2TQX_AddNeeds(const ES_SinkConfig* config, ES_Descriptor* sum) {
  const SIF_DeviceContext* device = config->device;
  if (!device) return 0;
  bool fax = false;
  for (int32_t code : config->filterTypes) fax |= code == SIF_ES_FILTER_FAX;
  if (!fax) return 0;
  // A turned page lies across the other resolution: the widest line is
  // that of the larger one.
  const int32_t across = device->outputResolutionX > device->outputResolutionY ? device->outputResolutionX
                                                                               : device->outputResolutionY;
  // At 400 by 200 dpi the larger resolution counts: 2432 * 400 / 200 gives 4864 dots.
  const int32_t widest = kWidestFaxLine * across / 200;
  // Lines hold the largest page width already; without it, the whole line.
  const int32_t need = widest - device->maxPageWidth;
  if (need <= sum->after) return 0;
  sum->after = need;
  return 1;
}
