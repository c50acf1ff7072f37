#pragma once
// Feature, option, attribute and keyword names compare as C strings; a
// missing name equals none.
#include <cstring>

namespace Qvpf {

inline bool NamesEqual(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

}  // namespace Qvpf
