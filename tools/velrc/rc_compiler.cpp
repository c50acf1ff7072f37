#include "rc_compiler.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <exception>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <tuple>

#include "icon/icon_format.h"
#include "resource/resource_format.h"

namespace velrc {
namespace {

namespace fmt = velwin::resfmt;

struct Key {
  bool is_string = false;
  uint16_t id = 0;
  std::u16string name;
  auto Tie() const { return std::tie(is_string, id, name); }
  bool operator<(const Key& other) const { return Tie() < other.Tie(); }
};

struct Resource {
  Key type;
  Key name;
  uint16_t language = 0;
  std::vector<uint8_t> data;
};

class Failure {
 public:
  explicit Failure(std::string what) : what_(std::move(what)) {}
  const std::string& what() const { return what_; }

 private:
  std::string what_;
};

void AppendUtf16(std::u16string& out, uint32_t cp) {
  if (cp >= 0x10000) {
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  } else {
    out += static_cast<char16_t>(cp);
  }
}

// One UTF-8 sequence at s[i]; advances i.
uint32_t DecodeUtf8(std::string_view s, size_t& i) {
  const auto b0 = static_cast<uint8_t>(s[i]);
  const int extra = b0 < 0x80 ? 0 : (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0) throw Failure("text is not UTF-8");
  uint32_t cp = extra == 0 ? b0 : b0 & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if (i + k >= s.size()) throw Failure("text is not UTF-8");
    const auto b = static_cast<uint8_t>(s[i + k]);
    if ((b & 0xC0) != 0x80) throw Failure("text is not UTF-8");
    cp = cp << 6 | (b & 0x3F);
  }
  static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) throw Failure("text is not UTF-8");
  i += extra + 1;
  return cp;
}

uint32_t Hex(std::string_view digits) {
  uint32_t value = 0;
  for (char c : digits) {
    const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) throw Failure("bad hexadecimal escape");
    value = value << 4 | static_cast<uint32_t>(d);
  }
  return value;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// A quoted string starting at line[i] == '"'; advances i past the quote.
std::u16string ParseQuoted(std::string_view line, size_t& i) {
  std::u16string out;
  ++i;
  while (true) {
    if (i >= line.size()) throw Failure("unterminated string");
    const char c = line[i];
    if (c == '"') {
      ++i;
      return out;
    }
    if (c != '\\') {
      AppendUtf16(out, DecodeUtf8(line, i));
      continue;
    }
    if (++i >= line.size()) throw Failure("unterminated string");
    const char e = line[i++];
    switch (e) {
      case 'a': out += u'\a'; break;
      case 'b': out += u'\b'; break;
      case 'f': out += u'\f'; break;
      case 'n': out += u'\n'; break;
      case 'r': out += u'\r'; break;
      case 't': out += u'\t'; break;
      case 'v': out += u'\v'; break;
      case '\\': out += u'\\'; break;
      case '"': out += u'"'; break;
      case '\'': out += u'\''; break;
      case 'x': {
        size_t n = 0;
        while (n < 4 && i + n < line.size() && IsHexDigit(line[i + n])) ++n;
        if (n == 0) throw Failure("bad hexadecimal escape");
        out += static_cast<char16_t>(Hex(line.substr(i, n)));
        i += n;
        break;
      }
      case 'u':
      case 'U': {
        const size_t n = e == 'u' ? 4 : 8;
        if (i + n > line.size()) throw Failure("bad unicode escape");
        const uint32_t cp = Hex(line.substr(i, n));
        if (cp > 0x10FFFF || (e == 'U' && cp >= 0xD800 && cp <= 0xDFFF)) throw Failure("bad unicode escape");
        AppendUtf16(out, cp);
        i += n;
        break;
      }
      default:
        if (e >= '0' && e <= '7') {
          uint32_t value = static_cast<uint32_t>(e - '0');
          for (int k = 0; k < 2 && i < line.size() && line[i] >= '0' && line[i] <= '7'; ++k) value = value * 8 + (line[i++] - '0');
          out += static_cast<char16_t>(value);
          break;
        }
        throw Failure(std::string("unknown escape \\") + e);
    }
  }
}

