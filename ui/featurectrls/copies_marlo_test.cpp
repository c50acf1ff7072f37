// The second model's copies box over the sample model and a real
// multi-line field: its text sits in the middle of the field's height.
#include <gtest/gtest.h>

#include "basic_tab_controls.h"
#include "framework_test_util.h"
#include "velwin/controls.h"

namespace Qvpf {
namespace {

const char kCopies[] =
    "*Tab: TAB_T013_Basic_Marlo\n{\n"
    "    *SpinEditBox: SPN_T013_Copies_Marlo\n    {\n        *Feature: Copies\n"
    "        *Resource: RESDLL.LayoutRes.1061\n    }\n"
    "}\n";

class CopiesMarloTest : public testing::SampleDialogTest {};

TEST_F(CopiesMarloTest, TextCentredInTheFieldsHeight) {
  Open(kCopies, {});
  for (const int height : {20, 31, 40}) {
    SCOPED_TRACE(height);
    HWND edit = CreateWindowExW(0, u"Edit", u"1", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_NUMBER, 10, 10, 60, height,
                                dialog_, reinterpret_cast<HMENU>(intptr_t{1061}), nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    CSpinEditBox_Copies_Marlo copies(&sheet_, data_.get(), dialog_, "SPN_T013_Copies_Marlo", "");
    ASSERT_TRUE(copies.Initialize(nullptr));
    RECT client{}, text{};
    GetClientRect(edit, &client);
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    // Equal room above and below the line.
    EXPECT_GT(text.top, client.top);
    EXPECT_EQ(text.top - client.top, client.bottom - text.bottom);
    HDC dc = GetDC(edit);
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(edit, WM_GETFONT, 0, 0)));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    ReleaseDC(edit, dc);
    EXPECT_LE(std::abs((text.bottom - text.top) - tm.tmHeight), 1);
    DestroyWindow(edit);
  }
}

}  // namespace
}  // namespace Qvpf
