// Patterns from description and resource files: any pattern fills without
// reading past the inserts given, keeps to its limit, never ends inside a
// surrogate pair where it cuts, and a pattern without "%" comes back as it
// was (cut).
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "description/text/pattern_fill.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

// Bytes: the kind, the number of inserts (0 to 3), the limit, then the
// pattern as UTF-16 units (low byte first).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const auto kind = data[0] & 1 ? Qvps::PatternInsert::kNumber : Qvps::PatternInsert::kString;
  const size_t count = data[1] % 4;
  const size_t limit = data[2];
  std::u16string pattern;
  for (size_t i = 3; i + 1 < size; i += 2) pattern += char16_t(data[i] | data[i + 1] << 8);
  static const std::array<std::u16string, 3> kInserts = {u"215", u"\U0001F4C4wide", u"%s%d"};
  const std::u16string out = Qvps::FillPattern(pattern, kind, std::span(kInserts.data(), count), limit);
  Check(out.size() <= limit);
  // A cut never ends inside a pair (a pattern may end in a lone lead itself).
  const bool cut = Qvps::FillPattern(pattern, kind, std::span(kInserts.data(), count), SIZE_MAX).size() > limit;
  if (cut && !out.empty()) Check(!(out.back() >= 0xD800 && out.back() <= 0xDBFF));
  if (pattern.find(u'%') == std::u16string::npos) Check(pattern.compare(0, out.size(), out) == 0);
  return 0;
}
