#pragma once
// A program or library the description names lives in the driver's or the
// description's folder: its name is a bare file name, never a path that
// reaches elsewhere.
#include <string_view>

namespace Qvpf {

inline bool IsBareFileName(std::string_view name) {
  return !name.empty() && name.find_first_of("\\/:") == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

}  // namespace Qvpf
