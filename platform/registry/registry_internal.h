#pragma once
// The registry tree for other parts of this library that keep their data in
// the registry, as Windows does (the spooler's printer data and forms), so
// that they share the Reg* functions' storage and can write keys and values
// in the same transaction as their own tables.
//
// Every function works in the caller's transaction on the connection from
// Database() and opens none of its own; failures throw store::Error. Keys
// are row ids; 0 is "no key".
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/store.h"
#include "velwin/win_types.h"

namespace velwin::registry {

constexpr size_t kMaxKeyNameLength = 255;
constexpr size_t kMaxValueNameLength = 16383;

// This thread's connection with the registry's tables in place. Call it
// before beginning a transaction: the tables are made outside of one.
store::Db& Database();
// The same for the machine in another root (a print server this one reaches).
store::Db& DatabaseAt(const std::filesystem::path& root);

// Several reads that must see one state of the database.
class ReadSnapshot {
 public:
  explicit ReadSnapshot(store::Db& db) : db_(db) { db_.Exec("BEGIN DEFERRED"); }
  ~ReadSnapshot() {
    try {
      db_.Exec("COMMIT");
    } catch (const store::Error&) {
    }
  }
  ReadSnapshot(const ReadSnapshot&) = delete;
  ReadSnapshot& operator=(const ReadSnapshot&) = delete;

 private:
  store::Db& db_;
};

enum class PathError { kNone, kEmptyLevel, kLevelTooLong };

// Splits "A\B\C" into its levels. An empty path is one empty level.
PathError SplitLevels(std::u16string_view path, std::vector<std::u16string_view>* levels);

// The key the levels lead to from the root of HKEY_LOCAL_MACHINE, or 0.
// Reads only.
int64_t FindMachineKey(store::Db& db, std::span<const std::u16string_view> levels);
// Finds that key or makes it with every missing level above it; *created
// tells whether any level was made.
int64_t CreateMachineKey(store::Db& db, std::span<const std::u16string_view> levels, bool* created = nullptr);
// Deletes a key with everything below it.
void DeleteTree(store::Db& db, int64_t key);
// Renames a key in place; false when a sibling has the name already.
bool RenameKey(store::Db& db, int64_t key, std::u16string_view name);
// Names of the immediate subkeys in the order RegEnumKeyExW gives them.
std::vector<std::u16string> SubkeyNames(store::Db& db, int64_t key);

struct Value {
  std::u16string name;
  DWORD type = 0;
  std::vector<uint8_t> data;
};

std::optional<Value> GetValue(store::Db& db, int64_t key, std::u16string_view name);
// Values in the order RegEnumValueW gives them.
std::vector<Value> Values(store::Db& db, int64_t key);
void SetValue(store::Db& db, int64_t key, std::u16string_view name, DWORD type, std::span<const uint8_t> data);
// False when there was no such value.
bool DeleteValue(store::Db& db, int64_t key, std::u16string_view name);

}  // namespace velwin::registry
