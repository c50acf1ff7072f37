#pragma once
// The management protocol names settings by public IDs; the adapters serve
// internal IDs. One constant table translates between them; an ID the table
// does not hold translates to 0.
#include "velwin/win_types.h"

namespace Qvpf {

WORD DdmPublicToInternalId(WORD publicId);
WORD DdmInternalToPublicId(WORD internalId);
// Number of (public, internal) pairs the table holds.
DWORD DdmIdPairCount();

}  // namespace Qvpf
