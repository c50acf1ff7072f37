#include "storage/dme/dme_config.h"

#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velwin/files.h"
#include "velwin/handle.h"
#include "velwin/ini.h"
#include "velwin/utf.h"

namespace {

struct Named {
  const char* name;
  DWORD value;
};

const Named kFieldNames[] = {
    {"ORIENTATION", 0x1},        {"PAPERSIZE", 0x2},       {"PAPERLENGTH", 0x4},   {"PAPERWIDTH", 0x8},
    {"SCALE", 0x10},             {"COPIES", 0x100},        {"DEFAULTSOURCE", 0x200}, {"PRINTQUALITY", 0x400},
    {"COLOR", 0x800},            {"DUPLEX", 0x1000},       {"YRESOLUTION", 0x2000}, {"TTOPTION", 0x4000},
    {"COLLATE", 0x8000},         {"FORMNAME", 0x10000},    {"ICMMETHOD", 0x800000}, {"ICMINTENT", 0x1000000},
    {"MEDIATYPE", 0x2000000},    {"DITHERTYPE", 0x4000000},
};
const Named kCollateNames[] = {{"COLLATE_TRUE", 1}, {"COLLATE_FALSE", 0}};
const Named kBinNames[] = {
    {"AUTO", 7},           {"TRAY1", 1},           {"TRAY2", 3},            {"TRAY3", 2},
    {"TRAY4", 257},        {"PRINTER", 259},       {"MANUAL", 4},           {"MANUAL_CONFIRM", 260},
    {"LARGECAPACITY", 11}, {"LARGECAPACITY2", 268}, {"TRAY3_LARGE", 261},   {"TRAY4_LARGE", 262},
    {"INTERPORSER", 264},  {"TRAY2-1", 265},       {"TRAY2-2", 266},        {"TRAY2-3", 267},
    {"TRAY1_LCASSETTE", 269}, {"TRAY2_LCASSETTE", 270}, {"TRAY1_LARGE", 272}, {"TRAY2_LARGE", 271},
};
const Named kMediaNames[] = {
    {"PAPER_NORMAL", 513},  {"PAPER_THICK", 514},   {"PAPER_SUPERTHICK", 515}, {"PAPER_OHP", 516},
    {"PAPER_DEFINE1", 526}, {"PAPER_DEFINE2", 527}, {"PAPER_DEFINE3", 528},     {"PAPER_DEFINE4", 529},
    {"PAPER_DEFINE5", 530},
};

const DmeItem kBinWindowsValues[] = {
    {7, 7, 0},     {1, 14, 0},    {1, 8, 0},     {1, 9, 0},     {3, 3, 0},     {2, 2, 0},     {257, 257, 0},
    {259, 259, 0}, {4, 4, 0},     {4, 5, 0},     {4, 6, 0},     {4, 11, 0},    {4, 10, 0},    {260, 260, 0},
    {11, 11, 0},   {268, 268, 0}, {261, 261, 0}, {262, 262, 0}, {264, 264, 0}, {265, 265, 0}, {266, 266, 0},
    {267, 267, 0}, {269, 269, 0}, {270, 270, 0}, {272, 272, 0}, {271, 271, 0},
};
const DmeItem kMediaWindowsValues[] = {
    {513, 1, 0}, {514, 3, 0}, {515, 2, 0}, {516, 2, 0}, {526, 13, 0},
    {527, 14, 0}, {528, 15, 0}, {529, 16, 0}, {530, 17, 0},
};

// Which keys an entry reads.
enum Reads : unsigned { kMerge = 1, kMode = 2, kDefault = 4, kWindowsValue = 8 };

struct EntryShape {
  const char* name;
  WORD identifier;
  unsigned reads;
  SHORT merge, defaultValue, mode, windowsValue;
  const Named* names;
  size_t nameCount;
  bool manyLines;  // every value-name line counts and maps one in value
  const DmeItem* windowsList;
  size_t windowsCount;
};

template <size_t N>
constexpr size_t Count(const Named (&)[N]) {
  return N;
}
template <size_t N>
constexpr size_t Count(const DmeItem (&)[N]) {
  return N;
}

const EntryShape kShapes[kDmeEntryCount] = {
    {"fields", 6, 0, -1, -1, -1, -1, kFieldNames, Count(kFieldNames), false, nullptr, 0},
    {"collate", 18, kMerge | kDefault, 1, 0, -1, -1, kCollateNames, Count(kCollateNames), false, nullptr, 0},
    {"resolution", 14, kMerge | kMode | kDefault, 1, 0, 0, -1, nullptr, 0, false, nullptr, 0},
    {"bin", 13, kMerge | kDefault | kWindowsValue, 1, 0, -1, 0, kBinNames, Count(kBinNames), true, kBinWindowsValues,
     Count(kBinWindowsValues)},
    {"media", 24, kMerge | kDefault | kWindowsValue, 0, 0, -1, 0, kMediaNames, Count(kMediaNames), true,
     kMediaWindowsValues, Count(kMediaWindowsValues)},
    {"color", 15, kMode, -1, -1, 0, -1, nullptr, 0, false, nullptr, 0},
};

std::vector<DmeItem> StartItems(WORD index) {
  std::vector<DmeItem> items;
  switch (index) {
    case kDmeFields:
      for (const Named& n : kFieldNames) items.push_back({n.value, 0, 0});
      break;
    case kDmeCollate:
      items = {{0, 0, 0}, {1, 1, 0}};
      break;
    case kDmeBin:
      for (const Named& n : kBinNames) items.push_back({n.value, n.value, 0});
      break;
    case kDmeMedia:
      for (const Named& n : kMediaNames) items.push_back({n.value, n.value, 0});
      break;
    default:
      break;
  }
  return items;
}

// Decimal digits, or "0x"/"0X" and hexadecimal digits; anything else,
// the empty text and numbers beyond 32 bits are not values.
std::optional<DWORD> ParseValue(std::u16string_view text) {
  unsigned base = 10;
  if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  unsigned long long value = 0;
  for (char16_t c : text) {
    unsigned digit;
    if (c >= u'0' && c <= u'9') {
      digit = c - u'0';
    } else if (base == 16 && c >= u'a' && c <= u'f') {
      digit = c - u'a' + 10;
    } else if (base == 16 && c >= u'A' && c <= u'F') {
      digit = c - u'A' + 10;
    } else {
      return std::nullopt;
    }
    value = value * base + digit;
    if (value > 0xFFFFFFFFull) return std::nullopt;
  }
  return static_cast<DWORD>(value);
}

// The section's lines, "key=value" each.
class SectionLines {
 public:
  explicit SectionLines(std::vector<std::u16string> lines) : lines_(std::move(lines)) {}

