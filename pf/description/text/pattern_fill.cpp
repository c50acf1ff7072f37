#include "description/text/pattern_fill.h"

namespace Qvps {
namespace {

// The length of the placeholder at the start of rest (just after its "%")
// when it is of the kind, else 0.
size_t PlaceholderLength(std::u16string_view rest, PatternInsert kind) {
  if (rest.empty()) return 0;
  if (kind == PatternInsert::kString) {
    if (rest[0] == u's' || rest[0] == u'S') return 1;
    if (rest.size() >= 2 && rest[0] == u'l' && rest[1] == u's') return 2;
    return 0;
  }
  return rest[0] == u'd' || rest[0] == u'i' || rest[0] == u'u' ? 1 : 0;
}

void CutAt(std::u16string* text, size_t maxChars) {
  if (text->size() <= maxChars) return;
  size_t end = maxChars;
  // A lead surrogate without its trail is not a character (a malformed
  // pattern may hold several in a row).
  while (end > 0 && (*text)[end - 1] >= 0xD800 && (*text)[end - 1] <= 0xDBFF) --end;
  text->resize(end);
}

}  // namespace

std::u16string FillPattern(std::u16string_view pattern, PatternInsert kind, std::span<const std::u16string> inserts,
                           size_t maxChars) {
  std::u16string out;
  size_t next = 0;
  for (size_t i = 0; i < pattern.size() && out.size() <= maxChars; ++i) {
    if (pattern[i] != u'%') {
      out += pattern[i];
      continue;
    }
    const std::u16string_view rest = pattern.substr(i + 1);
    if (!rest.empty() && rest[0] == u'%') {
      out += u'%';
      ++i;
      continue;
    }
    const size_t length = PlaceholderLength(rest, kind);
    if (length == 0 || next >= inserts.size()) {
      out += u'%';
      continue;
    }
    out += inserts[next++];
    i += length;
  }
  CutAt(&out, maxChars);
  return out;
}

}  // namespace Qvps
