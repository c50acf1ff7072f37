// The imager's report function: formats into the context's log stream and
// flushes it; nothing when the stream is closed.
#include "img_report.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace velgfx::imager {
namespace {

ReportObserver& Observer() {
  static ReportObserver observer;
  return observer;
}

// Runs after every failed check; the library keeps it empty.
void FailureHook() {}

}  // namespace

void SetReportObserver(ReportObserver observer) { Observer() = std::move(observer); }

void ReportRequire(IMG_Context* context, const char* condition, const char* file, int line) {
  IMG_Context_Report(context, "REQUIRE(%s) failed\n file = %s\n line = %d\n", condition, file, line);
  FailureHook();
}

void ReportFailed(IMG_Context* context, const char* expression, const char* file, int line) {
  IMG_Context_Report(context, "%s failed\n file = %s\n line = %d\n", expression, file, line);
  FailureHook();
}

void ReportAllocation(IMG_Context* context, const char* object, const char* file, int line) {
  IMG_Context_Report(context, "Cannot allocate object %s file = %s line = %d\n", object, file, line);
}

}  // namespace velgfx::imager

int32_t IMG_Context_Report(IMG_Context* context, const char* format, ...) {
  va_list args;
  va_start(args, format);
  if (context && context->log) {
    va_list copy;
    va_copy(copy, args);
    std::vfprintf(context->log, format, copy);
    va_end(copy);
    std::fflush(context->log);
  }
  if (auto& observer = velgfx::imager::Observer()) {
    char text[1024];
    std::vsnprintf(text, sizeof text, format, args);
    observer(text);
  }
  va_end(args);
  return 0;
}
