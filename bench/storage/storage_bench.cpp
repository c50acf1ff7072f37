// The settings storage of the sample printer: opening its nine stores with
// the layout caches in printer data (warm) and without them (cold, the first
// open after installing or after a new description), reading every feature's
// value, and saving the printing preferences; beside a raw SQLite read of the
// same stored values (one prepared-statement lookup a value) as the floor.
// Interleaved: every round runs each operation once in turn, so that load on
// the machine falls on all alike. Reports medians and each operation's time
// over the floor's.
//
// VEL_BENCH_ROUNDS sets the rounds (default 30).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "model/testing/sample_model.h"
#include "storage/settings/operation_kind.h"
#include "storage/settings/printer_driver_settings.h"
#include "velwin/spooler.h"
#include "velwin/sysroot.h"

namespace {

using Qvpf::CPrinterDriverSettings;

int Rounds() {
  const char* text = std::getenv("VEL_BENCH_ROUNDS");
  const int n = text ? std::atoi(text) : 0;
  return n > 0 ? n : 30;
}

// The sample model installed in a throw-away system root, as the tests have it.
class Sample : public Qvpf::testing::SampleModelTest {
 public:
  Sample() { SetUp(); }
  ~Sample() override { TearDown(); }
  void TestBody() override {}
  Qvpf::CDeviceDescription_PlugIn_bin* Description() { return desc_.get(); }
  HANDLE Printer() { return *printer_; }
};

// The per-user key's last level, folded as the registry stand-in keeps names
// (upper case, UTF-16 big-endian), to find its rows.
std::string Fold(std::u16string_view name) {
  std::string out;
  for (char16_t c : name) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    out.push_back(static_cast<char>(c >> 8));
    out.push_back(static_cast<char>(c & 0xFF));
  }
  return out;
}

// Every value in the subtrees of the printer's key and the user's printer
// key, looked up one by one by key and name, as a store reads them.
class RawReader {
 public:
  RawReader(const std::u16string& printer, const std::u16string& userKey) {
    const auto path = velwin::SystemRoot() / "machine.db";
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) std::abort();
    const char* subtree =
        "WITH RECURSIVE sub(id) AS (SELECT id FROM reg_key WHERE fold = ?1 "
        "UNION ALL SELECT k.id FROM reg_key k JOIN sub ON k.parent = sub.id) "
        "SELECT v.key, v.fold FROM reg_value v JOIN sub ON v.key = sub.id";
    for (const std::u16string* name : {&printer, &userKey}) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db_, subtree, -1, &st, nullptr) != SQLITE_OK) std::abort();
      const std::string fold = Fold(*name);
      sqlite3_bind_blob(st, 1, fold.data(), static_cast<int>(fold.size()), SQLITE_TRANSIENT);
      while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(st, 1));
        values_.push_back({sqlite3_column_int64(st, 0), std::string(p, p + sqlite3_column_bytes(st, 1))});
      }
      sqlite3_finalize(st);
    }
    if (sqlite3_prepare_v2(db_, "SELECT type, data FROM reg_value WHERE key = ? AND fold = ?", -1, &lookup_,
                           nullptr) != SQLITE_OK)
      std::abort();
  }
  ~RawReader() {
    sqlite3_finalize(lookup_);
    sqlite3_close(db_);
  }
  size_t Count() const { return values_.size(); }
  // Reads every value; answers the bytes read, so nothing is optimised away.
  size_t ReadAll() {
    size_t bytes = 0;
    sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
    for (const auto& [key, fold] : values_) {
      sqlite3_bind_int64(lookup_, 1, key);
      sqlite3_bind_blob(lookup_, 2, fold.data(), static_cast<int>(fold.size()), SQLITE_STATIC);
      if (sqlite3_step(lookup_) == SQLITE_ROW) {
        std::vector<unsigned char> copy(static_cast<const unsigned char*>(sqlite3_column_blob(lookup_, 1)),
                                        static_cast<const unsigned char*>(sqlite3_column_blob(lookup_, 1)) +
                                            sqlite3_column_bytes(lookup_, 1));
        bytes += copy.size();
      }
      sqlite3_reset(lookup_);
    }
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    return bytes;
  }

 private:
  struct Row {
    sqlite3_int64 key;
    std::string fold;
  };
  sqlite3* db_ = nullptr;
  sqlite3_stmt* lookup_ = nullptr;
  std::vector<Row> values_;
};

