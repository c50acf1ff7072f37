// Reading a description whose entries stand at one level: many keys at the
// top, and many options under one feature, from 5,000 to 100,000 entries.
// The peer is a plain split of the same text into key and value, stored in
// a hash map: the floor of any reader. Interleaved: every round reads each
// size with each reader once in turn. Prints the median microseconds a
// thousand entries take and the ratio to the peer; a reader linear in the
// entries keeps both flat across the sizes.
//
// VEL_BENCH_ROUNDS sets the rounds (default 5).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "../support/bench_timing.h"
#include "description/dxd/reader/dxd_tree.h"
#include "description/dxd/testing/dxd_test_util.h"
#include "velwin/testing/temp_root.h"

namespace {

class Root : public velwin::testing::SysRootTest {
 public:
  Root() { SetUp(); }
  ~Root() override { TearDown(); }
  void TestBody() override {}
};

std::string Keys(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "*Key" + std::to_string(i) + ": value" + std::to_string(i) + "\r\n";
  return text;
}

std::string Options(int n) {
  std::string text = "*Feature: Many\r\n{\r\n";
  for (int i = 0; i < n; ++i) text += "    *Option: Option" + std::to_string(i) + "\r\n";
  return text + "}\r\n";
}

// The peer: lines split at the first blank into key and value.
size_t SplitLines(const std::string& text) {
  std::unordered_map<std::string, std::string> entries;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    const size_t blank = line.find(' ');
    entries[line.substr(0, blank)] = blank == std::string::npos ? "" : line.substr(blank + 1);
    at = end + 1;
  }
  return entries.size();
}

void Run() {
  Root root;
  const int rounds = vel_bench::rounds(5);
  const int sizes[] = {5000, 10000, 20000, 40000, 100000};
  struct Shape {
    const char* name;
    std::string (*make)(int);
  } shapes[] = {{"keys at the top level", Keys}, {"options of one feature", Options}};
  std::printf("%d interleaved rounds (VEL_BENCH_ROUNDS)\n", rounds);
  std::printf("%-24s %8s %14s %14s %8s\n", "entries", "count", "reader us/1k", "split us/1k", "ratio");
  for (const Shape& shape : shapes) {
    std::vector<std::u16string> paths;
    std::vector<std::string> texts;
    for (int n : sizes) {
      texts.push_back(shape.make(n));
      std::u16string name = u"C:\\bench\\d";
      for (char c : std::to_string(n)) name += char16_t(c);
      paths.push_back(Qvpf::testing::WriteDxdFile(name + u".dxd", texts.back()));
    }
    std::vector<std::vector<double>> reader(std::size(sizes)), split(std::size(sizes));
    for (int r = 0; r < rounds; ++r) {
      for (size_t i = 0; i < std::size(sizes); ++i) {
        reader[i].push_back(vel_bench::seconds([&] {
          Qvpf::CDxdTree tree(paths[i].c_str());
          benchmark::DoNotOptimize(tree.GetRoot());
        }));
        split[i].push_back(vel_bench::seconds([&] { benchmark::DoNotOptimize(SplitLines(texts[i])); }));
      }
    }
    for (size_t i = 0; i < std::size(sizes); ++i) {
      const double ours = vel_bench::median(reader[i]) * 1e6 / (sizes[i] / 1000.0);
      const double peer = vel_bench::median(split[i]) * 1e6 / (sizes[i] / 1000.0);
      std::printf("%-24s %8d %14.1f %14.1f %8.2f\n", shape.name, sizes[i], ours, peer, ours / peer);
    }
  }
}

}  // namespace

int main() {
  Run();
  return 0;
}
