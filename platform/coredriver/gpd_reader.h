#pragma once
// A reader for the small part of the GPD syntax our Unidrv stand-in serves:
// "*Keyword: value" entries, "{ }" blocks under an entry and "*%" comments.
// Switches, macros and includes are not read.
#include <string>
#include <string_view>
#include <vector>

#include "velwin/export.h"

namespace velwin::coredriver {

struct VELWIN_EXPORT GpdEntry {
  std::string keyword;  // without the asterisk and the colon
  std::string value;    // trimmed, enclosing quotes removed
  int line = 0;
  std::vector<GpdEntry> children;

  // The value of the first child with the keyword, or null.
  const std::string* Find(std::string_view key) const;
};

struct GpdOption {
  std::string keyword;
  const GpdEntry* entry = nullptr;
};

struct GpdFeature {
  std::string keyword;
  const GpdEntry* entry = nullptr;
  std::vector<GpdOption> options;
  size_t default_index = 0;
};

// Features point into the entries: a file is moved, never copied.
struct GpdFile {
  GpdFile() = default;
  GpdFile(const GpdFile&) = delete;
  GpdFile& operator=(const GpdFile&) = delete;
  GpdFile(GpdFile&&) = default;
  GpdFile& operator=(GpdFile&&) = default;

  std::vector<GpdEntry> entries;   // the top level
  std::vector<GpdFeature> features;  // the top-level "*Feature:" entries, in file order
};

// Parses GPD text. On failure answers false with a message naming the line.
// A feature needs at least one option; keywords of features, and of options
// within a feature, are unique; "*DefaultOption:" must name an option of
// its feature (without it the first option is the default).
VELWIN_EXPORT bool ParseGpd(std::string_view text, GpdFile* file, std::string* error);

}  // namespace velwin::coredriver
