// The about dialog's reading of version resources (the plug-in's own and
// the driver module's): any bytes give the values of a block that holds
// together, or none, and never a read past the bytes given.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "about_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the bytes given, so that the sanitizers see any read
  // past them.
  std::vector<uint8_t> bytes(data, data + size);
  Qvpf::VersionResource read;
  const bool ok = Qvpf::ParseVersionBlock(bytes, &read);
  if (!ok && (!read.copyright.empty() || !read.productVersion.empty() || read.versionMS || read.versionLS))
    __builtin_trap();
  return 0;
}
