#include "storage/devmode/feature_on_devmode.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "description/text/string_convert.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

// A "*Value:" text read as C reads an integer: blanks, a sign, digits up to
// the first other character; 0 without digits. Kept inside 32 bits.
LONG ReadOptionValue(const char* text) {
  if (!text) return 0;
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  int64_t value = 0;
  while (*text >= '0' && *text <= '9') {
    value = value * 10 + (*text++ - '0');
    if (value > int64_t{1} << 32) break;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<LONG>::max()) return std::numeric_limits<LONG>::max();
  if (value < std::numeric_limits<LONG>::min()) return std::numeric_limits<LONG>::min();
  return static_cast<LONG>(value);
}

bool IsSignedCode(uint8_t code) { return code <= kTypeLong; }
bool IsUnsignedCode(uint8_t code) {
  return code == kTypeBool || code == kTypeByte || code == kTypeWord || code == kTypeDword;
}

}  // namespace

// ---- Base ----

CFeatureOnDevmode::CFeatureOnDevmode(CDeviceDescription_PlugIn* description, const FeatureLayoutEntry& entry)
    : node_(entry.node),
      count_(entry.count),
      offset_(entry.offset),
      defaultPos_(entry.defaultPos),
      orderPos_(entry.orderPos),
      width_(entry.width),
      type_(entry.type),
      description_(description) {}

CFeatureOnDevmode::~CFeatureOnDevmode() = default;

bool CFeatureOnDevmode::SetBytes(BYTE* area, const BYTE* bytes, DWORD length) {
  if (!area || length == 0 || !bytes) return false;
  const DWORD size = GetSize();
  BYTE* at = area + offset_;
  std::memset(at, 0, size);
  std::memcpy(at, bytes, std::min(size, length));
  return true;
}

bool CFeatureOnDevmode::GetBytes(const BYTE* area, BYTE* out, DWORD length) {
  if (!area || length == 0 || !out) return false;
  std::memset(out, 0, length);
  std::memcpy(out, area + offset_, std::min(GetSize(), length));
  return true;
}

bool CFeatureOnDevmode::WriteNumber(BYTE* area, uint32_t bits) {
  // Packed areas put values at odd offsets: byte by byte, little-endian.
  const BYTE bytes[4] = {static_cast<BYTE>(bits), static_cast<BYTE>(bits >> 8), static_cast<BYTE>(bits >> 16),
                         static_cast<BYTE>(bits >> 24)};
  return SetBytes(area, bytes, std::min<DWORD>(width_, 4));
}

bool CFeatureOnDevmode::SetSigned(BYTE* area, LONG value) {
  if (!area || count_ != 1 || !IsSignedCode(TypeCode())) return false;
  return WriteNumber(area, static_cast<uint32_t>(value));
}

bool CFeatureOnDevmode::SetUnsigned(BYTE* area, DWORD value) {
  if (!area || count_ != 1 || !IsUnsignedCode(TypeCode())) return false;
  return WriteNumber(area, value);
}

bool CFeatureOnDevmode::GetSigned(const BYTE* area, LONG* out) {
  if (!area || !out || count_ != 1 || !IsSignedCode(TypeCode())) return false;
  const BYTE* p = area + offset_;
  switch (TypeCode()) {
    case kTypeChar:
      *out = static_cast<int8_t>(p[0]);
      return true;
    case kTypeShort:
      *out = static_cast<int16_t>(p[0] | p[1] << 8);
      return true;
    default:
      *out = static_cast<LONG>(DWORD{p[0]} | DWORD{p[1]} << 8 | DWORD{p[2]} << 16 | DWORD{p[3]} << 24);
      return true;
  }
}

bool CFeatureOnDevmode::GetUnsigned(const BYTE* area, DWORD* out) {
  if (!area || !out || count_ != 1 || !IsUnsignedCode(TypeCode())) return false;
  const BYTE* p = area + offset_;
  DWORD value = 0;
  for (DWORD i = 0; i < width_ && i < 4; ++i) value |= DWORD{p[i]} << (8 * i);
  *out = value;
  return true;
}

bool CFeatureOnDevmode::SetReal(BYTE* area, double value) {
  if (!area || count_ != 1) return false;
  if (TypeCode() == kTypeFloat) {
    const float narrow = static_cast<float>(value);
    BYTE bytes[4];
    std::memcpy(bytes, &narrow, 4);
    return SetBytes(area, bytes, 4);
  }
  if (TypeCode() == kTypeDouble) {
    BYTE bytes[8];
    std::memcpy(bytes, &value, 8);
    return SetBytes(area, bytes, 8);
  }
  return false;
}

