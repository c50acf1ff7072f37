/*
 * Extracts the text from a device-ID answer and copies text into a caller's buffer, cut to fit and
 * terminated.
 */
#include "velwin/usb_printers.h"

#include <algorithm>
#include <cstring>

namespace velwin::usb {

std::string TextOfIoctlAnswer(std::span<const uint8_t> answer) {
  if (answer.size() < 2) return {};
  const size_t length = (size_t{answer[0]} << 8) | answer[1];
  if (length < 2) return {};
  // The big-endian length counts its own two bytes: 00 05 'A' 'B' 'C' gives "ABC".
  const size_t end = std::min(length, answer.size());
  return std::string(reinterpret_cast<const char*>(answer.data()) + 2, end - 2);
}

size_t CopyTerminated(std::string_view text, void* buffer, size_t size) {
  if (!buffer || size == 0) return 0;
  const size_t n = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), n);
  static_cast<char*>(buffer)[n] = '\0';
  return n + 1;
}

}  // namespace velwin::usb
