// Message patterns (texts of resource files) through the counted formatter
// with a few string and number arguments. The input is UTF-16 text.
#include <cstdint>
#include <cstring>
#include <string>

#include "velwin/msgbox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string pattern(size / 2, u'\0');
  if (!pattern.empty()) std::memcpy(pattern.data(), data, pattern.size() * 2);
  static const char16_t kFirst[] = u"first";
  static const char16_t kSecond[] = u"second";
  // Strings and numbers alike: a number slot read as a string would be a
  // fault, so every slot is a valid string pointer, and numbers are its bits.
  const DWORD_PTR args[] = {reinterpret_cast<DWORD_PTR>(kFirst), reinterpret_cast<DWORD_PTR>(kSecond),
                            reinterpret_cast<DWORD_PTR>(kFirst)};
  std::u16string out;
  velwin::FormatMessageArgs(pattern, args, &out);
  return 0;
}
