#pragma once
// The watermark edit dialog: New starts from the defaults with the default
// name and text, Edit from the selected watermark; OK checks the name
// against the watermark list, clears what the chosen type does not use and
// saves the values as a user watermark. Cancel is the opening command's:
// every setting goes back to what it was.
#include <string>

#include "button.h"
#include "dsp_dlg.h"
#include "watermark/watermark_list.h"

namespace Qvpf {

// Items the dialog moves the focus to.
enum : int { kItemWatermarkName = 41002, kItemWatermarkBitmap = 41011 };

class CDlgEditWatermark : public CDspDlg {
 public:
  // Notes the name being edited ("wmOldName") and that the dialog is open.
  CDlgEditWatermark(CSystemUIInfo* context, IDataMgr* data, std::string layoutName, bool permission);
  // Closed however it ends.
  ~CDlgEditWatermark() override;

  LRESULT OnInitDialog(CMsgInfo* record) override;
  LRESULT OnOK(CMsgInfo* record) override;

  // The name checks of OK; false with the message shown and the focus set.
  virtual bool CheckName(HWND window, const std::u16string& name);
  // The values the chosen type does not use back to their neutral ones.
  virtual void NormaliseForType();

 private:
  CWaterMarkList* list_;  // process-wide, not owned
};

// Defaults: a model's watermark being edited gets its own values back,
// anything else the dialog's defaults; the name typed stays.
class CButton_DefaultWatermark : public CButton {
 public:
  CButton_DefaultWatermark(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, std::string page)
      : CButton(context, data, dialog, std::move(name), std::move(page)),
        list_(CWaterMarkList::GetInstance(data)) {}
  int RestoreDefault() override;

 private:
  CWaterMarkList* list_;
};

}  // namespace Qvpf
