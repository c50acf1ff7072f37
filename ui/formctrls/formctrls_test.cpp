// The form controls over the sample model and a real dialog: the form name
// a file gives, the name rules, the form dialog's set-up and its OK label
// on both dialog roads, the browse button's writes and refusals, and the
// sender name's length in UTF-8 bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "form_browse_button.h"
#include "form_file_dialog.h"
#include "framework_test_util.h"
#include "sender_name_box.h"
#include "velwin/com.h"
#include "velwin/files.h"
#include "velwin/msgbox.h"
#include "velwin/paths.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

namespace fd = velwin::filedialog;

const char kItems[] =
    "*Tab: TAB_T097_Forms\n{\n"
    "    *PushButton: BTN_D047_Browse\n    {\n        *Feature: BrowseForm\n        *Resource: RESDLL.LayoutRes.1001\n"
    "    }\n"
    "    *PushButton: BTN_T014_Browse\n    {\n        *Feature: BrowseForm\n        *Resource: RESDLL.LayoutRes.1002\n"
    "    }\n"
    "    *EditBox: EDT_T097_SenderName\n    {\n        *Feature: SenderName\n        *Resource: RESDLL.LayoutRes.1003\n"
    "    }\n"
    "    *EditBox: EDT_T097_ShortName\n    {\n        *Feature: TestSender\n        *Resource: RESDLL.LayoutRes.1004\n"
    "    }\n"
    "}\n"
    "*Feature: TestSender\n{\n    *rcNameID: TXT.64706\n    *OEMDataType: TEMPORARY\n    *InputType: Text\n"
    "    *DataType: STR(31)\n    *DefaultOption: \"\"\n    *MinLength: 3\n    *MaxLength: 30\n}\n";

class FormControlsTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    Open(kItems, {{1001, 0x0080}, {1002, 0x0080}, {1003, 0x0081}, {1004, 0x0081}, {1005, 0x0081}});
    std::filesystem::create_directories(velwin::HostPath(u"C:\\Forms"));
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    fd::ClearRecords();
    velwin::msgbox::ClearRecords();
    velwin::msgbox::SetPolicy([](const velwin::msgbox::Record&) { return IDOK; });
  }
  void TearDown() override {
    fd::SetPolicy(nullptr);
    velwin::msgbox::SetPolicy(nullptr);
    CoUninitialize();
    SampleDialogTest::TearDown();
  }
  static void MakeForm(const std::u16string& name) { std::ofstream(velwin::HostPath(u"C:\\Forms\\" + name)) << "F"; }
  // The dialog answers the paths in turn, then cancels.
  static void AnswerInTurn(std::vector<std::u16string> paths) {
    auto left = std::make_shared<std::vector<std::u16string>>(std::move(paths));
    fd::SetPolicy([left](const fd::Record&) -> std::optional<std::u16string> {
      if (left->empty()) return std::nullopt;
      std::u16string next = left->front();
      left->erase(left->begin());
      return next;
    });
  }
  std::u16string Text(const char* feature) {
    std::u16string text;
    return SUCCEEDED(data_->GetOptionW(feature, &text)) ? text : u"<fail>";
  }
};

TEST(FormNames, TheNameBeforeTheLastDot) {
  const struct {
    const char16_t* file;
    const char16_t* name;
  } cases[] = {{u"logo.frm", u"logo"}, {u"two.dots.frm", u"two.dots"}, {u"plain", u"plain"},
               {u".frm", u""},         {u"end.", u"end"}};
  for (const auto& c : cases) EXPECT_EQ(FormNameOfFile(c.file), c.name) << velwin::ToUtf8(c.file);
}

