// The open and save file dialogs over the platform's answering policy: the
// classic and the COM road give the same folder and name, a cancel leaves
// the outputs alone, folders are made absolute, created or replaced.
#include "file_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "velwin/com.h"
#include "velwin/files.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

namespace fd = velwin::filedialog;

// Drives the open and save dialogs without a user: a policy function supplies the path a dialog
// would return, and each request is kept as a record the tests compare. The fixture builds a small
// folder tree below a test root, makes C:\Work the current folder and initializes COM, which the
// COM road needs. Tests call RunClassic and RunFileDialog directly, so both roads are covered
// whatever Windows version is reported. Policy, records and current folder are shared beyond one
// fixture object, hence the reset in SetUp and TearDown.
class FileDialogsTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    // Kept because the tests move the current folder; TearDown restores it for whatever runs next
    // in the process.
    saved_ = std::filesystem::current_path();
    std::filesystem::create_directories(velwin::HostPath(u"C:\\Docs"));
    std::filesystem::create_directories(velwin::HostPath(u"C:\\Work\\Forms\\Sub"));
    std::ofstream(velwin::HostPath(u"C:\\Docs\\a.ini")) << "[a]";
    // The relative folders of the cases are resolved below this one.
    ASSERT_TRUE(SetCurrentDirectoryW(u"C:\\Work"));
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    fd::ClearRecords();
  }
  void TearDown() override {
    fd::SetPolicy(nullptr);
    CoUninitialize();
    std::filesystem::current_path(saved_);
  }
  static void Answer(std::u16string path) {
    // The path is captured by value, as the policy is called long after this function has
    // returned.
    fd::SetPolicy([path](const fd::Record&) { return std::optional<std::u16string>(path); });
  }
  // The latest request, or an empty record when no dialog was asked for, so a comparison fails
  // instead of reading past the end.
  static fd::Record Last() {
    const auto records = fd::Records();
    return records.empty() ? fd::Record{} : records.back();
  }
  std::filesystem::path saved_;
};

TEST_F(FileDialogsTest, OpenByBothRoads) {
  for (bool com : {false, true}) {
    SCOPED_TRACE(com ? "COM dialog" : "classic dialog");
    // One object serves three runs in a row, which also shows that a run leaves title, folder and
    // filters ready for the next.
    CCommOpenFileDlg dialog(nullptr, nullptr);
    dialog.SetTitle(u"Import favourites");
    dialog.SetFolder(u"C:\\Docs");
    dialog.AddFilter(u"Settings", u"*.ini");
    dialog.AddFilter(u"All files", u"*.*");
    std::u16string folder = u"unchanged", name = u"unchanged";
    auto run = [&] { return com ? dialog.RunFileDialog(&folder, &name) : dialog.RunClassic(&folder, &name); };

    // Without a policy the dialog behaves as cancelled.
    fd::SetPolicy(nullptr);
    EXPECT_FALSE(run()) << "cancelled";
    EXPECT_EQ(folder, u"unchanged");
    EXPECT_EQ(name, u"unchanged");

    Answer(u"C:\\Docs\\a.ini");
    ASSERT_TRUE(run());
    EXPECT_EQ(folder, u"C:\\Docs\\");
    EXPECT_EQ(name, u"a.ini");
    const fd::Record asked = Last();
    EXPECT_FALSE(asked.save);
    EXPECT_EQ(asked.title, u"Import favourites");
    // The prepared folder reaches the dialog without a closing backslash, while the folder
    // returned to the caller has one.
    EXPECT_EQ(asked.initial_dir, u"C:\\Docs");
    EXPECT_EQ(asked.flags, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY);
    ASSERT_EQ(asked.filters.size(), 2u);
    EXPECT_EQ(asked.filters[0], (std::pair<std::u16string, std::u16string>{u"Settings", u"*.ini"}));

    // The dialog checks that the file exists.
    Answer(u"C:\\Docs\\missing.ini");
    EXPECT_FALSE(run());
  }
}

TEST_F(FileDialogsTest, OpenFolderMadeAbsoluteOrReplaced) {
  Answer(u"C:\\Docs\\a.ini");
  struct Case {
    const char16_t* folder;
    bool create;
    const char16_t* started;
  };
  const Case cases[] = {
      {u"Forms\\\\Sub", true, u"C:\\Work\\Forms\\Sub"},  // below the current folder, one separator
      {u"Forms//Sub", true, u"C:\\Work\\Forms\\Sub"},
      {u"New/Level", true, u"C:\\Work\\New\\Level"},  // made level by level, then used
      {u"Absent", false, u"C:\\Work"},  // not created: the current folder
      {u"C:\\Docs", true, u"C:\\Docs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder, c.folder + std::char_traits<char16_t>::length(c.folder)));
    // Needed in each round: a successful run makes C:\Docs the current folder, and the relative
    // cases would then be looked up below that.
    ASSERT_TRUE(SetCurrentDirectoryW(u"C:\\Work"));
    CCommOpenFileDlg dialog(nullptr, nullptr);
    dialog.SetFolder(c.folder);
    dialog.SetCreateMissingFolder(c.create);
    std::u16string folder, name;
    // The answer is a file in C:\Docs whatever the starting folder was, so the run succeeds and
    // the record alone tells where the dialog began.
    EXPECT_TRUE(dialog.RunFileDialog(&folder, &name));
    EXPECT_EQ(Last().initial_dir, c.started);
  }
  // The chosen folder becomes the current one.
  WCHAR current[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, current);
  EXPECT_EQ(std::u16string(current), u"C:\\Docs");

  // A folder that cannot be made (a file is in its way): the documents
  // folder instead.
  CCommOpenFileDlg dialog(nullptr, nullptr);
  std::u16string blocked = u"C:\\Docs\\a.ini\\Sub";
  // C: is a root and C:\Docs exists, but C:\Docs\a.ini is a file: it is no folder and cannot be
  // created as one, so the levels stop there. False says the folder was not there, although the
  // string now names a usable replacement.
  EXPECT_FALSE(dialog.EnsureFolder(&blocked));
  WCHAR documents[MAX_PATH] = {};
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents), S_OK);
  EXPECT_EQ(blocked, std::u16string(documents));
}

