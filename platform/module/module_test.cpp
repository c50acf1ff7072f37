/*
 * Tests the module loader against small libraries in the test program's folder, whose entry points
 * append a line to a log file for each notification. The fixture names that file in an environment
 * variable, and the tests compare the whole log, so a notification too many or in the wrong order
 * fails as surely as a missing one. The tests free what they load, because a library left mapped
 * would change what the next load does.
 */
#include "velwin/module.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>

#include "velwin/last_error.h"
#include "velwin/paths.h"
#include "velwin/process.h"
#include "velwin/sync.h"
#include "velwin/thread.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"

namespace velwin {
namespace {

namespace fs = std::filesystem;
using testing::BinDir;

using LoadFn = HMODULE (*)(LPCWSTR, DWORD);
using HandleFn = HMODULE (*)();

// Each test has a root folder of its own, from the base class, which holds the log and the files
// it makes.
class ModuleTest : public testing::SysRootTest {
 protected:
  void SetUp() override {
    log_ = root() / "dllmain.log";
    // Must be set before the first load, because an attach is logged during LoadLibrary itself.
    setenv("VEL_TESTMOD_LOG", log_.c_str(), 1);
  }
  void TearDown() override { unsetenv("VEL_TESTMOD_LOG"); }

  // The entry point's notifications so far, one per line.
  std::string Log() const {
    // When no notification has come and the file does not exist, the stream yields nothing and the
    // text is empty.
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static std::u16string FileName(HMODULE module) {
    WCHAR buffer[1024];
    const DWORD n = GetModuleFileNameW(module, buffer, 1024);
    return std::u16string(buffer, n);
  }

  // The Windows form of a file in the program's folder, for comparison with what
  // GetModuleFileNameW returns.
  static std::u16string BinWindowsPath(std::u16string_view file) { return WindowsPath(BinDir()) + u"\\" + std::u16string(file); }

  template <typename Fn>
  static Fn Proc(HMODULE module, const char* name) {
    return ProcAs<Fn>(GetProcAddress(module, name));
  }

  fs::path log_;
};

TEST_F(ModuleTest, EntryPointSeesFirstLoadAndLastFree) {
  HMODULE first = LoadLibraryW(u"velwin_testmod.dll");
  ASSERT_NE(first, nullptr) << GetLastError();
  // Another spelling without the extension must reach the same record and only raise its count to
  // 2.
  HMODULE second = LoadLibraryW(u"VELWIN_TESTMOD");
  EXPECT_EQ(second, first);
  EXPECT_EQ(Log(), "testmod attach\n");

  auto answer = Proc<int (*)()>(first, "testmod_answer");
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(Proc<HandleFn>(first, "testmod_instance")(), first);
  EXPECT_EQ(Proc<HandleFn>(first, "testmod_self")(), first);

  EXPECT_TRUE(FreeLibrary(first));
  // One of two references is left, so the entry point has heard nothing new.
  EXPECT_EQ(Log(), "testmod attach\n");
  EXPECT_TRUE(FreeLibrary(second));
  EXPECT_EQ(Log(), "testmod attach\ntestmod detach\n");

  SetLastError(0);
  // The handle died with the last reference; a further free is an error and does not touch memory
  // of the old record.
  EXPECT_FALSE(FreeLibrary(first));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

  // A new load after the unload is a new module with a new handle.
  HMODULE again = LoadLibraryW(u"velwin_testmod.dll");
  ASSERT_NE(again, nullptr);
  // Handles are not reused here, so a stale one cannot quietly stand for the new module.
  EXPECT_NE(again, first);
  EXPECT_EQ(Log(), "testmod attach\ntestmod detach\ntestmod attach\n");
  EXPECT_TRUE(FreeLibrary(again));
}

TEST_F(ModuleTest, NamesAndPathsFindTheLibraryWithoutRegardToCase) {
  const std::u16string windows = BinWindowsPath(u"velwin_testmod.dll");
  // Bare names, Windows paths and host paths, with and without the original case, lead to one
  // file.
  const std::u16string names[] = {
      u"velwin_testmod.dll",
      u"Velwin_TestMod.DLL",
      u"velwin_testmod",
      windows,
      FoldCase(windows),
      ToUtf16((BinDir() / "velwin_testmod.dll").string()),
      ToUtf16((BinDir() / "libvelwin_testmod.so").string()),
  };
  for (const auto& name : names) {
    SCOPED_TRACE(ToUtf8(name));
    HMODULE module = LoadLibraryW(name.c_str());
    ASSERT_NE(module, nullptr) << GetLastError();
    EXPECT_EQ(FileName(module), windows);
    // Freed in each round, so that the next name has to find the file again and not just the
    // loaded module.
    EXPECT_TRUE(FreeLibrary(module));
  }
  std::string expected;
  // Seven names give seven attach and detach pairs; a name answered by a module still loaded would
  // leave a pair out.
  for (size_t i = 0; i < std::size(names); ++i) expected += "testmod attach\ntestmod detach\n";
  EXPECT_EQ(Log(), expected);
}

TEST_F(ModuleTest, LoadFailuresReportTheirCause) {
  {
    // The stream closes at the end of the block, which puts the text on disk before the load reads
    // it.
    std::ofstream junk(root() / "libjunk.so");
    junk << "not a library";
  }
  const std::u16string junk = WindowsPath(root()) + u"\\junk.dll";
  // The third case names a library that exists in the program's folder but not in the one given: a
  // path is never searched for elsewhere.
  struct Case {
    std::u16string name;
    DWORD flags;
    DWORD error;
  } cases[] = {
      {u"velwin_nosuch.dll", 0, ERROR_MOD_NOT_FOUND},
      {u"Z:\\velwin-nosuch-folder\\velwin_testmod.dll", 0, ERROR_MOD_NOT_FOUND},
      {WindowsPath(root()) + u"\\velwin_testmod.dll", 0, ERROR_MOD_NOT_FOUND},
      {junk, 0, ERROR_BAD_EXE_FORMAT},
      {u"", 0, ERROR_INVALID_PARAMETER},
      {u"velwin_testmod.dll", 0x80000000u, ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name));
    SetLastError(0);
    EXPECT_EQ(LoadLibraryExW(c.name.c_str(), nullptr, c.flags), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
  // INVALID_HANDLE_VALUE is not null, so it counts as a file handle and is refused.
  SetLastError(0);
  EXPECT_EQ(LoadLibraryExW(u"velwin_testmod.dll", INVALID_HANDLE_VALUE, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(LoadLibraryW(nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // None of these failures got as far as an entry point.
  EXPECT_EQ(Log(), "");
}

// A load that finds no file leaves the name it looked for, for a message;
// a lookup of a loaded module that fails names nothing.
TEST_F(ModuleTest, AMissingModuleIsNamedForTheThread) {
  // The order matters: the lookup at the end has to wipe the "gone.dll" that the load before it
  // left behind.
  const struct {
    std::function<bool()> call;
    std::string missing;
  } cases[] = {
      {[] { return LoadLibraryW(u"velwin_nosuch.dll") != nullptr; }, "velwin_nosuch.dll"},
      {[] { return LoadLibraryW(u"Z:\\velwin-nosuch-folder\\velwin_testmod.dll") != nullptr; },
       "Z:\\velwin-nosuch-folder\\velwin_testmod.dll"},
      {[this] { return velwin::LoadLibraryFromFolder(WindowsPath(root()), u"gone.dll") != nullptr; }, "gone.dll"},
      {[] { return GetModuleHandleW(u"velwin_nosuch.dll") != nullptr; }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing);
    SetLastError(0);
    EXPECT_FALSE(c.call());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    // Read right after the failing call, since the name lasts only until the thread's next failed
    // search.
    EXPECT_EQ(velwin::MissingModule(), c.missing);
  }
}

TEST_F(ModuleTest, AFileWithItsOwnExtensionLoadsUnderThatName) {
  // A driver's resource module, say: "name.xrs" is that file, not
  // "libname.xrs.so"; a file of that name that is no library is refused.
  fs::copy_file(BinDir() / "libvelwin_testmod.so", root() / "Strings.XRS");
  {
    std::ofstream text(root() / "notes.txt");
    text << "not a library";
  }
  // The request in lower case has to find "Strings.XRS", so the match ignores case for this kind
  // of name too.
  HMODULE module = LoadLibraryExW((WindowsPath(root()) + u"\\strings.xrs").c_str(), nullptr, 0);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(Proc<int (*)()>(module, "testmod_answer")(), 42);
  EXPECT_TRUE(FreeLibrary(module));
  SetLastError(0);
  EXPECT_EQ(LoadLibraryExW((WindowsPath(root()) + u"\\notes.txt").c_str(), nullptr, 0), nullptr);
  // The library search passes over this text file, so the error is "not found", unlike junk.dll
  // above, whose file is found and then turns out to be no library.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(Log(), "testmod attach\ntestmod detach\n");
}

TEST_F(ModuleTest, RefusedAttachFailsTheLoadAndUnloads) {
  SetLastError(0);
  EXPECT_EQ(LoadLibraryW(u"velwin_testmod_refuse.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
  // The refused attach is followed by exactly one detach; the unload after it must not send
  // another.
  EXPECT_EQ(Log(), "testmod_refuse attach\ntestmod_refuse detach\n");
  const fs::path file = BinDir() / "libvelwin_testmod_refuse.so";
  // RTLD_NOLOAD finds only what is mapped, so null proves that the failed load left nothing
  // behind.
  EXPECT_EQ(dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);

  // Loaded for its data only, the entry point is not run and cannot refuse.
  HMODULE data = LoadLibraryExW(u"velwin_testmod_refuse.dll", nullptr,
                                DONT_RESOLVE_DLL_REFERENCES | LOAD_WITH_ALTERED_SEARCH_PATH);
  ASSERT_NE(data, nullptr);
  // Exports can still be looked up in a library whose entry point was not run.
  EXPECT_NE(Proc<int (*)()>(data, "testmod_answer"), nullptr);
  EXPECT_TRUE(FreeLibrary(data));
  // The log is as before: no attach for a data load, and so no detach when it is freed.
  EXPECT_EQ(Log(), "testmod_refuse attach\ntestmod_refuse detach\n");
}

TEST_F(ModuleTest, EntryPointRunsWhenADataLoadIsFollowedByAFullLoad) {
  HMODULE data = LoadLibraryExW(u"velwin_testmod.dll", nullptr, DONT_RESOLVE_DLL_REFERENCES);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(Log(), "");
  HMODULE full = LoadLibraryW(u"velwin_testmod.dll");
  // The second load returns the existing module and makes up for the attach that the first one
  // skipped.
  EXPECT_EQ(full, data);
  EXPECT_EQ(Log(), "testmod attach\n");
  // The first free leaves one reference; only the second brings the detach.
  EXPECT_TRUE(FreeLibrary(full));
  EXPECT_TRUE(FreeLibrary(data));
  EXPECT_EQ(Log(), "testmod attach\ntestmod detach\n");
}

TEST_F(ModuleTest, GetProcAddressFindsOnlyTheModulesOwnExports) {
  HMODULE module = LoadLibraryW(u"velwin_testmod.dll");
  ASSERT_NE(module, nullptr);
  // The small pointer values are ordinals: 1 has no entry in the library's table, and null is read
  // as ordinal 0, which never matches.
  struct Case {
    HMODULE module;
    const char* name;
    DWORD error;
  } cases[] = {
      {module, "testmod_missing", ERROR_PROC_NOT_FOUND},
      {module, "LoadLibraryW", ERROR_PROC_NOT_FOUND},  // the platform layer's, a dependency
      {module, reinterpret_cast<const char*>(1), ERROR_PROC_NOT_FOUND},
      {module, nullptr, ERROR_PROC_NOT_FOUND},
      {reinterpret_cast<HMODULE>(0x12345678), "testmod_answer", ERROR_INVALID_HANDLE},
  };
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(c.module, c.name), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(ModuleTest, GetProcAddressAnswersOrdinalsByTheModulesTable) {
  HMODULE module = LoadLibraryW(u"velwin_testmod.dll");
  ASSERT_NE(module, nullptr);
  // Puts the number in the pointer itself, which is how Windows callers pass an ordinal.
  const auto ordinal = [](int n) { return reinterpret_cast<const char*>(static_cast<uintptr_t>(n)); };
  EXPECT_EQ(GetProcAddress(module, ordinal(7)), GetProcAddress(module, "testmod_answer"));
  EXPECT_EQ(GetProcAddress(module, ordinal(9)), GetProcAddress(module, "testmod_self"));
  // Without this, the comparison for ordinal 7 would also hold if both lookups had failed.
  EXPECT_NE(GetProcAddress(module, ordinal(7)), nullptr);
  // 0xFFFF is the highest value that still counts as an ordinal.
  for (int missing : {11, 8, 0xFFFF}) {
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(module, ordinal(missing)), nullptr) << missing;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  }
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(ModuleTest, ModuleFileNameFollowsTheSizeProtocol) {
  HMODULE module = LoadLibraryW(u"velwin_testmod.dll");
  ASSERT_NE(module, nullptr);
  const std::u16string full = BinWindowsPath(u"velwin_testmod.dll");
  const DWORD length = static_cast<DWORD>(full.size());

  // The fill character shows afterwards which places the function has written to.
  std::u16string buffer(length + 1, u'#');
  // One place more than the length is just enough for the closing zero, which the result does not
  // count.
  EXPECT_EQ(GetModuleFileNameW(module, buffer.data(), length + 1), length);
  EXPECT_EQ(buffer, full + u'\0');

  buffer.assign(length + 1, u'#');
  SetLastError(0);
  // One place short: the result is the full size given, the text loses its last character, and the
  // zero takes that place.
  EXPECT_EQ(GetModuleFileNameW(module, buffer.data(), length), length);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(buffer.substr(0, length), full.substr(0, length - 1) + u'\0');
  // The place after the size given must keep its fill character.
  EXPECT_EQ(buffer[length], u'#');

  SetLastError(0);
  // A size of zero is an error with result 0, and the buffer is not touched.
  EXPECT_EQ(GetModuleFileNameW(module, buffer.data(), 0), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(0x12345678), buffer.data(), length), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

  // Code finds a sibling library by replacing the file name of its own path.
  std::u16string sibling = full.substr(0, full.rfind(u'\\') + 1) + u"velwin_testmod_refuse.dll";
  // Loaded for its data only, because the attach of this library is refused.
  HMODULE other = LoadLibraryExW(sibling.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(FileName(other), sibling);
  EXPECT_TRUE(FreeLibrary(other));

  // The main program is an .exe beside the libraries.
  EXPECT_EQ(FileName(nullptr), BinWindowsPath(u"module_test.exe"));
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(ModuleTest, ModuleHandlesOfLoadedModules) {
  SetLastError(0);
  // A lookup never loads: the file exists in the program's folder, and still it is not found.
  EXPECT_EQ(GetModuleHandleW(u"velwin_testmod.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

  HMODULE module = LoadLibraryW(u"velwin_testmod.dll");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(GetModuleHandleW(u"VELWIN_TESTMOD.DLL"), module);
  EXPECT_EQ(GetModuleHandleW(BinWindowsPath(u"velwin_testmod.dll").c_str()), module);

  HMODULE main = GetModuleHandleW(nullptr);
  ASSERT_NE(main, nullptr);
  HMODULE from_address = nullptr;
  // BinDir is linked into the test program, so its address belongs to the main module.
  ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                 reinterpret_cast<LPCWSTR>(&BinDir), &from_address));
  EXPECT_EQ(from_address, main);

  // The Windows system libraries are the platform layer itself.
  HMODULE kernel = GetModuleHandleA("KERNEL32");
  ASSERT_NE(kernel, nullptr);
  EXPECT_EQ(GetModuleHandleW(u"kernel32.dll"), kernel);
  // The address found by name equals the linked one, which shows that the handle stands for the
  // platform layer and not for a copy.
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(kernel, "LoadLibraryExA")), reinterpret_cast<void*>(&LoadLibraryExA));
  EXPECT_TRUE(FileName(kernel).ends_with(u"\\velwin.dll"));

  // Without UNCHANGED_REFCOUNT the handle carries a reference of its own.
  HMODULE counted = nullptr;
  ASSERT_TRUE(GetModuleHandleExW(0, u"velwin_testmod", &counted));
  EXPECT_EQ(counted, module);
  // Two references were taken, by the load and by the lookup, so this one must not unload the
  // library.
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(Log(), "testmod attach\n");
  EXPECT_TRUE(FreeLibrary(counted));
  EXPECT_EQ(Log(), "testmod attach\ntestmod detach\n");

  struct Case {
    DWORD flags;
    LPCWSTR name;
    bool out;
    DWORD error;
  } cases[] = {
      {0, u"velwin_testmod.dll", true, ERROR_MOD_NOT_FOUND},
      {GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(16), true, ERROR_MOD_NOT_FOUND},
      {GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, nullptr, true,
       ERROR_INVALID_PARAMETER},
      {0x100, nullptr, true, ERROR_INVALID_PARAMETER},
      {0, nullptr, false, ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    // Starts as a value that is not null, so the check below proves that a failed call has cleared
    // it.
    HMODULE out = reinterpret_cast<HMODULE>(1);
    SetLastError(0);
    EXPECT_FALSE(GetModuleHandleExW(c.flags, c.name, c.out ? &out : nullptr));
    EXPECT_EQ(GetLastError(), c.error);
    if (c.out) {
      EXPECT_EQ(out, nullptr);
    }
  }

  EXPECT_TRUE(DisableThreadLibraryCalls(main));
  // An unknown handle is refused, although the call has nothing else to do.
  EXPECT_FALSE(DisableThreadLibraryCalls(reinterpret_cast<HMODULE>(0x12345678)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(ModuleTest, WindowsSystemLibrariesAreThePlatformLayer) {
  HMODULE self = nullptr;
  // The module that contains LoadLibraryW is the platform layer, whatever its file is called.
  ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                 reinterpret_cast<LPCWSTR>(&LoadLibraryW), &self));
  const std::u16string windows = WindowsDirectory();
  for (const std::u16string& name : {std::u16string(u"ws2_32.dll"), std::u16string(u"WSOCK32"),
                                     windows + u"\\System32\\ws2_32.dll", FoldCase(windows) + u"\\SYSTEM32\\Kernel32.dll",
                                     windows + u"\\iphlpapi.dll"}) {
    SCOPED_TRACE(ToUtf8(name));
    HMODULE module = LoadLibraryExW(name.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    EXPECT_EQ(module, self);
    EXPECT_EQ(GetModuleHandleW(name.c_str()), self);
    // The platform layer is never unloaded, so the free succeeds and the next round gets the same
    // handle.
    EXPECT_TRUE(FreeLibrary(module));
  }
  // Other libraries of the Windows folders are not there.
  for (const std::u16string& name : {windows + u"\\System32\\printui.dll", std::u16string(u"mgmtapi.dll"),
                                     WindowsPath(root()) + u"\\ws2_32.dll"}) {
    SCOPED_TRACE(ToUtf8(name));
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  }
}

TEST_F(ModuleTest, BareNamesAreSearchedBesideTheCallingModule) {
  // A plug-in folder outside the program's folder, with a library that only
  // the plug-in's folder holds.
  const fs::path plugins = root() / "plugins";
  fs::create_directories(plugins);
  // The copies get names that exist nowhere else, so a bare name can only be found through the
  // plug-in's folder.
  fs::copy_file(BinDir() / "libvelwin_testmod.so", plugins / "libplugin.so");
  fs::copy_file(BinDir() / "libvelwin_testmod_refuse.so", plugins / "libsibling.so");

  SetLastError(0);
  // Called from the test program, whose own folder does not hold the library.
  EXPECT_EQ(LoadLibraryExW(u"sibling.dll", nullptr, DONT_RESOLVE_DLL_REFERENCES), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

  HMODULE plugin = LoadLibraryW((WindowsPath(plugins) + u"\\PLUGIN.dll").c_str());
  ASSERT_NE(plugin, nullptr) << GetLastError();
  // This export makes the load from inside the plug-in, which puts the return address there and
  // makes its folder the first one searched.
  auto load = Proc<LoadFn>(plugin, "testmod_load");
  ASSERT_NE(load, nullptr);

  HMODULE sibling = load(u"sibling.dll", DONT_RESOLVE_DLL_REFERENCES);
  ASSERT_NE(sibling, nullptr) << GetLastError();
  EXPECT_EQ(FileName(sibling), WindowsPath(plugins) + u"\\sibling.dll");

  // Then the main program's folder.
  HMODULE beside_program = load(u"velwin_testmod_refuse", DONT_RESOLVE_DLL_REFERENCES);
  ASSERT_NE(beside_program, nullptr);
  EXPECT_EQ(FileName(beside_program), BinWindowsPath(u"velwin_testmod_refuse.dll"));

  EXPECT_TRUE(FreeLibrary(beside_program));
  EXPECT_TRUE(FreeLibrary(sibling));
  EXPECT_TRUE(FreeLibrary(plugin));
}

TEST_F(ModuleTest, LoadingFromOneFolderRefusesPathsInTheName) {
  const std::u16string bin = WindowsPath(BinDir());
  // Covers both slashes, a drive letter, two dots alone or inside a name, and the empty name; each
  // fails before a folder is read.
  for (std::u16string_view name : {u"..\\velwin_testmod.dll", u"x/velwin_testmod.dll", u"x\\velwin_testmod.dll",
                                   u"Z:velwin_testmod.dll", u"..", u"velwin..testmod.dll", u""}) {
    SCOPED_TRACE(ToUtf8(name));
    SetLastError(0);
    EXPECT_EQ(LoadLibraryFromFolder(bin, name), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  // Only that folder is searched.
  SetLastError(0);
  // The library lies in the program's folder, which a load by bare name would search, but this
  // call must not.
  EXPECT_EQ(LoadLibraryFromFolder(WindowsPath(root()), u"velwin_testmod.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

  HMODULE module = LoadLibraryFromFolder(bin, u"VELWIN_TESTMOD.dll");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(Log(), "testmod attach\n");
  EXPECT_TRUE(FreeLibrary(module));
}

// A thread whose code lives in a library ends by dropping its reference to
// that library: its stack is unwound first, and the library goes only with
// its last reference, here the thread's own.
TEST_F(ModuleTest, ThreadFreesItsOwnLibraryOnItsWayOut) {
  HMODULE module = LoadLibraryW(u"velwin_testmod.dll");
  ASSERT_NE(module, nullptr);
  // The second reference lets the first thread drop one without unloading the library.
  ASSERT_EQ(LoadLibraryW(u"velwin_testmod.dll"), module);
  using Routine = DWORD(WINAPI*)(LPVOID);
  const auto routine = Proc<Routine>(module, "testmod_unload_thread");
  ASSERT_NE(routine, nullptr);
  // Each round starts a thread that gives up one reference. The first leaves one, so only
  // "unwound" is added; the second drops the last, so "detach" follows its "unwound".
  for (const char* after : {"testmod attach\ntestmod unwound\n", "testmod attach\ntestmod unwound\ntestmod unwound\ntestmod detach\n"}) {
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, routine, module, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());
    // The log is complete only once the thread has ended, so it is read after this wait.
    ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    // The exit code must come through even when the thread's own library is unloaded on the way
    // out.
    EXPECT_EQ(code, 7u);
    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_EQ(Log(), after);
  }
  // Both references are gone, so the name no longer leads to a loaded module.
  EXPECT_EQ(GetModuleHandleW(u"velwin_testmod.dll"), nullptr);
}

}  // namespace
}  // namespace velwin