// The overlay name's limit (32 characters) and its file-name rules.
TEST_F(FormControlsTest, OverlayNameRules) {
  const struct {
    std::u16string name;
    bool allowed;
  } cases[] = {{u"", true},           {std::u16string(32, u'a'), true}, {std::u16string(33, u'a'), false},
               {u"Letter Head", true}, {u"a\\b", false},                {u"a:b", false},
               {u"a*b", false},        {u"caf\u00e9", false},           {u"tab\tname", false}};
  for (const auto& c : cases)
    EXPECT_EQ(IsAllowedFormText(data_.get(), "FormOverlayName", c.name), c.allowed) << velwin::ToUtf8(c.name);
  EXPECT_TRUE(FitsMaxLength(data_.get(), "BrowseForm", std::u16string(500, u'a'))) << "no limit: no refusal";
}

// The registering dialog: the form filter, folder and title of the model,
// and its OK button labelled by text 23083, on both dialog roads.
TEST_F(FormControlsTest, SubmitDialogSetUpAndOkLabel) {
  ASSERT_EQ(data_->SetOptionW("FormFolder", u"C:\\Forms"), S_OK);
  MakeForm(u"logo.frm");
  for (bool com : {false, true}) {
    SCOPED_TRACE(com ? "COM dialog" : "classic dialog");
    CCommOpenFileDlg_SubmitForm dialog(dialog_, data_.get());
    SetUpFormDialog(&dialog, data_.get(), OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST);
    AnswerInTurn({u"C:\\Forms\\logo.frm"});
    std::u16string folder, name;
    ASSERT_TRUE(com ? dialog.RunFileDialog(&folder, &name) : dialog.RunClassic(&folder, &name));
    EXPECT_EQ(folder + name, u"C:\\Forms\\logo.frm");
    const fd::Record asked = fd::Records().back();
    EXPECT_EQ(asked.ok_label, u"Register");
    EXPECT_EQ(asked.title, u"Select a Form File");
    EXPECT_EQ(asked.initial_dir, u"C:\\Forms");
    ASSERT_EQ(asked.filters.size(), 1u);
    EXPECT_EQ(asked.filters[0], (std::pair<std::u16string, std::u16string>{u"Form Files (*.frm)", u"*.frm"}));
    EXPECT_EQ(asked.flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST), DWORD(OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST));
  }
}

// The browse buttons: the overlay button writes the overlay name, a refused
// name brings message 48 and the dialog again, Cancel writes nothing; the
// form dialog's button writes the form name of a file that need not exist.
TEST_F(FormControlsTest, BrowseWritesTheFolderAndTheButtonsName) {
  MakeForm(u"two.dots.frm");
  MakeForm(std::u16string(40, u'x') + u".frm");
  CButton_BrowseForm overlay(&sheet_, data_.get(), dialog_, "BTN_T014_Browse", "TAB_T097_Forms");
  CButton_BrowseForm form(&sheet_, data_.get(), dialog_, "BTN_D047_Browse", "TAB_T097_Forms");
  EXPECT_EQ(overlay.GetNameFeature(), "FormOverlayName");
  EXPECT_EQ(form.GetNameFeature(), "FormName");
  ASSERT_EQ(data_->SetOptionW("FormOverlayName", u"old"), S_OK);
  ASSERT_EQ(data_->SetOptionW("FormFolder", u"C:\\Forms"), S_OK);

  AnswerInTurn({});
  overlay.Browse();
  EXPECT_EQ(Text("FormOverlayName"), u"old") << "cancelled";
  EXPECT_TRUE(velwin::msgbox::Records().empty());

  AnswerInTurn({u"C:\\Forms\\" + std::u16string(40, u'x') + u".frm", u"C:\\Forms\\two.dots.frm"});
  overlay.Browse();
  ASSERT_EQ(velwin::msgbox::Records().size(), 1u)
      << "dialogs " << fd::Records().size() << ", kept " << velwin::ToUtf8(Text("FormOverlayName"));
  EXPECT_EQ(velwin::msgbox::Records()[0].caption, u"Check the Name");
  EXPECT_EQ(fd::Records().size(), 3u) << "the dialog came back after the refusal";
  EXPECT_EQ(fd::Records().back().initial_dir, u"C:\\Forms");
  EXPECT_EQ(Text("FormOverlayName"), u"two.dots");
  EXPECT_EQ(Text("FormFolder"), u"C:\\Forms\\");
  EXPECT_EQ(Text("FormName"), u"");

  AnswerInTurn({u"C:\\Forms\\new.frm"});
  form.Browse();
  EXPECT_EQ(fd::Records().back().flags & OFN_FILEMUSTEXIST, 0u);
  EXPECT_EQ(Text("FormName"), u"new");
  EXPECT_EQ(Text("FormOverlayName"), u"two.dots");
}

