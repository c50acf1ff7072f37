// Growable tables of the page index.
#include "module/output/page_table.h"

#include <cstddef>
#include <new>

bool CreatePageTable(PageTable* table, uint16_t entrySize, uint16_t slots) {
  if (table == nullptr || entrySize == 0 || slots == 0) return false;
  try {
    table->entries.assign(static_cast<std::size_t>(entrySize) * slots, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  table->capacity = slots;
  table->entrySize = entrySize;
  table->step = slots;
  return true;
}

void FreePageTable(PageTable* table) {
  if (table == nullptr) return;
  *table = PageTable{};
}

bool GrowPageTable(PageTable* table, uint32_t index) {
  if (table == nullptr || table->step == 0) return false;
  uint32_t capacity = table->capacity;
  while (index >= capacity) capacity += table->step;
  if (capacity > 0xFFFFu) return false;  // page numbers and counts are 16-bit
  try {
    table->entries.resize(static_cast<std::size_t>(capacity) * table->entrySize, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  table->capacity = static_cast<uint16_t>(capacity);
  return true;
}

uint8_t* PageTableEntry(PageTable* table, uint32_t index) {
  if (table == nullptr || index >= table->capacity) return nullptr;
  return table->entries.data() + static_cast<std::size_t>(index) * table->entrySize;
}
