#pragma once
// The machine database: one SQLite file in the system root that holds the
// registry, the spooler's printers, printer data, forms and jobs, and the
// machine settings, so that every process of the emulated machine sees one
// consistent, crash-safe state.
//
// Each thread has its own connection (reopened after a switch of root or a
// fork). Failures throw store::Error; the Windows entry points catch it and
// report their own error codes.
#include <cstdint>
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

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class VELWIN_EXPORT Db {
 public:
  // This thread's connection to the current root's database.
  static Db& ForThread();

  // Runs SQL (several statements allowed) once per connection under a name:
  // concerns create their tables with CREATE TABLE IF NOT EXISTS here.
  void EnsureSchema(std::string_view name, const char* sql);

  void Exec(const char* sql);
  int64_t LastInsertRowId() const;
  int Changes() const;
  sqlite3* handle() const { return db_; }

  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;
  ~Db();

 private:
  explicit Db(sqlite3* db) : db_(db) {}
  friend struct DbAccess;
  friend class Statement;
  // Prepared statements kept for reuse, by SQL text; a statement in use is
  // taken out, so the same SQL can run nested.
  sqlite3_stmt* TakeStatement(const std::string& sql);
  void ReturnStatement(const std::string& sql, sqlite3_stmt* stmt);

  sqlite3* db_;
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
