// The shell's COM file dialogs: made by CoCreateInstance, set up as a
// caller sets them, answered by the same policy as the classic ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "velwin/module.h"
#include "velwin/msgbox.h"
#include "velwin/paths.h"
#include "velwin/shobjidl.h"
#include "velwin/testing/temp_root.h"

namespace velwin {
namespace {

// Runs the COM dialogs end to end against a temporary system root, with policies standing in for
// the user. Each test starts with one real file, an initialized COM apartment and an empty
// journal, then creates a dialog, sets it up, calls Show and reads the outcome from GetResult or
// from the journal. The policies are set between calls to Show, so one dialog object goes through
// cancel, success and refusal in turn.
class ComFileDialogs : public testing::SysRootTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(HostPath(std::u16string_view(u"C:\\Marks")));
    // This file lets the open test find its choice and makes the save test run into an existing
    // file.
    std::ofstream(HostPath(std::u16string_view(u"C:\\Marks\\logo.bmp"))) << "BM";
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    filedialog::ClearRecords();
    // Bound by name from the shell library, as the system's code binds it.
    shell32_ = LoadLibraryW(u"Shell32.dll");
    ASSERT_NE(shell32_, nullptr) << GetLastError();
    // The detour through void* keeps compilers from warning about a cast between unrelated
    // function types.
    create_item_ = reinterpret_cast<PFN_SHCreateItemFromParsingName>(
        reinterpret_cast<void*>(GetProcAddress(shell32_, "SHCreateItemFromParsingName")));
    ASSERT_NE(create_item_, nullptr);
  }
  void TearDown() override {
    // The file policy is process-wide and would otherwise go on answering dialogs in the tests
    // that follow.
    filedialog::SetPolicy(nullptr);
    msgbox::SetPolicy(nullptr);
    CoUninitialize();
    // TearDown also runs after a failed assertion in SetUp, when the library may not have been
    // loaded.
    if (shell32_) FreeLibrary(shell32_);
  }
  HMODULE shell32_ = nullptr;
  PFN_SHCreateItemFromParsingName create_item_ = nullptr;
  static std::u16string Path(IShellItem* item) {
    LPWSTR text = nullptr;
    EXPECT_EQ(item->GetDisplayName(SIGDN_FILESYSPATH, &text), S_OK);
    std::u16string out = text ? text : u"";
    CoTaskMemFree(text);
    return out;
  }
};

