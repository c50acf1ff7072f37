/*
 * Turns the bytes of a compiled resource table into a list of entries, and answers the two
 * questions asked of them later: whether a key matches a requested type or name, and where one
 * string lies in a string block. Parsing checks each offset and size before use, so lookups can
 * rely on the entries. Their data pointers still point into the parsed bytes, which must outlive
 * the table. Key names are copied.
 */
#include "resource/resource_table.h"

#include <cstring>

#include "resource/resource_format.h"
#include "velwin/utf.h"
#include "velwin/win_error.h"

namespace velwin::resource {
namespace {

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Subtracting from total, after offset is known to be within it, avoids a sum that could wrap.
bool InBounds(uint64_t offset, uint64_t size, uint64_t total) { return offset <= total && size <= total - offset; }

// An id (16 bits) or the offset of a counted string.
bool ReadKey(std::span<const uint8_t> table, uint32_t value, bool is_string, Key* key) {
  key->is_string = is_string;
  if (!is_string) {
    if (value > 0xFFFF) return false;
    key->id = static_cast<uint16_t>(value);
    return true;
  }
  if (value % 2 != 0 || !InBounds(value, 2, table.size())) return false;
  const uint16_t length = U16(table.data() + value);
  // The 64-bit constants keep an offset near the top of 32 bits from wrapping to a small one.
  if (length == 0 || !InBounds(value + 2ull, 2ull * length, table.size())) return false;
  std::u16string name(length, u'\0');
  std::memcpy(name.data(), table.data() + value + 2, 2ull * length);
  key->name = FoldCase(name);
  return true;
}

}  // namespace

bool Key::Matches(LPCWSTR wanted) const {
  const auto value = reinterpret_cast<uintptr_t>(wanted);
  // Values below 0x10000 are integer ids passed as pointers and must not be read as text.
  if (value >> 16 == 0) return !is_string && id == value;
  std::u16string_view text = WideView(wanted);
  // A lone "#" has no digits and is compared as an ordinary name.
  if (text.size() > 1 && text[0] == u'#') {
    // "#123" asks for the integer id 123.
    uint32_t number = 0;
    for (char16_t c : text.substr(1)) {
      // Checked before each multiplication, so number never exceeds 655359 and cannot overflow.
      if (c < u'0' || c > u'9' || number > 0xFFFF) return false;
      number = number * 10 + (c - u'0');
    }
    return !is_string && id == number;
  }
  return is_string && EqualNoCase(name, text);
}

DWORD ParseTable(std::span<const uint8_t> bytes, Table* table) {
  // Filled again only after the last entry passes, so a failed parse leaves the table empty.
  table->entries.clear();
  using namespace resfmt;
  if (bytes.size() < kHeaderSize || reinterpret_cast<uintptr_t>(bytes.data()) % 4 != 0 ||
      std::memcmp(bytes.data(), kMagic, 4) != 0)
    return ERROR_INVALID_DATA;
  const uint8_t* p = bytes.data();
  const uint32_t header_size = U16(p + 6);
  const uint32_t total = U32(p + 8);
  const uint32_t count = U32(p + 12);
  const uint32_t entries_at = U32(p + 16);
  if (U16(p + 4) != kVersion || header_size != kHeaderSize || total < kHeaderSize || total > bytes.size() ||
      U32(p + 20) != 0 || entries_at < kHeaderSize || entries_at % 4 != 0 ||
      !InBounds(entries_at, static_cast<uint64_t>(count) * kEntrySize, total))
    return ERROR_INVALID_DATA;
  // Keys are held to the stated total, even if more bytes follow it.
  const std::span<const uint8_t> whole = bytes.first(total);
  // The count was checked against the table's size above, which bounds this allocation.
  std::vector<Entry> entries(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* e = p + entries_at + static_cast<size_t>(i) * kEntrySize;
    const uint16_t flags = U16(e + 10);
    const uint32_t data_at = U32(e + 12);
    const uint32_t size = U32(e + 16);
    Entry& entry = entries[i];
    if ((flags & ~kKnownFlags) || !ReadKey(whole, U32(e), flags & kTypeIsString, &entry.type) ||
        !ReadKey(whole, U32(e + 4), flags & kNameIsString, &entry.name) || data_at % 2 != 0 ||
        !InBounds(data_at, size, total))
      return ERROR_INVALID_DATA;
    entry.language = U16(e + 8);
    entry.data = p + data_at;
    entry.size = size;
  }
  table->entries = std::move(entries);
  return ERROR_SUCCESS;
}

// Strings have no index of their own, so each earlier length is read to reach the wanted one.
// String id 20 is in block 2 at index 4, so four runs are passed over. An absent string succeeds
// with length 0.
bool StringInBlock(std::span<const uint8_t> block, unsigned index, const WCHAR** text, size_t* length) {
  if (index > 15) return false;
  size_t at = 0;
  for (unsigned i = 0;; ++i) {
    if (!InBounds(at, 2, block.size())) return false;
    const size_t n = U16(block.data() + at);
    if (!InBounds(at + 2, 2 * n, block.size())) return false;
    if (i == index) {
      *text = reinterpret_cast<const WCHAR*>(block.data() + at + 2);
      *length = n;
      return true;
    }
    // Passes the length word and its text: a run of 3 units takes 8 bytes.
    at += 2 + 2 * n;
  }
}

}  // namespace velwin::resource
