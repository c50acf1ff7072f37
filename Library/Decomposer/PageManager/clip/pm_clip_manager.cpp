// The clip manager's own operations: creation, pages, clip figures, the save
// stack, moving the clip and asking what of a rectangle is visible.
#include "PageManager/clip/pm_clip_manager.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "PageManager/pm_report.h"
#include "Imager/src/memory/img_memory.h"

namespace {

constexpr int32_t kPoolChunkBytes = 0x20000;
constexpr int32_t kPoolLimitBytes = 0x3E800000;

void SwapFigures(PM_ClipManager* cm) { std::swap(cm->clip, cm->work); }

int32_t UnionSink(PM_ClipManager* cm, int32_t r, int32_t f, int32_t l) { return PM_ClipFigure_UnionSpan(cm, r, f, l); }

void SelectSinks(PM_ClipManager* cm) {
  switch (cm->state) {
    case PM_CLIP_STATE_INTERSECT:
      cm->spanSink = PM_ClipFigure_IntersectSpan;
      cm->rectSink = PM_ClipFigure_IntersectRect;
      break;
    case PM_CLIP_STATE_SUBTRACT:
      cm->spanSink = PM_ClipFigure_SubtractSpan;
      cm->rectSink = PM_ClipFigure_SubtractRect;
      break;
    default:
      cm->spanSink = UnionSink;
      cm->rectSink = PM_ClipFigure_UnionRect;
      break;
  }
}

// A saved clip as int16 words: kind; for a free figure the interval count
// (high half first) and (row, first, last) per interval; for a rectangle
// (first row, first column, last column), (last row, first column, last column).
int16_t* BuildSaveRecord(PM_ClipManager* cm) {
  const PM_ClipFigure& c = cm->clip;
  int32_t intervals = 0;
  if (c.kind == PM_FIGURE_FREE)
    for (int32_t row = 0; row < cm->pageHeight; ++row)
      for (const PM_Node* n = c.rows[row]; n; n = n->next) ++intervals;
  const uint32_t words = c.kind == PM_FIGURE_FREE ? 3u + 3u * static_cast<uint32_t>(intervals)
                         : c.kind == PM_FIGURE_RECT ? 7u
                                                    : 1u;
  auto* record = static_cast<int16_t*>(IMG_Memory_Alloc(cm->memory, words * sizeof(int16_t)));
  if (!record) return nullptr;
  record[0] = static_cast<int16_t>(c.kind);
  if (c.kind == PM_FIGURE_RECT) {
    const int16_t r[6] = {static_cast<int16_t>(c.rect.firstRow),    static_cast<int16_t>(c.rect.firstColumn),
                          static_cast<int16_t>(c.rect.lastColumn),  static_cast<int16_t>(c.rect.lastRow),
                          static_cast<int16_t>(c.rect.firstColumn), static_cast<int16_t>(c.rect.lastColumn)};
    std::memcpy(record + 1, r, sizeof r);
  } else if (c.kind == PM_FIGURE_FREE) {
    record[1] = static_cast<int16_t>(static_cast<uint32_t>(intervals) >> 16);
    record[2] = static_cast<int16_t>(static_cast<uint32_t>(intervals) & 0xFFFF);
    int16_t* out = record + 3;
    for (int32_t row = 0; row < cm->pageHeight; ++row)
      for (const PM_Node* n = c.rows[row]; n; n = n->next) {
        *out++ = static_cast<int16_t>(row);
        *out++ = n->first;
        *out++ = n->last;
      }
  }
  return record;
}

void FreeImageSpans(PM_ClipManager* cm) {
  IMG_Memory_Free(cm->memory, cm->imageSpans);
  cm->imageSpans = nullptr;
}

}  // namespace

