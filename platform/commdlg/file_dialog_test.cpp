// The classic file dialogs: what the policy is asked, how its answer is
// checked and written back, and what is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "velwin/commdlg.h"
#include "velwin/msgbox.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"

namespace velwin {
namespace {

class FileDialogs : public testing::SysRootTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(HostPath(std::u16string_view(u"C:\\Forms")));
    std::ofstream(HostPath(std::u16string_view(u"C:\\Forms\\letter.frm"))) << "form";
    filedialog::ClearRecords();
    msgbox::ClearRecords();
  }
  void TearDown() override {
    filedialog::SetPolicy(nullptr);
    msgbox::SetPolicy(nullptr);
  }
  // A record as the open dialog of a form file fills it.
  OPENFILENAMEW Record(DWORD flags) {
    OPENFILENAMEW o{};
    o.lStructSize = sizeof o;
    o.lpstrFilter = u"Forms (*.frm)\0*.frm\0All files\0*.*\0";
    o.nFilterIndex = 1;
    o.lpstrFile = file_;
    o.nMaxFile = 260;
    o.lpstrFileTitle = title_;
    o.nMaxFileTitle = 260;
    o.lpstrInitialDir = u"C:\\Forms";
    o.lpstrTitle = u"Select a form";
    o.Flags = flags;
    return o;
  }
  void Answer(std::u16string path) {
    filedialog::SetPolicy([path](const filedialog::Record&) { return std::optional<std::u16string>(path); });
  }
  WCHAR file_[260] = {};
  WCHAR title_[260] = {};
};

TEST_F(FileDialogs, TheChoiceComesBackWithItsOffsets) {
  Answer(u"letter.frm");  // a bare name is in the initial folder
  OPENFILENAMEW o = Record(OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY);
  ASSERT_TRUE(GetOpenFileNameW(&o));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(std::u16string(file_), u"C:\\Forms\\letter.frm");
  EXPECT_EQ(std::u16string(title_), u"letter.frm");
  EXPECT_EQ(o.nFileOffset, 9);
  EXPECT_EQ(o.nFileExtension, 16);
  const auto records = filedialog::Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_FALSE(records[0].save);
  EXPECT_EQ(records[0].title, u"Select a form");
  EXPECT_EQ(records[0].initial_dir, u"C:\\Forms");
  ASSERT_EQ(records[0].filters.size(), 2u);
  EXPECT_EQ(records[0].filters[1], (std::pair<std::u16string, std::u16string>{u"All files", u"*.*"}));
  EXPECT_EQ(records[0].answer, u"C:\\Forms\\letter.frm");

  // Saved with a default extension.
  Answer(u"C:\\Forms\\memo");
  o = Record(OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST);
  o.lpstrDefExt = u"frm";
  ASSERT_TRUE(GetSaveFileNameW(&o));
  EXPECT_EQ(std::u16string(file_), u"C:\\Forms\\memo.frm");
  EXPECT_TRUE(msgbox::Records().empty()) << "a new file asks nothing";
}

TEST_F(FileDialogs, ReplacingAFileIsAskedFirst) {
  Answer(u"C:\\Forms\\letter.frm");
  for (int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer);
    msgbox::ClearRecords();
    msgbox::SetPolicy([answer](const msgbox::Record&) { return answer; });
    OPENFILENAMEW o = Record(OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST);
    EXPECT_EQ(GetSaveFileNameW(&o), answer == IDYES);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    ASSERT_EQ(msgbox::Records().size(), 1u);
    EXPECT_EQ(msgbox::Records()[0].text, u"letter.frm already exists.\nDo you want to replace it?");
    EXPECT_EQ(msgbox::Records()[0].caption, u"Select a form");
  }
}

TEST_F(FileDialogs, CancelsAndRefusals) {
  OPENFILENAMEW o = Record(OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
  EXPECT_FALSE(GetOpenFileNameW(&o)) << "no policy: the user cancels";
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  const struct {
    const char* name;
    std::u16string answer;
    DWORD flags;
    DWORD size;
    DWORD max_file;
    DWORD error;
    LPOFNHOOKPROC hook = nullptr;
  } cases[] = {
      {"a missing file", u"C:\\Forms\\none.frm", OFN_FILEMUSTEXIST, sizeof(OPENFILENAMEW), 260, FNERR_INVALIDFILENAME},
      {"a missing folder", u"C:\\None\\a.frm", OFN_PATHMUSTEXIST, sizeof(OPENFILENAMEW), 260, FNERR_INVALIDFILENAME},
      {"a folder as the answer", u"C:\\Forms\\", 0, sizeof(OPENFILENAMEW), 260, FNERR_INVALIDFILENAME},
      {"a buffer too small", u"C:\\Forms\\letter.frm", 0, sizeof(OPENFILENAMEW), 10, FNERR_BUFFERTOOSMALL},
      {"an old record size", u"C:\\Forms\\letter.frm", 0, 76, 260, CDERR_STRUCTSIZE},
      {"an old-style hook", u"C:\\Forms\\letter.frm", OFN_ENABLEHOOK, sizeof(OPENFILENAMEW), 260, CDERR_INITIALIZATION,
       [](HWND, UINT, WPARAM, LPARAM) -> UINT_PTR { return 0; }},
      {"a hook flag without a hook", u"C:\\Forms\\letter.frm", OFN_ENABLEHOOK | OFN_EXPLORER, sizeof(OPENFILENAMEW), 260,
       CDERR_NOHOOK},
      {"several files", u"C:\\Forms\\letter.frm", 0x200, sizeof(OPENFILENAMEW), 260, CDERR_INITIALIZATION},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Answer(c.answer);
    o = Record(c.flags);
    o.lStructSize = c.size;
    o.nMaxFile = c.max_file;
    o.lpfnHook = c.hook;
    EXPECT_FALSE(GetOpenFileNameW(&o));
    EXPECT_EQ(CommDlgExtendedError(), c.error);
    if (c.error == FNERR_BUFFERTOOSMALL) {
      EXPECT_EQ(file_[0], 20) << "the size needed";
    }
  }
}

}  // namespace
}  // namespace velwin
