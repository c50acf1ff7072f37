#pragma once
// The readers explain every refusal through a text the caller shows.
#include <string>
#include <utility>

namespace pxl_testing {

// Sets the reason and answers false.
inline bool Refuse(std::string* why, std::string text) {
  *why = std::move(text);
  return false;
}

}  // namespace pxl_testing
