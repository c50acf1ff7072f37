// Predefined watermarks of the model's description.
#include "watermark/watermark_predef.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>

#include "description/text/string_convert.h"
#include "watermark/watermark_info.h"

namespace Qvpf {
namespace {

// Each option of this feature describes one predefined watermark, with its settings as attributes
// of the option.
constexpr const char* kListFeature = "WaterMarkDefaultList";

// Pairs an option's attribute with the feature whose DefaultOption stands in when the attribute is
// missing. The font attributes have no row, so a missing one yields an empty text, which reads as
// 0 or false.
constexpr std::pair<const char*, const char*> kDefaultRows[] = {
    {"*Name:", "wmName"},           {"*Type:", "wmType"},         {"*Text:", "wmText"},
    {"*Bitmap:", "wmBitmap"},       {"*TimeFormat:", "wmTimeFormat"}, {"*Color:", "wmColor"},
    {"*Angle:", "wmAngle"},         {"*Density:", "wmDensity"},   {"*Scale:", "wmScale"},
    {"*Position:", "wmPosition"},   {"*Horizontal:", "wmHorizontal"}, {"*Vertical:", "wmVertical"},
    {"*IsRepeatOnWholePage:", "wmRepeatOnWholePage"}, {"*Border:", "wmBorder"}};

// The names of the LOGFONTW field constants, all groups in one table.
constexpr std::pair<std::string_view, int> kFontConstants[] = {
    {"FW_DONTCARE", 0}, {"FW_THIN", 100}, {"FW_EXTRALIGHT", 200}, {"FW_ULTRALIGHT", 200}, {"FW_LIGHT", 300},
    {"FW_NORMAL", 400}, {"FW_REGULAR", 400}, {"FW_MEDIUM", 500}, {"FW_SEMIBOLD", 600}, {"FW_DEMIBOLD", 600},
    {"FW_BOLD", 700}, {"FW_EXTRABOLD", 800}, {"FW_ULTRABOLD", 800}, {"FW_HEAVY", 900}, {"FW_BLACK", 900},
    {"ANSI_CHARSET", 0}, {"BALTIC_CHARSET", 186}, {"CHINESEBIG5_CHARSET", 136}, {"DEFAULT_CHARSET", 1},
    {"EASTEUROPE_CHARSET", 238}, {"GB2312_CHARSET", 134}, {"GREEK_CHARSET", 161}, {"HANGUL_CHARSET", 129},
    {"MAC_CHARSET", 77}, {"OEM_CHARSET", 255}, {"RUSSIAN_CHARSET", 204}, {"SHIFTJIS_CHARSET", 128},
    {"SYMBOL_CHARSET", 2}, {"TURKISH_CHARSET", 162}, {"VIETNAMESE_CHARSET", 163}, {"JOHAB_CHARSET", 130},
    {"ARABIC_CHARSET", 178}, {"HEBREW_CHARSET", 177}, {"THAI_CHARSET", 222},
    {"OUT_CHARACTER_PRECIS", 2}, {"OUT_DEFAULT_PRECIS", 0}, {"OUT_DEVICE_PRECIS", 5}, {"OUT_OUTLINE_PRECIS", 8},
    {"OUT_PS_ONLY_PRECIS", 10}, {"OUT_RASTER_PRECIS", 6}, {"OUT_STRING_PRECIS", 1}, {"OUT_STROKE_PRECIS", 3},
    {"OUT_TT_ONLY_PRECIS", 7}, {"OUT_TT_PRECIS", 4},
    {"CLIP_CHARACTER_PRECIS", 1}, {"CLIP_DEFAULT_PRECIS", 0}, {"CLIP_DFA_DISABLE", 64}, {"CLIP_EMBEDDED", 128},
    {"CLIP_LH_ANGLES", 16}, {"CLIP_MASK", 15}, {"CLIP_DFA_OVERRIDE", 64}, {"CLIP_STROKE_PRECIS", 2},
    {"CLIP_TT_ALWAYS", 32},
    {"ANTIALIASED_QUALITY", 4}, {"CLEARTYPE_QUALITY", 5}, {"DEFAULT_QUALITY", 0}, {"DRAFT_QUALITY", 1},
    {"NONANTIALIASED_QUALITY", 3}, {"PROOF_QUALITY", 2},
    {"DEFAULT_PITCH", 0}, {"FIXED_PITCH", 1}, {"VARIABLE_PITCH", 2},
    {"FF_DECORATIVE", 80}, {"FF_DONTCARE", 0}, {"FF_MODERN", 48}, {"FF_ROMAN", 16}, {"FF_SCRIPT", 64},
    {"FF_SWISS", 32}};

// The first value of a wide attribute of the option, in UTF-16.
bool OptionWide(IDataMgr* data, const char* option, const char* keyword, std::u16string* out) {
  DWORD type = 0, size = 0;
  const BYTE* bytes = nullptr;
  if (data->GetOptionAttributeRaw(kListFeature, option, keyword, &type, &bytes, &size) != S_OK || !bytes)
    return false;
  // The type tells the two forms apart: wide answers are taken as UTF-16 units, the others are
  // converted from UTF-8.
  if (type == kAttrWide) {
    // The answer may not end in NUL within its size: read no further.
    const auto* units = reinterpret_cast<const char16_t*>(bytes);
    size_t n = 0;
    while (n < size / 2 && units[n]) ++n;
    out->assign(units, n);
  } else {
    const auto* text = reinterpret_cast<const char*>(bytes);
    *out = Utf8ToWString(std::string_view(text, strnlen(text, size)));
  }
  return true;
}

}  // namespace

// Reads leading white space, one optional sign and then digits up to the first other character. "
// -12px" gives -12, and a text that starts with no number gives 0.
int WmDecimal(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  // Only one sign is taken: in "--5" the second one is no digit, so the loop ends at once and the
  // result is 0.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // The cap is one above INT_MAX so that the negative limit stays reachable: "-2147483648" comes
    // out exact, while the positive cap is clamped to 2147483647 below. Capping at each digit
    // keeps the next multiplication within long long.
    if (value > INT_MAX) value = INT_MAX + 1LL;  // saturate as the run-time does, without overflow
  }
  value = negative ? -value : value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

CWaterMarkPreDef::CWaterMarkPreDef(IDataMgr* data) : listFeature_(kListFeature) {
  // Filled before the data check, so the table of defaults is complete even when no list can be
  // read.
  for (const auto& [keyword, feature] : kDefaultRows) defaults_[keyword] = feature;
  std::vector<std::string> options;
  if (!data || data->EnumOptions(listFeature_, &options, 0) != S_OK) return;
  for (const auto& option : options) {
    std::u16string name;
    // An option without a name could not be chosen by the user interface and is left out.
    if (!OptionWide(data, option.c_str(), "*Name:", &name)) continue;
    // The first option with a name wins; a later duplicate enters neither container, so Count and
    // Names agree with what Contains finds. names_ keeps the order of the model's list.
    if (options_.emplace(name, option).second) names_.push_back(name);
  }
}

CWaterMarkPreDef::~CWaterMarkPreDef() = default;

bool CWaterMarkPreDef::Contains(const std::u16string& name) const { return options_.count(name) != 0; }
unsigned CWaterMarkPreDef::Count() const { return static_cast<unsigned>(names_.size()); }
unsigned CWaterMarkPreDef::CountAgain() const { return Count(); }
// The reference stays valid as long as this object does.
const std::vector<std::u16string>& CWaterMarkPreDef::Names() const { return names_; }

// Looks in three places: the option's own attribute, the default of the matching feature, and
// finally an empty text. A successful answer with no values counts as missing.
std::string CWaterMarkPreDef::GetAttrText(IDataMgr* data, const std::string& option, const std::string& keyword) {
  std::vector<std::string> values;
  if (data->GetOptionAttribute(listFeature_, option, keyword, &values) == S_OK && !values.empty())
    return values.front();
  const auto row = defaults_.find(keyword);
  // The first call may have left something in the vector, which must not pass for the default.
  values.clear();
  if (row != defaults_.end() && data->GetFeatureAttribute(row->second, "DefaultOption", &values) == S_OK &&
      !values.empty())
    return values.front();
  return {};
}

// Follows the same fallback as GetAttrText but reads the option's attribute raw, so UTF-16 text
// needs no conversion. An attribute that is present but empty is returned as it is and does not
// fall back to the default.
std::u16string CWaterMarkPreDef::GetAttrWide(IDataMgr* data, const std::string& option, const std::string& keyword) {
  std::u16string text;
  if (OptionWide(data, option.c_str(), keyword.c_str(), &text)) return text;
  const auto row = defaults_.find(keyword);
  std::vector<std::string> values;
  if (row != defaults_.end() && data->GetFeatureAttribute(row->second, "DefaultOption", &values) == S_OK &&
      !values.empty())
    return Utf8ToWString(values.front());
  return {};
}

bool CWaterMarkPreDef::GetAttrBool(IDataMgr* data, const std::string& option, const std::string& keyword) {
  // Only the exact word counts; a missing attribute, "true" or "1" gives false.
  return GetAttrText(data, option, keyword) == "True";
}

int CWaterMarkPreDef::GetAttrInt(IDataMgr* data, const std::string& option, const std::string& keyword) {
  return WmDecimal(GetAttrText(data, option, keyword));
}

// Accepts a constant's name or a plain number, so "FW_BOLD" and "700" both give 700. An unknown
// word goes on to WmDecimal and gives 0.
int CWaterMarkPreDef::NameToValue(const std::string& text) {
  for (const auto& [name, value] : kFontConstants)
    if (name == text) return value;
  return WmDecimal(text);
}

// Joins the values of a list separated by bars: "VARIABLE_PITCH|FF_SWISS" gives 2 | 32 = 34.
// Spaces are not removed, so the names must stand directly beside the bars. An empty text gives 0.
int CWaterMarkPreDef::ParseFlags(const std::string& text) {
  int flags = 0;
  size_t start = 0;
  while (start < text.size()) {
    const size_t bar = text.find('|', start);
    const size_t end = bar == std::string::npos ? text.size() : bar;
    // The piece is empty when the text begins with a bar; it is skipped.
    if (end > start) flags |= NameToValue(text.substr(start, end - start));
    if (bar == std::string::npos) break;
    // Jumps over a run of bars, so "A||B" reads like "A|B"; a bar at the end finds nothing more
    // and ends the loop.
    start = text.find_first_not_of('|', bar);
    if (start == std::string::npos) break;
  }
  return flags;
}

LOGFONTW CWaterMarkPreDef::BuildLogFont(IDataMgr* data, const std::string& option) {
  LOGFONTW font{};
  // These fields of the font are one byte wide, so only the low eight bits are kept; OEM_CHARSET,
  // 255, just fits.
  auto byte = [](int value) { return static_cast<BYTE>(value & 0xFF); };
  font.lfHeight = GetAttrInt(data, option, "*FontHeight:");
  font.lfWidth = GetAttrInt(data, option, "*FontWidth:");
  font.lfEscapement = GetAttrInt(data, option, "*FontEscapement:");
  font.lfOrientation = GetAttrInt(data, option, "*FontOrientation:");
  font.lfWeight = NameToValue(GetAttrText(data, option, "*FontWeight:"));
  font.lfItalic = GetAttrBool(data, option, "*FontItalic:");
  font.lfUnderline = GetAttrBool(data, option, "*FontUnderline:");
  font.lfStrikeOut = GetAttrBool(data, option, "*FontStrikeOut:");
  font.lfCharSet = byte(NameToValue(GetAttrText(data, option, "*FontCharSet:")));
  font.lfOutPrecision = byte(NameToValue(GetAttrText(data, option, "*FontOutPrecision:")));
  font.lfClipPrecision = byte(ParseFlags(GetAttrText(data, option, "*FontClipPrecision:")));
  font.lfQuality = byte(NameToValue(GetAttrText(data, option, "*FontQuality:")));
  // Pitch and family share one byte in different bits, which is why this field, like the clip
  // precision, is read as a list of flags.
  font.lfPitchAndFamily = byte(ParseFlags(GetAttrText(data, option, "*FontPitchAndFamily:")));
  // Names longer than the field are cut to leave room for the NUL.
  CopyWmText(GetAttrWide(data, option, "*FontFaceName:"), font.lfFaceName, std::size(font.lfFaceName));
  return font;
}

// An unknown name or missing data fails before anything is written. After that the results of the
// single writes are not looked at, so success means the watermark was found, not that each feature
// took its value.
HRESULT CWaterMarkPreDef::Apply(IDataMgr* data, const std::u16string& name) {
  const auto found = options_.find(name);
  if (!data || found == options_.end()) return E_FAIL;
  const std::string& option = found->second;
  const LOGFONTW font = BuildLogFont(data, option);
  // wmName is what CWaterMarkList later reads to tell which watermark is current.
  SetWmText(data, "wmName", GetAttrWide(data, option, "*Name:"));
  data->SetOption("wmType", GetAttrText(data, option, "*Type:"));
  SetWmText(data, "wmText", GetAttrWide(data, option, "*Text:"));
  SetWmText(data, "wmBitmap", GetAttrWide(data, option, "*Bitmap:"));
  data->SetOption("wmTimeFormat", GetAttrText(data, option, "*TimeFormat:"));
  data->SetBinaryValue("wmLogfont", reinterpret_cast<const BYTE*>(&font), sizeof font);
  // These are stored as numbers. A missing attribute takes the feature's default, and without one
  // the empty text reads as 0.
  for (const auto& [keyword, feature] :
       {std::pair{"*Color:", "wmColor"}, {"*Angle:", "wmAngle"}, {"*Density:", "wmDensity"}, {"*Scale:", "wmScale"}})
    data->SetOptionInt(feature, GetAttrInt(data, option, keyword));
  data->SetOption("wmPosition", GetAttrText(data, option, "*Position:"));
  data->SetOptionInt("wmHorizontal", GetAttrInt(data, option, "*Horizontal:"));
  data->SetOptionInt("wmVertical", GetAttrInt(data, option, "*Vertical:"));
  data->SetOption("wmRepeatOnWholePage", GetAttrText(data, option, "*IsRepeatOnWholePage:"));
  data->SetOption("wmBorder", GetAttrText(data, option, "*Border:"));
  return S_OK;
}

}  // namespace Qvpf
