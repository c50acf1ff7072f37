// GetObjectW on fonts, and what it refuses.
#include <gtest/gtest.h>

#include "velwin/gdi.h"
#include "velwin/last_error.h"
#include "velwin/paint.h"

namespace velwin {
namespace {

TEST(GdiObjectInfo, FontsTellTheirLogFont) {
  LOGFONTW made{};
  made.lfHeight = -11;
  made.lfWeight = FW_BOLD;
  // The copy below runs to the end of the array, so it takes the terminating null along.
  const char16_t face[] = u"Tahoma";
  std::copy(std::begin(face), std::end(face), made.lfFaceName);
  HFONT font = CreateFontIndirectW(&made);
  ASSERT_NE(font, nullptr);
  // A null buffer asks for the size, whatever count is passed.
  EXPECT_EQ(GetObjectW(font, 0, nullptr), int(sizeof(LOGFONTW)));
  LOGFONTW back{};
  EXPECT_EQ(GetObjectW(font, sizeof back, &back), int(sizeof(LOGFONTW)));
  EXPECT_EQ(back.lfHeight, -11);
  EXPECT_EQ(back.lfWeight, FW_BOLD);
  EXPECT_EQ(std::u16string(back.lfFaceName), u"Tahoma");
  EXPECT_GT(GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof back, &back), 0);
  // Deleted before the table below on purpose: its first row needs a handle that no longer names
  // an object.
  DeleteObject(font);

  const struct {
    const char* name;
    HANDLE object;
    DWORD error;
  } rows[] = {{"a deleted font", font, ERROR_INVALID_HANDLE},
              {"a brush", GetStockObject(WHITE_BRUSH), ERROR_NOT_SUPPORTED}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Cleared so that the error left by the previous row cannot pass for this one's.
    SetLastError(0);
    EXPECT_EQ(GetObjectW(row.object, sizeof back, &back), 0);
    EXPECT_EQ(GetLastError(), row.error);
  }
}

}  // namespace
}  // namespace velwin
