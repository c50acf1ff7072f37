#include "description/layout/layout_handler.h"

#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "description/dxd/image/dxd_image.h"

namespace Qvpf {

CLayoutHandler::~CLayoutHandler() = default;

bool CLayoutHandler::Init(CDeviceDescription_PlugIn* description, IDeviceModelMgr* manager) {
  access_ = std::make_unique<CDXDLayoutAccess>(description);
  root_ = std::make_unique<CRootInterpreter>(access_.get(), manager);
  dialogs_ = std::make_unique<CDlgInterpreter>(access_.get(), manager);
  controls_ = std::make_unique<CCtrlInterpreter>(access_.get(), manager);
  BuildLayoutIndex();
  BuildHierarchy();
  return true;
}

// Level-1 items lie at the top; groups (level 2) may nest in one another,
// controls (level 3) lie in any item, controls included. The first item
// of a name wins: level 1 before 2 before 3, table order before
// description order.
void CLayoutHandler::BuildLayoutIndex() {
  index_.clear();
  std::vector<std::unique_ptr<CLayoutInfo>> list;
  std::unordered_set<uint32_t> seen;
  auto collect = [&](const CLayoutInfo* parent, uint32_t level) {
    const DxdNodeRef* under = parent ? &parent->Node() : nullptr;
    for (const LayoutTypeRow& row : LayoutTypeTable) {
      if (row.level != level) continue;
      std::vector<DxdNodeRef> nodes;
      access_->FindNodes(under, row.keyword, &nodes);
      for (const DxdNodeRef& node : nodes) {
        // Entries are found by value: a repeated name gives the first entry
        // again, which is already listed.
        if (!seen.insert(node.node).second) continue;
        std::string name;
        access_->GetNodeText(node, &name);
        list.push_back(std::make_unique<CLayoutInfo>(node, parent, &row, std::move(name)));
      }
    }
  };
  collect(nullptr, 1);
  for (size_t i = 0; i < list.size(); ++i) collect(list[i].get(), 2);
  for (size_t i = 0; i < list.size(); ++i) collect(list[i].get(), 3);
  for (const auto& item : list) index_.try_emplace(item->GetName(), item.get());
  items_ = std::move(list);
}

void CLayoutHandler::BuildHierarchy() {
  if (!hierarchy_.empty()) return;
  const std::pair<const char*, uint32_t> sheets[] = {{"DOCPROP", 1}, {"DEVPROP", 2}};
  for (const auto& [value, kind] : sheets) {
    DxdNodeRef block;
    if (access_->FindNodeByValue(nullptr, "*LayoutHierarchy:", value, &block))
      hierarchyCount_ += static_cast<size_t>(WalkHierarchy(block, kind, "Root", 0));
  }
}

int CLayoutHandler::WalkHierarchy(const DxdNodeRef& node, uint32_t kind, const std::string& parent, int depth) {
  std::list<DxdNodeRef> entries;
  access_->FindLayoutNodes(&node, 1, &entries, false);
  int count = 0;
  std::unordered_set<uint32_t> walked;
  for (const DxdNodeRef& entry : entries) {
    // A repeated name finds the first entry again: one record is enough.
    if (!walked.insert(entry.node).second) continue;
    std::string name;
    access_->GetNodeText(entry, &name);
    hierarchy_.push_back(LayoutHierarchyItem{name, parent, kind});
    ++count;
    if (depth < kDxdMaxBlockDepth) count += WalkHierarchy(entry, kind, name, depth + 1);
  }
  return count;
}

// Depth first in record order, a name's items below every place of the
// name. Records link by name, so a name can come back under itself: one
// already on the current path is listed but not walked again. Names that
// fan out level by level would make the listing grow exponentially: past
// kMaxHierarchyListing names a name whose items were walked before is not
// walked again, which ends the walk within that many names plus twice the
// records and still lists every name below the parent.
void CLayoutHandler::CollectHierarchyChildren(const std::string& parent, std::vector<std::string>* out) {
  std::unordered_map<std::string, std::vector<const LayoutHierarchyItem*>> children;
  for (const LayoutHierarchyItem& item : hierarchy_) children[item.parent].push_back(&item);
  static const std::vector<const LayoutHierarchyItem*> kNone;
  auto below = [&](const std::string& name) -> const std::vector<const LayoutHierarchyItem*>* {
    auto it = children.find(name);
    return it == children.end() ? &kNone : &it->second;
  };
  struct Frame {
    const std::vector<const LayoutHierarchyItem*>* items;
    size_t next;
    const std::string* name;
  };
  std::unordered_set<std::string> onPath{parent};
  std::unordered_set<std::string> walked{parent};
  std::vector<Frame> stack{{below(parent), 0, &parent}};
  size_t listed = 0;
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next == frame.items->size()) {
      onPath.erase(*frame.name);
      stack.pop_back();
      continue;
    }
    const LayoutHierarchyItem* item = (*frame.items)[frame.next++];
    out->push_back(item->name);
    ++listed;
    if (onPath.contains(item->name)) continue;
    if (!walked.insert(item->name).second && listed >= kMaxHierarchyListing) continue;
    onPath.insert(item->name);
    stack.push_back(Frame{below(item->name), 0, &item->name});
  }
}

