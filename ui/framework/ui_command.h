#pragma once
// User commands: what a control or page runs when the user asks for more
// than a change of one value. The open-dialog commands keep every option
// as it was before the dialog and put them back when it is cancelled.
#include <memory>
#include <string>

#include "dsp_dlg.h"

namespace Qvpf {

class CUICommand {
 public:
  virtual ~CUICommand() = default;
  virtual int Execute() = 0;
};

class CUICmd_SettingsBackup : public CUICommand {
 public:
  explicit CUICmd_SettingsBackup(IDataMgr* data) : data_(data) {}
  // Takes the snapshot of every feature's option: 1.
  int Execute() override;
  // Puts the last snapshot back (kept): 1.
  virtual int Restore();
  // The snapshot is done with.
  void Release() { snapshot_.reset(); }

 private:
  IDataMgr* data_;
  std::unique_ptr<OptionSnapshot> snapshot_;
};

class CUICmd_OpenDlg : public CUICommand {
 public:
  CUICmd_OpenDlg(CDspDlg* dialog, IDataMgr* data) : m_pDlg(dialog), backup_(data) {}
  // The dialog's end code; 0 without a dialog (nothing happens then).
  int Execute() override;

 protected:
  // Snapshot, open, restore on cancel; traced or not.
  int Run(bool trace);
  // What a cancelled dialog's command does after the restore.
  virtual void AfterCancel() {}

  CDspDlg* m_pDlg;
  CUICmd_SettingsBackup backup_;
};

// The job-type dialogs: the same without trace.
class CUICmd_OpenDlg_JobType : public CUICmd_OpenDlg {
 public:
  using CUICmd_OpenDlg::CUICmd_OpenDlg;
  int Execute() override { return Run(false); }
};

// The custom paper size: after a cancel the restored paper size, the
// dialog's closing switch and the output size go through the constraint
// rules again, their messages owned by the control's window.
class CUICmd_OpenDlg_CustomPaperSize : public CUICmd_OpenDlg {
 public:
  CUICmd_OpenDlg_CustomPaperSize(CDspDlg* dialog, IDataMgr* data, HWND control)
      : CUICmd_OpenDlg(dialog, data), data_(data), control_(control) {}
  int Execute() override { return Run(false); }

 protected:
  void AfterCancel() override;

 private:
  IDataMgr* data_;
  HWND control_;
};

// A dialog whose cancel must not leave a switch on without the text it
// needs: after the restore, when `text` is empty, `feature` goes "Off"
// with every change the constraint rules derive from that.
class CUICmd_OpenDlg_SwitchOffWhenEmpty : public CUICmd_OpenDlg {
 public:
  CUICmd_OpenDlg_SwitchOffWhenEmpty(CDspDlg* dialog, IDataMgr* data, const char* text, const char* feature,
                                    bool trace)
      : CUICmd_OpenDlg(dialog, data), data_(data), text_(text), feature_(feature), trace_(trace) {}
  int Execute() override { return Run(trace_); }

 protected:
  void AfterCancel() override;

 private:
  IDataMgr* data_;
  const char* text_;
  const char* feature_;
  bool trace_;
};

// E-mail notification of a job is never left on without an address.
class CUICmd_OpenDlg_EmailJobConfirmation : public CUICmd_OpenDlg_SwitchOffWhenEmpty {
 public:
  CUICmd_OpenDlg_EmailJobConfirmation(CDspDlg* dialog, IDataMgr* data)
      : CUICmd_OpenDlg_SwitchOffWhenEmpty(dialog, data, "EMailAddress", "MailNotify", false) {}
};

// The web browser is never left to start without an address.
class CUICmd_OpenDlg_SpecifyURL : public CUICmd_OpenDlg_SwitchOffWhenEmpty {
 public:
  CUICmd_OpenDlg_SpecifyURL(CDspDlg* dialog, IDataMgr* data)
      : CUICmd_OpenDlg_SwitchOffWhenEmpty(dialog, data, "SpecifyURL", "LaunchWebBrowser", true) {}
};

// A dialog that is a property sheet, opened on the page its feature's
// "*Action:" names third.
class CUICmd_OpenPropSheet : public CUICommand {
 public:
  CUICmd_OpenPropSheet(CDspPropSheet* sheet, IDataMgr* data, std::string feature)
      : m_pDlg(sheet), data_(data), feature_(std::move(feature)), backup_(data) {}
  int Execute() override;

 private:
  CDspPropSheet* m_pDlg;
  IDataMgr* data_;
  std::string feature_;
  CUICmd_SettingsBackup backup_;
};

}  // namespace Qvpf
