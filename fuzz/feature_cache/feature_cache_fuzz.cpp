// A feature-data cache value as read back from printer data: its header,
// then its records read as the sample model's layout. A layout that is
// accepted names the description's features only, places every value
// inside the largest private devmode and inside the store's size, and packs
// back to the bytes it was read from.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

#include "description/fdcache/feature_cache_value.h"
#include "fuzz_machine.h"
#include "storage/devmode/feature_layout.h"

namespace {

std::unique_ptr<Qvpf::CDeviceDescription_PlugIn_bin> g_sample;
std::unordered_set<uint32_t> g_features;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  velfuzz::MakeRoot("feature-cache-fuzz");
  g_sample = velfuzz::LoadSample();
  std::vector<Qvpf::DxdNodeRef> features;
  velfuzz::Check(g_sample->FindAllNodes(nullptr, "*Feature:", &features) == S_OK, "sample has no features");
  for (const auto& f : features) g_features.insert(f.node);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Qvpf;
  if (size > 65536) return 0;
  const auto inside = FeatureCacheData(data, static_cast<DWORD>(size));
  // Touch every byte handed out so that a range outside the input shows up.
  volatile unsigned sum = 0;
  for (const BYTE b : inside) sum = sum + b;
  if (!inside.empty() && (inside.data() < data || inside.data() + inside.size() > data + size)) __builtin_trap();

  std::vector<FeatureLayoutEntry> entries;
  if (!ParseLayout(g_sample.get(), inside, &entries)) return 0;
  velfuzz::Check(entries.size() == inside.size() / kFeatureLayoutEntrySize, "records lost");
  const DWORD storeSize = GetLayoutSize(entries);
  velfuzz::Check(storeSize <= kMaxPrivateDevmodeAreaSize, "store larger than a devmode holds");
  for (const FeatureLayoutEntry& e : entries) {
    velfuzz::Check(g_features.contains(e.node), "a record names no feature");
    velfuzz::Check(DWORD{e.offset} + DWORD{e.width} * e.count <= storeSize, "a value outside the store");
    const DataTypeInfo* type = FindDataTypeByCode(e.type & kLayoutTypeMask);
    velfuzz::Check(type && type->width == e.width, "a width unlike its type");
  }
  const std::vector<BYTE> packed = SerializeLayout(entries);
  velfuzz::Check(packed.size() <= inside.size(), "the layout packs longer than read");
  velfuzz::Check(packed.empty() || std::memcmp(packed.data(), inside.data(), packed.size()) == 0,
                 "the layout does not pack back to its bytes");
  return 0;
}
