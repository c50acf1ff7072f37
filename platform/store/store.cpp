#include "store/store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include "velwin/sysroot.h"

namespace velwin::store {

namespace {

thread_local std::string t_last_failure;

struct ThreadConnection {
  std::unique_ptr<Db> db;
  unsigned generation = 0;
  pid_t pid = 0;
  dev_t file_dev = 0;  // the database file, for another machine's connection
  ino_t file_ino = 0;
};

thread_local ThreadConnection t_connection;

// Connections to the databases of other machines this one reaches, by root.
thread_local std::map<std::string, ThreadConnection> t_other_machines;

// A path as an SQLite URI: everything but unreserved characters and "/"
// percent-encoded.
std::string FileUri(const std::string& path) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::strchr("-._~/", c)) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kDigits[c >> 4];
      uri += kDigits[c & 15];
    }
  }
  return uri;
}

// Whether this user may change the database: the file and, for the journal
// files beside it, its folder.
bool Writable(const std::filesystem::path& root, const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return ::access(root.c_str(), W_OK) == 0;
  return ::access(path.c_str(), W_OK) == 0 && ::access(root.c_str(), W_OK) == 0;
}

}  // namespace

Error::Error(const std::string& what) : std::runtime_error(what) { t_last_failure = what; }

std::string LastFailure() { return t_last_failure; }
void ClearLastFailure() { t_last_failure.clear(); }

void Db::Fail() const { throw Error(path_ + ": " + sqlite3_errmsg(db_)); }

struct DbAccess {
  // `create`: the root is this process's machine, which comes into being on
  // first use; another machine's database is only ever opened, never made.
  static std::unique_ptr<Db> Open(const std::filesystem::path& root, bool create) {
    std::error_code ec;
    if (create) std::filesystem::create_directories(root, ec);  // a new machine starts empty
    const auto path = root / "machine.db";
    sqlite3* raw = nullptr;
    const bool read_only = !Writable(root, path);
    int rc = SQLITE_OK;
    if (!read_only) {
      rc = sqlite3_open_v2(path.c_str(), &raw,
                           SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX, nullptr);
    } else {
      // The WAL's shared-memory file cannot be made in a read-only folder.
      // Without a write-ahead log left over, nothing but the file itself
      // holds the state, and SQLite may read it as immutable; with one, it
      // has to go through the log and its index.
      std::error_code ec;
      const bool log_left = std::filesystem::file_size(path.string() + "-wal", ec) > 0 && !ec;
      const std::string uri = FileUri(path.string()) + (log_left ? "?mode=ro" : "?mode=ro&immutable=1");
      rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    }
    if (rc != SQLITE_OK) {
      std::string message = raw ? sqlite3_errmsg(raw) : "out of memory";
      sqlite3_close(raw);
      throw Error(path.string() + ": " + message);
    }
    std::unique_ptr<Db> db(new Db(raw, path.string(), read_only));
    sqlite3_busy_timeout(raw, 10000);
    if (!read_only) SwitchToWal(*db);
    db->Exec(read_only ? "PRAGMA foreign_keys=ON;" : "PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
    return db;
  }

  // Processes that meet a new database at once all switch it to WAL. The
  // switch writes the file's header under a read lock it already holds, and
  // SQLite refuses that at once, without the busy wait, while another
  // connection is writing the same header. Then wait for that writer as
  // any writer does and switch again: the file is in WAL by then.
  static void SwitchToWal(Db& db) {
    constexpr int kAttempts = 100;
    for (int attempt = 1;; ++attempt) {
      const int rc = sqlite3_exec(db.handle(), "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
      if (rc == SQLITE_OK) return;
      if ((rc & 0xFF) != SQLITE_BUSY || attempt == kAttempts) db.Fail();
      db.Exec("BEGIN IMMEDIATE; ROLLBACK");
    }
  }
};

Db& Db::ForThread() {
  auto& c = t_connection;
  const pid_t pid = getpid();
  if (c.db && c.pid != pid) {
    // A forked child must not touch its parent's connection: leave it be.
    (void)c.db.release();
  }
  if (!c.db || c.generation != RootGeneration()) {
    c.db.reset();
    c.generation = RootGeneration();
    c.pid = pid;
    c.db = DbAccess::Open(SystemRoot(), true);
  }
  return *c.db;
}

Db& Db::ForRoot(const std::filesystem::path& root) {
  auto& c = t_other_machines[root.string()];
  const pid_t pid = getpid();
  if (c.db && c.pid != pid) (void)c.db.release();  // the parent's, as above
  // That machine may have been removed or made anew since: a connection
  // to its old file would read a machine that is gone.
  struct stat now {};
  const bool there = ::stat((root / "machine.db").c_str(), &now) == 0;
  if (c.db && (!there || now.st_dev != c.file_dev || now.st_ino != c.file_ino)) c.db.reset();
  if (!c.db) {
    c.pid = pid;
    c.db = DbAccess::Open(root, false);
    c.file_dev = there ? now.st_dev : 0;
    c.file_ino = there ? now.st_ino : 0;
  }
  return *c.db;
}

bool Db::Exists(const std::filesystem::path& root) {
  struct stat there {};
  return ::stat((root / "machine.db").c_str(), &there) == 0 && S_ISREG(there.st_mode);
}

Db::~Db() {
  for (auto& [sql, statements] : idle_)
    for (auto* stmt : statements) sqlite3_finalize(stmt);
  sqlite3_close_v2(db_);
}

sqlite3_stmt* Db::TakeStatement(const std::string& sql) {
  auto it = idle_.find(sql);
  if (it != idle_.end() && !it->second.empty()) {
    sqlite3_stmt* stmt = it->second.back();
    it->second.pop_back();
    return stmt;
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) Fail();
  return stmt;
}

void Db::ReturnStatement(const std::string& sql, sqlite3_stmt* stmt) {
  // SQL built per call would make the cache grow without end: keep a bounded
  // number of distinct statements and finalize the rest.
  constexpr size_t kMaxCachedSql = 256;
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  auto it = idle_.find(sql);
  if (it == idle_.end()) {
    if (idle_.size() >= kMaxCachedSql) {
      sqlite3_finalize(stmt);
      return;
    }
    it = idle_.emplace(sql, std::vector<sqlite3_stmt*>()).first;
  }
  it->second.push_back(stmt);
}

void Db::EnsureSchema(std::string_view name, const char* sql) {
  if (std::find(schemas_.begin(), schemas_.end(), name) != schemas_.end()) return;
  Exec(sql);
  schemas_.emplace_back(name);
}

void Db::Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message ? message : "unknown error";
    sqlite3_free(message);
    throw Error(path_ + ": " + text);
  }
}

