// Device IDs from outside: any text is split into pairs, its "STS" decoded
// and applied to the groups of a model file.
//
// Input: the device-ID text in the ANSI code page (bytes taken as Latin-1).
#include <cstdint>
#include <string>

#include "device_id.h"

namespace {

const char kModel[] = R"(<PiI><STS><ParseSetting>
<data><name>Memory</name><offset>0</offset><size>1</size><unit>8</unit></data>
<data><name>Option</name><offset>10</offset><size>2</size><unit>8</unit><ParseSetting>
<data><name>HDD</name><offset>0</offset><size>1</size><unit>1</unit></data>
<data><name>PaperSize</name><offset>8</offset><size>8</size><unit>1</unit></data>
</ParseSetting></data></ParseSetting></STS></PiI>)";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text(data, data + size);
  devinfo::CParseDeviceID id;
  id.groups().LoadFromMemory(kModel);
  id.SetText(text);
  id.Parse();
  id.Value(u"MDL");
  id.DecodeStatus();
  id.ApplyStatus();
  int32_t value = 0;
  if (const devinfo::CParseData* option = id.groups().Find(u"Option")) option->GetValue(u"PaperSize", &value);
  return 0;
}