PM_ClipManager* PM_ClipManager_Create(IMG_MemoryContext* memory, int32_t maxWidth, int32_t maxHeight,
                                      int32_t saveCapacity, PM_Generator* generator) {
  if (!memory || !generator || maxWidth < 0 || maxHeight < 0 || saveCapacity < 0) return nullptr;
  if (maxWidth > PM_MAX_PAGE_PIXELS || maxHeight > PM_MAX_PAGE_PIXELS) return nullptr;
  auto* cm = static_cast<PM_ClipManager*>(IMG_Memory_Alloc(memory, sizeof(PM_ClipManager)));
  if (!cm) return nullptr;
  *cm = PM_ClipManager{};
  cm->memory = memory;
  cm->maxWidth = maxWidth;
  cm->maxHeight = maxHeight;
  cm->generator = generator;
  cm->saveCapacity = saveCapacity;
  const uint32_t rowBytes = static_cast<uint32_t>(std::max(maxHeight, 1)) * sizeof(PM_Node*);
  cm->work.pool = PM_NodePool_Create(memory, kPoolChunkBytes, kPoolLimitBytes);
  cm->clip.pool = PM_NodePool_Create(memory, kPoolChunkBytes, kPoolLimitBytes);
  cm->clip.rows = static_cast<PM_Node**>(IMG_Memory_Alloc(memory, rowBytes));
  cm->work.rows = static_cast<PM_Node**>(IMG_Memory_Alloc(memory, rowBytes));
  cm->saveStack = static_cast<int16_t**>(
      IMG_Memory_Alloc(memory, static_cast<uint32_t>(saveCapacity + 1) * sizeof(int16_t*)));
  // Cleared before any failure: Destroy frees every record the stack holds.
  if (cm->clip.rows) std::fill(cm->clip.rows, cm->clip.rows + std::max(maxHeight, 1), nullptr);
  if (cm->work.rows) std::fill(cm->work.rows, cm->work.rows + std::max(maxHeight, 1), nullptr);
  if (cm->saveStack) std::fill(cm->saveStack, cm->saveStack + saveCapacity + 1, nullptr);
  if (!cm->work.pool || !cm->clip.pool || !cm->clip.rows || !cm->work.rows || !cm->saveStack) {
    PM_ClipManager_Destroy(cm);
    return nullptr;
  }
  SelectSinks(cm);
  return cm;
}

int32_t PM_ClipManager_Destroy(PM_ClipManager* cm) {
  if (!cm) return 0;
  IMG_MemoryContext* memory = cm->memory;
  if (cm->saveStack) {
    for (int32_t level = 1; level <= cm->saveCapacity; ++level) IMG_Memory_Free(memory, cm->saveStack[level]);
    IMG_Memory_Free(memory, cm->saveStack);
  }
  FreeImageSpans(cm);
  IMG_Memory_Free(memory, cm->clip.rows);
  IMG_Memory_Free(memory, cm->work.rows);
  PM_NodePool_Destroy(cm->clip.pool);
  PM_NodePool_Destroy(cm->work.pool);
  IMG_Memory_Free(memory, cm);
  return 0;
}

int32_t PM_ClipManager_StartPage(PM_ClipManager* cm, int32_t width, int32_t height, int32_t modeFlag,
                                 const int32_t* colourMode) {
  // The row tables hold the largest page given at creation; a larger page
  // would write past them.
  if (width <= 0 || height <= 0 || width > cm->maxWidth || height > cm->maxHeight) return PM_Fail(cm, __LINE__);
  // Records left on the stack by the last page are abandoned.
  for (int32_t level = 1; level <= cm->saveCapacity; ++level) {
    IMG_Memory_Free(cm->memory, cm->saveStack[level]);
    cm->saveStack[level] = nullptr;
  }
  FreeImageSpans(cm);
  cm->pageWidth = width;
  cm->pageHeight = height;
  cm->state = PM_CLIP_STATE_DRAWING;
  cm->imageInProgress = 0;
  cm->imageSpanCount = 0;
  cm->saveLevel = 0;
  PM_ClipFigure_Clear(&cm->clip, cm->maxHeight);
  PM_ClipFigure_Clear(&cm->work, cm->maxHeight);
  cm->clip.kind = PM_FIGURE_RECT;
  cm->clip.rect = PM_ClipRect{width - 1, height - 1, 0, 0};
  return PM_Generator_StartPage(cm->generator, width, height, modeFlag, colourMode);
}

