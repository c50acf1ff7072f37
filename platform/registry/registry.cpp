/*
 * Implements the registry calls over two database tables, one of keys linked by parent id and one
 * of values linked by key id. A public call resolves its handle to a row id and rights, splits any
 * path into levels, then works on rows by id inside a transaction, a snapshot or a single
 * statement. Helpers report failure by throwing ApiFailure, which Guard turns into the call's
 * status. Handles store only an id, so a call must check that the row still exists in the same
 * transaction or read as its work. Names are matched by their folded bytes and returned as they
 * were stored.
 */
#include "velwin/registry.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/handle_table.h"
#include "registry/registry_internal.h"
#include "store/api_boundary.h"
#include "store/store.h"
#include "velwin/sysroot.h"
#include "velwin/utf.h"
#include "velwin/win_time.h"

namespace velwin::registry {
namespace {

using store::Statement;

// Keys form a tree by parent id; a hive root has parent 0. Names are kept
// twice: as created (UTF-16LE, for enumeration) and folded to upper case as
// UTF-16BE, whose byte order is the order Windows enumerates subkeys in.
// Ids are never reused (AUTOINCREMENT), so a handle to a deleted key can
// never reach a newer key that happens to get the same row.
const char kSchema[] = R"sql(
CREATE TABLE IF NOT EXISTS reg_key (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  parent INTEGER NOT NULL,
  fold BLOB NOT NULL,
  name BLOB NOT NULL,
  class BLOB NOT NULL DEFAULT x'',
  written INTEGER NOT NULL);
CREATE UNIQUE INDEX IF NOT EXISTS reg_key_by_name ON reg_key(parent, fold);
CREATE TABLE IF NOT EXISTS reg_value (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  key INTEGER NOT NULL REFERENCES reg_key(id) ON DELETE CASCADE,
  fold BLOB NOT NULL,
  name BLOB NOT NULL,
  type INTEGER NOT NULL,
  data BLOB NOT NULL);
CREATE UNIQUE INDEX IF NOT EXISTS reg_value_by_name ON reg_value(key, fold);
)sql";

// The registry's answers for failures raised inside it.
constexpr FailureCodes kRegistryFailures{ERROR_REGISTRY_IO_FAILED, ERROR_OUTOFMEMORY};

// Bodies may either return a status or throw; anything thrown must stay inside, since the callers
// are C-style API functions. The casts only bridge LSTATUS and the DWORD that StatusAtEdge works
// with.
template <typename F>
LSTATUS Guard(F&& body) {
  return static_cast<LSTATUS>(StatusAtEdge(kRegistryFailures, [&]() -> DWORD { return static_cast<DWORD>(body()); }));
}

// Low byte first, so 'A' (0x0041) is stored as 41 00. Code units are copied one by one without
// checking surrogate pairs, so any name survives the round trip through NameFromBytes.
std::vector<uint8_t> NameBytes(std::u16string_view name) {
  std::vector<uint8_t> bytes;
  bytes.reserve(name.size() * 2);
  for (char16_t c : name) {
    bytes.push_back(static_cast<uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  return bytes;
}

// High byte first, so that comparing blobs byte by byte compares code units: U+00FF gives 00 FF
// and U+0100 gives 01 00, in that order, while low byte first would reverse them. Writes and
// lookups of a fold column must both go through here, or names stop matching their rows.
std::vector<uint8_t> FoldBytes(std::u16string_view name) {
  std::vector<uint8_t> bytes;
  bytes.reserve(name.size() * 2);
  for (char16_t c : FoldCase(name)) {
    bytes.push_back(static_cast<uint8_t>(c >> 8));
    bytes.push_back(static_cast<uint8_t>(c & 0xFF));
  }
  return bytes;
}

// Inverse of NameBytes. The size is halved with integer division, so a stray odd byte at the end
// would be dropped rather than read past.
std::u16string NameFromBytes(const std::vector<uint8_t>& bytes) {
  std::u16string name(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < name.size(); ++i)
    name[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  return name;
}

// Current time as one integer of 100-nanosecond units, the two FILETIME halves joined; this is the
// form kept in the `written` column.
int64_t Now() {
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  return static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
}

// Splits a stored time back into halves: 0x100000002 gives a high part of 1 and a low part of 2.
// It goes through an unsigned type so the shift does not carry a sign.
FILETIME ToFileTime(int64_t value) {
  const auto bits = static_cast<uint64_t>(value);
  return FILETIME{static_cast<DWORD>(bits & 0xFFFFFFFFu), static_cast<DWORD>(bits >> 32)};
}

// ---- handles

struct OpenKey {
  // Row in reg_key. The row can be deleted while the handle stays open.
  int64_t id;
  // Rights fixed when the handle was made; Resolve checks them on later calls.
  REGSAM access;
  // RootGeneration() at the time of opening. An id means something only in the database it came
  // from, so Resolve rejects the handle once the generation differs.
  unsigned generation;
};

// Shared by all threads of the process. The table is allocated and never destroyed, so handle
// calls made while static objects are torn down still find it.
HandleTable<OpenKey>& Handles() {
  static auto* table = new HandleTable<OpenKey>;  // lives until exit
  return *table;
}

constexpr std::u16string_view kMachineHive = u"MACHINE";

// These two handles have no entry in the handle table: Resolve maps them to hive roots and
// RegCloseKey leaves them alone.
bool IsPredefined(HKEY key) { return key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER; }

// Id of a hive's root key, or 0 before its first use.
int64_t FindRoot(store::Db& db, std::u16string_view hive) {
  Statement query(db, "SELECT id FROM reg_key WHERE parent = 0 AND fold = ?");
  query.BindBlob(1, FoldBytes(hive));
  // 0 can stand for "none" because AUTOINCREMENT ids start at 1. The same fact lets parent 0 mark
  // a hive root without clashing with a real key.
  return query.Step() ? query.Int(0) : 0;
}

// The lookup and the insert are separate statements, so a caller should hold a transaction around
// them, as HiveRoot does.
int64_t FindOrMakeRoot(store::Db& db, std::u16string_view hive) {
  if (const int64_t root = FindRoot(db, hive)) return root;
  Statement(db, "INSERT INTO reg_key(parent, fold, name, written) VALUES(0, ?, ?, ?)")
      .BindBlob(1, FoldBytes(hive))
      .BindBlob(2, NameBytes(hive))
      .Bind(3, Now())
      .Run();
  return db.LastInsertRowId();
}

// Id of a hive's root key, made on first use. Roots are never deleted, so
// their ids are cached per database.
int64_t HiveRoot(const std::u16string& hive) {
  // Guards the map only and is not held during database work. Two threads may both miss and go on
  // to the database; the unique index on parent and fold prevents a second row for the same root.
  static std::mutex mutex;
  static std::map<std::pair<unsigned, std::u16string>, int64_t> cache;
  // The generation is part of the key, so an id cached for one root directory is not used after a
  // switch to another.
  const auto cache_key = std::make_pair(RootGeneration(), FoldCase(hive));
  {
    std::lock_guard lock(mutex);
    if (auto it = cache.find(cache_key); it != cache.end()) return it->second;
  }
  auto& db = Database();
  int64_t id = 0;
  {
    store::Transaction tx(db);
    id = FindOrMakeRoot(db, hive);
    // The id enters the cache only after this commit; caching it earlier could leave an id behind
    // whose row was rolled back.
    tx.Commit();
  }
  std::lock_guard lock(mutex);
  cache[cache_key] = id;
  return id;
}

std::u16string CurrentUserHive() { return u"USER\\" + ToUtf16(EmulatedUserName()); }

struct KeyRef {
  int64_t id;
  REGSAM access;
};

// The key behind a handle; `needed` are the access rights the call needs.
KeyRef Resolve(HKEY key, REGSAM needed = 0) {
  KeyRef ref{};
  if (key == HKEY_LOCAL_MACHINE) {
    // On first use HiveRoot writes the root row in a transaction of its own, so even a reading
    // call may write here. This is why the public calls resolve their handle before they open a
    // transaction or snapshot.
    ref = {HiveRoot(std::u16string(kMachineHive)), KEY_ALL_ACCESS};
  } else if (key == HKEY_CURRENT_USER) {
    ref = {HiveRoot(CurrentUserHive()), KEY_ALL_ACCESS};
  } else {
    auto open = Handles().Find(key);
    // A handle from an earlier generation gets the same answer as one that was never issued.
    if (!open || open->generation != RootGeneration()) throw ApiFailure{ERROR_INVALID_HANDLE};
    ref = {open->id, open->access};
  }
  // All needed bits must be present, not just some. With `needed` at 0 the test passes for any
  // handle, which is how calls that only use the key as a starting point ask.
  if ((ref.access & needed) != needed) throw ApiFailure{ERROR_ACCESS_DENIED};
  return ref;
}

// Does not look at the database: the caller must have found or made the row first. The entry
// belongs to the table until RegCloseKey removes it.
HKEY NewHandle(int64_t id, REGSAM access) {
  return Handles().Insert<HKEY>(std::make_shared<OpenKey>(OpenKey{id, access, RootGeneration()}));
}

// The rights a handle gets: generic rights mapped to key rights; the
// emulated user may do anything, so MAXIMUM_ALLOWED is everything.
REGSAM GrantedAccess(REGSAM desired) {
  // Bits outside KEY_ALL_ACCESS are dropped without an error. GENERIC_READ alone gives 0 here and
  // KEY_READ two steps later. A request for 0 gives a handle without rights that can still serve
  // as the base for opening subkeys.
  REGSAM granted = desired & KEY_ALL_ACCESS;
  if (desired & (MAXIMUM_ALLOWED | GENERIC_ALL)) granted |= KEY_ALL_ACCESS;
  if (desired & GENERIC_READ) granted |= KEY_READ;
  if (desired & GENERIC_WRITE) granted |= KEY_WRITE;
  if (desired & GENERIC_EXECUTE) granted |= KEY_EXECUTE;
  return granted;
}

// ---- paths and keys

// Splits a relative key path. Trailing backslashes are ignored, as Windows
// does; a leading one or an empty level is a bad path.
std::vector<std::u16string_view> SplitPath(const WCHAR* path) {
  // The levels returned are views into the caller's string, so `path` must outlive them.
  std::u16string_view rest = WideView(path);
  while (!rest.empty() && rest.back() == u'\\') rest.remove_suffix(1);
  std::vector<std::u16string_view> levels;
  // No levels means the base key itself. A path of backslashes only also ends here, and "A\B\"
  // gives A and B. Without this return SplitLevels would report the empty rest as an empty level.
  if (rest.empty()) return levels;
  switch (SplitLevels(rest, &levels)) {
    case PathError::kNone: return levels;
    case PathError::kEmptyLevel: throw ApiFailure{ERROR_BAD_PATHNAME};
    case PathError::kLevelTooLong: throw ApiFailure{ERROR_INVALID_PARAMETER};
  }
  // Reached only for a value that is none of the cases above; it keeps the function from ending
  // without a result.
  throw ApiFailure{ERROR_BAD_PATHNAME};
}

bool KeyExists(store::Db& db, int64_t id) {
  Statement query(db, "SELECT 1 FROM reg_key WHERE id = ?");
  query.Bind(1, id);
  return query.Step();
}

// Tells a deleted key apart from a missing subkey. Call it within the transaction or snapshot that
// does the work; otherwise the key could vanish between the check and the use.
void RequireKey(store::Db& db, int64_t id) {
  if (!KeyExists(db, id)) throw ApiFailure{ERROR_KEY_DELETED};
}

// The unique index allows at most one match, and folding makes the match ignore case. Returns 0
// when there is none.
int64_t FindChild(store::Db& db, int64_t parent, std::u16string_view name) {
  Statement query(db, "SELECT id FROM reg_key WHERE parent = ? AND fold = ?");
  query.Bind(1, parent).BindBlob(2, FoldBytes(name));
  return query.Step() ? query.Int(0) : 0;
}

// An id without a row, 0 included, changes nothing and raises no error.
void Touch(store::Db& db, int64_t id, int64_t now) {
  Statement(db, "UPDATE reg_key SET written = ? WHERE id = ?").Bind(1, now).Bind(2, id).Run();
}

// The key the levels lead to from `base`, or 0.
int64_t FindKey(store::Db& db, int64_t base, std::span<const std::u16string_view> levels) {
  // With no levels `base` comes back unchecked, so callers that start from a handle need
  // RequireKey first.
  int64_t id = base;
  for (const auto level : levels) {
    id = FindChild(db, id, level);
    if (!id) return 0;
  }
  return id;
}

// Finds the key the levels lead to from `base` or makes it with every
// missing level above it; *created tells whether any level was made.
int64_t CreateKey(store::Db& db, int64_t base, std::span<const std::u16string_view> levels, bool* created) {
  int64_t id = base;
  bool made = false;
  const int64_t now = Now();
  for (const auto level : levels) {
    // Once one level has been made, nothing can exist below it, so the lookup is skipped. For
    // A\B\C where only A exists: A is found, B is inserted under A, C is inserted under B without
    // a search, and *created becomes true.
    const int64_t child = made ? 0 : FindChild(db, id, level);
    if (child) {
      id = child;
      continue;
    }
    Statement(db, "INSERT INTO reg_key(parent, fold, name, written) VALUES(?, ?, ?, ?)")
        .Bind(1, id)
        .BindBlob(2, FoldBytes(level))
        .BindBlob(3, NameBytes(level))
        .Bind(4, now)
        .Run();
    const int64_t new_id = db.LastInsertRowId();
    // Gaining a subkey counts as a write to the parent. All rows of one call share the same time.
    Touch(db, id, now);
    id = new_id;
    made = true;
  }
  if (created) *created = made;
  return id;
}

// Walks from a live key down the levels; ERROR_FILE_NOT_FOUND when one is missing.
int64_t Walk(store::Db& db, int64_t id, const std::vector<std::u16string_view>& levels) {
  id = FindKey(db, id, levels);
  if (!id) throw ApiFailure{ERROR_FILE_NOT_FOUND};
  return id;
}

// 0 means either a hive root or an id without a row; callers that must tell them apart check that
// the key exists first.
int64_t ParentOf(store::Db& db, int64_t id) {
  Statement query(db, "SELECT parent FROM reg_key WHERE id = ?");
  query.Bind(1, id);
  return query.Step() ? query.Int(0) : 0;
}

// Deletes a key with everything below it (values go by cascade).
void DeleteSubtree(store::Db& db, int64_t id) {
  // The parent column has no foreign key, so the descendants are collected by recursion before the
  // delete. Values go only where the connection enforces foreign keys. The parent's write time is
  // left to the caller.
  Statement(db,
            "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL "
            "SELECT reg_key.id FROM reg_key JOIN tree ON reg_key.parent = tree.id) "
            "DELETE FROM reg_key WHERE id IN tree")
      .Bind(1, id)
      .Run();
}

// Copies a name with its terminating zero when it fits in `capacity`
// characters (zero included); returns whether it did.
bool CopyName(const std::u16string& name, WCHAR* out, DWORD capacity) {
  // The equal case fails because the zero needs a place too: three characters need a capacity of
  // 4. On failure `out` is left untouched, and a capacity of 0 always fails.
  if (name.size() >= capacity) return false;
  std::memcpy(out, name.data(), name.size() * sizeof(WCHAR));
  out[name.size()] = u'\0';
  return true;
}

}  // namespace

// Ensures the tables before handing the connection out, so that callers can prepare statements at
// once. The schema uses IF NOT EXISTS, so running it on an existing database is harmless.
store::Db& Database() {
  auto& db = store::Db::ForThread();
  db.EnsureSchema("registry", kSchema);
  return db;
}

store::Db& DatabaseAt(const std::filesystem::path& root) {
  auto& db = store::Db::ForRoot(root);
  db.EnsureSchema("registry", kSchema);
  return db;
}

// Stricter than SplitPath: a trailing backslash counts as an empty level, so "A\" fails after A
// was stored. On an error `levels` holds the levels read so far and should not be used.
PathError SplitLevels(std::u16string_view path, std::vector<std::u16string_view>* levels) {
  levels->clear();
  while (true) {
    const size_t cut = path.find(u'\\');
    const auto level = path.substr(0, cut);
    if (level.empty()) return PathError::kEmptyLevel;
    if (level.size() > kMaxKeyNameLength) return PathError::kLevelTooLong;
    levels->push_back(level);
    // Must come before the prefix is removed: npos + 1 wraps to 0, so the loop would take the last
    // level again and again.
    if (cut == std::u16string_view::npos) return PathError::kNone;
    path.remove_prefix(cut + 1);
  }
}

// Only reads: a hive that was never used gives 0 instead of being created.
int64_t FindMachineKey(store::Db& db, std::span<const std::u16string_view> levels) {
  const int64_t root = FindRoot(db, kMachineHive);
  return root ? FindKey(db, root, levels) : 0;
}

// Opens no transaction, though it may insert several rows, so grouping them is up to the caller.
// It finds the root through `db` rather than HiveRoot, whose cached ids belong to the calling
// thread's own database.
int64_t CreateMachineKey(store::Db& db, std::span<const std::u16string_view> levels, bool* created) {
  return CreateKey(db, FindOrMakeRoot(db, kMachineHive), levels, created);
}

void DeleteTree(store::Db& db, int64_t key) {
  // Read before the delete, since afterwards the row that names the parent is gone.
  const int64_t parent = ParentOf(db, key);
  DeleteSubtree(db, key);
  if (parent) Touch(db, parent, Now());
}

// Returns false, with nothing written, when a sibling already has the name. Subkeys and values
// refer to the key by id, so they follow without being changed. `name` is taken as a single level
// and is not checked here for backslashes or length.
bool RenameKey(store::Db& db, int64_t key, std::u16string_view name) {
  const auto fold = FoldBytes(name);
  const int64_t parent = ParentOf(db, key);
  // Leaving out the key itself allows a change of case only: "Abc" and "ABC" fold alike and would
  // otherwise collide with themselves.
  Statement taken(db, "SELECT 1 FROM reg_key WHERE parent = ? AND fold = ? AND id != ?");
  taken.Bind(1, parent).BindBlob(2, fold).Bind(3, key);
  if (taken.Step()) return false;
  const int64_t now = Now();
  Statement(db, "UPDATE reg_key SET fold = ?, name = ?, written = ? WHERE id = ?")
      .BindBlob(1, fold)
      .BindBlob(2, NameBytes(name))
      .Bind(3, now)
      .Bind(4, key)
      .Run();
  Touch(db, parent, now);
  return true;
}

std::vector<std::u16string> SubkeyNames(store::Db& db, int64_t key) {
  Statement query(db, "SELECT name FROM reg_key WHERE parent = ? ORDER BY fold");
  query.Bind(1, key);
  std::vector<std::u16string> names;
  while (query.Step()) names.push_back(NameFromBytes(query.Blob(0)));
  return names;
}

// The name in the result is the stored spelling, which may differ in case from the one asked for.
// A value with empty data is still a result; only a missing one gives nullopt.
std::optional<Value> GetValue(store::Db& db, int64_t key, std::u16string_view name) {
  Statement query(db, "SELECT name, type, data FROM reg_value WHERE key = ? AND fold = ?");
  query.Bind(1, key).BindBlob(2, FoldBytes(name));
  if (!query.Step()) return std::nullopt;
  return Value{NameFromBytes(query.Blob(0)), static_cast<DWORD>(query.Int(1)), query.Blob(2)};
}

std::vector<Value> Values(store::Db& db, int64_t key) {
  // Values enumerate in the order they were first set.
  Statement query(db, "SELECT name, type, data FROM reg_value WHERE key = ? ORDER BY id");
  query.Bind(1, key);
  std::vector<Value> values;
  while (query.Step())
    values.push_back({NameFromBytes(query.Blob(0)), static_cast<DWORD>(query.Int(1)), query.Blob(2)});
  return values;
}

// Type and data are stored as given: no terminating zero is added to strings and the size is not
// checked against the type. The key must exist, since the value row refers to it.
void SetValue(store::Db& db, int64_t key, std::u16string_view name, DWORD type, std::span<const uint8_t> data) {
  // An existing value keeps its place in the enumeration and its spelling.
  Statement(db,
            "INSERT INTO reg_value(key, fold, name, type, data) VALUES(?, ?, ?, ?, ?) "
            "ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data")
      .Bind(1, key)
      .BindBlob(2, FoldBytes(name))
      .BindBlob(3, NameBytes(name))
      .Bind(4, type)
      .BindBlob(5, data)
      .Run();
  Touch(db, key, Now());
}

bool DeleteValue(store::Db& db, int64_t key, std::u16string_view name) {
  Statement(db, "DELETE FROM reg_value WHERE key = ? AND fold = ?").Bind(1, key).BindBlob(2, FoldBytes(name)).Run();
  // The count has to be read before Touch, whose own update would replace it. A missing value thus
  // leaves the key's write time alone.
  if (db.Changes() == 0) return false;
  Touch(db, key, Now());
  return true;
}

}  // namespace velwin::registry

using namespace velwin::registry;
using velwin::ApiFailure;

// Opens an existing key or makes the missing levels. Whether the parent's rights matter is known
// only after CreateKey has run, because opening an existing key needs no right on the parent. The
// security attributes are ignored.
LSTATUS WINAPI RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass, DWORD dwOptions,
                               REGSAM samDesired, const SECURITY_ATTRIBUTES* /*lpSecurityAttributes*/,
                               PHKEY phkResult, LPDWORD lpdwDisposition) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  // Volatile keys and links are not kept apart from ordinary keys here, so
  // they are refused rather than made persistent and plain.
  if (Reserved || dwOptions != REG_OPTION_NON_VOLATILE) return ERROR_INVALID_PARAMETER;
  return Guard([&]() -> LSTATUS {
    const KeyRef parent = Resolve(hKey);
    const auto levels = SplitPath(lpSubKey);
    const std::u16string_view key_class = velwin::WideView(lpClass);
    auto& db = Database();
    velwin::store::Transaction tx(db);
    // Without this check an empty path would return the id of a deleted key, and a longer one
    // would insert keys below a row that no longer exists.
    RequireKey(db, parent.id);
    bool created = false;
    const int64_t id = CreateKey(db, parent.id, levels, &created);
    // Rolled back with the transaction when a level had to be made.
    if (created && !(parent.access & KEY_CREATE_SUB_KEY)) throw ApiFailure{ERROR_ACCESS_DENIED};
    // Only the last level gets the class. Levels made on the way keep an empty one, and an
    // existing key keeps the class it has.
    if (created && !key_class.empty())
      Statement(db, "UPDATE reg_key SET class = ? WHERE id = ?").BindBlob(1, NameBytes(key_class)).Bind(2, id).Run();
    // Committed before the handle is made, so a failed commit leaves no handle to a key that was
    // rolled back.
    tx.Commit();
    *phkResult = NewHandle(id, GrantedAccess(samDesired));
    if (lpdwDisposition) *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
  });
}

