#pragma once
// A parent that writes down what its common controls tell it, one line per
// notification ("deltapos 5 +1", "vscroll thumbposition 6"), and can answer
// UDN_DELTAPOS.
#include <filesystem>
#include <string>
#include <vector>

#include "controls/controls_test_util.h"
#include "velwin/commctrl.h"
#include "velwin/testing/png_compare.h"

namespace velwin::testing {

class CommonControlTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&icc));
    on_parent_ = [this](UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
      if (msg == WM_ERASEBKGND) {  // a dialog's face behind the controls in the pictures
        RECT r;
        GetClientRect(parent_, &r);
        FillRect(reinterpret_cast<HDC>(wp), &r, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
      }
      if (msg == WM_HSCROLL || msg == WM_VSCROLL) {
        events_.push_back(std::string(msg == WM_HSCROLL ? "hscroll " : "vscroll ") + ScrollName(LOWORD(wp)) +
                          (HasPosition(LOWORD(wp)) ? " " + std::to_string(short(HIWORD(wp))) : ""));
        return 0;
      }
      if (msg != WM_NOTIFY) return std::nullopt;
      const auto* header = reinterpret_cast<const NMHDR*>(lp);
      EXPECT_EQ(WPARAM(header->idFrom), wp);
      if (header->code == UDN_DELTAPOS) {
        const auto* nm = reinterpret_cast<const NMUPDOWN*>(lp);
        events_.push_back("deltapos " + std::to_string(nm->iPos) + (nm->iDelta > 0 ? " +" : " ") +
                          std::to_string(nm->iDelta));
        return deltapos_answer_;
      }
      if (on_notify_) return on_notify_(header);
      return 0;
    };
    InvalidateRect(parent_, nullptr, TRUE);
    Pump();
  }
  std::vector<std::string> Events() { return std::exchange(events_, {}); }

  // The parent's picture against the reviewed one in references/NAME.png:
  // at most max_pixels differ, none by more than max_delta in a channel.
  static ::testing::AssertionResult LooksLike(HWND parent, const char* name, int max_pixels, int max_delta) {
    std::string why;
    const auto reference = std::filesystem::path(VEL_COMMCTRL_REFERENCES) / (std::string(name) + ".png");
    const bool same = SnapshotMatches(parent, reference, max_pixels, max_delta, &why);
    return same ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << why;
  }

  // The up-down's codes are the scroll bar's; the trackbar's have names of
  // their own with the same values.
  static std::string ScrollName(WORD code) {
    static const char* const kNames[] = {"lineup",        "linedown",   "pageup", "pagedown", "thumbposition",
                                         "thumbtrack",    "top",        "bottom", "endtrack"};
    return code < 9 ? kNames[code] : "code" + std::to_string(code);
  }
  static bool HasPosition(WORD code) { return code == TB_THUMBPOSITION || code == TB_THUMBTRACK; }

  std::vector<std::string> events_;
  LRESULT deltapos_answer_ = 0;
  std::function<std::optional<LRESULT>(const NMHDR*)> on_notify_;
};

}  // namespace velwin::testing
