#pragma once
// The line window of the SQ21 "Round21" mode: collects a page's pixel
// lines in groups, has each group reduced in place (es_sq21_reduce.h) with
// the line above and the line below it as context, then hands the group's
// lines one by one to a consumer, a group late.
#include <cstdint>

using ES_LineWindowCallback = int32_t (*)(uint8_t* line, void* userData);

struct ES_LineWindow {
  int32_t width;  // pixels per line
  int32_t lines;  // lines of the page
  int32_t group;  // lines per group, 1 to 16; also the reduction's block size
  int32_t kind;  // pixel kind: 0, 3, 256 or 257
  int32_t method;  // reduction method 0, 1 or 2
  int32_t lineBytes;  // width x ES_LineWindow_BytesPerPixel(kind)
  int32_t received;  // lines received so far
  uint8_t* ring;  // (group + 2) x lineBytes; line k in slot k mod (group + 2)
  ES_LineWindowCallback lineCallback;  // may be null
  void* userData;
};

// 1 for kind 0, 4 for kinds 3, 256 and 257, 0 for any other kind.
int32_t ES_LineWindow_BytesPerPixel(int32_t kind);

// Null when reserved is not 0, count below 3, group outside 1..16, a
// negative width or line count, sizes whose ring does not fit in memory,
// or no memory. The ring starts zero-filled.
ES_LineWindow* ES_LineWindow_Create(int32_t reserved, int32_t count, int32_t width, int32_t lines, int32_t group,
                                    int32_t kind, int32_t method);

// The same checks for a window that its owner builds itself (the SQ21
// encoder takes the ring from its own heap): fills width, lines, group,
// kind, method, lineBytes and received, and answers the ring's size in
// bytes, or -1 when the sizes are refused. The ring is left to the caller.
int64_t ES_LineWindow_Prepare(ES_LineWindow* window, int32_t width, int32_t lines, int32_t group, int32_t kind,
                              int32_t method);

void ES_LineWindow_SetLineCallback(ES_LineWindow* window, ES_LineWindowCallback callback, void* userData);

// Takes the next line of the page (lineBytes bytes are copied). Lines past
// the page are dropped.
void ES_LineWindow_PutLine(ES_LineWindow* window, const uint8_t* line);

// Frees the ring and the record of a window from ES_LineWindow_Create.
void ES_LineWindow_Destroy(ES_LineWindow* window);
