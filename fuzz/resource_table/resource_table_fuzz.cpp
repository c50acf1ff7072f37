// Compiled resource tables come from any library a description file names:
// parse them and read every resource the way FindResourceW and LoadStringW do.
#include <cstdint>
#include <cstring>
#include <vector>

#include "resource/resource_table.h"
#include "velwin/resource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The loader sees tables at the alignment a library gives its data.
  std::vector<uint8_t> bytes(data, data + size);
  velwin::resource::Table table;
  if (velwin::resource::ParseTable(bytes, &table) != 0) return 0;
  volatile uint32_t sink = 0;
  for (const auto& entry : table.entries) {
    entry.type.Matches(RT_STRING);
    entry.name.Matches(u"#1");
    entry.name.Matches(u"Layout");
    if (entry.size) sink = sink + entry.data[0] + entry.data[entry.size - 1];
    for (unsigned i = 0; i < 16; ++i) {
      const WCHAR* text = nullptr;
      size_t length = 0;
      if (!velwin::resource::StringInBlock({entry.data, entry.size}, i, &text, &length)) break;
      for (size_t k = 0; k < length; ++k) {
        WCHAR unit;
        std::memcpy(&unit, text + k, sizeof unit);
        sink = sink + unit;
      }
    }
  }
  return 0;
}
