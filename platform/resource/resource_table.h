#pragma once
// Reading a compiled resource table (layout in resource_format.h). The table
// comes from whatever library a description file names, so every offset and
// length is checked before use. Exported for the tests and the fuzz target.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "velwin/win_types.h"

namespace velwin::resource {

// A resource type or name: an integer id or a string (kept upper-case, as
// names are compared without regard to case).
struct Key {
  bool is_string = false;
  uint16_t id = 0;
  std::u16string name;

  // Whether the key is what a caller asks for with an integer resource
  // (MAKEINTRESOURCE), "#123" or a name.
  VELWIN_EXPORT bool Matches(LPCWSTR wanted) const;
};

struct Entry {
  Key type;
  Key name;
  uint16_t language = 0;
  const uint8_t* data = nullptr;
  uint32_t size = 0;
};

struct Table {
  std::vector<Entry> entries;
};

// ERROR_SUCCESS with the entries, or ERROR_INVALID_DATA for anything
// malformed (the table then stays empty).
VELWIN_EXPORT DWORD ParseTable(std::span<const uint8_t> bytes, Table* table);

// String `index` (0 to 15) of an RT_STRING block: false when the block is
// too short to hold it. An absent string has length 0.
VELWIN_EXPORT bool StringInBlock(std::span<const uint8_t> block, unsigned index, const WCHAR** text, size_t* length);

}  // namespace velwin::resource
