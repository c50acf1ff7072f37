// The line workers of the coder types, by family. A family whose worker is
// not built points to nothing, and a coder of its types cannot be created.
#include "es_sq21_line_coder.h"

ES_LineCoderWorker ES_LineCoder_Workers[ES_LINECODER_WORKER_FAMILIES] = {
    nullptr,  // 0
    nullptr,  // 1
    nullptr,  // 2, 4, 5
    nullptr,  // 3
    nullptr,  // 9
    nullptr,  // 10
    nullptr,  // 31
    nullptr,  // 55
    nullptr,  // 130
};
