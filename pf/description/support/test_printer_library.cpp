// Stand-in for an optional printer library: the entry the support layer
// looks for.
#include "velwin/export.h"

VEL_EXPORT_C int OupmFunction() { return 1; }
