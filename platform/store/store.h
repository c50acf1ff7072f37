#pragma once
// The machine database: one SQLite file in the system root that holds the
// registry, the spooler's printers, printer data, forms and jobs, and the
// machine settings, so that every process of the emulated machine sees one
// consistent, crash-safe state.
//
// Each thread has its own connection (reopened after a switch of root or a
// fork). Failures throw store::Error, whose text names the database file and
// the cause; the Windows entry points catch it and report their own error
// codes, and the text stays readable as this thread's LastFailure().
//
// A database the user may not write (a read-only root) is opened read-only:
// reads work, writes fail with "attempt to write a readonly database".
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "velwin/export.h"

struct sqlite3;
struct sqlite3_stmt;

namespace velwin::store {

class VELWIN_EXPORT Error : public std::runtime_error {
 public:
  // Records the text as this thread's last failure.
  explicit Error(const std::string& what);
};

// The text of the last Error thrown on this thread; empty after ClearLastFailure.
VELWIN_EXPORT std::string LastFailure();
VELWIN_EXPORT void ClearLastFailure();

class VELWIN_EXPORT Db {
 public:
  // This thread's connection to the current root's database.
  static Db& ForThread();
  // This thread's connection to the database of another machine, kept in
  // its own root; fails when that machine has no database.
  static Db& ForRoot(const std::filesystem::path& root);
  // Whether a machine has been made at the root (its database is there).
  static bool Exists(const std::filesystem::path& root);

  // Runs SQL (several statements allowed) once per connection under a name:
  // concerns create their tables with CREATE TABLE IF NOT EXISTS here.
  void EnsureSchema(std::string_view name, const char* sql);

  void Exec(const char* sql);
  int64_t LastInsertRowId() const;
  int Changes() const;
  sqlite3* handle() const { return db_; }
  const std::string& path() const { return path_; }
  bool read_only() const { return read_only_; }
  // Throws Error with the database's file and SQLite's message.
  [[noreturn]] void Fail() const;

  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;
  ~Db();

 private:
  Db(sqlite3* db, std::string path, bool read_only) : db_(db), path_(std::move(path)), read_only_(read_only) {}
  friend struct DbAccess;
  friend class Statement;
  // Prepared statements kept for reuse, by SQL text; a statement in use is
  // taken out, so the same SQL can run nested.
  sqlite3_stmt* TakeStatement(const std::string& sql);
  void ReturnStatement(const std::string& sql, sqlite3_stmt* stmt);

  sqlite3* db_;
  std::string path_;
  bool read_only_;
  std::vector<std::string> schemas_;
  std::unordered_map<std::string, std::vector<sqlite3_stmt*>> idle_;
};

class VELWIN_EXPORT Statement {
 public:
  Statement(Db& db, const char* sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters are numbered from 1.
  Statement& Bind(int index, int64_t value);
  Statement& Bind(int index, std::string_view text);
  Statement& BindBlob(int index, std::span<const uint8_t> bytes);
  Statement& BindNull(int index);

  // Runs to the next row: true when a row is there.
  bool Step();
  // Runs a statement that returns no rows.
  void Run();
  void Reset();

  bool IsNull(int column) const;
  int64_t Int(int column) const;
  std::string Text(int column) const;
  std::vector<uint8_t> Blob(int column) const;

 private:
  Db& db_;
  std::string sql_;
  sqlite3_stmt* stmt_ = nullptr;
};

// BEGIN IMMEDIATE ... COMMIT, rolled back unless committed. Writers wait for
// each other (busy time-out), so several processes can write safely.
class VELWIN_EXPORT Transaction {
 public:
  explicit Transaction(Db& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit();

 private:
  Db& db_;
  bool done_ = false;
};

}  // namespace velwin::store
