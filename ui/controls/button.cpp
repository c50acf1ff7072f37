// The push button: its click by the feature's action, its caption, its
// state without permission, help, and the mouse protocol with edit boxes.
#include "button.h"

#include "ctr_creator.h"
#include "default_command.h"
#include "dsp_creator.h"
#include "html_help_call.h"
#include "menu_entry.h"
#include "ui_command.h"
#include "user_data_subclass.h"
#include "velwin/icon.h"
#include "velwin/htmlhelp.h"
#include "velwin/utf.h"

namespace Qvpf {

CButton::CButton(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, std::string page)
    : CCtrlBase(context, data, dialog, std::move(name), 0), page_(std::move(page)) {}

// The window was handed a pointer to this object in SubclassButton, so it is given back before the
// object goes away.
CButton::~CButton() { GiveBackWindow(window_, previous_); }

// Without a context the button counts as part of the document properties.
int CButton::SheetOrigin() { return context_ ? context_->UiKind() : CSystemUIInfo::kDocumentProperties; }

bool CButton::IsDefaultOrCancelButton() {
  const std::string feature = GetFeatureName();
  return feature == "Defaults" || feature == "Cancel" || feature == "DefaultAll";
}

LRESULT CButton::OnCommand(CMsgInfo* record) {
  if (GetFeatureName() == "Help") {
    ShowHelp();
    SetFocus(window_);
    return 0;
  }
  std::vector<std::string> action;
  // A feature without a readable action ends here: the focus does not move and no refresh is
  // requested.
  if (FAILED(data_->GetFeatureAttribute(GetFeatureName(), "*Action:", &action))) return 1;
  const std::string verb = action.empty() ? std::string() : action[0];
  if (verb == "OpenMenu" && action.size() > 1) {
    OpenMenu(action[1]);
    SetFocus(window_);
  } else if (verb == "OpenDialog" && action.size() > 1) {
    OpenDialog(action[1]);
    SetFocus(window_);
  } else if (verb == "Default") {
    // Here the focus moves first, so a control that loses it is notified before the defaults are
    // restored. The other branches with work to do move it afterwards.
    SetFocus(window_);
    RestoreDefault();
  } else if (verb == "DefaultAll") {
    RestoreDefaultAll();
    SetFocus(window_);
  } else {
    // Also reached by OpenMenu or OpenDialog without a second value; the click then just takes the
    // focus and requests a refresh.
    SetFocus(window_);
  }
  if (record) record->PostRefreshRequest();
  return 1;
}

void CButton::ApplyChangeFlags(unsigned flags, bool) {
  if (flags & kChangeRebound) UpdateTitle();
  UpdateValue();
  SubclassButton();
}

std::u16string CButton::BuildTitleText() {
  // The id is set on each call, back to 0 where 4 does not apply, because an earlier call may have
  // left the other value.
  SetTitleStringId(HasOpenAction() && GetFeatureName() != "OpenVersions" ? 4 : 0);
  return CCtrlBase::BuildTitleText();
}

std::u16string CButton::BuildBrowseButtonTitle() {
  SetTitleStringId(4);
  // Calls the base directly, since CButton::BuildTitleText would set the id again and could
  // replace the 4 with 0.
  return CCtrlBase::BuildTitleText();
}

DisplayState CButton::AdjustStateForPermission(DisplayState state) {
  const std::string feature = GetFeatureName();
  // These buttons keep their state without permission, so the user can still leave the dialog,
  // read help or open what lies behind the button.
  if (feature == "OK" || feature == "Cancel" || feature == "Help" || HasOpenAction()) return state;
  return CCtrlBase::AdjustStateForPermission(state);
}

void CButton::OpenMenu(const std::string& name) { ShowMenuBelow(context_, data_, dialog_, name, window_); }

void CButton::OpenDialog(const std::string& name) {
  std::vector<std::string> action;
  // An action of exactly three values asks for a property sheet. If the named dialog turns out to
  // be no sheet, control falls through to OpenDialogByName.
  if (SUCCEEDED(data_->GetFeatureAttribute(GetFeatureName(), "*Action:", &action)) && action.size() == 3) {
    CDspCreator creator;
    std::unique_ptr<CDspBase> host = creator.CreateDialog(context_, data_, context_ && context_->Permission(), name);
    if (auto* sheet = dynamic_cast<CDspPropSheet*>(host.get())) {
      sheet->SetParentWindow(dialog_);
      // The sheet belongs to host, which destroys it on return, so it must not be used after this
      // command.
      CUICmd_OpenPropSheet(sheet, data_, GetFeatureName()).Execute();
      return;
    }
  }
  // A dialog with a command of its own (what its Cancel puts right) gets
  // it whether a button or an option opens it.
  OpenDialogByName(name);
}

int CButton::RestoreDefault() { return CUICmd_Default(data_, SheetOrigin(), 0, page_).Execute(); }

int CButton::RestoreDefaultFuncID1646() { return CUICmd_Default_FuncID1646(data_, SheetOrigin(), 0, page_).Execute(); }

int CButton::RestoreDefaultAll() { return CUICmd_DefaultAll(data_, SheetOrigin(), 1).Execute(); }

void CButton::ShowHelp() {
  std::string down;
  if (SUCCEEDED(data_->GetOption("IsHelpHotKeyDown", &down)) && down == "True") {
    // The mark is used up by this click: no help is shown now, but the next click shows it unless
    // the mark is set again.
    data_->SetOption("IsHelpHotKeyDown", "False");
    SetFocus(window_);
    return;
  }
  std::u16string file;
  if (context_) context_->GetHelpFile(&file);
  std::string topic;
  // The topic comes from the page, not from the button's own feature; without one, nothing opens.
  data_->GetLayoutAttrID(&topic, "*HelpTopic:", page_);
  if (!topic.empty()) CallHtmlHelp(GetDesktopWindow(), file + u"::" + velwin::ToUtf16(topic), HH_DISPLAY_TOPIC, 0);
}

void CButton::SubclassButton() { TakeOverWindow(window_, this, &ButtonSubclassProc, &previous_); }

LRESULT CALLBACK CButton::ButtonSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return UserDataProc<CButton, &CButton::ButtonWindowProc>(window, message, wParam, lParam);
}

