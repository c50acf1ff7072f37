#pragma once
// The layout and watermark tab's own classes: the tab, which checks the
// selected watermark whenever it comes to the front; the read-only summary
// that names the selected watermark and opens the watermark menu; the
// booklet finishing button, which never leaves the focus on itself when
// its dialog hid it.
#include <string>

#include "button.h"
#include "dsp_tab.h"
#include "edit_box_summary.h"

namespace Qvpf {

class CTabLayoutWatermark : public CDspTab {
 public:
  using CDspTab::CDspTab;
  LRESULT OnSetActive(CMsgInfo* record) override;
};

class CEditBox_WatermarkSummary : public CEditBox_Summary {
 public:
  CEditBox_WatermarkSummary(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                            const std::string&)
      : CEditBox_Summary(context, data, dialog, std::move(name)) {}

  // The watermark's name, or the display text of "Watermark"'s default
  // option without one; a selected watermark turns the emphasis printing
  // off.
  LRESULT Refresh(CMsgInfo* record) override;
  // "MN_SelectWatermark" unless the page's watermark button is disabled.
  std::string GetSummaryMenuName() override;

  // The longest window text compared with the new one.
  static constexpr int kMaxCompared = 1024;
};

class CButton_OpenBookletFinishing : public CButton {
 public:
  using CButton::CButton;
  LRESULT OnCommand(CMsgInfo* record) override;
};

}  // namespace Qvpf
