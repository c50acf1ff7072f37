// The PCL XL direct image transfer over inputs from an application: each
// input is a run of escape calls, each call a 2-byte little-endian length
// and that many bytes, passed as the escape's input. The stream writers
// accept every byte.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pclxl/context/xl_devdata.h"
#include "pclxl/image/direct/direct_image.h"
#include "pclxl/output/stream_writers.h"
#include "pclxl/state/state_operators.h"

int PutStreamByte(XlDevData*, BYTE) { return 0; }
int PutStreamUInt16(XlDevData*, uint16_t) { return 0; }
int PutStreamUInt32(XlDevData*, uint32_t) { return 0; }
int PutStreamReal32(XlDevData*, float) { return 0; }
int PutStreamBlock(OutputState*, DWORD length, const void* data) {
  if (length == 0) return 0;
  return data == nullptr ? -1 : static_cast<int>(length);
}
int XlStreamStatus(XlDevData*) { return 0; }
void XlClearStreamStatus(XlDevData*) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  XlDevData dev;
  ResetGraphicsStateCache(&dev);
  dev.jobPage.jobFlags = kJobDocumentOpen | kJobOutputBegun | kJobSideOpen;
  size_t at = 0;
  while (at + 2 <= size) {
    const size_t length = static_cast<size_t>(data[at] | data[at + 1] << 8);
    at += 2;
    const size_t take = length < size - at ? length : size - at;
    // A copy of exactly the bytes that arrived, so that reading past them
    // is caught.
    std::vector<uint8_t> call(data + at, data + at + take);
    IsColorJpeg(call.data(), static_cast<uint32_t>(call.size()));
    DirectImageTransfer(&dev, call.data(), static_cast<uint32_t>(call.size()));
    at += take;
  }
  return 0;
}
