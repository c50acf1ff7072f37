// The tree view: items in a hierarchy, one row per visible item, indented
// by depth, with a button to expand or collapse an item that has children.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "commctrl/commctrl_internal.h"
#include "commctrl/message_table.h"
#include "scrollbar/scroll_internal.h"
#include "velwin/imagelist.h"
#include "velwin/sysparams.h"
#include "velwin/utf.h"

namespace velwin::commctrl {
namespace {

using controls::StyleOf;
using Id = ULONG_PTR;  // the value of an HTREEITEM; 0 is none

// Items are linked by id, not by pointer. A node's id stands in exactly one list, its parent's
// kids or the tree's roots, in display order. TVIS_SELECTED in state mirrors Tree::caret, and
// TVIS_EXPANDED decides whether the kids have rows.
struct Node {
  std::u16string text;
  LPARAM param = 0;
  UINT state = 0;
  int image = 0;
  int selected_image = 0;
  int children_flag = 0;  // cChildren: 1 shows a button before any child exists
  Id parent = 0;
  std::vector<Id> kids;
};

// Rows are not stored: they are worked out from nodes and roots whenever needed, and top is an
// index into that list. next_id only rises, so the handle of a deleted item does not come to mean
// another one.
struct Tree {
  std::map<Id, Node> nodes;
  std::vector<Id> roots;
  Id caret = 0;
  int top = 0;  // the first visible row shown
  int left = 0;  // pixels scrolled to the right
  Id next_id = 1;
  int indent = 19;
  HFONT font = nullptr;
  bool clicked = false;
  HIMAGELIST images = nullptr;  // the caller's, shown before the texts
  int wheel = 0;                // a wheel's turn short of a notch
  bool syncing = false;         // the bar is being set
};

Tree* TreeOf(HWND h) { return controls::StateOf<Tree>(h); }
// Handles are plain numbers, not addresses, so a stale one is looked up and not found instead of
// being dereferenced.
HTREEITEM Handle(Id id) { return reinterpret_cast<HTREEITEM>(id); }
Id IdOf(HTREEITEM item) { return reinterpret_cast<Id>(item); }

// Use this for ids that come from outside or have been held across a notification. t.nodes[id]
// would quietly create an empty node for an unknown id.
Node* Find(Tree& t, Id id) {
  const auto it = t.nodes.find(id);
  return it == t.nodes.end() ? nullptr : &it->second;
}
// A nonzero parent must exist, since the lookup by index would otherwise add it.
std::vector<Id>& Siblings(Tree& t, Id parent) { return parent ? t.nodes[parent].kids : t.roots; }
bool HasButton(const Node& n) { return !n.kids.empty() || n.children_flag > 0; }

struct Row {
  Id id;
  int depth;
};
// Depth first, each item before its kids. A collapsed item hides its whole subtree, but the
// descendants keep their own TVIS_EXPANDED and come back as they were when it is opened again.
void Collect(Tree& t, const std::vector<Id>& ids, int depth, std::vector<Row>* out) {
  for (Id id : ids) {
    out->push_back({id, depth});
    const Node& n = t.nodes[id];
    if (n.state & TVIS_EXPANDED) Collect(t, n.kids, depth + 1, out);
  }
}
std::vector<Row> Visible(Tree& t) {
  std::vector<Row> rows;
  Collect(t, t.roots, 0, &rows);
  return rows;
}
// Gives -1 for an item under a collapsed ancestor as well as for an unknown one.
int RowOf(const std::vector<Row>& rows, Id id) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].id == id) return int(i);
  return -1;
}

int RowHeight(const Tree& t) { return std::max(controls::FontHeight(t.font) + 3, 16); }
// Counts whole rows, at least one: a client height of 100 with rows of 16 gives 6. Paint also
// draws the cut-off row below them.
int PageRows(HWND h, const Tree& t) {
  RECT r;
  GetClientRect(h, &r);
  return std::max(1, int(r.bottom) / RowHeight(t));
}
// Where a row's button column starts.
// The room an item's image takes before its text.
int ImageRoom(const Tree& t) {
  // Zero without an image list; images 16 wide take 19 pixels.
  int cx = 0, cy = 0;
  return t.images && ImageList_GetIconSize(t.images, &cx, &cy) ? cx + 3 : 0;
}

int IndentOf(HWND h, const Tree& t, int depth) {
  // This is where the image or text starts; the button column is the one indent to its left. At
  // depth 2 with TVS_LINESATROOT and an indent of 19 it gives 57, with the button column from 38
  // to 57. Without that style roots start at 0 and have no button column.
  return (depth + ((StyleOf(h) & TVS_LINESATROOT) ? 1 : 0)) * t.indent;
}

void FillItem(const Tree& t, Id id, TVITEMW* item) {
  item->mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
  item->hItem = Handle(id);
  // For an unknown id, state and lParam keep the zeros the caller put there.
  if (const auto it = t.nodes.find(id); it != t.nodes.end()) {
    item->state = it->second.state;
    item->lParam = it->second.param;
  }
}

// The parent's code runs inside this call and may delete items or destroy the tree. After it,
// callers must fetch the Tree again with TreeOf and the Node again with Find before using either.
LRESULT NotifyTree(HWND h, UINT code, UINT action, Id old_id, Id new_id) {
  Tree* t = TreeOf(h);
  NMTREEVIEWW nm{};
  nm.action = action;
  if (old_id) FillItem(*t, old_id, &nm.itemOld);
  if (new_id) FillItem(*t, new_id, &nm.itemNew);
  return NotifyParent(h, code, &nm.hdr);
}