// The new handle's rights come from samDesired alone and are not limited by those of hKey: a
// handle opened for reading can lead to a subkey opened for writing.
LSTATUS WINAPI RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  // The link option is accepted without effect, and any other option bit is refused.
  if (ulOptions & ~REG_OPTION_OPEN_LINK) return ERROR_INVALID_PARAMETER;
  return Guard([&]() -> LSTATUS {
    const KeyRef parent = Resolve(hKey);
    const auto levels = SplitPath(lpSubKey);
    auto& db = Database();
    int64_t id = 0;
    {
      // Keeps the check and the walk on one state of the database. Otherwise a key deleted between
      // them would be reported as a missing file instead of a deleted key.
      ReadSnapshot snapshot(db);
      RequireKey(db, parent.id);
      id = Walk(db, parent.id, levels);
    }
    *phkResult = NewHandle(id, GrantedAccess(samDesired));
    return ERROR_SUCCESS;
  });
}

LSTATUS WINAPI RegOpenKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  // An empty name hands back hKey itself, not a new handle, so closing the result closes the
  // original too. Only the handle is checked here, not whether its key still exists.
  if (velwin::WideLength(lpSubKey) == 0) {
    const LSTATUS status = Guard([&]() -> LSTATUS {
      Resolve(hKey);
      return ERROR_SUCCESS;
    });
    *phkResult = status == ERROR_SUCCESS ? hKey : nullptr;
    return status;
  }
  return RegOpenKeyExW(hKey, lpSubKey, 0, MAXIMUM_ALLOWED, phkResult);
}

