#pragma once
// String values of the registry as the fax library reads them: refused, not
// cut, when longer than the field that takes them.
#include <optional>
#include <string>

#include "velwin/registry.h"

namespace fax {

// The REG_SZ (or REG_EXPAND_SZ) value of at most `limit` characters;
// nothing when it is missing, empty, of another type or longer.
std::optional<std::u16string> ReadStringValue(HKEY key, const char16_t* name, size_t limit);
// The same for a value of the key `path` under `root`.
std::optional<std::u16string> ReadStringValue(HKEY root, const std::u16string& path, const char16_t* name,
                                              size_t limit);

}  // namespace fax
