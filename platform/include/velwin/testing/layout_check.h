#pragma once
// A window's layout checked as a reviewer looks at it: each visible
// control inside its parent's client area, no two visible siblings on top
// of each other (a group box holds others; a tab control lies under its
// pages; a caller may name a pair meant to overlap), each static, button,
// check box, radio button and group box text fitting at its font, and no
// top-level window off the screen. Tests and velui-run run it on what
// they snap.
#include <string>
#include <utility>
#include <vector>

#include "velwin/win_types.h"

namespace velwin::testing {

struct LayoutFinding {
  enum class Kind { kOutsideParent, kOverlap, kTextDoesNotFit, kOffScreen };
  Kind kind;
  HWND window = nullptr;  // the control at fault (the first of an overlapping pair)
  HWND other = nullptr;   // the second of an overlapping pair
  std::string text;       // what a person reads: which control, where, by how much
};

struct LayoutAllowances {
  // Sibling control ids that may overlap (either order).
  std::vector<std::pair<int, int>> overlapping;
};

// The findings on the window and every visible window below it; none for
// a sound layout.
std::vector<LayoutFinding> CheckLayout(HWND window, const LayoutAllowances& allowed = {});

}  // namespace velwin::testing
