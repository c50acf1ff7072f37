#include "description/paper/paper_helpers.h"

#include "velwin/gdi.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "description/dxdset/dxd_singleton.h"
#include "description/resource/resource_handler.h"
#include "description/text/string_convert.h"
#include "interface/data_mgr_interface.h"
#include "interface/device_model_interface.h"
#include "velwin/locale.h"
#include "velwin/msgbox.h"

namespace Qvpf {
namespace {

DWORD Pow10(int n) {
  DWORD p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// The user locale's item as a decimal number.
bool LocaleNumber(LCTYPE item, DWORD* out) {
  WCHAR text[16] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, item, text, 16) <= 0) return false;
  return ParseUnsignedDecimal(WStringToUtf8(text).c_str(), out);
}

// A "*DdmMap:" number: hexadecimal after "0x", else decimal; 0 when the
// attribute cannot be read.
DWORD DdmMapOf(IDeviceModelMgr* manager, const char* option) {
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  if (manager->GetOptionAttributeRaw("PaperSize", option, "*DdmMap:", &type, &data, &size) != S_OK || !data)
    return 0;
  return ParseUnsignedAuto(reinterpret_cast<const char*>(data));
}

bool ReadDdmMap(IDeviceModelMgr* manager, const char* option, DWORD* out) {
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  if (manager->GetOptionAttributeRaw("PaperSize", option, "*DdmMap:", &type, &data, &size) != S_OK || !data)
    return false;
  *out = ParseUnsignedAuto(reinterpret_cast<const char*>(data));
  return true;
}

bool PaperOptions(IDeviceModelMgr* manager, DWORD flags, std::vector<std::string>* out) {
  OptionList list = nullptr;
  DWORD count = 0;
  if (manager->EnumOptionsRaw("PaperSize", &list, &count, flags) != S_OK) return false;
  out->clear();
  for (DWORD i = 0; i < count; ++i) out->emplace_back(list[i] ? list[i] : "");
  return true;
}

long IndexOf(const std::vector<std::string>& list, const std::string& item) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == item) return static_cast<long>(i);
  return -1;
}

}  // namespace

LONG TenthMmToPoints(LONG tenths) {
  const LONGLONG m = tenths < 0 ? -static_cast<LONGLONG>(tenths) : tenths;
  const LONGLONG x = m * 1000 / 254;
  const LONGLONG y = x * 72 / 100;
  const LONG points = static_cast<LONG>((y + 5) / 10);
  return tenths < 0 ? -points : points;
}

LONG ScaleByDpi(HDC dc, LONG value, int axis) {
  if (axis != LOGPIXELSX && axis != LOGPIXELSY) axis = LOGPIXELSY;
  return static_cast<LONG>(GetDeviceCaps(dc, axis) / 96.0 * value);
}

DWORD GetValueInUnit(const CUnitValue& value, int decimals, int unit) {
  DWORD v = 0;
  int d = 0;
  switch (unit) {
    case kUnitRaw:
      v = value.metric;
      break;
    case kUnitMm:
      v = value.metric;
      d = 3 - decimals;
      break;
    case kUnitInch:
      v = value.inch;
      d = 5 - decimals;
      break;
    case kUnitPoint:
      v = value.inch * 72;
      d = 5 - decimals;
      break;
    default:
      throw std::invalid_argument("Unknown aUnit(%d).\n");
  }
  // Half a unit of the last shown decimal; nothing to round when every
  // digit is shown.
  if (!value.round || d < 1) return v;
  return v + 5 * Pow10(d - 1);
}

bool FormatValueInUnit(const CUnitValue& value, char* out, int decimals, int unit) {
  constexpr size_t kChars = 64;
  if (decimals < 0 || decimals > 5) return false;
  const DWORD v = GetValueInUnit(value, decimals, unit);
  DWORD whole = v, fraction = 0;
  if (unit == kUnitMm) {
    whole = v / 1000;
    // Past three decimals millimetres have only zeros to show.
    fraction = decimals <= 3 ? (v % 1000) / Pow10(3 - decimals) : (v % 1000) * Pow10(decimals - 3);
  } else if (unit == kUnitInch || unit == kUnitPoint) {
    whole = v / 100000;
    fraction = (v % 100000) / Pow10(5 - decimals);
  }
  if (decimals == 0) {
    std::snprintf(out, kChars, "%d", static_cast<int>(whole));
  } else {
    std::snprintf(out, kChars, "%d%c%0*d", static_cast<int>(whole), value.decimal, decimals,
                  static_cast<int>(fraction));
  }
  out[kChars - 1] = '\0';
  return true;
}

