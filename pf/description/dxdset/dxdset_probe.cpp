// dxdset_probe PRINTER FEATURE: loads the printer's description through this
// process's description set and prints its key and the feature's default
// option ("-" when there is none). The machine is the one of VEL_SYSROOT.
#include <cstdio>
#include <exception>
#include <string>

#include "description/dxd/lookup/dxd_access.h"
#include "description/dxdset/dxd_singleton.h"
#include "velwin/spooler.h"
#include "velwin/utf.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: dxdset_probe PRINTER FEATURE\n");
    return 2;
  }
  std::u16string name = velwin::ToUtf16(argv[1]);
  HANDLE printer = nullptr;
  if (!OpenPrinterW(name.data(), &printer, nullptr)) {
    std::fprintf(stderr, "dxdset_probe: no printer %s\n", argv[1]);
    return 1;
  }
  int result = 0;
  try {
    Qvpf::CDeviceDescription_PlugIn_bin* description = Qvpf::CDXDSingleton::GetInstance()->GetDescription(printer);
    Qvpf::CDXDAccess access(description);
    Qvpf::DxdNodeRef feature;
    std::string option = "-";
    if (access.FindNodeByValue(nullptr, "*Feature:", argv[2], &feature))
      access.GetNthText(&feature, "*DefaultOption:", 0, &option);
    std::printf("%08X %s\n", description->GetKey(), option.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "dxdset_probe: %s\n", e.what());
    result = 1;
  }
  ClosePrinter(printer);
  return result;
}
