#include "model/devicemodel/device_model_public.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "description/text/string_convert.h"
#include "storage/userreg/printer_user_keys.h"

namespace Qvpf {
namespace {

enum class Kind { Short, Dword, Text, Choice };

struct PublicField {
  const char* keyword;
  DWORD offset;
  DWORD size;  // bytes
  Kind kind;
  const char* defaultOption;
  const char* const* options;  // null-ended, choice fields only
  const int32_t* values;
};

constexpr const char* kColorOptions[] = {"Mono", "Color", nullptr};
constexpr int32_t kColorValues[] = {1, 2};
constexpr const char* kTTOptions[] = {"Bitmap", "SubDev", "Download", "DownloadOutline", nullptr};
constexpr int32_t kTTValues[] = {1, 3, 2, 4};
constexpr const char* kICMMethodOptions[] = {"None", "System", "Driver", "Device", nullptr};
constexpr int32_t kICMMethodValues[] = {1, 2, 3, 4};
constexpr const char* kICMIntentOptions[] = {"Saturate", "Contrast", "ColorIMetric", "AbsColorIMetric", nullptr};
constexpr int32_t kICMIntentValues[] = {1, 2, 3, 4};
constexpr const char* kOrientationOptions[] = {"Portrait", "Landscape", nullptr};
constexpr int32_t kOrientationValues[] = {1, 2};
constexpr const char* kDuplexOptions[] = {"None", "DuplexLongEdge", "DuplexShortEdge", nullptr};
constexpr int32_t kDuplexValues[] = {1, 2, 3};
constexpr const char* kCollateOptions[] = {"On", "Off", nullptr};
constexpr int32_t kCollateValues[] = {1, 0};
constexpr DWORD kFormNameChars = 32;

constexpr PublicField kFields[] = {
    {"DMFields", 72, 4, Kind::Dword, "0", nullptr, nullptr},
    // A4: paper number 9, 297 by 210 mm in tenths of a millimetre.
    {"dmPaperSize", 78, 2, Kind::Short, "9", nullptr, nullptr},
    {"PaperLength", 80, 2, Kind::Short, "2970", nullptr, nullptr},
    {"PaperWidth", 82, 2, Kind::Short, "2100", nullptr, nullptr},
    {"dmFormName", 102, 2 * kFormNameChars, Kind::Text, "A4", nullptr, nullptr},
    {"InputBin", 88, 2, Kind::Short, "Auto", nullptr, nullptr},
    {"AppZoomValue", 84, 2, Kind::Short, "100", nullptr, nullptr},
    {"Copies", 86, 2, Kind::Short, "1", nullptr, nullptr},
    {"ColorMode", 92, 2, Kind::Choice, "Color", kColorOptions, kColorValues},
    {"TTOption", 98, 2, Kind::Choice, "SubDev", kTTOptions, kTTValues},
    {"ICMMethod", 188, 4, Kind::Choice, "None", kICMMethodOptions, kICMMethodValues},
    {"ICMIntent", 192, 4, Kind::Choice, "Contrast", kICMIntentOptions, kICMIntentValues},
    {"Orientation", 76, 2, Kind::Choice, "Portrait", kOrientationOptions, kOrientationValues},
    {"Duplex", 94, 2, Kind::Choice, "DuplexLongEdge", kDuplexOptions, kDuplexValues},
    {"Collate", 100, 2, Kind::Choice, "On", kCollateOptions, kCollateValues},
    {"PaperType", 196, 2, Kind::Short, "None", nullptr, nullptr},
    {"PrintQuality", 90, 2, Kind::Short, "600", nullptr, nullptr},
    {"YResolution", 96, 2, Kind::Short, "600", nullptr, nullptr},
};
constexpr DWORD kFieldCount = sizeof(kFields) / sizeof(kFields[0]);
static_assert(kFieldCount == 18);

const char* const kKeywords[] = {
    kFields[0].keyword,  kFields[1].keyword,  kFields[2].keyword,  kFields[3].keyword,  kFields[4].keyword,
    kFields[5].keyword,  kFields[6].keyword,  kFields[7].keyword,  kFields[8].keyword,  kFields[9].keyword,
    kFields[10].keyword, kFields[11].keyword, kFields[12].keyword, kFields[13].keyword, kFields[14].keyword,
    kFields[15].keyword, kFields[16].keyword, kFields[17].keyword,
};

const PublicField* Find(const char* keyword) {
  if (!keyword) return nullptr;
  for (const PublicField& f : kFields)
    if (std::strcmp(f.keyword, keyword) == 0) return &f;
  return nullptr;
}

DWORD OptionCount(const PublicField& f) {
  DWORD n = 0;
  if (f.options)
    while (f.options[n]) ++n;
  return n;
}

// The field lies inside the public part the DEVMODE states and, when the
// caller gives a size, inside that too.
bool FieldFits(const DEVMODEW* dm, DWORD size, const PublicField& f) {
  // A given size must at least hold the header that states dmSize.
  if (size != 0 && size < offsetof(DEVMODEW, dmFields)) return false;
  const DWORD end = f.offset + f.size;
  return end <= dm->dmSize && (size == 0 || end <= size);
}

int32_t ReadNumber(const BYTE* p, DWORD size) {
  if (size == 2) {
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
  }
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void WriteNumber(BYTE* p, DWORD size, int32_t value) {
  if (size == 2) {
    const int16_t v = static_cast<int16_t>(value);
    std::memcpy(p, &v, 2);
  } else {
    std::memcpy(p, &value, 4);
  }
}

}  // namespace

HRESULT CDeviceModel_public::EnumFeatures(OptionList* list, DWORD* count) {
  if (!list || !count) return E_INVALIDARG;
  *list = kKeywords;
  *count = kFieldCount;
  return S_OK;
}

HRESULT CDeviceModel_public::EnumOptions(const char* feature, OptionList* list, DWORD* count) {
  const PublicField* f = Find(feature);
  if (!f || !list || !count) return E_FAIL;
  if (!f->options) {
    *list = nullptr;
    *count = 0;
    return E_FAIL;
  }
  *list = f->options;
  *count = OptionCount(*f);
  return S_OK;
}

HRESULT CDeviceModel_public::GetOption(const char* feature, const char** option) {
  return GetDevmodeOption(nullptr, 0, feature, option);
}

HRESULT CDeviceModel_public::GetDevmodeOption(const DEVMODEW* devmode, DWORD size, const char* feature,
                                              const char** option) {
  const DEVMODEW* dm = devmode ? devmode : devmode_;
  if (!dm) return E_INVALIDARG;
  const PublicField* f = Find(feature);
  if (!f || !option) return E_FAIL;
  if (!FieldFits(dm, devmode ? size : 0, *f)) return E_FAIL;
  const BYTE* p = reinterpret_cast<const BYTE*>(dm) + f->offset;
  std::string text;
  switch (f->kind) {
    case Kind::Short:
    case Kind::Dword:
      text = std::to_string(ReadNumber(p, f->size));
      break;
    case Kind::Text: {
      std::u16string wide(kFormNameChars, u'\0');
      std::memcpy(wide.data(), p, f->size);
      wide.resize(std::char_traits<char16_t>::length(wide.c_str()) < kFormNameChars
                      ? std::char_traits<char16_t>::length(wide.c_str())
                      : kFormNameChars);
      text = WStringToAnsi(wide);
      if (text.empty() && !wide.empty()) return E_FAIL;
      break;
    }
    case Kind::Choice: {
      const int32_t value = ReadNumber(p, f->size);
      for (DWORD i = 0; f->options[i]; ++i)
        if (f->values[i] == value) {
          text = f->options[i];
          break;
        }
      break;
    }
  }
  if (text.empty()) return S_OK;
  std::string& kept = answers_[f->keyword];
  kept = text;
  *option = kept.c_str();
  return S_OK;
}

HRESULT CDeviceModel_public::SetOption(const FeatureOptionPair* pair, DWORD* result) {
  return SetDevmodeOption(nullptr, 0, pair, result);
}

HRESULT CDeviceModel_public::SetDevmodeOption(DEVMODEW* devmode, DWORD size, const FeatureOptionPair* pair,
                                              DWORD* result) {
  DEVMODEW* dm = devmode ? devmode : devmode_;
  if (!dm) return E_INVALIDARG;
  if (!pair || !pair->pszOption) return E_FAIL;
  const PublicField* f = Find(pair->pszFeature);
  if (!f) return E_FAIL;
  if (!FieldFits(dm, devmode ? size : 0, *f)) return E_FAIL;
  BYTE* p = reinterpret_cast<BYTE*>(dm) + f->offset;
  switch (f->kind) {
    case Kind::Short:
    case Kind::Dword:
      WriteNumber(p, f->size, std::atoi(pair->pszOption));
      break;
    case Kind::Text: {
      const std::u16string wide = AnsiToWString(pair->pszOption);
      if (wide.size() > kFormNameChars - 1) return E_FAIL;
      std::memcpy(p, wide.c_str(), (wide.size() + 1) * sizeof(char16_t));
      break;
    }
    case Kind::Choice:
      for (DWORD i = 0; f->options[i]; ++i)
        if (std::strcmp(f->options[i], pair->pszOption) == 0) {
          WriteNumber(p, f->size, f->values[i]);
          break;
        }
      break;
  }
  if (result) *result = 0;
  return S_OK;
}

HRESULT CDeviceModel_public::SetOptions(DEVMODEW* devmode, DWORD size, BOOL resolveConflicts,
                                        const FeatureOptionPair* pairs, DWORD count, DWORD* written,
                                        DWORD* result) {
  if (resolveConflicts && count != 1) return E_FAIL;
  if (count == 0 || !pairs) return E_FAIL;
  const HRESULT hr = SetDevmodeOption(devmode, size, &pairs[0], nullptr);
  if (hr != S_OK) return hr;
  if (result) *result = 0;
  if (written) *written = 1;
  return S_OK;
}

HRESULT CDeviceModel_public::HandOutWide(const char* text, DWORD* type, const BYTE** data, DWORD* size) {
  const std::u16string wide = Utf8ToWString(text);
  if (wide.empty() && *text) return E_FAIL;
  auto buffer = std::make_unique<char16_t[]>(wide.size() + 1);
  std::memcpy(buffer.get(), wide.c_str(), (wide.size() + 1) * sizeof(char16_t));
  *type = kAttrWide;
  *data = reinterpret_cast<const BYTE*>(buffer.get());
  *size = static_cast<DWORD>(2 * wide.size() + 2);
  names_.push_back(std::move(buffer));
  return S_OK;
}

HRESULT CDeviceModel_public::GetFeatureAttribute(const char* feature, const char* attribute, DWORD* type,
                                                 const BYTE** data, DWORD* size) {
  if (!feature || !attribute || !data || !type || !size) return E_INVALIDARG;
  const PublicField* f = Find(feature);
  if (!f) return E_INVALIDARG;
  const std::string_view a(attribute);
  if (a == "DisplayName") return HandOutWide(f->keyword, type, data, size);
  if (a == "DefaultOption") {
    *type = kAttrText;
    *data = reinterpret_cast<const BYTE*>(f->defaultOption);
    *size = static_cast<DWORD>(std::strlen(f->defaultOption) + 1);
    return S_OK;
  }
  if (a == "OpenGroupType") {
    // An empty text answered with the size the core gives it.
    static const char kEmpty[2] = {0, 0};
    *type = kAttrText;
    *data = reinterpret_cast<const BYTE*>(kEmpty);
    *size = 2;
    return S_OK;
  }
  return E_FAIL;
}

HRESULT CDeviceModel_public::GetOptionAttribute(const char* feature, const char* option, const char* attribute,
                                                DWORD* type, const BYTE** data, DWORD* size) {
  if (!feature || !option || !attribute || !type || !data || !size) return E_INVALIDARG;
  const PublicField* f = Find(feature);
  if (!f || !f->options || std::strcmp(attribute, "DisplayName") != 0) return E_INVALIDARG;
  for (DWORD i = 0; f->options[i]; ++i)
    if (std::strcmp(f->options[i], option) == 0) return HandOutWide(option, type, data, size);
  return E_INVALIDARG;
}

void CDeviceModel_public::BindPublicDevmode(DEVMODEW* devmode) { devmode_ = devmode; }

void CDeviceModel_public::SaveFavorite(HANDLE printer, std::u16string* name) {
  if (!name) return;
  if (printer && !name->empty()) {
    const std::u16string key = MakeFavoriteSubKey(*name);
    for (const PublicField& f : kFields) {
      const char* option = nullptr;
      if (GetOption(f.keyword, &option) != S_OK || !option) continue;
      WritePrinterUserString(printer, key, Utf8ToWString(f.keyword), Utf8ToWString(option));
    }
  }
  name->clear();
}

void CDeviceModel_public::LoadFavorite(HANDLE printer, std::u16string* name) {
  if (!name) return;
  if (printer && !name->empty()) {
    const std::u16string key = MakeFavoriteSubKey(*name);
    for (const PublicField& f : kFields) {
      std::u16string value;
      if (!ReadPrinterUserString(printer, key, Utf8ToWString(f.keyword), &value)) continue;
      const std::string option = WStringToUtf8(value);
      const FeatureOptionPair pair{f.keyword, option.c_str()};
      DWORD result = 0;
      SetOption(&pair, &result);
    }
  }
  name->clear();
}

}  // namespace Qvpf