// The sender name counts UTF-8 bytes against its 40-byte limit, is cut to
// it as it is typed, and a refused text brings the last accepted one back.
TEST_F(FormControlsTest, SenderNameInUtf8Bytes) {
  EXPECT_EQ(Utf8Length(std::u16string(10, u'\u65e5')), 30u);
  EXPECT_EQ(Utf8Length(u"\U0001F600"), 4u);
  CEditBox_SenderName box(&sheet_, data_.get(), dialog_, "EDT_T097_SenderName");
  ASSERT_TRUE(box.Initialize(nullptr));
  box.OnActivate(nullptr);
  const struct {
    std::u16string text;
    bool inRange;
  } cases[] = {{std::u16string(13, u'\u65e5'), true},
               {std::u16string(14, u'\u65e5'), false},
               {std::u16string(40, u'a'), true},
               {std::u16string(41, u'a'), false},
               {std::u16string(9, u'a') + u"\U0001F600" + std::u16string(27, u'b'), true}};
  for (const auto& c : cases) EXPECT_EQ(box.IsInRange(c.text), c.inRange) << velwin::ToUtf8(c.text);

  // Typing a 14th three-byte character after 13: the box keeps 13, stored
  // at once.
  for (size_t typed : {13, 14}) {
    SetWindowTextW(box.GetWindow(), std::u16string(typed, u'\u65e5').c_str());
    CMsgInfo update(WM_COMMAND, MAKEWPARAM(1003, EN_UPDATE), reinterpret_cast<LPARAM>(box.GetWindow()), dialog_);
    box.OnCommand(&update);
  }
  EXPECT_EQ(box.GetText(), std::u16string(13, u'\u65e5'));
  EXPECT_EQ(Text("SenderName"), std::u16string(13, u'\u65e5'));
}

// A sender name out of its limits at leaving the box: the message gives the
// limit in characters of three bytes, and the last accepted text comes back.
TEST_F(FormControlsTest, ARefusedSenderNameNamesItsLimit) {
  CEditBox_SenderName box(&sheet_, data_.get(), dialog_, "EDT_T097_ShortName");
  ASSERT_TRUE(box.Initialize(nullptr));
  ASSERT_EQ(data_->SetOptionW("TestSender", u"Alice"), S_OK);
  box.OnActivate(nullptr);
  SetWindowTextW(box.GetWindow(), u"Al");
  SetFocus(GetDlgItem(dialog_, 1005));
  CMsgInfo leave(WM_COMMAND, MAKEWPARAM(1004, EN_KILLFOCUS), reinterpret_cast<LPARAM>(box.GetWindow()), dialog_);
  box.OnCommand(&leave);
  ASSERT_EQ(velwin::msgbox::Records().size(), 1u);
  const std::u16string text = velwin::msgbox::Records()[0].text;
  EXPECT_NE(text.find(u"3 to 30"), std::u16string::npos) << velwin::ToUtf8(text);
  EXPECT_NE(text.find(u"(10 characters of three bytes)"), std::u16string::npos) << velwin::ToUtf8(text);
  EXPECT_EQ(box.GetText(), u"Alice");
}

}  // namespace
}  // namespace Qvpf
