// A DEVMODE from outside read through the lite devmode access, with the
// layout either built from the description or taken from a cached layout
// in the printer's data that the input also gives. Nothing may be read or
// written outside the DEVMODE's bytes, and writes stay inside the values
// the layout places.
//
// Input: one byte n (bit 7: use the cache), n & 0x0F layout entries of 12
// bytes, then the DEVMODE (public part, private part at dmSize).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "description/driver/printer_data.h"
#include "description/dxd/lookup/device_description.h"
#include "description/fdcache/feature_cache_value.h"
#include "fuzz_machine.h"
#include "model/lite/dm_lite_access.h"

namespace {

const char kDescription[] =
    "*PDCTID: \n"
    "*Feature: Tray\n{\n*OEMDataType: OEMDM_MUST\n*DataType: BYTE\n*InputType: PickOne\n*DMOrder: 1\n"
    "*Option: Upper\n*Option: Lower\n{\n*Value: 7\n}\n}\n"
    "*Feature: Name\n{\n*OEMDataType: OEMDM_MUST\n*DataType: STR(8)\n*DMOrder: 2\n*Option: None\n}\n"
    "*Feature: Count\n{\n*OEMDataType: OEMDM_MUST\n*DataType: LONG\n*DMOrder: 3\n*Option: One\n}\n"
    "*Feature: Ratio\n{\n*OEMDataType: OEMDM_MUST\n*DataType: DOUBLE\n*DMOrder: 4\n*Option: One\n}\n"
    "*Feature: Bytes\n{\n*OEMDataType: OEMDM_MUST\n*DataType: BYTE(5)\n*DMOrder: 5\n*Option: Zero\n}\n"
    "*Feature: Label\n{\n*OEMDataType: OEMDM_MUST\n*DataType: CHAR(6)\n*DMOrder: 6\n*Option: None\n}\n"
    "*Feature: Sign\n{\n*OEMDataType: OEMDM_MUST\n*DataType: SHORT\n*InputType: PickOne\n*DMOrder: 7\n"
    "*Option: Minus\n{\n*Value: -1\n}\n*Option: Plus\n}\n"
    "*Feature: Unit\n{\n*OEMDataType: PRINTERDATA\n*DefaultOption: Mm\n*Option: Mm\n}\n";
const char* const kFeatures[] = {"Tray", "Name", "Count", "Ratio", "Bytes", "Label", "Sign", "Unit", "Copies",
                                 "Orientation", "PaperSize"};

std::unique_ptr<Qvpf::CDeviceDescription_PlugIn_bin> g_description;
HANDLE g_printer = nullptr;

void Check(bool condition) { velfuzz::Check(condition, "lite devmode"); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  velfuzz::MakeRoot("lite-fuzz");
  std::atexit([] { g_description.reset(); });
  g_description = velfuzz::CompileDescription(kDescription);
  Check(g_description != nullptr);
  g_description->SetKey(5);
  g_printer = velfuzz::InstallPrinter();
  Check(Qvpf::SetPrinterDataDword(g_printer, u"", Qvpf::kFeatureCacheIdName, 5));
  Check(Qvpf::WriteFeatureCacheValue(g_printer, u"FeatureDataCache_PrinterData_Ex", nullptr, 0));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 8192) return 0;
  const bool cached = (data[0] & 0x80) != 0;
  const size_t entries = data[0] & 0x0F;
  size_t at = 1 + entries * 12;
  if (size < at) return 0;
  if (cached) {
    // An empty layout is written as a header alone.
    Qvpf::WriteFeatureCacheValue(g_printer, u"FeatureDataCache_Devmode", data + 1, static_cast<DWORD>(entries * 12));
  } else {
    Qvpf::DeletePrinterDataValue(g_printer, u"", u"FeatureDataCache_Devmode");
  }
  // Exactly the DEVMODE's bytes, so the sanitizers watch both ends.
  std::vector<uint8_t> buffer(data + at, data + size);
  if (buffer.size() < sizeof(DEVMODEW)) return 0;
  auto* dm = reinterpret_cast<DEVMODEW*>(buffer.data());
  dm->dmSize = sizeof(DEVMODEW);
  // The DEVMODE's own sizes must describe its buffer; the private part is
  // whatever the input puts there.
  const size_t extra = buffer.size() - sizeof(DEVMODEW);
  dm->dmDriverExtra = static_cast<WORD>(extra > 0xFFFF ? 0xFFFF : extra);
  BYTE* privatePart = buffer.size() >= sizeof(DEVMODEW) + 4 ? buffer.data() + sizeof(DEVMODEW) : nullptr;

  Qvpf::CDMLiteAccess lite(g_description.get(), g_printer, dm, privatePart, nullptr);
  Check(lite.LoadFeatureLayout(false));
  for (const char* feature : kFeatures) {
    std::string option;
    lite.GetOption(feature, &option);
    int number = 0;
    lite.GetOptionInt(feature, &number);
    std::vector<std::string> options;
    lite.EnumOptions(feature, &options);
  }
  // Numbers go only where the layout places a value.
  for (const auto& item : lite.DevmodeList()) {
    const std::vector<uint8_t> before = buffer;
    lite.SetValue(item.keyword.c_str(), 0x5A5A5A5A);
    const size_t from = sizeof(DEVMODEW) + Qvpf::kPrivateDevmodeHeaderSize + item.entry.offset;
    for (size_t i = sizeof(DEVMODEW); i < buffer.size(); ++i) {
      if (i >= from && i < from + 4) continue;
      Check(buffer[i] == before[i]);
    }
  }
  return 0;
}
