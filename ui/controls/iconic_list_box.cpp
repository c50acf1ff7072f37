/*
 * Supplies the row drawing steps that CListBox::OnDrawItem calls. A row's list position becomes an
 * option index, the option yields an icon id, and the module holding that icon yields the picture.
 * Row heights are set apart from drawing, when CListBox::ApplyChangeFlags refills an owner-drawn
 * list.
 */
#include "iconic_list_box.h"

#include <cstdlib>
#include <vector>

#include "velwin/gdi.h"
#include "velwin/icon.h"
#include "velwin/image.h"
#include "velwin/paint.h"
#include "velwin/resource.h"

namespace Qvpf {

WORD CIconicListBox::IconId(unsigned index) {
  if (!info_ || info_->GetOptionCount() == 0 || index >= info_->GetOptionCount()) return layout_.defaultIcon;
  std::vector<std::string> values;
  if (FAILED(data_->GetOptionAttribute(GetFeatureName(), info_->GetOptionKeyword(index), "*Icon:", &values)) ||
      values.size() < 2)
    return layout_.defaultIcon;
  // Text that is not a number gives 0 and so the default icon. The upper bound keeps the cast from
  // wrapping: 70000 would become 4464.
  const long id = std::strtol(values[1].c_str(), nullptr, 10);
  return id > 0 && id <= 0xFFFF ? WORD(id) : layout_.defaultIcon;
}

void CIconicListBox::DrawStateIcon(DRAWITEMSTRUCT* item) {
  if (!info_) return;
  const WORD id = IconId(info_->ListIndexToOptionIndex(item->itemID));
  std::u16string layouts;
  data_->GetDefaultResourceDlls("Layout", &layouts);
  HMODULE module = data_->FindModule(layouts, id, RT_GROUP_ICON, 0);
  if (!module) return;
  // Loaded without LR_SHARED, so this copy belongs to the function and must be destroyed after
  // each row.
  auto icon = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_ICON, 0, 0, 0));
  if (!icon) return;
  const int dpiX = GetDeviceCaps(item->hDC, LOGPIXELSX), dpiY = GetDeviceCaps(item->hDC, LOGPIXELSY);
  // At 120 dots per inch an iconSize of 32 becomes 40 and an iconX of 12 becomes 15.
  DrawIconEx(item->hDC, item->rcItem.left + MulDiv(layout_.iconX, dpiX, 96), item->rcItem.top, icon,
             MulDiv(layout_.iconSize, dpiX, 96), MulDiv(layout_.iconSize, dpiY, 96), 0, nullptr, DI_NORMAL);
  DestroyIcon(icon);
}

void CIconicListBox::DrawItemText(DRAWITEMSTRUCT* item) {
  if (!info_) return;
  SetBkMode(item->hDC, TRANSPARENT);
  const std::u16string text = info_->GetOptionDisplayName(info_->ListIndexToOptionIndex(item->itemID));
  RECT r = item->rcItem;
  r.left += MulDiv(layout_.textX, GetDeviceCaps(item->hDC, LOGPIXELSX), 96);
  DrawTextW(item->hDC, text.c_str(), int(text.size()), &r, DT_SINGLELINE | DT_VCENTER);
}

void CIconicListBox::ApplyItemHeights(HDC dc) {
  const int height = MulDiv(layout_.itemHeight, GetDeviceCaps(dc, LOGPIXELSY), 96);
  SendMessageW(window_, LB_SETITEMHEIGHT, WPARAM(-1), height);
  SendMessageW(window_, LB_SETITEMHEIGHT, 0, height);
}

}  // namespace Qvpf
