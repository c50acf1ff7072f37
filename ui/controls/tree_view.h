#pragma once
// A tree-view control whose hierarchy the layout declares: the tree's
// layout item has node items (layout type 30), each of which may have
// nodes of its own. A node has no window: it is one item of the tree
// window, bound to a feature or a plain heading. The tree is the root node.
#include <memory>
#include <string>
#include <vector>

#include "ctrl_base.h"
#include "velwin/commctrl.h"

namespace Qvpf {

class CNodeItem : public CCtrlBase {
 public:
  CNodeItem(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, UINT titleStringId)
      : CCtrlBase(context, data, dialog, std::move(name), titleStringId) {}
  ~CNodeItem() override;

  // Whether the node stays in the hierarchy: bound to an available
  // feature, or a heading with at least one node kept below it.
  bool Initialize(CToolTip* tooltip) override;

  // Inserts the node below `parent`, then its children below it.
  virtual HTREEITEM InsertIntoTree(HTREEITEM parent);
  // The kept nodes of the child layout items of type 30, in layout order.
  virtual void AddChildren();
  // The feature's display name, else the string the item's "Name" names,
  // without access-key marks.
  virtual std::u16string GetText();
  virtual void SetName(const std::u16string& text) { text_ = text; }
  virtual HWND GetTreeWindow() { return tree_; }
  virtual void SetTreeWindow(HWND window) { tree_ = window; }
  virtual std::vector<std::unique_ptr<CNodeItem>>& GetChildren() { return children_; }
  virtual void DeleteChildren() { children_.clear(); }
  virtual HTREEITEM GetTreeItem() { return item_; }

 protected:
  HTREEITEM item_ = nullptr;
  HWND tree_ = nullptr;
  std::u16string text_;
  std::vector<std::unique_ptr<CNodeItem>> children_;
};

class CTreeView : public CNodeItem {
 public:
  CTreeView(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name)
      : CNodeItem(context, data, dialog, std::move(name), 3) {}

  // False (and the tree hidden and disabled) when no node is kept.
  bool Initialize(CToolTip* tooltip) override;
  // Inserts every top-level node into the tree window; answers 1.
  LRESULT OnActivate(CMsgInfo* record) override;
  // Builds the hierarchy and the items again, when the change flags say so.
  LRESULT Refresh(CMsgInfo* record) override;
  // A plain tree never rebuilds itself.
  unsigned GetChangeFlags() override { return 0; }
};

}  // namespace Qvpf
