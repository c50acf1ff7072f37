#pragma once
// A name in a fixed field of a DeviceCapabilities answer: cut to the field,
// always terminated, the rest of the field zero.
#include <algorithm>
#include <string_view>

namespace Qvpf {

inline void CopyNameField(std::u16string_view name, char16_t* field, size_t chars) {
  const size_t n = std::min(name.size(), chars - 1);
  std::copy_n(name.data(), n, field);
  std::fill(field + n, field + chars, u'\0');
}

}  // namespace Qvpf
