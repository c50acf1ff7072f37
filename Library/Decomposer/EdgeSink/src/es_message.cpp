// Failure reports of the edge sink: formatted here, handed to the device
// layer's message hook.
#include <cstdarg>
#include <cstdio>

#include "es_internal.h"

namespace {
ES_MessageObserver g_observer = nullptr;
}

void ES_SetMessageObserver(ES_MessageObserver observer) { g_observer = observer; }

void ES_FormatMessage(ES_Heap* heap, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  // vsnprintf cuts a longer message at 1023 characters.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (g_observer) g_observer(text);
  SIF_Message_Print(heap, "EdgeSink : %s", text);
}

void ES_Fatal(ES_Heap* heap, const char* path, int check) {
  ES_FormatMessage(heap, "Fatal Error at %s, %d\n", path, check);
}