bool CLayoutHandler::EnumHierarchy(const std::string& parent, std::vector<std::string>* out, bool sort) {
  CollectHierarchyChildren(parent, out);
  if (sort) SortUnique(out);
  return true;
}

std::pair<const CLayoutInfo*, CDXDInterpreter*> CLayoutHandler::GetInterpreter(const std::string& name) {
  auto it = index_.find(name);
  if (it != index_.end()) {
    for (CDXDInterpreter* interpreter : {static_cast<CDXDInterpreter*>(root_.get()),
                                         static_cast<CDXDInterpreter*>(dialogs_.get()),
                                         static_cast<CDXDInterpreter*>(controls_.get())}) {
      if (interpreter && interpreter->Accepts(*it->second)) return {it->second, interpreter};
    }
  }
  throw CLayoutNameError("CLayoutHandler::GetInterpreter()", name);
}

bool CLayoutHandler::GetResourceModules(std::vector<std::string>* out) {
  return root_ && root_->GetResourceModules(out);
}
bool CLayoutHandler::GetDefaultResourceDlls(const std::string& kind, std::u16string* out) {
  return root_ && root_->GetDefaultResourceDlls(kind, out);
}
bool CLayoutHandler::EnumTopLevels(const std::string& which, std::vector<std::string>* out) {
  if (!root_) return false;
  return root_->EnumTopLevels(which, out);
}
bool CLayoutHandler::EnumTabs(const std::string& which, std::vector<std::string>* out) {
  if (!root_) return false;
  return root_->EnumTabs(which, out);
}

bool CLayoutHandler::EnumLayout(const std::string& name, std::vector<std::string>* out, bool descriptionOrder) {
  auto [item, interpreter] = GetInterpreter(name);
  return interpreter->EnumChildren(*item, out, descriptionOrder);
}

bool CLayoutHandler::GetResource(const std::string& name, const std::string& attribute, std::u16string* module,
                                 UINT* id) {
  auto [item, interpreter] = GetInterpreter(name);
  return interpreter->GetResource(*item, attribute, module, id);
}

bool CLayoutHandler::GetFeature(const std::string& name, std::string* out) {
  auto [item, interpreter] = GetInterpreter(name);
  return interpreter->GetFeature(*item, out);
}

bool CLayoutHandler::GetFeatures(const std::string& name, std::vector<std::string>* out) {
  auto [item, interpreter] = GetInterpreter(name);
  return interpreter->GetFeatures(*item, out);
}

DWORD CLayoutHandler::GetLayoutTypeID(const std::string& name) {
  auto it = index_.find(name);
  if (it == index_.end()) throw CLayoutNameError("CLayoutHandler::GetLayoutTypeID()", name);
  return it->second->GetType()->type;
}

void CLayoutHandler::GetLayoutAttrID(std::string* out, const std::string& keyword, const std::string& name) {
  auto [item, interpreter] = GetInterpreter(name);
  interpreter->GetAttribute(out, keyword, *item);
}

DWORD CLayoutHandler::GetLayoutLevel(const std::string& name) {
  auto [item, interpreter] = GetInterpreter(name);
  return interpreter->GetNestingDepth(*item);
}

}  // namespace Qvpf
