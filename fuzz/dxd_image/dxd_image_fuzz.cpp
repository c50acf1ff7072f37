// Compiled images from outside (cache files, a printer's customization
// block): any bytes either load as a valid image or as the empty image;
// a valid one serializes back unchanged, answers lookups on every node
// and merges into a tree whose own image loads again.
#include <unistd.h>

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
#include "velwin/paths.h"

namespace {

std::filesystem::path g_folder;
std::u16string g_empty;

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "dxd_image_fuzz: %s\n", what);
    std::abort();
  }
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
  std::string folder = (std::filesystem::temp_directory_path() / "vel-dxdimg-fuzz-XXXXXX").string();
  if (!mkdtemp(folder.data())) std::abort();
  g_folder = folder;
  std::ofstream(g_folder / "empty.dxd");
  g_empty = velwin::WindowsPath(g_folder / "empty.dxd");
  std::atexit([] { std::filesystem::remove_all(g_folder); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 262144) return 0;
  Qvpf::DxdImage image = Qvpf::LoadDxdImageFromMemory(data, size);
  if (image.IsEmpty()) {
    Check(image.header->key == Qvpf::kDxdEmptyImageKey && image.header->total_size == 44, "odd empty image");
    return 0;
  }
  Check(Serialize(image) == std::vector<uint8_t>(data, data + size), "a loaded image serializes differently");

  try {
    Qvpf::CDxdTree tree(g_empty.c_str());
    tree.AddImageFromMemory(data, size);
    const std::vector<uint8_t> again = Serialize(Qvpf::CompileDxdImage(tree));
    Check(!Qvpf::LoadDxdImageFromMemory(again.data(), again.size()).IsEmpty(), "a merged tree's image does not load");
  } catch (const std::invalid_argument&) {
    Check(false, "merging a valid image failed");
  }

  const uint32_t nodes = image.NodeCount();
  Qvpf::CDeviceDescription_PlugIn_bin description(std::move(image));
  const Qvpf::DxdImage& held = description.Image();
  for (uint32_t n = 0; n < nodes + 2; ++n) {
    const Qvpf::DxdNodeRef node{0, n};
    const char* value = description.GetNodeValue(&node);
    const char* key = n > 0 && n < nodes && held.nodes[n].key ? held.Text(held.nodes[n].key) : "*Option:";
    std::vector<Qvpf::DxdNodeRef> found;
    description.FindAllNodes(&node, key, &found);
    const char* const* values = nullptr;
    DWORD count = 0;
    description.GetValueArrayCached(&node, &values, &count, key, n % 2 == 0);
    for (DWORD i = 0; i < count; ++i) Check(values[i] != nullptr, "short value array");
    Qvpf::DxdNodeRef child;
    description.GetFirstChild(&node, &child);
    description.FindNthNode(&node, &child, key, 1);
    if (value) description.FindNode(nullptr, &child, "*Feature:", value);
  }
  return 0;
}
