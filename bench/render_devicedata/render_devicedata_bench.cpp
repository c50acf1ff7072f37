// The render module's device-data reader on the sample model (corvus.ddd
// and corvus.cdd): opening the pair (both files mapped, their data areas
// copied and checked) and reading every paper record, as a device context
// does when it starts, beside the floor of mapping the same two files and
// copying them whole. Interleaved: every round times each once in turn, so
// that load on the machine falls on both alike; prints the medians and
// the reader's time over the floor's.
//
// VEL_BENCH_ROUNDS sets the rounds (default 200).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "bench_timing.h"
#include "module/devicedata/device_data_records.h"
#include "module/devicedata/device_data_set.h"
#include "velwin/paths.h"
#include "velwin/sysroot.h"

namespace fs = std::filesystem;

namespace {

// The paper records the sample holds, by form number.
constexpr uint16_t kPapers[] = {9, 1, 8, 5, 7, 20, 262};

struct Files {
  fs::path root;
  fs::path main, companion;  // host paths
  Files() {
    std::string pattern = (fs::temp_directory_path() / "vel-devicedata-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    root = pattern;
    velwin::SetSystemRoot(root);
    main = velwin::HostPath(u"C:\\dd\\corvus.ddd");
    companion = velwin::HostPath(u"C:\\dd\\corvus.cdd");
    fs::create_directories(main.parent_path());
    const fs::path samples = fs::path(VEL_SOURCE_DIR) / "samples/corvus";
    fs::copy_file(samples / "corvus.ddd", main);
    fs::copy_file(samples / "corvus.cdd", companion);
  }
  ~Files() {
    std::error_code error;
    fs::remove_all(root, error);
  }
};

// Opens the pair, reads each paper record, closes; false on any failure.
bool ReadPair() {
  DeviceDataFile main, companion;
  if (OpenDeviceDataFiles(u"C:\\dd\\corvus.ddd", &main, &companion) != kDdOk) return false;
  bool ok = true;
  for (uint16_t id : kPapers) {
    DeviceDataRecord* record = nullptr;
    uint16_t kind = 0;
    ok = QueryDeviceDataValue(true, &main, &companion, kDdQueryPaper, &id, &kind, &record) == kDdOk && ok;
    FreeDeviceDataRecord(&record, -1);
  }
  CloseDeviceDataFile(&companion);
  CloseDeviceDataFile(&main);
  return ok;
}

// Maps the file and copies it whole.
size_t MapAndCopy(const fs::path& path, std::vector<unsigned char>* copy) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return 0;
  struct stat st {};
  fstat(fd, &st);
  const size_t size = static_cast<size_t>(st.st_size);
  void* view = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (view == MAP_FAILED) return 0;
  copy->assign(static_cast<const unsigned char*>(view), static_cast<const unsigned char*>(view) + size);
  munmap(view, size);
  return size;
}

void BM_OpenDeviceData(benchmark::State& state) {
  static const Files files;
  std::vector<double> reader, floor;
  std::vector<unsigned char> a, b;
  for (auto _ : state) {
    for (int round = 0; round < vel_bench::rounds(200); ++round) {
      bool ok = true;
      reader.push_back(vel_bench::seconds([&] { ok = ReadPair(); }));
      if (!ok) return state.SkipWithError("the sample's device data could not be read");
      size_t bytes = 0;
      floor.push_back(vel_bench::seconds([&] { bytes = MapAndCopy(files.main, &a) + MapAndCopy(files.companion, &b); }));
      benchmark::DoNotOptimize(bytes);
    }
  }
  const double r = vel_bench::median(reader), f = vel_bench::median(floor);
  std::printf("\ncorvus.ddd and corvus.cdd (%ju bytes), %d interleaved rounds (VEL_BENCH_ROUNDS); medians:\n",
              static_cast<uintmax_t>(fs::file_size(files.main) + fs::file_size(files.companion)),
              vel_bench::rounds(200));
  std::printf("  open the pair and read its %zu paper records: %8.1f us\n", std::size(kPapers), r * 1e6);
  std::printf("  map and copy both files (floor):            %8.1f us\n", f * 1e6);
  std::printf("  reader / floor: %.2f\n", r / f);
}
BENCHMARK(BM_OpenDeviceData)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
