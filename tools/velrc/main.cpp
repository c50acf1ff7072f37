// velrc <script.rc> <output.cpp> [<depfile>]
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "rc_compiler.h"

namespace {

std::string DepfileEscape(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#' || c == '\\') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: velrc <script.rc> <output.cpp> [<depfile>]\n");
    return 2;
  }
  const std::filesystem::path script_path = std::filesystem::absolute(argv[1]);
  std::ifstream in(script_path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "velrc: cannot read %s\n", argv[1]);
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  velrc::Output output;
  std::string error;
  if (!velrc::Compile(text.str(), script_path.parent_path(), &output, &error)) {
    std::fprintf(stderr, "%s:%s\n", argv[1], error.c_str());
    return 1;
  }
  const std::filesystem::path out_path = std::filesystem::absolute(argv[2]);
  std::ofstream out(out_path, std::ios::binary | std::ios::trunc);
  out << velrc::EmitSource(output.table, script_path.filename().string());
  if (!out.flush()) {
    std::fprintf(stderr, "velrc: cannot write %s\n", argv[2]);
    return 1;
  }
  if (argc == 4) {
    std::ofstream dep(argv[3], std::ios::trunc);
    dep << DepfileEscape(out_path.string()) << ":";
    dep << " " << DepfileEscape(script_path.string());
    for (const auto& input : std::set<std::filesystem::path>(output.inputs.begin(), output.inputs.end()))
      dep << " " << DepfileEscape(input.string());
    dep << "\n";
    if (!dep.flush()) {
      std::fprintf(stderr, "velrc: cannot write %s\n", argv[3]);
      return 1;
    }
  }
  return 0;
}
