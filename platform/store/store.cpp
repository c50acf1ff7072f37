#include "store/store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "velwin/sysroot.h"

namespace velwin::store {

namespace {

[[noreturn]] void Throw(sqlite3* db, std::string_view what) {
  throw Error(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no database"));
}

struct ThreadConnection {
  std::unique_ptr<Db> db;
  unsigned generation = 0;
  pid_t pid = 0;
};

thread_local ThreadConnection t_connection;

}  // namespace

struct DbAccess {
  static std::unique_ptr<Db> Open() {
    const auto root = SystemRoot();
    std::error_code ec;
    std::filesystem::create_directories(root, ec);  // a new machine starts empty
    const auto path = root / "machine.db";
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      std::string message = raw ? sqlite3_errmsg(raw) : "out of memory";
      sqlite3_close(raw);
      throw Error("cannot open " + path.string() + ": " + message);
    }
    std::unique_ptr<Db> db(new Db(raw));
    sqlite3_busy_timeout(raw, 10000);
    db->Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
    return db;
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
    c.db = DbAccess::Open();
  }
  return *c.db;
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
  if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
    Throw(db_, "prepare");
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
    throw Error(text);
  }
}

int64_t Db::LastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }
int Db::Changes() const { return sqlite3_changes(db_); }

Statement::Statement(Db& db, const char* sql) : db_(db), sql_(sql), stmt_(db.TakeStatement(sql)) {}

Statement::~Statement() { db_.ReturnStatement(sql_, stmt_); }

Statement& Statement::Bind(int index, int64_t value) {
  if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) Throw(db_.handle(), "bind");
  return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
  if (sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
    Throw(db_.handle(), "bind");
  return *this;
}

Statement& Statement::BindBlob(int index, std::span<const uint8_t> bytes) {
  static const uint8_t kEmpty = 0;
  const void* data = bytes.empty() ? &kEmpty : bytes.data();
  if (sqlite3_bind_blob64(stmt_, index, data, bytes.size(), SQLITE_TRANSIENT) != SQLITE_OK) Throw(db_.handle(), "bind");
  return *this;
}

Statement& Statement::BindNull(int index) {
  if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) Throw(db_.handle(), "bind");
  return *this;
}

bool Statement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Throw(db_.handle(), "step");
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

Transaction::Transaction(Db& db) : db_(db) { db_.Exec("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
  if (!done_) sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Commit() {
  db_.Exec("COMMIT");
  done_ = true;
}

}  // namespace velwin::store
