#pragma once
// Helpers of the description tests: files on the emulated machine and a
// compact text form of parse trees.
#include <filesystem>
#include <fstream>
#include <string>

#include "description/dxd/reader/dxd_tree.h"
#include "velwin/paths.h"

namespace Qvpf::testing {

// Writes bytes to a Windows path (folders made as needed); returns the path.
inline std::u16string WriteDxdFile(const std::u16string& path, const std::string& bytes) {
  const std::filesystem::path host = velwin::HostPath(path);
  std::filesystem::create_directories(host.parent_path());
  std::ofstream(host, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// "key=value" per entry, ";" between entries, "{...}" for a block.
inline std::string DumpList(const CParseNode* head) {
  std::string out;
  for (const CParseNode* n = head ? head->GetNext() : nullptr; n; n = n->GetNext()) {
    if (!out.empty()) out += ";";
    out += n->GetKey() + "=" + n->GetValue();
    if (n->GetFirstChild()) out += "{" + DumpList(n->GetFirstChild()) + "}";
  }
  return out;
}

inline std::string DumpTree(const CDxdTree& tree) { return DumpList(tree.GetRoot()); }

}  // namespace Qvpf::testing
