#include "commctrl/commctrl_test_util.h"

namespace velwin::testing {
namespace {

class ToolTips : public CommonControlTest {
 protected:
  void SetUp() override {
    CommonControlTest::SetUp();
    tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent_, nullptr, instance(),
                           nullptr);
    ASSERT_NE(tip_, nullptr);
    copies_ = Control(u"Button", BS_PUSHBUTTON, {10, 10, 110, 40}, 51, u"Copies");
    paper_ = Control(u"Button", BS_PUSHBUTTON, {120, 10, 220, 40}, 52, u"Paper");
    on_notify_ = [this](const NMHDR* header) -> std::optional<LRESULT> {
      const std::string who = header->idFrom == reinterpret_cast<UINT_PTR>(copies_)  ? "copies"
                              : header->idFrom == reinterpret_cast<UINT_PTR>(paper_) ? "paper"
                                                                                      : std::to_string(header->idFrom);
      EXPECT_EQ(header->hwndFrom, tip_);
      if (header->code == TTN_GETDISPINFOW) {
        events_.push_back("getdispinfo " + who);
        auto* di = const_cast<NMTTDISPINFOW*>(reinterpret_cast<const NMTTDISPINFOW*>(header));
        std::u16string(u"Copies of the document").copy(di->szText, 22);
        di->uFlags |= di_flags_;
      } else if (header->code == TTN_SHOW) {
        events_.push_back("show " + who);
      } else if (header->code == TTN_POP) {
        events_.push_back("pop " + who);
      }
      return 0;
    };
  }
  TTTOOLINFOW Info(HWND tool, LPWSTR text, UINT flags = TTF_IDISHWND | TTF_SUBCLASS) {
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.uFlags = flags;
    ti.hwnd = parent_;
    ti.uId = reinterpret_cast<UINT_PTR>(tool);
    ti.lpszText = text;
    return ti;
  }
  bool Add(TTTOOLINFOW ti) { return SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)) != 0; }
  void MoveTo(HWND h, POINT client = {5, 5}) {
    ClientToScreen(h, &client);
    input::MouseMove(client);
    Pump();
  }
  void Wait(DWORD ms) {
    input::AdvanceClock(ms);
    Pump();
  }
  std::u16string Shown() {
    if (!IsWindowVisible(tip_)) return u"(hidden)";
    WCHAR text[128] = {};
    GetWindowTextW(tip_, text, 128);
    return text;
  }

  HWND tip_ = nullptr;
  HWND copies_ = nullptr;
  HWND paper_ = nullptr;
  int di_flags_ = 0;
};

