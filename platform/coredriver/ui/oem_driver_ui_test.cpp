// The core's driver UI object: only the PostScript core's answers
// IPrintCoreUI2, and its SetOptions takes well-formed "%PSMemory" pairs
// and nothing else.
#include <gtest/gtest.h>

#include <string>

#include "coredriver/ui/ui_core.h"
#include "velwin/coredriver.h"

namespace velwin::coredriver {
namespace {

IPrintCoreUI2* CoreUiOf(IPrintOemDriverUI* driverUi) {
  void* out = nullptr;
  return SUCCEEDED(driverUi->QueryInterface(IID_IPrintCoreUI2, &out)) ? static_cast<IPrintCoreUI2*>(out) : nullptr;
}

TEST(OemDriverUi, OnlyThePostScriptCoreKeepsSettingsOfItsOwn) {
  IPrintOemDriverUI* unidrv = CreateOemDriverUi(false);
  EXPECT_EQ(CoreUiOf(unidrv), nullptr);
  unidrv->Release();

  IPrintOemDriverUI* ps = CreateOemDriverUi(true);
  IPrintCoreUI2* core = CoreUiOf(ps);
  ASSERT_NE(core, nullptr);
  const struct {
    std::string buffer;  // the bytes handed over, their count cbIn
    DWORD flags;
    HRESULT answer;
  } cases[] = {
      {std::string("%PSMemory\0" "8192\0\0", 16), SETOPTIONS_FLAG_KEEP_CONFLICT, S_OK},
      {std::string("%PSMemory\0" "4194304\0\0", 19), SETOPTIONS_FLAG_RESOLVE_CONFLICT, S_OK},
      {std::string("\0\0", 2), SETOPTIONS_FLAG_KEEP_CONFLICT, S_OK},                      // nothing to set
      {std::string("%PSMemory\0" "8192\0\0", 16), 0, E_INVALIDARG},                       // no conflict rule
      {std::string("%PSMemory\0" "8192\0", 15), SETOPTIONS_FLAG_KEEP_CONFLICT, E_INVALIDARG},  // unclosed list
      {std::string("%PSMemory\0\0", 11), SETOPTIONS_FLAG_KEEP_CONFLICT, E_INVALIDARG},    // no option
      {std::string("%PSMemory\0" "0\0\0", 13), SETOPTIONS_FLAG_KEEP_CONFLICT, E_INVALIDARG},
      {std::string("%PSMemory\0" "4194305\0\0", 19), SETOPTIONS_FLAG_KEEP_CONFLICT, E_INVALIDARG},
      {std::string("%PSMemory\0" "12ab\0\0", 16), SETOPTIONS_FLAG_KEEP_CONFLICT, E_INVALIDARG},
      {std::string("%AddEuro\0" "True\0\0", 15), SETOPTIONS_FLAG_KEEP_CONFLICT, E_INVALIDARG},  // not kept here
  };
  for (const auto& c : cases) {
    DWORD result = 77;
    EXPECT_EQ(core->SetOptions(nullptr, c.flags, c.buffer.data(), DWORD(c.buffer.size()), &result), c.answer)
        << c.buffer.size();
    if (c.answer == S_OK) {
      EXPECT_EQ(result, DWORD{SETOPTIONS_RESULT_NO_CONFLICT});
    }
  }
  DWORD result = 0;
  EXPECT_EQ(core->SetOptions(nullptr, SETOPTIONS_FLAG_KEEP_CONFLICT, nullptr, 16, &result), E_INVALIDARG);
  core->Release();
  ps->Release();
}

}  // namespace
}  // namespace velwin::coredriver
