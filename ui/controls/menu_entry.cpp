// Menu entries: their item records and command ids, popups with their
// children and separators, option and action entries, showing a popup.
#include "menu_entry.h"

#include "button.h"
#include "constraint/message/message.h"
#include "ctr_creator.h"
#include "description/text/string_convert.h"
#include "html_help_call.h"
#include "velwin/htmlhelp.h"
#include "velwin/utf.h"
#include "velwin/paint.h"
#include "velwin/sysparams.h"
#include "velwin/window_pos.h"

namespace Qvpf {

// Turns a layout's menu entries into Win32 menu items and leads a picked command id back to the
// entry that owns it. An entry starts at a given id, uses one per record it adds and passes the
// next free one on, so siblings never share an id. Build makes the records, InsertInto puts them
// into a popup, and TrackPopup shows that popup and hands the pick to OnMenuCommand. The entries
// must therefore be built before they are inserted and must live until the pick is handled.
CMenuEntry::CMenuEntry(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, WORD firstId)
    : CCtrlBase(context, data, dialog, std::move(name), 0), firstId_(firstId), nextId_(firstId) {
  CCtrlBase::Initialize(nullptr);
  CCtrlBase::GetChangeFlags();
  if (info_) info_->UpdateCurrentIndex();
}

CMenuEntry::~CMenuEntry() = default;

std::u16string CMenuEntry::WithAccessKey(const std::u16string& text) {
  if (text.find(u'&') != std::u16string::npos) return text;
  return u"&" + text;
}

void CMenuEntry::AddMenuItem(UINT mask, UINT type, UINT state, const std::u16string& text) {
  auto item = std::make_unique<Item_>();
  item->text = text;
  item->info.cbSize = sizeof item->info;
  item->info.fMask = mask;
  item->info.fType = type;
  item->info.fState = state;
  // Separators take an id as well, so a record's id is firstId_ plus its position in items_: with
  // firstId_ 2 the third record gets 4.
  item->info.wID = nextId_++;
  items_.push_back(std::move(item));
}

// An id goes back only together with a record, so nextId_ never falls below firstId_.
void CMenuEntry::RemoveLastItem() {
  if (items_.empty()) return;
  items_.pop_back();
  --nextId_;
}

UINT CMenuEntry::MenuStateFromDisplayState(DisplayState state) {
  // CMenuItems::BuildText passes 7 for the current option. States other than 7 and disabled give
  // 0, a plain enabled item.
  if (state == 7) return MFS_CHECKED;
  if (state == kDisplayDisabled) return MFS_GRAYED;
  return 0;
}

void CMenuEntry::InsertInto(HMENU popup) {
  for (auto& item : items_) {
    // The text pointer is set here: the record's string has its place now.
    item->info.dwTypeData = item->info.fType == MFT_SEPARATOR ? nullptr : item->text.data();
    // The current item count as position, with TRUE for "by position", appends the item, which
    // keeps the popup in record order.
    InsertMenuItemW(popup, UINT(GetMenuItemCount(popup)), TRUE, &item->info);
  }
}

// False means only that the entry has no records, and ShowBelow then tries the next child. Without
// a device context the text stays as it is and the result is still true.
bool CMenuEntry::PadToWidth(HWND, int width) {
  if (items_.empty()) return false;
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  HDC dc = GetDC(dialog_);
  if (!dc) return true;
  HFONT font = SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)
                   ? CreateFontIndirectW(&metrics.lfMenuFont)
                   : nullptr;
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  auto measure = [&](const std::u16string& text) {
    RECT r{0, 0, 0, 0};
    // DT_CALCRECT draws nothing and only sizes the rectangle. If no menu font could be made, the
    // font already in the device context is measured.
    DrawTextW(dc, text.c_str(), int(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    return r.right - r.left;
  };
  const int blank = measure(u" ");
  std::u16string& text = items_.front()->text;
  // With a width of 200, check marks 15 wide and a text of 80, room is 45; blanks of 4 then add 11
  // spaces. A negative room leaves the text alone, and the test of blank prevents a division by
  // zero.
  const int room = width - 5 * GetSystemMetrics(SM_CXMENUCHECK) - measure(text);
  if (room >= 0 && blank > 0) {
    padded_ = text + std::u16string(size_t(room / blank), u' ');
    text = padded_;
  }
  // The old font goes back first, because a font must not be deleted while it is selected into a
  // device context.
  if (old) SelectObject(dc, old);
  if (font) DeleteObject(font);
  ReleaseDC(dialog_, dc);
  return true;
}

// The popup.

void CMenu::Build() {
  // A hidden menu gets neither record nor children, so a parent's CreateChildren drops it for
  // having no items.
  if (GetState() == kDisplayHidden) return;
  BuildText();
  CreateChildren();
}

std::u16string CMenu::GetMenuText() {
  if (!GetFeatureName().empty()) return DecorateTitleText(GetDisplayName());
  std::u16string module;
  UINT id = 0;
  std::u16string text;
  if (data_->GetResource(name_, "Name", &module, &id) && data_->LoadString(module, id, &text))
    return DecorateTitleText(text);
  return std::u16string();
}

void CMenu::BuildText() {
  text_ = GetMenuText();
  // This record is added before the children are made, so it takes firstId_: with 1 here, the
  // first child starts at 2.
  AddMenuItem(kMenuItemMask, MFT_STRING, MenuStateFromDisplayState(GetState()), WithAccessKey(text_));
}

void CMenu::CreateChildren() {
  std::vector<std::string> names;
  // Separators stand where the description puts them among the entries.
  if (!data_->EnumLayout(name_, &names, true)) return;
  CCtrCreator creator(context_, data_);
  // These two flags thin out separators: separator, entry, separator, separator, entry, separator
  // becomes entry, separator, entry.
  bool anyItems = false, lastWasSeparator = false;
  for (const std::string& name : names) {
    const int type = int(data_->GetLayoutTypeID(name));
    std::unique_ptr<CMenuEntry> child = creator.CreateMenuEntry(dialog_, type, name, nextId_);
    if (!child) continue;
    const bool separator = type == 28;
    // No separator before the first items, after another one or after
    // entries that gave no items.
    if (separator && (!anyItems || lastWasSeparator)) continue;
    if (!separator && child->ItemCount() == 0) continue;
    // Only a kept child moves nextId_ on; the ids of a dropped one go to the next child.
    nextId_ = child->GetNextCommandId();
    anyItems = anyItems || !separator;
    lastWasSeparator = separator;
    AddChild(std::move(child));
  }
  // A separator left last goes, and its id is given back.
  if (!children_.empty() && lastWasSeparator) {
    nextId_ = children_.back()->GetFirstCommandId();
    children_.pop_back();
  }
}

void CMenu::InsertInto(HMENU popup) {
  if (items_.empty()) return;
  HMENU own = CreatePopupMenu();
  // Runs when this menu is nested in another one: the children fill a new popup, which hangs from
  // this menu's single record. Once attached, it is destroyed along with the parent popup.
  for (auto& child : children_) child->InsertInto(own);
  Item_& item = *items_.front();
  item.info.fMask |= MIIM_SUBMENU;
  item.info.hSubMenu = own;
  item.info.dwTypeData = item.text.data();
  InsertMenuItemW(popup, UINT(GetMenuItemCount(popup)), TRUE, &item.info);
}

bool CMenu::OnMenuCommand(WORD id) {
  for (auto& child : children_)
    if (child->OnMenuCommand(id)) return true;
  return false;
}

bool CMenu::TrackPopup(POINT screen) {
  HMENU popup = CreatePopupMenu();
  if (!popup) return false;
  // At the top level only the children are shown; the menu's own record serves nested menus.
  for (auto& child : children_) child->InsertInto(popup);
  // TPM_RETURNCMD makes the call return the picked id instead of sending a command. 0 stands for
  // no pick, so ids have to start at 1 or higher.
  const BOOL picked =
      TrackPopupMenu(popup, TPM_NONOTIFY | TPM_RETURNCMD, screen.x, screen.y, 0, dialog_, nullptr);
  DestroyMenu(popup);
  if (picked <= 0) return false;
  return OnMenuCommand(WORD(picked));
}

bool CMenu::ShowBelow(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  // Only a menu without a text of its own is widened to the window, and only in its first child
  // that has records. This must precede TrackPopup, which inserts the texts.
  if (text_.empty())
    for (auto& child : children_)
      if (child->PadToWidth(window, rect.right - rect.left)) break;
  return TrackPopup(POINT{rect.left, rect.bottom});
}

// The context menu.

void CContextMenu::CreateChildren() {
  std::vector<std::string> names;
  if (!data_->EnumLayout(name_, &names, true)) return;
  // Only a separator directly after another is left out here. Unlike in CMenu, one at the start or
  // the end stays.
  bool lastWasSeparator = false;
  for (const std::string& name : names) {
    std::unique_ptr<CMenuEntry> child;
    switch (data_->GetLayoutTypeID(name)) {
      case 27: {
        std::string feature;
        data_->GetFeature(name, &feature);
        if (feature == "Help" || feature == "ContextHelp")
          child = std::make_unique<CMenuActionHelp>(context_, data_, dialog_, name, nextId_, topic_);
        else if (feature == "OpenVersions")
          child = std::make_unique<CMenuAction_OpenVersions>(context_, data_, dialog_, name, nextId_);
        else
          child = std::make_unique<CMenuAction>(context_, data_, dialog_, name, nextId_);
        break;
      }
      case 28:
        if (!lastWasSeparator) child = std::make_unique<CMenuSeparator>(context_, data_, dialog_, name, nextId_);
        break;
      default: break;
    }
    if (!child) continue;
    lastWasSeparator = dynamic_cast<CMenuSeparator*>(child.get()) != nullptr;
    // These children are made directly, so they are built here, and before GetNextCommandId, whose
    // result grows with their records.
    child->Build();
    nextId_ = child->GetNextCommandId();
    AddChild(std::move(child));
  }
}

std::u16string CMenuAction_OpenVersions::BuildTitleText() {
  // CMenuAction::BuildText may have set string 4 just before it asks for the text, so the id is
  // reset at this late point.
  SetTitleStringId(0);
  return CMenuAction::BuildTitleText();
}

bool CMenuActionHelp::OnMenuCommand(WORD id) {
  if (!InRange(id)) return false;
  std::u16string file;
  if (context_) context_->GetHelpFile(&file);
  if (!topic_.empty()) CallHtmlHelp(GetDesktopWindow(), file + u"::" + velwin::ToUtf16(topic_), HH_DISPLAY_TOPIC, 0);
  // A pick in range counts as handled even when the topic is empty and no help is shown.
  return true;
}

// The option entry.

std::u16string CMenuItems::GetItemText(unsigned option) { return info_->GetOptionDisplayName(option); }

void CMenuItems::BuildText() {
  // A feature that is not current has no items.
  if (!info_ || GetDisplayState() == kDisplayHidden) return;
  const bool permission = !context_ || context_->Permission();
  const bool disabled = GetState() == kDisplayDisabled;
  for (unsigned i = 0; i < info_->GetOptionCount(); ++i) {
    const DisplayState optionState = info_->GetOptionState(i);
    // A hidden option takes no id, so list and option indexes can differ: with option 1 of three
    // hidden, option 2 has list index 1. OnMenuCommand converts back through
    // ListIndexToOptionIndex.
    if (optionState == kDisplayHidden) continue;
    // The current option stays checked even without permission, while the others turn grey. A
    // disabled feature adds grey to each item, so the current one is then both checked and grey.
    const DisplayState state = i == info_->GetCurrentIndex() ? 7 : permission ? optionState : kDisplayDisabled;
    UINT menuState = MenuStateFromDisplayState(state);
    if (disabled) menuState |= MFS_GRAYED;
    AddMenuItem(kMenuItemMask, MFT_STRING, menuState, WithAccessKey(GetItemText(i)));
    if (HasSeparatorAfter(i)) AddMenuItem(kMenuItemMask, MFT_SEPARATOR, 0, std::u16string());
  }
}

bool CMenuItems::OnMenuCommand(WORD id) {
  if (!InRange(id) || !info_) return false;
  const unsigned list = IndexFromCommandId(id);
  std::u16string strings;
  data_->GetDefaultResourceDlls("String", &strings);
  CCstMessageCreator creator(data_, strings, dialog_);
  info_->SelectByListIndex(&creator, list);
  // The action runs when the picked option is set now (also when it was
  // already), never when the constraint handler refused it.
  const unsigned option = info_->ListIndexToOptionIndex(list);
  if (IsFeatureOptionEqual(data_, GetFeatureName(), info_->GetOptionKeyword(option))) RunOptionAction(option);
  return true;
}

// The action entry.

void CMenuAction::BuildText() {
  if (GetDisplayState() == kDisplayHidden) return;
  if (HasOpenAction()) SetTitleStringId(4);
  AddMenuItem(kMenuItemMask, MFT_STRING, ApplyDisplayState(), WithAccessKey(GetItemText()));
}

bool CMenuAction::OnMenuCommand(WORD id) {
  if (!InRange(id)) return false;
  std::vector<std::string> action;
  // The first value names the command and the second its target, hence the size test before either
  // is read. The pick is handled even if no dialog opens.
  if (SUCCEEDED(data_->GetFeatureAttribute(GetFeatureName(), "*Action:", &action)) && action.size() > 1 &&
      action[0] == "OpenDialog")
    OpenDialogByName(action[1]);
  return true;
}

void ShowMenuBelow(CSystemUIInfo* context, IDataMgr* data, HWND dialog, const std::string& name, HWND below) {
  CCtrCreator creator(context, data);
  std::unique_ptr<CMenuEntry> entry = creator.CreateMenuEntry(dialog, 26, name, 1);
  // A failed creation or an entry that is not a CMenu gives null here, and nothing is shown. The
  // entry lives until the function ends, after the pick was handled.
  if (auto* menu = dynamic_cast<CMenu*>(entry.get())) menu->ShowBelow(below);
}

}  // namespace Qvpf
