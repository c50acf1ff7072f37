// The list view base's change flags.
#include "list_view.h"

namespace Qvpf {

unsigned CListView::GetChangeFlags() {
  if (!info_) return 0;
  unsigned flags = 0;
  if (RebindFeature()) flags |= kChangeRebound;
  if (info_->UpdateDisplayState()) flags |= kChangeDisplayState;
  return flags;
}

}  // namespace Qvpf
