#pragma once
// Reads the special-pages summary into entries. The bytes come from DEVMODEs
// and favourites, so every record is checked against what was read: a
// damaged item gives an empty list, never a partial one.
#include <cstdint>

#include "specialpages/summary_entry.h"
#include "velwin/win_types.h"

namespace Qvpf {

// Empties list, reads the records from offset 4 up to the end mark and
// returns their number (the end entry closes list and is not counted); the
// cursor is left on the first entry. Returns 0 with an empty list when a
// record has an unknown type, a length byte smaller than its type needs,
// runs past size, when the lists pass their limits (2 covers, 250 inserts,
// 250 exceptions), or when no end mark lies inside size.
DWORD ParseSpecialPagesSummary(SummaryEntryList* list, const BYTE* bytes, DWORD size);

}  // namespace Qvpf
