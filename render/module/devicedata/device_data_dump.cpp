#include "module/devicedata/device_data_dump.h"

#include <cstdio>

#include "module/devicedata/device_data_records.h"
#include "module/devicedata/font_metrics.h"

namespace {

class Json {
 public:
  std::string text;

  // Values: after one, the next key or item needs a comma.
  void Raw(const std::string& s) {
    text += s;
    first_ = false;
  }
  void Number(int64_t n) { Raw(std::to_string(n)); }
  void Key(const char* key) {
    Comma();
    String(key);
    text += ':';
    first_ = true;
  }
  void String(std::u16string_view s) {
    std::string utf8;
    for (std::size_t i = 0; i < s.size(); ++i) {
      uint32_t c = s[i];
      if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
        c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
      if (c < 0x80) {
        utf8 += static_cast<char>(c);
      } else if (c < 0x800) {
        utf8 += static_cast<char>(0xC0 | c >> 6);
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
      } else if (c < 0x10000) {
        utf8 += static_cast<char>(0xE0 | c >> 12);
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        utf8 += static_cast<char>(0xF0 | c >> 18);
        utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    String(utf8);
  }
  void String(const std::string& s) {
    text += '"';
    for (unsigned char c : s) {
      if (c == '"' || c == '\\') {
        text += '\\';
        text += static_cast<char>(c);
      } else if (c < 0x20) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", c);
        text += escape;
      } else {
        text += static_cast<char>(c);
      }
    }
    text += '"';
    first_ = false;
  }
  void Open(char bracket) {
    text += bracket;
    first_ = true;
  }
  void Close(char bracket) {
    text += bracket;
    first_ = false;
  }
  // Before a value in an array, or after a key.
  void Item() {
    Comma();
    first_ = false;
  }
  void Comma() {
    if (!first_) text += ',';
    first_ = false;
  }
  void Field(const char* key, int64_t n) {
    Key(key);
    Number(n);
    first_ = false;
  }
  void Field(const char* key, const std::optional<std::u16string>& s) {
    Key(key);
    if (s)
      String(*s);
    else
      Raw("null");
    first_ = false;
  }
  void Pair(const char* key, const SizePair& p) {
    Key(key);
    Raw("[" + std::to_string(p.a) + "," + std::to_string(p.b) + "]");
    first_ = false;
  }
  void Numbers(const char* key, const std::vector<uint16_t>& list) {
    Key(key);
    Open('[');
    for (uint16_t v : list) {
      Item();
      Number(v);
    }
    Close(']');
  }
  void Texts(const char* key, const std::vector<std::optional<std::u16string>>& list) {
    Key(key);
    Open('[');
    for (const auto& s : list) {
      Item();
      if (s)
        String(*s);
      else
        Raw("null");
    }
    Close(']');
  }
  void Typed(const char* key, const std::vector<DeviceDataTypedValue>& values) {
    Key(key);
    Open('[');
    for (const DeviceDataTypedValue& v : values) {
      Item();
      Open('{');
      Field("type", v.type);
      Field("size", v.size);
      if (v.text) {
        Field("string", v.text);
      } else {
        uint64_t n = 0;
        for (std::size_t i = 0; i < std::min<std::size_t>(v.size, 8); ++i) n |= uint64_t{v.bytes[i]} << (8 * i);
        Field("value", static_cast<int64_t>(n));
        std::string hex;
        for (std::size_t i = 0; i < std::min<std::size_t>(v.size, 8); ++i) {
          char digits[3];
          std::snprintf(digits, sizeof digits, "%02x", v.bytes[i]);
          hex += digits;
        }
        Key("hex");
        String(hex);
      }
      Close('}');
    }
    Close(']');
  }

 private:
  bool first_ = true;
};

void DumpHeader(Json& json, const char* key, DeviceDataFile* file) {
  DeviceDataHeader header;
  const uint32_t saved = file->position;
  const int result = ReadDeviceDataHeader(file, &header);
  file->position = saved;
  json.Key(key);
  json.Open('{');
  json.Field("result", result);
  if (result == kDdOk) {
    json.Field("title", header.title);
    json.Field("model_name", header.modelName);
    json.Field("file_name", header.fileName);
    json.Field("major", header.major);
    json.Field("minor", header.minor);
    json.Field("build", header.build);
    json.Field("format_version", header.formatVersion);
  }
  json.Close('}');
}

// Items whose elements have sizes of their own hold strings.
bool IsStringItem(int item) { return item == 28 || item == 35 || item == 36; }
int FixedElementSize(int item) {
  switch (item) {
    case 0: case 2: case 6: case 8: case 9: case 11: case 12: case 15: case 26: case 39:
      return 4;
    case 1: case 3: case 4: case 10: case 16: case 24: case 25: case 27: case 34: case 40: case 41:
      return 2;
    case 5: case 7: case 14: case 23:
      return 1;
    default:
      return 0;
  }
}

void DumpProperties(Json& json, const char* key, DeviceDataFile* file) {
  const uint32_t saved = file->position;
  json.Key(key);
  json.Open('[');
  for (int item = 0; item < kDdPropertyItems; ++item) {
    const int size = FixedElementSize(item);
    if (size == 0 && !IsStringItem(item)) continue;
    json.Item();
    json.Open('{');
    json.Field("item", item);
    const uint32_t count = GetPropertyCount(file, item);
    json.Field("count", count);
    json.Key("elements");
    json.Open('[');
    for (uint32_t e = 0; e < count; ++e) {
      json.Item();
      if (size != 0) {
        json.Number(static_cast<uint32_t>(GetPropertyInt(file, item, size, e)));
      } else if (auto text = GetPropertyString(file, item, e)) {
        json.String(*text);
      } else {
        json.Raw("null");
      }
    }
    json.Close(']');
    json.Close('}');
  }
  json.Close(']');
  file->position = saved;
}

void DumpRecord(Json& json, const DeviceDataRecord* record, const DeviceDataDumpOptions& options) {
  json.Field("id", record->id);
  switch (record->kind) {
    case kDdSizeKind: {
      const auto* r = static_cast<const SizeRecord*>(record);
      json.Pair("first", r->first);
      json.Pair("second", r->second);
      break;
    }
    case kDdPaperKind: {
      const auto* r = static_cast<const PaperSizeRecord*>(record);
      json.Field("name", r->name);
      json.Field("selector", r->selector);
      json.Field("range_mode", r->rangeMode);
      json.Numbers("size_ref_ids", {r->sizeRefs[0], r->sizeRefs[1], r->sizeRefs[2], r->sizeRefs[3]});
      json.Key("size_pairs");
      json.Open('[');
      for (const auto& pairs : r->pairs) {
        json.Item();
        json.Raw("[[" + std::to_string(pairs[0].a) + "," + std::to_string(pairs[0].b) + "],[" +
                 std::to_string(pairs[1].a) + "," + std::to_string(pairs[1].b) + "]]");
      }
      json.Close(']');
      break;
    }
    case kDdSourceKind:
    case kDdSecondSourceKind: {
      const auto* r = static_cast<const PaperSourceRecord*>(record);
      json.Field("name", r->name);
      json.Field("size_ref_id", r->sizeRef);
      json.Numbers("keys", r->keys);
      json.Numbers("values", r->values);
      if (r->attribute) json.Field("attribute", *r->attribute);
      if (r->hasSecondString) json.Field("second_name", r->secondString);
      json.Pair("min", r->smallest);
      json.Pair("max", r->largest);
      break;
    }
    case kDdFontKind: {
      const auto* r = static_cast<const FontRecord*>(record);
      json.Field("name", r->name);
      json.Field("second_name", r->secondName);
      json.Texts("aliases", r->aliases);
      json.Texts("second_names", r->secondNames);
      json.Field("font_data_size", r->fontDataSize);
      json.Typed("typed", r->values);
      if (!r->fontData.empty() && !options.widthCodes.empty()) {
        FontMetricsReader metrics;
        InitFontMetricsReader(r->fontData.data(), &metrics, static_cast<uint32_t>(r->fontData.size()));
        json.Key("widths");
        json.Open('{');
        for (uint16_t code : options.widthCodes) json.Field(std::to_string(code).c_str(), GetGlyphWidth(&metrics, code));
        json.Close('}');
      }
      break;
    }
    case kDdValueMapKind: {
      const auto* r = static_cast<const ValueMapRecord*>(record);
      json.Field("type_code", r->type);
      json.Field("size", r->size);
      json.Texts("strings", r->strings);
      json.Typed("values", r->values);
      break;
    }
    default:
      break;
  }
}

}  // namespace

void DisableDeviceDataResources(DeviceDataSet* set) {
  if (set != nullptr && set->main.shared != nullptr) set->main.shared->resourceUsable = false;
}

std::string DumpDeviceData(DeviceDataSet* set, const DeviceDataDumpOptions& options) {
  Json json;
  json.Open('{');
  json.Key("headers");
  json.Open('{');
  DumpHeader(json, "ddd", &set->main);
  DumpHeader(json, "cdd", &set->companion);
  json.Close('}');
  json.Key("properties");
  json.Open('{');
  DumpProperties(json, "ddd", &set->main);
  DumpProperties(json, "cdd", &set->companion);
  json.Close('}');
  json.Key("records");
  json.Open('{');
  for (uint16_t kind : {kDdSizeKind, kDdPaperKind, kDdSourceKind, kDdSecondSourceKind, kDdFontKind, kDdValueMapKind}) {
    uint16_t count = 0;
    const int located = LocateSection(&set->main, kind, &count);
    json.Key(std::to_string(kind).c_str());
    json.Open('[');
    for (uint32_t number = 1; located == kDdOk && number <= count; ++number) {
      DeviceDataRecord* record = nullptr;
      const int result = LookupDeviceDataItem(true, &set->main, &set->companion, kind,
                                              static_cast<uint16_t>(number), &record);
      json.Item();
      json.Open('{');
      json.Field("number", number);
      json.Field("result", result);
      if (record != nullptr) {
        json.Field("location", record->location);
        json.Key("file");
        json.String(std::string(record->file == &set->main ? "ddd" : "cdd"));
        json.Key("record");
        json.Open('{');
        DumpRecord(json, record, options);
        json.Close('}');
        FreeDeviceDataRecord(&record, -1);
      }
      json.Close('}');
    }
    json.Close(']');
  }
  json.Close('}');
  json.Key("font_substitution");
  json.Open('[');
  const std::u16string list = BuildFontSubstitutionList(&set->main, &set->companion);
  for (std::size_t i = 0; i < list.size() && list[i] != 0;) {
    const std::u16string alias(list.c_str() + i);
    i += alias.size() + 1;
    const std::u16string font(i < list.size() ? list.c_str() + i : u"");
    i += font.size() + 1;
    json.Item();
    json.Open('[');
    json.Item();
    json.String(alias);
    json.Item();
    json.String(font);
    json.Close(']');
  }
  json.Close(']');
  json.Field("font_substitution_ok", list.empty() ? 0 : 1);
  json.Field("value_map_count", CountValueMapEntries(&set->main));
  json.Field("format_version", GetLastDeviceDataFormatVersion());
  json.Close('}');
  json.Raw("\n");
  return json.text;
}