// Neither the database nor the generation is consulted, so handles to deleted keys or from an
// earlier root can still be closed. A predefined handle stays usable after closing.
LSTATUS WINAPI RegCloseKey(HKEY hKey) {
  if (IsPredefined(hKey)) return ERROR_SUCCESS;
  return Handles().Remove(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS WINAPI RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                                LPDWORD lpcbData) {
  if (lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  return Guard([&]() -> LSTATUS {
    const KeyRef key = Resolve(hKey, KEY_QUERY_VALUE);
    auto& db = Database();
    // One statement, so the key's existence and the value are read together.
    Statement query(db,
                    "SELECT v.type, v.data FROM reg_key k "
                    "LEFT JOIN reg_value v ON v.key = k.id AND v.fold = ?2 WHERE k.id = ?1");
    query.Bind(1, key.id).BindBlob(2, FoldBytes(velwin::WideView(lpValueName)));
    // The left join gives three outcomes: no row means the key is gone, a row with a null type
    // means the value is missing, and otherwise the value is there. The type column is NOT NULL,
    // so a null can only come from the join.
    if (!query.Step()) return ERROR_KEY_DELETED;
    if (query.IsNull(0)) return ERROR_FILE_NOT_FOUND;
    const auto data = query.Blob(1);
    const auto size = static_cast<DWORD>(data.size());
    // Set before the size checks, so the caller learns the type even when the buffer is too small.
    if (lpType) *lpType = static_cast<DWORD>(query.Int(0));
    if (!lpcbData) return ERROR_SUCCESS;
    if (lpData) {
      // With 10 bytes of data and a count of 4, the count becomes 10 and nothing is copied. A null
      // lpData skips this test and succeeds with just the size, which is how callers measure
      // first.
      if (*lpcbData < size) {
        *lpcbData = size;
        return ERROR_MORE_DATA;
      }
      if (size) std::memcpy(lpData, data.data(), size);
    }
    *lpcbData = size;
    return ERROR_SUCCESS;
  });
}

LSTATUS WINAPI RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD /*Reserved*/, DWORD dwType, const BYTE* lpData,
                              DWORD cbData) {
  // Null data is accepted with a count of 0 and stores an empty value.
  if (!lpData && cbData) return ERROR_NOACCESS;
  const std::u16string_view name = velwin::WideView(lpValueName);
  if (name.size() > kMaxValueNameLength) return ERROR_INVALID_PARAMETER;
  return Guard([&]() -> LSTATUS {
    const KeyRef key = Resolve(hKey, KEY_SET_VALUE);
    auto& db = Database();
    velwin::store::Transaction tx(db);
    RequireKey(db, key.id);
    SetValue(db, key.id, name, dwType, std::span<const uint8_t>(lpData, lpData ? cbData : 0));
    tx.Commit();
    return ERROR_SUCCESS;
  });
}

LSTATUS WINAPI RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
  return Guard([&]() -> LSTATUS {
    const KeyRef key = Resolve(hKey, KEY_SET_VALUE);
    auto& db = Database();
    velwin::store::Transaction tx(db);
    RequireKey(db, key.id);
    // Leaves without a commit; nothing has been changed by then.
    if (!DeleteValue(db, key.id, velwin::WideView(lpValueName))) return ERROR_FILE_NOT_FOUND;
    tx.Commit();
    return ERROR_SUCCESS;
  });
}

