// A full settings read by a management program through velddm (its own
// process, its own device context, velui loaded into it, every setting
// from one settings-block transfer) beside velctl reading the same
// settings with the settings-management server in its own process, both
// run as programs on one sample printer, interleaved: every round times a
// batch of each in turn, so that load on the machine falls on both alike.
// Prints the median ms per run and the ratio.
//
// VEL_BENCH_ROUNDS sets the rounds (default 5).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string Output(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string out;
  std::array<char, 4096> chunk;
  while (size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) out.append(chunk.data(), n);
  if (pclose(pipe) != 0) throw std::runtime_error("failed: " + command);
  return out;
}

struct Machine {
  fs::path root;
  std::string bin;
  std::string prefix;  // VEL_SYSROOT=... for every command
  std::string ids;     // the settings velctl is asked for

  Machine() {
    bin = fs::canonical("/proc/self/exe").parent_path().string() + "/";
    char name[] = "/tmp/velddm-bench-XXXXXX";
    if (!mkdtemp(name)) throw std::runtime_error("no temporary folder");
    root = name;
    prefix = "VEL_SYSROOT=" + Quoted(root.string()) + " ";
    const std::string samples = std::string(VEL_SAMPLES) + "/corvus/";
    fs::create_directories(root / "stage");
    fs::copy_file(bin + "libvelrecmodule.so", root / "stage" / "libvelrenda.so");
    std::string files;
    for (const char* f : {"corvus.dxd", "corvus.dxdt", "corvus_paper.inc", "corvus_computed.inc",
                          "corvus_finishing.inc", "corvus.cfg", "corvus.gpd", "corvus.ini"})
      files += " --file " + samples + f;
    for (const char* f : {"libvelcorvusstr.so", "libvelcorvuslay.so", "libvelrender.so", "libvelui.so"})
      files += " --file " + bin + f;
    files += " --file " + Quoted((root / "stage" / "libvelrenda.so").string());
    Output(prefix + bin + "veladmin driver add 'VEL Corvus C40' --driver " + bin + "libvelspool.so --ui " + bin +
           "libvelspool.so --data " + samples + "corvus.dxd" + files);
    Output(prefix + bin + "veladmin printer add Corvus --driver 'VEL Corvus C40' --port FILE:");
    Output(prefix + bin + "velctl ddm Corvus get 16");  // the printer's default DEVMODE
    std::istringstream lines(Output(prefix + bin + "velddm-client get Corvus"));
    for (std::string line; std::getline(lines, line);) {
      const std::string id = line.substr(0, line.find(' '));
      if (id != "545" && id != "546" && id != "547" && id != "548") ids += " " + id;
    }
  }
  ~Machine() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  void ByLibrary() const { Output(prefix + bin + "velddm-client get Corvus"); }
  void ByVelctl() const { Output(prefix + bin + "velctl ddm Corvus get" + ids); }
};

Machine& TheMachine() {
  static Machine machine;
  return machine;
}

int Rounds() {
  const char* env = std::getenv("VEL_BENCH_ROUNDS");
  return std::max(env ? std::atoi(env) : 5, 1);
}

void BM_ReadByVelddm(benchmark::State& state) {
  for (auto _ : state) TheMachine().ByLibrary();
}
BENCHMARK(BM_ReadByVelddm)->Unit(benchmark::kMillisecond);

void BM_ReadByVelctl(benchmark::State& state) {
  for (auto _ : state) TheMachine().ByVelctl();
}
BENCHMARK(BM_ReadByVelctl)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  using Clock = std::chrono::steady_clock;
  constexpr int kBatch = 3;
  std::vector<double> library, velctl;
  for (int round = 0; round < Rounds(); ++round) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) TheMachine().ByLibrary();
    const auto t1 = Clock::now();
    for (int i = 0; i < kBatch; ++i) TheMachine().ByVelctl();
    const auto t2 = Clock::now();
    library.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count() / kBatch);
    velctl.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count() / kBatch);
  }
  std::sort(library.begin(), library.end());
  std::sort(velctl.begin(), velctl.end());
  const double a = library[library.size() / 2], b = velctl[velctl.size() / 2];
  std::printf("\n| read | velddm-client ms | velctl ms | velddm / velctl |\n|---|---:|---:|---:|\n"
              "| every setting of the sample printer | %.1f | %.1f | %.2f |\n",
              a, b, a / b);
  return 0;
}