TEST_F(ToolTips, AddToolChecksTheStructureSize) {
  const struct {
    UINT size;
    bool accepted;
  } cases[] = {
      {0, false},
      {UINT(TTTOOLINFOW_V1_SIZE - 4), false},
      {UINT(TTTOOLINFOW_V1_SIZE), true},
      {UINT(TTTOOLINFOW_V2_SIZE), true},
      {UINT(TTTOOLINFOW_V3_SIZE), true},
      {UINT(TTTOOLINFOW_V3_SIZE + 8), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    TTTOOLINFOW ti = Info(copies_, const_cast<LPWSTR>(u"Copies"), TTF_IDISHWND);
    ti.cbSize = c.size;
    const LRESULT before = SendMessageW(tip_, TTM_GETTOOLCOUNT, 0, 0);
    EXPECT_EQ(Add(ti), c.accepted);
    EXPECT_EQ(SendMessageW(tip_, TTM_GETTOOLCOUNT, 0, 0), before + (c.accepted ? 1 : 0));
  }
  EXPECT_EQ(SendMessageW(tip_, TTM_ADDTOOLW, 0, 0), FALSE);
}

// The mouse rests, moves between tools, leaves, clicks; what the tool's
// window hears and what the tip shows after each step.
TEST_F(ToolTips, MouseRestingOnAToolShowsItsTip) {
  ASSERT_TRUE(Add(Info(copies_, LPSTR_TEXTCALLBACKW)));
  ASSERT_TRUE(Add(Info(paper_, const_cast<LPWSTR>(u"Paper size"))));
  enum class Do { kOnCopies, kOnPaper, kOffTools, kWait, kClick };
  struct Step {
    const char* name;
    Do what;
    DWORD wait;
    std::vector<std::string> events;
    std::u16string shown;
  };
  const Step steps[] = {
      {"the mouse comes to rest", Do::kOnCopies, 0, {}, u"(hidden)"},
      {"not yet", Do::kWait, 499, {}, u"(hidden)"},
      {"the initial delay asks for the text", Do::kWait, 1, {"getdispinfo copies", "show copies"},
       u"Copies of the document"},
      {"to the next tool", Do::kOnPaper, 0, {"pop copies"}, u"(hidden)"},
      {"which shows sooner", Do::kWait, 100, {"show paper"}, u"Paper size"},
      {"off every tool", Do::kOffTools, 0, {}, u"Paper size"},
      {"noticed at the next look", Do::kWait, 100, {"pop paper"}, u"(hidden)"},
      {"back again", Do::kOnCopies, 500, {"getdispinfo copies", "show copies"}, u"Copies of the document"},
      {"a click puts it away", Do::kClick, 0, {"pop copies"}, u"(hidden)"},
      {"resting on the other", Do::kOnPaper, 500, {"show paper"}, u"Paper size"},
      {"until the automatic pop", Do::kWait, 5000, {"pop paper"}, u"(hidden)"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    switch (s.what) {
      case Do::kOnCopies: MoveTo(copies_, {5, 5}); break;
      case Do::kOnPaper: MoveTo(paper_, {6, 5}); break;
      case Do::kOffTools: MoveTo(parent_, {300, 200}); break;
      case Do::kWait: break;
      case Do::kClick: ClickCentre(copies_); break;
    }
    if (s.wait) Wait(s.wait);
    EXPECT_EQ(Events(), s.events);
    EXPECT_EQ(Shown(), s.shown);
  }
  EXPECT_EQ(GetActiveWindow(), parent_) << "the tip never takes the activation";
  EXPECT_NE(GetFocus(), tip_);
}

TEST_F(ToolTips, TextUpdatesAndRemoval) {
  const LONG_PTR button_proc = GetWindowLongPtrW(copies_, GWLP_WNDPROC);
  ASSERT_TRUE(Add(Info(copies_, LPSTR_TEXTCALLBACKW)));
  di_flags_ = TTF_DI_SETITEM;
  MoveTo(copies_);
  Wait(500);
  EXPECT_EQ(Events(), (std::vector<std::string>{"getdispinfo copies", "show copies"}));
  SendMessageW(tip_, TTM_POP, 0, 0);
  Events();
  MoveTo(paper_);
  MoveTo(copies_);
  Wait(500);
  EXPECT_EQ(Events(), std::vector<std::string>{"show copies"}) << "TTF_DI_SETITEM kept the answer";

  TTTOOLINFOW ti = Info(copies_, const_cast<LPWSTR>(u"One copy"));
  SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
  EXPECT_EQ(Shown(), u"One copy") << "a shown tip follows its text";
  WCHAR text[5] = {};
  ti.lpszText = text;
  SendMessageW(tip_, TTM_GETTEXTW, 5, reinterpret_cast<LPARAM>(&ti));
  EXPECT_EQ(std::u16string(text), u"One ") << "cut to the buffer's size";

  SendMessageW(tip_, TTM_ACTIVATE, FALSE, 0);
  EXPECT_EQ(Shown(), u"(hidden)");
  Events();
  MoveTo(paper_);
  MoveTo(copies_);
  Wait(500);
  EXPECT_EQ(Shown(), u"(hidden)") << "an inactive tooltip shows nothing";
  SendMessageW(tip_, TTM_ACTIVATE, TRUE, 0);

  SendMessageW(tip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  EXPECT_EQ(SendMessageW(tip_, TTM_GETTOOLCOUNT, 0, 0), 0);
  EXPECT_EQ(GetWindowLongPtrW(copies_, GWLP_WNDPROC), button_proc) << "the tool's window is given back";
  EXPECT_FALSE(SendMessageW(tip_, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&ti)));
}

// A rectangle of the parent as a tool, its mouse messages relayed by the
// application.
TEST_F(ToolTips, RelayedRectangleTools) {
  TTTOOLINFOW ti = Info(nullptr, const_cast<LPWSTR>(u"Margin"), 0);
  ti.uId = 7;
  ti.rect = {250, 100, 300, 150};
  ASSERT_TRUE(Add(ti));
  auto relay = [&](POINT client) {
    MoveTo(parent_, client);
    MSG m{parent_, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y), 0, {}};
    SendMessageW(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
    Wait(500);
  };
  relay({260, 120});
  EXPECT_EQ(Events(), std::vector<std::string>{"show 7"});
  EXPECT_EQ(Shown(), u"Margin");
  POINT cursor;
  ASSERT_TRUE(GetCursorPos(&cursor));
  RECT placed;
  GetWindowRect(tip_, &placed);
  EXPECT_EQ(placed.left, cursor.x);
  EXPECT_GT(placed.top, cursor.y) << "below the cursor";

  ti.rect = {300, 200, 350, 250};
  SendMessageW(tip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
  relay({260, 120});
  EXPECT_EQ(Events(), std::vector<std::string>{"pop 7"});
  relay({320, 220});
  EXPECT_EQ(Events(), std::vector<std::string>{"show 7"});
  EXPECT_EQ(SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, 256), -1);
  EXPECT_EQ(SendMessageW(tip_, TTM_GETMAXTIPWIDTH, 0, 0), 256);
  SendMessageW(tip_, TTM_SETDELAYTIME, TTDT_AUTOMATIC, 200);
  EXPECT_EQ(SendMessageW(tip_, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 2000);
  EXPECT_EQ(SendMessageW(tip_, TTM_GETDELAYTIME, TTDT_RESHOW, 0), 40);
}

// A long tip broken to its maximum width, over the window it belongs to.
TEST_F(ToolTips, LooksAsReviewed) {
  SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, 150);
  ASSERT_TRUE(Add(Info(paper_, const_cast<LPWSTR>(u"The size of the paper the document is printed on"))));
  MoveTo(paper_, {20, 10});
  Wait(500);
  ASSERT_TRUE(IsWindowVisible(tip_));
  // At most 60 pixels may differ, each channel by any amount: glyph
  // hinting may move pixels of text between FreeType versions.
  EXPECT_TRUE(LooksLike(parent_, "tooltip", 60, 255));
}

}  // namespace
}  // namespace velwin::testing
