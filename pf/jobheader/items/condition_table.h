#pragma once
// Condition tables: rows of bit masks, one per setting, and the values they
// give. A key holds one bit per setting (or 0); a row matches when every
// mask shares a bit with the key's field. The tables are built so that no
// key matches two rows.
#include <array>
#include <cstddef>
#include <span>

#include "velwin/win_types.h"

namespace Qvpf {

template <size_t Fields, size_t Values>
struct ConditionRow {
  std::array<WORD, Fields> masks;
  std::array<DWORD, Values> values;
};

template <size_t Fields>
using ConditionKey = std::array<WORD, Fields>;

// The first row the key matches; null when none does (a field of 0 matches
// nothing).
template <size_t Fields, size_t Values>
const ConditionRow<Fields, Values>* FindConditionRow(std::span<const ConditionRow<Fields, Values>> table,
                                                     const ConditionKey<Fields>& key) {
  for (const auto& row : table) {
    bool matches = true;
    for (size_t i = 0; i < Fields && matches; ++i) matches = (row.masks[i] & key[i]) != 0;
    if (matches) return &row;
  }
  return nullptr;
}

}  // namespace Qvpf
