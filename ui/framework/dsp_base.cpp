// The display hosts' base: construction from the layout item, the
// controls, message routing, the refresh cycle and the loops over the
// controls.
#include "dsp_base.h"

#include "ctr_creator.h"
#include "html_help_call.h"
#include "procedure_guard.h"
#include "velwin/dialog.h"

namespace Qvpf {

void CDspBase::ShowPendingMessages() {
  for (const auto& message : pending_) message->Show();
  ClearPendingMessages();
}

bool CDspBase::IsToolTipEnabled() {
  std::string value;
  return FAILED(data_->GetOption("pfsst_UseToolTip", &value)) || value != "Off";
}

CDspBasic::CDspBasic(CSystemUIInfo* context, IDataMgr* data, std::string layoutName, bool permission)
    : CDspBase(context, data, std::move(layoutName), permission) {
  std::u16string module;
  data_->GetResource(layoutName_, "Resource", &module, &resourceId_);
  UINT nameId = 0;
  if (data_->GetResource(layoutName_, "Name", &module, &nameId) && !data_->LoadString(module, nameId, &title_))
    title_.clear();
  data_->GetLayoutAttrID(&helpTopic_, "*HelpTopic:", layoutName_);
}

CDspBasic::~CDspBasic() {
  // In list order; the tooltip window goes with the host window.
  for (auto& control : controls_) control.reset();
  controls_.clear();
  pending_.clear();
}

void CDspBasic::AddControl(std::unique_ptr<CCtrlBase> control) {
  CToolTip* tip = control->UsesToolTip() ? &tooltip_ : nullptr;
  if (control->Initialize(tip)) controls_.push_back(std::move(control));
}

void CDspBasic::CreateControls() {
  std::vector<std::string> names;
  data_->EnumLayout(layoutName_, &names, true);
  CCtrCreator creator(context_, data_);
  for (const auto& name : names)
    if (auto control = creator.CreateControl(name, window_, layoutName_, controlContext_)) AddControl(std::move(control));
}

LRESULT DispatchToHost(CDspBasic* initHost, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CDspBasic* host = initHost;
  if (message == WM_INITDIALOG) {
    if (host) host->AttachWindow(window);
  } else {
    host = reinterpret_cast<CDspBasic*>(GetWindowLongPtrW(window, DWLP_USER));
  }
  if (!host) return 0;
  CMsgInfo record(message, wParam, lParam, window);
  return GuardProcedure(message, [&] { return host->DispatchMessage(&record); });
}

void CDspBasic::AttachWindow(HWND window) {
  window_ = window;
  SetWindowLongPtrW(window, DWLP_USER, reinterpret_cast<LONG_PTR>(this));
  tooltip_.Create(window, 256);
}

LRESULT CDspBasic::DispatchMessage(CMsgInfo* record) {
  switch (record->message) {
    case WM_DESTROY: return OnDestroy(record);
    case WM_DRAWITEM: return OnDrawItem(record);
    case WM_NOTIFY: return OnNotify(record);
    case WM_HELP: return OnHelp(record);
    case WM_CONTEXTMENU: return OnContextMenu(record);
    case WM_COMMAND: OnCommand(record); return 0;
    case WM_HSCROLL: OnHScroll(record); return 0;
    case WM_CTLCOLORSTATIC: return OnCtlColorStatic(record);
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED:
    case UIM_REFRESH: return OnUpdateRequest(record);
    case UIM_STOREHOTKEYS: StoreHotKeys(); return 0;
    default: return 0;
  }
}

LRESULT CDspBasic::OnNotify(CMsgInfo* record) {
  const auto* header = reinterpret_cast<const NMHDR*>(record->lParam);
  if (!header) return 0;
  switch (header->code) {
    case DTN_DATETIMECHANGE: return OnDateTimeChange(record);
    case UDN_DELTAPOS: return OnDeltaPos(record);
    case TTN_GETDISPINFOW: return OnGetToolTipText(record);
    case LVN_KEYDOWN: return OnListKeyDown(record);
    case LVN_ITEMCHANGED: return OnItemChanged(record);
    case NM_DBLCLK: return OnDblClk(record);
    case NM_CLICK: return OnClick(record);
    default: return 0;
  }
}

namespace {

// The handlers that pass a message to the control it concerns.
template <typename Call>
LRESULT Route(CDspBasic* host, CMsgInfo* record, Call call) {
  CCtrlBase* control = host->FindControlByMessage(record);
  return control ? call(*control) : 0;
}

}  // namespace

LRESULT CDspBasic::OnDrawItem(CMsgInfo* r) {
  return Route(this, r, [&](CCtrlBase& c) { return c.OnDrawItem(reinterpret_cast<const void*>(r->lParam)); });
}
LRESULT CDspBasic::OnCommand(CMsgInfo* r) { return Route(this, r, [&](CCtrlBase& c) { return c.OnCommand(r); }); }
LRESULT CDspBasic::OnHScroll(CMsgInfo* r) { return Route(this, r, [&](CCtrlBase& c) { return c.OnHScroll(r); }); }
LRESULT CDspBasic::OnDateTimeChange(CMsgInfo* r) {
  return Route(this, r, [&](CCtrlBase& c) { return c.OnDateTimeChange(r); });
}
LRESULT CDspBasic::OnDeltaPos(CMsgInfo* r) { return Route(this, r, [&](CCtrlBase& c) { return c.OnDeltaPos(r); }); }
LRESULT CDspBasic::OnClick(CMsgInfo* r) { return Route(this, r, [&](CCtrlBase& c) { return c.OnClick(r); }); }
LRESULT CDspBasic::OnDblClk(CMsgInfo* r) { return Route(this, r, [&](CCtrlBase& c) { return c.OnDblClk(r); }); }
LRESULT CDspBasic::OnItemChanged(CMsgInfo* r) {
  return Route(this, r, [&](CCtrlBase& c) { return c.OnItemChanged(r); });
}
LRESULT CDspBasic::OnListKeyDown(CMsgInfo* r) {
  return Route(this, r, [&](CCtrlBase& c) { return c.OnListKeyDown(r); });
}
LRESULT CDspBasic::OnGetToolTipText(CMsgInfo* r) {
  return Route(this, r, [&](CCtrlBase& c) { return c.OnGetToolTipText(r); });
}
LRESULT CDspBasic::OnCtlColorStatic(CMsgInfo* r) {
  return Route(this, r, [&](CCtrlBase& c) { return c.OnCtlColorStatic(r); });
}

LRESULT CDspBasic::OnContextMenu(CMsgInfo* record) {
  // A right click on a title label reaches the label's control.
  CCtrlBase* control = FindControlByMessage(record);
  if (!control) control = FindControlByTitleWindow(record);
  return control ? control->OnContextMenu(record) : 0;
}

LRESULT CDspBasic::OnHelp(CMsgInfo* record) {
  // F1 over a title label reaches the label's control.
  CCtrlBase* control = FindControlByMessage(record);
  if (!control) control = FindControlByTitleWindow(record);
  return control ? control->OnHelp(record) : 0;
}

CCtrlBase* CDspBasic::FindControlByMessage(CMsgInfo* record) {
  int id = 0;
  switch (record->message) {
    case WM_DRAWITEM: id = int(record->wParam); break;
    case WM_NOTIFY:
      if (const auto* header = reinterpret_cast<const NMHDR*>(record->lParam)) id = int(header->idFrom);
      break;
    case WM_COMMAND: id = LOWORD(record->wParam); break;
    default: break;
  }
  const HWND window = record->GetTargetWindow();
  for (const auto& control : controls_)
    if ((window && control->IsMyWindow(window)) || (id != 0 && control->IsMyId(id))) return control.get();
  return nullptr;
}

CCtrlBase* CDspBasic::FindControlByTitleWindow(CMsgInfo* record) {
  const HWND window = record->GetTargetWindow();
  for (const auto& control : controls_)
    if (control->IsMyTitle(window)) return control.get();
  return nullptr;
}

LRESULT CDspBasic::OnUpdateRequest(CMsgInfo* record) {
  data_->RefreshFeaturesInfo();
  LRESULT answer = 0;
  for (const auto& control : controls_) answer |= control->Refresh(record);
  return answer;
}

LRESULT CDspBasic::StoreHotKeys() {
  std::string table;
  for (const auto& control : controls_) {
    std::string keys;
    control->GetHotKeys(&keys);
    table += keys;
  }
  data_->SetOption("HotKeyTable", table);
  return 1;
}

LRESULT CDspBasic::SetInitialFocus(CMsgInfo* record) {
  for (const auto& control : controls_) control->OnActivate(record);
  if (initialFocus_.empty()) return 1;
  std::u16string module;
  UINT id = 0;
  if (!data_->GetResource(initialFocus_, "Resource", &module, &id) || id == 0) return 1;
  SetFocus(GetDlgItem(window_, int(id)));
  return 0;
}

bool CDspBasic::ValidateAll() {
  for (const auto& control : controls_)
    if (!control->Validate()) return false;
  return true;
}

bool CDspBasic::LeaveControls(CMsgInfo* record) {
  for (const auto& control : controls_) control->OnLeave(record);
  return true;
}

LRESULT CDspBasic::OnDestroy(CMsgInfo*) {
  std::u16string file;
  if (context_) context_->GetHelpFile(&file);
  static const char16_t kMain[] = u"main";
  if (CallHtmlHelp(GetDesktopWindow(), file, HH_GET_WIN_HANDLE, reinterpret_cast<DWORD_PTR>(kMain)))
    CallHtmlHelp(nullptr, std::u16string(), HH_CLOSE_ALL, 0);
  return 0;
}

}  // namespace Qvpf
