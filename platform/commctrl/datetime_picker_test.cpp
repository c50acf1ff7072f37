// The date and time picker: formats with quoted literals, stepping and
// typing by field, the up-down child, and the change notifications.
#include "commctrl/commctrl_test_util.h"
#include "velwin/paint.h"

namespace velwin::testing {
namespace {

// Records each DTN_DATETIMECHANGE as an hour and minute text in changes_, so tests can compare
// what the parent was told with what the picker holds.
class DateTimePicker : public CommonControlTest {
 protected:
  void SetUp() override {
    CommonControlTest::SetUp();
    // ICC_WIN95_CLASSES, which the base registers, does not include the date classes, so they need
    // a call of their own. The up-down class exists by then and is skipped.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_DATE_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&icc));
    // The base fixture answers UDN_DELTAPOS itself and passes other notifications here. Those of
    // the picker's own up-down child go to the picker, not to this parent.
    on_notify_ = [this](const NMHDR* h) -> std::optional<LRESULT> {
      if (h->code == DTN_DATETIMECHANGE) {
        const auto* nm = reinterpret_cast<const NMDATETIMECHANGE*>(h);
        changes_.push_back(Hm(nm->st));
      }
      return 0;
    };
  }
  // Numbers are not padded, so 12:00 reads "12:0" in the expectations.
  static std::string Hm(const SYSTEMTIME& t) { return std::to_string(t.wHour) + ":" + std::to_string(t.wMinute); }
  // A new picker starts at the local time; setting a fixed one makes the expected texts
  // independent of the clock.
  HWND Picker(DWORD style, SYSTEMTIME at = {2026, 12, 6, 19, 13, 45, 30, 0}) {
    HWND h = Control(DATETIMEPICK_CLASSW, style | WS_TABSTOP, {10, 10, 130, 32});
    EXPECT_TRUE(SendMessageW(h, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&at)));
    Pump();
    return h;
  }
  static SYSTEMTIME Time(HWND h) {
    SYSTEMTIME t{};
    EXPECT_EQ(SendMessageW(h, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t)), GDT_VALID);
    return t;
  }
  std::vector<std::string> changes_;
};

TEST_F(DateTimePicker, FormatsShowTheirFieldsAndQuotedLiterals) {
  HWND h = Picker(DTS_TIMEFORMAT);
  const struct {
    const char16_t* format;
    const char* shows;
  } cases[] = {{u"' 'HH' : 'mm", " 13 : 45"},
               {u"h:mm tt", "1:45 PM"},
               {u"hh'h'mm''s", "01h45'30"},  // '' alone is a quote; s the seconds
               {u"'it''s' H.m.s", "it's 13.45.30"},
               {u"ddd d MMM yy", "Sat 19 Dec 26"},
               {u"dddd, MMMM dd, yyyy", "Saturday, December 19, 2026"},
               {u"M/d/y", "12/19/6"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shows);
    ASSERT_TRUE(SendMessageW(h, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(c.format)));
    const std::string dump = paint::DumpState(h);
    // This is a substring search, so text after the expected part would go unnoticed.
    EXPECT_NE(dump.find(std::string(" shows=") + c.shows), std::string::npos) << dump;
  }
  // Times outside the calendar are refused and change nothing.
  const SYSTEMTIME bad[] = {{2026, 2, 0, 30, 10, 0, 0, 0}, {2026, 13, 0, 1, 0, 0, 0, 0}, {2026, 1, 0, 1, 24, 0, 0, 0}};
  for (const SYSTEMTIME& t : bad) EXPECT_FALSE(SendMessageW(h, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&t)));
  EXPECT_FALSE(SendMessageW(h, DTM_SETSYSTEMTIME, GDT_NONE, 0)) << "no DTS_SHOWNONE";
  EXPECT_EQ(Hm(Time(h)), "13:45");
  EXPECT_EQ(Time(h).wDayOfWeek, 6) << "the weekday is the picker's own";
  EXPECT_TRUE(changes_.empty()) << "setting the time is no change by the user";
}

TEST_F(DateTimePicker, KeysAndArrowsStepAndTypeTheSelectedField) {
  HWND h = Picker(DTS_TIMEFORMAT);
  SendMessageW(h, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(u"' 'HH' : 'mm"));
  SetFocus(h);
  Pump();
  // The steps build on each other: each starts from the time and selected field that the one
  // before left, so their order matters.
  const struct {
    const char* name;
    std::function<void()> input;
    const char* after;
  } steps[] = {
      {"up steps the hour", [&] { Key(VK_UP); }, "14:45"},
      {"down twice", [&] { Key(VK_DOWN), Key(VK_DOWN); }, "12:45"},
      {"right selects the minute; up", [&] { Key(VK_RIGHT), Key(VK_UP); }, "12:46"},
      {"typing 5 then 9", [&] { TypeText(u"59"); }, "12:59"},
      {"up wraps the minute", [&] { Key(VK_UP); }, "12:0"},
      {"left, then 2 and 3", [&] { Key(VK_LEFT), TypeText(u"23"); }, "23:0"},
      {"up wraps the hour", [&] { Key(VK_UP); }, "0:0"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    s.input();
    EXPECT_EQ(Hm(Time(h)), s.after);
    // Typing 59 notifies twice, first 12:5 and then 12:59, so only the last entry is compared.
    ASSERT_FALSE(changes_.empty());
    EXPECT_EQ(changes_.back(), s.after) << "each change is notified with the new time";
  }
  // The up-down child steps the selected field and stays where it is.
  HWND child = GetWindow(h, GW_CHILD);
  ASSERT_NE(child, nullptr);
  WCHAR cls[32] = {};
  GetClassNameW(child, cls, 32);
  EXPECT_EQ(std::u16string(cls), UPDOWN_CLASSW);
  RECT r;
  GetClientRect(child, &r);
  // Drops the keyboard's entries, so the exact comparison below covers just the two clicks.
  changes_.clear();
  // Near the top edge lies the up arrow, near the bottom edge the down arrow. The keyboard steps
  // left the hour selected, so the clicks go from 0 to 1 and back.
  Click(child, {r.right / 2, 2});
  EXPECT_EQ(Hm(Time(h)), "1:0");
  Click(child, {r.right / 2, r.bottom - 2});
  EXPECT_EQ(Hm(Time(h)), "0:0");
  EXPECT_EQ(changes_, (std::vector<std::string>{"1:0", "0:0"}));
  // 1 is the position set in WM_CREATE; a changed value would mean that the picker had let the
  // child move.
  EXPECT_EQ(SendMessageW(child, UDM_GETPOS32, 0, 0), 1) << "the arrows do not move the child";
}

TEST_F(DateTimePicker, LooksAsReviewed) {
  HWND h = Picker(DTS_TIMEFORMAT);
  SendMessageW(h, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(u"' 'HH' : 'mm"));
  // The selected field is highlighted only while the picker has the focus, so the picture depends
  // on this call.
  SetFocus(h);
  Pump();
  // At most 60 pixels may differ, each channel by any amount: glyph
  // hinting may move pixels of text between FreeType versions.
  EXPECT_TRUE(LooksLike(parent_, "datetime_picker", 60, 255));
}

}  // namespace
}  // namespace velwin::testing
