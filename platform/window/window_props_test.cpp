/*
 * Checks window properties, subclassing and class data through the public calls, on windows made
 * by the WindowTest fixture. Messages that reach RecordingProc are logged and read back with Take,
 * which also empties the log. Where a failure is checked by its error code, the last error is
 * cleared first so that an older code cannot pass.
 */
#include "window/window_test_util.h"

namespace velwin::testing {
namespace {

using Props = WindowTest;

TEST_F(Props, NamedHandlesComparedWithoutCase) {
  HWND w = Make(WS_POPUP);
  HANDLE a = reinterpret_cast<HANDLE>(0x10), b = reinterpret_cast<HANDLE>(0x20);
  EXPECT_TRUE(SetPropW(w, u"QvpfSubClassInfo", a));
  EXPECT_EQ(GetPropW(w, u"qvpfsubclassinfo"), a);
  EXPECT_TRUE(SetPropW(w, u"QVPFSUBCLASSINFO", b)) << "replaces";
  EXPECT_TRUE(SetPropW(w, MAKEINTATOM(7), a));
  EXPECT_EQ(GetPropW(w, MAKEINTATOM(7)), a) << "an atom is its own key";
  EXPECT_EQ(RemovePropW(w, u"QvpfSubClassInfo"), b);
  EXPECT_EQ(GetPropW(w, u"QvpfSubClassInfo"), nullptr);
  EXPECT_EQ(RemovePropW(w, u"QvpfSubClassInfo"), nullptr);
  SetLastError(0);
  EXPECT_FALSE(SetPropW(reinterpret_cast<HWND>(0x9999), u"x", a));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
}

WNDPROC g_previous = nullptr;
LRESULT CALLBACK Subclass(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // WM_USER ends here with 99, so RecordingProc never logs it.
  if (msg == WM_USER) return 99;
  return CallWindowProcW(g_previous, hwnd, msg, wp, lp);
}

TEST_F(Props, SubclassingHandsOnThroughCallWindowProc) {
  extra_bytes_ = 0;
  HWND w = Make(WS_POPUP);
  g_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass)));
  ASSERT_EQ(g_previous, RecordingProc);
  // Drops the messages of creation, so the next Take shows only the two sends.
  Take();
  EXPECT_EQ(SendMessageW(w, WM_USER, 0, 0), 99);
  EXPECT_EQ(SendMessageW(w, WM_USER + 1, 0, 0), 0);
  EXPECT_EQ(Take(), (std::vector<Seen>{{w, WM_USER + 1}})) << "only what the subclass handed on";
  EXPECT_EQ(CallWindowProcW(nullptr, w, WM_USER, 0, 0), 0);
}

TEST_F(Props, ClassDataIsSharedByTheWindowsOfTheClass) {
  HWND a = Make(WS_POPUP);
  HWND b = Make(WS_POPUP);
  EXPECT_EQ(GetClassLongW(a, GCW_ATOM), DWORD(atom_));
  const HBRUSH brush = reinterpret_cast<HBRUSH>(0x77);
  SetClassLongPtrW(a, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(brush));
  EXPECT_EQ(GetClassLongPtrW(b, GCLP_HBRBACKGROUND), reinterpret_cast<ULONG_PTR>(brush));
  // The first two can be read but not written, the brush is refused only by the 32-bit call, and
  // offset 0 fails because the class was registered without extra bytes.
  const struct {
    int index;
    bool pointer_call;
  } refused[] = {{GCW_ATOM, true}, {GCL_CBWNDEXTRA, true}, {GCLP_HBRBACKGROUND, false}, {0, true}};
  for (const auto& r : refused) {
    SetLastError(0);
    if (r.pointer_call)
      SetClassLongPtrW(a, r.index, 1);
    else
      SetClassLongW(a, r.index, 1);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_INDEX)) << r.index;
  }
}

}  // namespace
}  // namespace velwin::testing
