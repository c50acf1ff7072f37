/*
 * Runs the boxes where a paper form's size and name are typed, and shows the allowed limits and a
 * scaled outline of the form. Typed input enables Save through the data manager's "SaveCustomForm"
 * option and posts a refresh; losing the focus commits the input or puts back a usable value after
 * a message. The controls do not call one another: the preview reads the width and length options
 * that the size boxes edit. Initialize must run before a size box can commit, and OnActivate must
 * run before the limits text or the outline has anything to show.
 */
#include "form_size_controls.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "constraint/message/numbered_more.h"
#include "description/forms/form.h"
#include "form_state.h"
#include "hot_key_event.h"
#include "model/datamgr/data_mgr.h"
#include "msg_info.h"
#include "tool_tip.h"
#include "velwin/controls.h"
#include "velwin/dialog.h"
#include "velwin/paint.h"

namespace Qvpf {
namespace {

// Set while a size box shows one of its messages: the box losing the focus
// to the message must not commit (and warn) again.
bool g_sizeMessageOpen = false;

// Only "Disable" is turned into "Enable", so an option already enabled is not written again on
// each keystroke.
void EnableSave(IDataMgr* data) {
  if (IsFeatureCurrentOption(data, "SaveCustomForm", "Disable")) data->SetOption("SaveCustomForm", "Enable");
}

// Returns 0 when the attribute cannot be read or holds no value, and strtod gives 0 for text that
// is not a number. PreviewFrame takes a 0 as "no largest sheet" and draws nothing.
double FirstDouble(IDataMgr* data, const char* feature, const char* keyword) {
  std::vector<std::string> values;
  if (FAILED(data->GetFeatureAttribute(feature, keyword, &values)) || values.empty()) return 0;
  return std::strtod(values[0].c_str(), nullptr);
}

}  // namespace

// The inherited answer is made stricter, never looser: a code above kCstChecked passes unchanged,
// and a lower one becomes kCstDimout only when a saved form is selected and the access level may
// not change it. With "None" selected, as for a new form, the inherited answer stands.
int CCstHandler_Decimal_CustomForm::GetFeatureAction(const std::string& feature) {
  const int code = CCstHandler_Override::GetFeatureAction(feature);
  FormEntry form;
  if (code <= kCstChecked && FindSelectedForm(data_, forms_, &form) &&
      !forms_->CanChangeForm(form, forms_->GetDbAccessLevel()))
    return kCstDimout;
  return code;
}

CSpinEditBox_Decimal_CustomForm::CSpinEditBox_Decimal_CustomForm(CSystemUIInfo* context, IDataMgr* data,
                                                                 HWND dialog, const std::string& name,
                                                                 const std::string&)
    : CSpinEditBox_Decimal(context, data, dialog, name, 1, 10, true), forms_(FormsOf(data)) {}

// The display info that holds the handler goes first.
CSpinEditBox_Decimal_CustomForm::~CSpinEditBox_Decimal_CustomForm() { info_.reset(); }

// The handler is built before the display info because the info receives a raw pointer to it. A
// second call returns true at once, even if the first one hid the box and returned false.
bool CSpinEditBox_Decimal_CustomForm::Initialize(CToolTip* tooltip) {
  if (info_) return true;
  handler_ = std::make_unique<CCstHandler_Decimal_CustomForm>(data_->GetCstHandler(), data_, forms_);
  std::string feature;
  if (!data_->GetFeature(name_, &feature)) feature.clear();
  SetDspInfo(CreateDspInfo(data_, feature, handler_.get()));
  if (tooltip && window_) tooltip->AddTool(window_);
  if (!IsFeatureAvailable()) {
    SetDisplayState(kDisplayHidden, nullptr);
    if (HWND spin = GetSpinWindow()) SetDisplayState(kDisplayHidden, spin);
    return false;
  }
  psRange_ = IsPsRangeMode(data_);
  if (!psRange_) return true;
  FormSizeLimits limits;
  if (!ReadPsLimits(data_, &limits)) return false;
  // Any feature other than "CustomFormWidth" takes the length limits, so a further box using this
  // class in PS range mode would be treated as a length.
  const bool width = feature == "CustomFormWidth";
  psMinimum_ = width ? limits.minWidth : limits.minLength;
  psMaximum_ = width ? limits.maxWidth : limits.maxLength;
  return true;
}

int CSpinEditBox_Decimal_CustomForm::GetMinimum() { return psRange_ ? psMinimum_ : CSpinEditBox_Decimal::GetMinimum(); }

int CSpinEditBox_Decimal_CustomForm::GetMaximum() { return psRange_ ? psMaximum_ : CSpinEditBox_Decimal::GetMaximum(); }

void CSpinEditBox_Decimal_CustomForm::GetDisplayRange(int* maximum, int* minimum) {
  if (!psRange_) return CSpinEditBox_Decimal::GetDisplayRange(maximum, minimum);
  *maximum = ToShownValue(psMaximum_);
  *minimum = ToShownValue(psMinimum_);
}

// A committed value is rounded at the last shown digit but never clamped to
// the range: out-of-range values are refused by the commit instead.
int CSpinEditBox_Decimal_CustomForm::ClampAndRound(int value, int, int, int scale, int digits) {
  // Passing the widest int range switches off the clamping in the base routine while its rounding
  // by scale and digits still runs. Clamping here would hide a wrong entry before CommitValue
  // could report it.
  return CSpinEditBox_Decimal::ClampAndRound(value, INT_MAX, INT_MIN, scale, digits);
}

bool CSpinEditBox_Decimal_CustomForm::HasFocus() { return window_ && GetFocus() == window_; }

// lastSeen_ tells typed text from text already handled. The first refresh after a keystroke only
// records the new text; a later one with the same text goes through the base refresh, which may
// rewrite the box.
LRESULT CSpinEditBox_Decimal_CustomForm::Refresh(CMsgInfo* record) {
  const std::u16string text = GetText();
  // A refresh while the user types here leaves the typed text.
  if (HasFocus() && text != lastSeen_) {
    lastSeen_ = text;
    return 0;
  }
  const LRESULT answer = CSpinEditBox_Decimal::Refresh(record);
  lastSeen_ = GetText();
  return answer;
}

LRESULT CSpinEditBox_Decimal_CustomForm::OnCommand(CMsgInfo* record) {
  if (!record || record->message != WM_COMMAND) return 0;
  switch (HIWORD(record->wParam)) {
    case EN_KILLFOCUS: return CommitValue(record);
    case EN_CHANGE:
      // EN_CHANGE also arrives when the program sets the text, so Save is enabled only for text
      // that differs from lastSeen_ while the box has the focus.
      if (GetText() != lastSeen_ && HasFocus()) {
        EnableSave(data_);
        record->PostRefreshRequest();
      }
      return 1;
    default: return CSpinEditBox_Decimal::OnCommand(record);
  }
}

// The stepped value is written to the info as well as the box, but Commit is not called here; that
// is left to CommitValue or Validate.
LRESULT CSpinEditBox_Decimal_CustomForm::OnDeltaPos(CMsgInfo* record) {
  if (!info_ || !record || !record->lParam) return 0;
  parsed_ = GetSteppedValue(record);
  info_->SetValue(ToStoredValue(parsed_));
  SetValueText(parsed_);
  return 1;
}

// Valid text goes straight to the base commit. Otherwise the stored value is put back first, and
// the message depends on whether that stored value is itself in range. The focus returns to the
// box in each refused case.
LRESULT CSpinEditBox_Decimal_CustomForm::CommitValue(CMsgInfo* record) {
  if (g_sizeMessageOpen || !info_) return 1;
  // Copied before SetValueText replaces the box's text, because message 86 has to quote what the
  // user typed.
  const std::u16string entered = GetText();
  if (IsValidText(entered)) return CSpinEditBox_Decimal::CommitValue(record);
  const int stored = ToShownValue(info_->GetValue());
  SetValueText(stored);
  if (GetText().empty()) {
    SendMessageW(window_, EM_UNDO, 0, 0);
    SetFocus(window_);
    return 1;
  }
  int maximum = 0, minimum = 0;
  GetDisplayRange(&maximum, &minimum);
  g_sizeMessageOpen = true;
  // The stored size can itself lie outside the range, and putting it back would leave the box
  // invalid. The nearer limit is used instead: with a range of 900 to 3000 and a stored 3200, the
  // message names 3000 and the box then shows 3000.
  if (stored < minimum || stored > maximum) {
    const int limit = stored < minimum ? minimum : maximum;
    const std::string feature = GetFeatureName();
    CCstMessage_86(data_, FormStringModules(data_), dialog_).ShowWith(feature.c_str(), entered, FormatValue(limit));
    g_sizeMessageOpen = false;
    SetValueText(limit);
    SetFocus(window_);
    EnableSave(data_);
  } else {
    ShowInvalidMessage();
    g_sizeMessageOpen = false;
    SetFocus(window_);
  }
  return CSpinEditBox_Decimal::CommitValue(record);
}

// Text that is not valid still passes when "DisplayOversizedPaper" is "On". In both accepted cases
// parsed_ is converted to the stored unit and committed; a refusal leaves the stored value as it
// was.
bool CSpinEditBox_Decimal_CustomForm::Validate() {
  if (!info_) return true;
  if (!IsValidText(GetText()) && !IsFeatureCurrentOption(data_, "DisplayOversizedPaper", "On")) return false;
  info_->SetValue(ToStoredValue(parsed_));
  info_->Commit();
  return true;
}

// The qualified call goes past the override above, so the oversized paper exception does not apply
// before a hot key.
bool CSpinEditBox_Decimal_CustomForm::ValidateOnApply() { return CSpinEditBox_Decimal::Validate(); }

// The delete hot key is tried first, and a message it handles goes no further. The rest goes to
// previous_, the window procedure in place before subclassing, without which the edit control
// would lose its normal behaviour.
LRESULT CSpinEditBox_Decimal_CustomForm::OnSubclassedMessage(CMsgInfo* record) {
  if (CHotKeyEvent_DeleteAction(record, data_, this, window_, dialog_).Execute()) return 0;
  if (!previous_) return LRESULT(E_FAIL);
  return CallWindowProcW(previous_, window_, record->message, record->wParam, record->lParam);
}

// Only the first character is tested: "A 4" and "A\4" pass, " A4" and "\A4" do not.
bool IsAcceptableFormName(const std::u16string& name) {
  return !name.empty() && name[0] != u' ' && name[0] != u'\\';
}

CEditBox_CustomFormName::CEditBox_CustomFormName(CSystemUIInfo* context, IDataMgr* data, HWND dialog,
                                                 const std::string& name, const std::string&)
    : CEditBoxMBCS(context, data, dialog, name) {}

LRESULT CEditBox_CustomFormName::OnCommand(CMsgInfo* record) {
  if (!record || record->message != WM_COMMAND) return 0;
  switch (HIWORD(record->wParam)) {
    case EN_KILLFOCUS: return CommitValue(record);
    case EN_CHANGE:
      // Once Save is enabled, further keystrokes post no refresh from here. The focus test keeps
      // text set by the program from enabling it.
      if (IsFeatureCurrentOption(data_, "SaveCustomForm", "Disable") && window_ && GetFocus() == window_) {
        data_->SetOption("SaveCustomForm", "Enable");
        record->PostRefreshRequest();
      }
      return 1;
    case EN_UPDATE: return CommitText(record);
    default: return CEditBoxMBCS::OnCommand(record);
  }
}

// Runs on EN_UPDATE, so the stored name follows the typing. Only the length is enforced here; the
// rule about the first character waits for CommitValue. Comparing with the stored text avoids a
// commit when nothing changed.
LRESULT CEditBox_CustomFormName::CommitText(CMsgInfo*) {
  if (!info_) return 1;
  std::u16string text = GetText();
  if (TruncateToLimit(&text)) SetText(text);
  if (text != info_->GetText()) {
    info_->SetText(text);
    info_->Commit();
  }
  return 1;
}

bool CEditBox_CustomFormName::IsInRange(const std::u16string& text) {
  return CEditBoxMBCS::IsInRange(text) && IsAcceptableFormName(text);
}

// Judges the name when the focus leaves. An accepted name is remembered in lastAccepted_, and a
// refused one is replaced by that name after the message, with the focus back in the box.
LRESULT CEditBox_CustomFormName::CommitValue(CMsgInfo* record) {
  if (!info_ || !ShouldReportInvalid(record)) return 0;
  const std::u16string text = GetText();
  if (IsInRange(text)) {
    lastAccepted_ = text;
    info_->Commit();
    return 1;
  }
  ShowInvalidMessage();
  SetFocus(window_);
  SetText(lastAccepted_);
  return 1;
}

void CEditBox_CustomFormName::ShowInvalidMessage() {
  CCstMessage_96(data_, FormStringModules(data_), dialog_).ShowWith("CustomFormName");
}

// Reads the limits once for the life of the text and picks the first unit from the default of
// "Units". If either read fails, loaded_ stays false, the text is empty and later refreshes do not
// rebuild it.
LRESULT CStaticText_FormInfo::OnActivate(CMsgInfo*) {
  text_.clear();
  loaded_ = ReadFormSizeLimits(data_, &limits_);
  std::vector<std::string> units;
  if (!loaded_ || FAILED(data_->GetFeatureAttribute("Units", "DefaultOption", &units)) || units.empty()) {
    loaded_ = false;
  } else {
    unit_ = units[0] == "Inches" ? 1 : 0;
    text_ = BuildLimitsText(data_, limits_, unit_);
  }
  Show();
  return 1;
}

LRESULT CStaticText_FormInfo::Refresh(CMsgInfo*) {
  std::string units;
  if (FAILED(data_->GetOption("Units", &units))) units.clear();
  const int unit = UnitIndexOf(units);
  // The text is rebuilt only when the unit changed; the limits themselves are not read again.
  if (loaded_ && unit != unit_) {
    unit_ = unit;
    text_ = BuildLimitsText(data_, limits_, unit_);
  }
  Show();
  return 1;
}

void CStaticText_FormInfo::Show() {
  GetChangeFlags();
  RefreshDisplayState();
  if (window_) SetWindowTextW(window_, text_.c_str());
}

bool PreviewFrame(double maxWidth, double maxLength, int width, int length, double* frameWidth,
                  double* frameLength) {
  // Without a largest sheet the frame could never grow past the form.
  if (!(maxWidth > 0) || !(maxLength > 0)) return false;
  double w = maxWidth, h = maxLength;
  // Both sides grow by the same factor, which keeps the sheet's shape. A side equal to the form's
  // also grows, so the form ends strictly inside: a 3000 x 4000 sheet and a 3200 x 4000 form give
  // about 3300 x 4400.
  while (w <= width || h <= length) {
    w *= 1.1;
    h *= 1.1;
  }
  *frameWidth = w;
  *frameLength = h;
  return true;
}

// Compares shapes by cross products, which avoids division: l * R equals w * B when the rectangle
// has the sheet's proportions. Each direction moves one edge until the mismatch starts to rise. An
// unknown sheet size of 0 fails the loop condition at once, giving false.
bool FitPreviewShape(int right, int bottom, int maxWidthMm, int maxLengthMm, bool square, SIZE* out) {
  const int w = maxWidthMm, l = maxLengthMm;
  const int m = std::max(w, l);
  struct Direction {
    int dr, db;
    bool horizontal;
  };
  constexpr Direction kDirections[] = {{-1, 0, true}, {1, 0, true}, {0, -1, false}, {0, 1, false}};
  for (const Direction& d : kDirections) {
    long long R = right, B = bottom, e = 0;
    bool found = false;
    while (R < w && B < l) {
      const long long t = square ? std::llabs(m * R - m * B) : std::llabs(l * R - w * B);
      // The first pass has no earlier mismatch to compare with. For a 300 x 400 sheet in 100 x
      // 121, the mismatch is 100 at R = 91 and 300 at R = 90; the search stops there, 100 is below
      // 300, and the result is 90 x 121.
      if (e > 0 && t > e) {
        found = e < (d.horizontal ? w : l);
        break;
      }
      R += d.dr;
      B += d.db;
      e = t;
    }
    if (found && R <= right && B <= bottom) {
      *out = SIZE{LONG(R), LONG(B)};
      return true;
    }
  }
  return false;
}

LRESULT CBitmapCtrl_CustomFormPreview::OnActivate(CMsgInfo* record) {
  if (window_) {
    HDC dc = GetDC(window_);
    // The brush comes from the dialog's own WM_CTLCOLORDLG answer so that the preview blends in.
    // It remains the dialog's and must not be deleted here.
    background_ = reinterpret_cast<HBRUSH>(SendMessageW(dialog_, WM_CTLCOLORDLG, WPARAM(dc), LPARAM(dialog_)));
    ReleaseDC(window_, dc);
    maxWidth_ = FirstDouble(data_, "CustomFormWidth", "*MaxValue:");
    maxLength_ = FirstDouble(data_, "CustomFormLength", "*MaxValue:");
    RECT client{};
    GetClientRect(window_, &client);
    SIZE size{};
    // The limits are in tenths of a millimetre and are divided by 10 for whole millimetres. The
    // window is resized only when a fit is found, before the base class activates, and SWP_NOMOVE
    // makes the 0, 0 position irrelevant.
    if (FitPreviewShape(client.right, client.bottom, int(maxWidth_ / 10), int(maxLength_ / 10),
                        IsSelvorPlatform(data_), &size))
      SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
  }
  return CBitmapCtrl::OnActivate(record);
}

LRESULT CBitmapCtrl_CustomFormPreview::Refresh(CMsgInfo* record) {
  CBitmapCtrl::Refresh(record);
  if (!window_) return 0;
  RECT rect{};
  GetWindowRect(window_, &rect);
  // GetWindowRect gives screen coordinates, while RedrawWindow on the dialog needs the dialog's
  // client coordinates. RDW_ALLCHILDREN extends the repaint to the preview itself, so OnPaint
  // picks up the new size.
  MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&rect), 2);
  RedrawWindow(dialog_, &rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
  return 0;
}

LRESULT CBitmapCtrl_CustomFormPreview::OnPaint(CMsgInfo*) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window_, &paint);
  RECT client{};
  GetClientRect(window_, &client);
  FillRect(dc, &client, background_ ? background_ : GetSysColorBrush(COLOR_BTNFACE));
  int width = 0, length = 0;
  double frameWidth = 0, frameLength = 0;
  if (SUCCEEDED(data_->GetOptionInt("CustomFormWidth", &width)) &&
      SUCCEEDED(data_->GetOptionInt("CustomFormLength", &length)) &&
      PreviewFrame(maxWidth_, maxLength_, width, length, &frameWidth, &frameLength)) {
    // One scale serves both sides, so the proportions survive. With a 3000 x 4000 frame and a
    // longer client side of 200 pixels, a 2000 x 3000 form is drawn 100 x 150.
    const double largest = std::max(frameWidth, frameLength);
    const double side = std::max(client.right, client.bottom);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 0, 0, int(width / largest * side), int(length / largest * side));
    // The old pen has to be selected back before DeleteObject, since a pen must not be deleted
    // while it is selected in a device context.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
  }
  EndPaint(window_, &paint);
  return 0;
}

}  // namespace Qvpf