void EnsureVisible(HWND h, Tree& t, Id id) {
  // Opens every ancestor, without notifying the parent. The rows are collected afterwards, because
  // until then the item may have no row. The id must exist.
  for (Id p = t.nodes[id].parent; p; p = t.nodes[p].parent) t.nodes[p].state |= TVIS_EXPANDED;
  const std::vector<Row> rows = Visible(t);
  const int row = RowOf(rows, id);
  const int page = PageRows(h, t);
  if (row < t.top) t.top = row;
  // Scrolls just far enough to make the item the last whole row: with a page of 6 and top at 0,
  // row 9 moves top to 4.
  if (row >= t.top + page) t.top = row - page + 1;
  InvalidateRect(h, nullptr, TRUE);
}

// Moves the caret; the parent may refuse. True when the caret is there.
bool Select(HWND h, Id id, UINT action) {
  Tree* t = TreeOf(h);
  if (!t || (id && !Find(*t, id))) return false;
  // Selecting the present caret succeeds without any notification. An id of 0 is allowed and
  // clears the selection.
  if (id == t->caret) return true;
  const Id old_id = t->caret;
  if (NotifyTree(h, TVN_SELCHANGINGW, action, old_id, id)) return false;
  if ((t = TreeOf(h)) == nullptr) return false;
  // The old item may have been deleted during the notification, so it is looked up again here.
  if (Node* old = Find(*t, old_id)) old->state &= ~TVIS_SELECTED;
  if (Node* now = Find(*t, id)) {
    now->state |= TVIS_SELECTED;
    EnsureVisible(h, *t, id);
  }
  // Stored before TVN_SELCHANGED goes out, so a parent that asks for the caret while handling it
  // gets the new item.
  t->caret = id;
  InvalidateRect(h, nullptr, TRUE);
  NotifyTree(h, TVN_SELCHANGEDW, action, old_id, id);
  return true;
}

// Expands or collapses; by_user items always notify, TVM_EXPAND only until
// the item has been expanded once.
bool Expand(HWND h, Id id, UINT code, bool by_user) {
  Tree* t = TreeOf(h);
  Node* n = t ? Find(*t, id) : nullptr;
  if (!n) return false;
  const bool expanded = n->state & TVIS_EXPANDED;
  // The low two bits hold the action; other flags are dropped. A toggle becomes whichever action
  // changes the present state.
  const UINT action = (code & 3) == TVE_TOGGLE ? (expanded ? TVE_COLLAPSE : TVE_EXPAND) : (code & 3);
  if ((action == TVE_EXPAND) == expanded) return true;
  // An item without kids can still be opened if its children_flag is set; the parent can then
  // insert the kids while it handles TVN_ITEMEXPANDING.
  if (action == TVE_EXPAND && !HasButton(*n)) return false;
  const bool notify = by_user || !(n->state & TVIS_EXPANDEDONCE);
  if (notify && NotifyTree(h, TVN_ITEMEXPANDINGW, action, 0, id)) return false;
  if ((t = TreeOf(h)) == nullptr || (n = Find(*t, id)) == nullptr) return false;
  if (action == TVE_EXPAND) {
    n->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
  } else {
    // TVIS_EXPANDEDONCE stays, so later TVM_EXPAND messages for this item do not notify.
    n->state &= ~TVIS_EXPANDED;
  }
  InvalidateRect(h, nullptr, TRUE);
  if (notify) NotifyTree(h, TVN_ITEMEXPANDEDW, action, 0, id);
  // A collapsed item takes the selection from a descendant it hides.
  if ((t = TreeOf(h)) != nullptr && action == TVE_COLLAPSE) {
    // Walks up from the caret's parent, so a caret on the collapsed item itself is left alone.
    // With the caret on a grandchild the walk meets id at the second step and selects it; the
    // parent may still refuse that.
    for (Id p = t->caret ? t->nodes[t->caret].parent : 0; p; p = t->nodes[p].parent) {
      if (p == id) {
        Select(h, id, TVC_UNKNOWN);
        break;
      }
    }
  }
  return true;
}

Id Insert(HWND h, Tree& t, const TVINSERTSTRUCTW& in) {
  const Id parent = (in.hParent == TVI_ROOT || !in.hParent) ? 0 : IdOf(in.hParent);
  if (parent && !Find(t, parent)) return 0;
  // Texts supplied by callback are not supported; the insertion fails and the caller gets 0.
  if ((in.item.mask & TVIF_TEXT) && in.item.pszText == LPSTR_TEXTCALLBACKW) return 0;
  Node n;
  n.parent = parent;
  if ((in.item.mask & TVIF_TEXT) && in.item.pszText) n.text = in.item.pszText;
  if (in.item.mask & TVIF_PARAM) n.param = in.item.lParam;
  if (in.item.mask & TVIF_IMAGE) n.image = in.item.iImage;
  if (in.item.mask & TVIF_SELECTEDIMAGE) n.selected_image = in.item.iSelectedImage;
  if (in.item.mask & TVIF_CHILDREN) n.children_flag = in.item.cChildren;
  // The selected bit is stripped because Select alone keeps it in step with the caret. The
  // expanded bit may be set from the start.
  if (in.item.mask & TVIF_STATE) n.state = in.item.state & in.item.stateMask & ~TVIS_SELECTED;
  std::vector<Id>& siblings = Siblings(t, parent);
  auto at = siblings.end();
  if (in.hInsertAfter == TVI_FIRST) {
    at = siblings.begin();
  } else if (in.hInsertAfter == TVI_SORT) {
    const std::u16string key = FoldCase(n.text);
    // Goes before the first sibling that sorts after it, ignoring case: "b" among "a", "B", "c"
    // lands between "B" and "c". This presumes siblings that are already in order.
    at = std::find_if(siblings.begin(), siblings.end(), [&](Id s) { return key < FoldCase(t.nodes[s].text); });
  } else if (in.hInsertAfter != TVI_LAST && in.hInsertAfter) {
    const auto after = std::find(siblings.begin(), siblings.end(), IdOf(in.hInsertAfter));
    if (after != siblings.end()) at = after + 1;  // an unknown item puts it last
  }
  const Id id = t.next_id++;
  // The iterator into the siblings is used before anything else changes that vector. Adding to the
  // map afterwards does not move the other nodes, so the reference stays good too.
  siblings.insert(at, id);
  t.nodes.emplace(id, std::move(n));
  InvalidateRect(h, nullptr, TRUE);
  return id;
}

