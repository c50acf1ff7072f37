/*
 * Checks class registration through the public functions: which fields come back, which
 * registrations are refused, how instances and global classes share a name, and how windows keep
 * their class registered. The tests share one process-wide class list, so each uses its own class
 * names and unregisters what it managed to register. The plain tests fill their structures with
 * one helper and use made-up instance handles, while those that need real windows build on the
 * window fixture.
 */
#include <string>

#include "velwin/module.h"
#include "window/window_test_util.h"

namespace velwin::testing {
namespace {

// Differs from the default procedure in address only, so a test can tell that the registered
// pointer came back.
LRESULT CALLBACK OtherProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcW(hwnd, msg, wp, lp); }

// Builds a registration that is valid as it stands, so a test changes just the field it is about.
WNDCLASSEXW ClassOf(LPCWSTR name, HINSTANCE instance, UINT style = 0, int extra = 0) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = style;
  wc.lpfnWndProc = OtherProc;
  wc.cbWndExtra = extra;
  wc.hInstance = instance;
  wc.lpszClassName = name;
  return wc;
}

// Shifted by 16 bits so that small numbers give distinct non-null handles: 1 becomes 0x10000.
HINSTANCE Instance(uintptr_t n) { return reinterpret_cast<HINSTANCE>(n << 16); }

TEST(WindowClass, RegisteredFieldsComeBackByNameOrAtom) {
  WNDCLASSEXW wc = ClassOf(u"VelTest.Fields", Instance(1), CS_DBLCLKS, 24);
  wc.cbClsExtra = 8;
  wc.hCursor = reinterpret_cast<HCURSOR>(0x30000);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(0x40000);
  std::u16string menu = u"MAINMENU";
  wc.lpszMenuName = menu.c_str();
  const ATOM atom = RegisterClassExW(&wc);
  // Atoms for registered names start at 0xC000; lower values are integer atoms.
  ASSERT_GE(atom, 0xC000);
  menu = u"changed";  // the class keeps its own copy

  // The first name differs from the registered one in case only, which checks the folding as well
  // as the lookup by atom.
  for (LPCWSTR name : {static_cast<LPCWSTR>(u"veltest.FIELDS"), static_cast<LPCWSTR>(MAKEINTATOM(atom))}) {
    WNDCLASSEXW got{};
    got.cbSize = sizeof got;
    ASSERT_EQ(GetClassInfoExW(Instance(1), name, &got), atom);
    EXPECT_EQ(got.style, static_cast<UINT>(CS_DBLCLKS));
    EXPECT_EQ(got.lpfnWndProc, &OtherProc);
    EXPECT_EQ(got.cbClsExtra, 8);
    EXPECT_EQ(got.cbWndExtra, 24);
    EXPECT_EQ(got.hInstance, Instance(1));
    EXPECT_EQ(got.hCursor, wc.hCursor);
    EXPECT_EQ(got.hbrBackground, wc.hbrBackground);
    EXPECT_EQ(std::u16string(got.lpszMenuName), u"MAINMENU");
    // The pointer itself is compared: the function returns the name as it was asked for.
    EXPECT_EQ(got.lpszClassName, name);
  }
  EXPECT_TRUE(UnregisterClassW(u"VelTest.Fields", Instance(1)));
  WNDCLASSEXW got{};
  EXPECT_FALSE(GetClassInfoExW(Instance(1), u"VelTest.Fields", &got));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
  // A name keeps its atom for the life of the process.
  EXPECT_EQ(RegisterClassExW(&wc), atom);
  EXPECT_TRUE(UnregisterClassW(MAKEINTATOM(atom), Instance(1)));
}

TEST(WindowClass, InvalidRegistrationsAreRefused) {
  // One unit more than the 256 that are allowed.
  const std::u16string longName(257, u'x');
  // Each case spoils one field of a valid structure, so a refusal can be put down to that field.
  struct Case {
    const char* what;
    void (*change)(WNDCLASSEXW*);
  } cases[] = {
      {"cbSize", [](WNDCLASSEXW* wc) { wc->cbSize = sizeof *wc - 8; }},
      {"procedure", [](WNDCLASSEXW* wc) { wc->lpfnWndProc = nullptr; }},
      {"no name", [](WNDCLASSEXW* wc) { wc->lpszClassName = nullptr; }},
      {"empty name", [](WNDCLASSEXW* wc) { wc->lpszClassName = u""; }},
      {"atom as name", [](WNDCLASSEXW* wc) { wc->lpszClassName = MAKEINTATOM(0xC001); }},
      {"window extra", [](WNDCLASSEXW* wc) { wc->cbWndExtra = -1; }},
      {"class extra", [](WNDCLASSEXW* wc) { wc->cbClsExtra = -4; }},
  };
  for (const auto& c : cases) {
    WNDCLASSEXW wc = ClassOf(u"VelTest.Invalid", Instance(1));
    c.change(&wc);
    // Cleared each time, so that the error of the previous case cannot pass for this one.
    SetLastError(0);
    EXPECT_EQ(RegisterClassExW(&wc), 0) << c.what;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << c.what;
  }
  WNDCLASSEXW wc = ClassOf(longName.c_str(), Instance(1));
  EXPECT_EQ(RegisterClassExW(&wc), 0);
  const std::u16string name256 = longName.substr(1);  // 256 characters are allowed
  wc.lpszClassName = name256.c_str();
  EXPECT_NE(RegisterClassExW(&wc), 0);
  EXPECT_TRUE(UnregisterClassW(name256.c_str(), Instance(1)));
  // A null structure must be refused before any field is read.
  EXPECT_EQ(RegisterClassExW(nullptr), 0);
}

