// The control base: windows and ids from the layout, the display info,
// display states on the windows, the refresh and help.
#include "ctrl_base.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "dsp_creator.h"
#include "html_help_call.h"
#include "menu_entry.h"
#include "ui_command.h"
#include "velwin/dialog.h"
#include "velwin/paint.h"
#include "velwin/utf.h"

namespace Qvpf {

std::atomic<long> CCtrlBase::liveControls_{0};

namespace {

// The bold title font lives while controls do. Two sheets on two threads
// create and delete it, so both happen under this lock.
std::mutex g_fontLock;
HFONT g_titleFont = nullptr;

HWND ItemWindow(HWND dialog, IDataMgr* data, const std::string& name, const char* attribute, int* id) {
  std::u16string module;
  UINT number = 0;
  data->GetResource(name, attribute, &module, &number);
  *id = int(number);
  return number && dialog ? GetDlgItem(dialog, int(number)) : nullptr;
}

}  // namespace

CCtrlBase::CCtrlBase(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, UINT titleStringId)
    : context_(context), data_(data), dialog_(dialog), name_(std::move(name)), titleStringId_(titleStringId) {
  window_ = ItemWindow(dialog_, data_, name_, "Resource", &itemId_);
  titleWindow_ = ItemWindow(dialog_, data_, name_, "Title", &titleId_);
  ++liveControls_;
}

CCtrlBase::~CCtrlBase() {
  info_.reset();
  if (--liveControls_ == 0) {
    std::lock_guard lock(g_fontLock);
    if (g_titleFont) DeleteObject(g_titleFont);
    g_titleFont = nullptr;
  }
}

HFONT CCtrlBase::SharedTitleFont() {
  std::lock_guard lock(g_fontLock);
  return g_titleFont;
}

bool CCtrlBase::Initialize(CToolTip* tooltip) {
  if (info_) return true;
  std::string feature;
  if (!data_->GetFeature(name_, &feature)) feature.clear();
  info_ = CreateDspInfo(data_, feature, nullptr);
  if (tooltip && window_) tooltip->AddTool(window_);
  if (!IsFeatureAvailable()) {
    SetDisplayState(kDisplayHidden, nullptr);
    return false;
  }
  return true;
}

bool CCtrlBase::IsFeatureAvailable() {
  std::vector<std::string> features;
  data_->EnumFeatures(&features);
  std::string feature;
  if (features.empty() || !data_->GetFeature(name_, &feature)) return false;
  return std::find(features.begin(), features.end(), feature) != features.end();
}

void CCtrlBase::SetDisplayState(DisplayState state, HWND window) {
  auto apply = [state](HWND w) {
    ShowWindow(w, state == kDisplayHidden ? SW_HIDE : SW_SHOW);
    EnableWindow(w, state != kDisplayHidden && state != kDisplayDisabled);
  };
  if (window) {
    apply(window);
    return;
  }
  if (window_) apply(window_);
  if (titleWindow_) apply(titleWindow_);
}

void CCtrlBase::RefreshDisplayState() { UpdateDisplayState(nullptr); }

void CCtrlBase::UpdateDisplayState(HWND window) { SetDisplayState(GetDisplayState(), window); }

DisplayState CCtrlBase::GetDisplayState() {
  DisplayState state = info_ ? info_->GetDisplayState() : 0;
  if (!context_ || !context_->Permission()) state = AdjustStateForPermission(state);
  if (!IsFeatureAvailable()) state = kDisplayHidden;
  return state;
}

DisplayState CCtrlBase::AdjustStateForPermission(DisplayState state) {
  if (state >= kDisplayDisabled) return state;
  if (!context_ || context_->UiKind() != CSystemUIInfo::kDeviceProperties) return kDisplayDisabled;
  // In the printer's sheet only settings kept outside its driver data stay
  // open to a user without permission.
  const std::string feature = GetFeatureName();
  std::vector<std::string> type, property;
  data_->GetFeatureAttribute(feature, "*OEMDataType:", &type);
  if (type.empty()) return kDisplayDisabled;
  if (type[0] == "EXTERNAL") return state;
  if (type[0] == "EXTERNAL_PRINTERDATA") {
    data_->GetFeatureAttribute(feature, "*FeatureProperty:", &property);
    if (!property.empty() && property[0] == "DEVICE_COMMUNICATION") return state;
  }
  return kDisplayDisabled;
}

LRESULT CCtrlBase::Refresh(CMsgInfo*) {
  if (!info_) return 0;
  const unsigned flags = GetChangeFlags();
  const bool indexChanged = info_->UpdateCurrentIndex();
  ApplyChangeFlags(flags, indexChanged);
  return 0;
}

unsigned CCtrlBase::GetChangeFlags() {
  if (!info_) return 0;
  unsigned flags = 0;
  if (RebindFeature()) flags |= kChangeRebound;
  if (info_->UpdateDisplayState()) flags |= kChangeDisplayState;
  if (info_->UpdateOptionStates()) flags |= kChangeOptionStates;
  return flags;
}

void CCtrlBase::ApplyChangeFlags(unsigned flags, bool indexChanged) {
  if (flags & kChangeRebound) UpdateTitle();
  if (flags || indexChanged) UpdateValue();
}

bool CCtrlBase::RebindFeature() {
  std::string feature;
  if (!data_->GetFeature(name_, &feature)) feature.clear();
  return info_ && info_->SetFeature(feature);
}

bool CCtrlBase::UsesToolTip() {
  std::string value;
  return FAILED(data_->GetOption("pfsst_UseToolTip", &value)) || value != "Off";
}

bool CCtrlBase::GetAction(std::string* out) {
  std::vector<std::string> values;
  if (FAILED(data_->GetFeatureAttribute(GetFeatureName(), "*Action:", &values))) return true;
  if (values.empty()) return false;
  *out = values[0];
  return true;
}

bool CCtrlBase::HasOpenAction() {
  std::string action;
  GetAction(&action);
  return action == "OpenDialog" || action == "OpenMenu";
}

bool CCtrlBase::TextFits(HWND window) {
  WCHAR text[257] = {};
  const int n = GetWindowTextW(window, text, 257);
  RECT measured{0, 0, 0, 0}, client{};
  HDC dc = GetDC(window);
  DrawTextW(dc, text, n, &measured, DT_CALCRECT);
  ReleaseDC(window, dc);
  GetClientRect(window, &client);
  return measured.right - measured.left < client.right - client.left;
}

void CCtrlBase::MoveByDialogUnits(SIZE offset, HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  POINT corner{r.left, r.top};
  ScreenToClient(dialog_, &corner);
  HDC dc = GetDC(dialog_);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(dialog_, dc);
  const int width = tm.tmAveCharWidth * dpi / 96, height = tm.tmHeight * dpi / 96;
  MoveWindow(window, corner.x - offset.cx * width / 4, corner.y - offset.cy * height / 8, r.right - r.left,
             r.bottom - r.top, TRUE);
}

void CCtrlBase::GetHelpTopic(std::string* out, CMsgInfo*) { data_->GetLayoutAttrID(out, "*HelpTopic:", name_); }

LRESULT CCtrlBase::OnContextMenu(CMsgInfo* record) {
  std::string topic;
  GetHelpTopic(&topic, record);
  if (topic.empty()) return 0;
  // A description without the context menu shows none, rather than letting
  // the layout's refusal of the name out of the window procedure.
  try {
    data_->GetLayoutTypeID("MN_ContextMenu");
  } catch (const std::invalid_argument&) {
    return 0;
  }
  CContextMenu menu(context_, data_, dialog_, "MN_ContextMenu", 1, topic);
  menu.Build();
  const POINT at{short(LOWORD(record->lParam)), short(HIWORD(record->lParam))};
  return menu.TrackPopup(at) ? 1 : 0;
}

LRESULT CCtrlBase::OnHelp(CMsgInfo* record) {
  std::string down;
  data_->GetOption("IsHelpHotKeyDown", &down);
  if (down == "True") {
    // F1 pressed as this control's access key: it only takes the focus.
    data_->SetOption("IsHelpHotKeyDown", "False");
    if (window_) SetFocus(window_);
    return 0;
  }
  std::u16string file;
  if (context_) context_->GetHelpFile(&file);
  std::string topic;
  GetHelpTopic(&topic, record);
  if (!topic.empty()) CallHtmlHelp(GetDesktopWindow(), file + u"::" + velwin::ToUtf16(topic), HH_DISPLAY_TOPIC, 0);
  return 0;
}

void CCtrlBase::UpdateTitleFont() {
  if (!UseBoldTitleFont()) return;
  HWND label = GetDlgItem(dialog_, titleId_);
  if (!label) return;
  HFONT font = nullptr;
  {
    // Every label gets the font the first one made from its own.
    std::lock_guard lock(g_fontLock);
    if (!g_titleFont) {
      auto own = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
      LOGFONTW lf{};
      if (!own || !GetObjectW(own, sizeof lf, &lf)) return;
      lf.lfWeight = FW_BOLD;
      g_titleFont = CreateFontIndirectW(&lf);
    }
    font = g_titleFont;
  }
  if (font) SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

LRESULT CCtrlBase::RunOptionAction(unsigned option) {
  if (!info_ || option >= info_->GetOptionCount()) return 0;
  std::vector<std::string> action;
  if (FAILED(data_->GetOptionAttribute(GetFeatureName(), info_->GetOptionKeyword(option), "*Action:", &action)) ||
      action.size() < 2 || action[0] != "OpenDialog")
    return 0;
  return OpenDialogByName(action[1]);
}

LRESULT CCtrlBase::OpenDialogByName(const std::string& name) {
  CDspCreator creator;
  std::unique_ptr<CDspBase> host = creator.CreateDialog(context_, data_, context_ && context_->Permission(), name);
  auto* dialog = dynamic_cast<CDspDlg*>(host.get());
  if (!dialog) return 0;
  dialog->SetParentWindow(dialog_);
  if (name == "DLG_D052_CustomForm" || name == "DLG_D007_AdvancedPaperSelection")
    return CUICmd_OpenDlg_CustomPaperSize(dialog, data_, window_).Execute();
  if (name == "DLG_D027_EMailJobConfirmation") return CUICmd_OpenDlg_EmailJobConfirmation(dialog, data_).Execute();
  if (name == "DLG_D075_EnterURL") return CUICmd_OpenDlg_SpecifyURL(dialog, data_).Execute();
  return CUICmd_OpenDlg(dialog, data_).Execute();
}

bool GetCustomNameValue(IDataMgr* data, const std::string& name, std::u16string* out) {
  std::u16string text;
  if (FAILED(data->GetOptionW(name + "_CustomName", &text)) || text.empty()) return false;
  *out = text;
  return true;
}

}  // namespace Qvpf
