// The watermark settings record: features to record and back, and the text
// of a time-stamp watermark.
#include "watermark/watermark_info.h"

#include <clocale>
#include <cstring>
#include <ctime>
#include <cwchar>

#include <algorithm>
#include <iterator>

namespace Qvpf {
namespace {

// wcsftime patterns by time-format keyword.
constexpr const wchar_t* kTimePatterns[] = {L"%x %X", L"%x",     L"%X",        L"%a %x %X",
                                            L"%a %x", L"%a %x %X %Z", L"%x %X %Z", L"%X %Z"};
// FormatTimeStamp uses the index of a time-format keyword directly as an index into the patterns,
// so a new keyword needs its pattern at the same place. The check catches a difference in length,
// not one in order.
static_assert(std::size(kTimePatterns) == std::size(kWmTimeFormatKeywords));

// The enumerated value of a keyword feature, -1 when unreadable or unknown.
template <size_t N>
int ReadKeyword(IDeviceModelMgr* manager, const char* feature, const std::string_view (&table)[N]) {
  std::string option;
  if (manager->GetOption(feature, &option) != S_OK) return -1;
  return WmKeywordIndex(table, option);
}

// CopyWmText shortens a text that is too long and clears the rest of the field. When the read
// fails the field keeps what it held.
bool ReadText(IDeviceModelMgr* manager, const char* feature, WCHAR* field, size_t capacity) {
  std::u16string text;
  if (manager->GetOptionW(feature, &text) != S_OK) return false;
  CopyWmText(text, field, capacity);
  return true;
}

// The interface reads into an int while angle, scale and density are 16-bit fields, hence the step
// through a local. On failure *out keeps its old value.
bool ReadShort(IDeviceModelMgr* manager, const char* feature, int16_t* out) {
  int value = 0;
  if (manager->GetOptionInt(feature, &value) != S_OK) return false;
  *out = static_cast<int16_t>(value);
  return true;
}

}  // namespace

// The capacity counts units, not bytes, and must be at least 1, since capacity - 1 is unsigned. A
// field of 65 units takes up to 64 units of text.
void CopyWmText(std::u16string_view text, WCHAR* field, size_t capacity) {
  // The whole field is cleared, not just the unit after the text, so that nothing of a longer
  // earlier text stays and equal records compare equal byte by byte.
  std::memset(field, 0, capacity * sizeof(WCHAR));
  const size_t n = std::min(text.size(), capacity - 1);
  std::copy_n(text.data(), n, field);
}

CWatermarkInfo::CWatermarkInfo(IDeviceModelMgr* manager) : manager_(manager) {}
CWatermarkInfo::~CWatermarkInfo() = default;

bool CWatermarkInfo::Load() {
  if (!manager_) return false;
  const int type = ReadKeyword(manager_, "wmType", kWmTypeKeywords);
  if (type < 0) return false;
  // Keyword values go into the record only after the check, so a failed read leaves the earlier
  // value and not -1.
  record.type = type;
  // The type decides where the text comes from: a time stamp formats the current time and leaves
  // wmText unread, while the other types read wmText. Those types leave record.timeFormat as it
  // was, which is 0 in a new object.
  if (type == kWmTimeStamp) {
    const int format = ReadKeyword(manager_, "wmTimeFormat", kWmTimeFormatKeywords);
    if (format < 0) return false;
    record.timeFormat = format;
    if (!FormatTimeStamp()) return false;
  } else if (!ReadText(manager_, "wmText", record.text, std::size(record.text))) {
    return false;
  }
  if (!ReadText(manager_, "wmBitmap", record.bitmapPath, std::size(record.bitmapPath))) return false;
  // GetBinaryValue takes the size by pointer; going in, it tells how much room the font has.
  DWORD size = sizeof(LOGFONTW);
  if (manager_->GetBinaryValue("wmLogfont", reinterpret_cast<BYTE*>(&record.font), &size) != S_OK) return false;
  int color = 0;
  if (manager_->GetOptionInt("wmColor", &color) != S_OK) return false;
  // The interface carries the colour as an int; Save casts it back the same way, so the bits
  // survive the round trip.
  record.color = static_cast<uint32_t>(color);
  if (!ReadShort(manager_, "wmAngle", &record.angle) || !ReadShort(manager_, "wmScale", &record.scale) ||
      !ReadShort(manager_, "wmDensity", &record.density))
    return false;
  const int position = ReadKeyword(manager_, "wmPosition", kWmPositionKeywords);
  if (position < 0) return false;
  record.position = position;
  int offset = 0;
  if (manager_->GetOptionInt("wmHorizontal", &offset) != S_OK) return false;
  record.horizontal = offset;
  if (manager_->GetOptionInt("wmVertical", &offset) != S_OK) return false;
  record.vertical = offset;
  const int border = ReadKeyword(manager_, "wmBorder", kWmBorderKeywords);
  if (border < 0) return false;
  record.border = border;
  std::string repeat;
  if (manager_->GetOption("wmRepeatOnWholePage", &repeat) != S_OK) return false;
  // The comparison is exact, so "on" in lower case fails the whole Load, although by then the
  // other fields have been filled.
  if (repeat == "On" || repeat == "True") {
    record.repeatOnWholePage = true;
  } else if (repeat == "Off" || repeat == "False") {
    record.repeatOnWholePage = false;
  } else {
    return false;
  }
  return true;
}

bool CWatermarkInfo::GetSettings(WatermarkSettings* out) {
  if (!out || !Load()) return false;
  *out = record;
  return true;
}

// Replaces record.text with the current local time in the form that wmTimeFormat names. It reads
// the keyword itself and so does not depend on record.timeFormat being set.
bool CWatermarkInfo::FormatTimeStamp() {
  const int format = ReadKeyword(manager_, "wmTimeFormat", kWmTimeFormatKeywords);
  if (format < 0) return false;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return false;
  // The user's own date and time forms; the locale stays set afterwards.
  std::setlocale(LC_ALL, "");
  wchar_t buffer[65] = {};
  // wcsftime returns 0 when the result does not fit the buffer with its terminator; the loop then
  // adds nothing and the text comes out empty, with true still returned.
  const size_t n = std::wcsftime(buffer, std::size(buffer), kTimePatterns[format], &local);
  std::u16string text;
  for (size_t i = 0; i < n; ++i) {
    const auto c = static_cast<char32_t>(buffer[i]);
    if (c < 0x10000) {
      text.push_back(static_cast<char16_t>(c));
    } else {
      // A character beyond the 16-bit range becomes a surrogate pair. For 0x1F600 the remainder is
      // 0xF600: its upper part 0x3D gives 0xD83D and its lower ten bits 0x200 give 0xDE00.
      text.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      text.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
  }
  CopyWmText(text, record.text, std::size(record.text));
  return true;
}

bool CWatermarkInfo::Save() {
  if (!manager_) return false;
  // The three helpers below share this flag by reference; they set it and do not clear it, so a
  // later failure cannot hide an earlier success.
  bool any = false;
  auto keyword = [&](const char* feature, std::string_view option) {
    if (!option.empty() && manager_->SetOption(feature, std::string(option)) == S_OK) any = true;
  };
  // A record handed in by a client need not end its fields in NUL: the text
  // stops at the field's end.
  auto text = [&](const char* feature, const WCHAR* field, size_t capacity) {
    size_t n = 0;
    while (n < capacity && field[n]) ++n;
    if (SetWmText(manager_, feature, std::u16string(field, n)) == S_OK) any = true;
  };
  auto number = [&](const char* feature, int value) {
    if (manager_->SetOptionInt(feature, value) == S_OK) any = true;
  };
  keyword("wmType", WmKeyword(kWmTypeKeywords, record.type));
  // After loading a time stamp this is the formatted time, so Save puts that into wmText; the next
  // Load formats the time afresh.
  text("wmText", record.text, std::size(record.text));
  // An unknown time format passes an empty keyword, which no feature takes.
  if (manager_->SetOption("wmTimeFormat", std::string(WmKeyword(kWmTimeFormatKeywords, record.timeFormat))) == S_OK)
    any = true;
  text("wmBitmap", record.bitmapPath, std::size(record.bitmapPath));
  LOGFONTW font = record.font;
  if (manager_->SetBinaryValue("wmLogfont", reinterpret_cast<const BYTE*>(&font), sizeof font) == S_OK) any = true;
  number("wmColor", static_cast<int>(record.color));
  number("wmAngle", record.angle);
  number("wmScale", record.scale);
  number("wmDensity", record.density);
  keyword("wmPosition", WmKeyword(kWmPositionKeywords, record.position));
  number("wmHorizontal", record.horizontal);
  number("wmVertical", record.vertical);
  keyword("wmBorder", WmKeyword(kWmBorderKeywords, record.border));
  // Load takes two spellings but only this pair is written, so a feature read as "True" goes back
  // as "On".
  keyword("wmRepeatOnWholePage", record.repeatOnWholePage ? "On" : "Off");
  return any;
}

}  // namespace Qvpf