int32_t PM_ClipManager_EndPage(PM_ClipManager* cm, PM_DLPage** page) {
  PM_ClipFigure_Clear(&cm->clip, cm->pageHeight);
  PM_ClipFigure_Clear(&cm->work, cm->pageHeight);
  return PM_Generator_EndPage(cm->generator, page);
}

int32_t PM_ClipManager_InitClip(PM_ClipManager* cm) {
  PM_ClipFigure_Clear(&cm->clip, cm->pageHeight);
  cm->clip.kind = PM_FIGURE_RECT;
  cm->clip.rect = PM_ClipRect{cm->pageWidth - 1, cm->pageHeight - 1, 0, 0};
  return 0;
}

int32_t PM_ClipManager_StartClip(PM_ClipManager* cm, int32_t mode) {
  switch (mode) {
    case PM_CLIP_REPLACE:
      PM_ClipFigure_Clear(&cm->clip, cm->pageHeight);
      SwapFigures(cm);
      cm->state = PM_CLIP_STATE_REPLACE;
      break;
    case PM_CLIP_UNION:
      SwapFigures(cm);
      cm->state = PM_CLIP_STATE_UNION;
      break;
    case PM_CLIP_SUBTRACT:
      SwapFigures(cm);
      cm->state = PM_CLIP_STATE_SUBTRACT;
      break;
    case PM_CLIP_XOR:
      cm->state = PM_CLIP_STATE_XOR;
      break;
    default:
      cm->state = PM_CLIP_STATE_INTERSECT;
      break;
  }
  SelectSinks(cm);
  return 0;
}

int32_t PM_ClipManager_EndClip(PM_ClipManager* cm) {
  switch (cm->state) {
    case PM_CLIP_STATE_INTERSECT:
      PM_ClipFigure_Clear(&cm->clip, cm->pageHeight);
      SwapFigures(cm);
      break;
    case PM_CLIP_STATE_REPLACE:
    case PM_CLIP_STATE_UNION:
    case PM_CLIP_STATE_SUBTRACT:
      SwapFigures(cm);
      break;
    case PM_CLIP_STATE_XOR: {
      const PM_ClipFigure& c = cm->clip;
      if (c.kind == PM_FIGURE_FREE) {
        for (int32_t row = 0; row < cm->pageHeight; ++row)
          for (const PM_Node* n = c.rows[row]; n; n = n->next)
            if (PM_ClipFigure_XorSpan(cm, row, n->first, n->last)) return PM_Fail(cm, __LINE__);
      } else if (c.kind == PM_FIGURE_RECT) {
        for (int32_t row = c.rect.firstRow; row <= c.rect.lastRow; ++row)
          if (PM_ClipFigure_XorSpan(cm, row, c.rect.firstColumn, c.rect.lastColumn)) return PM_Fail(cm, __LINE__);
      }
      PM_ClipFigure_Clear(&cm->clip, cm->pageHeight);
      SwapFigures(cm);
      break;
    }
    default:
      break;
  }
  // The figure the old clip was swapped into is left empty for the next one.
  PM_ClipFigure_Clear(&cm->work, cm->pageHeight);
  PM_ClipFigure_MergeAdjacent(&cm->clip, cm->pageHeight);
  cm->state = PM_CLIP_STATE_DRAWING;
  SelectSinks(cm);
  return 0;
}

