#include "description/dxd/reader/parse_node.h"

#include <vector>

namespace Qvpf {

CParseNode::~CParseNode() {
  if (parent && parent->first_child == this) parent->first_child = nullptr;
  // Taken apart without recursion: deep or long descriptions must not
  // exhaust the stack.
  std::vector<CParseNode*> doomed;
  if (first_child) doomed.push_back(first_child);
  if (!prev) {
    if (next) doomed.push_back(next);
  } else {
    prev->next = next;
    if (next) next->prev = prev;
  }
  while (!doomed.empty()) {
    CParseNode* node = doomed.back();
    doomed.pop_back();
    if (node->first_child) doomed.push_back(node->first_child);
    if (node->next) doomed.push_back(node->next);
    node->parent = node->first_child = node->prev = node->next = nullptr;
    delete node;
  }
}

}  // namespace Qvpf
