// Description text from outside: any bytes are read into a tree (or fail
// with the reader's error), and whatever reads compiles to an image that
// loads back byte for byte and merges into another tree.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "description/dxd/image/dxd_image.h"
#include "description/dxd/lookup/device_description.h"
#include "description/dxd/reader/dxd_tree.h"
#include "fuzz_machine.h"
#include "velwin/paths.h"

namespace {

std::filesystem::path g_host;
std::u16string g_file;

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "dxd_reader_fuzz: %s\n", what);
    std::abort();
  }
}

int Depth(const Qvpf::CParseNode* root) {
  int deepest = 0;
  std::vector<std::pair<const Qvpf::CParseNode*, int>> lists{{root, 1}};
  while (!lists.empty()) {
    auto [list, depth] = lists.back();
    lists.pop_back();
    deepest = std::max(deepest, depth);
    for (const Qvpf::CParseNode* n = list->next; n; n = n->next)
      if (n->first_child) lists.emplace_back(n->first_child, depth + 1);
  }
  return deepest;
}

std::vector<uint8_t> Serialize(const Qvpf::DxdImage& image) {
  DWORD size = 0;
  Check(Qvpf::SerializeDxdImage(image, nullptr, &size), "no size");
  std::vector<uint8_t> bytes(size);
  Check(Qvpf::SerializeDxdImage(image, bytes.data(), &size), "short serialization");
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The file lies in a root of our own: its path resolves without a look
  // at the host's temporary folder.
  velfuzz::MakeRoot("dxd-fuzz");
  g_file = u"C:\\fuzz\\f.dxd";
  g_host = velwin::HostPath(g_file);
  std::filesystem::create_directories(g_host.parent_path());
  // Something for includes to find.
  std::ofstream(g_host.parent_path() / "inc.dxd") << "*Feature: Inc {\r\n*Option: A\r\n}\r\n";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  std::ofstream(g_host, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  try {
    Qvpf::CDxdTree tree(g_file.c_str());
    const Qvpf::DxdImage built = Qvpf::CompileDxdImage(tree);
    const std::vector<uint8_t> bytes = Serialize(built);
    Check(Serialize(Qvpf::CompileDxdImage(tree)) == bytes, "compiling is not deterministic");

    Qvpf::DxdImage loaded = Qvpf::LoadDxdImageFromMemory(bytes.data(), bytes.size());
    if (loaded.IsEmpty()) {
      Check(Depth(tree.GetRoot()) > Qvpf::kDxdMaxBlockDepth, "a built image does not load");
      return 0;
    }
    Check(Serialize(loaded) == bytes, "a loaded image differs from what was built");

    Qvpf::CDxdTree merged(g_file.c_str());
    merged.AddImageFromMemory(bytes.data(), bytes.size());
    const std::vector<uint8_t> again = Serialize(Qvpf::CompileDxdImage(merged));
    Check(!Qvpf::LoadDxdImageFromMemory(again.data(), again.size()).IsEmpty(), "a merged tree's image does not load");

    Qvpf::CDeviceDescription_PlugIn_bin description(std::move(loaded));
    const char* const* features = nullptr;
    DWORD count = 0;
    description.GetValueArrayCached(nullptr, &features, &count, "*Feature:", false);
    for (DWORD i = 0; i < count; ++i) {
      Qvpf::DxdNodeRef node;
      Check(description.FindNode(nullptr, &node, "*Feature:", features[i]) == S_OK, "a listed feature is not found");
    }
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
