#include "pb_summary.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "constraint/rule/cst_info.h"
#include "description/text/string_convert.h"
#include "dsp_info.h"
#include "model/query/option_checks.h"
#include "velwin/icon.h"
#include "velwin/image.h"
#include "velwin/paint.h"
#include "velwin/sysparams.h"

namespace Qvpf {
namespace {

constexpr UINT kMillimetreText = 13093;
constexpr UINT kInchText = 13094;

// The features whose values are lengths; the others show an option's name.
constexpr const char* kLengthFeatures[] = {
    "FinishingSizeWidth",        "FinishingSizeLength",         "FinishingSizeShift_HeadTail",
    "FinishingSizeShift_Fore",   "ImagePositionShift_Height",   "ImagePositionShift_Width",
    "TrimAngleShift_Head",       "TrimAngleShift_Tail",         "TrimAngleShift_Fore",
    "TrimPositionShift_HeadTail", "CoverPositionShift_Vertical", "CoverPositionShift_Horizontal"};

bool IsLengthFeature(const std::string& feature) {
  return std::find(std::begin(kLengthFeatures), std::end(kLengthFeatures), feature) != std::end(kLengthFeatures);
}

std::optional<int32_t> ParseSigned32(const std::string& text) {
  if (text.empty()) return std::nullopt;
  const char* begin = text.c_str();
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(hex ? begin + 2 : begin, &end, hex ? 16 : 10);
  if (errno != 0 || end == (hex ? begin + 2 : begin) || *end != '\0' || value < INT32_MIN || value > INT32_MAX)
    return std::nullopt;
  return int32_t(value);
}

std::u16string Ascii(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

}  // namespace

std::optional<std::u16string> FormatLengthIn(const std::string& value, const std::string& units,
                                             const std::u16string& unitText) {
  const std::optional<int32_t> tenths = ParseSigned32(value);
  if (!tenths) return std::nullopt;
  // 64 bits: a hundred times the largest count overflows 32.
  const int64_t magnitude = *tenths < 0 ? -int64_t(*tenths) : int64_t(*tenths);
  std::u16string text = *tenths < 0 ? u"-" : u"";
  char number[64] = {};
  if (units == "Millimeter") {
    const int64_t shown = (magnitude * 100 + 50) / 100;  // thousandths to tenths of a millimetre
    std::snprintf(number, sizeof number, "%" PRId64 ".%" PRId64, shown / 10, shown % 10);
  } else if (units == "Inches") {
    const int64_t shown = (magnitude * 100 * 1000000 / 254000 + 500) / 1000;  // hundredths of an inch
    std::snprintf(number, sizeof number, "%" PRId64 ".%02" PRId64, shown / 100, shown % 100);
  } else {
    return text + u" ";
  }
  return text + Ascii(number) + u" " + unitText;
}

std::optional<std::u16string> FormatLength(IDataMgr* data, const std::string& value) {
  std::string units;
  if (FAILED(data->GetOption("PerfectBindingUnits", &units))) units.clear();
  std::u16string unit;
  const UINT id = units == "Millimeter" ? kMillimetreText : units == "Inches" ? kInchText : 0;
  if (id == 0 || !data->GetDescriptionResourceString(id, &unit)) unit.clear();
  return FormatLengthIn(value, units, unit);
}

std::u16string CListBox_PB_Summary::BuildLine(unsigned option) {
  std::u16string label = RemoveMnemonics(info_->GetOptionDisplayName(option));
  if (const size_t cut = label.find(u"%s"); cut != std::u16string::npos) label.resize(cut);
  const std::string named = info_->GetOptionKeyword(option);
  std::string value;
  if (FAILED(data_->GetOption(named, &value))) return label;
  if (IsLengthFeature(named)) {
    const std::optional<std::u16string> length = FormatLength(data_, value);
    if (!length) return label;
    return label + u": " + *length;
  }
  std::u16string name;
  if (!data_->GetOptionDisplayName(named, value, &name)) name.clear();
  return label + u": " + RemoveMnemonics(name);
}

int CListBox_PB_Summary::GetRankIndent(unsigned option) {
  std::vector<std::string> rank;
  if (FAILED(data_->GetOptionAttribute(GetFeatureName(), info_->GetOptionKeyword(option), "*Rank:", &rank)) ||
      rank.empty())
    return 0;
  const int icon = GetSystemMetrics(SM_CXSMICON);
  return rank.front() == "1" ? icon + 1 : rank.front() == "2" ? 2 * icon + 1 : 0;
}

unsigned CListBox_PB_Summary::OptionOfRow(UINT row) {
  return row < rowOptions_.size() ? rowOptions_[row] : info_->ListIndexToOptionIndex(row);
}

int CListBox_PB_Summary::MeasureTextWidth(const std::u16string& text) {
  if (!window_) return 0;
  HDC dc = GetDC(window_);
  auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(dialog_, WM_GETFONT, 0, 0));
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  RECT r{0, 0, 0, 0};
  DrawTextW(dc, text.c_str(), int(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
  if (old) SelectObject(dc, old);
  ReleaseDC(window_, dc);
  return r.right - r.left;
}

void CListBox_PB_Summary::ApplyChangeFlags(unsigned flags, bool indexChanged) {
  if (!info_) return;
  if (flags & kChangeRebound) UpdateTitle();
  // Every line follows other features: the list is built again each time.
  SendMessageW(window_, LB_RESETCONTENT, 0, 0);
  lines_.clear();
  rowOptions_.clear();
  for (unsigned i = 0; i < info_->GetOptionCount(); ++i) {
    if (info_->GetOptionState(i) == kDisplayHidden) continue;
    lines_.push_back(BuildLine(i));
    rowOptions_.push_back(i);
    SendMessageW(window_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lines_.back().c_str()));
  }
  if (window_ && (GetWindowLongW(window_, GWL_STYLE) & LBS_OWNERDRAWFIXED)) {
    HDC dc = GetDC(window_);
    ApplyItemHeights(dc);
    ReleaseDC(window_, dc);
  }
  RefreshDisplayState();
  InvalidateRect(window_, nullptr, TRUE);
  if ((flags || indexChanged) && !widthKept_ && window_) {
    RECT client{};
    GetClientRect(window_, &client);
    clientWidth_ = client.right - client.left;
    widthKept_ = true;
  }
  int widest = 0;
  for (size_t row = 0; row < lines_.size(); ++row)
    widest = std::max(widest, MeasureTextWidth(lines_[row]) + GetSystemMetrics(SM_CXSMICON) + 2 +
                                  GetRankIndent(rowOptions_[row]));
  SendMessageW(window_, LB_SETHORIZONTALEXTENT, WPARAM(widest), 0);
}

void CListBox_PB_Summary::OnCtlColor(DRAWITEMSTRUCT* item, COLORREF* previous) {
  CListBox::OnCtlColor(item, previous);
  if (data_->GetFeatureAction(info_->GetOptionKeyword(OptionOfRow(item->itemID))) == kCstDimout)
    SetTextColor(item->hDC, GetSysColor(COLOR_GRAYTEXT));
}

void CListBox_PB_Summary::DrawStateIcon(DRAWITEMSTRUCT* item) {
  const std::string named = info_->GetOptionKeyword(OptionOfRow(item->itemID));
  std::string value;
  if (FAILED(data_->GetOption(named, &value)) || !IsOptionForbidden(data_, named, value)) return;
  std::string warnings;
  const bool warning = SUCCEEDED(data_->GetOption("WarningDisplaying", &warnings)) && warnings == "Show";
  HICON* icon = warning ? &warningIcon_ : &informationIcon_;
  const int size = std::min({GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                             int(item->rcItem.bottom - item->rcItem.top) - 1});
  if (size <= 0) return;
  if (!*icon)
    *icon = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(warning ? 32515 : 32516), IMAGE_ICON,
                                          GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  if (*icon) DrawIconEx(item->hDC, item->rcItem.left + 1, item->rcItem.top, *icon, size, size, 0, nullptr, DI_NORMAL);
}

void CListBox_PB_Summary::DrawItemText(DRAWITEMSTRUCT* item) {
  if (item->itemID >= lines_.size()) return;
  const std::u16string& text = lines_[item->itemID];
  SetBkMode(item->hDC, TRANSPARENT);
  RECT r = item->rcItem;
  r.left = 1 + GetRankIndent(rowOptions_[item->itemID]);
  r.right = std::max(LONG(clientWidth_), LONG(r.left + MeasureTextWidth(text)));
  DrawTextW(item->hDC, text.c_str(), int(text.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

}  // namespace Qvpf
