#pragma once
// Device-data files built by hand for the reader's tests and fuzz seeds,
// field by field from the format's layouts: header, property block,
// section directory, sections and records, and the chunk container.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "module/devicedata/device_data_file.h"

namespace ddtest {

using Bytes = std::vector<uint8_t>;

struct Writer {
  Bytes b;
  Writer& U8(uint8_t v) {
    b.push_back(v);
    return *this;
  }
  Writer& U16(uint16_t v) { return U8(static_cast<uint8_t>(v)).U8(static_cast<uint8_t>(v >> 8)); }
  Writer& U32(uint32_t v) { return U16(static_cast<uint16_t>(v)).U16(static_cast<uint16_t>(v >> 16)); }
  Writer& Raw(const Bytes& bytes) {
    b.insert(b.end(), bytes.begin(), bytes.end());
    return *this;
  }
  // A fixed field holding a zero-terminated text.
  Writer& Fixed(const std::string& text, std::size_t n) {
    Bytes field(n, 0);
    std::copy(text.begin(), text.begin() + static_cast<long>(std::min(text.size(), n)), field.begin());
    return Raw(field);
  }
  // A string field: length, then the text and its terminator transformed.
  Writer& Text(const std::string& text) {
    U16(static_cast<uint16_t>(text.size() + 1));
    for (char c : text) U8(EncodeDeviceDataTextByte(static_cast<uint8_t>(c)));
    return U8(EncodeDeviceDataTextByte(0));
  }
  // A string field holding a resource reference.
  Writer& Reference(uint16_t selector, uint16_t id) {
    U16(6).U8('R');
    return U16(selector).U16(id).U8(0);
  }
  Writer& U16Array(const std::vector<uint16_t>& values) {
    U32(static_cast<uint32_t>(2 + 2 * values.size())).U16(static_cast<uint16_t>(values.size()));
    for (uint16_t v : values) U16(v);
    return *this;
  }
};

// Items 1 to 41 of the property block, each in its shortest form unless
// given: single elements zero, lists empty.
inline Bytes Properties(const std::map<int, Bytes>& items = {}) {
  Writer w;
  for (int item = 1; item <= 41; ++item) {
    if (auto it = items.find(item); it != items.end()) {
      w.Raw(it->second);
      continue;
    }
    switch (item) {
      case 2: case 6: case 8: case 9: case 11: case 12: case 15: case 26:
        w.U32(0);
        break;
      case 1: case 4: case 10: case 16: case 24: case 25: case 40: case 41:
        w.U16(0);
        break;
      case 5: case 7: case 23:
        w.U8(0);
        break;
      case 13: case 17: case 18: case 19: case 20: case 21: case 22: case 29: case 30: case 31: case 32: case 33:
      case 37: case 38:
        w.U16(0);  // one element of no bytes
        break;
      default:
        w.U16(0);  // no elements
        break;
    }
  }
  return w.b;
}

// A list of strings as a property item (count, then size and bytes each).
inline Bytes StringItem(const std::vector<std::string>& texts, bool asText = true) {
  Writer w;
  w.U16(static_cast<uint16_t>(texts.size()));
  for (const std::string& t : texts) {
    if (asText) {
      w.Text(t);
    } else {
      w.U16(static_cast<uint16_t>(t.size()));
      for (char c : t) w.U8(static_cast<uint8_t>(c));
    }
  }
  return w.b;
}

struct Record {
  uint16_t kind;
  uint16_t id;
  bool inCompanion = false;
  Bytes fields;  // after the record ID
};

struct FileLayout {
  std::string title = "VEL Corvus C40 device data";
  std::string version = "Version:1.2.3";
  std::string model = "VEL Corvus C40";
  uint32_t format = 0x500;
  Bytes properties = Properties();
};

inline Bytes Header(const FileLayout& layout, const Bytes& properties) {
  Writer w;
  w.Fixed(layout.title, 64).Fixed(layout.version, 24).U32(0);
  w.U8(static_cast<uint8_t>(layout.format >> 24)).U8(static_cast<uint8_t>(layout.format >> 16));
  w.U8(static_cast<uint8_t>(layout.format >> 8)).U8(static_cast<uint8_t>(layout.format));
  w.Fixed(layout.model, 64).Fixed("", 64);
  w.U32(static_cast<uint32_t>(properties.size())).Raw(properties);
  w.U32(0).U16(0);
  return w.b;
}

// The data areas of a main file and its companion holding the records;
// the main file's sections list them in the order given.
inline std::pair<Bytes, Bytes> BuildPair(const std::vector<Record>& records, const FileLayout& mainSpec = {},
                                         const FileLayout& companionSpec = {}) {
  Bytes main = Header(mainSpec, mainSpec.properties);
  Bytes companion = Header(companionSpec, companionSpec.properties);
  const std::size_t directory = main.size();
  main.resize(main.size() + 7 * kDdSectionKinds, 0);
  companion.resize(companion.size() + 7 * kDdSectionKinds, 0);
  // Sections, then the records.
  std::map<uint16_t, std::vector<const Record*>> byKind;
  for (const Record& r : records) byKind[r.kind].push_back(&r);
  std::map<const Record*, std::size_t> entryAt;
  for (std::size_t k = 0; k < kDdSectionKinds; ++k) {
    const uint16_t kind = kDdSectionOrder[k];
    const uint32_t section = static_cast<uint32_t>(main.size());
    for (int i = 0; i < 4; ++i) main[directory + 7 * k + 3 + i] = static_cast<uint8_t>(section >> (8 * i));
    Writer w;
    w.U32(0).U16(static_cast<uint16_t>(byKind[kind].size()));
    main.insert(main.end(), w.b.begin(), w.b.end());
    for (const Record* r : byKind[kind]) {
      entryAt[r] = main.size();
      main.resize(main.size() + 7, 0);
    }
  }
  for (const Record& r : records) {
    Bytes& file = r.inCompanion ? companion : main;
    const uint32_t offset = static_cast<uint32_t>(file.size());
    Writer w;
    w.U32(static_cast<uint32_t>(6 + r.fields.size())).U16(r.id).Raw(r.fields);
    file.insert(file.end(), w.b.begin(), w.b.end());
    Writer entry;
    entry.U8(r.inCompanion ? 1 : 2).U16(r.id).U32(offset);
    std::copy(entry.b.begin(), entry.b.end(), main.begin() + static_cast<long>(entryAt[&r]));
  }
  return {main, companion};
}

// Chunks {type, body}; the first begins with the tag.
inline Bytes Chunks(const std::vector<std::pair<uint16_t, Bytes>>& chunks) {
  Writer w;
  for (const auto& [type, body] : chunks) {
    if (w.b.empty())
      w.U8('N').U8('D').U8('D').U8('D');
    else
      w.U32(0);
    w.U32(0).U32(static_cast<uint32_t>(16 + body.size())).U16(type).U16(0).Raw(body);
  }
  return w.b;
}

inline Bytes SizeFields(uint16_t a1, uint16_t b1, uint16_t a2, uint16_t b2) {
  return Writer().U16(a1).U16(b1).U16(a2).U16(b2).b;
}

inline Bytes PaperFields(const std::string& name, uint16_t r1, uint16_t r2, uint16_t r3, uint16_t selector,
                         uint32_t format, uint16_t r4 = 0) {
  Writer w;
  w.Text(name).U8(1).U16(r1).U16(r2).U16(r3).U16(selector).U16(7);
  if (format >= 0x200) w.U8(1).U16(r4);
  if (format >= 0x500) w.U16(9);
  return w.b;
}

inline Bytes SourceFields(const std::string& name, uint16_t size, const std::vector<uint16_t>& keys,
                          const std::vector<uint16_t>& values, uint32_t format, uint8_t attribute = 3,
                          const std::string& second = "second") {
  Writer w;
  w.Text(name).U16(size).U16(5).U16Array(keys).U16Array(values);
  if (format >= 0x200) w.U8(attribute);
  if (format >= 0x400) w.Text(second);
  return w.b;
}

inline Bytes FontFields(const std::string& name, const std::vector<std::string>& aliases, const Bytes& metrics,
                        uint32_t format) {
  Writer w;
  w.Text(name).Text(name + " second");
  auto list = [&w](const std::vector<std::string>& names) {
    w.U16(static_cast<uint16_t>(names.size()));
    for (const std::string& n : names) w.U16(static_cast<uint16_t>(n.size() + 1));
    for (const std::string& n : names) {
      for (char c : n) w.U8(EncodeDeviceDataTextByte(static_cast<uint8_t>(c)));
      w.U8(EncodeDeviceDataTextByte(0));
    }
  };
  list(aliases);
  list({});
  w.U16(2).U16(0xFFFF);
  w.U32(static_cast<uint32_t>(metrics.size())).Raw(metrics);
  w.U16(11);
  if (format >= 0x400) {
    w.U16(2);
    w.U8(1).U16(1).U8(5);    // boolean
    w.U8(10).U16(4).U32(600);  // coordinate
  }
  return w.b;
}

// A value map of pairs {result, key}, both 16-bit values.
inline Bytes ValueMapFields(const std::vector<std::pair<uint16_t, uint16_t>>& pairs,
                            const std::vector<std::string>& strings = {}) {
  Writer w;
  w.U16(1).U16(2).U8(3).U16(2).U8(4).U16(5).U16(6);
  Writer list;
  list.U16(static_cast<uint16_t>(strings.size()));
  for (const std::string& s : strings) list.Text(s);
  w.U32(static_cast<uint32_t>(list.b.size())).Raw(list.b);
  Writer values;
  values.U16(static_cast<uint16_t>(pairs.size() * 2));
  for (const auto& [result, key] : pairs) values.U8(3).U16(2).U16(result).U8(3).U16(2).U16(key);
  w.U32(static_cast<uint32_t>(values.b.size())).Raw(values.b);
  return w.b;
}

}  // namespace ddtest
