// Version blocks as GetFileVersionInfoW hands them over (from module files):
// VerQueryValueW finds values inside the root's length or refuses, and a
// resource the whole-tree check passes answers its root.
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "resource/version_blocks.h"
#include "velwin/file_version.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 0x10000) return 0;
  // The caller's buffer holds at least the root's length (GetFileVersionInfoW
  // cuts it to what it copied); the zeros behind stand for nothing.
  std::vector<uint8_t> buffer(0x10000 + 8, 0);
  std::memcpy(buffer.data(), data, size);
  const size_t root = size_t(buffer[0] | buffer[1] << 8);
  static const char16_t* const kPaths[] = {
      u"\\", u"\\VarFileInfo\\Translation", u"\\StringFileInfo\\040904b0\\ProductVersion",
      u"\\StringFileInfo\\040904B0\\LegalCopyright", u"\\StringFileInfo", u"\\K\\K\\K", u"",
  };
  for (const char16_t* path : kPaths) {
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(buffer.data(), path, &value, &length)) continue;
    const auto* at = static_cast<const uint8_t*>(value);
    if (at < buffer.data() || at > buffer.data() + root) __builtin_trap();
    // Text lengths count characters.
    (void)length;
  }
  if (velwin::resource::VersionResourceValid(std::span(data, size))) {
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(buffer.data(), u"\\", &value, &length) || length != sizeof(VS_FIXEDFILEINFO)) __builtin_trap();
  }
  return 0;
}
