// How fast the platform layer answers the calls the plug-ins make most:
// settings behind code-page conversion, registry and printer-data reads.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "velwin/registry.h"
#include "velwin/sysroot.h"
#include "velwin/text.h"

namespace {

// A throw-away system root for the whole run.
struct BenchRoot {
  std::filesystem::path path;
  BenchRoot() {
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "vel-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path = pattern;
    velwin::SetSystemRoot(path);
  }
  ~BenchRoot() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, which matters in a destructor run
    // at process exit.
    std::filesystem::remove_all(path, ec);
  }
};

// Created on the first call and shared by all benchmarks. Each calls it before its loop, so the
// root is set before any registry call and its creation is not timed.
BenchRoot& Root() {
  static BenchRoot root;
  return root;
}

void BM_GetACP(benchmark::State& state) {
  Root();
  for (auto _ : state) benchmark::DoNotOptimize(GetACP());
}
BENCHMARK(BM_GetACP);

void BM_MultiByteToWideChar_Acp(benchmark::State& state) {
  Root();
  const char text[] = "PaperSize";
  WCHAR out[32];
  // The length -1 means the text is null-terminated; the terminator is converted too, giving 10
  // units, well within the 32 of out.
  for (auto _ : state) benchmark::DoNotOptimize(MultiByteToWideChar(CP_ACP, 0, text, -1, out, 32));
}
BENCHMARK(BM_MultiByteToWideChar_Acp);

void BM_RegQueryValue(benchmark::State& state) {
  Root();
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Vel\\Bench", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  DWORD value = 42;
  RegSetValueExW(key, u"Value", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  for (auto _ : state) {
    // Reset on every pass because the query overwrites size with the length it found.
    DWORD data = 0, size = sizeof data, type = 0;
    benchmark::DoNotOptimize(RegQueryValueExW(key, u"Value", nullptr, &type, reinterpret_cast<BYTE*>(&data), &size));
  }
  RegCloseKey(key);
}
BENCHMARK(BM_RegQueryValue);

void BM_RegSetValue(benchmark::State& state) {
  Root();
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Vel\\Bench", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  DWORD value = 0;
  for (auto _ : state) {
    // Changing the value makes every write store something different from the last.
    ++value;
    benchmark::DoNotOptimize(
        RegSetValueExW(key, u"Counter", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value));
  }
  RegCloseKey(key);
}
BENCHMARK(BM_RegSetValue);

}  // namespace

BENCHMARK_MAIN();
