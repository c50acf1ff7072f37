#include "window/window_test_util.h"

namespace velwin::testing {
namespace {

// top (overlapped) with children c1 (with g) and c2; popup owned by top
// (made with c1 as parent: the owner is always a top-level window); an
// overlapped window owned by top.
class WindowTree : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    top = Make(WS_OVERLAPPED, nullptr, u"top");
    c1 = Make(WS_CHILD, top, u"c1", 101);
    g = Make(WS_CHILD, c1, u"g", 102);
    c2 = Make(WS_CHILD | WS_VISIBLE, top, u"c2", 102);
    popup = Make(WS_POPUP, c1, u"popup");
    owned = Make(WS_OVERLAPPED, top, u"owned");
    desktop = GetDesktopWindow();
  }
  HWND top, c1, g, c2, popup, owned, desktop;
};

TEST_F(WindowTree, ParentsOwnersAndAncestors) {
  struct Case {
    const char* what;
    HWND window, parent, owner, gaParent, gaRoot, gaRootOwner;
  } cases[] = {
      {"top", top, nullptr, nullptr, desktop, top, top},
      {"c1", c1, top, nullptr, top, top, top},
      {"g", g, c1, nullptr, c1, top, top},
      {"popup", popup, top, top, desktop, popup, top},
      {"owned overlapped", owned, nullptr, top, desktop, owned, owned},
      {"desktop", desktop, nullptr, nullptr, nullptr, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetParent(c.window), c.parent) << c.what;
    EXPECT_EQ(GetWindow(c.window, GW_OWNER), c.owner) << c.what;
    EXPECT_EQ(GetAncestor(c.window, GA_PARENT), c.gaParent) << c.what;
    EXPECT_EQ(GetAncestor(c.window, GA_ROOT), c.gaRoot) << c.what;
    EXPECT_EQ(GetAncestor(c.window, GA_ROOTOWNER), c.gaRootOwner) << c.what;
  }
  SetLastError(0);
  EXPECT_EQ(GetAncestor(g, 4), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // The style decides what GetParent reports.
  SetWindowLongPtrW(owned, GWL_STYLE, WS_POPUP);
  EXPECT_EQ(GetParent(owned), top);
}

TEST_F(WindowTree, SiblingsInOrder) {
  EXPECT_EQ(GetWindow(top, GW_CHILD), c1);
  EXPECT_EQ(GetWindow(c1, GW_HWNDNEXT), c2);
  EXPECT_EQ(GetWindow(c2, GW_HWNDNEXT), nullptr);
  EXPECT_EQ(GetWindow(c2, GW_HWNDPREV), c1);
  EXPECT_EQ(GetWindow(c1, GW_HWNDPREV), nullptr);
  EXPECT_EQ(GetWindow(c2, GW_HWNDFIRST), c1);
  EXPECT_EQ(GetWindow(c1, GW_HWNDLAST), c2);
  EXPECT_EQ(GetWindow(g, GW_CHILD), nullptr);
  // The newest top-level window is on top.
  EXPECT_EQ(GetWindow(desktop, GW_CHILD), owned);
  EXPECT_EQ(GetWindow(owned, GW_HWNDNEXT), popup);
  EXPECT_EQ(GetWindow(desktop, GW_HWNDNEXT), nullptr);
  for (UINT bad : {GW_ENABLEDPOPUP, 7u}) {
    SetLastError(0);
    EXPECT_EQ(GetWindow(top, bad), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_GW_COMMAND));
  }
}

TEST_F(WindowTree, IsChildFollowsChildWindowsOnly) {
  EXPECT_TRUE(IsChild(top, c1));
  EXPECT_TRUE(IsChild(top, g));
  EXPECT_TRUE(IsChild(c1, g));
  EXPECT_FALSE(IsChild(c2, g));
  EXPECT_FALSE(IsChild(g, top));
  EXPECT_FALSE(IsChild(top, popup));  // owned, not a child
  EXPECT_FALSE(IsChild(top, top));
  EXPECT_FALSE(IsChild(desktop, top));
}

BOOL CALLBACK Collect(HWND hwnd, LPARAM lp) {
  auto* list = reinterpret_cast<std::vector<HWND>*>(lp);
  list->push_back(hwnd);
  return list->size() < 100;
}

BOOL CALLBACK StopAtFirst(HWND hwnd, LPARAM lp) {
  reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
  return FALSE;
}

BOOL CALLBACK DestroyNext(HWND hwnd, LPARAM lp) {
  auto* list = reinterpret_cast<std::vector<HWND>*>(lp);
  list->push_back(hwnd);
  if (list->size() == 1) DestroyWindow(GetWindow(hwnd, GW_HWNDNEXT));
  return TRUE;
}

