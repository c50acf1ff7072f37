// The drawn common dialogs: what the explorer hook is sent and in which
// order, the OK button's label, the colour and font dialogs' set-up and
// answers, the record sizes checked first, and their pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "velwin/commdlg.h"
#include "velwin/dialog.h"
#include "velwin/module.h"
#include "velwin/msgbox.h"
#include "velwin/paths.h"
#include "velwin/shobjidl.h"
#include "velwin/testing/png_compare.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"

namespace velwin {
namespace {

// At most 60 pixels may differ, each channel by at most 64: the font's
// hinting may move a glyph's pixel between FreeType versions.
constexpr int kMaxPixels = 60, kMaxDelta = 64;

// The folder of the reference pictures comes in as a macro from the build.
std::filesystem::path Reference(const std::string& name) {
  return std::filesystem::path(VEL_COMMDLG_REFERENCES) / name;
}

std::u16string TextOf(HWND window) {
  WCHAR text[256] = {};
  GetWindowTextW(window, text, 256);
  return text;
}

class CommonDialogs : public testing::SysRootTest {
 protected:
  // Two forms and one text file, so that the *.frm filter has something to leave out. The records
  // are shared by the whole process and are cleared so that each test can count its own.
  void SetUp() override {
    std::filesystem::create_directories(HostPath(std::u16string_view(u"C:\\Forms")));
    std::ofstream(HostPath(std::u16string_view(u"C:\\Forms\\letter.frm"))) << "form";
    std::ofstream(HostPath(std::u16string_view(u"C:\\Forms\\memo.frm"))) << "form";
    std::ofstream(HostPath(std::u16string_view(u"C:\\Forms\\notes.txt"))) << "text";
    filedialog::ClearRecords();
    commdlg::ClearRecords();
    msgbox::ClearRecords();
  }
  // Policies capture locals of the test by reference; removing them here keeps a later test's
  // dialog from calling into variables that are gone.
  void TearDown() override {
    filedialog::SetPolicy(nullptr);
    commdlg::SetColorPolicy(nullptr);
    commdlg::SetFontPolicy(nullptr);
    msgbox::SetPolicy(nullptr);
  }
  OPENFILENAMEW Open(DWORD flags) {
    OPENFILENAMEW o{};
    o.lStructSize = sizeof o;
    // Pairs of label and pattern, each ended by a null. The literal's own terminator supplies the
    // second null that ends the list.
    o.lpstrFilter = u"Forms (*.frm)\0*.frm\0All files\0*.*\0";
    o.nFilterIndex = 1;
    // The buffer belongs to the fixture and is not cleared between calls, so a second dialog in
    // the same test starts with the name the first one left there.
    o.lpstrFile = file_;
    o.nMaxFile = 260;
    o.lpstrInitialDir = u"C:\\Forms";
    o.lpstrTitle = u"Select a form";
    o.Flags = flags;
    return o;
  }
  WCHAR file_[260] = {};
};

// What a form-browse hook does: keeps the record at WM_INITDIALOG and
// relabels its parent's OK button once the dialog is ready; it logs what
// it was sent into the record's custom data.
UINT_PTR CALLBACK LoggingHook(HWND hook, UINT msg, WPARAM, LPARAM lp) {
  // The list's address arrives only with WM_INITDIALOG, in the record's custom data, so it is held
  // here for later messages. Notices that come before it are ignored because the pointer is still
  // null.
  static std::vector<std::string>* log = nullptr;
  if (msg == WM_INITDIALOG) {
    auto* ofn = reinterpret_cast<OPENFILENAMEW*>(lp);
    log = reinterpret_cast<std::vector<std::string>*>(ofn->lCustData);
    // Keeps the record's address with the window, so that CDN_INITDONE can be checked to carry the
    // very same record and not a copy.
    SetWindowLongPtrW(hook, DWLP_USER, lp);
    log->push_back("WM_INITDIALOG with the record, parent has OK " +
                   std::string(GetDlgItem(GetParent(hook), IDOK) ? "yes" : "no"));
  } else if (msg == WM_NOTIFY && log) {
    const auto* notice = reinterpret_cast<const OFNOTIFYW*>(lp);
    // Other notices are passed over, which keeps the log to the lines the test lists.
    if (notice->hdr.code != CDN_INITDONE) return 0;
    const bool from_parent = notice->hdr.hwndFrom == GetParent(hook);
    const bool same_record = notice->lpOFN == reinterpret_cast<OPENFILENAMEW*>(GetWindowLongPtrW(hook, DWLP_USER));
    log->push_back(std::string("CDN_INITDONE") + (from_parent ? " from the parent" : "") +
                   (same_record ? " with the record" : ""));
    // The hook's window is a child of the dialog, so the OK button is found in its parent. The
    // policy later reads this label, which proves it is asked after this notice.
    SetDlgItemTextW(GetParent(hook), IDOK, u"&Register");
  }
  return 0;
}

TEST_F(CommonDialogs, TheExplorerHookIsInitialisedThenToldTheDialogIsReadyAndMayRelabelOk) {
  std::vector<std::string> order;
  OPENFILENAMEW o = Open(OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_ENABLEHOOK | OFN_EXPLORER);
  o.lpfnHook = LoggingHook;
  o.lCustData = reinterpret_cast<LPARAM>(&order);
  // The policy writes to the same list as the hook, so one comparison covers the order of all
  // three steps.
  filedialog::SetPolicy([&](const filedialog::Record& r) -> std::optional<std::u16string> {
    order.push_back("policy asked, OK reads " + ToUtf8(r.ok_label) + ", drawn " +
                    (IsWindowVisible(r.window) ? "yes" : "no") + ", title " + ToUtf8(TextOf(r.window)));
    return u"letter.frm";
  });
  ASSERT_TRUE(GetOpenFileNameW(&o)) << CommDlgExtendedError();
  // The policy answered with a bare file name; the dialog completed it with the initial folder.
  EXPECT_EQ(std::u16string(file_), u"C:\\Forms\\letter.frm");
  const std::vector<std::string> expected = {
      "WM_INITDIALOG with the record, parent has OK yes",
      "CDN_INITDONE from the parent with the record",
      "policy asked, OK reads &Register, drawn yes, title Select a form",
  };
  EXPECT_EQ(order, expected);
  ASSERT_EQ(filedialog::Records().size(), 1u);
  EXPECT_EQ(filedialog::Records()[0].ok_label, u"&Register");

  // Without a hook the button says what the dialog does.
  order.clear();
  o = Open(OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST);
  // Declining counts as a cancel, so both calls below return FALSE while the labels they showed
  // are still collected.
  filedialog::SetPolicy([&](const filedialog::Record& r) -> std::optional<std::u16string> {
    order.push_back(ToUtf8(r.ok_label));
    return std::nullopt;
  });
  EXPECT_FALSE(GetSaveFileNameW(&o));
  EXPECT_FALSE(GetOpenFileNameW(&o));
  EXPECT_EQ(order, (std::vector<std::string>{"&Save", "&Open"}));
}

TEST_F(CommonDialogs, TheShellDialogsOkButtonTakesItsLabel) {
  // COM must be initialised on this thread before the object is created, and the dialog is
  // released before CoUninitialize at the end.
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  IFileDialog* dialog = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileDialog,
                             reinterpret_cast<void**>(&dialog)),
            S_OK);
  ASSERT_EQ(dialog->SetOkButtonLabel(u"&Register"), S_OK);
  std::u16string seen;
  // Reads the label from the button itself and not from the record, so it shows what a user would
  // see.
  filedialog::SetPolicy([&](const filedialog::Record& r) -> std::optional<std::u16string> {
    WCHAR text[64] = {};
    GetDlgItemTextW(r.window, IDOK, text, 64);
    seen = text;
    return std::nullopt;
  });
  // A declined dialog is reported as the Win32 cancel code wrapped in an HRESULT, not as S_FALSE
  // or success.
  EXPECT_EQ(dialog->Show(nullptr), HRESULT_FROM_WIN32(ERROR_CANCELLED));
  EXPECT_EQ(seen, u"&Register");
  dialog->Release();
  CoUninitialize();
}

