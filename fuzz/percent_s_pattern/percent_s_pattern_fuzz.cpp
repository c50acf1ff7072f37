// The "%s" patterns of the description's display strings (the range of a
// length, the booklet maximum's note): any pattern fills without harm,
// within its limit, taking no more inserts than given, and every other
// character (a "%d", a "%n", a lone "%") stays text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "edit_box_value.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

size_t CountPercentS(const std::u16string& text) {
  size_t n = 0;
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == u'%' && text[i + 1] == u's') {
      ++n;
      ++i;
    }
  return n;
}

}  // namespace

// Bytes: the limit, then the pattern as UTF-16 units (low byte first).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t limit = data[0];
  std::u16string pattern;
  for (size_t i = 1; i + 1 < size; i += 2) pattern += char16_t(data[i] | data[i + 1] << 8);
  // Inserts that hold no "%" of their own, so that what is left of the
  // pattern can be told apart.
  const std::u16string a = u"A", b = u"BB", c = u"CCC";
  const std::u16string filled = Qvpf::FillPercentS(pattern, {a, b, c}, limit);
  Check(filled.size() <= limit);
  const std::u16string whole = Qvpf::FillPercentS(pattern, {a, b, c}, SIZE_MAX);
  Check(filled == whole.substr(0, filled.size()));
  // Each "%s" takes one insert (none past the third); the rest is copied.
  const size_t slots = CountPercentS(pattern);
  size_t grown = 0;
  for (size_t i = 0; i < slots && i < 3; ++i) grown += i + 1;
  Check(whole.size() == pattern.size() - 2 * slots + grown);

  const std::u16string first = Qvpf::ReplaceFirstPercentS(pattern, b, limit);
  Check(first.size() <= limit);
  const std::u16string firstWhole = Qvpf::ReplaceFirstPercentS(pattern, b, SIZE_MAX);
  // The insert is as long as the "%s" it takes.
  Check(firstWhole.size() == pattern.size());
  Check(first == firstWhole.substr(0, first.size()));
  return 0;
}
