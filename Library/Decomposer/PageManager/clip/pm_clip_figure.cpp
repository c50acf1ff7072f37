// Figure operations: what the primitives of a clip figure do to the work
// figure, by the state's combine mode.
#include <algorithm>

#include "PageManager/clip/pm_clip_manager.h"
#include "PageManager/pm_report.h"

namespace {

PM_Node* NewNode(PM_NodePool* pool, int32_t first, int32_t last, PM_Node* next) {
  PM_Node* node = PM_NodePool_Take(pool);
  if (!node) return nullptr;
  node->first = static_cast<int16_t>(first);
  node->last = static_cast<int16_t>(last);
  node->next = next;
  return node;
}

// A rectangle figure turned into rows, so that spans can change it.
bool RectToFree(PM_ClipFigure* f) {
  if (f->kind == PM_FIGURE_NULL) {
    f->kind = PM_FIGURE_FREE;
    return true;
  }
  if (f->kind != PM_FIGURE_RECT) return true;
  for (int32_t row = f->rect.firstRow; row <= f->rect.lastRow; ++row) {
    f->rows[row] = NewNode(f->pool, f->rect.firstColumn, f->rect.lastColumn, nullptr);
    if (!f->rows[row]) return false;
  }
  f->kind = PM_FIGURE_FREE;
  return true;
}

bool SpanOffPage(const PM_ClipManager* cm, int32_t row, int32_t first, int32_t last) {
  return last < first || row < 0 || row >= cm->pageHeight || last < 0 || first >= cm->pageWidth;
}

}  // namespace

void PM_ClipFigure_Clear(PM_ClipFigure* figure, int32_t pageHeight) {
  std::fill(figure->rows, figure->rows + pageHeight, nullptr);
  figure->kind = PM_FIGURE_NULL;
  figure->rect = PM_ClipRect{0, 0, 0, 0};
  PM_NodePool_Reset(figure->pool);
}

int32_t PM_ClipFigure_UnionSpan(PM_ClipManager* cm, int32_t row, int32_t first, int32_t last) {
  if (SpanOffPage(cm, row, first, last)) return 0;
  PM_ClipFigure* f = &cm->work;
  if (!RectToFree(f)) return PM_Fail(cm, __LINE__);
  first = std::max(first, 0);
  last = std::min(last, cm->pageWidth - 1);
  PM_Node** link = &f->rows[row];
  while (*link && (*link)->last + 1 < first) link = &(*link)->next;
  PM_Node* node = *link;
  if (!node || node->first > last + 1) {
    PM_Node* fresh = NewNode(f->pool, first, last, node);
    if (!fresh) return PM_Fail(cm, __LINE__);
    *link = fresh;
    return 0;
  }
  node->first = static_cast<int16_t>(std::min<int32_t>(node->first, first));
  node->last = static_cast<int16_t>(std::max<int32_t>(node->last, last));
  while (node->next && node->next->first <= node->last + 1) {
    PM_Node* joined = node->next;
    node->last = std::max(node->last, joined->last);
    node->next = joined->next;
    PM_NodePool_Give(f->pool, joined);
  }
  return 0;
}

int32_t PM_ClipFigure_SubtractSpan(PM_ClipManager* cm, int32_t row, int32_t first, int32_t last) {
  if (SpanOffPage(cm, row, first, last)) return 0;
  PM_ClipFigure* f = &cm->work;
  if (f->kind == PM_FIGURE_NULL) return 0;
  if (!RectToFree(f)) return PM_Fail(cm, __LINE__);
  first = std::max(first, 0);
  last = std::min(last, cm->pageWidth - 1);
  PM_Node** link = &f->rows[row];
  while (PM_Node* node = *link) {
    if (node->first > last) break;
    if (node->last < first) {
      link = &node->next;
    } else if (node->first < first && node->last > last) {
      PM_Node* right = NewNode(f->pool, last + 1, node->last, node->next);
      if (!right) return PM_Fail(cm, __LINE__);
      node->last = static_cast<int16_t>(first - 1);
      node->next = right;
      break;
    } else if (node->first < first) {
      node->last = static_cast<int16_t>(first - 1);
      link = &node->next;
    } else if (node->last > last) {
      node->first = static_cast<int16_t>(last + 1);
      break;
    } else {
      *link = node->next;
      PM_NodePool_Give(f->pool, node);
    }
  }
  return 0;
}

int32_t PM_ClipFigure_XorSpan(PM_ClipManager* cm, int32_t row, int32_t first, int32_t last) {
  if (SpanOffPage(cm, row, first, last)) return 0;
  PM_ClipFigure* f = &cm->work;
  if (!RectToFree(f)) return PM_Fail(cm, __LINE__);
  first = std::max(first, 0);
  last = std::min(last, cm->pageWidth - 1);
  PM_Node** link = &f->rows[row];
  while (*link && (*link)->last < first) link = &(*link)->next;
  int32_t cursor = first;  // first pixel of [first, last] not yet toggled
  while (PM_Node* node = *link) {
    if (node->first > last) break;
    if (node->first > cursor) {  // the gap before this interval becomes covered
      PM_Node* gap = NewNode(f->pool, cursor, node->first - 1, node);
      if (!gap) return PM_Fail(cm, __LINE__);
      *link = gap;
      link = &gap->next;
    }
    const int32_t oldLast = node->last;
    if (node->first < first && oldLast > last) {
      PM_Node* right = NewNode(f->pool, last + 1, oldLast, node->next);
      if (!right) return PM_Fail(cm, __LINE__);
      node->last = static_cast<int16_t>(first - 1);
      node->next = right;
      return 0;
    }
    if (node->first < first) {
      node->last = static_cast<int16_t>(first - 1);
      link = &node->next;
    } else if (oldLast > last) {
      node->first = static_cast<int16_t>(last + 1);
      link = &node->next;
    } else {
      *link = node->next;
      PM_NodePool_Give(f->pool, node);
    }
    cursor = oldLast + 1;
  }
  if (cursor <= last) {
    PM_Node* tail = NewNode(f->pool, cursor, last, *link);
    if (!tail) return PM_Fail(cm, __LINE__);
    *link = tail;
  }
  return 0;
}