TEST_F(CommonDialogs, RecordsOfAnotherSizeOrWithoutTheirPartsAreRefusedFirst) {
  // Set by all three policies; if it stays false, none of the refused calls got as far as asking
  // for an answer.
  bool asked = false;
  commdlg::SetColorPolicy([&](const commdlg::ColorRecord&) {
    asked = true;
    return std::optional<COLORREF>();
  });
  commdlg::SetFontPolicy([&](const commdlg::FontRecord&) {
    asked = true;
    return std::optional<commdlg::FontRecord::Choice>();
  });
  filedialog::SetPolicy([&](const filedialog::Record&) {
    asked = true;
    return std::optional<std::u16string>();
  });
  COLORREF custom[16] = {};
  LOGFONTW font{};
  // The wrong sizes lie on both sides of the right one, so a check for too small alone would not
  // pass: with 64-bit pointers CHOOSECOLORW takes 72 bytes, and 64 and 80 are tried.
  const struct {
    const char* name;
    DWORD size;
    int kind;  // 0 colour, 1 font, 2 file
    DWORD flags;
    // Whether the pointer that a dialog requires is supplied: the custom colours or the LOGFONTW.
    // File cases use neither this nor the flags.
    bool parts;
    DWORD error;
  } cases[] = {
      {"a colour record of 64 bytes", 64, 0, CC_RGBINIT, true, CDERR_STRUCTSIZE},
      {"a colour record of 80 bytes", 80, 0, CC_RGBINIT, true, CDERR_STRUCTSIZE},
      {"no custom colours", sizeof(CHOOSECOLORW), 0, CC_RGBINIT, false, CDERR_INITIALIZATION},
      {"a colour hook", sizeof(CHOOSECOLORW), 0, CC_ENABLEHOOK, true, CDERR_INITIALIZATION},
      {"a font record of 96 bytes", 96, 1, CF_SCREENFONTS, true, CDERR_STRUCTSIZE},
      {"a font record of 112 bytes", 112, 1, CF_SCREENFONTS, true, CDERR_STRUCTSIZE},
      {"no LOGFONTW", sizeof(CHOOSEFONTW), 1, CF_SCREENFONTS, false, CDERR_INITIALIZATION},
      {"a maximum below the minimum", sizeof(CHOOSEFONTW), 1, CF_LIMITSIZE, true, CFERR_MAXLESSTHANMIN},
      {"a file record of 76 bytes", 76, 2, 0, true, CDERR_STRUCTSIZE},
      {"a file record of 160 bytes", 160, 2, 0, true, CDERR_STRUCTSIZE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts as TRUE, so that only a call that really returned FALSE passes.
    BOOL result = TRUE;
    if (c.kind == 0) {
      CHOOSECOLORW cc{};
      cc.lStructSize = c.size;
      cc.lpCustColors = c.parts ? custom : nullptr;
      cc.Flags = c.flags;
      result = ChooseColorW(&cc);
    } else if (c.kind == 1) {
      CHOOSEFONTW cf{};
      cf.lStructSize = c.size;
      cf.lpLogFont = c.parts ? &font : nullptr;
      cf.Flags = c.flags;
      // The limits are the wrong way round in every font case, but they count only with
      // CF_LIMITSIZE. The other font cases therefore expect their own errors.
      cf.nSizeMin = 10;
      cf.nSizeMax = 8;
      result = ChooseFontW(&cf);
    } else {
      OPENFILENAMEW o = Open(0);
      o.lStructSize = c.size;
      result = GetOpenFileNameW(&o);
    }
    EXPECT_FALSE(result);
    EXPECT_EQ(CommDlgExtendedError(), c.error);
  }
  EXPECT_FALSE(asked) << "a refused record shows no dialog";
  EXPECT_TRUE(commdlg::ColorRecords().empty());
  EXPECT_TRUE(commdlg::FontRecords().empty());
}

TEST_F(CommonDialogs, TheColourDialogStartsFromTheCallersColoursAndAnswersTheChoice) {
  COLORREF custom[16];
  // Slot 0 equals the initial colour, which is not among the basic ones. The dialog marks swatches
  // by colour, so the reference picture has this one marked.
  custom[0] = RGB(0, 128, 255);
  for (int i = 1; i < 16; ++i) custom[i] = RGB(255, 255, 255);
  CHOOSECOLORW cc{};
  cc.lStructSize = sizeof cc;
  cc.rgbResult = RGB(0, 128, 255);
  cc.lpCustColors = custom;
  cc.Flags = CC_RGBINIT;

  // No policy is set yet, so the dialog is cancelled: FALSE, but with an extended error of 0,
  // which tells a cancel from a failure.
  EXPECT_FALSE(ChooseColorW(&cc)) << "nobody answers: cancelled";
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(cc.rgbResult, RGB(0, 128, 255));

  // The checks run inside the policy because the window exists only while it is being asked.
  commdlg::SetColorPolicy([](const commdlg::ColorRecord& r) -> std::optional<COLORREF> {
    EXPECT_EQ(r.initial, RGB(0, 128, 255));
    EXPECT_EQ(r.flags, CC_RGBINIT);
    EXPECT_EQ(r.custom[0], RGB(0, 128, 255));
    EXPECT_EQ(r.custom[15], RGB(255, 255, 255));
    EXPECT_TRUE(IsWindowVisible(r.window));
    std::string why;
    EXPECT_TRUE(testing::SnapshotMatches(r.window, Reference("color_dialog.png"), kMaxPixels, kMaxDelta, &why)) << why;
    return RGB(200, 16, 32);
  });
  ASSERT_TRUE(ChooseColorW(&cc));
  EXPECT_EQ(cc.rgbResult, RGB(200, 16, 32));
  const auto records = commdlg::ColorRecords();
  // The cancelled call left a record too, the first one, without an answer.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_FALSE(records[0].answer.has_value());
  EXPECT_EQ(records[1].answer, RGB(200, 16, 32));
}

TEST_F(CommonDialogs, TheFontDialogStartsFromTheLogfontAndChecksTheChoiceAgainstItsLimits) {
  LOGFONTW lf{};
  lf.lfHeight = -16;  // 12 points on the screen
  lf.lfWeight = FW_NORMAL;
  lf.lfItalic = 1;
  std::u16string face = u"DejaVu Sans";
  std::copy(face.begin(), face.end(), lf.lfFaceName);
  CHOOSEFONTW cf{};
  cf.lStructSize = sizeof cf;
  cf.lpLogFont = &lf;
  // An invalid handle on purpose: the size must come out right without the device context being
  // used.
  cf.hDC = reinterpret_cast<HDC>(uintptr_t(0xBAD));  // not read
  cf.Flags = CF_SCREENFONTS | CF_PRINTERFONTS | CF_INITTOLOGFONTSTRUCT | CF_LIMITSIZE | CF_TTONLY;
  cf.nSizeMin = 8;
  cf.nSizeMax = 36;

  // Used up from the front, one for each call: the first two must be refused, the third accepted.
  // The fields are face, points, bold and italic.
  std::vector<commdlg::FontRecord::Choice> answers = {
      {u"DejaVu Sans", 48, false, false},   // above the limit
      {u"No Such Face", 12, false, false},  // not listed
      {u"dejavu serif", 20, true, false},
  };
  commdlg::SetFontPolicy([&](const commdlg::FontRecord& r) -> std::optional<commdlg::FontRecord::Choice> {
    EXPECT_EQ(r.face, u"DejaVu Sans");
    EXPECT_EQ(r.points, 12);
    EXPECT_TRUE(r.italic);
    EXPECT_FALSE(r.bold);
    EXPECT_EQ(r.size_min, 8);
    EXPECT_EQ(r.size_max, 36);
    // One answer left means the third call, the only one whose picture is compared.
    if (answers.size() == 1) {
      std::string why;
      EXPECT_TRUE(testing::SnapshotMatches(r.window, Reference("font_dialog.png"), kMaxPixels, kMaxDelta, &why)) << why;
    }
    auto answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  });
  // Each refusal is a box as the dialog shows it, and a cancel.
  for (const char* fault : {"size", "face"}) {
    // The name only labels the trace; which refusal happens is decided by the answer at the front
    // of the list.
    SCOPED_TRACE(fault);
    EXPECT_FALSE(ChooseFontW(&cf));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(lf.lfHeight, -16) << "the caller's font is left";
  }
  const auto boxes = msgbox::Records();
  ASSERT_EQ(boxes.size(), 2u);
  // The first box must name the limits, the second the face that was not found, so the boxes also
  // confirm the order of the refusals.
  EXPECT_NE(boxes[0].text.find(u"between 8 and 36"), std::u16string::npos) << ToUtf8(boxes[0].text);
  EXPECT_NE(boxes[1].text.find(u"No Such Face"), std::u16string::npos) << ToUtf8(boxes[1].text);

  ASSERT_TRUE(ChooseFontW(&cf));
  EXPECT_EQ(std::u16string(lf.lfFaceName), u"DejaVu Serif") << "the listed face's spelling";
  // 20 * 96 / 72 is 26.67, rounded to 27; the minus sign makes it a character height and not a
  // cell height.
  EXPECT_EQ(lf.lfHeight, -27);  // 20 points at 96 pixels an inch
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  // The caller's italic is replaced by the answer's and not merged with it.
  EXPECT_EQ(lf.lfItalic, 0);
  // Counted in tenths of a point.
  EXPECT_EQ(cf.iPointSize, 200);
  EXPECT_EQ(cf.nFontType, SCREEN_FONTTYPE | BOLD_FONTTYPE);
  const auto records = commdlg::FontRecords();
  // Refused choices are recorded as well, so the accepted one is the third.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_TRUE(records[0].refused);
  EXPECT_TRUE(records[1].refused);
  ASSERT_TRUE(records[2].answer.has_value());
  EXPECT_EQ(records[2].answer->points, 20);
}

TEST_F(CommonDialogs, TheFileDialogShowsTheFolderAndTheFilesOfTheChosenType) {
  OPENFILENAMEW o = Open(OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
  // The picture is taken while the policy is being asked, as the dialog is gone once the call
  // returns. It should list the two forms without notes.txt, since the first filter is chosen.
  filedialog::SetPolicy([&](const filedialog::Record& r) -> std::optional<std::u16string> {
    std::string why;
    EXPECT_TRUE(testing::SnapshotMatches(r.window, Reference("file_dialog.png"), kMaxPixels, kMaxDelta, &why)) << why;
    return std::nullopt;
  });
  EXPECT_FALSE(GetOpenFileNameW(&o));
  // A cancelled dialog still leaves its record, so this confirms that the dialog ran.
  EXPECT_EQ(filedialog::Records().size(), 1u);
}

}  // namespace
}  // namespace velwin