int32_t PM_ClipManager_SaveClip(PM_ClipManager* cm) {
  if (cm->state != PM_CLIP_STATE_DRAWING) return PM_Fail(cm, __LINE__);
  if (cm->saveLevel >= cm->saveCapacity) {
    IMG_Message_Print(cm->memory, "Clip Save Limit, Current Level %d\n", cm->saveLevel);
    return PM_Fail(cm, __LINE__);
  }
  int16_t* record = BuildSaveRecord(cm);
  if (!record) return PM_Fail(cm, __LINE__);
  cm->saveStack[++cm->saveLevel] = record;
  return 0;
}

int32_t PM_ClipManager_RestoreClip(PM_ClipManager* cm) {
  if (cm->state != PM_CLIP_STATE_DRAWING) return PM_Fail(cm, __LINE__);
  if (cm->saveLevel <= 0) {
    IMG_Message_Print(cm->memory, "Clip Restore Limit, Current Level %d\n", cm->saveLevel);
    return PM_Fail(cm, __LINE__);
  }
  int16_t* record = cm->saveStack[cm->saveLevel];
  PM_ClipFigure* c = &cm->clip;
  PM_ClipFigure_Clear(c, cm->pageHeight);
  bool ok = true;
  if (record[0] == PM_FIGURE_RECT) {
    c->kind = PM_FIGURE_RECT;
    c->rect = PM_ClipRect{record[3], record[4], record[2], record[1]};
  } else if (record[0] == PM_FIGURE_FREE) {
    c->kind = PM_FIGURE_FREE;
    const uint32_t count = (static_cast<uint32_t>(static_cast<uint16_t>(record[1])) << 16) |
                           static_cast<uint16_t>(record[2]);
    const int16_t* t = record + 3;
    PM_Node* previous = nullptr;
    int32_t previousRow = -1;
    for (uint32_t i = 0; i < count; ++i, t += 3) {
      PM_Node* node = PM_NodePool_Take(c->pool);
      if (!node) {
        ok = false;
        break;
      }
      node->first = t[1];
      node->last = t[2];
      if (!previous || t[0] != previousRow)
        c->rows[t[0]] = node;
      else
        previous->next = node;
      previous = node;
      previousRow = t[0];
    }
  }
  IMG_Memory_Free(cm->memory, record);
  cm->saveStack[cm->saveLevel] = nullptr;
  // The level goes down even when the rows could not all be rebuilt: its
  // record is gone, and a level pointing at nothing would break the next
  // restore.
  --cm->saveLevel;
  return ok ? 0 : PM_Fail(cm, __LINE__);
}

