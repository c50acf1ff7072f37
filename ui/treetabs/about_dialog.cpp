// The about dialog, its texts and its logo.
#include "about_dialog.h"

#include "description/query/feature_queries.h"
#include "model/datamgr/data_mgr.h"
#include "velwin/dialog.h"
#include "velwin/gdi.h"
#include "velwin/paint.h"
#include "velwin/sysparams.h"

namespace Qvpf {
namespace {

constexpr int kBottomReference = 30081, kCommentItem = 3807;
constexpr int kScaledItems[] = {3801, 3802, 3807, 3805};
constexpr int kMovedItems[] = {3803, IDOK};

bool NewDesign(IDataMgr* data) { return IsFeatureCurrentOption(data, "pfsst_NewCI", "On"); }

bool OwnFamily(IDataMgr* data) {
  return IsFeatureCurrentOption(data, "pfsst_OEM", "Own") || IsFeatureCurrentOption(data, "pfsst_OEM", "WQ");
}

void SetFace(LOGFONTW* font, const char16_t* face) {
  size_t i = 0;
  for (; face[i] && i + 1 < LF_FACESIZE; ++i) font->lfFaceName[i] = face[i];
  font->lfFaceName[i] = 0;
}

void MessageFace(LOGFONTW* font) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
    SetFace(font, reinterpret_cast<const char16_t*>(metrics.lfMessageFont.lfFaceName));
}

}  // namespace

LRESULT CDlgAbout::SetInitialFocus(CMsgInfo* record) {
  if (NewDesign(data_)) ShowWindow(GetDlgItem(CDspDlg::GetWindow(), kBottomReference), SW_HIDE);
  return CDspDlg::SetInitialFocus(record);
}

CStaticText_VersionInfo::CStaticText_VersionInfo(CSystemUIInfo* context, IDataMgr* data, HWND dialog,
                                                 std::string name, const std::string& page)
    : CStaticText(context, data, dialog, std::move(name), page, 0) {
  logFont_.lfHeight = 10;
  logFont_.lfWeight = FW_NORMAL;
  SetFace(&logFont_, u"Arial");
  const std::string& item = GetName();
  if (item == "TXT_D029_AboutModelName") {
    text_ = GetAboutModelName(data_);
    logFont_.lfHeight = 18;
    MessageFace(&logFont_);
  } else if (item == "TXT_D029_VersionInfo") {
    text_ = GetAboutVersionText(data_, context_, ReadVersionResource());
    MessageFace(&logFont_);
    if (OwnFamily(data_)) logFont_.lfHeight = 14;
  } else if (item == "TXT_D029_CommentInfo") {
    text_ = GetAboutCommentText(data_);
    if (OwnFamily(data_)) logFont_.lfHeight = 14;
    if (!IsFeatureCurrentOption(data_, "pfsst_OEM", "Tunmo")) logFont_.lfWeight = FW_BOLD;
  } else if (item == "TXT_D029_CopyRightInfo") {
    text_ = GetAboutLegalText(data_, ReadVersionResource());
    if (OwnFamily(data_)) logFont_.lfHeight = 9;
  }
}

CStaticText_VersionInfo::~CStaticText_VersionInfo() {
  if (font_) DeleteObject(font_);
}

bool CStaticText_VersionInfo::Initialize(CToolTip* tooltip) {
  CStaticText::Initialize(tooltip);
  return true;
}

LRESULT CStaticText_VersionInfo::Refresh(CMsgInfo*) {
  if (!font_ && window_) {
    HDC dc = GetDC(dialog_);
    const int resolution = NewDesign(data_) || !dc ? 96 : GetDeviceCaps(dc, LOGPIXELSY);
    if (dc) ReleaseDC(dialog_, dc);
    LOGFONTW font = logFont_;
    font.lfHeight = -(logFont_.lfHeight * resolution / 72);
    font_ = CreateFontIndirectW(&font);
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    SetWindowTextW(window_, text_.c_str());
  }
  UpdateDisplayState(nullptr);
  return 0;
}