int32_t PM_ClipFigure_IntersectSpan(PM_ClipManager* cm, int32_t row, int32_t first, int32_t last) {
  if (last < first || row < 0 || row >= cm->pageHeight) return 0;
  const PM_ClipFigure* c = &cm->clip;
  if (c->kind == PM_FIGURE_RECT) {
    if (row < c->rect.firstRow || row > c->rect.lastRow || last < c->rect.firstColumn ||
        first > c->rect.lastColumn)
      return 0;
    if (PM_ClipFigure_UnionSpan(cm, row, std::max(first, c->rect.firstColumn), std::min(last, c->rect.lastColumn)))
      return PM_Fail(cm, __LINE__);
    return 0;
  }
  if (c->kind != PM_FIGURE_FREE) return 0;
  for (const PM_Node* n = c->rows[row]; n && n->first <= last; n = n->next) {
    if (n->last < first) continue;
    if (PM_ClipFigure_UnionSpan(cm, row, std::max<int32_t>(first, n->first), std::min<int32_t>(last, n->last)))
      return PM_Fail(cm, __LINE__);
  }
  return 0;
}

int32_t PM_ClipFigure_UnionRect(PM_ClipManager* cm, int32_t firstColumn, int32_t firstRow, int32_t lastColumn,
                                int32_t lastRow) {
  if (lastColumn < firstColumn || lastRow < firstRow) return 0;
  PM_ClipFigure* f = &cm->work;
  if (f->kind == PM_FIGURE_NULL) {
    if (lastColumn < 0 || firstColumn > cm->pageWidth - 1 || lastRow < 0 || firstRow > cm->pageHeight - 1) return 0;
    f->kind = PM_FIGURE_RECT;
    f->rect = PM_ClipRect{std::min(lastColumn, cm->pageWidth - 1), std::min(lastRow, cm->pageHeight - 1),
                          std::max(firstColumn, 0), std::max(firstRow, 0)};
    return 0;
  }
  if (f->kind == PM_FIGURE_RECT && firstColumn >= f->rect.firstColumn && lastColumn <= f->rect.lastColumn &&
      firstRow >= f->rect.firstRow && lastRow <= f->rect.lastRow)
    return 0;
  for (int32_t row = std::max(firstRow, 0); row <= std::min(lastRow, cm->pageHeight - 1); ++row)
    if (PM_ClipFigure_UnionSpan(cm, row, firstColumn, lastColumn)) return PM_Fail(cm, __LINE__);
  return 0;
}

int32_t PM_ClipFigure_SubtractRect(PM_ClipManager* cm, int32_t firstColumn, int32_t firstRow, int32_t lastColumn,
                                   int32_t lastRow) {
  PM_ClipFigure* f = &cm->work;
  if (lastColumn < firstColumn || lastRow < firstRow || f->kind == PM_FIGURE_NULL) return 0;
  if (f->kind == PM_FIGURE_RECT && firstColumn < f->rect.firstColumn && firstRow < f->rect.firstRow &&
      lastColumn > f->rect.lastColumn && lastRow > f->rect.lastRow) {
    f->kind = PM_FIGURE_NULL;
    f->rect = PM_ClipRect{0, 0, 0, 0};
    return 0;
  }
  for (int32_t row = std::max(firstRow, 0); row <= std::min(lastRow, cm->pageHeight - 1); ++row)
    if (PM_ClipFigure_SubtractSpan(cm, row, firstColumn, lastColumn)) return PM_Fail(cm, __LINE__);
  return 0;
}

int32_t PM_ClipFigure_IntersectRect(PM_ClipManager* cm, int32_t firstColumn, int32_t firstRow, int32_t lastColumn,
                                    int32_t lastRow) {
  const PM_ClipFigure* c = &cm->clip;
  if (lastColumn < firstColumn || lastRow < firstRow || c->kind == PM_FIGURE_NULL) return 0;
  if (c->kind == PM_FIGURE_RECT) {
    const PM_ClipRect& r = c->rect;
    if (lastColumn < r.firstColumn || firstColumn > r.lastColumn || lastRow < r.firstRow || firstRow > r.lastRow)
      return 0;
    if (PM_ClipFigure_UnionRect(cm, std::max(firstColumn, r.firstColumn), std::max(firstRow, r.firstRow),
                                std::min(lastColumn, r.lastColumn), std::min(lastRow, r.lastRow)))
      return PM_Fail(cm, __LINE__);
    return 0;
  }
  for (int32_t row = std::max(firstRow, 0); row <= std::min(lastRow, cm->pageHeight - 1); ++row)
    if (PM_ClipFigure_IntersectSpan(cm, row, firstColumn, lastColumn)) return PM_Fail(cm, __LINE__);
  return 0;
}

void PM_ClipFigure_MergeAdjacent(PM_ClipFigure* figure, int32_t pageHeight) {
  if (figure->kind != PM_FIGURE_FREE) return;
  for (int32_t row = 0; row < pageHeight; ++row) {
    for (PM_Node* n = figure->rows[row]; n;) {
      PM_Node* next = n->next;
      if (next && n->last + 1 == next->first) {
        n->last = next->last;
        n->next = next->next;
        PM_NodePool_Give(figure->pool, next);
      } else {
        n = next;
      }
    }
  }
}
