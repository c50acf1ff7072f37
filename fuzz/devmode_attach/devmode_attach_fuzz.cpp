// A DEVMODE from outside (a management program's replacement, a document's
// held copy, a stored default) whose private part the settings take as
// their devmode values: the part is found by the DEVMODE's own size words
// and bounded by the bytes actually held. Then every feature is read and
// written, through the attached part and through the DEVMODE given again.
// Nothing is read or written outside the held bytes, and writes change only
// the part's value area.
//
// Input: one byte of flags (bit 0: the PostScript core), then the DEVMODE
// behind its public part: the core's part (its size word at its offset)
// and whatever the input puts behind it. The held copy is exactly the
// DEVMODE's bytes, so that the sanitizers watch its end.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_machine.h"
#include "storage/devmode/private_devmode.h"
#include "storage/settings/printer_driver_settings.h"

namespace {

const char kDescription[] =
    "*Feature: Tray\n{\n*OEMDataType: OEMDM_MUST\n*DataType: BYTE\n*InputType: PickOne\n*DMOrder: 1\n"
    "*DefaultOption: Upper\n*Option: Upper\n*Option: Lower\n{\n*Value: 7\n}\n}\n"
    "*Feature: Name\n{\n*OEMDataType: OEMDM_MUST\n*DataType: STR(8)\n*DMOrder: 2\n*Option: None\n}\n"
    "*Feature: Count\n{\n*OEMDataType: OEMDM_MUST\n*DataType: LONG\n*DMOrder: 3\n*Option: One\n}\n"
    "*Feature: Ratio\n{\n*OEMDataType: OEMDM_MUST\n*DataType: DOUBLE\n*DMOrder: 4\n*Option: One\n}\n"
    "*Feature: Bytes\n{\n*OEMDataType: OEMDM_MUST\n*DataType: BYTE(40)\n*DMOrder: 5\n*Option: Zero\n}\n"
    "*Feature: Words\n{\n*OEMDataType: OEMDM_MUST\n*DataType: WORD(3)\n*DMOrder: 6\n*Option: Zero\n}\n"
    "*Feature: Sign\n{\n*OEMDataType: OEMDM_MUST\n*DataType: SHORT\n*InputType: PickOne\n*DMOrder: 7\n"
    "*Option: Minus\n{\n*Value: -1\n}\n*Option: Plus\n}\n"
    "*Feature: Label\n{\n*OEMDataType: OEMDM_MUST\n*DataType: CHAR(6)\n*DMOrder: 8\n*Option: None\n}\n"
    "*Feature: Unit\n{\n*OEMDataType: PRINTERDATA\n*DefaultOption: Mm\n*Option: Mm\n}\n";

std::unique_ptr<Qvpf::CDeviceDescription_PlugIn_bin> g_description;
std::unique_ptr<Qvpf::CPrinterDriverSettings> g_settings[2];

void Check(bool condition, const char* what) { velfuzz::Check(condition, what); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  velfuzz::MakeRoot("devmode-attach-fuzz");
  g_description = velfuzz::CompileDescription(kDescription);
  Check(g_description != nullptr, "description refused");
  HANDLE printer = velfuzz::InstallPrinter();
  for (DWORD core : {Qvpf::kCoreUnidrv, Qvpf::kCorePostScript})
    g_settings[core] = std::make_unique<Qvpf::CPrinterDriverSettings>(g_description.get(), printer, nullptr, 0, core);
  std::atexit([] {
    for (auto& s : g_settings) s.reset();
    g_description.reset();
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 8192) return 0;
  const DWORD core = (data[0] & 1) ? Qvpf::kCorePostScript : Qvpf::kCoreUnidrv;
  Qvpf::CPrinterDriverSettings& settings = *g_settings[core];
  // The DEVMODE's size words describe its buffer, as every holder checks
  // before it looks for the part.
  std::vector<BYTE> held(sizeof(DEVMODEW) + std::min<size_t>(size - 1, 0xFFFF), 0);
  std::memcpy(held.data() + sizeof(DEVMODEW), data + 1, held.size() - sizeof(DEVMODEW));
  auto* dm = reinterpret_cast<DEVMODEW*>(held.data());
  dm->dmSize = sizeof(DEVMODEW);
  dm->dmDriverExtra = static_cast<WORD>(held.size() - sizeof(DEVMODEW));
  const DWORD heldSize = static_cast<DWORD>(held.size());

  const Qvpf::PrivatePart part =
      Qvpf::PrivatePartIn(Qvpf::FindPrivateDevmode(dm, core), held.data(), held.size());
  settings.AttachDevmode(part.part, part.usable);
  // What a write may change: the attached part's value area, when the
  // layout fits in it (else the settings keep an area of their own).
  const Qvpf::CPreservation& store = *settings.Store(0);
  size_t from = 0, to = 0;
  if (part && part.ValueBytes() >= store.GetLayoutSize()) {
    from = static_cast<size_t>(part.Values() - held.data());
    to = from + store.GetLayoutSize();
  }
  const std::vector<BYTE> before = held;

  const std::string tail(reinterpret_cast<const char*>(data + 1), std::min<size_t>(size - 1, 48));
  for (const auto& [keyword, feature] : store.Features()) {
    const char* text = nullptr;
    std::string read;
    if (SUCCEEDED(settings.GetValue(nullptr, 0, keyword.c_str(), &text)) && text) read = text;
    settings.SetValue(nullptr, 0, keyword.c_str(), tail.c_str());
    settings.SetValue(nullptr, 0, keyword.c_str(), read.c_str());
    // The same DEVMODE handed in again, as a caller's copy.
    if (SUCCEEDED(settings.GetValue(dm, heldSize, keyword.c_str(), &text)) && text) read = text;
    settings.SetValue(dm, heldSize, keyword.c_str(), read.c_str());
  }
  for (size_t i = 0; i < held.size(); ++i)
    if (i < from || i >= to) Check(held[i] == before[i], "a write outside the part's values");
  // The held copy goes away: the settings must not keep it.
  settings.AttachDevmode(nullptr, 0);
  return 0;
}
