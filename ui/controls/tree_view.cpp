// The tree view and its nodes: the hierarchy from the layout, the items
// inserted parents first, siblings in layout order.
#include "tree_view.h"

#include "description/text/string_convert.h"

namespace Qvpf {

// Builds node objects from the layout and, in a separate step, inserts them as items of one tree
// window. Initialize and AddChildren call each other down the layout, and each parent owns the
// children it keeps. OnActivate then walks the kept nodes. Refresh repeats both steps, but only
// for a class whose GetChangeFlags answers non-zero.
CNodeItem::~CNodeItem() { DeleteChildren(); }

bool CNodeItem::Initialize(CToolTip*) {
  // A node has no display info of its own.
  text_ = GetText();
  std::string feature;
  const bool bound = data_->GetFeature(name_, &feature) && !feature.empty();
  const bool available = bound && IsFeatureAvailable();
  // A node with an unavailable feature is not descended into, so its whole branch goes. A heading
  // needs its children first, because they decide whether it stays.
  if (!bound || available) AddChildren();
  return available || !children_.empty();
}

void CNodeItem::AddChildren() {
  std::vector<std::string> names;
  if (!data_->EnumLayout(name_, &names, true)) return;
  for (const std::string& name : names) {
    if (data_->GetLayoutTypeID(name) != 30) continue;
    auto child = std::make_unique<CNodeItem>(context_, data_, dialog_, name, 3);
    // Must precede Initialize, which already creates the next level and passes this handle on.
    child->SetTreeWindow(tree_);
    if (child->Initialize(nullptr)) children_.push_back(std::move(child));
  }
}

std::u16string CNodeItem::GetText() {
  std::string feature;
  std::u16string text;
  if (data_->GetFeature(name_, &feature) && !feature.empty()) {
    if (!data_->GetFeatureDisplayName(feature, &text)) return std::u16string();
  } else {
    std::u16string module;
    UINT id = 0;
    if (!data_->GetResource(name_, "Name", &module, &id) || !id || !data_->LoadString(module, id, &text))
      return std::u16string();
  }
  return RemoveMnemonics(DecorateTitleText(text));
}

HTREEITEM CNodeItem::InsertIntoTree(HTREEITEM parent) {
  TVINSERTSTRUCTW in{};
  in.hParent = parent;
  in.hInsertAfter = TVI_LAST;
  in.item.mask = TVIF_TEXT;
  in.item.pszText = text_.data();
  in.item.cchTextMax = int(text_.size());
  item_ = reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&in)));
  // item_ has to be set by now, since the children are inserted below it.
  for (auto& child : children_) child->InsertIntoTree(item_);
  return item_;
}

bool CTreeView::Initialize(CToolTip* tooltip) {
  // The nodes copy this handle as AddChildren creates them, so it comes first.
  SetTreeWindow(window_);
  std::string feature;
  if (tooltip && tree_ && data_->GetFeature(name_, &feature) && !feature.empty()) tooltip->AddTool(tree_);
  AddChildren();
  if (!children_.empty()) return true;
  SetDisplayState(kDisplayHidden, nullptr);
  return false;
}

LRESULT CTreeView::OnActivate(CMsgInfo*) {
  // Every activation inserts the whole tree; nothing is removed first.
  for (auto& child : children_) child->InsertIntoTree(TVI_ROOT);
  return 1;
}

LRESULT CTreeView::Refresh(CMsgInfo* record) {
  if (!GetChangeFlags()) return 0;
  DeleteChildren();
  // OnActivate only appends, so old items left here would show beside the new ones.
  SendMessageW(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  AddChildren();
  if (children_.empty()) SetDisplayState(kDisplayHidden, nullptr);
  OnActivate(record);
  return 0;
}

}  // namespace Qvpf
