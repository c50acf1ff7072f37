// Header of a feature-data cache value as read back from printer data.
#include <cstddef>
#include <cstdint>

#include "description/fdcache/feature_cache_value.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto inside = Qvpf::FeatureCacheData(data, static_cast<DWORD>(size));
  // Touch every byte handed out so that a range outside the input shows up.
  volatile unsigned sum = 0;
  for (const BYTE b : inside) sum = sum + b;
  if (!inside.empty() && (inside.data() < data || inside.data() + inside.size() > data + size)) __builtin_trap();
  return 0;
}
