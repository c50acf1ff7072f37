#pragma once
// The small dialogs that take a custom paper size: the job's own
// ("CustomPageWidth/Length"), a special page's ("SPCustomPageWidth/
// Length") and a back cover's (their "2nd"). Their number boxes edit the
// settings; OK makes sure the length is not smaller than the width.
#include <string>

#include "dsp_dlg.h"

namespace Qvpf {

// The job's custom size: OK also picks the custom paper size.
class CDlgSpecifyPaperSize : public CDspDlg {
 public:
  using CDspDlg::CDspDlg;
  LRESULT OnOK(CMsgInfo* record) override;
};

// A special page's custom size; under "Both" covers the back cover's
// size follows.
class CDlgSPSpecifyPaperSize : public CDspDlg {
 public:
  using CDspDlg::CDspDlg;
  LRESULT OnOK(CMsgInfo* record) override;
};

// The back cover's custom size; under "Both" covers the front cover's
// size follows.
class CDlgSPSpecifyPaperSize2nd : public CDspDlg {
 public:
  using CDspDlg::CDspDlg;
  LRESULT OnOK(CMsgInfo* record) override;
};

struct CustomSize {
  int width = 0;
  int length = 0;
  bool exchanged = false;
};

// A width larger than the length is told (message 87) and the two are
// exchanged in the settings. What it leaves; unreadable values count as 0.
CustomSize OrderCustomSize(IDataMgr* data, HWND owner, const std::string& width, const std::string& length);

void RegisterSizeDialogClasses();

}  // namespace Qvpf
