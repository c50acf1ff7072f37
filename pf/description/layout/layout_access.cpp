#include "description/layout/layout_access.h"

#include <algorithm>

namespace Qvpf {

namespace {

bool Chosen(const LayoutTypeRow& row, uint32_t level, bool deeper) {
  return row.level == level || (deeper && row.level > level);
}

}  // namespace

int CDXDLayoutAccess::FindLayoutNodes(const DxdNodeRef* parent, uint32_t level, std::list<DxdNodeRef>* out,
                                      bool deeper) {
  int count = 0;
  for (const LayoutTypeRow& row : LayoutTypeTable) {
    if (Chosen(row, level, deeper)) count += FindNodes(parent, row.keyword, out);
  }
  return count;
}

bool CDXDLayoutAccess::EnumLayoutNames(const DxdNodeRef* parent, uint32_t level, std::vector<std::string>* out,
                                       bool deeper, bool descriptionOrder) {
  if (!descriptionOrder) {
    for (const LayoutTypeRow& row : LayoutTypeTable) {
      if (Chosen(row, level, deeper)) GetValues(parent, row.keyword, out);
    }
    return true;
  }
  // Entries of one block are numbered in description order. Taking the
  // chosen entries themselves (not every entry whose value is among their
  // names) keeps out a non-layout entry whose value happens to equal a name.
  std::vector<DxdNodeRef> nodes;
  if (!Description()) return true;
  for (const LayoutTypeRow& row : LayoutTypeTable) {
    if (Chosen(row, level, deeper)) Description()->FindAllNodes(parent, row.keyword, &nodes);
  }
  std::sort(nodes.begin(), nodes.end(), [](const DxdNodeRef& a, const DxdNodeRef& b) { return a.node < b.node; });
  nodes.erase(std::unique(nodes.begin(), nodes.end(), SameNode), nodes.end());
  for (const DxdNodeRef& node : nodes) {
    std::string name;
    if (GetNodeText(node, &name)) out->push_back(std::move(name));
  }
  return true;
}

}  // namespace Qvpf
