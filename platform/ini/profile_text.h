#pragma once
// The text of a profile file: its encoding and its lines, with the lookups
// and edits the private-profile calls make. Any byte sequence parses.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velwin::ini {

enum class Encoding { kAnsi, kUtf8Bom, kUtf16Le, kUtf16Be };

// 8-bit text in the machine's ANSI code page; every 8-bit conversion of the
// profile functions goes through these two.
std::u16string AnsiToWide(std::string_view bytes);
std::string WideToAnsi(std::u16string_view text);

struct Decoded {
  std::u16string text;
  Encoding encoding = Encoding::kAnsi;
};
// Encoding from the byte-order mark; 8-bit text without one. NUL characters
// are dropped: they cannot be handed out in zero-terminated results.
Decoded Decode(std::string_view bytes);
std::string Encode(std::u16string_view text, Encoding encoding);

class Profile {
 public:
  static Profile Parse(std::u16string_view text);
  std::u16string Serialize() const;

  // Section names in file order.
  std::vector<std::u16string> SectionNames() const;
  // Every line of the first section of that name, for section reads:
  // "key=value" for keys, other lines as they stand (trimmed); comments and
  // blank lines left out. Null when there is no such section.
  std::optional<std::vector<std::u16string>> SectionLines(std::u16string_view section) const;
  std::optional<std::vector<std::u16string>> Keys(std::u16string_view section) const;
  // The value with one level of surrounding quotes removed.
  std::optional<std::u16string> Value(std::u16string_view section, std::u16string_view key) const;

  // Edits; each tells whether the text changed.
  bool Set(std::u16string_view section, std::u16string_view key, std::u16string_view value);
  bool DeleteKey(std::u16string_view section, std::u16string_view key);
  bool DeleteSection(std::u16string_view section);

 private:
  enum class Kind { kBlank, kComment, kSection, kKey, kOther };
  struct Line {
    std::u16string raw;
    Kind kind;
    std::u16string name;   // section or key name, trimmed
    std::u16string value;  // key value, trimmed
  };
  static Line ParseLine(std::u16string raw);
  // Index of the first section line with that name, or npos.
  size_t FindSection(std::u16string_view section) const;
  // End of the section starting at index (the next section line or the end).
  size_t SectionEnd(size_t start) const;
  size_t FindKey(size_t section, std::u16string_view key) const;

  std::vector<Line> lines_;
};

}  // namespace velwin::ini