int32_t PM_ClipManager_OffsetClip(PM_ClipManager* cm, int32_t dx, int32_t dy) {
  PM_ClipFigure* c = &cm->clip;
  const int32_t w = cm->pageWidth;
  const int32_t h = cm->pageHeight;
  if (c->kind == PM_FIGURE_RECT) {
    PM_ClipRect& r = c->rect;
    const int64_t lastRow = static_cast<int64_t>(r.lastRow) + dy;
    const int64_t firstRow = static_cast<int64_t>(r.firstRow) + dy;
    const int64_t lastColumn = static_cast<int64_t>(r.lastColumn) + dx;
    const int64_t firstColumn = static_cast<int64_t>(r.firstColumn) + dx;
    bool gone = false;
    if (dy < 0) {
      gone = lastRow < 0;
      r.firstRow = static_cast<int32_t>(std::max<int64_t>(firstRow, 0));
      r.lastRow = static_cast<int32_t>(std::max<int64_t>(lastRow, -1));
    } else if (dy > 0) {
      gone = firstRow >= h;
      r.lastRow = static_cast<int32_t>(std::min<int64_t>(lastRow, h - 1));
      r.firstRow = static_cast<int32_t>(std::min<int64_t>(firstRow, h));
    }
    if (dx < 0) {
      gone = gone || lastColumn < 0;
      r.firstColumn = static_cast<int32_t>(std::max<int64_t>(firstColumn, 0));
      r.lastColumn = static_cast<int32_t>(std::max<int64_t>(lastColumn, -1));
    } else if (dx > 0) {
      gone = gone || firstColumn >= w;
      r.lastColumn = static_cast<int32_t>(std::min<int64_t>(lastColumn, w - 1));
      r.firstColumn = static_cast<int32_t>(std::min<int64_t>(firstColumn, w));
    }
    if (gone) {
      c->kind = PM_FIGURE_NULL;
      c->rect = PM_ClipRect{0, 0, 0, 0};
    }
    return 0;
  }
  if (c->kind != PM_FIGURE_FREE) return 0;
  if (dy != 0) {
    const int64_t shift = dy;
    auto drop = [&](int32_t row) {
      for (PM_Node* n = c->rows[row]; n;) {
        PM_Node* next = n->next;
        PM_NodePool_Give(c->pool, n);
        n = next;
      }
      c->rows[row] = nullptr;
    };
    if (dy < 0) {
      for (int32_t row = 0; row < h; ++row) {
        const int64_t from = row - shift;
        if (row < -shift) drop(row);  // leaves the top
        if (from < h) {
          c->rows[row] = c->rows[from];
          c->rows[from] = nullptr;
        }
      }
    } else {
      for (int32_t row = h - 1; row >= 0; --row) {
        const int64_t from = row - shift;
        if (row >= h - shift) drop(row);  // leaves the bottom
        if (from >= 0) {
          c->rows[row] = c->rows[from];
          c->rows[from] = nullptr;
        }
      }
    }
  }
  if (dx != 0) {
    for (int32_t row = 0; row < h; ++row) {
      PM_Node** link = &c->rows[row];
      while (PM_Node* n = *link) {
        const int64_t first = static_cast<int64_t>(n->first) + dx;
        const int64_t last = static_cast<int64_t>(n->last) + dx;
        bool keep = true;
        bool cutRest = false;
        if (dx < 0) {
          keep = last >= 0;
        } else if (last >= w) {
          keep = first < w;
          cutRest = true;
        }
        if (!keep) {
          *link = n->next;
          PM_NodePool_Give(c->pool, n);
        } else {
          n->first = static_cast<int16_t>(std::max<int64_t>(first, 0));
          n->last = static_cast<int16_t>(std::min<int64_t>(last, w - 1));
          link = &n->next;
        }
        if (cutRest) {
          for (PM_Node* rest = *link; rest;) {
            PM_Node* next = rest->next;
            PM_NodePool_Give(c->pool, rest);
            rest = next;
          }
          *link = nullptr;
          break;
        }
      }
    }
  }
  return 0;
}

int32_t PM_ClipManager_ClipSpan(PM_ClipManager* cm, int32_t row, int32_t first, int32_t last) {
  if (last < first || row < 0 || row >= cm->pageHeight) return 0;
  const PM_ClipFigure& c = cm->clip;
  if (c.kind == PM_FIGURE_RECT) {
    if (row < c.rect.firstRow || row > c.rect.lastRow || last < c.rect.firstColumn || first > c.rect.lastColumn)
      return 0;
    const PM_PixelSpan span{static_cast<int16_t>(row), static_cast<int16_t>(std::max(first, c.rect.firstColumn)),
                            static_cast<int16_t>(std::min(last, c.rect.lastColumn))};
    return PM_Generator_DrawSpan(cm->generator, &span) ? PM_Fail(cm, __LINE__) : 0;
  }
  if (c.kind != PM_FIGURE_FREE) return 0;
  for (const PM_Node* n = c.rows[row]; n && n->first <= last; n = n->next) {
    if (n->last < first) continue;
    const PM_PixelSpan span{static_cast<int16_t>(row), static_cast<int16_t>(std::max<int32_t>(first, n->first)),
                            static_cast<int16_t>(std::min<int32_t>(last, n->last))};
    if (PM_Generator_DrawSpan(cm->generator, &span)) return PM_Fail(cm, __LINE__);
    if (n->last >= last) break;
  }
  return 0;
}

