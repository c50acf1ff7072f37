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
#include "rc_dialog.h"
#include "rc_text.h"
#include "rc_version.h"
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

bool Compile(std::string_view script, const std::filesystem::path& scriptFolder, Output* out, std::string* error) {
  // Where the files of the statements are read from; FOLDER moves it.
  std::filesystem::path folder = scriptFolder;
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
      {
        // "<name> DIALOGEX ..." and "<name> VERSIONINFO": the statement
        // runs to its END.
        size_t j = i;
        const auto first = NextWord(line, j);
        const auto second = NextWord(line, j);
        if (first && second && (*second == "DIALOGEX" || *second == "VERSIONINFO")) {
          const bool version = *second == "VERSIONINFO";
          in_strings = false;
          const size_t header_line = line_number;
          std::vector<std::string_view> body{line};
          int depth = 0;
          bool ended = false;
          while (!ended && start <= script.size()) {
            size_t stop = script.find('\n', start);
            if (stop == std::string_view::npos) stop = script.size();
            const std::string_view next = script.substr(start, stop - start);
            start = stop + 1;
            ++line_number;
            body.push_back(next);
            size_t k = 0;
            SkipBlanks(next, k);
            const auto word = NextWord(next, k);
            if (word && (*word == "BEGIN" || *word == "{")) ++depth;
            if (word && (*word == "END" || *word == "}") && --depth <= 0) ended = true;
          }
          if (!ended) throw Failure(*second + " without END");
          Resource res;
          res.type.id = version ? fmt::kRtVersion : fmt::kRtDialog;
          res.name = ParseKey(*first);
          res.language = language;
          size_t failed = 0;
          try {
            res.data = version ? CompileVersionInfo(body, &failed) : CompileDialogEx(body, &failed);
          } catch (const Failure&) {
            line_number = header_line + failed;
            throw;
          }
          if (!seen.emplace(std::make_tuple(res.type, res.name, res.language), true).second) {
            line_number = header_line;
            throw Failure("resource defined twice");
          }
          resources.push_back(std::move(res));
          continue;
        }
      }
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
      } else if (keyword == "FOLDER") {
        const std::string word = Require(line, i, "folder");
        RequireEnd(line, i);
        folder = scriptFolder / word;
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
