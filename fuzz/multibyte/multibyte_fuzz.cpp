// Random bytes through MultiByteToWideChar on the supported pages and back
// through WideCharToMultiByte. The first byte picks the page, the second the
// flags; the rest is the text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "velwin/text.h"

namespace {

constexpr UINT kPages[] = {CP_UTF8, 1252, 1250, 1251, 1253, 1254, 1255, 1256, 1257, 1258,
                           874,     437,  850,  932,  936,  949,  950,  20127};

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const UINT page = kPages[data[0] % std::size(kPages)];
  const DWORD mb_flags = (data[1] & 1) ? MB_ERR_INVALID_CHARS : 0;
  const bool no_best_fit = (data[1] & 2) != 0;
  const auto* text = reinterpret_cast<const char*>(data + 2);
  const int length = static_cast<int>(size - 2);

  const int wide_size = MultiByteToWideChar(page, mb_flags, text, length, nullptr, 0);
  if (wide_size == 0) {
    Check(mb_flags != 0);  // only strict decoding may refuse
    return 0;
  }
  std::vector<WCHAR> wide(static_cast<size_t>(wide_size));
  Check(MultiByteToWideChar(page, mb_flags, text, length, wide.data(), wide_size) == wide_size);
  if (wide_size > 1) {
    Check(MultiByteToWideChar(page, mb_flags, text, length, wide.data(), wide_size - 1) == 0);
  }

  DWORD wc_flags = 0;
  BOOL used = FALSE;
  BOOL* used_arg = &used;
  if (page == CP_UTF8) used_arg = nullptr;
  else if (no_best_fit) wc_flags = WC_NO_BEST_FIT_CHARS;
  const int narrow_size = WideCharToMultiByte(page, wc_flags, wide.data(), wide_size, nullptr, 0, nullptr, used_arg);
  Check(narrow_size > 0);
  std::string narrow(static_cast<size_t>(narrow_size), '\0');
  Check(WideCharToMultiByte(page, wc_flags, wide.data(), wide_size, narrow.data(), narrow_size, nullptr, used_arg) ==
        narrow_size);

  // Well-formed UTF-8 comes back byte for byte.
  if (page == CP_UTF8 && mb_flags) Check(narrow == std::string(text, static_cast<size_t>(length)));
  return 0;
}