TEST_F(ComFileDialogs, AnOpenDialogAsksThePolicyWithItsSettings) {
  IFileDialog* dialog = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileDialog,
                             reinterpret_cast<void**>(&dialog)),
            S_OK);
  FILEOPENDIALOGOPTIONS options = 0;
  ASSERT_EQ(dialog->GetOptions(&options), S_OK);
  EXPECT_EQ(options, FOS_PATHMUSTEXIST | FOS_FILEMUSTEXIST) << "the open dialog's own";
  const COMDLG_FILTERSPEC types[] = {{u"Bitmaps", u"*.bmp"}, {u"All files", u"*.*"}};
  ASSERT_EQ(dialog->SetFileTypes(2, types), S_OK);
  EXPECT_EQ(dialog->SetFileTypes(2, types), E_UNEXPECTED) << "once only";
  // Passes the classic OFN_ constants on purpose of the check: SetOptions takes them as they are,
  // and the existence checks below depend on them.
  ASSERT_EQ(dialog->SetOptions(OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY), S_OK);
  ASSERT_EQ(dialog->SetTitle(u"Watermark picture"), S_OK);
  IShellItem* folder = nullptr;
  ASSERT_EQ(create_item_(u"C:\\Marks", nullptr, IID_IShellItem, reinterpret_cast<void**>(&folder)), S_OK);
  ASSERT_EQ(dialog->SetFolder(folder), S_OK);
  folder->Release();

  // Nobody answers: cancelled.
  EXPECT_EQ(dialog->Show(nullptr), HRESULT_FROM_WIN32(ERROR_CANCELLED));
  IShellItem* result = nullptr;
  // The cancelled run stored no path, so there is no result to hand out yet.
  EXPECT_EQ(dialog->GetResult(&result), E_UNEXPECTED);

  // The expectations run inside Show, at the moment the policy is asked, and so check what the
  // setters passed into the record.
  filedialog::SetPolicy([](const filedialog::Record& r) -> std::optional<std::u16string> {
    EXPECT_FALSE(r.save);
    EXPECT_EQ(r.title, u"Watermark picture");
    EXPECT_EQ(r.initial_dir, u"C:\\Marks");
    EXPECT_EQ(r.filters.size(), 2u);
    // A bare name, which has to be joined with the folder set above to give "C:\Marks\logo.bmp".
    return u"logo.bmp";
  });
  ASSERT_EQ(dialog->Show(nullptr), S_OK);
  ASSERT_EQ(dialog->GetResult(&result), S_OK);
  EXPECT_EQ(Path(result), u"C:\\Marks\\logo.bmp");
  IShellItem* parent = nullptr;
  ASSERT_EQ(result->GetParent(&parent), S_OK);
  EXPECT_EQ(Path(parent), u"C:\\Marks");
  parent->Release();
  result->Release();

  // A file that is not there is refused, as the dialog would.
  filedialog::SetPolicy([](const filedialog::Record&) { return std::optional<std::u16string>(u"none.bmp"); });
  EXPECT_FALSE(SUCCEEDED(dialog->Show(nullptr)));
  // Show returns only a general failure, so the exact reason is looked up in the journal.
  EXPECT_EQ(filedialog::Records().back().error, DWORD(FNERR_INVALIDFILENAME));
  // One cancel, one success and one refusal; the count is exact because SetUp cleared the journal.
  EXPECT_EQ(filedialog::Records().size(), 3u);
  dialog->Release();
}

TEST_F(ComFileDialogs, ASaveDialogAddsItsExtensionAndAsksBeforeReplacing) {
  IFileSaveDialog* dialog = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileSaveDialog,
                             reinterpret_cast<void**>(&dialog)),
            S_OK);
  IFileOpenDialog* other = nullptr;
  // The object is a save dialog only, although both kinds share the same base.
  EXPECT_EQ(dialog->QueryInterface(IID_IFileOpenDialog, reinterpret_cast<void**>(&other)), E_NOINTERFACE);
  ASSERT_EQ(dialog->SetDefaultExtension(u"bmp"), S_OK);
  ASSERT_EQ(dialog->SetFileName(u"logo"), S_OK);
  IShellItem* folder = nullptr;
  ASSERT_EQ(create_item_(u"C:\\Marks", nullptr, IID_IShellItem, reinterpret_cast<void**>(&folder)), S_OK);
  ASSERT_EQ(dialog->SetFolder(folder), S_OK);
  folder->Release();
  // Hands back the name given to SetFileName, so "logo" must gain both the folder and ".bmp"
  // before it matches the existing file.
  filedialog::SetPolicy([](const filedialog::Record& r) { return std::optional<std::u16string>(r.file_name); });
  // Answering No turns the choice into a cancel, not an error.
  msgbox::SetPolicy([](const msgbox::Record&) { return IDNO; });
  EXPECT_EQ(dialog->Show(nullptr), HRESULT_FROM_WIN32(ERROR_CANCELLED)) << "not replaced";
  msgbox::SetPolicy([](const msgbox::Record&) { return IDYES; });
  // The same dialog and the same file: only the answer to the question has changed.
  ASSERT_EQ(dialog->Show(nullptr), S_OK);
  IShellItem* result = nullptr;
  ASSERT_EQ(dialog->GetResult(&result), S_OK);
  EXPECT_EQ(Path(result), u"C:\\Marks\\logo.bmp");
  result->Release();
  dialog->Release();

  void* item = nullptr;
  EXPECT_EQ(create_item_(u"relative\\name", nullptr, IID_IShellItem, &item), E_INVALIDARG);
  // The output is cleared before the path is checked, so a refused call still leaves null.
  EXPECT_EQ(item, nullptr);
}

}  // namespace
}  // namespace velwin