bool CFeatureOnDevmode::GetReal(const BYTE* area, double* out) {
  if (!area || !out || count_ != 1) return false;
  if (TypeCode() == kTypeFloat) {
    float narrow = 0;
    std::memcpy(&narrow, area + offset_, 4);
    *out = narrow;
    return true;
  }
  if (TypeCode() == kTypeDouble) {
    std::memcpy(out, area + offset_, 8);
    return true;
  }
  return false;
}

bool CFeatureOnDevmode::SetString(BYTE* area, const WCHAR* text, DWORD bytes) {
  if (TypeCode() != kTypeStr) return false;
  return SetBytes(area, reinterpret_cast<const BYTE*>(text), bytes);
}

bool CFeatureOnDevmode::GetString(const BYTE* area, WCHAR* buffer, DWORD bytes) {
  if (TypeCode() != kTypeStr) return false;
  return GetBytes(area, reinterpret_cast<BYTE*>(buffer), bytes);
}

void CFeatureOnDevmode::SetDefaultText(const char* text) { default_ = text ? text : ""; }

void CFeatureOnDevmode::GetDefaultText(std::string* out) {
  if (default_.empty() && description_) {
    const DxdNodeRef feature = FeatureNode();
    const char* text = description_->GetValueByIndex(description_->GetFirstChildIndex(&feature) + defaultPos_);
    if (text) default_ = text;
  }
  if (out) *out = default_;
}

void CFeatureOnDevmode::SetState(DWORD state) { state_ = state; }
DWORD CFeatureOnDevmode::GetState() const { return state_; }
bool CFeatureOnDevmode::IsLoaded() const { return state_ != kStateNotLoaded; }
void CFeatureOnDevmode::ResetState() { state_ = kStateNotLoaded; }
DWORD CFeatureOnDevmode::GetCount() const { return count_; }
DWORD CFeatureOnDevmode::GetSize() const { return DWORD{width_} * count_; }
DWORD CFeatureOnDevmode::GetOffset() const { return offset_; }
DWORD CFeatureOnDevmode::GetType() const { return TypeCode(); }

// ---- Pick-one ----

CFeatureOnDevmode_pickOne::~CFeatureOnDevmode_pickOne() = default;

void CFeatureOnDevmode_pickOne::LoadOptions() {
  if (!options_.empty() || !Description()) return;
  CDeviceDescription_PlugIn* d = Description();
  const DxdNodeRef feature = FeatureNode();
  std::vector<DxdNodeRef> nodes;
  if (d->FindAllNodes(&feature, "*Option:", &nodes) != S_OK) return;
  LONG number = 1;
  for (const DxdNodeRef& option : nodes) {
    const char* keyword = d->GetNodeValue(&option);
    if (!keyword) continue;
    const char* value = nullptr;
    DWORD size = 0;
    if (d->GetNthValue(&option, &value, &size, "*Value:", 0) == S_OK) number = ReadOptionValue(value);
    options_.try_emplace(number, keyword);  // the first option keeps a number
    if (number < std::numeric_limits<LONG>::max()) ++number;
  }
}

bool CFeatureOnDevmode_pickOne::FindOptionNumber(const char* keyword, LONG* number) {
  LoadOptions();
  for (const auto& [n, k] : options_) {
    if (std::strcmp(k, keyword) == 0) {
      *number = n;
      return true;
    }
  }
  return false;
}

bool CFeatureOnDevmode_pickOne::SetText(BYTE* area, const char* text) {
  if (!area || !text) return false;
  LONG number = 0;
  if (!FindOptionNumber(text, &number)) return false;
  const uint8_t code = TypeCode();
  if (code <= kTypeLong) return SetSigned(area, number);
  if (code >= kTypeBool && code <= kTypeDword) return SetUnsigned(area, static_cast<DWORD>(number));
  return false;
}

bool CFeatureOnDevmode_pickOne::GetText(const BYTE* area, const char** out) {
  if (!area) return false;
  const uint8_t code = TypeCode();
  LONG number = 0;
  if (code <= kTypeLong) {
    if (!GetSigned(area, &number)) return false;
  } else if (code >= kTypeBool && code <= kTypeDword) {
    DWORD value = 0;
    if (!GetUnsigned(area, &value)) return false;
    number = static_cast<LONG>(value);
  } else {
    return false;
  }
  if (!out) return false;
  LoadOptions();
  const auto it = options_.find(number);
  if (it == options_.end()) return false;
  *out = it->second;
  return true;
}

// ---- Free values ----

CFeatureOnDevmode_any::~CFeatureOnDevmode_any() = default;

bool CFeatureOnDevmode_any::IsEncrypted() const { return (GetTypeByte() & kLayoutEncrypted) != 0; }