TEST_F(WindowTree, EnumChildWindowsGoesDepthFirst) {
  std::vector<HWND> list;
  EXPECT_TRUE(EnumChildWindows(top, Collect, reinterpret_cast<LPARAM>(&list)));
  EXPECT_EQ(list, (std::vector<HWND>{c1, g, c2}));

  list.clear();
  EXPECT_FALSE(EnumChildWindows(top, StopAtFirst, reinterpret_cast<LPARAM>(&list)));
  EXPECT_EQ(list, (std::vector<HWND>{c1}));

  // Without a parent: the top-level windows, none of their children.
  list.clear();
  EnumChildWindows(nullptr, Collect, reinterpret_cast<LPARAM>(&list));
  for (HWND h : {top, popup, owned}) EXPECT_NE(std::find(list.begin(), list.end(), h), list.end());
  for (HWND h : {c1, g, c2}) EXPECT_EQ(std::find(list.begin(), list.end(), h), list.end());

  // A window destroyed during the walk is not listed.
  list.clear();
  EXPECT_TRUE(EnumChildWindows(top, DestroyNext, reinterpret_cast<LPARAM>(&list)));
  EXPECT_EQ(list, (std::vector<HWND>{c1, g}));

  SetLastError(0);
  EXPECT_FALSE(EnumChildWindows(c2, Collect, reinterpret_cast<LPARAM>(&list)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(WindowTree, DialogItemsAreDirectChildrenById) {
  EXPECT_EQ(GetDlgItem(top, 101), c1);
  EXPECT_EQ(GetDlgItem(top, 102), c2);  // g has 102 too, but is not a direct child
  EXPECT_EQ(GetDlgItem(c1, 102), g);
  SetLastError(0);
  EXPECT_EQ(GetDlgItem(top, 103), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CONTROL_ID_NOT_FOUND));
  EXPECT_EQ(GetDlgCtrlID(c1), 101);
  EXPECT_EQ(GetDlgCtrlID(top), 0);
}

TEST_F(WindowTree, SetParentMovesTheWindowToTheTopOfItsNewParent) {
  EXPECT_EQ(SetParent(g, c2), c1);
  EXPECT_EQ(GetParent(g), c2);
  EXPECT_TRUE(IsChild(c2, g));
  EXPECT_FALSE(IsChild(c1, g));
  EXPECT_EQ(GetWindow(c1, GW_CHILD), nullptr);
  EXPECT_EQ(SetParent(c1, c2), top);
  EXPECT_EQ(GetWindow(c2, GW_CHILD), c1);
  EXPECT_EQ(GetWindow(c1, GW_HWNDNEXT), g);

  // A null parent is the desktop; the style stays, so GetParent names it.
  EXPECT_EQ(SetParent(c1, nullptr), c2);
  EXPECT_EQ(GetAncestor(c1, GA_PARENT), desktop);
  EXPECT_EQ(GetAncestor(c1, GA_ROOT), c1);
  EXPECT_EQ(SetParent(top, nullptr), desktop);

  HWND gone = Make(WS_OVERLAPPED);
  DestroyWindow(gone);
  struct Case {
    const char* what;
    HWND child, parent;
    DWORD error;
  } cases[] = {
      {"itself", c2, c2, ERROR_INVALID_PARAMETER},
      {"its descendant", top, g, ERROR_INVALID_PARAMETER},
      {"destroyed window", gone, top, ERROR_INVALID_WINDOW_HANDLE},
      {"destroyed parent", c2, gone, ERROR_INVALID_WINDOW_HANDLE},
      {"the desktop", desktop, top, ERROR_ACCESS_DENIED},
  };
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_EQ(SetParent(c.child, c.parent), nullptr) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
  EXPECT_EQ(GetParent(g), c2);
}

TEST_F(WindowTree, RelationsOfInvalidWindows) {
  HWND gone = Make(WS_CHILD, top);
  DestroyWindow(gone);
  EXPECT_EQ(GetWindow(top, GW_CHILD), c1);  // gone left its parent's list
  for (HWND (*query)(HWND) : {+[](HWND h) { return GetParent(h); }, +[](HWND h) { return GetWindow(h, GW_CHILD); },
                              +[](HWND h) { return GetAncestor(h, GA_PARENT); },
                              +[](HWND h) { return GetDlgItem(h, 1); }}) {
    SetLastError(0);
    EXPECT_EQ(query(gone), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  }
  SetLastError(0);
  EXPECT_FALSE(IsChild(top, gone));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(GetDlgCtrlID(gone), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

}  // namespace
}  // namespace velwin::testing
