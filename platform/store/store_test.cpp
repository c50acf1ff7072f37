/*
 * Checks the SQLite store's promises: uncommitted writes vanish, committed ones reach other
 * threads and processes, one statement can run nested, and failures say which file and why. The
 * fixture's Put and Get both go through db(), which asks for the current database each time, so a
 * test can change the system root and carry on with the same helpers.
 */
#include "store/store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <thread>

#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"

namespace {

using velwin::store::Db;
using velwin::store::Statement;
using velwin::store::Transaction;

const char kSchema[] = "CREATE TABLE IF NOT EXISTS t (k TEXT PRIMARY KEY, v BLOB);";

class Store : public velwin::testing::SysRootTest {
 protected:
  // Nothing is cached here: make() below relies on its Put creating table t in the database of
  // whichever root is set at that moment.
  Db& db() {
    auto& d = Db::ForThread();
    d.EnsureSchema("t", kSchema);
    return d;
  }
  void Put(std::string_view k, std::vector<uint8_t> v) {
    Statement(db(), "INSERT OR REPLACE INTO t VALUES(?, ?)").Bind(1, k).BindBlob(2, v).Run();
  }
  // A missing row gives nullopt and an empty blob gives an empty vector, so tests can tell the two
  // apart.
  std::optional<std::vector<uint8_t>> Get(std::string_view k) {
    Statement q(db(), "SELECT v FROM t WHERE k = ?");
    q.Bind(1, k);
    if (!q.Step()) return std::nullopt;
    return q.Blob(0);
  }
};

TEST_F(Store, UncommittedTransactionRollsBack) {
  Put("a", {1});
  {
    // Leaves scope without Commit, so both the replaced value of a and the new row b must go.
    Transaction tx(db());
    Put("a", {2});
    Put("b", {3});
  }
  EXPECT_EQ(*Get("a"), std::vector<uint8_t>{1});
  EXPECT_FALSE(Get("b"));
  {
    Transaction tx(db());
    Put("b", {});
    tx.Commit();
  }
  EXPECT_EQ(*Get("b"), std::vector<uint8_t>{}) << "an empty blob is a value, not NULL";
}

TEST_F(Store, OtherThreadsAndProcessesSeeCommittedWrites) {
  Put("x", {9});
  std::optional<std::vector<uint8_t>> seen;
  std::thread([&] { seen = Get("x"); }).join();
  ASSERT_TRUE(seen);
  EXPECT_EQ(*seen, std::vector<uint8_t>{9});

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // _exit ends the child without running the exit handlers or flushing the buffers it inherited
  // from the test runner; status 2 tells the parent that Put threw.
  if (child == 0) {
    // The child opens its own connection and writes.
    try {
      Put("from-child", {42});
    } catch (...) {
      _exit(2);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(*Get("from-child"), std::vector<uint8_t>{42});
}

TEST_F(Store, TheSameStatementRunsNestedAndAgain) {
  Put("a", {1});
  Put("b", {2});
  const char kAll[] = "SELECT k FROM t ORDER BY k";
  std::vector<std::string> pairs;
  for (int round = 0; round < 2; ++round) {  // the second round reuses the prepared statements
    Statement outer(db(), kAll);
    while (outer.Step()) {
      // Both statements have the same SQL text while the outer one is midway, so the inner needs
      // its own cursor; sharing one would disturb the outer loop.
      Statement inner(db(), kAll);
      while (inner.Step()) pairs.push_back(outer.Text(0) + inner.Text(0));
    }
  }
  EXPECT_EQ(pairs, (std::vector<std::string>{"aa", "ab", "ba", "bb", "aa", "ab", "ba", "bb"}));
}

TEST_F(Store, BadSqlThrows) {
  EXPECT_THROW(Statement(db(), "SELECT nothing FROM nowhere"), velwin::store::Error);
}

// A failure names the database file and the cause, and stays readable for
// callers that only see an error code.
TEST_F(Store, FailuresNameTheFileAndCause) {
  const std::string path = (root() / "machine.db").string();
  velwin::store::ClearLastFailure();
  try {
    Statement(db(), "SELECT x FROM nowhere");
    FAIL();
  } catch (const velwin::store::Error& e) {
    EXPECT_EQ(std::string(e.what()), path + ": no such table: nowhere");
  }
  EXPECT_EQ(velwin::store::LastFailure(), path + ": no such table: nowhere");

  const auto corrupt = root() / "corrupt";
  std::filesystem::create_directories(corrupt);
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // the store opens it.
  std::ofstream(corrupt / "machine.db", std::ios::binary) << std::string(4096, 'x');
  velwin::SetSystemRoot(corrupt);
  EXPECT_THROW(Db::ForThread(), velwin::store::Error);
  EXPECT_EQ(velwin::store::LastFailure(), (corrupt / "machine.db").string() + ": file is not a database");
}

// Another machine's database is reached by its root: never made there, and
// a machine made anew in the same folder is the new one.
TEST_F(Store, OtherMachinesAreOpenedNotMade) {
  const auto other = root() / "other";
  std::filesystem::create_directories(other);
  EXPECT_THROW(Db::ForRoot(other), velwin::store::Error);
  EXPECT_FALSE(std::filesystem::exists(other / "machine.db"));

  auto make = [&](std::string_view value) {
    velwin::SetSystemRoot(other);
    Put("k", {uint8_t(value[0])});
    velwin::SetSystemRoot(root());
  };
  // Opens by root without EnsureSchema, so the table must already be there from make().
  auto read = [&]() -> std::optional<uint8_t> {
    auto& d = Db::ForRoot(other);
    Statement q(d, "SELECT v FROM t WHERE k = 'k'");
    if (!q.Step()) return std::nullopt;
    return q.Blob(0).at(0);
  };
  make("a");
  EXPECT_EQ(read(), uint8_t('a'));
  EXPECT_EQ(Get("k"), std::nullopt);  // this machine's own database is apart
  std::filesystem::remove_all(other);
  // Linux keeps a deleted file readable through an open descriptor, so a connection left from the
  // earlier read must not answer here.
  EXPECT_THROW(read(), velwin::store::Error);
  std::filesystem::create_directories(other);
  make("b");
  EXPECT_EQ(read(), uint8_t('b'));
}

}  // namespace
