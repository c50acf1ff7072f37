/*
 * One template serves both character widths and writes a text whole or not at all.
 */
#include "export_support.h"

#include <algorithm>

namespace Qvpf {
namespace {

template <typename Char>
int CopyOut(std::basic_string_view<Char> text, unsigned capacity, Char* buffer) {
  // Only the low 16 bits count: 0x10005 gives room for 5, 0x10000 for none.
  const size_t room = static_cast<WORD>(capacity);
  if (!buffer || room == 0) return 0;
  if (text.size() + 1 > room) {
    buffer[0] = 0;
    return 0;
  }
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = 0;
  return 1;
}

}  // namespace

int CopyTextOut(std::string_view text, unsigned capacity, char* buffer) { return CopyOut(text, capacity, buffer); }
int CopyTextOut(std::u16string_view text, unsigned capacity, WCHAR* buffer) {
  return CopyOut(text, capacity, buffer);
}

}  // namespace Qvpf
