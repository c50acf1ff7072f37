/*
 * Lists the favourites in a combo box, applies the one picked and draws each row with its mark.
 * The option "FavoriteCurrentSelName" ties the parts together: CommitSelection writes it after a
 * successful apply, and the index, the change check and the tooltip read it back. Refresh brings
 * index and change state up to date before it redraws, because the field's text is worked out only
 * while painting. The display info borrows the control's command object, so both are made together
 * in Initialize.
 */
#include "select_favorite_combo.h"

#include <cstdlib>

#include "description/text/string_convert.h"
#include "favorite_apply.h"
#include "model/datamgr/data_mgr.h"
#include "velwin/icon.h"
#include "velwin/mul_div.h"
#include "velwin/paint.h"
#include "velwin/resource.h"
#include "velwin/sysparams.h"
#include "velwin/window_pos.h"

namespace Qvpf {
namespace {

const char kComboSelectedName[] = "FavoriteCurrentSelName";
// The built-in favourites, and the icon whose library holds the marks.
const char kFavoriteListFeature[] = "FavoriteDefaultList";
constexpr WORD kFavoriteIconModuleMark = 20503;
// Appended to the favourite's name while the settings differ from it.
constexpr UINT kChangedMark = 20627;

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsVariationSelector(char16_t c) { return (c >= 0xFE00 && c <= 0xFE0F); }

}  // namespace

// The result may be shorter than the limit, never longer. With limit 3, "ab" followed by a
// surrogate pair would end on the high half, so end drops to 2 and "ab" is left.
std::u16string CutToUnits(const std::u16string& text, size_t limit) {
  if (text.size() <= limit) return text;
  size_t end = limit;
  if (end > 0 && IsHighSurrogate(text[end - 1])) --end;
  // A selector that does not fit takes its base character with it.
  if (end < text.size() && IsVariationSelector(text[end]) && end > 0) {
    // After this step text[end] is the last unit of the base character. If that is a low
    // surrogate, its high half has to go too: "a", a pair and a selector cut at 3 go from 3 to 2
    // to 1, leaving "a".
    --end;
    if (end > 0 && text[end] >= 0xDC00 && text[end] <= 0xDFFF) --end;
  }
  return text.substr(0, end);
}

bool CDspInfo_SelectFavoriteName::LoadOptions(std::vector<OptionEntry>* list) {
  std::vector<std::u16string> names;
  if (!command_->ReadOrderedNames(&names)) return false;
  for (const auto& name : names)
    if (!name.empty()) list->push_back(OptionEntry{WStringToUtf8(name), name, 0});
  return true;
}

// An empty or unreadable selection is replaced by the default favourite's name, which is also
// written to the store, so a refresh can change settings. A name that matches no entry gives index
// 0, but the stored name stays as it was.
bool CDspInfo_SelectFavoriteName::UpdateCurrentIndex() {
  std::u16string selected;
  if (data_->GetOptionW(kComboSelectedName, &selected) != S_OK || selected.empty()) {
    selected = command_->GetDefaultFavoriteName();
    if (!selected.empty()) data_->SetOptionW(kComboSelectedName, selected);
  }
  unsigned index = 0;
  for (unsigned i = 0; i < options_.size(); ++i)
    if (options_[i].displayName == selected) {
      index = i;
      break;
    }
  if (index == current_) return false;
  current_ = index;
  return true;
}

CComboBox_SelectFavoriteName::CComboBox_SelectFavoriteName(CSystemUIInfo* context, IDataMgr* data, HWND dialog,
                                                           std::string name, const std::string&)
    : CComboBox(context, data, dialog, std::move(name)) {}

bool CComboBox_SelectFavoriteName::Initialize(CToolTip* tooltip) {
  // Taken before the base call, which may fill info_ itself. On a repeated call the existing
  // command and display info are kept, as replacing the command alone would leave info_ with a
  // dangling pointer.
  const bool made = info_ != nullptr;
  if (!CComboBox::Initialize(tooltip)) {
    SetDisplayState(kDisplayHidden, nullptr);
    return false;
  }
  if (made) return true;
  command_ = std::make_unique<CUICmd_Favorite>(data_);
  info_ = std::make_unique<CDspInfo_SelectFavoriteName>(data_, command_.get());
  return true;
}

LRESULT CComboBox_SelectFavoriteName::Refresh(CMsgInfo*) {
  if (!info_ || !command_) return 0;
  const unsigned flags = GetChangeFlags();
  // The order matters: the index update may store a default name, the change check compares
  // against that name, and the redraw paints the field from the "IsFavoriteChanged" the check has
  // just written.
  const bool indexChanged = info_->UpdateCurrentIndex();
  UpdateFavoriteChanged(data_, command_.get());
  if (window_) RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_NOFRAME);
  ApplyChangeFlags(flags, indexChanged);
  return 0;
}