int64_t Db::LastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }
int Db::Changes() const { return sqlite3_changes(db_); }

Statement::Statement(Db& db, const char* sql) : db_(db), sql_(sql), stmt_(db.TakeStatement(sql)) {}

Statement::~Statement() { db_.ReturnStatement(sql_, stmt_); }

Statement& Statement::Bind(int index, int64_t value) {
  if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) db_.Fail();
  return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
  if (sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
    db_.Fail();
  return *this;
}

Statement& Statement::BindBlob(int index, std::span<const uint8_t> bytes) {
  static const uint8_t kEmpty = 0;
  const void* data = bytes.empty() ? &kEmpty : bytes.data();
  if (sqlite3_bind_blob64(stmt_, index, data, bytes.size(), SQLITE_TRANSIENT) != SQLITE_OK) db_.Fail();
  return *this;
}

Statement& Statement::BindNull(int index) {
  if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) db_.Fail();
  return *this;
}

bool Statement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  db_.Fail();
}

void Statement::Run() {
  while (Step()) {
  }
  Reset();
}

void Statement::Reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

bool Statement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::Text(int column) const {
  const auto* text = sqlite3_column_text(stmt_, column);
  const int size = sqlite3_column_bytes(stmt_, column);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size)) : std::string();
}

std::vector<uint8_t> Statement::Blob(int column) const {
  const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, column));
  const int size = sqlite3_column_bytes(stmt_, column);
  return data ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>();
}

// A read-only database takes no write lock: its reads still run together,
// and a write in them fails as read-only.
Transaction::Transaction(Db& db) : db_(db) { db_.Exec(db.read_only() ? "BEGIN" : "BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
  if (!done_) sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Commit() {
  db_.Exec("COMMIT");
  done_ = true;
}

}  // namespace velwin::store
