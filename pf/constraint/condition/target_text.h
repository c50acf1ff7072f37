#pragma once
// Text scanning shared by conditions and rules.
#include <string>
#include <vector>

namespace Qvpf::cst {

// First position from `start` of any of `chars` that stands outside
// parentheses opened since `start`; the last character is never examined.
// npos when there is none.
size_t FindTopLevel(const std::string& text, size_t start, const char* chars);

// The leading decimal number of the text (spaces, sign, digits, fraction,
// exponent); 0 when there is none.
double ReadDecimal(const std::string& text, size_t from = 0);

// The leading decimal integer (sign and digits), clamped to 32 bits; 0 when
// there is none.
int ReadInteger(const std::string& text, size_t from = 0);

// The items of a "LIST(" form: from the first "(" after "LIST", each up to
// the next "," or ")"; empty items are skipped.
void SplitListItems(const std::string& text, std::vector<std::string>* out);

}  // namespace Qvpf::cst

namespace Qvpf::cst {

// Bounds the nesting of condition evaluations on this thread (macros that
// refer to each other, deeply nested combinations): past the limit the
// evaluation fails instead of exhausting the stack.
inline constexpr int kMaxNesting = 20;

class NestingGuard {
 public:
  NestingGuard() : ok_(++Depth() <= kMaxNesting) {}
  ~NestingGuard() { --Depth(); }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
  bool ok() const { return ok_; }

 private:
  // The plug-ins that hold this are loaded and unloaded at run time: the
  // counter lives in the loader's static thread storage, not in a block
  // allocated on first use, whose remains after unloading crash the leak
  // checker of the sanitizer builds.
  static int& Depth() {
    thread_local int depth __attribute__((tls_model("initial-exec"))) = 0;
    return depth;
  }
  bool ok_;
};

}  // namespace Qvpf::cst
