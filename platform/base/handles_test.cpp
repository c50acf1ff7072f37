#include <gtest/gtest.h>

#include <thread>

#include "base/kernel_object.h"
#include "velwin/handle.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace {

struct Thing : velwin::KernelObject {
  int value = 7;
};
struct Other : velwin::KernelObject {};

TEST(KernelHandles, CloseRemovesAndStaleHandlesAreRefused) {
  HANDLE h = velwin::KernelHandles().Insert(std::make_shared<Thing>());
  ASSERT_NE(h, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  auto thing = velwin::FindKernelObject<Thing>(h);
  ASSERT_TRUE(thing);
  EXPECT_EQ(thing->value, 7);
  EXPECT_FALSE(velwin::FindKernelObject<Other>(h)) << "a handle of another kind is not that kind";

  EXPECT_TRUE(CloseHandle(h));
  SetLastError(0);
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(velwin::FindKernelObject<Thing>(h));
  EXPECT_EQ(thing->value, 7) << "a reference held by a running call keeps the object alive";
}

TEST(KernelHandles, BadHandlesGiveInvalidHandle) {
  for (HANDLE bad : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE, reinterpret_cast<HANDLE>(0x1234)}) {
    SetLastError(0);
    EXPECT_FALSE(CloseHandle(bad));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
}

TEST(LastError, IsPerThread) {
  SetLastError(ERROR_ACCESS_DENIED);
  DWORD seen = 1;
  std::thread([&] { seen = GetLastError(); SetLastError(ERROR_FILE_NOT_FOUND); }).join();
  EXPECT_EQ(seen, 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST(LastError, HresultFromWin32) {
  EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_SUCCESS), S_OK);
  EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), E_ACCESSDENIED);
  EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_INVALID_PARAMETER), E_INVALIDARG);
}

}  // namespace
