// HTML Help through hhctrl.ocx as the driver binds it: topics shown in a
// window per file and type, found again, closed, and written down.
#include "velwin/htmlhelp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "velwin/last_error.h"
#include "velwin/module.h"
#include "velwin/testing/temp_root.h"
#include "velwin/user.h"

namespace velwin {
namespace {

// Calls HtmlHelpW through the pointer GetProcAddress gives, on a temporary C: drive holding one
// small help file, and checks both the windows returned and the journal left behind. Windows and
// journal outlive a single test, so SetUp empties the journal and TearDown closes all windows,
// empties it again and then frees the module.
class HtmlHelpTest : public testing::SysRootTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root() / "c");
    std::ofstream(root() / "c" / "corvus.chm") << "help";
    module_ = LoadLibraryW(u"hhctrl.ocx");
    ASSERT_NE(module_, nullptr) << GetLastError();
    help_ = reinterpret_cast<PFNHTMLHELPW>(reinterpret_cast<void*>(GetProcAddress(module_, "HtmlHelpW")));
    ASSERT_NE(help_, nullptr);
    htmlhelp::TakeJournal();
  }
  void TearDown() override {
    help_(nullptr, nullptr, HH_CLOSE_ALL, 0);
    htmlhelp::TakeJournal();
    FreeLibrary(module_);
  }
  HMODULE module_ = nullptr;
  PFNHTMLHELPW help_ = nullptr;
};

TEST_F(HtmlHelpTest, TopicsShowInOneWindowPerFileAndType) {
  HWND shown = help_(GetDesktopWindow(), u"C:\\corvus.chm::/paper.htm", HH_DISPLAY_TOPIC, 0);
  ASSERT_NE(shown, nullptr) << GetLastError();
  WCHAR text[64] = {};
  GetWindowTextW(shown, text, 64);
  EXPECT_EQ(std::u16string(text), u"/paper.htm");
  // Drive and file name differ in case from the first call, yet the folded key is the same, so the
  // first window is reused and retitled.
  EXPECT_EQ(help_(nullptr, u"c:\\CORVUS.chm::/finishing.htm", HH_DISPLAY_TOPIC, 0), shown) << "the same window";
  const char16_t main[] = u"main";
  const char16_t other[] = u"other";
  EXPECT_EQ(help_(nullptr, u"C:\\corvus.chm", HH_GET_WIN_HANDLE, reinterpret_cast<DWORD_PTR>(main)), shown);
  EXPECT_EQ(help_(nullptr, u"C:\\corvus.chm", HH_GET_WIN_HANDLE, reinterpret_cast<DWORD_PTR>(other)), nullptr);
  // The type comes from the text after ">", which makes a second key and so a second window; the
  // number 42 becomes the topic "42".
  HWND context = help_(nullptr, u"C:\\corvus.chm>other", HH_HELP_CONTEXT, 42);
  EXPECT_NE(context, nullptr);
  EXPECT_NE(context, shown);
  help_(nullptr, nullptr, HH_CLOSE_ALL, 0);
  EXPECT_FALSE(IsWindow(shown));
  EXPECT_FALSE(IsWindow(context));
  // Closing emptied the window map, and a handle query looks up without creating, so it answers
  // null.
  EXPECT_EQ(help_(nullptr, u"C:\\corvus.chm", HH_GET_WIN_HANDLE, reinterpret_cast<DWORD_PTR>(main)), nullptr);

  const auto journal = htmlhelp::TakeJournal();
  // One entry a call: two topics, two handle queries, the context, the closing and the last query,
  // hence the context at index 4.
  ASSERT_EQ(journal.size(), 7u);
  EXPECT_EQ(journal[0].command, "topic");
  EXPECT_EQ(journal[0].file, u"C:\\corvus.chm");
  EXPECT_EQ(journal[0].topic, u"/paper.htm");
  EXPECT_EQ(journal[0].type, u"main");
  EXPECT_TRUE(journal[0].served);
  EXPECT_EQ(journal[4].command, "context");
  EXPECT_EQ(journal[4].topic, u"42");
  EXPECT_EQ(journal[4].type, u"other");
  EXPECT_EQ(journal[5].command, "close all");
  EXPECT_FALSE(journal[6].served);
}

TEST_F(HtmlHelpTest, MissingFilesAndOtherCommandsAnswerNull) {
  const struct {
    const char* name;
    const char16_t* file;
    UINT command;
    DWORD error;
  } rows[] = {
      {"a help file that is not there", u"C:\\nosuch.chm::/a.htm", HH_DISPLAY_TOPIC, ERROR_FILE_NOT_FOUND},
      {"no file", nullptr, HH_DISPLAY_TOPIC, ERROR_FILE_NOT_FOUND},
      {"a popup", u"C:\\corvus.chm", HH_DISPLAY_TEXT_POPUP, ERROR_NOT_SUPPORTED},
      {"the index", u"C:\\corvus.chm", HH_DISPLAY_INDEX, ERROR_NOT_SUPPORTED},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Cleared for each row, so an error left by the row before cannot satisfy the check.
    SetLastError(0);
    EXPECT_EQ(help_(nullptr, row.file, row.command, 0), nullptr);
    EXPECT_EQ(GetLastError(), row.error);
  }
  const auto journal = htmlhelp::TakeJournal();
  // Two of the four rows: the missing file and the null file are journalled as unserved, while the
  // unsupported commands return before the journal is written.
  ASSERT_EQ(journal.size(), 2u) << "refused commands are not served requests";
  EXPECT_FALSE(journal[0].served);
}

}  // namespace
}  // namespace velwin
