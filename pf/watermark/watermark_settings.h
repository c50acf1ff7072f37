#pragma once
// One watermark's values as one fixed record, the form in which the
// preview, the painter, the print-time drawing and the settings-management
// requests pass a watermark around; and the option keywords of its
// enumerated fields.
#include <cstddef>
#include <string>
#include <string_view>

#include "velwin/gdi.h"
#include "velwin/win_types.h"

namespace Qvpf {

enum WatermarkType : int32_t { kWmText = 0, kWmBitmap = 1, kWmTimeStamp = 2 };
enum WatermarkBorder : int32_t { kWmBorderOff = 0, kWmBorderCircle = 1, kWmBorderSquare = 2 };

struct WatermarkSettings {
  int32_t type;
  int32_t timeFormat;
  WCHAR text[65];
  WCHAR bitmapPath[261];
  LOGFONTW font;
  uint32_t color;  // COLORREF
  int16_t angle;
  int16_t scale;
  int16_t density;
  int32_t position;
  int32_t horizontal;  // tenths of a millimetre from the anchor
  int32_t vertical;
  int32_t border;
  bool repeatOnWholePage;
};
// Exchanged whole with the settings-management client.
static_assert(sizeof(WatermarkSettings) == 784);
static_assert(offsetof(WatermarkSettings, font) == 660);
static_assert(offsetof(WatermarkSettings, position) == 764);
static_assert(offsetof(WatermarkSettings, repeatOnWholePage) == 780);

// The keywords of each enumeration, indexed by value.
inline constexpr std::string_view kWmTypeKeywords[] = {"Text", "Bitmap", "TimeStamp"};
inline constexpr std::string_view kWmTimeFormatKeywords[] = {
    "DateAndTime",    "Date", "Time", "WeekdayDateAndTime", "WeekdayAndDate", "WeekdayDateTimeAndTimeZone",
    "DateTimeAndTimeZone", "TimeAndTimeZone"};
inline constexpr std::string_view kWmPositionKeywords[] = {"LeftTop", "Top",        "RightTop", "Left",       "Center",
                                                           "Right",   "LeftBottom", "Bottom",   "RightBottom"};
inline constexpr std::string_view kWmBorderKeywords[] = {"Off", "Circle", "Square"};

// The index of the keyword in the table, or -1.
template <size_t N>
int WmKeywordIndex(const std::string_view (&table)[N], std::string_view keyword) {
  for (size_t i = 0; i < N; ++i)
    if (table[i] == keyword) return static_cast<int>(i);
  return -1;
}

// The keyword of the value, or empty when it is out of the table.
template <size_t N>
std::string_view WmKeyword(const std::string_view (&table)[N], int value) {
  return value >= 0 && static_cast<size_t>(value) < N ? table[value] : std::string_view();
}

// Writes a text feature. The managers' text writer refuses an empty text,
// while an empty watermark text or path is a value like any other (a bitmap
// watermark has no text): an empty one goes in as an empty option.
template <class Manager>
HRESULT SetWmText(Manager* manager, const std::string& feature, const std::u16string& text) {
  return text.empty() ? manager->SetOption(feature, std::string()) : manager->SetOptionW(feature, text);
}

}  // namespace Qvpf