// Removes the layout caches from printer data, so that the next open builds
// and writes them again.
void DropLayoutCaches(HANDLE printer) {
  for (const char16_t* name : {u"FeatureDataCache_ID", u"FeatureDataCache_ID_Check", u"FeatureDataCache_Devmode",
                               u"FeatureDataCache_PrinterData_Ex", u"FeatureDataCache_UserInfoDocProp",
                               u"FeatureDataCache_UserInfoPrnProp", u"FeatureDataCache_UserInfoPopUp",
                               u"FeatureDataCache_NonDev", u"FeatureDataCache_Temp",
                               u"FeatureDataCache_UserDeviceOptions_Ex",
                               u"FeatureDataCache_UserDeviceCommunication_Ex"})
    DeletePrinterDataExW(printer, u"PrinterDriverData", name);
}

size_t ReadEveryFeature(CPrinterDriverSettings& settings) {
  size_t read = 0;
  for (DWORD i = 0; i < CPrinterDriverSettings::kStoreCount; ++i) {
    const auto* store = settings.Store(i);
    if (store == nullptr) continue;
    for (const auto& [keyword, feature] : store->Features()) {
      const char* text = nullptr;
      if (settings.GetValue(nullptr, 0, keyword.c_str(), &text) == S_OK && text != nullptr) ++read;
    }
  }
  return read;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct Operation {
  const char* name;
  std::function<void()> setup;  // untimed, before each run
  std::function<void()> run;
  std::vector<double> seconds;
};

void BM_SettingsStorage(benchmark::State& state) {
  Sample sample;
  auto* description = sample.Description();
  HANDLE printer = sample.Printer();
  {
    // The first open writes the caches; a save makes every stored value exist.
    CPrinterDriverSettings first(description, printer, nullptr, 0);
    if (!first.SaveSettings(printer, Qvpf::kOpPreferences)) std::abort();
  }
  std::u16string userKey;
  if (!Qvpf::GetPrinterUserKeyPath(printer, &userKey)) std::abort();
  userKey = userKey.substr(userKey.find_last_of(u'\\') + 1);
  RawReader raw(u"Sample", userKey);

  CPrinterDriverSettings open(description, printer, nullptr, 0);
  size_t sink = 0;
  std::vector<Operation> ops = {
      {"raw SQLite read of the stored values (floor)", {}, [&] { sink += raw.ReadAll(); }, {}},
      {"open, layout caches warm", {},
       [&] {
         CPrinterDriverSettings s(description, printer, nullptr, 0);
         sink += s.Store(0) != nullptr;
       },
       {}},
      {"open, layout caches cold", [&] { DropLayoutCaches(printer); },
       [&] {
         CPrinterDriverSettings s(description, printer, nullptr, 0);
         sink += s.Store(0) != nullptr;
       },
       {}},
      {"read every feature", {}, [&] { sink += ReadEveryFeature(open); }, {}},
      {"save the printing preferences", {},
       [&] {
         if (!open.SaveSettings(printer, Qvpf::kOpPreferences)) std::abort();
       },
       {}},
  };
  for (auto _ : state) {
    for (auto& op : ops) {
      if (op.setup) op.setup();
      const auto t0 = std::chrono::steady_clock::now();
      op.run();
      op.seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
  }
  benchmark::DoNotOptimize(sink);
  const double floor = Median(ops[0].seconds);
  std::printf("\nvalues in the printer's and the user's keys: %zu; features read: %zu\n", raw.Count(),
              ReadEveryFeature(open));
  std::printf("\n| operation | median µs | time / floor |\n|---|---|---|\n");
  for (const auto& op : ops)
    std::printf("| %s | %.1f | %.1f |\n", op.name, Median(op.seconds) * 1e6, Median(op.seconds) / floor);
}
BENCHMARK(BM_SettingsStorage)->Iterations(Rounds())->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