  // The text after the key "<name>.<word>=" of every matching line: longer
  // than the key and beginning with it, without regard to case.
  template <typename Fn>
  void ForEach(const char* name, const char* word, Fn&& fn) const {
    char key[96];
    std::snprintf(key, sizeof key, "%s.%s=", name, word);
    const std::u16string wide = velwin::ToUtf16(key);
    for (const auto& line : lines_)
      if (line.size() > wide.size() && velwin::EqualNoCase(std::u16string_view(line).substr(0, wide.size()), wide))
        fn(std::u16string_view(line).substr(wide.size()));
  }

  // The last matching line's value; nothing when there is no such line or
  // its value is not a number.
  std::optional<DWORD> Last(const char* name, const char* word) const {
    std::optional<std::u16string_view> last;
    ForEach(name, word, [&](std::u16string_view v) { last = v; });
    return last ? ParseValue(*last) : std::nullopt;
  }

 private:
  std::vector<std::u16string> lines_;
};

std::vector<std::u16string> SplitList(const std::vector<WCHAR>& buffer, DWORD length) {
  std::vector<std::u16string> out;
  size_t start = 0;
  for (size_t i = 0; i < length && i < buffer.size(); ++i) {
    if (buffer[i] != 0) continue;
    if (i > start) out.emplace_back(buffer.data() + start, i - start);
    start = i + 1;
  }
  return out;
}

// Reads one entry's keys and lines; true when any of them was set.
bool ReadEntry(const SectionLines& section, const EntryShape& shape, SHORT* merge, SHORT* defaultValue, SHORT* mode,
               SHORT* windowsValue, std::vector<DmeItem>* items) {
  bool set = false;
  auto key = [&](unsigned flag, const char* word, SHORT* target) {
    if (!(shape.reads & flag)) return;
    if (auto v = section.Last(shape.name, word)) {
      *target = static_cast<SHORT>(*v);
      set = true;
    }
  };
  key(kMerge, "merge", merge);
  key(kMode, "mode", mode);
  key(kDefault, "default", defaultValue);
  key(kWindowsValue, "WindowsValue", windowsValue);
  if (*windowsValue == 1 && shape.windowsList) {
    items->assign(shape.windowsList, shape.windowsList + shape.windowsCount);
    for (DmeItem& item : *items) item.changed = item.out != item.in;
  }

  for (size_t n = 0; n < shape.nameCount; ++n) {
    const Named& named = shape.names[n];
    if (!shape.manyLines) {
      // The in value of the item that stands for this name.
      if (auto v = section.Last(shape.name, named.name)) {
        for (DmeItem& item : *items)
          if (item.out == named.value) item.in = *v;
        set = true;
      }
      continue;
    }
    section.ForEach(shape.name, named.name, [&](std::u16string_view text) {
      const auto in = ParseValue(text);
      if (!in) return;
      set = true;
      for (DmeItem& item : *items) {
        if (item.in != *in) continue;
        item.out = named.value;
        item.changed = item.out != item.in;
        return;
      }
      items->push_back({named.value, *in, named.value != *in ? 1u : 0u});
    });
  }
  return set;
}

// The file's size in bytes; nothing when it cannot be opened.
std::optional<unsigned long long> FileSize(LPCWSTR path) {
  HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  LARGE_INTEGER size{};
  const BOOL ok = GetFileSizeEx(h, &size);
  CloseHandle(h);
  if (!ok || size.QuadPart < 0) return std::nullopt;
  return static_cast<unsigned long long>(size.QuadPart);
}

void FreeEntries(DmeEntry* entries, WORD count) {
  if (!entries) return;
  for (WORD i = 0; i < count; ++i) delete[] entries[i].items;
  delete[] entries;
}

}  // namespace