TEST(WindowClass, ClassesBelongToTheirInstanceUnlessGlobal) {
  // The two classes differ in their extra bytes, 8 and 16, and that number later shows which one a
  // lookup found.
  WNDCLASSEXW a = ClassOf(u"VelTest.Shared", Instance(1), 0, 8);
  WNDCLASSEXW b = ClassOf(u"VelTest.Shared", Instance(2), 0, 16);
  const ATOM atom = RegisterClassExW(&a);
  ASSERT_NE(atom, 0);
  EXPECT_EQ(RegisterClassExW(&b), atom);  // another instance may use the name
  EXPECT_EQ(RegisterClassExW(&a), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));

  WNDCLASSEXW got{};
  ASSERT_TRUE(GetClassInfoExW(Instance(2), u"VelTest.Shared", &got));
  EXPECT_EQ(got.cbWndExtra, 16);
  // Instance 3 registered nothing and no global class exists yet, so both the query and the
  // creation below fail.
  EXPECT_FALSE(GetClassInfoExW(Instance(3), u"VelTest.Shared", &got));
  SetLastError(0);
  EXPECT_EQ(CreateWindowExW(0, u"VelTest.Shared", u"", 0, 0, 0, 0, 0, nullptr, nullptr, Instance(3), nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));

  // A global class serves every instance, but an instance's own comes first.
  WNDCLASSEXW g = ClassOf(u"VelTest.Shared", Instance(4), CS_GLOBALCLASS, 32);
  // Accepted beside the two local classes, because a global class conflicts only with its own
  // instance or with another global one.
  ASSERT_NE(RegisterClassExW(&g), 0);
  WNDCLASSEXW g2 = ClassOf(u"VelTest.Shared", Instance(5), CS_GLOBALCLASS);
  EXPECT_EQ(RegisterClassExW(&g2), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  // The lookup that failed for instance 3 above now falls back to the global class of instance 4.
  ASSERT_TRUE(GetClassInfoExW(Instance(3), u"VelTest.Shared", &got));
  EXPECT_EQ(got.cbWndExtra, 32);
  EXPECT_EQ(got.hInstance, Instance(4));
  ASSERT_TRUE(GetClassInfoExW(Instance(1), u"VelTest.Shared", &got));
  EXPECT_EQ(got.cbWndExtra, 8);

  // Only the registering instance removes its class.
  EXPECT_FALSE(UnregisterClassW(u"VelTest.Shared", Instance(3)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
  EXPECT_FALSE(UnregisterClassW(u"VelTest.NeverRegistered", Instance(1)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
  // Instance 5 is left out because its registration was refused.
  for (uintptr_t i : {1, 2, 4}) EXPECT_TRUE(UnregisterClassW(u"VelTest.Shared", Instance(i)));
}

TEST(WindowClass, NullInstanceIsTheMainProgram) {
  // Registered with null and then looked up and removed with the main module's handle, so both
  // must mean the same instance.
  WNDCLASSEXW wc = ClassOf(u"VelTest.Main", nullptr);
  ASSERT_NE(RegisterClassExW(&wc), 0);
  WNDCLASSEXW got{};
  ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), u"VelTest.Main", &got));
  EXPECT_EQ(got.hInstance, GetModuleHandleW(nullptr));
  EXPECT_TRUE(UnregisterClassW(u"VelTest.Main", GetModuleHandleW(nullptr)));
}

using WindowClassTest = WindowTest;

// Both windows must be gone before the test ends, since a class with live windows cannot be
// unregistered.
TEST_F(WindowClassTest, NoUnregisteringWhileWindowsExist) {
  HWND w = Make(WS_OVERLAPPED);
  EXPECT_FALSE(UnregisterClassW(class_name_.c_str(), instance()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
  // A class given by its atom makes windows too.
  HWND byAtom = CreateWindowExW(0, MAKEINTATOM(atom_), nullptr, 0, 0, 0, 0, 0, nullptr, nullptr, instance(), nullptr);
  ASSERT_NE(byAtom, nullptr);
  EXPECT_TRUE(DestroyWindow(byAtom));
  EXPECT_TRUE(DestroyWindow(w));
  // TearDown unregisters it now.
}

TEST_F(WindowClassTest, ClassNameIsCutToTheBuffer) {
  HWND w = Make(WS_OVERLAPPED);
  WCHAR buffer[256];
  EXPECT_EQ(GetClassNameW(w, buffer, 256), static_cast<int>(class_name_.size()));
  EXPECT_EQ(std::u16string(buffer), class_name_);
  // A buffer of 5 takes four characters and the terminating zero.
  EXPECT_EQ(GetClassNameW(w, buffer, 5), 4);
  EXPECT_EQ(std::u16string(buffer), class_name_.substr(0, 4));
  EXPECT_EQ(GetClassNameW(w, buffer, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // The desktop's class is not in the class list, yet its window still reports a name.
  EXPECT_EQ(GetClassNameW(GetDesktopWindow(), buffer, 256), 6);
  EXPECT_EQ(std::u16string(buffer), u"#32769");
  DestroyWindow(w);
  // The destroyed window's handle must fail although the variable still holds it.
  EXPECT_EQ(GetClassNameW(w, buffer, 256), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

}  // namespace
}  // namespace velwin::testing