void SkipBlanks(std::string_view line, size_t& i) {
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
}

// A word, or a quoted string taken as UTF-8 (for file names).
std::optional<std::string> NextWord(std::string_view line, size_t& i) {
  SkipBlanks(line, i);
  if (i >= line.size()) return std::nullopt;
  if (line[i] == '"') {
    const size_t start = ++i;
    while (i < line.size() && line[i] != '"') ++i;
    if (i >= line.size()) throw Failure("unterminated string");
    return std::string(line.substr(start, i++ - start));
  }
  const size_t start = i;
  while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
  return std::string(line.substr(start, i - start));
}

std::optional<uint32_t> Number(std::string_view word) {
  uint32_t value = 0;
  int base = 10;
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    base = 16;
    word.remove_prefix(2);
  }
  if (word.empty()) return std::nullopt;
  for (char c : word) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (d < 0) return std::nullopt;
    value = value * base + static_cast<uint32_t>(d);
    if (value > 0xFFFF) throw Failure("number out of range: " + std::string(word));
  }
  return value;
}

Key ParseKey(const std::string& word) {
  Key key;
  if (auto n = Number(word)) {
    key.id = static_cast<uint16_t>(*n);
    return key;
  }
  for (char c : word)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-'))
      throw Failure("bad resource name: " + word);
  key.is_string = true;
  key.name.assign(word.begin(), word.end());
  return key;
}

std::string Require(std::string_view line, size_t& i, const char* what) {
  auto word = NextWord(line, i);
  if (!word) throw Failure(std::string("missing ") + what);
  return *word;
}

void RequireEnd(std::string_view line, size_t& i) {
  SkipBlanks(line, i);
  if (i < line.size()) throw Failure("unexpected text: " + std::string(line.substr(i)));
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& file) {
  // A folder opens as a stream but fails on the first read; a pipe or a
  // device may never end.
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) throw Failure("cannot read " + file.string() + ": it is a folder");
  if (!std::filesystem::is_regular_file(file, ec)) throw Failure("cannot read " + file.string() + ": not a file");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw Failure("cannot read " + file.string());
  try {
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  } catch (const std::exception& e) {
    throw Failure("cannot read " + file.string() + ": " + e.what());
  }
}

// ---- writing the table ----

void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  Put16(out, at, v & 0xFFFF);
  Put16(out, at + 2, v >> 16);
}
void Align(std::vector<uint8_t>& out, size_t to) { out.resize((out.size() + to - 1) / to * to); }

std::vector<uint8_t> Write(std::vector<Resource>& resources) {
  std::sort(resources.begin(), resources.end(), [](const Resource& a, const Resource& b) {
    return std::tie(a.type, a.name, a.language) < std::tie(b.type, b.name, b.language);
  });
  std::vector<uint8_t> out(fmt::kHeaderSize + resources.size() * fmt::kEntrySize);
  std::memcpy(out.data(), fmt::kMagic, 4);
  Put16(out, 4, fmt::kVersion);
  Put16(out, 6, fmt::kHeaderSize);
  Put32(out, 12, static_cast<uint32_t>(resources.size()));
  Put32(out, 16, fmt::kHeaderSize);
  std::map<std::u16string, uint32_t> pool;
  auto key_value = [&](const Key& key) -> uint32_t {
    if (!key.is_string) return key.id;
    auto [it, added] = pool.emplace(key.name, 0);
    if (added) {
      Align(out, 2);
      it->second = static_cast<uint32_t>(out.size());
      out.resize(out.size() + 2 + 2 * key.name.size());
      Put16(out, it->second, static_cast<uint32_t>(key.name.size()));
      for (size_t k = 0; k < key.name.size(); ++k) Put16(out, it->second + 2 + 2 * k, key.name[k]);
    }
    return it->second;
  };
  for (size_t r = 0; r < resources.size(); ++r) {
    const Resource& res = resources[r];
    const size_t e = fmt::kHeaderSize + r * fmt::kEntrySize;
    Put32(out, e, key_value(res.type));
    Put32(out, e + 4, key_value(res.name));
    Put16(out, e + 8, res.language);
    Put16(out, e + 10, (res.type.is_string ? fmt::kTypeIsString : 0) | (res.name.is_string ? fmt::kNameIsString : 0));
  }
  for (size_t r = 0; r < resources.size(); ++r) {
    Align(out, 4);
    const size_t e = fmt::kHeaderSize + r * fmt::kEntrySize;
    Put32(out, e + 12, static_cast<uint32_t>(out.size()));
    Put32(out, e + 16, static_cast<uint32_t>(resources[r].data.size()));
    out.insert(out.end(), resources[r].data.begin(), resources[r].data.end());
  }
  Align(out, 4);
  if (out.size() > 0xFFFFFFFFu) throw Failure("resource table too large");
  Put32(out, 8, static_cast<uint32_t>(out.size()));
  return out;
}

}  // namespace

