#pragma once
// A fax data block for the tests, as the user interface hands it over:
// `held` destinations numbered 5550, 5551, ..., named from `names` when
// given; its count says `asked`. Allocated on `heap`, zeroed; null when the
// heap has no room.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "module/job/fax/fax_destination.h"
#include "velwin/memory.h"

namespace fax_block_testing {

inline uint8_t* NewFaxBlock(HANDLE heap, int held, uint16_t asked,
                            std::span<const char16_t* const> names = {}) {
  const std::size_t size = kFaxBlockHeaderSize + kFaxEntrySize * static_cast<std::size_t>(held);
  auto* block = static_cast<uint8_t*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, size));
  if (block == nullptr) return nullptr;
  block[kFaxBlockCountOffset] = static_cast<uint8_t>(asked);
  for (int i = 0; i < held; ++i) {
    std::span<uint8_t> entry(block + kFaxBlockHeaderSize + kFaxEntrySize * static_cast<std::size_t>(i),
                             kFaxEntrySize);
    WriteStoredText(entry, 2, 129, u"555" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
    if (static_cast<std::size_t>(i) < names.size()) WriteStoredText(entry, 262, 41, names[static_cast<std::size_t>(i)]);
  }
  return block;
}

}  // namespace fax_block_testing