LSTATUS WINAPI RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
  // Null is refused, but an empty name is not: it has no levels, so the key behind hKey itself is
  // deleted and later calls through that handle report ERROR_KEY_DELETED.
  if (!lpSubKey) return ERROR_INVALID_PARAMETER;
  // The rights of hKey do not matter: deletion is decided by the key itself.
  return Guard([&]() -> LSTATUS {
    const KeyRef base = Resolve(hKey);
    const auto levels = SplitPath(lpSubKey);
    auto& db = Database();
    velwin::store::Transaction tx(db);
    RequireKey(db, base.id);
    const int64_t id = Walk(db, base.id, levels);
    const int64_t parent = ParentOf(db, id);
    if (parent == 0) return ERROR_ACCESS_DENIED;  // a hive root
    Statement children(db, "SELECT 1 FROM reg_key WHERE parent = ? LIMIT 1");
    children.Bind(1, id);
    // Only keys without subkeys can go this way; RegDeleteTreeW removes whole branches. Values do
    // not stand in the way.
    if (children.Step()) return ERROR_ACCESS_DENIED;
    Statement(db, "DELETE FROM reg_key WHERE id = ?").Bind(1, id).Run();
    Touch(db, parent, Now());
    tx.Commit();
    return ERROR_SUCCESS;
  });
}

