/*
 * Adjusts how three generic controls draw, initialise and refresh. The hue box draws its icon on a
 * copy of the item, the output bin text stores the bin found by its constraint handler before
 * showing it, and the colour buttons skip a repeated initialisation.
 */
#include "basic_tab_display.h"

#include "velwin/gdi.h"

namespace Qvpf {
namespace {

// Scales a length given at 96 dpi, dropping fractions: 13 at 144 dpi gives 19.
int ByDpi(int value, HDC dc, int axis) { return value * GetDeviceCaps(dc, axis) / 96; }

}  // namespace

void CIconicComboBox_DualColorHue::DrawIconItem(DRAWITEMSTRUCT* item) {
  DRAWITEMSTRUCT copy = *item;
  CIconicComboBox::DrawIconItem(&copy);
  // The base version is called by name, so the caller's rectangle gets the generic offset and not
  // the hue's.
  CIconicComboBox::OffsetIconRect(item);
}

void CIconicComboBox_DualColorHue::OffsetIconRect(DRAWITEMSTRUCT* item) {
  item->rcItem.left += ByDpi(13, item->hDC, LOGPIXELSX);
  item->rcItem.top -= 3 * GetDeviceCaps(item->hDC, LOGPIXELSY) / 96;
}

bool CStaticText_OutputBin::Initialize(CToolTip* tooltip) {
  // A control already bound keeps its display info and its handler.
  if (HasDspInfo()) return true;
  if (!bins_) bins_ = std::make_unique<CCstHandler_OutputBin>(data_->GetCstHandler(), data_->GetDeviceModelMgr());
  return CCtrlBase::Initialize(tooltip);
}

LRESULT CStaticText_OutputBin::Refresh(CMsgInfo* record) {
  CFinalSolutionsInfo final;
  // With no solution or several, the stored bin stays.
  if (bins_ && bins_->ChangeOption(0, 0, "", "", &final) && final.GetSolutions().size() == 1) {
    const auto& change = final.GetSolutions().front();
    // The page's other controls were drawn with the tray before: a new one
    // is shown on all of them.
    std::string current;
    // Compared before the write below; without this test each refresh would request another.
    const bool changed = FAILED(data_->GetOption(change->feature, &current)) || current != change->option;
    data_->SetOption(change->feature, change->option);
    if (changed && record) record->PostRefreshRequest();
  }
  return CStaticTextDescription::Refresh(record);
}

bool CRadioButtons_OutputColor::Initialize(CToolTip* tooltip) {
  if (HasDspInfo()) return true;
  return CRadioButtons::Initialize(tooltip);
}

}  // namespace Qvpf
