// Any bytes as a DEVMODE of that size through the public-DEVMODE model:
// every field is read and written back, and nothing may be touched outside
// the buffer or past the public part the DEVMODE states.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/devicemodel/device_model_public.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  // Exactly the input's bytes, so the sanitizers watch both ends.
  std::vector<uint8_t> buffer(data, data + size);
  auto* dm = reinterpret_cast<DEVMODEW*>(buffer.data());
  const auto length = static_cast<DWORD>(size);
  Qvpf::CDeviceModel_public model(nullptr);
  Qvpf::OptionList features = nullptr;
  DWORD count = 0;
  Check(model.EnumFeatures(&features, &count) == S_OK && count == 18);
  for (DWORD i = 0; i < count; ++i) {
    const char* option = nullptr;
    if (model.GetDevmodeOption(dm, length, features[i], &option) != S_OK || !option) continue;
    const std::string copy = option;
    const std::vector<uint8_t> before = buffer;
    DWORD result = 1;
    const Qvpf::FeatureOptionPair pair{features[i], copy.c_str()};
    // A form name of all 32 characters reads but does not write back (the
    // field keeps room for its zero); either way nothing beyond the stated
    // part changes.
    model.SetDevmodeOption(dm, length, &pair, &result);
    const size_t limit = size >= 70 ? std::min<size_t>(size, dm->dmSize) : 0;
    Check(std::memcmp(before.data() + limit, buffer.data() + limit, size - limit) == 0);
  }
  return 0;
}
