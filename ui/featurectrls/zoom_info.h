#pragma once
// The read-only zoom texts that tell at what scale the document prints:
// the fit zoom of the paper onto the output paper, or for DQZ printers the
// papers' names and the zoom that will be used.
#include <string>

#include "edit_box.h"
#include "static_text.h"

namespace Qvpf {

// The text for the current settings; empty when the paper cannot be read.
std::u16string BuildZoomInfoText(IDataMgr* data);

class CStaticText_ZoomInfo_AdvancePaperSelection : public CStaticText {
 public:
  CStaticText_ZoomInfo_AdvancePaperSelection(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                             const std::string& page)
      : CStaticText(context, data, dialog, std::move(name), page, 0) {}
  LRESULT Refresh(CMsgInfo* record) override;
  LRESULT OnGetToolTipText(CMsgInfo* record) override;
  bool UsesToolTip() override;

 private:
  std::u16string zoomText_;
};

class CEditBox_D007_ZoomInfo_AdvancePaperSelection : public CEditBox {
 public:
  CEditBox_D007_ZoomInfo_AdvancePaperSelection(CSystemUIInfo* context, IDataMgr* data, HWND dialog,
                                               std::string name, const std::string&)
      : CEditBox(context, data, dialog, std::move(name)) {}
  LRESULT OnActivate(CMsgInfo* record) override;
  LRESULT Refresh(CMsgInfo* record) override;
  LRESULT OnGetToolTipText(CMsgInfo* record) override;

 private:
  std::u16string zoomText_;
};

}  // namespace Qvpf
