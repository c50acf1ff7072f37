#pragma once
// What every IF_OEM_* export of both render modules does around its body:
// the trace marks in their fixed order and the refusal with a last error.
#include <cstdint>

#include "module/trace/trace_log.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"
#include "velwin/winddi.h"

// DrvGetGlyphMode's answer: the modules draw text as bitmaps.
inline constexpr ULONG kGlyphsAsBitmaps = 1;

// Entry mark, body, result line, call time: the order every export keeps.
template <typename Body>
auto Traced(const char* name, Body body) {
  TraceEnter("%s", name);
  auto result = body();
  TraceLeave("%s RetValue = %ld", name, static_cast<long>(result));
  TraceCallTime(name);
  return result;
}

// The same for an export that answers a pointer.
template <typename Body>
auto TracedPointer(const char* name, Body body) {
  TraceEnter("%s", name);
  auto result = body();
  TraceLeave("%s RetValue = 0x%08X", name, static_cast<unsigned>(reinterpret_cast<uintptr_t>(result)));
  TraceCallTime(name);
  return result;
}

inline BOOL Refuse(ULONG error) {
  SetLastError(error);
  return FALSE;
}

// A stroke needs its path and line attributes, and a transform for a
// geometric line; false with ERROR_INVALID_PARAMETER otherwise.
inline bool StrokeArgumentsGiven(PATHOBJ* path, XFORMOBJ* xform, LINEATTRS* line) {
  if (path == nullptr || line == nullptr || ((line->fl & LA_GEOMETRIC) && xform == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}
