// The page-size limiter's run over one page: measuring pass, chosen pass
// and, while still over the budget, one reduced pass. Whatever fails, the
// page that goes out is a whole one: the original, or the last pass that
// went through.
#include <array>

#include "sif/recoder/sif_es_recoder.h"

namespace {

// Where the encoder stages write: the pass's target streams for the stage
// that codes the page, nowhere for the others (every started stage ends its
// image with a run and EOI even when it received no line).
struct Sink {
  const SIF_ES_RecoderPageIO* io;
  int32_t stream;  // -1: discarded
};

int sink_write(unsigned char* data, int size, void* ctx) {
  const auto* sink = static_cast<const Sink*>(ctx);
  if (sink->stream < 0) return size;
  return sink->io->write(data, size, sink->io->writeCtx[sink->stream]);
}

struct Sinks {
  std::array<Sink, 20> sinks;
  std::array<void*, 20> contexts;

  Sinks(const SIF_ES_RecoderPageIO* io, bool write) {
    for (int32_t i = 0; i < 20; ++i) {
      sinks[i] = {io, write && i < 5 ? i : -1};
      contexts[i] = &sinks[i];
    }
  }
};

int32_t run(SIF_ES_Recoder* r, const SIF_ES_RecoderPageIO* io, int32_t source, int32_t target, int32_t* status) {
  int32_t coded = 0;
  if (io->beginPass(io->ctx, source, target, &coded) != 0) return -1;
  Sinks sinks(io, target >= 0);
  *status = SIF_ES_Recoder_EncodePass(r, io->read, io->readCtx, sink_write, sinks.contexts.data());
  io->endPass(io->ctx);
  return 0;
}

// The page the last pass wrote: its stages code the chosen threshold as
// candidate 0.
int64_t coded_size(const SIF_ES_Recoder* r) {
  int64_t n = 0;
  for (int32_t k = 0; k < 5; ++k) n += r->candidateBytes[0][k];
  return n;
}

int32_t finish(SIF_ES_Recoder* r, int32_t answer) {
  SIF_ES_Recoder_Destroy(r);
  return answer;
}

}  // namespace

int32_t SIF_ES_Recoder_RecodePage(int32_t width, int32_t height, int32_t codedBytes, int32_t budgetBytes,
                                  SIF_ES_RecoderAlloc alloc, void* allocCtx, SIF_ES_RecoderRelease release,
                                  void* releaseCtx, const SIF_ES_RecoderPageIO* io) {
  if (codedBytes <= budgetBytes || budgetBytes <= 0) return 0;
  SIF_ES_Recoder* r = SIF_ES_Recoder_Create(width, height, 4, codedBytes, 2, alloc, allocCtx, release, releaseCtx);
  if (!r) return -1;
  SIF_ES_Recoder_SetBandLines(r, height);
  const double ratio = double(width) * height * 4 / budgetBytes;
  SIF_ES_Recoder_SetRatio(r, ratio, ratio);

  // Measuring: its output only counts.
  int32_t status = 0;
  if (run(r, io, 0, -1, &status) != 0) return finish(r, -1);
  const int32_t choice = SIF_ES_Recoder_GetChoice(r);
  if (choice < 0) return finish(r, 0);  // nothing to judge by: the page as it was
  SIF_ES_Recoder_StartChosen(r, SIF_ES_RECODER_THRESHOLDS[choice]);

  if (run(r, io, 0, 1, &status) != 0) return finish(r, -1);
  if (status == 0) return finish(r, 1);
  if (status != SIF_ES_RECODER_OVER_BUDGET) return finish(r, 0);

  // Still over the budget, but whole: set 1 is the fallback from here on,
  // and set 0 is only written once a stronger threshold exists.
  const int64_t chosen = coded_size(r);
  if (SIF_ES_Recoder_Reestimate(r) != 0) return finish(r, 1);
  if (run(r, io, 1, 0, &status) != 0) return finish(r, 1);
  // Flattening an already simplified page can break its runs: the reduced
  // page goes out only when it is whole and smaller.
  const bool better = (status == 0 || status == SIF_ES_RECODER_OVER_BUDGET) && coded_size(r) < chosen;
  return finish(r, better ? 0 : 1);
}