LSTATUS WINAPI RegDeleteTreeW(HKEY hKey, LPCWSTR lpSubKey) {
  return Guard([&]() -> LSTATUS {
    // Emptying hKey's own key works through hKey, so it needs the rights to
    // enumerate and delete values; a named subkey is reached by name.
    const KeyRef base =
        Resolve(hKey, lpSubKey ? 0 : KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_SET_VALUE);
    const auto levels = SplitPath(lpSubKey);
    auto& db = Database();
    velwin::store::Transaction tx(db);
    RequireKey(db, base.id);
    const int64_t id = Walk(db, base.id, levels);
    // Null and empty differ: null empties the key but keeps it, while an empty name leads to the
    // same key and deletes it as well.
    if (lpSubKey) {
      if (ParentOf(db, id) == 0) return ERROR_ACCESS_DENIED;  // a hive root
      DeleteTree(db, id);
    } else {
      Statement children(db, "SELECT id FROM reg_key WHERE parent = ?");
      children.Bind(1, id);
      // The ids are collected first so that no rows are deleted from reg_key while the query is
      // still reading it.
      std::vector<int64_t> ids;
      while (children.Step()) ids.push_back(children.Int(0));
      for (int64_t child : ids) DeleteSubtree(db, child);
      Statement(db, "DELETE FROM reg_value WHERE key = ?").Bind(1, id).Run();
      Touch(db, id, Now());
    }
    tx.Commit();
    return ERROR_SUCCESS;
  });
}

