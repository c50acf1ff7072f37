#pragma once
// The line pieces of a coder type, chosen as the SQ21 encoder chooses them,
// for the tests and the fuzz target that drive the run-line encoders alone.
#include "EdgeSink/Codec/Square21/src/runs/es_sq21_run_line.h"

namespace es_testing {

// The pieces of a coder type, as the encoder chooses them.
inline void ChoosePieces(ES_SQ21LineState* s, int32_t type) {
  s->matcher = type == 0 ? ES_SQ21_Matcher1 : ES_SQ21_Matcher4;
  switch (type) {
    case 0:
      s->literalCoder = ES_SQ21_LiteralCoderGray;
      s->approxMatcher = ES_SQ21_ApproxMatcherGray;
      s->errorStep = ES_SQ21_ErrorStep1;
      break;
    case 3:
      s->literalCoder = ES_SQ21_LiteralCoder4;
      s->approxMatcher = ES_SQ21_ApproxMatcher4;
      s->errorStep = ES_SQ21_ErrorStep4;
      break;
    case 4:
      s->literalCoder = ES_SQ21_LiteralCoderLow3;
      s->approxMatcher = ES_SQ21_ApproxMatcherLow3;
      s->errorStep = ES_SQ21_ErrorStep3;
      break;
    case 5:
      s->literalCoder = ES_SQ21_LiteralCoderHigh3;
      s->approxMatcher = ES_SQ21_ApproxMatcherHigh3;
      s->errorStep = ES_SQ21_ErrorStep4;
      break;
    case 31:
      s->literalCoder = ES_SQ21_LiteralCoderLow3Tag;
      s->approxMatcher = ES_SQ21_ApproxMatcherLow3;
      s->errorStep = ES_SQ21_ErrorStep3;
      break;
    default:  // 55
      s->literalCoder = ES_SQ21_LiteralCoderTagHigh3;
      s->approxMatcher = ES_SQ21_ApproxMatcherHigh3;
      s->errorStep = ES_SQ21_ErrorStep4;
      break;
  }
}

}  // namespace es_testing
