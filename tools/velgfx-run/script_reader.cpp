/*
 * Turns script text into Call records, one line at a time. ScriptStream::Next gathers a line from
 * the stream's buffer and hands it to ReadLine, which walks it with a LineReader and lets FromWord
 * decide whether a bare word is a number. The reader's position only moves forward, so the order
 * in which ReadLine tries a result, a quoted string and a word settles how a line is understood.
 * An error comes back as text into the stream, which then stays stopped; ReadScript collects the
 * calls of a stream into a Script.
 */
#include "script_reader.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace velgfx::run {

namespace {

// '=', '>', '#' and quotes are left out, so they end a word: 3=>-1 splits into 3, => and -1. The
// cast keeps isalnum defined for bytes above 127.
bool IsWordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == ':' || c == '/' || c == '\\' ||
         c == '-' || c == '+';
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A cursor over one line. It holds only a view, so the line must outlive it, and pos_ never passes
// the line's size, which keeps substr from throwing.
class LineReader {
 public:
  explicit LineReader(std::string_view line) : line_(line) {}

  bool AtEnd() {
    SkipSpace();
    // '#' opens a comment only between tokens; inside quotes it is read by Quoted and kept as
    // text.
    return pos_ >= line_.size() || line_[pos_] == '#';
  }

  bool Next(std::string_view prefix) {
    SkipSpace();
    if (line_.substr(pos_, prefix.size()) != prefix) return false;
    pos_ += prefix.size();
    return true;
  }

  // Returns an empty string, without moving past the character, when the next one cannot be in a
  // word; callers turn that into their own error.
  std::string Word() {
    SkipSpace();
    const size_t start = pos_;
    while (pos_ < line_.size() && IsWordChar(line_[pos_])) ++pos_;
    return std::string(line_.substr(start, pos_ - start));
  }

  // A quoted string; false with error set when it is malformed.
  bool Quoted(std::string* out, std::string* error) {
    // The caller must have seen the quote through QuoteNext, since it is skipped unchecked.
    ++pos_;  // the opening quote
    while (pos_ < line_.size() && line_[pos_] != '"') {
      char c = line_[pos_++];
      if (c == '\\') {
        // A backslash as the last character falls through to the missing quote error below.
        if (pos_ >= line_.size()) break;
        const char e = line_[pos_++];
        switch (e) {
          case '\\': c = '\\'; break;
          case '"': c = '"'; break;
          case 'r': c = '\r'; break;
          case 'n': c = '\n'; break;
          case 't': c = '\t'; break;
          // Takes one digit only, so \012 gives a zero byte followed by the text 12.
          case '0': c = '\0'; break;
          case 'x': {
            // Exactly two digits are taken: \x1b gives 1 * 16 + 11 = 27, and a digit after them is
            // plain text.
            const int high = pos_ < line_.size() ? HexDigit(line_[pos_]) : -1;
            const int low = pos_ + 1 < line_.size() ? HexDigit(line_[pos_ + 1]) : -1;
            if (high < 0 || low < 0) {
              *error = "\\x needs two hexadecimal digits";
              return false;
            }
            pos_ += 2;
            c = static_cast<char>(high * 16 + low);
            break;
          }
          default: *error = std::string("unknown escape \\") + e; return false;
        }
      }
      out->push_back(c);
    }
    if (pos_ >= line_.size()) {
      *error = "string without its closing quote";
      return false;
    }
    ++pos_;
    return true;
  }

  // "=" right after a key (not the "=>" of a result).
  bool Assign() {
    // Spaces are not skipped here, so the '=' must touch its key; in "a =b" the word a becomes a
    // positional value and the '=' is then an error.
    if (pos_ < line_.size() && line_[pos_] == '=' && (pos_ + 1 >= line_.size() || line_[pos_ + 1] != '>')) {
      ++pos_;
      return true;
    }
    return false;
  }

  bool QuoteNext() {
    SkipSpace();
    return pos_ < line_.size() && line_[pos_] == '"';
  }

