// The cover-sheet block an application hands over through the plug-in: a
// 32-bit count, four further bytes, then the PCL XL page. The page the
// module takes from it must lie within the block and hold its MediaSize.
//
// Input: the block.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "pclxl/job/start/job_start.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  const XlCoverPage page = CoverPageOf(data, static_cast<uint32_t>(size));
  if (page.data == nullptr) return 0;
  if (page.size < 6 || page.data < data + 8 || page.data + page.size > data + size) std::abort();
  // Every byte the module would write, and the MediaSize it reads.
  unsigned sum = page.data[5];
  for (uint32_t i = 0; i < page.size; ++i) sum += page.data[i];
  return sum == 0xFFFFFFFFu ? 1 : 0;
}