DmeTable* DmeLoadConfig(LPCWSTR path) {
  if (!path || !*path) return nullptr;
  const auto size = FileSize(path);
  if (!size) return nullptr;
  // Profile texts are never longer than the file: one unit per byte and the
  // list's closing zero.
  if (*size >= 0x7FFFFFFFull) return nullptr;
  const DWORD units = static_cast<DWORD>(*size) + 2;

  DmeTable* table = nullptr;
  try {
    const char16_t* name = u"DME,1";

    std::vector<WCHAR> buffer(units, 0);
    const DWORD namesLength = GetPrivateProfileSectionNamesW(buffer.data(), units, path);
    bool enabled = false;
    for (const auto& section : SplitList(buffer, namesLength))
      if (velwin::EqualNoCase(section, name)) enabled = true;

    std::vector<std::u16string> lines;
    if (enabled) {
      std::fill(buffer.begin(), buffer.end(), 0);
      lines = SplitList(buffer, GetPrivateProfileSectionW(name, buffer.data(), units, path));
    }
    const SectionLines section(std::move(lines));

    table = new DmeTable{};
    table->enabled = enabled ? 1 : 0;
    table->entryCount = kDmeEntryCount;
    table->entries = new DmeEntry[kDmeEntryCount]{};
    for (WORD i = 0; i < kDmeEntryCount; ++i) {
      const EntryShape& shape = kShapes[i];
      DmeEntry& entry = table->entries[i];
      entry.identifier = shape.identifier;
      entry.merge = shape.merge;
      entry.defaultValue = shape.defaultValue;
      entry.mode = shape.mode;
      entry.windowsValue = shape.windowsValue;
      std::vector<DmeItem> items = StartItems(i);
      if (enabled)
        ReadEntry(section, shape, &entry.merge, &entry.defaultValue, &entry.mode, &entry.windowsValue, &items);
      // The count is 16-bit: lines beyond it are dropped rather than wrap.
      if (items.size() > 0xFFFF) items.resize(0xFFFF);
      entry.itemCount = static_cast<WORD>(items.size());
      if (!items.empty()) {
        entry.items = new DmeItem[items.size()];
        std::copy(items.begin(), items.end(), entry.items);
      }
    }
    if (enabled) {
      if (auto mode = section.Last("formdb", "mode")) table->formDbMode = static_cast<WORD>(*mode);
    }
    return table;
  } catch (const std::bad_alloc&) {
    DmeFreeConfig(table);
    return nullptr;
  }
}

void DmeFreeConfig(DmeTable* table) {
  if (!table) return;
  FreeEntries(table->entries, table->entryCount);
  delete table;
}