std::u16string FormatDecimalValue(IResourceHandler* resources, std::u16string_view libraries,
                                 std::u16string_view separator, DWORD value, DWORD divisor) {
  if (divisor == 0) return Utf8ToWString(std::to_string(value));
  std::u16string pattern;
  if (!resources || !resources->LoadString(libraries, 50128, &pattern)) return {};
  // No separator known (no "DecimalComma" setting): the text's own stays.
  const size_t dot = pattern.find(u'.');
  if (dot != std::u16string::npos && !separator.empty()) pattern.replace(dot, 1, separator);
  const std::u16string a = Utf8ToWString(std::to_string(value / divisor));
  std::string fraction = std::to_string(value % divisor);
  // Hundredths keep their leading zero ("8.05").
  if (divisor == 100 && fraction.size() < 2) fraction.insert(0, 1, '0');
  const std::u16string b = Utf8ToWString(fraction);
  const DWORD_PTR args[] = {reinterpret_cast<DWORD_PTR>(a.c_str()), reinterpret_cast<DWORD_PTR>(b.c_str())};
  std::u16string out;
  // The pattern is a resource text: inserts past the two given are refused.
  return velwin::FormatMessageArgs(pattern, args, &out) ? out : std::u16string();
}

std::u16string FormatTenthsValue(IResourceHandler* resources, std::u16string_view libraries,
                                 std::u16string_view separator, DWORD tenths) {
  // Whole millimetres show without a decimal.
  if (tenths % 10 == 0) return FormatDecimalValue(resources, libraries, separator, tenths / 10, 0);
  return FormatDecimalValue(resources, libraries, separator, tenths, 10);
}

bool FormatPaperDimensionsFor(std::u16string* out, CDeviceDescription_PlugIn* description,
                              std::u16string_view name, std::u16string_view separator, DWORD width, DWORD length) {
  if (!out || !description) return false;
  std::u16string libraries;
  if (!GetResourceDllList(description, "String", &libraries)) return false;
  CResourceHandler resources(description->GetFolder());
  return FormatPaperDimensionsWith(out, &resources, libraries, name, separator, width, length);
}

bool FormatPaperDimensionsWith(std::u16string* out, IResourceHandler* resources, std::u16string_view libraries,
                               std::u16string_view name, std::u16string_view separator, DWORD width, DWORD length) {
  if (!out || !resources) return false;
  DWORD measure = 1;
  const bool metric = LocaleNumber(LOCALE_IMEASURE, &measure) && measure == 0;
  std::u16string pattern;
  if (!resources->LoadString(libraries, metric ? 50126 : 50127, &pattern)) return false;
  // Metric shows whole millimetres; inches are rounded half up to a tenth
  // (from thousandths of an inch).
  auto text = [&](DWORD microns) {
    const DWORD tenths = metric ? (microns / 1000) * 10 : ((microns / 100) * 1000 / 254 + 50) / 100;
    return FormatTenthsValue(resources, libraries, separator, tenths);
  };
  const std::u16string n(name), w = text(width), l = text(length);
  const DWORD_PTR args[] = {reinterpret_cast<DWORD_PTR>(n.c_str()), reinterpret_cast<DWORD_PTR>(w.c_str()),
                            reinterpret_cast<DWORD_PTR>(l.c_str())};
  return velwin::FormatMessageArgs(pattern, args, out);
}

bool FormatPaperDimensions(std::u16string* out, HANDLE printer, std::u16string_view name,
                           std::u16string_view separator, DWORD width, DWORD length) {
  CDeviceDescription_PlugIn* description = nullptr;
  try {
    description = CDXDSingleton::GetInstance()->GetDescription(printer);
  } catch (const std::exception&) {
    return false;
  }
  return FormatPaperDimensionsFor(out, description, name, separator, width, length);
}

bool IsLetterPaperCode(DWORD c) {
  return (c >= 1 && c <= 2) || (c >= 50 && c <= 54) || (c >= 56 && c <= 59) || (c >= 500 && c <= 592) ||
         (c >= 594 && c <= 599);
}

bool IsLetterPaperCountry() {
  DWORD country = 0;
  return LocaleNumber(LOCALE_ICOUNTRY, &country) && IsLetterPaperCode(country);
}

bool IsTrueTypeAsBitmapCountry() {
  DWORD country = 0;
  return LocaleNumber(LOCALE_ICOUNTRY, &country) && (country == 7 || country == 30 || country == 359);
}

