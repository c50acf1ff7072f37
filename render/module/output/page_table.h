#pragma once
// A table of fixed-size entries that grows by a step and keeps its entries
// (the page store's page information and page offsets).
#include <cstdint>
#include <vector>

struct PageTable {
  uint16_t capacity = 0;
  uint16_t entrySize = 0;
  uint16_t step = 0;
  std::vector<uint8_t> entries;
};

// Empty table with `slots` entries of `entrySize` bytes; slots is also the
// growth step. False when a size is 0.
bool CreatePageTable(PageTable* table, uint16_t entrySize, uint16_t slots);
void FreePageTable(PageTable* table);
// Grows by steps until entry `index` exists; false when the capacity would
// pass 65535 entries or memory runs out.
bool GrowPageTable(PageTable* table, uint32_t index);
// The entry's bytes, or null outside the capacity.
uint8_t* PageTableEntry(PageTable* table, uint32_t index);
