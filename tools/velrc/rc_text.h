#pragma once
// The words and texts of resource scripts: quoted strings with their
// escapes, words, and the failure that names what is wrong.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velrc {

class Failure {
 public:
  explicit Failure(std::string what) : what_(std::move(what)) {}
  const std::string& what() const { return what_; }

 private:
  std::string what_;
};

// A quoted string starting at line[i] == '"' (C escapes, \xHHHH and
// \uHHHH UTF-16 units, \UHHHHHHHH a code point; the script is UTF-8);
// advances i past the closing quote.
std::u16string ParseQuoted(std::string_view line, size_t& i);
void SkipBlanks(std::string_view line, size_t& i);
// A word, or a quoted string taken as UTF-8 (for file names).
std::optional<std::string> NextWord(std::string_view line, size_t& i);

// The line without blanks at either end.
std::string Trim(std::string_view s);
// An empty line or a comment line (trimmed).
bool Skipped(const std::string& line);
// The arguments of a statement, split at the commas outside quotes.
std::vector<std::string> Arguments(std::string_view rest);
// A decimal or 0x number, negative with a leading minus, within 32 bits
// (Failure beyond); nullopt when the word is not a number.
std::optional<int64_t> SignedNumber(std::string_view w);

}  // namespace velrc