// Kids come before their parent, so Delete takes a subtree apart from the leaves and each item's
// parent is still there when its turn comes.
void CollectSubtree(Tree& t, Id id, std::vector<Id>* out) {
  for (Id k : t.nodes[id].kids) CollectSubtree(t, k, out);
  out->push_back(id);
}

bool Delete(HWND h, HTREEITEM item) {
  Tree* t = TreeOf(h);
  std::vector<Id> gone;
  if (item == TVI_ROOT || !item) {
    for (Id r : t->roots) CollectSubtree(*t, r, &gone);
  } else if (Find(*t, IdOf(item))) {
    CollectSubtree(*t, IdOf(item), &gone);
  } else {
    return false;
  }
  // The selection moves off what goes: to the next sibling, else the
  // previous one, else the parent.
  if (t->caret && std::find(gone.begin(), gone.end(), t->caret) != gone.end()) {
    Id to = 0;
    if (item != TVI_ROOT && item) {
      const Id top = IdOf(item);
      const std::vector<Id>& siblings = Siblings(*t, t->nodes[top].parent);
      const auto at = std::find(siblings.begin(), siblings.end(), top);
      if (at + 1 != siblings.end()) to = *(at + 1);
      else if (at != siblings.begin()) to = *(at - 1);
      else to = t->nodes[top].parent;
    }
    if (to) {
      Select(h, to, TVC_UNKNOWN);
    } else {
      // Nothing is left to select, so the caret is cleared without a notification.
      t->caret = 0;
    }
    if ((t = TreeOf(h)) == nullptr) return false;
  }
  for (Id id : gone) {
    // The parent may have deleted this item itself while handling an earlier notification.
    if (!Find(*t, id)) continue;
    // Sent while the node still exists, so that itemOld carries the lParam and the parent can
    // release what it refers to.
    NotifyTree(h, TVN_DELETEITEMW, 0, id, 0);
    if ((t = TreeOf(h)) == nullptr) return false;
    Node& n = t->nodes[id];
    std::vector<Id>& siblings = Siblings(*t, n.parent);
    // The id has to leave its parent's list before the node is erased; afterwards n refers to
    // nothing.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), id), siblings.end());
    // Reached with the caret still here when the parent refused to let the selection move.
    if (t->caret == id) t->caret = 0;
    t->nodes.erase(id);
  }
  // With fewer rows left, top could point past the last one.
  t->top = std::clamp(t->top, 0, std::max(0, int(Visible(*t).size()) - 1));
  InvalidateRect(h, nullptr, TRUE);
  return true;
}

Id Next(Tree& t, Id from, UINT how) {
  // Collecting the rows walks all shown items, so it is done for just the three queries that need
  // them.
  const std::vector<Row> rows = (how == TVGN_FIRSTVISIBLE || how == TVGN_NEXTVISIBLE || how == TVGN_PREVIOUSVISIBLE)
                                    ? Visible(t)
                                    : std::vector<Row>{};
  // These queries do not depend on the starting item, so they are answered before it is looked up.
  switch (how) {
    case TVGN_ROOT: return t.roots.empty() ? 0 : t.roots.front();
    case TVGN_CARET: return t.caret;
    case TVGN_FIRSTVISIBLE: return t.top < int(rows.size()) ? rows[size_t(t.top)].id : 0;
    default: break;
  }
  Node* n = Find(t, from);
  if (!n) return 0;
  switch (how) {
    case TVGN_PARENT: return n->parent;
    case TVGN_CHILD: return n->kids.empty() ? 0 : n->kids.front();
    case TVGN_NEXT:
    case TVGN_PREVIOUS: {
      const std::vector<Id>& siblings = Siblings(t, n->parent);
      const auto at = std::find(siblings.begin(), siblings.end(), from);
      if (how == TVGN_NEXT) return at + 1 == siblings.end() ? 0 : *(at + 1);
      return at == siblings.begin() ? 0 : *(at - 1);
    }
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
      const int row = RowOf(rows, from);
      // An item hidden under a collapsed ancestor has no row and so no visible neighbour.
      const int to = row < 0 ? -1 : row + (how == TVGN_NEXTVISIBLE ? 1 : -1);
      return to >= 0 && to < int(rows.size()) ? rows[size_t(to)].id : 0;
    }
    default: return 0;
  }
}

