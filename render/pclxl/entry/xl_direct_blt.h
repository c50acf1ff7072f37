#pragma once
// PESC_DIRECT_BLT on a PCL XL device context: the core's gate, table and
// transfer numbering, with this module's direct image transfer in place
// of the core's composer.
#include "module/entry/escapes/escape_handlers.h"

// The transfer's number, or the core's results for a refused call (0 gate
// closed or function refused, -1 bad input or not a plain copy, -4 a chunk
// of no transfer) and the transfer's own (-1 failed, -5 unsupported).
int XlEscapeDirectBlt(const EscapeCall& call);
