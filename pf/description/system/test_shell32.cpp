// Stands for the shell library in the tests: only its file name matters,
// which the tests give it by copying.
#include "velwin/export.h"

VEL_EXPORT_C int test_shell32_marker() { return 32; }
