/*
 * Checks the process-wide objects as they stand after static initialisation, then the lock type
 * with two threads. The first two tests only read the globals, so the expected load values hold as
 * long as nothing in the same process has changed them earlier. The last test takes a lock of its
 * own for re-entry and the shared g_ResourceLock for exclusion.
 */
#include "description/globals/module_globals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

namespace Qvpf {
namespace {

TEST(ModuleGlobals, ValuesAtLoad) {
  EXPECT_TRUE(g_ConfigFilePath.empty());
  EXPECT_FALSE(g_LogStream.is_open());
  EXPECT_EQ(g_CustomFormShareChoice, "On");
  EXPECT_TRUE(g_FavoritesNames.empty());
  // A wrong size ends the test here, since index 12 and back() below need those elements to exist.
  ASSERT_EQ(g_PublicDevmodeFieldNames.size(), 18u);
  EXPECT_EQ(g_PublicDevmodeFieldNames.front(), "DMFields");
  EXPECT_EQ(g_PublicDevmodeFieldNames[12], "Orientation");
  EXPECT_EQ(g_PublicDevmodeFieldNames.back(), "YResolution");
}

TEST(ModuleGlobals, FinishingBitmapTable) {
  const auto& table = g_FinishingBitmapTable;
  ASSERT_EQ(table.size(), 105u);
  EXPECT_EQ(table.back().name, "rl");
  EXPECT_EQ(table.back().bitmapId, 26180);
  struct Row {
    size_t index;
    const char* name;
    int id, x, y;
  } rows[] = {
      {0, "lbp", 26113, 23, 44},     {3, "lsp", 26178, 63, 31},     {4, "lA3lpr", 26114, 96, -1},
      {11, "lL11ll", 26121, 96, -1}, {67, "rLTll", 26177, 31, 85},  {68, "lpu", 24036, 80, 27},
      {71, "lpl", 24037, 40, 51},    {75, "lLTp", 24144, 93, 53},   {88, "rA3l", 24148, 70, 41},
      {100, "lA3pr", 24148, 41, 51}, {103, "lL11pr", 24152, 41, 51},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(table[r.index].name, r.name) << r.index;
    EXPECT_EQ(table[r.index].bitmapId, r.id) << r.index;
    EXPECT_EQ(table[r.index].x, r.x) << r.index;
    EXPECT_EQ(table[r.index].y, r.y) << r.index;
  }
  for (const auto& row : table) EXPECT_EQ(row.kind, 3) << row.name;
  // Consecutive bitmaps within the runs of eight.
  for (size_t i = 4; i < 68; ++i) EXPECT_EQ(table[i].bitmapId, 26114 + static_cast<int>(i - 4)) << i;
  // Each name is there once, so the preview's map by name keeps every row.
  std::map<std::string, int> by_name;
  // emplace leaves an existing key alone, so a repeated name would make the map smaller than the
  // table.
  for (const auto& row : table) by_name.emplace(row.name, row.bitmapId);
  EXPECT_EQ(by_name.size(), 105u);
}

TEST(CCriticalSection2, ReentrantAndExclusive) {
  CCriticalSection2 lock;
  {
    CCriticalSection2::Guard outer(lock);
    CCriticalSection2::Guard inner(lock);  // the owner may enter again
  }
  std::atomic<int> inside{0}, most{0};
  auto worker = [&] {
    for (int i = 0; i < 200; ++i) {
      CCriticalSection2::Guard guard(g_ResourceLock);
      const int now = ++inside;
      int seen = most.load();
      // Raises the maximum to now unless it is already as high; a failed exchange reloads seen, so
      // each retry compares with the current value.
      while (now > seen && !most.compare_exchange_weak(seen, now)) {
      }
      // Must run before the guard leaves the lock at the end of the body, or the other thread
      // could count 2 without a real overlap.
      --inside;
    }
  };
  std::thread a(worker), b(worker);
  a.join();
  b.join();
  EXPECT_EQ(most.load(), 1);
}

}  // namespace
}  // namespace Qvpf
