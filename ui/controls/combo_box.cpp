// The option combo box: refill and reselect, commit through the
// constraint handler, owner-drawn rows, item heights, the dropped width
// and the tooltip text.
#include "combo_box.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "constraint/message/message.h"
#include "owner_draw.h"
#include "description/text/string_convert.h"
#include "velwin/dialog.h"
#include "module_context.h"
#include "velwin/icon.h"
#include "velwin/image.h"
#include "velwin/mul_div.h"
#include "velwin/paint.h"
#include "velwin/resource.h"
#include "velwin/sysinfo.h"
#include "velwin/sysparams.h"
#include "velwin/window_pos.h"

namespace Qvpf {
namespace {

// Asked once a process: the item heights of lists before 5.1 cannot show
// ten rows.
bool IsVersionAtLeast(DWORD major, DWORD minor) {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  if (!GetVersionExW(&version)) return false;
  return version.dwMajorVersion > major || (version.dwMajorVersion == major && version.dwMinorVersion >= minor);
}

bool IsXpOrLater() {
  static const bool answer = IsVersionAtLeast(5, 1);
  return answer;
}

bool IsVistaOrLater() {
  static const bool answer = IsVersionAtLeast(6, 0);
  return answer;
}

// A device context of a window for one scope.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(window ? GetDC(window) : nullptr) {}
  ~WindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// The system's information and warning icons.
constexpr WORD kInformationIcon = 32516;
constexpr WORD kWarningIcon = 32515;

int Scaled(int value, HDC dc, int axis) { return value * GetDeviceCaps(dc, axis) / 96; }

}  // namespace

CComboBox::CComboBox(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name)
    : CCtrlBase(context, data, dialog, std::move(name), 3) {}

CComboBox::~CComboBox() {
  if (warningIcon_) DestroyIcon(warningIcon_);
  if (informationIcon_) DestroyIcon(informationIcon_);
}

bool CComboBox::Initialize(CToolTip* tooltip) {
  if (info_) return true;
  if (!CCtrlBase::Initialize(tooltip)) return false;
  AttachToolTip(tooltip);
  return true;
}

bool CComboBox::IsMyWindow(HWND window) {
  if (!window) return false;
  if (window == window_) return true;
  COMBOBOXINFO parts{};
  parts.cbSize = sizeof parts;
  return window_ && GetComboBoxInfo(window_, &parts) && window == parts.hwndList;
}

LRESULT CComboBox::OnActivate(CMsgInfo* record) {
  ApplyItemHeights();
  return CCtrlBase::Refresh(record);
}

LRESULT CComboBox::OnCommand(CMsgInfo* record) {
  if (!record || record->message != WM_COMMAND) return 0;
  switch (HIWORD(record->wParam)) {
    case CBN_DROPDOWN: return ApplyDroppedWidth();
    case CBN_CLOSEUP: return Refresh(record);
    case CBN_SELENDOK: return CommitSelection(record);
    default: return 0;
  }
}

bool CComboBox::IsSettingOn(const char* setting) {
  std::string value;
  return SUCCEEDED(data_->GetOption(setting, &value)) && value == "On";
}

bool CComboBox::UsesToolTip() { return IsSettingOn("pfsst_UseComboBoxExtension") || IsSettingOn("pfsst_UseToolTip"); }

void CComboBox::ApplyChangeFlags(unsigned flags, bool indexChanged) {
  if (!info_) return;
  if (flags & (kChangeRebound | kChangeOptionStates)) {
    SendMessageW(window_, CB_RESETCONTENT, 0, 0);
    int widest = 0;
    for (unsigned i = 0; i < info_->GetOptionCount(); ++i) {
      if (info_->GetOptionState(i) == kDisplayHidden) continue;
      const std::u16string text = DecorateTitleText(info_->GetOptionDisplayName(i));
      SendMessageW(window_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
      widest = std::max(widest, MeasureTextWidth(text));
    }
    UpdateDroppedWidth(widest);
  }
  SendMessageW(window_, CB_SETCURSEL, info_->CountListedOptions(info_->GetCurrentIndex()), 0);
  CCtrlBase::ApplyChangeFlags(flags, indexChanged);
  UpdateToolTip();
}

LRESULT CComboBox::CommitSelection(CMsgInfo* record) {
  const LRESULT sel = SendDlgItemMessageW(dialog_, itemId_, CB_GETCURSEL, 0, 0);
  // Without a selection there is no choice to write; the refresh puts the
  // list back on the option set.
  if (sel >= 0 && info_) {
    const unsigned chosen = info_->ListIndexToOptionIndex(unsigned(sel)), current = info_->GetCurrentIndex();
    std::u16string strings;
    data_->GetDefaultResourceDlls("String", &strings);
    CCstMessageCreator creator(data_, strings, dialog_);
    // The option's action runs also when it was already set, never when
    // the constraint handler refused it.
    if (info_->SelectByListIndex(&creator, unsigned(sel)) || chosen == current) RunOptionAction(chosen);
  }
  if (record) record->PostRefreshRequest();
  UpdateToolTip();
  return 1;
}

void CComboBox::OnCtlColor(DRAWITEMSTRUCT* item, COLORREF* previous) { SetRowTextColor(item, previous); }

void CComboBox::DrawItemBackground(DRAWITEMSTRUCT* item, COLORREF* previous) { FillRowBackground(item, previous); }

void CComboBox::DrawItemIcons(DRAWITEMSTRUCT* item) { DrawStateIcon(item); }

void CComboBox::DrawStateIcon(DRAWITEMSTRUCT* item) {
  if (!info_ || info_->GetOptionCount() == 0) return;
  const DisplayState state = info_->GetOptionState(info_->ListIndexToOptionIndex(item->itemID));
  HICON* icon = nullptr;
  WORD id = 0;
  if (state == 2 || state == 3 || state == 5) {
    icon = &informationIcon_;
    id = kInformationIcon;
  } else if (state == 4 || state == 6) {
    icon = &warningIcon_;
    id = kWarningIcon;
  } else {
    return;
  }
  int width = GetSystemMetrics(SM_CXSMICON), height = GetSystemMetrics(SM_CYSMICON);
  FitIconSize(&width, &height);
  // Tried again at the next drawing while it does not load.
  if (!*icon) *icon = LoadSystemIcon(MAKEINTRESOURCEW(id), width, height);
  if (!*icon) return;
  DRAWITEMSTRUCT copy = *item;
  OffsetStateIconRect(&copy);
  DrawIconEx(copy.hDC, copy.rcItem.left + 1, copy.rcItem.top, *icon, width, height, 0, nullptr, DI_NORMAL);
}

void CComboBox::DrawItemText(DRAWITEMSTRUCT* item) {
  if (!info_) return;
  SetBkMode(item->hDC, TRANSPARENT);
  const unsigned option = info_->ListIndexToOptionIndex(item->itemID);
  const std::u16string text = DecorateTitleText(info_->GetOptionDisplayName(option));
  SetTextLeft(item);
  DrawTextW(item->hDC, text.c_str(), int(text.size()), &item->rcItem, DT_SINGLELINE | DT_VCENTER);
}

LRESULT CComboBox::OnDrawItem(const void* record) {
  if (!record || !info_) return 0;
  DRAWITEMSTRUCT item = *static_cast<const DRAWITEMSTRUCT*>(record);
  if (!(item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) || int(item.itemID) < 0) return 0;
  const unsigned option = info_->ListIndexToOptionIndex(item.itemID);
  // A row past the listed options (the list not yet filled again) has
  // nothing to show.
  if (option >= info_->GetOptionCount()) return 0;
  if (info_->GetOptionState(option) == kDisplayDisabled) item.itemState |= ODS_DISABLED;
  COLORREF text = 0, background = 0;
  OnCtlColor(&item, &text);
  DrawItemBackground(&item, &background);
  DrawItemIcons(&item);
  DrawItemText(&item);
  SetTextColor(item.hDC, text);
  SetBkColor(item.hDC, background);
  return 1;
}

void CComboBox::ApplyItemHeights() {
  if (window_ && (GetWindowLongW(window_, GWL_STYLE) & CBS_OWNERDRAWFIXED)) {
    WindowDc dc(window_);
    SendMessageW(window_, CB_SETITEMHEIGHT, WPARAM(-1), GetItemHeight(dc.get()));
    SendMessageW(window_, CB_SETITEMHEIGHT, 0, GetItemHeight(dc.get()));
  }
  if (IsXpOrLater()) SendMessageW(window_, CB_SETMINVISIBLE, 10, 0);
}

void CComboBox::OffsetIconRect(DRAWITEMSTRUCT* item) { item->rcItem.left += 1; }

void CComboBox::SetTextLeft(DRAWITEMSTRUCT* item) { item->rcItem.left = GetSystemMetrics(SM_CXSMICON) + 4; }

int CComboBox::GetItemHeight(HDC dc) { return GetTextItemHeight(dc); }

int CComboBox::GetTextItemHeight(HDC dc) { return RowHeightFromFont(dc, 2); }

void CComboBox::AttachToolTip(CToolTip* tooltip) {
  if (tooltip && window_) tooltip->AddTool(window_);
  tooltip_ = tooltip;
}

void CComboBox::UpdateToolTip() {
  if (!tooltip_) return;
  std::u16string text;
  if (textTooWide_ && IsSettingOn("pfsst_UseComboBoxExtension"))
    GetCurrentOptionText(&text);
  else if (IsSettingOn("pfsst_UseToolTip"))
    text = BuildTitleText();
  if (!text.empty()) text = RemoveMnemonics(DecorateTitleText(text));
  tooltip_->UpdateToolText(window_, text.c_str());
}

void CComboBox::GetCurrentOptionText(std::u16string* out) {
  const std::string feature = GetFeatureName();
  std::string option;
  out->clear();
  if (SUCCEEDED(data_->GetOption(feature, &option)) && !data_->GetOptionDisplayName(feature, option, out))
    out->clear();
}

HICON CComboBox::LoadSystemIcon(LPCWSTR id, int width, int height) {
  if (IsVistaOrLater()) {
    CModuleContextScope scope;
    HICON icon = nullptr;
    return SUCCEEDED(LoadIconWithScaleDown(nullptr, id, width, height, &icon)) ? icon : nullptr;
  }
  return static_cast<HICON>(LoadImageW(nullptr, id, IMAGE_ICON, width, height, LR_SHARED));
}

void CComboBox::FitIconSize(int* width, int* height) {
  WindowDc dc(window_);
  int limit = GetTextItemHeight(dc.get());
  if (limit == 0) return;
  if (IsVistaOrLater()) --limit;
  *width = std::min(*width, limit);
  *height = std::min(*height, limit);
}

LRESULT CComboBox::ApplyDroppedWidth() {
  SendMessageW(window_, CB_SETDROPPEDWIDTH, WPARAM(droppedWidth_), 0);
  return 1;
}

void CComboBox::UpdateDroppedWidth(int widest) {
  if (!IsSettingOn("pfsst_UseComboBoxExtension")) return;
  COMBOBOXINFO parts{};
  parts.cbSize = sizeof parts;
  if (!window_ || !GetComboBoxInfo(window_, &parts)) return;
  const int field = parts.rcItem.right - parts.rcItem.left;
  const int iconRoom =
      (GetWindowLongW(window_, GWL_STYLE) & CBS_OWNERDRAWFIXED) ? GetSystemMetrics(SM_CXSMICON) + 4 : 0;
  textTooWide_ = field < widest + iconRoom;
  droppedWidth_ = textTooWide_ ? widest + GetSystemMetrics(SM_CXVSCROLL) + iconRoom + 4 : field;
}

int CComboBox::MeasureTextWidth(const std::u16string& text) {
  if (!window_) return 0;
  WindowDc dc(window_);
  auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(dialog_, WM_GETFONT, 0, 0));
  HGDIOBJ old = font ? SelectObject(dc.get(), font) : nullptr;
  RECT r{0, 0, 0, 0};
  DrawTextW(dc.get(), text.c_str(), int(text.size()), &r, DT_CALCRECT);
  if (old) SelectObject(dc.get(), old);
  return r.right - r.left;
}

// The iconic variant.

void CIconicComboBox::ApplyChangeFlags(unsigned flags, bool indexChanged) {
  CComboBox::ApplyChangeFlags(flags, indexChanged);
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

void CIconicComboBox::DrawItemIcons(DRAWITEMSTRUCT* item) {
  DRAWITEMSTRUCT copy = *item;
  DrawStateIcon(&copy);
  DrawIconItem(item);
}

void CIconicComboBox::DrawIconItem(DRAWITEMSTRUCT* item) {
  if (!info_ || info_->GetOptionCount() == 0) return;
  const std::string option = info_->GetOptionKeyword(info_->ListIndexToOptionIndex(item->itemID));
  std::vector<std::string> values;
  if (FAILED(data_->GetOptionAttribute(GetFeatureName(), option, "*Icon:", &values)) ||
      values.size() < 2)
    return;
  const int id = std::atoi(values[1].c_str());
  std::u16string layouts;
  data_->GetDefaultResourceDlls("Layout", &layouts);
  HMODULE module = data_->FindModule(layouts, WORD(id), RT_GROUP_ICON, 0);
  if (!module) return;
  auto icon = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_ICON, 0, 0, 0));
  if (!icon) return;
  OffsetIconRect(item);
  DrawIcon(item->hDC, item->rcItem.left, item->rcItem.top, icon);
  DestroyIcon(icon);
}

void CIconicComboBox::OffsetStateIconRect(DRAWITEMSTRUCT* item) {
  item->rcItem.top += GetDeviceCaps(item->hDC, LOGPIXELSY) / 96 * 6;
}

void CIconicComboBox::OffsetIconRect(DRAWITEMSTRUCT* item) {
  item->rcItem.left += Scaled(16, item->hDC, LOGPIXELSX);
  item->rcItem.top += GetDeviceCaps(item->hDC, LOGPIXELSY) / 96;
}

void CIconicComboBox::SetTextLeft(DRAWITEMSTRUCT* item) {
  item->rcItem.left = Scaled(20, item->hDC, LOGPIXELSX) + Scaled(27, item->hDC, LOGPIXELSX);
}

int CIconicComboBox::GetItemHeight(HDC dc) { return dc ? Scaled(26, dc, LOGPIXELSY) : 0; }

}  // namespace Qvpf
