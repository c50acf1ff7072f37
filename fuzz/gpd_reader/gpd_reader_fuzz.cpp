// GPD files come from the printer's driver package: any text must be read
// or refused without a fault, and what is read must be consistent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "coredriver/gpd_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velwin::coredriver;
  GpdFile gpd;
  std::string error;
  if (!ParseGpd(std::string_view(reinterpret_cast<const char*>(data), size), &gpd, &error)) return 0;
  for (const GpdFeature& f : gpd.features) {
    if (f.options.empty() || f.default_index >= f.options.size()) std::abort();
    for (const GpdOption& o : f.options) {
      if (o.entry->value != o.keyword) std::abort();
    }
  }
  return 0;
}