LSTATUS WINAPI RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved,
                             LPWSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
  if (!lpName || !lpcchName || lpReserved || (lpClass && !lpcchClass)) return ERROR_INVALID_PARAMETER;
  return Guard([&]() -> LSTATUS {
    const KeyRef key = Resolve(hKey, KEY_ENUMERATE_SUB_KEYS);
    auto& db = Database();
    ReadSnapshot snapshot(db);
    RequireKey(db, key.id);
    Statement query(db, "SELECT name, class, written FROM reg_key WHERE parent = ? ORDER BY fold LIMIT 1 OFFSET ?");
    // The index is a position in fold order, worked out anew on each call. Deleting the subkey at
    // index 0 moves the next one there, so a caller that then asks for index 1 skips a key.
    query.Bind(1, key.id).Bind(2, static_cast<int64_t>(dwIndex));
    if (!query.Step()) return ERROR_NO_MORE_ITEMS;
    // A short name buffer is reported without the size needed: callers size
    // it from RegQueryInfoKeyW, as on Windows.
    const auto name = NameFromBytes(query.Blob(0));
    // The count means two things: on entry the capacity with the zero, on return the length
    // without it. "abc" needs 4 and returns 3, so callers must reset the count before each call.
    if (!CopyName(name, lpName, *lpcchName)) return ERROR_MORE_DATA;
    *lpcchName = static_cast<DWORD>(name.size());
    if (lpcchClass) {
      const auto key_class = NameFromBytes(query.Blob(1));
      // By now the name and its count have been written, so ERROR_MORE_DATA can also mean that
      // only the class did not fit. With a null lpClass just its length is reported.
      if (lpClass && !CopyName(key_class, lpClass, *lpcchClass)) return ERROR_MORE_DATA;
      *lpcchClass = static_cast<DWORD>(key_class.size());
    }
    if (lpftLastWriteTime) *lpftLastWriteTime = ToFileTime(query.Int(2));
    return ERROR_SUCCESS;
  });
}