bool CFeatureOnDevmode_any::IsByteArray() const { return TypeCode() == kTypeByte && GetCount() > 1; }

const char* CFeatureOnDevmode_any::InternText(const std::string& text) { return texts_.insert(text).first->c_str(); }

bool CFeatureOnDevmode_any::GetText(const BYTE* area, const char** out) {
  if (!area || !out) return false;
  char number[64];
  switch (TypeCode()) {
    case kTypeChar: {
      // Arrays beyond the longest a value may have are not read.
      if (GetCount() > kMaxCharArray) return false;
      char buffer[kMaxCharArray + 1] = {};
      if (GetCount() == 0) {
        *out = InternText("");
        return true;
      }
      if (!GetBytes(area, reinterpret_cast<BYTE*>(buffer), kMaxCharArray)) return false;
      buffer[GetCount() - 1] = 0;
      *out = InternText(buffer);
      return true;
    }
    case kTypeShort:
    case kTypeLong: {
      LONG value = 0;
      if (!GetSigned(area, &value)) return false;
      std::snprintf(number, sizeof number, "%ld", static_cast<long>(value));
      *out = InternText(number);
      return true;
    }
    case kTypeFloat:
    case kTypeDouble: {
      double value = 0;
      if (!GetReal(area, &value)) return false;
      std::snprintf(number, sizeof number, "%lf", value);
      *out = InternText(number);
      return true;
    }
    case kTypeBool: {
      DWORD value = 0;
      if (!GetUnsigned(area, &value)) {
        *out = "False";
        return false;
      }
      *out = value ? "True" : "False";
      return true;
    }
    case kTypeByte:
      if (GetCount() >= 2) {
        std::vector<BYTE> bytes(GetSize());
        if (!GetBytes(area, bytes.data(), GetSize())) return false;
        hex_ = BytesToHex(bytes.data(), bytes.size());
        *out = hex_.c_str();
        return true;
      }
      [[fallthrough]];
    case kTypeBit:
    case kTypeWord:
    case kTypeDword: {
      DWORD value = 0;
      if (!GetUnsigned(area, &value)) return false;
      std::snprintf(number, sizeof number, "%lu", static_cast<unsigned long>(value));
      *out = InternText(number);
      return true;
    }
    case kTypeStr: {
      std::vector<WCHAR> buffer(size_t{GetCount()} + 1, 0);
      if (GetCount() != 0 && !GetString(area, buffer.data(), GetCount() * 2)) return false;
      *out = InternText(WStringToUtf8(velwin::WideView(buffer.data())));
      return true;
    }
    default:
      return false;
  }
}

bool CFeatureOnDevmode_any::SetText(BYTE* area, const char* text) {
  if (!area || !text) return false;
  switch (TypeCode()) {
    case kTypeChar: {
      const DWORD count = GetCount();
      if (count == 0 || count > kMaxCharArray) return false;
      char buffer[kMaxCharArray + 1] = {};
      const size_t length = std::strlen(text);
      std::memcpy(buffer, text, std::min<size_t>(length, count));
      buffer[count - 1] = 0;
      return SetBytes(area, reinterpret_cast<const BYTE*>(buffer),
                      static_cast<DWORD>(std::min<size_t>(length + 1, count)));
    }
    case kTypeShort:
    case kTypeLong: {
      LONG value = 0;
      if (!ParseSignedDecimal(text, &value)) return false;
      return SetSigned(area, value);
    }
    case kTypeFloat:
    case kTypeDouble: {
      double value = 0.0;
      if (std::sscanf(text, "%lf", &value) != 1) value = 0.0;
      return SetReal(area, value);
    }
    case kTypeBool:
      return SetUnsigned(area, std::strcmp(text, "False") == 0 ? 0 : 1);
    case kTypeByte:
      if (GetCount() >= 2) {
        std::vector<BYTE> bytes(GetSize(), 0);
        DWORD count = GetSize();
        if (HexToBytes(text, bytes.data(), &count) != S_OK) return false;
        return SetBytes(area, bytes.data(), GetSize());
      }
      [[fallthrough]];
    case kTypeBit:
    case kTypeWord:
    case kTypeDword: {
      DWORD value = 0;
      if (!ParseUnsignedDecimal(text, &value)) return false;
      return SetUnsigned(area, value);
    }
    case kTypeStr: {
      std::u16string wide;
      if (GetCount() == 0 || !velwin::ToUtf16Strict(text, &wide)) return false;
      if (wide.size() > GetCount() - 1) wide.resize(GetCount() - 1);
      const DWORD bytes = static_cast<DWORD>((wide.size() + 1) * 2);
      return SetString(area, wide.c_str(), bytes);
    }
    default:
      return false;
  }
}

}  // namespace Qvpf
