#include "zoom_info.h"

#include <array>

#include "description/query/feature_queries.h"
#include "model/services/paper_info.h"
#include "description/text/pattern_fill.h"
#include "velwin/controls.h"
#include "velwin/dialog.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

// UI strings: between the two papers, the N-up or booklet note, the zoom.
constexpr UINT kPaperJoin = 13500, kLayoutNote = 13501, kZoomPattern = 13502;
// The zoom piece of the DQZ form.
constexpr size_t kZoomPieceMax = 9;

bool Is(IDataMgr* data, const char* feature, const char* option) { return IsFeatureCurrentOption(data, feature, option); }

// A document laid out several pages a sheet, or as a booklet, has no one
// zoom to tell.
bool IsLayoutOfPages(IDataMgr* data) {
  if (!IsOnePageASheet(data)) return true;
  return Is(data, "PageLayout", "Booklet");
}

std::u16string UiString(IDataMgr* data, UINT id) {
  std::u16string text;
  if (!data->GetDescriptionResourceString(id, &text)) text.clear();
  return text;
}

// The name up to its first bracket, without the blanks before it.
std::u16string ShortPaperName(IDataMgr* data, const char* feature, const std::string& option) {
  std::u16string name;
  if (!data->GetOptionDisplayName(feature, option, &name)) name.clear();
  const size_t bracket = name.find(u'(');
  if (bracket == std::u16string::npos) return name;
  name.resize(bracket);
  while (!name.empty() && name.back() == u' ') name.pop_back();
  return name;
}

std::u16string StandardText(IDataMgr* data) {
  if (IsLayoutOfPages(data)) return UiString(data, kLayoutNote);
  std::string paper, output;
  if (FAILED(data->GetOption("PaperSize", &paper))) return {};
  if (FAILED(data->GetOption(Is(data, "FitToNewPage", "On") ? "OutputPaperSize" : "PaperSize", &output))) return {};
  const int zoom = CPaperInfo::GetFitZoomPercent(data->GetDeviceModelMgr(), paper, output);
  return velwin::ToUtf16(std::to_string(zoom)) + u"%";
}

std::u16string DqzText(IDataMgr* data) {
  std::string paper, output;
  if (FAILED(data->GetOption("PaperSize", &paper)) || FAILED(data->GetOption("OutputPaperSize", &output))) return {};
  std::u16string text = ShortPaperName(data, "PaperSize", paper);
  if (output != "SameAsPaperSize") text += UiString(data, kPaperJoin) + ShortPaperName(data, "OutputPaperSize", output);
  if (IsLayoutOfPages(data)) return text + UiString(data, kLayoutNote);
  int zoom = 0;
  if (Is(data, "ApplicationZoom", "On")) {
    if (FAILED(data->GetOptionInt("SpecifyZoomValue", &zoom))) return text;
  } else {
    zoom = CPaperInfo::GetFitZoomPercent(data->GetDeviceModelMgr(), paper, output);
  }
  const std::array<std::u16string, 1> number = {velwin::ToUtf16(std::to_string(zoom))};
  return text + Qvps::FillPattern(UiString(data, kZoomPattern), Qvps::PatternInsert::kNumber, number, kZoomPieceMax);
}

void PassToolTip(CMsgInfo* record, std::u16string* text) {
  if (record)
    if (auto* info = reinterpret_cast<NMTTDISPINFOW*>(record->lParam)) info->lpszText = text->data();
}

}  // namespace

std::u16string BuildZoomInfoText(IDataMgr* data) {
  return Is(data, "PDLKind", "DQZ") ? DqzText(data) : StandardText(data);
}

LRESULT CStaticText_ZoomInfo_AdvancePaperSelection::Refresh(CMsgInfo*) {
  GetChangeFlags();
  zoomText_ = BuildZoomInfoText(data_);
  SetDlgItemTextW(dialog_, itemId_, zoomText_.c_str());
  RefreshDisplayState();
  return 1;
}

LRESULT CStaticText_ZoomInfo_AdvancePaperSelection::OnGetToolTipText(CMsgInfo* record) {
  PassToolTip(record, &zoomText_);
  return 0;
}

bool CStaticText_ZoomInfo_AdvancePaperSelection::UsesToolTip() {
  if (Is(data_, "PDLKind", "DQZ") &&
      (name_ == "TXT_T013_PaperSizeZoomInfo" || name_ == "TXT_T016_PaperSizeZoomInfo" ||
       name_ == "TXT_D061_PaperSizeZoomInfo" || name_ == "TXT_D060_PaperSizeZoomInfo"))
    return true;
  return CStaticText::UsesToolTip();
}

LRESULT CEditBox_D007_ZoomInfo_AdvancePaperSelection::OnActivate(CMsgInfo* record) {
  leaving_ = false;
  Refresh(record);
  // Read-only: the Tab key passes over it.
  SetWindowLongW(window_, GWL_STYLE, GetWindowLongW(window_, GWL_STYLE) & ~LONG(WS_TABSTOP));
  return Refresh(record);
}

LRESULT CEditBox_D007_ZoomInfo_AdvancePaperSelection::Refresh(CMsgInfo* record) {
  const LRESULT answer = CEditBox::Refresh(record);
  zoomText_ = BuildZoomInfoText(data_);
  SetDlgItemTextW(dialog_, itemId_, zoomText_.c_str());
  return answer;
}

LRESULT CEditBox_D007_ZoomInfo_AdvancePaperSelection::OnGetToolTipText(CMsgInfo* record) {
  PassToolTip(record, &zoomText_);
  return 0;
}

}  // namespace Qvpf
