// The advanced tab's buttons below the tree and the page's messages.
#include "advanced_tab_sub_class.h"

#include <algorithm>

#include "description/query/feature_queries.h"
#include "description/text/text_helpers.h"
#include "menu_entry.h"
#include "msg_info.h"
#include "printer_status.h"
#include "system_ui_info.h"
#include "velwin/dialog.h"
#include "velwin/gdi.h"
#include "velwin/paint.h"
#include "velwin/prsht.h"

namespace Qvpf {
namespace {

// Puts a row of buttons under the advanced tree, runs their commands and shows the tree's context
// menu. CreateButtons measures the page and has AddButton make each window with its control; the
// map keyed by window handle then owns the controls. WindowProc looks up the handle in a message
// there to tell the tab's own buttons from everything else, which goes on to the base class. The
// web page button depends on two options together, tested both when the row is made and when the
// button is pressed. The configuration tab shares just the context menu.
bool WebPageDevice(IDataMgr* data) {
  return IsFeatureCurrentOption(data, "pfsst_DevicePF", "Selvor") && IsFeatureCurrentOption(data, "pfsst_OEM", "Tunmo");
}

}  // namespace

CButton_Advanced::CButton_Advanced(CSystemUIInfo* context, IDataMgr* data, HWND page, std::string name,
                                   std::string pageLayout, HWND window, int id)
    : CButton(context, data, page, std::move(name), std::move(pageLayout)) {
  window_ = window;
  itemId_ = id;
  titleWindow_ = window;
  titleId_ = id;
}

int CButton_Advanced::RestoreDefault() {
  std::string pdl;
  // A language that cannot be read is treated like any other than these two and takes the ordinary
  // reset.
  if (FAILED(data_->GetOption("PDLKind", &pdl)) || (pdl != "PS" && pdl != "PCL")) return CButton::RestoreDefault();
  return CButton::RestoreDefaultFuncID1646();
}

CAdvancedTabSubClass::CAdvancedTabSubClass(std::string layoutName, IDataMgr* data, CSystemUIInfo* context, HWND page)
    : CTreeTabSubClass(context, data, std::move(layoutName)), page_(page) {}

CAdvancedTabSubClass::~CAdvancedTabSubClass() {
  // The control goes first, while the window it refers to still exists.
  for (auto& [window, button] : buttons_) {
    button.reset();
    DestroyWindow(window);
  }
}

std::u16string CAdvancedTabSubClass::Caption(const std::string& name, const std::string& feature) {
  std::u16string text;
  data_->GetFeatureDisplayName(feature, &text);
  return SelectMessageVariant(name, text);
}

CButton_Advanced* CAdvancedTabSubClass::AddButton(const std::string& name, int x, int y, int width, int height,
                                                  int id) {
  // The style keeps the page from getting WM_PARENTNOTIFY when the button is made or destroyed.
  // For a child window the menu argument carries the control id.
  HWND window = CreateWindowExW(WS_EX_NOPARENTNOTIFY, u"Button", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, x, y, width,
                                height, page_, reinterpret_cast<HMENU>(INT_PTR(id)), nullptr, nullptr);
  if (!window) return nullptr;
  // A new control starts with the system font; with the page's font the caption takes the width
  // that was measured for it.
  SendMessageW(window, WM_SETFONT, SendMessageW(page_, WM_GETFONT, 0, 0), FALSE);
  auto button = std::make_unique<CButton_Advanced>(context_, data_, page_, name, layoutName_, window, id);
  CButton_Advanced* made = button.get();
  // The map owns the control from here on, and the returned pointer is valid as long as its entry
  // keeps it.
  buttons_[window] = std::move(button);
  return made;
}

void CAdvancedTabSubClass::CreateButtons() {
  // Sizes in dialog units of the page.
  RECT minimum{7, 7, 85, 14};
  MapDialogRect(page_, &minimum);
  const int minWidth = minimum.right, height = minimum.bottom;
  // Mapping 1000 units at once gives a scale with little rounding error. At 1750 pixels per 1000
  // units, a page 441 pixels wide counts as 252 units, and px(7) gives 12. A scale of zero must
  // stop here, because it divides below.
  RECT thousand{0, 0, 1000, 1000};
  MapDialogRect(page_, &thousand);
  if (thousand.right <= 0 || thousand.bottom <= 0) return;
  RECT client;
  GetClientRect(page_, &client);
  const int pageWidth = int((client.right * 1000L + thousand.right / 2) / thousand.right);
  const int pageHeight = int((client.bottom * 1000L + thousand.bottom / 2) / thousand.bottom);
  auto px = [&](int x) { return int((long(x) * thousand.right + 500) / 1000); };
  auto py = [&](int y) { return int((long(y) * thousand.bottom + 500) / 1000); };
  int id = 0;
  // New ids start above the highest one on the page, so they cannot clash with the sheet's
  // controls.
  for (HWND c = ::GetWindow(page_, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) id = std::max(id, GetDlgCtrlID(c));
  // DT_CALCRECT measures without drawing. The old font must be selected back before the device
  // context is released.
  auto textWidth = [&](const std::u16string& text) {
    HDC dc = GetDC(page_);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(page_, WM_GETFONT, 0, 0)));
    RECT r{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), int(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(page_, dc);
    return int(r.right - r.left);
  };
  // A button 14 units high leaves 7 free beneath it; the tab's resizing of the tree keeps these 21
  // units clear.
  const int top = py(pageHeight - 21);
  std::vector<CButton_Advanced*> made;
  {
    const std::u16string caption = Caption("BTN_T007_Versions", "OpenVersions");
    const int width = std::max(minWidth, textWidth(caption));
    if (auto* b = AddButton("BTN_T007_Versions", px(7), top, width, height, ++id)) {
      SetWindowTextW(b->GetWindow(), caption.c_str());
      made.push_back(b);
    }
  }
  std::vector<std::string> children;
  data_->EnumLayout(layoutName_, &children, true);
  if (std::find(children.begin(), children.end(), "BTN_T007_InvokeEWS") != children.end() && WebPageDevice(data_)) {
    const std::u16string caption = Caption("BTN_T007_InvokeEWS", "InvokeEWS");
    const int width = std::max(minWidth, textWidth(caption));
    // The right edge is fixed 4 units before Defaults, so a longer caption grows to the left. On a
    // page of 400 units it ends at 215 and Defaults starts at 219.
    if (auto* b = AddButton("BTN_T007_InvokeEWS", px(pageWidth - 185) - width, top, width, height, ++id)) {
      SetWindowTextW(b->GetWindow(), caption.c_str());
      made.push_back(b);
    }
  }
  // On a page narrower than the buttons need, the three share the row
  // evenly instead of overlapping.
  int defaultsX = pageWidth - 181, helpX = pageWidth - 92, width = 85;
  // True below 277 units. At 252 the width is (252 - 14 - 8) / 3 = 76, Defaults starts at 87 and
  // Help at 167, ending at 243, inside the margin of 7.
  if (7 + 85 + 4 > defaultsX) {
    width = (pageWidth - 7 - 7 - 2 * 4) / 3;
    defaultsX = 7 + width + 4;
    helpX = defaultsX + width + 4;
    if (!made.empty()) SetWindowPos(made[0]->GetWindow(), nullptr, 0, 0, px(width), height,
                                    SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  const int buttonWidth = width == 85 ? minWidth : px(width);
  if (auto* b = AddButton("BTN_T007_Defaults", px(defaultsX), top, buttonWidth, height, ++id)) made.push_back(b);
  if (auto* b = AddButton("BTN_T007_Help", px(helpX), top, buttonWidth, height, ++id)) made.push_back(b);
  // Runs once the whole row exists; a control that fails to initialize is not refreshed. Disabling
  // Defaults has to follow this loop, so that a refresh cannot undo it. A missing context counts
  // as no permission.
  for (CButton_Advanced* b : made) {
    if (!b->Initialize(nullptr)) continue;
    CMsgInfo empty(0, 0, 0, page_);
    b->Refresh(&empty);
  }
  // Without permission the tab's Defaults stays unusable.
  if (!context_ || !context_->Permission())
    for (CButton_Advanced* b : made)
      if (b->GetName() == "BTN_T007_Defaults") EnableWindow(b->GetWindow(), FALSE);
}

LRESULT CAdvancedTabSubClass::OnCommand(CButton_Advanced* button, CMsgInfo* record) {
  // A temporary status control does the work here instead of the stored one, and the focus then
  // returns to the pressed button.
  if (button->GetName() == "BTN_T007_InvokeEWS" && WebPageDevice(data_)) {
    CButton_PrinterStatus status(context_, data_, page_, button->GetName(), layoutName_);
    status.Initialize(nullptr);
    const LRESULT result = status.OnCommand(record);
    SetFocus(button->GetWindow());
    return result;
  }
  const LRESULT result = button->OnCommand(record);
  if (button->GetFeatureName() == "Defaults") {
    // Every item reads its feature again.
    NMHDR notice{page_, UINT_PTR(GetDlgCtrlID(page_)), UINT(PSN_SETACTIVE)};
    // Sent rather than posted: the notice lives on the stack, and the page has dealt with it
    // before the command returns.
    SendMessageW(page_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
  }
  return result;
}

void ShowAdvancedContextMenu(CSystemUIInfo* context, IDataMgr* data, HWND window, const std::string& layoutName,
                             LPARAM position) {
  std::string topic;
  data->GetLayoutAttrID(&topic, "*HelpTopic:", layoutName);
  try {
    // The result is not used; when the description lacks the menu, the exception leaves before
    // anything is built.
    data->GetLayoutTypeID("MN_AdvancedContextMenu");
    CContextMenu menu(context, data, window, "MN_AdvancedContextMenu", 1, topic);
    menu.Build();
    // The casts to short keep the sign: on a monitor left of the primary one, 0xFFF6 must read as
    // -10, not 65526.
    menu.TrackPopup(POINT{short(LOWORD(position)), short(HIWORD(position))});
  } catch (const std::invalid_argument&) {
    // A description without the menu shows none.
  }
}

CAdvancedConfigurationTabSubClass::CAdvancedConfigurationTabSubClass(std::string layoutName, IDataMgr* data,
                                                                     CSystemUIInfo* context)
    : CTreeTabSubClass(context, data, std::move(layoutName)) {}

LRESULT CAdvancedConfigurationTabSubClass::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CONTEXTMENU) {
    ShowAdvancedContextMenu(context_, data_, window, layoutName_, lParam);
    return 1;
  }
  return CTreeTabSubClass::WindowProc(window, message, wParam, lParam);
}

LRESULT CAdvancedTabSubClass::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CMsgInfo record(message, wParam, lParam, window);
  if (message == WM_CONTEXTMENU) {
    // A click on one of the tab's buttons goes to its control and afterwards still to the base
    // class; a click elsewhere ends with the tab's menu.
    auto it = buttons_.find(record.GetTargetWindow());
    if (it == buttons_.end()) {
      ShowAdvancedContextMenu(context_, data_, window, layoutName_, lParam);
      return 1;
    }
    it->second->OnContextMenu(&record);
  } else if (message == WM_COMMAND) {
    // For a control's command lParam is its window handle. Menu and accelerator commands carry
    // zero, which is never a key in the map, so they reach the base class.
    auto it = buttons_.find(reinterpret_cast<HWND>(lParam));
    if (it != buttons_.end()) return OnCommand(it->second.get(), &record);
  }
  return CTreeTabSubClass::WindowProc(window, message, wParam, lParam);
}

}  // namespace Qvpf