LSTATUS WINAPI RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName,
                             LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  if (!lpValueName || !lpcchValueName || lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  return Guard([&]() -> LSTATUS {
    const KeyRef key = Resolve(hKey, KEY_QUERY_VALUE);
    auto& db = Database();
    ReadSnapshot snapshot(db);
    RequireKey(db, key.id);
    // Values enumerate in the order they were first set.
    Statement query(db, "SELECT name, type, data FROM reg_value WHERE key = ? ORDER BY id LIMIT 1 OFFSET ?");
    query.Bind(1, key.id).Bind(2, static_cast<int64_t>(dwIndex));
    if (!query.Step()) return ERROR_NO_MORE_ITEMS;
    const auto name = NameFromBytes(query.Blob(0));
    const auto data = query.Blob(2);
    const auto size = static_cast<DWORD>(data.size());
    if (lpType) *lpType = static_cast<DWORD>(query.Int(1));
    // Whatever does not fit, the type and the data size are reported; a
    // name that does not fit leaves the name's count as it was.
    LSTATUS status = ERROR_SUCCESS;
    if (CopyName(name, lpValueName, *lpcchValueName)) {
      *lpcchValueName = static_cast<DWORD>(name.size());
    } else {
      status = ERROR_MORE_DATA;
    }
    if (lpcbData) {
      // Data is copied only when the name fitted. A three-character name with a count of 3 and 8
      // bytes of data gives ERROR_MORE_DATA: the name count stays 3, the data count becomes 8 and
      // neither buffer is written.
      if (lpData && status == ERROR_SUCCESS) {
        if (*lpcbData < size) {
          status = ERROR_MORE_DATA;
        } else if (size) {
          std::memcpy(lpData, data.data(), size);
        }
      }
      *lpcbData = size;
    }
    return status;
  });
}

