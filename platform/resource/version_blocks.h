#pragma once
// The blocks of a version resource (VS_VERSIONINFO and its children):
// length, value length, type, key, value and children, each at a 32-bit
// offset from the resource's start.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "velwin/export.h"

namespace velwin::resource {

struct VersionBlock {
  size_t at = 0, end = 0;  // offsets from the resource's start
  uint16_t value_length = 0, type = 0;
  std::u16string key;
  size_t value = 0, value_bytes = 0;  // where the value starts and its bytes
  size_t children = 0;                // where the first child may start
};

// The block at offset at that must end by limit: a length of at least its
// header inside the limit, a terminated key and the value inside the block.
bool ReadVersionBlock(const uint8_t* base, size_t at, size_t limit, VersionBlock* out);
// The child at or after *at (aligned) inside the parent; *at moves past it.
bool NextChild(const uint8_t* base, const VersionBlock& parent, size_t* at, VersionBlock* child);
// Every block below block holds together (at most 16 levels).
bool VersionTreeValid(const uint8_t* base, const VersionBlock& block, int depth);
// A whole resource: its blocks hold together inside data, and the root's
// value is a VS_FIXEDFILEINFO with its signature.
VELWIN_EXPORT bool VersionResourceValid(std::span<const uint8_t> data);
// The block a path of keys names ("\" alone: the root) in a resource whose
// root length bounds it; false with ERROR_INVALID_DATA for a block that does
// not hold together on the way, ERROR_RESOURCE_TYPE_NOT_FOUND for a key not
// there.
bool FindVersionValue(const uint8_t* base, std::u16string_view path, VersionBlock* out);

}  // namespace velwin::resource
