#pragma once
// One entry of a description parse tree.
#include <string>

namespace Qvpf {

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
};

}  // namespace Qvpf
