// The special-pages option picture with its "no change" state.
#include "sp_option_bitmap.h"

#include <cstdlib>
#include <vector>

#include "sp_paper_combo.h"
#include "tool_tip.h"

namespace Qvpf {

bool CSelectOptionBitmap_NoChange::IsNoChangeMode() { return IsSPMultipleEdit(data_); }

bool CSelectOptionBitmap_NoChange::Initialize(CToolTip* tooltip) {
  if (info_) return true;
  if (!IsNoChangeMode()) return CSelectOptionBitmap::Initialize(tooltip);
  info_ = std::make_unique<CDspInfo_NoChange>(data_);
  if (tooltip && window_) tooltip->AddTool(window_);
  if (!IsFeatureAvailable()) {
    UpdateDisplayState(nullptr);
    return false;
  }
  return true;
}

int CSelectOptionBitmap_NoChange::GetBitmapId() {
  if (!info_ || info_->GetOptionCount() == 0) return CSelectOptionBitmap::GetBitmapId();
  const unsigned current = info_->GetCurrentIndex();
  if (info_->GetOptionKeyword(current) != "NoChange") return CSelectOptionBitmap::GetBitmapId();
  // The options' own pictures stand for them; "no change" has its own.
  std::vector<std::string> values;
  if (current + 1 >= info_->GetOptionCount() ||
      FAILED(data_->GetOptionAttribute(GetFeatureName(), info_->GetOptionKeyword(current + 1), "*Bitmap:", &values)))
    return 0;
  return kSPNoChangeBitmap;
}

}  // namespace Qvpf
