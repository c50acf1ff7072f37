#include "coredriver/gpd_reader.h"

#include <set>

namespace velwin::coredriver {
namespace {

// Deeper nesting than any GPD construct we read is taken as a broken file.
constexpr size_t kMaxDepth = 16;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Cuts a "*%" comment that is not inside quotes.
std::string_view CutComment(std::string_view s) {
  bool quoted = false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '"') quoted = !quoted;
    if (!quoted && s[i] == '*' && i + 1 < s.size() && s[i + 1] == '%') return s.substr(0, i);
  }
  return s;
}

bool IsKeywordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '?';
}

bool FailAtLine(std::string* error, int line, std::string_view what) {
  if (error) *error = "line " + std::to_string(line) + ": " + std::string(what);
  return false;
}

bool BuildFeatures(GpdFile* file, std::string* error) {
  std::set<std::string, std::less<>> seen;
  for (const GpdEntry& e : file->entries) {
    if (e.keyword != "Feature") continue;
    if (e.value.empty()) return FailAtLine(error, e.line, "feature without a name");
    if (!seen.insert(e.value).second) return FailAtLine(error, e.line, "feature declared twice");
    GpdFeature feature{e.value, &e, {}, 0};
    std::set<std::string, std::less<>> options;
    for (const GpdEntry& c : e.children) {
      if (c.keyword != "Option") continue;
      if (c.value.empty()) return FailAtLine(error, c.line, "option without a name");
      if (!options.insert(c.value).second) return FailAtLine(error, c.line, "option declared twice");
      feature.options.push_back({c.value, &c});
    }
    if (feature.options.empty()) return FailAtLine(error, e.line, "feature without options");
    // The core keeps an option as a 16-bit index.
    if (feature.options.size() > 0x7FFF) return FailAtLine(error, e.line, "too many options");
    if (const std::string* def = e.Find("DefaultOption")) {
      size_t i = 0;
      while (i < feature.options.size() && feature.options[i].keyword != *def) ++i;
      if (i == feature.options.size()) return FailAtLine(error, e.line, "default option is not an option of the feature");
      feature.default_index = i;
    }
    file->features.push_back(std::move(feature));
  }
  return true;
}

}  // namespace

const std::string* GpdEntry::Find(std::string_view key) const {
  for (const GpdEntry& c : children) {
    if (c.keyword == key) return &c.value;
  }
  return nullptr;
}

bool ParseGpd(std::string_view text, GpdFile* file, std::string* error) {
  file->entries.clear();
  file->features.clear();
  // The chain of open blocks; each element is the entry list being filled.
  std::vector<std::vector<GpdEntry>*> open{&file->entries};
  int line_no = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = Trim(CutComment(text.substr(pos, end - pos)));
    pos = end + 1;
    ++line_no;
    if (line.empty()) continue;
    if (line == "{") {
      std::vector<GpdEntry>& level = *open.back();
      if (level.empty() || !level.back().children.empty())
        return FailAtLine(error, line_no, "block without an entry to open");
      if (open.size() > kMaxDepth) return FailAtLine(error, line_no, "blocks nested too deep");
      open.push_back(&level.back().children);
      continue;
    }
    if (line == "}") {
      if (open.size() == 1) return FailAtLine(error, line_no, "block closed that was not open");
      open.pop_back();
      continue;
    }
    if (line.front() != '*') return FailAtLine(error, line_no, "entry does not begin with an asterisk");
    size_t k = 1;
    while (k < line.size() && IsKeywordChar(line[k])) ++k;
    if (k == 1 || k >= line.size() || line[k] != ':') return FailAtLine(error, line_no, "entry without keyword and colon");
    GpdEntry entry;
    entry.keyword = std::string(line.substr(1, k - 1));
    entry.line = line_no;
    std::string_view value = Trim(line.substr(k + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    entry.value = std::string(value);
    open.back()->push_back(std::move(entry));
  }
  if (open.size() != 1) return FailAtLine(error, line_no, "block not closed at the end of the file");
  return BuildFeatures(file, error);
}

}  // namespace velwin::coredriver