int32_t PM_ClipManager_BuildSpanList(PM_ClipManager* cm, int32_t firstColumn, int32_t firstRow, int32_t lastColumn,
                                     int32_t lastRow, PM_PixelSpan** spans, int32_t* count) {
  *spans = nullptr;
  *count = 0;
  const PM_ClipFigure& c = cm->clip;
  if (c.kind != PM_FIGURE_FREE || lastColumn < firstColumn) return 0;
  const int32_t top = std::max(firstRow, 0);
  const int32_t bottom = std::min(lastRow, cm->pageHeight - 1);
  // Two walks: count the pieces, then fill an array of exactly that size.
  auto walk = [&](PM_PixelSpan* out) {
    int32_t n = 0;
    for (int32_t row = top; row <= bottom; ++row)
      for (const PM_Node* node = c.rows[row]; node && node->first <= lastColumn; node = node->next) {
        if (node->last < firstColumn) continue;
        if (out)
          out[n] = PM_PixelSpan{static_cast<int16_t>(row),
                                static_cast<int16_t>(std::max<int32_t>(firstColumn, node->first)),
                                static_cast<int16_t>(std::min<int32_t>(lastColumn, node->last))};
        ++n;
        if (node->last >= lastColumn) break;
      }
    return n;
  };
  const int32_t n = walk(nullptr);
  if (n == 0) return 0;
  auto* out = static_cast<PM_PixelSpan*>(IMG_Memory_Alloc(cm->memory, static_cast<uint32_t>(n) * sizeof(PM_PixelSpan)));
  if (!out) return PM_Fail(cm, __LINE__);
  walk(out);
  *spans = out;
  *count = n;
  return 0;
}

int32_t PM_ClipManager_TestClipRect(PM_ClipManager* cm, int32_t rect[4], int32_t* verdict, PM_PixelSpan** spans,
                                    int32_t* count) {
  *spans = nullptr;
  *count = 0;
  const PM_ClipFigure& c = cm->clip;
  if (c.kind == PM_FIGURE_RECT) {
    const PM_ClipRect& r = c.rect;
    if (rect[1] < r.firstRow || rect[0] > r.lastRow || rect[3] < r.firstColumn || rect[2] > r.lastColumn) {
      *verdict = 0;
      return 0;
    }
    *verdict = 1;
    rect[0] = std::max(rect[0], r.firstRow);
    rect[1] = std::min(rect[1], r.lastRow);
    rect[2] = std::max(rect[2], r.firstColumn);
    rect[3] = std::min(rect[3], r.lastColumn);
    return 0;
  }
  *verdict = 2;
  PM_PixelSpan* list = nullptr;
  int32_t n = 0;
  if (PM_ClipManager_BuildSpanList(cm, std::max(rect[2], 0), std::max(rect[0], 0),
                                   std::min(rect[3], cm->pageWidth - 1), std::min(rect[1], cm->pageHeight - 1),
                                   &list, &n))
    return PM_Fail(cm, __LINE__);
  if (n == 0) {
    *verdict = 0;
    return 0;
  }
  bool rectangular = true;
  for (int32_t i = 1; i < n && rectangular; ++i)
    rectangular = list[i].row == list[0].row + i && list[i].first == list[0].first && list[i].last == list[0].last;
  if (rectangular) {
    *verdict = 1;
    rect[0] = list[0].row;
    rect[1] = list[n - 1].row;
    rect[2] = list[0].first;
    rect[3] = list[0].last;
    IMG_Memory_Free(cm->memory, list);
    return 0;
  }
  *spans = list;
  *count = n;
  return 0;
}

int32_t PM_ClipManager_SetPaint(PM_ClipManager* cm, int32_t paintKind, uint32_t colour, const void* pattern,
                                uint32_t ropWord) {
  return PM_Generator_SetPaint(cm->generator, paintKind, colour, pattern, ropWord) ? PM_Fail(cm, __LINE__) : 0;
}
