// A DEVMODE from outside handed to the stand-in cores (the sample's GPD and
// PPD): the core's private part and the tied public fields are read for
// every feature, and options are set. Answers are options of the feature;
// nothing is read or written outside the DEVMODE's bytes, and a write stays
// inside the public part and the core's own part.
//
// Input: one byte of flags (bit 0: the PostScript core), one byte n, n
// bytes of "%CustomPageSize" text, then the DEVMODE (its size is the rest).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_machine.h"
#include "velwin/coredriver.h"

namespace {

IPrintCoreHelper* g_helpers[2] = {};

bool IsOption(IPrintCoreHelper* helper, PCSTR feature, PCSTR option) {
  PCSTR* list = nullptr;
  DWORD count = 0;
  if (helper->EnumOptions(feature, &list, &count) != S_OK) return true;  // a value feature
  for (DWORD i = 0; i < count; ++i)
    if (std::strcmp(list[i], option) == 0) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace velwin::coredriver;
  velfuzz::MakeRoot("core-devmode-fuzz");
  IPrintCoreHelperUni* uni = nullptr;
  IPrintCoreHelperPS* ps = nullptr;
  velfuzz::Check(CreateUniHelper(velfuzz::SampleFile("corvus.gpd"), &uni) == S_OK, "no GPD core");
  velfuzz::Check(CreatePSHelper(velfuzz::SampleFile("corvus.ppd"), &ps) == S_OK, "no PPD core");
  g_helpers[0] = uni;
  g_helpers[1] = ps;
  std::atexit([] {
    for (IPrintCoreHelper* h : g_helpers) h->Release();
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 8192) return 0;
  IPrintCoreHelper* helper = g_helpers[data[0] & 1];
  const size_t textLength = data[1];
  if (size < 2 + textLength) return 0;
  const std::string custom(reinterpret_cast<const char*>(data + 2), textLength);
  std::vector<uint8_t> buffer(data + 2 + textLength, data + size);
  auto* dm = buffer.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(buffer.data());
  const DWORD cb = static_cast<DWORD>(buffer.size());

  PCSTR* features = nullptr;
  DWORD count = 0;
  velfuzz::Check(helper->EnumFeatures(&features, &count) == S_OK, "no features");
  std::vector<PRINT_FEATURE_OPTION> pairs;
  for (DWORD i = 0; i < count; ++i) {
    PCSTR option = nullptr;
    if (helper->GetOption(dm, cb, features[i], &option) == S_OK)
      velfuzz::Check(option && IsOption(helper, features[i], option), "an answer that is no option");
    PCSTR* options = nullptr;
    DWORD n = 0;
    if (helper->EnumOptions(features[i], &options, &n) == S_OK && n > 0) {
      pairs.push_back({features[i], options[(i < cb ? buffer[i] : i) % n]});
    } else {
      pairs.push_back({features[i], custom.c_str()});
    }
  }
  if (!dm) return 0;
  const std::vector<uint8_t> before = buffer;
  // What lies behind the DEVMODE's own sizes is not the core's.
  const size_t end = cb >= offsetof(DEVMODEW, dmFields) ? size_t{dm->dmSize} + dm->dmDriverExtra : 0;
  DWORD written = 0, result = 0;
  const HRESULT hr = helper->SetOptions(dm, cb, TRUE, pairs.data(), static_cast<DWORD>(pairs.size()), &written,
                                        &result);
  if (hr == E_INVALIDARG && written == 0) {
    velfuzz::Check(buffer == before, "a refused change wrote");
    return 0;
  }
  for (size_t i = end; i < buffer.size(); ++i) velfuzz::Check(buffer[i] == before[i], "a write past the DEVMODE");
  // Written: the options read back.
  for (DWORD i = 0; i < written; ++i) {
    PCSTR option = nullptr;
    velfuzz::Check(helper->GetOption(dm, cb, pairs[i].pszFeature, &option) == S_OK && option,
                   "a written option does not read");
  }
  return 0;
}
