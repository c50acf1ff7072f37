#pragma once
// What a lookup by item name throws for a name that no layout item has: the
// standard invalid-argument exception with the operation's text, carrying
// the name so that whoever catches it can say which item is missing.
#include <stdexcept>
#include <string>

namespace Qvpf {

class CLayoutNameError : public std::invalid_argument {
 public:
  CLayoutNameError(const char* operation, std::string name)
      : std::invalid_argument(operation), name_(std::move(name)) {}
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

}  // namespace Qvpf
