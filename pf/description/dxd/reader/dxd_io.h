#pragma once
// File access of the description reader and the image loader.
// Stand-in until the library's own file object arrives: whole-file reads
// through the platform's file calls.
#include <string>

#include "velwin/win_types.h"

namespace Qvpf::dxdio {

// Low 32 bits of the size FindFirstFileW reports; 0 when nothing is found.
DWORD FileSizeByName(LPCWSTR path);

// Opens the file for reading and reads at most `limit` bytes of it; false
// when it cannot be opened.
bool ReadBytes(LPCWSTR path, DWORD limit, std::string* out);

std::string ToUtf8(std::u16string_view text);
std::u16string ToUtf16(std::string_view text);

}  // namespace Qvpf::dxdio
