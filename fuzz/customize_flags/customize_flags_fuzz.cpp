// The customization a distributor writes into a description: the words of
// "*CustomizeFlag:" with the custom defaults, read through a lite devmode
// access, and the customized-driver mark in the printer's data. A locked
// feature always has its custom default; a customized driver answers a
// locked feature with that default.
//
// Input: one byte of marks (bit 0 "*PDCTID:", bit 1 "*CustomizedDriver:
// True"), four bytes of the printer's "CustomizedDriver" value, then up to
// four lines "<flag word> <default option>", one per feature.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "description/customize/customize.h"
#include "description/driver/printer_data.h"
#include "fuzz_machine.h"
#include "model/devicemodel/driver_customize_info.h"
#include "model/lite/dm_lite_access.h"

namespace {

HANDLE g_printer = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  velfuzz::MakeRoot("customize-fuzz");
  g_printer = velfuzz::InstallPrinter();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Qvpf;
  if (size < 5 || size > 2048) return 0;
  DWORD mark = 0;
  std::memcpy(&mark, data + 1, 4);
  SetPrinterDataDword(g_printer, u"", u"CustomizedDriver", mark);
  CDriverCustomizeInfo stored(nullptr, nullptr, g_printer);
  bool determined = false;
  const bool customizedByData = stored.GetCustomizedDriverState(&determined);
  velfuzz::Check(determined && customizedByData == (mark != 0), "the printer's mark misread");

  std::string text;
  if (data[0] & 1) text += "*PDCTID: Fuzz\n";
  if (data[0] & 2) text += "*CustomizedDriver: True\n";
  std::vector<std::string> words;
  std::string_view rest(reinterpret_cast<const char*>(data + 5), size - 5);
  for (int i = 0; i < 4 && !rest.empty(); ++i) {
    const size_t end = std::min(rest.find('\n'), rest.size());
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    const size_t blank = std::min(line.find(' '), line.size());
    const std::string word(line.substr(0, blank));
    const std::string option(line.substr(std::min(blank + 1, line.size())));
    words.push_back(word);
    // The word alone, as the storage reads it.
    CCustomizeState state;
    CCustomizeState::ParseFlags(&state, word.c_str());
    velfuzz::Check((state.flags & ~7u) == 0 && (!(state.flags & CCustomizeState::kFixed) ||
                                                (state.flags & CCustomizeState::kDefault)),
                   "flags a word cannot give");
    text += "*Feature: F" + std::to_string(i) + "\n{\n*OEMDataType: OEMDM_MUST\n*DataType: BYTE\n";
    text += "*InputType: PickOne\n*CustomizeFlag: " + word + "\n";
    if (!option.empty()) text += "*DefaultOption: " + option + "\n";
    text += "*Option: A\n*Option: B\n}\n";
  }
  auto description = velfuzz::CompileDescription(text);
  if (!description) return 0;

  std::vector<uint8_t> buffer(sizeof(DEVMODEW) + 64);
  auto* dm = reinterpret_cast<DEVMODEW*>(buffer.data());
  dm->dmSize = sizeof(DEVMODEW);
  dm->dmDriverExtra = 64;
  CDMLiteAccess lite(description.get(), g_printer, dm, buffer.data() + sizeof(DEVMODEW), nullptr);
  lite.LoadFeatureLayout(false);
  const bool customized = lite.IsDriverCustomized();
  CCustomizeInfo info(&lite);
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string feature = "F" + std::to_string(i);
    std::string fixed;
    const bool locked = info.IsLocked(feature.c_str());
    const bool hasDefault = info.GetCustomDefault(feature.c_str(), &fixed);
    if (locked) velfuzz::Check(info.HasCustomDefault(feature.c_str()), "locked without a custom default");
    velfuzz::Check(info.IsLockedToOption(feature.c_str(), fixed.c_str()) == (locked && hasDefault),
                   "locked to an option that is not its default");
    std::string option;
    if (customized && locked && hasDefault)
      velfuzz::Check(lite.GetOption(feature.c_str(), &option) == S_OK && option == fixed,
                     "a locked feature answers another option");
  }
  return 0;
}