bool Compile(std::string_view script, const std::filesystem::path& folder, Output* out, std::string* error) {
  std::vector<Resource> resources;
  // Strings by (language, block), 16 each.
  std::map<std::pair<uint16_t, uint16_t>, std::array<std::optional<std::u16string>, 16>> blocks;
  std::map<std::tuple<Key, Key, uint16_t>, bool> seen;
  uint16_t language = 0;
  uint16_t next_icon_id = 1;  // the pictures of all icons are numbered in order, as rc does
  bool in_strings = false;
  size_t line_number = 0;
  size_t start = 0;
  try {
    while (start <= script.size()) {
      size_t end = script.find('\n', start);
      if (end == std::string_view::npos) end = script.size();
      const std::string_view line = script.substr(start, end - start);
      start = end + 1;
      ++line_number;
      size_t i = 0;
      SkipBlanks(line, i);
      if (i >= line.size() || line[i] == '#' || line.substr(i, 2) == "//") continue;
      const bool is_digit = line[i] >= '0' && line[i] <= '9';
      if (is_digit && in_strings) {
        const std::string id_word = Require(line, i, "string id");
        const auto id = Number(id_word);
        if (!id) throw Failure("bad string id: " + id_word);
        std::u16string text;
        bool any = false;
        for (SkipBlanks(line, i); i < line.size() && line[i] == '"'; SkipBlanks(line, i)) {
          text += ParseQuoted(line, i);
          any = true;
        }
        if (!any) throw Failure("string " + id_word + " has no text");
        RequireEnd(line, i);
        if (text.size() > 0xFFFF) throw Failure("string " + id_word + " is too long");
        auto& slot = blocks[{language, static_cast<uint16_t>(*id / 16 + 1)}][*id % 16];
        if (slot) throw Failure("string " + id_word + " defined twice");
        slot = std::move(text);
        continue;
      }
      const std::string keyword = Require(line, i, "statement");
      in_strings = false;
      if (keyword == "STRINGTABLE") {
        RequireEnd(line, i);
        in_strings = true;
      } else if (keyword == "LANGUAGE") {
        const std::string word = Require(line, i, "language id");
        const auto id = Number(word);
        if (!id) throw Failure("bad language id: " + word);
        RequireEnd(line, i);
        language = static_cast<uint16_t>(*id);
      } else if (keyword == "RCDATA" || keyword == "BITMAP" || keyword == "RESOURCE") {
        Resource res;
        res.language = language;
        if (keyword == "RESOURCE") {
          res.type = ParseKey(Require(line, i, "resource type"));
        } else {
          res.type.id = keyword == "RCDATA" ? velwin::resfmt::kRtRcdata : velwin::resfmt::kRtBitmap;
        }
        res.name = ParseKey(Require(line, i, "resource name"));
        const std::filesystem::path file = folder / Require(line, i, "file");
        RequireEnd(line, i);
        res.data = ReadFile(file);
        out->inputs.push_back(file);
        if (keyword == "BITMAP") {
          if (res.data.size() < 14 || res.data[0] != 'B' || res.data[1] != 'M') throw Failure("not a bitmap file: " + file.string());
          res.data.erase(res.data.begin(), res.data.begin() + 14);
        }
        if (!seen.emplace(std::make_tuple(res.type, res.name, res.language), true).second)
          throw Failure("resource defined twice");
        resources.push_back(std::move(res));
      } else if (keyword == "ICON") {
        // One RT_ICON per picture of the file, and the RT_GROUP_ICON that
        // lists them by number.
        const Key name = ParseKey(Require(line, i, "resource name"));
        const std::filesystem::path file = folder / Require(line, i, "file");
        RequireEnd(line, i);
        const std::vector<uint8_t> ico = ReadFile(file);
        out->inputs.push_back(file);
        std::vector<velwin::icon::DirEntry> entries;
        if (!velwin::icon::ParseIconFile(ico, &entries)) throw Failure("not an icon file: " + file.string());
        Resource group;
        group.type.id = fmt::kRtGroupIcon;
        group.name = name;
        group.language = language;
        group.data = {0, 0, 1, 0, static_cast<uint8_t>(entries.size()), static_cast<uint8_t>(entries.size() >> 8)};
        for (size_t k = 0; k < entries.size(); ++k) {
          if (next_icon_id == 0) throw Failure("too many icon pictures");
          Resource picture;
          picture.type.id = fmt::kRtIcon;
          picture.name.id = next_icon_id;
          picture.language = language;
          picture.data.assign(ico.begin() + entries[k].offset, ico.begin() + entries[k].offset + entries[k].size);
          // The file's entry without its offset, then the picture's number.
          const auto* entry = ico.data() + 6 + 16 * k;
          group.data.insert(group.data.end(), entry, entry + 12);
          group.data.push_back(static_cast<uint8_t>(next_icon_id));
          group.data.push_back(static_cast<uint8_t>(next_icon_id >> 8));
          ++next_icon_id;
          if (!seen.emplace(std::make_tuple(picture.type, picture.name, picture.language), true).second)
            throw Failure("resource defined twice");
          resources.push_back(std::move(picture));
        }
        if (!seen.emplace(std::make_tuple(group.type, group.name, group.language), true).second)
          throw Failure("resource defined twice");
        resources.push_back(std::move(group));
      } else {
        throw Failure("unknown statement: " + keyword);
      }
    }
    for (const auto& [where, strings] : blocks) {
      Resource res;
      res.type.id = velwin::resfmt::kRtString;
      res.name.id = where.second;
      res.language = where.first;
      for (const auto& text : strings) {
        const size_t n = text ? text->size() : 0;
        res.data.push_back(static_cast<uint8_t>(n));
        res.data.push_back(static_cast<uint8_t>(n >> 8));
        for (size_t k = 0; k < n; ++k) {
          res.data.push_back(static_cast<uint8_t>((*text)[k]));
          res.data.push_back(static_cast<uint8_t>((*text)[k] >> 8));
        }
      }
      resources.push_back(std::move(res));
    }
    out->table = Write(resources);
  } catch (const Failure& failure) {
    *error = "line " + std::to_string(line_number) + ": " + failure.what();
    return false;
  }
  return true;
}

std::string EmitSource(const std::vector<uint8_t>& table, std::string_view script_name) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out += "// Compiled by velrc from " + std::string(script_name) + "; do not edit.\n";
  const std::string size = std::to_string(table.size());
  const std::string name = std::string(velwin::resfmt::kResourceTableSymbol) + "[" + size + "]";
  out += "extern \"C\" {\n";
  out += "extern __attribute__((visibility(\"default\"))) const unsigned char " + name + ";\n";
  out += "__attribute__((aligned(16))) const unsigned char " + name + " = {\n";
  for (size_t i = 0; i < table.size(); ++i) {
    out += (i % 16 == 0) ? "  " : " ";
    out += "0x";
    out += kDigits[table[i] >> 4];
    out += kDigits[table[i] & 15];
    out += ',';
    if (i % 16 == 15 || i + 1 == table.size()) out += '\n';
  }
  out += "};\n}\n";
  return out;
}

}  // namespace velrc