TEST_F(FileDialogsTest, SaveCreatesTheFolderByBothRoads) {
  for (bool com : {false, true}) {
    SCOPED_TRACE(com ? "COM dialog" : "classic dialog");
    // Each road gets its own target; with a shared one the second road would find the folders the
    // first had made and prove nothing.
    const std::u16string target = com ? u"C:\\Out2\\New\\Deeper" : u"C:\\Out1\\New\\Deeper";
    CCommSaveFileDlg dialog(nullptr, nullptr);
    dialog.SetTitle(u"Export favourites");
    dialog.SetFolder(target);
    dialog.SetFileName(u"favourites");
    dialog.SetDefaultExtension(u"ini");
    dialog.AddFilter(u"Settings", u"*.ini");
    // The answer has no extension, so the .ini expected below must come from the default
    // extension.
    Answer(target + u"\\saved");
    std::u16string folder, name;
    ASSERT_TRUE(com ? dialog.RunFileDialog(&folder, &name) : dialog.RunClassic(&folder, &name));
    EXPECT_TRUE(std::filesystem::is_directory(velwin::HostPath(target))) << "every missing level made";
    EXPECT_EQ(folder, target + u"\\");
    EXPECT_EQ(name, u"saved.ini") << "the default extension";
    const fd::Record asked = Last();
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.initial_dir, target);
    EXPECT_EQ(asked.file_name, u"favourites");
    // The COM road does not hand the flags to the dialog, so they are compared for the classic
    // one.
    if (!com) {
      EXPECT_EQ(asked.flags, OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST);
    }
  }
  CCommSaveFileDlg dialog(nullptr, nullptr);
  std::u16string existing = u"C:\\Docs";
  EXPECT_FALSE(dialog.EnsureFolder(&existing)) << "nothing was missing";
}

TEST_F(FileDialogsTest, ChosenPathsSplitAndFiltersFitTheRecord) {
  struct Case {
    const char16_t* path;
    const char16_t* folder;
    const char16_t* name;
  };
  // The cases cover a nested folder, a drive's root, a drive without a separator, where the cut
  // falls after the colon, and a network share.
  const Case cases[] = {{u"C:\\Docs\\a.ini", u"C:\\Docs\\", u"a.ini"},
                        {u"C:\\a.ini", u"C:\\", u"a.ini"},
                        {u"C:a.ini", u"C:", u"a.ini"},
                        {u"\\\\server\\share\\b.txt", u"\\\\server\\share\\", u"b.txt"}};
  for (const Case& c : cases) {
    std::u16string folder, name;
    SplitChosenPath(c.path, &folder, &name);
    EXPECT_EQ(folder, c.folder);
    EXPECT_EQ(name, c.name);
  }

  // A filter that does not fit the record's 260 characters is left out
  // whole, so the filter text still ends with two terminators.
  CCommOpenFileDlg dialog(nullptr, nullptr);
  dialog.SetFolder(u"C:\\Docs");
  // Each of the two long filters takes 120 + 3 + 2 = 125 characters, 250 together and 251 with the
  // closing terminator. The third needs 9 + 3 + 2 = 14 more, which makes 265 and exceeds 260.
  dialog.AddFilter(std::u16string(120, u'a'), u"*.a");
  dialog.AddFilter(std::u16string(120, u'b'), u"*.b");
  dialog.AddFilter(u"All files", u"*.*");
  OPENFILENAMEW record{};
  ASSERT_TRUE(dialog.SetupClassic(&record));
  // The structure's size with 8-byte pointers.
  EXPECT_EQ(record.lStructSize, 152u);
  EXPECT_EQ(record.nFilterIndex, 1u);
  EXPECT_EQ(record.nMaxFile, 260u);
  Answer(u"C:\\Docs\\a.ini");
  std::u16string folder, name;
  // RunClassic fills a record of its own; the filters the dialog really received are checked next.
  ASSERT_TRUE(dialog.RunClassic(&folder, &name));
  const fd::Record asked = Last();
  ASSERT_EQ(asked.filters.size(), 2u);
  EXPECT_EQ(asked.filters[1].first, std::u16string(120, u'b'));
}

}  // namespace
}  // namespace Qvpf
