/*
 * Prints one formatted failure line to standard output, flushes it, then repeats it through the
 * imager.
 */
#include "PageManager/pm_report.h"

#include <cstdio>

#include "Imager/src/memory/img_memory.h"

int32_t PM_ReportFailure(IMG_MemoryContext* memory, const char* path, int line) {
  std::printf("ERR:%s,%d\n", path, line);
  std::fflush(stdout);
  IMG_Message_Print(memory, "ERR:%s,%d\n", path, line);
  return 1;
}
