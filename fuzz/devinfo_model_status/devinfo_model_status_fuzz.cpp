// Model files and status blocks from outside: any model text and any block
// are read and applied; every field read must lie inside its bytes (the
// sanitizers see any read beyond them).
//
// Input: one byte n, then n bytes of status block, then the model file.
#include <cstdint>
#include <string>
#include <vector>

#include "status_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t n = std::min<size_t>(data[0], size - 1);
  const std::vector<uint8_t> block(data + 1, data + 1 + n);
  const std::string xml(reinterpret_cast<const char*>(data + 1 + n), size - 1 - n);
  devinfo::CParseDataList list;
  if (!list.LoadFromMemory(xml)) return 0;
  list.ApplyStatus(block);
  list.ApplyStatus({});
  int32_t value = 0;
  for (const char16_t* group : {u"STS", u"Option", u"Tray 1"})
    if (const devinfo::CParseData* g = list.Find(group))
      for (const char16_t* field : {u"Memory", u"HDD", u"TrayType", u"PaperSize"}) g->GetValue(field, &value);
  return 0;
}
