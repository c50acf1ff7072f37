#pragma once
// Checks a condition table against every key its fields can form: no key may
// match two rows, and every row must be matched by some key.
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "jobheader/items/condition_table.h"

namespace Qvpf::testing {

template <size_t Fields, size_t Values>
class ConditionTableCheck {
 public:
  using Row = ConditionRow<Fields, Values>;
  // domains: the bits each key field can hold.
  ConditionTableCheck(std::span<const Row> table, std::array<std::vector<WORD>, Fields> domains)
      : table_(table), domains_(std::move(domains)), reached_(table.size(), false) {}

  // Walks every key field by field. Once at most one row can still match,
  // the keys below differ only in fields that cannot add a second row, so
  // the walk stops there; the row left is reached when some key below
  // matches it.
  void Run(const char* name) {
    std::vector<size_t> all(table_.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = i;
    ConditionKey<Fields> key{};
    Walk(0, all, key, name);
    for (size_t i = 0; i < reached_.size(); ++i) EXPECT_TRUE(reached_[i]) << name << ": row " << i << " never matches";
  }

 private:
  void Walk(size_t field, const std::vector<size_t>& candidates, ConditionKey<Fields>& key, const char* name) {
    if (candidates.empty()) return;
    if (candidates.size() == 1) {
      if (Reachable(table_[candidates[0]], field)) reached_[candidates[0]] = true;
      return;
    }
    if (field == Fields) {
      std::ostringstream text;
      for (WORD bit : key) text << bit << ' ';
      ADD_FAILURE() << name << ": key " << text.str() << "matches rows " << candidates[0] << " and " << candidates[1];
      return;
    }
    for (const WORD bit : domains_[field]) {
      std::vector<size_t> next;
      for (const size_t row : candidates) {
        if (table_[row].masks[field] & bit) next.push_back(row);
      }
      key[field] = bit;
      Walk(field + 1, next, key, name);
    }
    key[field] = 0;
  }
  bool Reachable(const Row& row, size_t from) const {
    for (size_t field = from; field < Fields; ++field) {
      bool any = false;
      for (const WORD bit : domains_[field]) any = any || (row.masks[field] & bit);
      if (!any) return false;
    }
    return true;
  }

  std::span<const Row> table_;
  std::array<std::vector<WORD>, Fields> domains_;
  std::vector<bool> reached_;
};

template <size_t Fields, size_t Values>
void CheckConditionTable(std::span<const ConditionRow<Fields, Values>> table,
                         std::array<std::vector<WORD>, Fields> domains, const char* name) {
  ConditionTableCheck<Fields, Values>(table, std::move(domains)).Run(name);
}

}  // namespace Qvpf::testing
