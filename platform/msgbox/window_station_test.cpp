#include "velwin/winsta.h"

#include <gtest/gtest.h>

#include "velwin/last_error.h"
#include "velwin/msgbox.h"
#include "velwin/win_error.h"

namespace {

DWORD StationFlags() {
  USEROBJECTFLAGS flags{};
  DWORD needed = 0;
  EXPECT_TRUE(GetUserObjectInformationW(GetProcessWindowStation(), UOI_FLAGS, &flags, sizeof flags, &needed));
  EXPECT_EQ(needed, sizeof flags);
  return flags.dwFlags;
}

// Interactive only while somebody answers the boxes.
TEST(WindowStation, VisibleOnlyWhileAPolicyAnswersTheBoxes) {
  velwin::msgbox::SetPolicy({});
  EXPECT_EQ(StationFlags() & WSF_VISIBLE, 0u);
  velwin::msgbox::SetPolicy([](const velwin::msgbox::Record&) { return IDCANCEL; });
  EXPECT_EQ(StationFlags() & WSF_VISIBLE, WSF_VISIBLE);
  velwin::msgbox::SetPolicy({});
  EXPECT_EQ(StationFlags() & WSF_VISIBLE, 0u);
}

TEST(WindowStation, RefusedQueries) {
  const HANDLE station = GetProcessWindowStation();
  EXPECT_EQ(station, GetProcessWindowStation());
  struct Case {
    const char* name;
    HANDLE object;
    int index;
    DWORD length;
    DWORD error;
  } cases[] = {
      {"another handle", reinterpret_cast<HANDLE>(0x44), UOI_FLAGS, 12, ERROR_INVALID_HANDLE},
      {"another index", station, 2, 12, ERROR_INVALID_PARAMETER},
      {"a short buffer", station, UOI_FLAGS, 11, ERROR_INSUFFICIENT_BUFFER},
  };
  for (const Case& c : cases) {
    USEROBJECTFLAGS flags{7, 7, 7};
    DWORD needed = 0;
    SetLastError(0);
    EXPECT_FALSE(GetUserObjectInformationW(c.object, c.index, &flags, c.length, &needed)) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
    EXPECT_EQ(flags.dwFlags, 7u) << c.name << ": nothing copied";
    if (c.error == ERROR_INSUFFICIENT_BUFFER) {
      EXPECT_EQ(needed, 12u);
    }
  }
}

}  // namespace
