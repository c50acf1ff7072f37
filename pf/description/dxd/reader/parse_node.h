#pragma once
// One entry of a description parse tree.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace Qvpf {

class CParseNode;

// What the reader keeps on the first node of a list while it builds it: the
// last node, and the entries by key and by key and value in the order of
// the list, so that appending and finding an entry do not walk the level.
struct CParseLevelIndex {
  struct PairHash {
    size_t operator()(const std::pair<std::string, std::string>& p) const {
      return std::hash<std::string>()(p.first) * 31 + std::hash<std::string>()(p.second);
    }
  };
  CParseNode* last = nullptr;
  uint64_t next_ordinal = 1;
  std::unordered_map<std::string, std::map<uint64_t, CParseNode*>> by_key;
  std::unordered_map<std::pair<std::string, std::string>, std::map<uint64_t, CParseNode*>, PairHash> by_key_value;
};

// The first node of every child list (and the root) is an empty
// placeholder; the real entries of a level are its following siblings.
class CParseNode {
 public:
  CParseNode() = default;
  CParseNode(const CParseNode&) = delete;
  CParseNode& operator=(const CParseNode&) = delete;
  // Destroys the child list and clears the parent's link to this node; a
  // node that heads its list takes its following siblings with it.
  virtual ~CParseNode();

  virtual CParseNode* GetFirstChild() const { return first_child; }
  virtual CParseNode* GetNext() const { return next; }
  virtual const std::string& GetKey() const { return key; }
  virtual const std::string& GetValue() const { return value; }

  CParseNode* parent = nullptr;  // set on the first node of a list only
  CParseNode* first_child = nullptr;
  CParseNode* prev = nullptr;
  CParseNode* next = nullptr;
  std::string value;
  std::string key;  // with its trailing ':'

  // Kept by the reader: the first node of this node's list, the node's
  // place in it (0 for the first), and on the first node the list's index.
  CParseNode* list_head = nullptr;
  uint64_t ordinal = 0;
  std::unique_ptr<CParseLevelIndex> index;
};

}  // namespace Qvpf
