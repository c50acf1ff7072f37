#pragma once
// What the form buttons share: the open-file dialog set up for form files
// (the browse filter, the form folder, the browse title), the dialog whose
// OK button says what registering does, the form name a file gives and
// the check of a text against a form feature's limit and character rules.
#include <string>

#include "file_dialogs.h"
#include "model/datamgr/data_mgr.h"

namespace Qvpf {

// Description text of the form filter ("%s" the pattern) and of the
// registering dialog's OK button.
enum : UINT { kTextFormFilter = 20413, kTextRegisterFormOk = 23083 };

// The one filter of form files, the folder of "FormFolder" and the title
// "FormBrowseTitle"; `flags` are the dialog's option flags.
void SetUpFormDialog(CCommOpenFileDlg* dialog, IDataMgr* data, DWORD flags);

// The dialog flags of a form file that must exist: without the read-only
// box before Windows 6.0.
DWORD ExistingFormFlags();

// An open-file dialog whose OK button carries description text 23083 (when
// the model has it), on the classic and on the shell dialog.
class CCommOpenFileDlg_SubmitForm : public CCommOpenFileDlg {
 public:
  using CCommOpenFileDlg::CCommOpenFileDlg;
  bool SetupClassic(OPENFILENAMEW* record) override;
  bool SetupFileDialog(IFileDialog* dialog) override;

  // The text for the OK button; empty keeps the dialog's own.
  std::u16string OkLabel();

 private:
  static UINT_PTR CALLBACK HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

// The form name a file gives: its name before the last "." (the whole name
// without one).
std::u16string FormNameOfFile(const std::u16string& fileName);

// Whether a text fits `feature`'s first "*MaxLength:" in characters (no
// limit without one).
bool FitsMaxLength(IDataMgr* data, const std::string& feature, const std::u16string& text);
// Whether a text fits `feature`'s first "*MaxLength:" (none: no limit), in
// characters, and passes its multi-byte character rules.
bool IsAllowedFormText(IDataMgr* data, const std::string& feature, const std::u16string& text);

}  // namespace Qvpf
