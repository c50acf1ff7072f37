// Activation contexts: made only from a module's manifest, and each
// thread's stack of active ones.
#include "velwin/actctx.h"

#include <gtest/gtest.h>

#include "velwin/last_error.h"
#include "velwin/module.h"
#include "velwin/testing/temp_root.h"

namespace velwin {
namespace {

std::u16string ModulePath(const char16_t* name) {
  return testing::WindowsBinFolder() + name;
}

ACTCTXW FromModule(const std::u16string& path, WORD id) {
  ACTCTXW a{};
  a.cbSize = sizeof a;
  a.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  a.lpSource = path.c_str();
  a.lpResourceName = MAKEINTRESOURCEW(id);
  return a;
}

TEST(ActivationContext, MadeFromTheModulesManifestOnly) {
  const std::u16string with = ModulePath(u"velwin_actres.dll");
  const std::u16string without = ModulePath(u"velwin_testres.dll");
  const std::u16string missing = ModulePath(u"velwin_nosuch.dll");
  ACTCTXW good = FromModule(with, ISOLATIONAWARE_MANIFEST_RESOURCE_ID);
  HANDLE context = CreateActCtxW(&good);
  ASSERT_NE(context, INVALID_HANDLE_VALUE) << GetLastError();
  EXPECT_NE(actctx::ManifestOf(context).find("Microsoft.Windows.Common-Controls"), std::string::npos);
  ReleaseActCtx(context);
  EXPECT_EQ(actctx::ManifestOf(context), "") << "the last reference is gone";

  const struct {
    const char* name;
    ACTCTXW block;
    DWORD error;
  } rows[] = {
      {"a module without a manifest", FromModule(without, 2), ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"another manifest id", FromModule(with, 7), ERROR_RESOURCE_NAME_NOT_FOUND},
      {"a resource that is no manifest", FromModule(with, 3), ERROR_SXS_CANT_GEN_ACTCTX},
      {"a module that is not there", FromModule(missing, 2), ERROR_MOD_NOT_FOUND},
      {"a manifest file", [&] {
         ACTCTXW a = FromModule(with, 2);
         a.dwFlags = 0;
         return a;
       }(), ERROR_NOT_SUPPORTED},
      {"a short block", [&] {
         ACTCTXW a = FromModule(with, 2);
         a.cbSize = 20;
         return a;
       }(), ERROR_INVALID_PARAMETER},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SetLastError(0);
    EXPECT_EQ(CreateActCtxW(&row.block), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), row.error);
  }
  EXPECT_EQ(CreateActCtxW(nullptr), INVALID_HANDLE_VALUE);
}

TEST(ActivationContext, ThreadStackWithCookies) {
  const std::u16string with = ModulePath(u"velwin_actres.dll");
  HMODULE module = LoadLibraryW(with.c_str());
  ASSERT_NE(module, nullptr);
  ACTCTXW by_handle{};
  by_handle.cbSize = sizeof by_handle;
  by_handle.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
  by_handle.hModule = module;
  by_handle.lpResourceName = MAKEINTRESOURCEW(2);
  HANDLE outer = CreateActCtxW(&by_handle);
  HANDLE inner = CreateActCtxW(&by_handle);
  ASSERT_NE(outer, INVALID_HANDLE_VALUE);
  ASSERT_NE(inner, INVALID_HANDLE_VALUE);
  FreeLibrary(module);

  ULONG_PTR first = 0, second = 0;
  ASSERT_TRUE(ActivateActCtx(outer, &first));
  ASSERT_TRUE(ActivateActCtx(inner, &second));
  HANDLE current = nullptr;
  ASSERT_TRUE(GetCurrentActCtx(&current));
  EXPECT_EQ(current, inner);
  ReleaseActCtx(current);
  // Releasing while active keeps the context until it is popped.
  ReleaseActCtx(inner);
  EXPECT_NE(actctx::ManifestOf(inner), "");

  SetLastError(0);
  EXPECT_FALSE(DeactivateActCtx(0, first)) << "the inner one is still on top";
  EXPECT_EQ(GetLastError(), DWORD(ERROR_SXS_EARLY_DEACTIVATION));
  EXPECT_FALSE(DeactivateActCtx(0, 999));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_SXS_INVALID_DEACTIVATION));
  EXPECT_TRUE(DeactivateActCtx(0, second));
  EXPECT_EQ(actctx::ManifestOf(inner), "");
  ASSERT_TRUE(ActivateActCtx(nullptr, &second));
  EXPECT_TRUE(DeactivateActCtx(DEACTIVATE_ACTCTX_FLAG_FORCE_EARLY_DEACTIVATION, first)) << "both go";
  ASSERT_TRUE(GetCurrentActCtx(&current));
  EXPECT_EQ(current, nullptr);
  ReleaseActCtx(outer);
}

}  // namespace
}  // namespace velwin