 private:
  void SkipSpace() {
    while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t' || line_[pos_] == '\r')) ++pos_;
  }
  std::string_view line_;
  size_t pos_ = 0;
};

// A bare word that reads fully as a number becomes one.
Value FromWord(std::string word) {
  Value v;
  v.text = std::move(word);
  const char* begin = v.text.c_str();
  char* end = nullptr;
  errno = 0;
  // Base 0 lets the prefix choose the base, so 0x6200 reads as 25088. The end pointer must reach
  // the terminator, or a word such as 5mm would count as 5.
  const long long integer = std::strtoll(begin, &end, 0);
  if (*begin && *end == '\0' && errno == 0) {
    v.kind = Value::Kind::kNumber;
    v.integer = true;
    v.number = static_cast<double>(integer);
    return v;
  }
  // Fractions, exponents and integers too large for long long arrive here and leave integer false.
  // strtod also accepts hexadecimal floats, inf and nan; the tests below keep those as words.
  errno = 0;
  const double real = std::strtod(begin, &end);
  const bool hex_like = v.text.find_first_of("xX") != std::string::npos;
  if (*begin && *end == '\0' && errno == 0 && !hex_like && std::isfinite(real)) {
    v.kind = Value::Kind::kNumber;
    v.number = real;
  }
  return v;
}

// A blank or comment line returns true with the name left empty, which is how ScriptStream::Next
// knows to go on to the next line. After an error the call may be partly filled.
bool ReadLine(std::string_view line, int number, Call* call, std::string* error) {
  LineReader reader(line);
  if (reader.AtEnd()) return true;
  call->line = number;
  call->name = reader.Word();
  if (call->name.empty() || !std::isalpha(static_cast<unsigned char>(call->name[0]))) {
    *error = "a line starts with the name of a call";
    return false;
  }
  while (!reader.AtEnd()) {
    // Tried before any argument, because '=' cannot start a word and would be reported as an
    // unexpected character.
    if (reader.Next("=>")) {
      const std::string result = reader.Word();
      if (result == "null") {
        call->expectNull = true;
      } else {
        // With nothing after the arrow the word is empty, FromWord leaves it a word, and the same
        // error covers it. A value such as 1.5 is refused too.
        const Value v = FromWord(result);
        if (v.kind != Value::Kind::kNumber || !v.integer) {
          *error = "=> needs an integer or null";
          return false;
        }
        call->expect = static_cast<long long>(v.number);
      }
      if (!reader.AtEnd()) {
        *error = "nothing may follow the expected result";
        return false;
      }
      break;
    }
    Argument argument;
    if (reader.QuoteNext()) {
      argument.value.kind = Value::Kind::kString;
      if (!reader.Quoted(&argument.value.text, error)) return false;
    } else {
      std::string word = reader.Word();
      if (word.empty()) {
        *error = "unexpected character";
        return false;
      }
      if (reader.Assign()) {
        argument.key = std::move(word);
        if (reader.QuoteNext()) {
          argument.value.kind = Value::Kind::kString;
          if (!reader.Quoted(&argument.value.text, error)) return false;
        } else {
          std::string value = reader.Word();
          if (value.empty()) {
            *error = "setting " + argument.key + " has no value";
            return false;
          }
          argument.value = FromWord(std::move(value));
        }
      } else {
        argument.value = FromWord(std::move(word));
      }
    }
    call->arguments.push_back(std::move(argument));
  }
  return true;
}

}  // namespace

bool ScriptStream::Next(Call* call) {
  // An error is final: later calls return false at once and keep the first message and line.
  if (!error_.empty()) return false;
  std::streambuf* in = in_.rdbuf();
  std::string line;
  while (in) {
    line.clear();
    int c = in->sbumpc();
    if (c == std::char_traits<char>::eof()) return false;
    // Counted only once a character was read, so a newline at the end of the text adds no further
    // line.
    ++line_;
    for (; c != std::char_traits<char>::eof() && c != '\n'; c = in->sbumpc()) {
      // Checked before adding, so a line of exactly kMaxLine characters passes and the next
      // character fails it, before more is stored.
      if (line.size() == kMaxLine) {
        error_ = "line too long";
        errorLine_ = line_;
        return false;
      }
      line.push_back(static_cast<char>(c));
    }
    *call = Call{};
    if (!ReadLine(line, line_, call, &error_)) {
      errorLine_ = line_;
      return false;
    }
    if (!call->name.empty()) return true;
  }
  return false;
}

Script ReadScript(std::string_view text) {
  Script script;
  std::istringstream in{std::string(text)};
  ScriptStream stream(in);
  // Calls read before an error stay in the script, so a caller must look at error as well as
  // calls.
  for (Call call; stream.Next(&call);) script.calls.push_back(std::move(call));
  script.error = stream.Error();
  script.errorLine = stream.ErrorLine();
  return script;
}

}  // namespace velgfx::run
