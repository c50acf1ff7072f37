#pragma once
// The host's scripts: one RQ_* call a line, with positional values and
// key=value settings, and an optional expected result ("=> -1", "=> null").
//
//   # a comment
//   RQ_Initialize formatter=0x6200 planes=5 color=colour
//   RQ_SendJobHeader "\x1b%-12345X@PJL JOB\r\n"
//   RQ_StartJob 3 => -1
//
// Values are numbers (decimal, 0x hexadecimal, or with a fraction or an
// exponent), strings in double quotes (escapes \\ \" \r \n \t \xHH) or bare
// words (letters, digits and _ . : / \ -).
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velgfx::run {

struct Value {
  enum class Kind { kNumber, kString, kWord } kind = Kind::kWord;
  double number = 0;
  bool integer = false;
  std::string text;  // the string, the word, or the number as written
};

struct Argument {
  std::string key;  // empty for a positional value
  Value value;
};

struct Call {
  int line = 0;
  std::string name;
  std::vector<Argument> arguments;
  std::optional<long long> expect;  // the expected result, 0 when absent
  bool expectNull = false;          // "=> null": the handle is expected to be null
};

struct Script {
  std::vector<Call> calls;
  std::string error;  // empty when the whole text was read
  int errorLine = 0;
};

inline constexpr size_t kMaxLine = 65536;

// Reads a script one call at a time, so that a script of any length is never
// held whole: memory stays flat in the number of calls.
class ScriptStream {
 public:
  explicit ScriptStream(std::istream& in) : in_(in) {}
  // The next call; false at the end of the script or at an error.
  bool Next(Call* call);
  // Empty unless the text could not be read; then the line it is on.
  const std::string& Error() const { return error_; }
  int ErrorLine() const { return errorLine_; }

 private:
  std::istream& in_;
  int line_ = 0;
  std::string error_;
  int errorLine_ = 0;
};

// A whole script at once, for short texts.
Script ReadScript(std::string_view text);

}  // namespace velgfx::run