struct TreeHit {
  Id id = 0;
  UINT flags = TVHT_NOWHERE;
};
TreeHit HitTest(HWND h, Tree& t, POINT pt) {
  const std::vector<Row> rows = Visible(t);
  const int row = t.top + pt.y / RowHeight(t);
  TreeHit hit;
  if (pt.y < 0 || row < 0 || row >= int(rows.size())) return hit;
  hit.id = rows[size_t(row)].id;
  // From here on x counts from the left end of the content, as IndentOf does, not from the
  // window's edge.
  pt.x += t.left;
  const int image_left = IndentOf(h, t, rows[size_t(row)].depth);
  const int left = image_left + ImageRoom(t);
  // The 4 extra pixels match the label Paint draws; the two have to change together. At depth 1
  // without TVS_LINESATROOT, with an indent of 19 and images 16 wide, x from 0 to 18 is the button
  // column, 19 to 37 the image, and the text starts at 38.
  const int text_width = controls::TextWidth(h, t.font, t.nodes[hit.id].text) + 4;
  if (pt.x < image_left - t.indent) hit.flags = TVHT_ONITEMINDENT;
  else if (pt.x < image_left) hit.flags = HasButton(t.nodes[hit.id]) && (StyleOf(h) & TVS_HASBUTTONS) ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
  else if (pt.x < left) hit.flags = TVHT_ONITEMICON;
  else if (pt.x < left + text_width) hit.flags = TVHT_ONITEMLABEL;
  else hit.flags = TVHT_ONITEMRIGHT;
  return hit;
}

RECT ItemRect(HWND h, Tree& t, Id id, bool text_only) {
  const std::vector<Row> rows = Visible(t);
  const int row = RowOf(rows, id);
  RECT r;
  GetClientRect(h, &r);
  // Negative for a row scrolled off above the top. The item must have a row, which OnGetItemRect
  // checks first, as the text variant uses it as an index.
  const int y = (row - t.top) * RowHeight(t);
  if (!text_only) return RECT{0, y, r.right, y + RowHeight(t)};
  const int left = IndentOf(h, t, rows[size_t(row)].depth) + ImageRoom(t) - t.left;
  return RECT{left, y, left + controls::TextWidth(h, t.font, t.nodes[id].text) + 4, y + RowHeight(t)};
}

