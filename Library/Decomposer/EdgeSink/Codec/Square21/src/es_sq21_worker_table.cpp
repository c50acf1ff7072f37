// The line workers of the coder types, by family. A family whose worker is
// not built points to nothing, and a coder of its types cannot be created.
#include "EdgeSink/Codec/Square21/src/es_sq21_encoder.h"
#include "EdgeSink/Codec/Square21/src/lines/es_sq21_line_coder.h"

ES_LineCoderWorker ES_LineCoder_Workers[ES_LINECODER_WORKER_FAMILIES] = {
    ES_SQ21Encode_LineWorker0,  // 0
    nullptr,  // 1
    ES_SQ21Encode_LineWorker245,  // 2, 4, 5
    ES_SQ21Encode_LineWorker3,  // 3
    nullptr,  // 9
    nullptr,  // 10
    ES_SQ21Encode_LineWorker31,  // 31
    ES_SQ21Encode_LineWorker55,  // 55
    nullptr,  // 130
};
