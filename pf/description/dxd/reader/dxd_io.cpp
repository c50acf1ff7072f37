/*
 * Reads whole files through the platform's calls and passes text conversion on to velwin. The size
 * comes from the directory entry, without opening the file.
 */
#include "description/dxd/reader/dxd_io.h"

#include "velwin/access.h"
#include "velwin/files.h"
#include "velwin/utf.h"

namespace Qvpf::dxdio {

DWORD FileSizeByName(LPCWSTR path) {
  WIN32_FIND_DATAW data{};
  HANDLE find = FindFirstFileW(path, &data);
  if (find == INVALID_HANDLE_VALUE) return 0;
  FindClose(find);
  return data.nFileSizeLow;
}

bool ReadBytes(LPCWSTR path, DWORD limit, std::string* out) {
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN | FILE_ATTRIBUTE_READONLY, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  out->clear();
  char chunk[65536];
  while (out->size() < limit) {
    // Asks for no more than is left of the limit: with a limit of 100000 the first request is
    // 65536 bytes and the second 34464.
    DWORD want = static_cast<DWORD>(std::min<size_t>(sizeof chunk, limit - out->size()));
    DWORD got = 0;
    if (!ReadFile(file, chunk, want, &got, nullptr) || got == 0) break;
    out->append(chunk, got);
  }
  CloseHandle(file);
  return true;
}

std::string ToUtf8(std::u16string_view text) { return velwin::ToUtf8(text); }
std::u16string ToUtf16(std::string_view text) { return velwin::ToUtf16(text); }

}  // namespace Qvpf::dxdio
