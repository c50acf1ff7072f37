#include "v3/oid_arcs.h"

#include <cstdint>

bool PmcV3ReadDecimalArcs(const std::string& text, oid* arcs, size_t* length) {
  size_t n = 0;
  for (size_t i = 0; i < text.size();) {
    const bool leading_zero = text[i] == '0' && i + 1 < text.size() && text[i + 1] != '.';
    if (n == *length || text[i] < '0' || text[i] > '9' || leading_zero) return false;
    uint64_t arc = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      arc = arc * 10 + static_cast<uint64_t>(text[i] - '0');
      if (arc > 0xFFFFFFFFu) return false;
    }
    arcs[n++] = static_cast<oid>(arc);
    if (i == text.size()) break;
    if (text[i] != '.' || ++i == text.size()) return false;
  }
  if (n == 0) return false;
  *length = n;
  return true;
}
