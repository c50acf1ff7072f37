#pragma once
// A fault in a document read from outside: the file, the line when the
// format has lines, and what is wrong ("page.prn:12: pen: unknown style").
#include <cstdint>
#include <stdexcept>
#include <string>

namespace velprint {

class InputError : public std::runtime_error {
 public:
  InputError(const std::string& file, int64_t line, const std::string& what)
      : std::runtime_error(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + what),
        file_(file), line_(line), reason_(what) {}
  const std::string& File() const { return file_; }
  int64_t Line() const { return line_; }  // 0 when the fault has no line
  const std::string& Reason() const { return reason_; }

 private:
  std::string file_;
  int64_t line_;
  std::string reason_;
};

}  // namespace velprint