void Paint(HWND h, Tree& t) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  RECT client;
  GetClientRect(h, &client);
  // Erasing is a no-op for this window, so the background is laid down here.
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  if (t.font) SelectObject(dc, t.font);
  SetBkMode(dc, TRANSPARENT);
  const DWORD style = StyleOf(h);
  const bool focused = GetFocus() == h;
  const int height = RowHeight(t);
  const std::vector<Row> rows = Visible(t);
  const int dx = -t.left;  // everything moves left by what is scrolled
  HPEN line = CreatePen(PS_DOT, 1, GetSysColor(COLOR_GRAYTEXT));
  HPEN solid = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
  HGDIOBJ old_pen = SelectObject(dc, line);
  // Goes on while a row's top edge is inside the window, so a partly visible last row is drawn
  // too.
  for (int i = t.top; i < int(rows.size()) && (i - t.top) * height < client.bottom; ++i) {
    const Node& n = t.nodes[rows[size_t(i)].id];
    const int y = (i - t.top) * height;
    const int left = IndentOf(h, t, rows[size_t(i)].depth) + dx;
    const int mid_y = y + height / 2;
    const int mid_x = left - t.indent / 2;
    // False for roots without TVS_LINESATROOT, which start at 0 and get neither lines nor a
    // button.
    const bool has_column = left - dx >= t.indent;
    if ((style & TVS_HASLINES) && has_column) {
      // A button drawn for an earlier row leaves the solid pen selected.
      SelectObject(dc, line);
      MoveToEx(dc, mid_x, mid_y, nullptr);
      LineTo(dc, left, mid_y);
      // Up to the previous sibling or the parent; on down when a sibling follows.
      const bool first_root = !n.parent && !t.roots.empty() && t.roots.front() == rows[size_t(i)].id;
      MoveToEx(dc, mid_x, first_root ? mid_y : y, nullptr);
      const std::vector<Id>& siblings = n.parent ? t.nodes[n.parent].kids : t.roots;
      const bool last = siblings.back() == rows[size_t(i)].id;
      // LineTo stops one pixel short of its end, so the + 1 lets the last sibling's line reach the
      // row's middle.
      LineTo(dc, mid_x, last ? mid_y + 1 : y + height);
      // The lines of the ancestors that go on below this row.
      Id a = n.parent;
      // Climbs from the parent to the root, one column further left each time. An ancestor that
      // has a later sibling gets a line through the full height of this row; a root without a
      // column gives a negative x before scrolling and is skipped.
      for (int d = rows[size_t(i)].depth - 1; a && d >= 0; --d, a = t.nodes[a].parent) {
        const Node& an = t.nodes[a];
        const std::vector<Id>& as = an.parent ? t.nodes[an.parent].kids : t.roots;
        const int ax = IndentOf(h, t, d) - t.indent / 2 + dx;
        if (as.back() != a && ax - dx >= 0) {
          MoveToEx(dc, ax, y, nullptr);
          LineTo(dc, ax, y + height);
        }
      }
    }
    if ((style & TVS_HASBUTTONS) && has_column && HasButton(n)) {
      // A box of 9 by 9 around the centre of the button column; filling it hides the lines
      // beneath.
      RECT box{mid_x - 4, mid_y - 4, mid_x + 5, mid_y + 5};
      FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
      FrameRect(dc, &box, GetSysColorBrush(COLOR_GRAYTEXT));
      SelectObject(dc, solid);
      MoveToEx(dc, mid_x - 2, mid_y, nullptr);
      LineTo(dc, mid_x + 3, mid_y);
      // The stroke already drawn is a minus; a collapsed item gets a second one that makes it a
      // plus.
      if (!(n.state & TVIS_EXPANDED)) {
        MoveToEx(dc, mid_x, mid_y - 2, nullptr);
        LineTo(dc, mid_x, mid_y + 3);
      }
    }
    const bool selected = (n.state & TVIS_SELECTED) && (focused || (style & TVS_SHOWSELALWAYS));
    int text_left = left;
    if (const int room = ImageRoom(t)) {
      int cx = 0, cy = 0;
      ImageList_GetIconSize(t.images, &cx, &cy);
      // Follows the selected state itself, so the selected image stays even when the highlight is
      // hidden for lack of focus.
      const int image = (n.state & TVIS_SELECTED) ? n.selected_image : n.image;
      if (image >= 0 && image < ImageList_GetImageCount(t.images))
        ImageList_Draw(t.images, image, dc, left + 1, y + (height - cy) / 2, ILD_TRANSPARENT);
      // The room is kept when the index matches no image, so the texts stay aligned and agree with
      // HitTest.
      text_left += room;
    }
    RECT label{text_left, y, text_left + controls::TextWidth(h, t.font, n.text) + 4, y + height};
    if (selected) FillRect(dc, &label, GetSysColorBrush(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(!IsWindowEnabled(h)          ? COLOR_GRAYTEXT
                                 : selected && focused ? COLOR_HIGHLIGHTTEXT
                                                       : COLOR_WINDOWTEXT));
    RECT text = label;
    text.left += 2;
    DrawTextW(dc, n.text.c_str(), int(n.text.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (focused && rows[size_t(i)].id == t.caret) DrawFocusRect(dc, &label);
  }
  // The pens can be deleted once neither is selected into the device context any more.
  SelectObject(dc, old_pen);
  DeleteObject(line);
  DeleteObject(solid);
  EndPaint(h, &ps);
}

void TreeKeyDown(HWND h, WPARAM vk) {
  NMTVKEYDOWN nm{};
  nm.wVKey = WORD(vk);
  NotifyParent(h, TVN_KEYDOWN, &nm.hdr);
  Tree* t = TreeOf(h);
  // With at least one root there is at least one row, so front() and back() below have something
  // to return.
  if (!t || t->roots.empty()) return;
  const std::vector<Row> rows = Visible(*t);
  const int row = std::max(0, RowOf(rows, t->caret));
  const Id caret = t->caret;
  const Node* n = Find(*t, caret);
  const int page = PageRows(h, *t);
  Id to = 0;
  switch (vk) {
    case VK_UP: to = rows[size_t(std::max(0, row - 1))].id; break;
    // Without a caret, row has been raised from -1 to 0; Down then takes the first row instead of
    // the second.
    case VK_DOWN: to = rows[size_t(std::min(int(rows.size()) - 1, caret ? row + 1 : 0))].id; break;
    case VK_HOME: to = rows.front().id; break;
    case VK_END: to = rows.back().id; break;
    // A page moves one row less than fits: with a page of 6, row 10 goes up to 5 or down to 15.
    case VK_PRIOR: to = rows[size_t(std::max(0, row - page + 1))].id; break;
    case VK_NEXT: to = rows[size_t(std::min(int(rows.size()) - 1, row + page - 1))].id; break;
    case VK_LEFT:
      // Left first closes an open item; on a closed one it goes to the parent. Right does the
      // reverse: it opens, then goes to the first kid.
      if (n && (n->state & TVIS_EXPANDED)) {
        Expand(h, caret, TVE_COLLAPSE, true);
        return;
      }
      to = n ? n->parent : 0;
      break;
    case VK_RIGHT:
      if (n && HasButton(*n) && !(n->state & TVIS_EXPANDED)) {
        Expand(h, caret, TVE_EXPAND, true);
        return;
      }
      to = n && !n->kids.empty() ? n->kids.front() : 0;
      break;
    case VK_ADD:
      if (caret) Expand(h, caret, TVE_EXPAND, true);
      return;
    case VK_SUBTRACT:
      if (caret) Expand(h, caret, TVE_COLLAPSE, true);
      return;
    default: return;
  }
  // Zero means there is nowhere to go, such as Left on a closed root, and the caret stays.
  if (to) Select(h, to, TVC_BYKEYBOARD);
}

LRESULT GetItem(Tree& t, TVITEMW* item) {
  Node* n = item ? Find(t, IdOf(item->hItem)) : nullptr;
  if (!n) return FALSE;
  if ((item->mask & TVIF_TEXT) && item->pszText && item->cchTextMax > 0) {
    // Leaves room for the terminator: a buffer of 5 receives at most 4 characters and a zero.
    const size_t count = std::min(n->text.size(), size_t(item->cchTextMax - 1));
    n->text.copy(item->pszText, count);
    item->pszText[count] = 0;
  }
  if (item->mask & TVIF_STATE) item->state = n->state & item->stateMask;
  if (item->mask & TVIF_PARAM) item->lParam = n->param;
  if (item->mask & TVIF_IMAGE) item->iImage = n->image;
  if (item->mask & TVIF_SELECTEDIMAGE) item->iSelectedImage = n->selected_image;
  // Real kids outweigh the flag the caller set.
  if (item->mask & TVIF_CHILDREN) item->cChildren = n->kids.empty() ? n->children_flag : 1;
  return TRUE;
}

LRESULT SetItem(HWND h, Tree& t, const TVITEMW* item) {
  Node* n = item ? Find(t, IdOf(item->hItem)) : nullptr;
  if (!n) return FALSE;
  if (item->mask & TVIF_TEXT) {
    // Refused before any field has been changed, so a failed call leaves the item as it was.
    if (item->pszText == LPSTR_TEXTCALLBACKW) return FALSE;
    n->text = item->pszText ? item->pszText : u"";
  }
  if (item->mask & TVIF_PARAM) n->param = item->lParam;
  if (item->mask & TVIF_IMAGE) n->image = item->iImage;
  if (item->mask & TVIF_SELECTEDIMAGE) n->selected_image = item->iSelectedImage;
  if (item->mask & TVIF_CHILDREN) n->children_flag = item->cChildren;
  // Selection goes through TVM_SELECTITEM; expansion through TVM_EXPAND.
  const UINT settable = item->stateMask & ~(TVIS_SELECTED | TVIS_EXPANDED);
  // Bits outside settable keep their value: with a stateMask of TVIS_BOLD | TVIS_SELECTED, just
  // the bold bit is replaced.
  if (item->mask & TVIF_STATE) n->state = (n->state & ~settable) | (item->state & settable);
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

// The right end of the widest row shown: how wide the tree is.
int ContentWidth(HWND h, Tree& t) {
  // Measures the rows that are not hidden by a collapsed item, so the width changes as items open
  // and close.
  int widest = 0;
  for (const Row& row : Visible(t))
    widest = std::max(widest, IndentOf(h, t, row.depth) + ImageRoom(t) + controls::TextWidth(h, t.font, t.nodes[row.id].text) + 4);
  return widest;
}
int LastLeft(HWND h, Tree& t) { return std::max(0, ContentWidth(h, t) - scroll::ClientWidth(h)); }

// The vertical bar follows the rows shown (the expanded items) and the
// first of them, the horizontal one the widest row and the first pixel
// shown (unless TVS_NOSCROLL). Each bar's coming or going narrows the
// other's page, so once more after.
void SyncBar(HWND h, Tree& t) {
  // Setting a bar can resize the client area and send messages back to this window, whose
  // procedure calls SyncBar again; the flag stops that recursion.
  if (t.syncing || (StyleOf(h) & TVS_NOSCROLL)) return;
  t.syncing = true;
  for (int round = 0; round < 2; ++round) {
    const int count = int(Visible(t).size()), page = PageRows(h, t), width = scroll::ClientWidth(h);
    t.top = std::clamp(t.top, 0, std::max(0, count - page));
    t.left = std::clamp(t.left, 0, LastLeft(h, t));
    scroll::SetRowBar(h, count, page, t.top, false);
    scroll::SetPixelBar(h, ContentWidth(h, t), scroll::ClientWidth(h), t.left);
    // If neither bar changed the other's room, a second round would find the same values.
    if (PageRows(h, t) == page && scroll::ClientWidth(h) == width) break;
  }
  t.syncing = false;
}

LRESULT TreeViewMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace

LRESULT CALLBACK TreeViewProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  const LRESULT answer = TreeViewMessage(h, msg, wp, lp);
  // Handlers merely change top, left or the items; the bars catch up here. The state is fetched
  // again because the handler may have destroyed the window. Painting changes none of those values
  // and is left out.
  if (msg != WM_NCDESTROY && msg != WM_NCCREATE && msg != WM_PAINT && msg != WM_NCPAINT)
    if (Tree* t = TreeOf(h)) SyncBar(h, *t);
  return answer;
}

namespace {

LRESULT OnNcDestroy(HWND h, Tree&, WPARAM wp, LPARAM lp) {
  // From here on TreeOf gives null, which is how code further up the stack that notified the
  // parent learns that the tree is gone.
  controls::Detach<Tree>(h);
  return DefWindowProcW(h, WM_NCDESTROY, wp, lp);
}

LRESULT OnGetDialogCode(HWND, Tree&, WPARAM, LPARAM) { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

LRESULT OnSetFont(HWND h, Tree& t, WPARAM wp, LPARAM lp) {
  // The font stays the caller's; the tree just keeps the handle.
  t.font = reinterpret_cast<HFONT>(wp);
  if (lp) InvalidateRect(h, nullptr, TRUE);
  return 0;
}

LRESULT OnGetFont(HWND, Tree& t, WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(t.font); }

LRESULT OnPaint(HWND h, Tree& t, WPARAM, LPARAM) {
  Paint(h, t);
  return 0;
}

LRESULT OnEraseBackground(HWND, Tree&, WPARAM, LPARAM) { return 1; }

LRESULT OnFocusChange(HWND h, Tree&, UINT code) {
  // The highlight depends on the focus, so both gaining and losing it need a repaint. The
  // notification comes last because the parent may destroy the tree in it.
  InvalidateRect(h, nullptr, TRUE);
  NMHDR header{};
  NotifyParent(h, code, &header);
  return 0;
}

LRESULT OnSetFocus(HWND h, Tree& t, WPARAM, LPARAM) { return OnFocusChange(h, t, NM_SETFOCUS); }

LRESULT OnKillFocus(HWND h, Tree& t, WPARAM, LPARAM) { return OnFocusChange(h, t, NM_KILLFOCUS); }

// Taking the focus may run the parent's code, which may destroy the tree.
LRESULT OnLeftButtonDown(HWND h, Tree&, WPARAM, LPARAM lp) {
  if (GetFocus() != h) SetFocus(h);
  Tree* t = TreeOf(h);
  if (t == nullptr) return 0;
  const TreeHit hit = HitTest(h, *t, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
  // Set before Expand or Select, after which t may no longer be valid. It is set for a press on
  // empty space as well, so the release sends NM_CLICK there too.
  t->clicked = true;
  if (hit.flags == TVHT_ONITEMBUTTON) {
    Expand(h, hit.id, TVE_TOGGLE, true);
  } else if (hit.flags & (TVHT_ONITEMLABEL | TVHT_ONITEMICON)) {
    Select(h, hit.id, TVC_BYMOUSE);
  }
  return 0;
}

LRESULT OnLeftButtonUp(HWND h, Tree& t, WPARAM, LPARAM) {
  if (t.clicked) {
    // Cleared before the notification, as t may be gone after it.
    t.clicked = false;
    NMHDR header{};
    NotifyParent(h, NM_CLICK, &header);
  }
  return 0;
}

// Unless the parent handles it, a double click opens or closes the item.
LRESULT OnLeftButtonDoubleClick(HWND h, Tree&, WPARAM, LPARAM lp) {
  NMHDR header{};
  if (NotifyParent(h, NM_DBLCLK, &header)) return 0;
  Tree* t = TreeOf(h);
  if (t == nullptr) return 0;
  // The hit test waits until the parent has answered, since its code may have changed the items.
  const TreeHit hit = HitTest(h, *t, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
  if (hit.flags & (TVHT_ONITEMLABEL | TVHT_ONITEMICON)) Expand(h, hit.id, TVE_TOGGLE, true);
  return 0;
}

LRESULT OnKeyDown(HWND h, Tree&, WPARAM wp, LPARAM) {
  TreeKeyDown(h, wp);
  return 0;
}

LRESULT OnVerticalScroll(HWND h, Tree& t, WPARAM wp, LPARAM) {
  const int page = PageRows(h, t);
  // The last first row that still fills the page: 20 rows with a page of 6 give 14.
  const int last = std::max(0, int(Visible(t).size()) - page);
  t.top = scroll::Scrolled(LOWORD(wp), t.top, 1, std::max(1, page - 1), HIWORD(wp), last);
  InvalidateRect(h, nullptr, TRUE);
  return 0;
}

LRESULT OnHorizontalScroll(HWND h, Tree& t, WPARAM wp, LPARAM) {
  // A horizontal line step is the width of an "x" in the tree's font, at least one pixel so that
  // the arrows still move.
  const int line = std::max(1, controls::TextWidth(h, t.font, u"x"));
  t.left = scroll::Scrolled(LOWORD(wp), t.left, line, scroll::ClientWidth(h), HIWORD(wp), LastLeft(h, t));
  InvalidateRect(h, nullptr, TRUE);
  return 0;
}

LRESULT OnMouseWheel(HWND h, Tree& t, WPARAM wp, LPARAM) {
  // Gives 0 while the turn gathered in t.wheel is too small for a line.
  const int lines = scroll::WheelLines(wp, &t.wheel);
  if (!lines) return 0;
  t.top = std::clamp(t.top + lines, 0, std::max(0, int(Visible(t).size()) - PageRows(h, t)));
  InvalidateRect(h, nullptr, TRUE);
  return 0;
}

LRESULT OnInsertItem(HWND h, Tree& t, WPARAM, LPARAM lp) {
  const auto* in = reinterpret_cast<const TVINSERTSTRUCTW*>(lp);
  return in ? LRESULT(Insert(h, t, *in)) : 0;
}

LRESULT OnDeleteItem(HWND h, Tree&, WPARAM, LPARAM lp) { return Delete(h, reinterpret_cast<HTREEITEM>(lp)); }

LRESULT OnExpand(HWND h, Tree&, WPARAM wp, LPARAM lp) {
  // Passing false marks this as the program's request, which stops notifying once the item has
  // been open.
  return Expand(h, IdOf(reinterpret_cast<HTREEITEM>(lp)), UINT(wp), false);
}

LRESULT OnSelectItem(HWND h, Tree& t, WPARAM wp, LPARAM lp) {
  // A null item clears the selection.
  if (wp == TVGN_CARET) return Select(h, IdOf(reinterpret_cast<HTREEITEM>(lp)), TVC_UNKNOWN);
  if (wp == TVGN_FIRSTVISIBLE) {
    const Id id = IdOf(reinterpret_cast<HTREEITEM>(lp));
    if (!Find(t, id)) return FALSE;
    EnsureVisible(h, t, id);
    // Asks for the item as the first row, after EnsureVisible has opened its ancestors. SyncBar
    // then limits this unless TVS_NOSCROLL is set: row 18 of 20 with a page of 6 ends with top at
    // 14.
    t.top = std::max(0, RowOf(Visible(t), id));
    return TRUE;
  }
  return FALSE;
}

LRESULT OnGetNextItem(HWND, Tree& t, WPARAM wp, LPARAM lp) {
  return LRESULT(Next(t, IdOf(reinterpret_cast<HTREEITEM>(lp)), UINT(wp)));
}

LRESULT OnGetCount(HWND, Tree& t, WPARAM, LPARAM) { return LRESULT(t.nodes.size()); }

LRESULT OnGetImageList(HWND, Tree& t, WPARAM wp, LPARAM) {
  return wp == TVSIL_NORMAL ? reinterpret_cast<LRESULT>(t.images) : 0;
}

LRESULT OnSetImageList(HWND h, Tree& t, WPARAM wp, LPARAM lp) {
  if (wp != TVSIL_NORMAL) return 0;
  // The previous list goes back to the caller, who still owns it; the tree destroys neither.
  HIMAGELIST old = std::exchange(t.images, reinterpret_cast<HIMAGELIST>(lp));
  InvalidateRect(h, nullptr, TRUE);
  return reinterpret_cast<LRESULT>(old);
}

LRESULT OnGetIndent(HWND, Tree& t, WPARAM, LPARAM) { return t.indent; }

LRESULT OnSetIndent(HWND h, Tree& t, WPARAM wp, LPARAM) {
  // Smaller indents would leave too little room for the button.
  t.indent = std::max(int(wp), 8);
  InvalidateRect(h, nullptr, TRUE);
  return 0;
}

LRESULT OnGetVisibleCount(HWND h, Tree& t, WPARAM, LPARAM) { return PageRows(h, t); }

LRESULT OnEnsureVisible(HWND h, Tree& t, WPARAM, LPARAM lp) {
  const Id id = IdOf(reinterpret_cast<HTREEITEM>(lp));
  if (!Find(t, id)) return FALSE;
  EnsureVisible(h, t, id);
  return TRUE;
}

LRESULT OnGetItemRect(HWND h, Tree& t, WPARAM wp, LPARAM lp) {
  auto* r = reinterpret_cast<RECT*>(lp);
  if (!r) return FALSE;
  // The caller puts the item into the rectangle's first bytes.
  HTREEITEM item;
  // Copied bytewise because a RECT is neither typed nor necessarily aligned as a handle. It must
  // be read before the result overwrites it.
  std::memcpy(&item, r, sizeof item);
  const Id id = IdOf(item);
  // A hidden item fails like an unknown one, and the caller's rectangle stays untouched.
  if (!Find(t, id) || RowOf(Visible(t), id) < 0) return FALSE;
  *r = ItemRect(h, t, id, wp != 0);
  return TRUE;
}

LRESULT OnHitTest(HWND h, Tree& t, WPARAM, LPARAM lp) {
  auto* info = reinterpret_cast<TVHITTESTINFO*>(lp);
  if (!info) return 0;
  const TreeHit hit = HitTest(h, t, info->pt);
  info->flags = hit.flags;
  // Points beside the text or in the indent still name their row's item; just the area without
  // rows gives none.
  info->hItem = hit.flags == TVHT_NOWHERE ? nullptr : Handle(hit.id);
  return reinterpret_cast<LRESULT>(info->hItem);
}

LRESULT OnGetItemState(HWND, Tree& t, WPARAM wp, LPARAM lp) {
  const Node* n = Find(t, IdOf(reinterpret_cast<HTREEITEM>(wp)));
  return n ? LRESULT(n->state & UINT(lp)) : 0;
}

LRESULT OnGetItem(HWND, Tree& t, WPARAM, LPARAM lp) { return GetItem(t, reinterpret_cast<TVITEMW*>(lp)); }

LRESULT OnSetItem(HWND h, Tree& t, WPARAM, LPARAM lp) { return SetItem(h, t, reinterpret_cast<const TVITEMW*>(lp)); }

// Messages not listed here go to DefWindowProcW. Handlers receive the Tree by reference, which
// holds until they notify the parent.
constexpr MessageHandler<Tree> kTreeMessages[] = {
    {WM_NCDESTROY, OnNcDestroy},
    {WM_GETDLGCODE, OnGetDialogCode},
    {WM_SETFONT, OnSetFont},
    {WM_GETFONT, OnGetFont},
    {WM_PAINT, OnPaint},
    {WM_ERASEBKGND, OnEraseBackground},
    {WM_SETFOCUS, OnSetFocus},
    {WM_KILLFOCUS, OnKillFocus},
    {WM_LBUTTONDOWN, OnLeftButtonDown},
    {WM_LBUTTONUP, OnLeftButtonUp},
    {WM_LBUTTONDBLCLK, OnLeftButtonDoubleClick},
    {WM_KEYDOWN, OnKeyDown},
    {WM_VSCROLL, OnVerticalScroll},
    {WM_HSCROLL, OnHorizontalScroll},
    {WM_MOUSEWHEEL, OnMouseWheel},
    {TVM_INSERTITEMW, OnInsertItem},
    {TVM_DELETEITEM, OnDeleteItem},
    {TVM_EXPAND, OnExpand},
    {TVM_SELECTITEM, OnSelectItem},
    {TVM_GETNEXTITEM, OnGetNextItem},
    {TVM_GETCOUNT, OnGetCount},
    {TVM_GETIMAGELIST, OnGetImageList},
    {TVM_SETIMAGELIST, OnSetImageList},
    {TVM_GETINDENT, OnGetIndent},
    {TVM_SETINDENT, OnSetIndent},
    {TVM_GETVISIBLECOUNT, OnGetVisibleCount},
    {TVM_ENSUREVISIBLE, OnEnsureVisible},
    {TVM_GETITEMRECT, OnGetItemRect},
    {TVM_HITTEST, OnHitTest},
    {TVM_GETITEMSTATE, OnGetItemState},
    {TVM_GETITEMW, OnGetItem},
    {TVM_SETITEMW, OnSetItem},
};

LRESULT TreeViewMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    // Attached before the default handling, so the messages that follow find their state.
    controls::Attach<Tree>(h);
    return DefWindowProcW(h, msg, wp, lp);
  }
  Tree* t = TreeOf(h);
  const auto handle = HandlerOf(kTreeMessages, msg);
  // Messages that arrive before WM_NCCREATE or after WM_NCDESTROY have no tree to work on.
  if (!t || !handle) return DefWindowProcW(h, msg, wp, lp);
  return handle(h, *t, wp, lp);
}

}  // namespace
}  // namespace velwin::commctrl
