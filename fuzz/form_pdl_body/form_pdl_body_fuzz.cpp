// A form file's body search over any bytes: every read stays inside the
// file, and a body found lies inside it, starts before it ends and ends at
// a UEL within the last 1,024 bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "forms/form_file.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  const DWORD fileSize = static_cast<DWORD>(size);
  auto read = [&](DWORD offset, void* buffer, DWORD count) -> DWORD {
    Check(offset < fileSize);
    const DWORD n = count < fileSize - offset ? count : fileSize - offset;
    std::memcpy(buffer, data + offset, n);
    return n;
  };
  Qvpf::FormPdlBody body;
  if (!Qvpf::FindPdlBody(read, fileSize, &body)) return 0;
  Check(body.fileSize == fileSize);
  Check(body.start <= body.end && body.end + 9 <= fileSize);
  Check(fileSize - body.end <= 1024);
  Check(std::string_view(reinterpret_cast<const char*>(data) + body.end, 9) == "\x1b%-12345X");
  Check(body.kind >= Qvpf::kFormPdlPl && body.kind <= Qvpf::kFormPdlOwnEnd);
  return 0;
}
