// The density indicator drawn into a memory bitmap of the control's size on
// every refresh and copied to the window when it paints; the density spin
// boxes' range warning.
#include "density_indicator.h"

#include "constraint/message/numbered_more.h"
#include "description/layout/layout_name_error.h"
#include "description/query/feature_queries.h"
#include "description/text/string_convert.h"
#include "velwin/paint.h"
#include "velwin/utf.h"
#include "velwin/window.h"

namespace Qvpf {
namespace {

constexpr const char* kRowNames[kIndicatorRows] = {"Low", "Mid", "High"};
constexpr const char* kLevelNames[kIndicatorLevels] = {"M3", "M2", "M1", "Standard", "P1", "P2", "P3"};
constexpr const char* kDensityFeatures[kIndicatorRows] = {"LowDensity_", "MiddleDensity_", "HighDensity_"};
constexpr COLORREF kWhite = RGB(255, 255, 255);

struct ToneRow {
  const char* colour;
  COLORREF rows[kIndicatorRows];
};
// Yellow last: any colour the table does not name is adjusted as yellow.
constexpr ToneRow kTones[] = {
    {"Cyan", {RGB(164, 249, 249), RGB(0, 255, 255), RGB(48, 205, 205)}},
    {"Magenta", {RGB(249, 164, 249), RGB(255, 0, 255), RGB(205, 30, 205)}},
    {"Black", {RGB(120, 120, 120), RGB(70, 70, 70), RGB(0, 0, 0)}},
    {"Yellow", {RGB(249, 249, 164), RGB(255, 255, 0), RGB(205, 205, 48)}},
};

const ToneRow& ToneOf(IDataMgr* data) {
  std::string target;
  data->GetOption("TargetColor", &target);
  for (const ToneRow& tone : kTones)
    if (target == tone.colour) return tone;
  return kTones[3];
}

// One rectangle with a one-pixel black frame and the fill, the pen and
// brush made for it and the previous ones put back.
void FramedRectangle(HDC dc, const RECT& rect, COLORREF fill) {
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HBRUSH brush = CreateSolidBrush(fill);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

// The dialog item of a cell, 0 when the layout lacks the cell: the layout
// refuses a name it does not declare, which must not cost the cells after
// it their rectangles.
UINT CellItemId(IDataMgr* data, const std::string& item) {
  std::u16string module;
  UINT id = 0;
  try {
    return data->GetResource(item, "Resource", &module, &id) ? id : 0;
  } catch (const CLayoutNameError&) {
    return 0;
  }
}

}  // namespace

std::string IndicatorCellItem(int index) {
  return std::string("BMP_D023_") + kRowNames[index / kIndicatorLevels] + "_" + kLevelNames[index % kIndicatorLevels];
}

IndicatorFills ReadIndicatorFills(IDataMgr* data) {
  const ToneRow& tone = ToneOf(data);
  std::string platform;
  data->GetOption("pfsst_DevicePF", &platform);
  // On this platform the balance shows only while it is switched on.
  const bool shown = platform != "Selvor" || IsFeatureCurrentOption(data, "AdjustColorBalance", "On");
  IndicatorFills fills;
  for (int row = 0; row < kIndicatorRows; ++row) {
    int value = 0;
    if (FAILED(data->GetOptionInt(std::string(kDensityFeatures[row]) + tone.colour, &value))) value = 0;
    const int level = value + 3;
    for (int j = 0; j < kIndicatorLevels; ++j)
      fills.cells[size_t(row * kIndicatorLevels + j)] = shown && j <= level ? tone.rows[row] : kWhite;
  }
  return fills;
}

CBitmapCtrl_Indicator::~CBitmapCtrl_Indicator() {
  if (memory_) {
    SelectObject(memory_, oldBitmap_);
    DeleteDC(memory_);
  }
  if (bitmap_) DeleteObject(bitmap_);
}

void CBitmapCtrl_Indicator::Prepare() {
  RECT client{};
  GetClientRect(window_, &client);
  HDC screen = GetDC(window_);
  memory_ = CreateCompatibleDC(screen);
  ReleaseDC(window_, screen);
  // A device-independent picture in the screen's colours, which the drawing
  // calls take on every display.
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{40, client.right, -client.bottom, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  bitmap_ = memory_ && client.right > 0 && client.bottom > 0
                ? CreateDIBSection(memory_, &info, DIB_RGB_COLORS, &bits, nullptr, 0)
                : nullptr;
  if (memory_ && bitmap_) {
    oldBitmap_ = SelectObject(memory_, bitmap_);
    FramedRectangle(memory_, client, kWhite);
  }
  for (int i = 0; i < kIndicatorCells; ++i) {
    const UINT id = CellItemId(data_, IndicatorCellItem(i));
    HWND cell = id != 0 ? GetDlgItem(dialog_, int(id)) : nullptr;
    present_[size_t(i)] = cell != nullptr;
    if (!cell) continue;
    RECT screenRect{};
    GetWindowRect(cell, &screenRect);
    POINT a{screenRect.left, screenRect.top}, b{screenRect.right, screenRect.bottom};
    ScreenToClient(window_, &a);
    ScreenToClient(window_, &b);
    cells_[size_t(i)] = RECT{a.x, a.y, b.x, b.y};
  }
}

LRESULT CBitmapCtrl_Indicator::OnActivate(CMsgInfo* record) {
  // Made once for the control's life; later activations do nothing.
  if (prepared_) return 0;
  if (window_) Prepare();
  prepared_ = true;
  return CBitmapCtrl::OnActivate(record);
}

void CBitmapCtrl_Indicator::DrawCells(const IndicatorFills& fills) {
  if (!memory_ || !bitmap_) return;
  for (int i = 0; i < kIndicatorCells; ++i)
    if (present_[size_t(i)]) FramedRectangle(memory_, cells_[size_t(i)], fills.cells[size_t(i)]);
}

LRESULT CBitmapCtrl_Indicator::Refresh(CMsgInfo*) {
  DrawCells(ReadIndicatorFills(data_));
  SubclassWindow();
  UpdateDisplayState(nullptr);
  if (window_) RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE);
  return 0;
}

LRESULT CBitmapCtrl_Indicator::OnPaint(CMsgInfo*) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window_, &paint);
  if (dc && memory_) {
    const RECT& r = paint.rcPaint;
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory_, r.left, r.top, SRCCOPY);
    }
  EndPaint(window_, &paint);
  return 0;
}

std::u16string DensityMessageItemName(const std::u16string& displayName) {
  std::u16string name = RemoveMnemonics(displayName);
  if (const size_t at = name.find_first_of(u"\r\n"); at != std::u16string::npos) name.erase(at);
  const size_t first = name.find_first_not_of(u" \t");
  name.erase(0, first == std::u16string::npos ? name.size() : first);
  if (const size_t at = name.find(u"%s"); at != std::u16string::npos) name.erase(at);
  return name;
}

void CSpinEditBox_Density::ShowInvalidMessage() {
  std::u16string strings;
  data_->GetDefaultResourceDlls("String", &strings);
  CCstMessage_01 message(data_, strings, dialog_);
  const auto number = [this](int stored) { return velwin::ToUtf16(std::to_string(ToShownValue(stored))); };
  std::u16string item = DensityMessageItemName(GetDisplayName());
  message.ShowWith(item, number(GetMinimum()), number(GetMaximum()));
}

}  // namespace Qvpf
