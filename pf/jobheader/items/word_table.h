#pragma once
// Option keywords and the device words the items write for them.
#include <optional>
#include <span>
#include <string_view>

namespace Qvpf {

struct PjlWord {
  std::string_view option;
  std::string_view word;
};

// The word of the first row whose option matches exactly; none otherwise.
inline std::optional<std::string_view> FindPjlWord(std::span<const PjlWord> table, std::string_view option) {
  for (const PjlWord& row : table) {
    if (row.option == option) return row.word;
  }
  return std::nullopt;
}

}  // namespace Qvpf
