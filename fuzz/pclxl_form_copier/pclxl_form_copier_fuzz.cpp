// The form copier over any bytes, at a resolution change and turned: a
// complete copy keeps the size of what it read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "pclxl/forms/form_copier.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the bytes, so that reading past them is caught.
  const std::vector<uint8_t> bytes(data, data + size);
  for (const bool rotate : {false, true}) {
    XlFormAdaptation adaptation;
    adaptation.jobResolutionX = 1200;
    adaptation.jobResolutionY = 300;
    adaptation.rotate = rotate;
    adaptation.pageWidth = 9920;
    adaptation.pageHeight = 14028;
    const XlFormCopy copy = XlCopyFormBytes(bytes, adaptation);
    if (copy.status == XlFormCopyStatus::kComplete ? copy.bytes.size() > bytes.size() : !copy.bytes.empty())
      std::abort();
  }
  return 0;
}
