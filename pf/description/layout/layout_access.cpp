/*
 * Turns a nesting level into keyword lookups: both methods walk LayoutTypeTable, pick rows through
 * Chosen and hand each keyword to the inherited FindNodes or GetValues. Results are added to the
 * caller's container, in table order unless description order is asked for.
 */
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
    // With level 1 and deeper set, "*Menu:" and "*Tree:" are looked up twice, as each has a row at
    // level 1 and at level 2.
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
  // Description order: every entry of the block in turn, kept when its
  // value is one of the chosen names.
  std::vector<std::string> chosen;
  for (const LayoutTypeRow& row : LayoutTypeTable) {
    if (Chosen(row, level, deeper)) GetValues(parent, row.keyword, &chosen);
  }
  // The binary search below needs sorted names; repeats among them do not change its answer.
  std::sort(chosen.begin(), chosen.end());
  std::vector<std::string> values;
  GetValues(parent, "*", &values, true);
  for (std::string& value : values) {
    if (std::binary_search(chosen.begin(), chosen.end(), value)) out->push_back(std::move(value));
  }
  return true;
}

}  // namespace Qvpf
