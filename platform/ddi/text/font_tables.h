#pragma once
// Readers of font tables the engine reports from itself (FreeType gives no
// count of kerning pairs). Every offset and length is checked against the
// table's bytes.
#include <span>

#include "velwin/export.h"
#include "velwin/winddi.h"

namespace velwin::ddi {

// Pairs of the first horizontal format-0 subtable of a 'kern' table in the
// Windows (version 0) layout, no more than the table's bytes hold; 0 for
// anything else.
VELWIN_EXPORT ULONG KerningPairCount(std::span<const BYTE> kern);

}  // namespace velwin::ddi
