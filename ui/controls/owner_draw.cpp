// Owner-drawn option rows: colours, background and heights.
#include "owner_draw.h"

#include "velwin/mul_div.h"
#include "velwin/paint.h"
#include "velwin/sysparams.h"

namespace Qvpf {

// Colours and measures one owner-drawn row from its DRAWITEMSTRUCT state bits or its device
// context. Both colour functions hand back the replaced colour so the caller can restore the
// context after drawing, and where only the current colour is wanted they set a dummy and put the
// old one straight back.
void SetRowTextColor(DRAWITEMSTRUCT* item, COLORREF* previous) {
  if (item->itemState & ODS_DISABLED)
    *previous = SetTextColor(item->hDC, GetSysColor(COLOR_GRAYTEXT));
  else if (item->itemState & ODS_SELECTED)
    *previous = SetTextColor(item->hDC, GetSysColor(COLOR_HIGHLIGHTTEXT));
  else
    SetTextColor(item->hDC, *previous = SetTextColor(item->hDC, 0));
}

void FillRowBackground(DRAWITEMSTRUCT* item, COLORREF* previous) {
  *previous = SetBkColor(item->hDC, 0);
  SetBkColor(item->hDC, *previous);
  COLORREF fill = *previous;
  // Disabled matters only together with selected here; a disabled row that isn't selected keeps
  // the context's background.
  if (item->itemState & ODS_SELECTED)
    fill = GetSysColor((item->itemState & ODS_DISABLED) ? COLOR_BTNFACE : COLOR_HIGHLIGHT);
  HBRUSH brush = CreateSolidBrush(fill);
  FillRect(item->hDC, &item->rcItem, brush);
  DeleteObject(brush);
}

int RowHeightFromFont(HDC dc, int reduce) {
  if (!dc) return 0;
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  // With tmHeight 16 and reduce 2, 96 dpi gives 14 and 144 dpi gives 21.
  return MulDiv(tm.tmHeight - reduce, GetDeviceCaps(dc, LOGPIXELSY), 96);
}

}  // namespace Qvpf
