// PPD files come with a printer's driver package and are read through
// libcups by the PostScript core's stand-in: any text is refused or read,
// and what is read answers every question about its features, options and
// attributes, with a default DEVMODE that reads back its defaults.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_machine.h"
#include "velwin/coredriver.h"

namespace {

// LLVMFuzzerInitialize sets this path once and each input overwrites the file behind it, so inputs
// must run one after another within a process.
std::filesystem::path g_file;

// The null names choose the query: an option is asked through its feature, a feature alone for
// itself, and with both null the attribute is global. A refusal is an acceptable answer.
void Attribute(IPrintCoreHelperPS* ps, PCSTR feature, PCSTR option, PCSTR attribute) {
  DWORD type = 0, size = 0;
  PBYTE data = nullptr;
  HRESULT hr = option ? ps->GetOptionAttribute(feature, option, attribute, &type, &data, &size)
               : feature ? ps->GetFeatureAttribute(feature, attribute, &type, &data, &size)
                         : ps->GetGlobalAttribute(attribute, &type, &data, &size);
  if (hr != S_OK) return;
  velfuzz::Check(data != nullptr || size == 0, "an answer without data");
  // The sum is never used; volatile keeps the reads from being optimised away, so a size larger
  // than the data can show as an overread.
  volatile BYTE sum = 0;
  for (DWORD i = 0; i < size; ++i) sum = sum + data[i];
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_file = velfuzz::MakeRoot("ppd-file-fuzz") / "f.ppd";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the helper opens the file. Truncation drops the tail of a longer previous input.
  std::ofstream(g_file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  IPrintCoreHelperPS* ps = nullptr;
  if (velwin::coredriver::CreatePSHelper(g_file, &ps) != S_OK) {
    velfuzz::Check(ps == nullptr, "a helper from a failed read");
    return 0;
  }
  for (const char* attribute : {"ColorDevice", "LanguageLevel", "FreeVM", "ModelName", "NickName"})
    Attribute(ps, nullptr, nullptr, attribute);
  PCSTR* features = nullptr;
  DWORD count = 0;
  velfuzz::Check(ps->EnumFeatures(&features, &count) == S_OK, "no feature list");
  for (DWORD i = 0; i < count; ++i) {
    for (const char* attribute : {"DisplayName", "DefaultOption", "OpenGroupType"})
      Attribute(ps, features[i], nullptr, attribute);
    PCSTR* options = nullptr;
    DWORD n = 0;
    if (ps->EnumOptions(features[i], &options, &n) != S_OK) continue;
    // The cap bounds the work for one input: of 100 options, 0 to 63 are queried.
    for (DWORD o = 0; o < n && o < 64; ++o)
      for (const char* attribute : {"DisplayName", "PaperDimension", "ImageableArea"})
        Attribute(ps, features[i], options[o], attribute);
  }
  // The defaults a DEVMODE carries are the ones the helper holds.
  IVelCoreDevmode* core = nullptr;
  velfuzz::Check(ps->QueryInterface(IID_IVelCoreDevmode, reinterpret_cast<void**>(&core)) == S_OK, "no devmode");
  // The core's extra bytes follow the public DEVMODEW, so an extra size of 100 gives
  // sizeof(DEVMODEW) + 100 zeroed bytes.
  std::vector<uint8_t> buffer(sizeof(DEVMODEW) + core->GetCoreExtraSize());
  auto* dm = reinterpret_cast<DEVMODEW*>(buffer.data());
  velfuzz::Check(core->WriteDefaultDevmode(dm, static_cast<DWORD>(buffer.size())) == S_OK, "no default devmode");
  for (DWORD i = 0; i < count; ++i) {
    PCSTR own = nullptr, carried = nullptr;
    // A null DEVMODE asks for the helper's own setting; the second call reads the same feature
    // from dm. Features without a setting are skipped.
    if (ps->GetOption(nullptr, 0, features[i], &own) != S_OK) continue;
    // The copy keeps the comparison independent of whether own outlives the next call.
    const std::string held = own;
    velfuzz::Check(ps->GetOption(dm, static_cast<DWORD>(buffer.size()), features[i], &carried) == S_OK && carried &&
                       held == carried,
                   "a default DEVMODE that does not carry the defaults");
  }
  core->Release();
  ps->Release();
  return 0;
}