LSTATUS WINAPI RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved,
                                LPDWORD lpcSubKeys, LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen,
                                LPDWORD lpcValues, LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen,
                                LPDWORD lpcbSecurityDescriptor, PFILETIME lpftLastWriteTime) {
  if (lpReserved || (lpClass && !lpcchClass)) return ERROR_INVALID_PARAMETER;
  return Guard([&]() -> LSTATUS {
    const KeyRef key = Resolve(hKey, KEY_QUERY_VALUE);
    auto& db = Database();
    // Name lengths are in characters without the zero, data lengths in bytes.
    Statement query(db,
                    "SELECT class, written, "
                    "(SELECT count(*) FROM reg_key WHERE parent = ?1), "
                    "(SELECT max(length(name)) / 2 FROM reg_key WHERE parent = ?1), "
                    "(SELECT max(length(class)) / 2 FROM reg_key WHERE parent = ?1), "
                    "(SELECT count(*) FROM reg_value WHERE key = ?1), "
                    "(SELECT max(length(name)) / 2 FROM reg_value WHERE key = ?1), "
                    "(SELECT max(length(data)) FROM reg_value WHERE key = ?1) "
                    "FROM reg_key WHERE id = ?1");
    // One statement reads everything, so the counts and maximum lengths describe the same moment
    // without a snapshot. Names and classes take two bytes per character, hence the halved
    // lengths.
    query.Bind(1, key.id);
    if (!query.Step()) return ERROR_KEY_DELETED;
    // Column numbers must follow the order of the SELECT list. For a key without subkeys or values
    // max() gives NULL, which SQLite reads as the integer 0.
    auto out = [&](LPDWORD target, int column) {
      if (target) *target = static_cast<DWORD>(query.Int(column));
    };
    out(lpcSubKeys, 2);
    out(lpcbMaxSubKeyLen, 3);
    out(lpcbMaxClassLen, 4);
    out(lpcValues, 5);
    out(lpcbMaxValueNameLen, 6);
    out(lpcbMaxValueLen, 7);
    // Keys carry no security descriptors here.
    if (lpcbSecurityDescriptor) *lpcbSecurityDescriptor = 0;
    if (lpftLastWriteTime) *lpftLastWriteTime = ToFileTime(query.Int(1));
    if (lpcchClass) {
      const auto key_class = NameFromBytes(query.Blob(0));
      // Unlike RegEnumKeyExW, a class buffer that is too short gets the length back, without the
      // zero, so the caller needs one character more. The counts and the write time have already
      // been filled in.
      if (lpClass && !CopyName(key_class, lpClass, *lpcchClass)) {
        *lpcchClass = static_cast<DWORD>(key_class.size());
        return ERROR_MORE_DATA;
      }
      *lpcchClass = static_cast<DWORD>(key_class.size());
    }
    return ERROR_SUCCESS;
  });
}