DWORD AdjustTrayNumber(IDataMgr* data, DWORD tray) {
  std::string composition;
  if (!data || data->GetOption("TrayComposition", &composition) != S_OK) return tray;
  if (tray == 0) return 1;
  if (composition == "4TrayHC") {
    if (tray <= 2) return tray;
    if (tray == 3) return 5;
    if (tray == 4) return 6;
    return tray + 1;
  }
  return tray <= 4 ? tray : tray + 1;
}

ULONGLONG GetDataTypeSize(std::string_view type) {
  type = type.substr(0, 63);
  ULONGLONG count = 1;
  const size_t open = type.find('(');
  if (open != std::string_view::npos) {
    const size_t close = type.find(')', open + 1);
    if (close != std::string_view::npos) {
      const std::string digits(type.substr(open + 1, close - open - 1));
      count = std::strtoull(digits.c_str(), nullptr, 10);
    }
  }
  static constexpr std::pair<std::string_view, ULONGLONG> kTypes[] = {
      {"BOOL", 1}, {"BYTE", 1}, {"WORD", 2},  {"DWORD", 4},  {"CHAR", 1},
      {"SHORT", 2}, {"LONG", 4}, {"FLOAT", 4}, {"DOUBLE", 8}, {"STR", 2},
  };
  for (const auto& [prefix, size] : kTypes)
    if (type.substr(0, prefix.size()) == prefix) return count * size;
  return 0;
}

bool PaperSizeToDdmValue(std::string* out, IDeviceModelMgr* manager, const std::string& option) {
  if (!out || !manager) return false;
  *out = "0";
  if (option == "NotDefined") return true;
  std::vector<std::string> list;
  if (!PaperOptions(manager, 1, &list)) return true;
  if (IndexOf(list, option) >= 0) {
    *out = std::to_string(DdmMapOf(manager, option.c_str()));
    return true;
  }
  if (!PaperOptions(manager, 0x14, &list)) return true;
  if (const long i = IndexOf(list, option); i >= 0) {
    *out = std::to_string(20000 + i);
    return true;
  }
  if (!PaperOptions(manager, 8, &list)) return true;
  if (const long i = IndexOf(list, option); i >= 0) {
    *out = std::to_string(10000 + i);
    return true;
  }
  DWORD value = 0;
  *out = ReadDdmMap(manager, option.c_str(), &value) ? std::to_string(value) : "256";
  return true;
}

bool DdmValueToPaperSize(std::string* out, IDeviceModelMgr* manager, const std::string& text) {
  if (!out || !manager) return false;
  *out = "NotDefined";
  DWORD v = 0;
  if (!ParseUnsignedDecimal(text.c_str(), &v) || v == 0) return true;
  std::vector<std::string> list;
  if (v >= 10000) {
    const DWORD base = v >= 20000 ? 20000 : 10000;
    if (!PaperOptions(manager, v >= 20000 ? 0x14 : 8, &list)) return true;
    if (v - base < list.size()) {
      *out = list[v - base];
      return true;
    }
  }
  if (!PaperOptions(manager, 1, &list)) return true;
  for (const std::string& option : list) {
    DWORD value = 0;
    if (ReadDdmMap(manager, option.c_str(), &value) && value == v) {
      *out = option;
      return true;
    }
  }
  return true;
}

bool GetPaperDimension(IDeviceModelMgr* manager, const std::string& feature, std::pair<DWORD, DWORD>* out) {
  if (!out) return false;
  *out = {0, 0};
  std::string option;
  std::vector<std::string> values;
  if (!manager || manager->GetOption(feature, &option) != S_OK ||
      manager->GetOptionAttribute(feature, option, "PaperDimension", &values) != S_OK || values.size() < 2)
    return false;
  const DWORD a = static_cast<DWORD>(std::atoi(values[0].c_str())) / 100;
  const DWORD b = static_cast<DWORD>(std::atoi(values[1].c_str())) / 100;
  *out = {std::min(a, b), std::max(a, b)};
  return true;
}

bool GetPrintAreaMode(std::pair<DWORD, DWORD> body, std::pair<DWORD, DWORD> finished, std::string* out) {
  if (!out) return false;
  out->clear();
  if (finished.first == body.first && finished.second == body.second) {
    *out = "OFF";
  } else if (finished.first < body.first && finished.second == body.second) {
    *out = "FACE";
  } else if (finished.first < body.first && finished.second < body.second) {
    *out = "FULLBLEED";
  } else {
    return false;
  }
  return true;
}

}  // namespace Qvpf