LRESULT CStaticText_VersionInfo::OnCtlColorStatic(CMsgInfo* record) {
  if (!NewDesign(data_) || reinterpret_cast<HWND>(record->lParam) != window_) return 0;
  HDC dc = reinterpret_cast<HDC>(record->wParam);
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  return reinterpret_cast<LRESULT>(GetStockObject(HOLLOW_BRUSH));
}

LogoGrowth MeasureLogoGrowth(const RECT& logo, const SIZE& client, const RECT& bottomReference) {
  return LogoGrowth{int(logo.right - client.cx), int(logo.bottom - bottomReference.bottom)};
}

CBitmapCtrl_CorporationLogo::CBitmapCtrl_CorporationLogo(CSystemUIInfo* context, IDataMgr* data, HWND dialog,
                                                         std::string name, const std::string&)
    : CBitmapCtrl(context, data, dialog, std::move(name)), comment_(GetAboutCommentText(data)) {}

bool CBitmapCtrl_CorporationLogo::GetChildRect(HWND child, RECT* out) {
  if (!child || !GetWindowRect(child, out)) return false;
  MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(out), 2);
  return true;
}

void CBitmapCtrl_CorporationLogo::MoveItem(int id, int dx, int dy) {
  RECT r;
  HWND item = GetDlgItem(dialog_, id);
  if (!GetChildRect(item, &r)) return;
  SetWindowPos(item, nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBitmapCtrl_CorporationLogo::ScaleItem(int id, double sx, double sy) {
  RECT r;
  HWND item = GetDlgItem(dialog_, id);
  if (!GetChildRect(item, &r)) return;
  SetWindowPos(item, nullptr, int(r.left * sx + 0.5), int(r.top * sy + 0.5), int((r.right - r.left) * sx + 0.5),
               int((r.bottom - r.top) * sy + 0.5), SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CBitmapCtrl_CorporationLogo::OnActivate(CMsgInfo* record) {
  const LRESULT result = CBitmapCtrl::OnActivate(record);
  if (grown_) return result;
  grown_ = true;
  // The logo takes its picture's size; the dialog grows to hold it.
  RECT picture{};
  RECT logo, reference, client, outer;
  if (!GetBitmapSize(&picture) || !GetChildRect(window_, &logo) ||
      !GetChildRect(GetDlgItem(dialog_, kBottomReference), &reference) || !GetClientRect(dialog_, &client) ||
      !GetWindowRect(dialog_, &outer))
    return result;
  logo.right = logo.left + (picture.right - picture.left);
  logo.bottom = logo.top + (picture.bottom - picture.top);
  SetWindowPos(window_, nullptr, 0, 0, logo.right - logo.left, logo.bottom - logo.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  const LogoGrowth growth = MeasureLogoGrowth(logo, SIZE{client.right, client.bottom}, reference);
  const int width = outer.right - outer.left, height = outer.bottom - outer.top;
  if (width <= 0 || height <= 0 || width + growth.dx <= 0 || height + growth.dy <= 0) return result;
  SetWindowPos(dialog_, nullptr, 0, 0, width + growth.dx, height + growth.dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  const double sx = double(width + growth.dx) / width, sy = double(height + growth.dy) / height;
  for (int id : kScaledItems) ScaleItem(id, sx, sy);
  for (int id : kMovedItems) MoveItem(id, growth.dx, growth.dy);
  return result;
}

LRESULT CBitmapCtrl_CorporationLogo::OnPaint(CMsgInfo* record) {
  CBitmapCtrl::OnPaint(record);
  if (comment_.empty() || !window_) return 1;
  // The comment on the logo, in the rectangle and font of item 3807.
  HWND item = GetDlgItem(dialog_, kCommentItem);
  RECT r;
  if (!GetChildRect(item, &r)) return 1;
  MapWindowPoints(dialog_, window_, reinterpret_cast<POINT*>(&r), 2);
  HDC dc = GetDC(window_);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(item, WM_GETFONT, 0, 0)));
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, comment_.c_str(), int(comment_.size()), &r, DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS);
  SelectObject(dc, old);
  ReleaseDC(window_, dc);
  return 1;
}

}  // namespace Qvpf