LRESULT CComboBox_SelectFavoriteName::OnActivate(CMsgInfo* record) {
  ApplyItemHeights();
  return Refresh(record);
}

LRESULT CComboBox_SelectFavoriteName::CommitSelection(CMsgInfo* record) {
  const LRESULT sel = SendDlgItemMessageW(dialog_, itemId_, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL gives -1 when nothing is selected, so the sign is tested before the cast to
  // unsigned.
  if (sel >= 0 && info_ && command_ && unsigned(sel) < info_->GetOptionCount()) {
    const std::u16string name = info_->GetOptionDisplayName(info_->ListIndexToOptionIndex(unsigned(sel)));
    // The name is recorded only if the favourite was still in the store. Otherwise the old name
    // stays, and the refresh posted below moves the combo back to it.
    if (ApplyFavorite(data_, command_.get(), name, GetFeatureName(), dialog_).applied)
      data_->SetOptionW(kComboSelectedName, name);
  }
  if (record) record->PostRefreshRequest();
  return 1;
}

std::u16string CComboBox_SelectFavoriteName::FieldText(const std::u16string& name) {
  std::string changed;
  if (data_->GetOption("IsFavoriteChanged", &changed) != S_OK || changed != "True") return name;
  std::u16string strings, mark;
  data_->GetDefaultResourceDlls("String", &strings);
  data_->LoadString(strings, kChangedMark, &mark);
  std::vector<std::string> limit;
  if (data_->GetFeatureAttribute(kComboSelectedName, "*MaxLength:", &limit) != S_OK || limit.empty()) return name + mark;
  // The limit covers name and mark together, and the mark loses its end first: "Mine (changed)"
  // with a limit of 6 becomes "Mine (".
  return CutToUnits(name + mark, size_t(std::strtoul(limit.front().c_str(), nullptr, 10)));
}

int FavoriteIconId(IDataMgr* data, CUICmd_Favorite& command, const std::u16string& name, int userIcon) {
  // ContainsName holds for built-in favourites only, so any other name takes the caller's icon. A
  // built-in one without a usable "*Bitmap:" gives 0, which DrawFavoriteIcon takes as nothing to
  // draw.
  if (!command.ContainsName(name)) return userIcon;
  std::string option;
  std::vector<std::string> values;
  if (!command.GetDefaultOptionKeyword(name, &option) ||
      FAILED(data->GetOptionAttribute(kFavoriteListFeature, option, "*Bitmap:", &values)) || values.empty())
    return 0;
  return std::atoi(values.back().c_str());
}

void DrawFavoriteIcon(IDataMgr* data, HDC dc, int id, int x, int y, bool large) {
  if (id <= 0) return;
  std::u16string layouts;
  data->GetDefaultResourceDlls("Layout", &layouts);
  HMODULE module = data->FindModule(layouts, kFavoriteIconModuleMark, RT_GROUP_ICON, 0);
  HICON icon = module ? LoadIconW(module, MAKEINTRESOURCEW(id)) : nullptr;
  if (!icon) return;
  DrawIconEx(dc, x, y, icon, GetSystemMetrics(large ? SM_CXICON : SM_CXSMICON),
             GetSystemMetrics(large ? SM_CYICON : SM_CYSMICON), 0, nullptr, DI_NORMAL);
  DestroyIcon(icon);
}

void CComboBox_SelectFavoriteName::DrawItemIcons(DRAWITEMSTRUCT* item) {
  if (!info_ || !command_) return;
  const unsigned option = info_->ListIndexToOptionIndex(item->itemID);
  if (option >= info_->GetOptionCount()) return;
  // A user's favourite takes the list's own mark.
  std::vector<std::string> values;
  const int userIcon = SUCCEEDED(data_->GetFeatureAttribute(kFavoriteListFeature, "*Bitmap:", &values)) &&
                               !values.empty()
                           ? std::atoi(values.back().c_str())
                           : 0;
  DrawFavoriteMark(item, FavoriteIconId(data_, *command_, info_->GetOptionDisplayName(option), userIcon));
}

void CComboBox_SelectFavoriteName::DrawFavoriteMark(DRAWITEMSTRUCT* item, int id) {
  DrawFavoriteIcon(data_, item->hDC, id, item->rcItem.left + 1, item->rcItem.top);
}

namespace {

// The screen's dots an inch across (LOGPIXELSX) or down (LOGPIXELSY).
int ScreenDpi(HWND window, int which) {
  HDC dc = GetDC(window);
  const int dpi = dc ? GetDeviceCaps(dc, which) : 0;
  if (dc) ReleaseDC(window, dc);
  // 96 stands in when no device context or resolution is available, which leaves the sizes
  // unscaled.
  return dpi > 0 ? dpi : 96;
}

}  // namespace

void CComboBox_SelectFavoriteName_Marlo::ApplyItemHeights() {
  if (window_ && (GetWindowLongW(window_, GWL_STYLE) & CBS_OWNERDRAWFIXED)) {
    // Item -1 is the selection field and item 0 stands for the rows of the list, which share one
    // height in a fixed owner-drawn combo. At 144 dots an inch the rows become 26 * 144 / 96 = 39
    // pixels.
    SendMessageW(window_, CB_SETITEMHEIGHT, WPARAM(-1), MulDiv(31, ScreenDpi(window_, LOGPIXELSX), 96));
    SendMessageW(window_, CB_SETITEMHEIGHT, 0, MulDiv(26, ScreenDpi(window_, LOGPIXELSY), 96));
  }
  SendMessageW(window_, CB_SETMINVISIBLE, 10, 0);
}

void CComboBox_SelectFavoriteName_Marlo::DrawFavoriteMark(DRAWITEMSTRUCT* item, int id) {
  const int dpi = ScreenDpi(window_, LOGPIXELSY);
  // The mark's left edge is counted from 0, not from the item's rectangle, and SetTextLeft counts
  // the same way; change the two together or the text runs into the mark. At 144 dots an inch the
  // mark starts at 4 * 144 / 96 = 6, and the text at 6 plus the icon width plus 4.
  DrawFavoriteIcon(data_, item->hDC, id, 4 * dpi / 96, item->rcItem.top + dpi / 96, true);
}

void CComboBox_SelectFavoriteName_Marlo::SetTextLeft(DRAWITEMSTRUCT* item) {
  item->rcItem.left = 4 * ScreenDpi(window_, LOGPIXELSY) / 96 + GetSystemMetrics(SM_CXICON) + 4;
}

void CComboBox_SelectFavoriteName::DrawItemText(DRAWITEMSTRUCT* item) {
  if (!info_) return;
  const unsigned option = info_->ListIndexToOptionIndex(item->itemID);
  std::u16string text = info_->GetOptionDisplayName(option);
  // Only the closed field carries the changed mark; the rows of the open list show plain names.
  if (item->itemState & ODS_COMBOBOXEDIT) text = FieldText(text);
  SetBkMode(item->hDC, TRANSPARENT);
  // Moves the left edge of the rectangle past the mark, so it has to come before DrawTextW.
  // DT_NOPREFIX keeps an ampersand in a name from turning into an underline.
  SetTextLeft(item);
  DrawTextW(item->hDC, text.c_str(), int(text.size()), &item->rcItem, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void CComboBox_SelectFavoriteName::GetCurrentOptionText(std::u16string* out) {
  out->clear();
  // Gives the stored name without the changed mark, unlike what the field paints.
  data_->GetOptionW(kComboSelectedName, out);
}

void CComboBox_SelectFavoriteName::UpdateToolTip() {
  if (!tooltip_) return;
  std::u16string name, comment;
  // With no name or no comment the text stays empty, which clears the tip of the favourite shown
  // before.
  if (command_ && data_->GetOptionW(kComboSelectedName, &name) == S_OK) command_->GetComment(name, &comment);
  tooltip_->UpdateToolText(window_, comment.c_str());
}

}  // namespace Qvpf