LRESULT CButton::ButtonWindowProc(CMsgInfo* record) {
  switch (record->message) {
    case WM_LBUTTONDOWN:
      // Set before the previous procedure runs below. That procedure moves the focus to the
      // button, so code reacting to an edit box losing it already finds "True".
      if (IsDefaultOrCancelButton()) data_->SetOption("IsDefultCancelBtnDown", "True");
      break;
    case UIM_DEFERVALIDATION:
      // Holds the control id of an edit box, which the release below puts into a WM_COMMAND.
      pendingEdit_ = int(static_cast<DWORD>(record->lParam));
      return 1;
    case WM_LBUTTONUP: {
      if (IsDefaultOrCancelButton()) data_->SetOption("IsDefultCancelBtnDown", "False");
      // The casts keep the sign. A release 5 pixels left of the button arrives as 65531 and
      // becomes -5, which counts as outside.
      const int x = short(LOWORD(record->lParam)), y = short(HIWORD(record->lParam));
      RECT client{};
      GetClientRect(window_, &client);
      const bool outside = x < 0 || y < 0 || x >= client.right || y >= client.bottom;
      if (outside && pendingEdit_ != 0) {
        // Released outside, the button sends no click, so the dialog gets the edit box's
        // EN_KILLFOCUS now. It is posted, and so handled only after this message; clearing the id
        // prevents a second one.
        PostMessageW(dialog_, WM_COMMAND, MAKEWPARAM(pendingEdit_, EN_KILLFOCUS), 0);
        pendingEdit_ = 0;
      }
      break;
    }
    default: break;
  }
  return CallWindowProcW(previous_, window_, record->message, record->wParam, record->lParam);
}

CButtonSummary::CButtonSummary(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                               std::string page, std::string anchor)
    : CButton(context, data, dialog, std::move(name), std::move(page)), anchor_(std::move(anchor)) {}

LRESULT CButtonSummary::OnActivate(CMsgInfo* record) {
  std::u16string layouts;
  data_->GetDefaultResourceDlls("Layout", &layouts);
  HMODULE module = data_->FindModule(layouts, kFaceIcon, RT_GROUP_ICON, 0);
  // A missing icon leaves the face without a picture.
  HANDLE icon =
      module ? LoadImageW(module, MAKEINTRESOURCEW(kFaceIcon), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED) : nullptr;
  // The icon is loaded as shared, so the system owns it and nothing here destroys it.
  SendMessageW(window_, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
  return Refresh(record);
}

void CButtonSummary::OpenMenu(const std::string& name) {
  std::u16string module;
  UINT id = 0;
  // The menu drops below the anchor's window, or below the button itself when the anchor has no
  // resource or no window in this dialog.
  HWND anchor = data_->GetResource(anchor_, "Resource", &module, &id) ? GetDlgItem(dialog_, int(id)) : nullptr;
  ShowMenuBelow(context_, data_, dialog_, name, anchor ? anchor : window_);
}

namespace {

// The caption with the model's string 4, whatever the action.
std::u16string OpeningTitle(CCtrlBase* button) {
  button->SetTitleStringId(4);
  // The qualified call matters: a virtual one would come back through CButton_DOT::BuildTitleText
  // and never end.
  return button->CCtrlBase::BuildTitleText();
}

}  // namespace

std::u16string CButton_DOT::BuildTitleText() { return OpeningTitle(this); }

bool IsFeatureOptionEqual(IDataMgr* data, const std::string& feature, const std::string& option) {
  std::string current;
  // A feature that cannot be read equals no option, not even an empty one.
  return SUCCEEDED(data->GetOption(feature, &current)) && current == option;
}

}  // namespace Qvpf
