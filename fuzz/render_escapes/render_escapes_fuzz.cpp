// The escapes' inputs from outside: a sequence of escapes, each with the
// caller's input and an output of the caller's size, run on one device
// context with its private gate open. Every read stays within the input
// and every write within the output (exact-size buffers under ASan); the
// results are the escapes' codes; the kept blocks stay within their sizes.
//
// Input: records of [escape index][output size code][input length code]
// [input bytes]; a size code of 0xFD, 0xFE or 0xFF stands for 44, 768 and
// 850 bytes (the escapes' fixed blocks), any other for itself.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "module/entry/escapes/escape_dispatch.h"
#include "module/entry/escapes/escape_state.h"
#include "module/entry/escapes/header_footer_data.h"
#include "fuzz_machine.h"
#include "module/job/jobsettings/print_job_info.h"

namespace {

constexpr uint32_t kEscapes[] = {0x14,   0x11,   0x13,   0x1071, 0x1072, 0x1073, 0x1074, 0x1078,
                                 0x1080, 0x1081, 0x1082, 0x1083, 0x1084, 0x1085, 0x1086, 0x5001,
                                 0x5003, 0x5004, 0x5006, 0x5007, 0x5008, 0x500D, 0x5028, 0x5029,
                                 0x502B, 0x502E, 0x5033, 0x5034, 0x5043, 0x5044, 0x10014, 0x4242};

size_t SizeOf(uint8_t code) {
  switch (code) {
    case 0xFD: return 44;
    case 0xFE: return 768;
    case 0xFF: return 850;
    default: return code;
  }
}

bool KnownResult(int result, uint32_t escape) {
  if (result >= -6 && result <= 1) return true;
  if (escape == 0x1072) return result >= 1 && result <= 16383;  // a transfer number
  return result == 255 && escape == 0x5007;                     // a text not allocated
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto root = velfuzz::MakeRoot("render_escapes");
  auto devdata = std::make_unique<DEVDATA>();
  devdata->colorDeviceKind = kColorDeviceColor;
  InitPrivateEscapeState(devdata.get());
  devdata->escape.gate = 1;
  devdata->escape.interfaceVersion = kEscapeVersionHighest;
  size_t at = 0;
  while (at + 3 <= size) {
    const uint32_t escape = kEscapes[data[at] % std::size(kEscapes)];
    const size_t outSize = SizeOf(data[at + 1]);
    const size_t wanted = SizeOf(data[at + 2]);
    at += 3;
    const size_t inSize = std::min(wanted, size - at);
    // Exact-size copies: a read or write past either end is caught.
    std::vector<uint8_t> in(data + at, data + at + inSize);
    at += inSize;
    std::unique_ptr<uint8_t[]> out(outSize != 0 ? new uint8_t[outSize]() : nullptr);
    const int result = RunEscape(devdata.get(), escape, static_cast<ULONG>(in.size()),
                                 in.empty() ? nullptr : in.data(), static_cast<ULONG>(outSize), out.get());
    velfuzz::Check(KnownResult(result, escape), "result within the escape's codes");
    velfuzz::Check(devdata->escapeInteraction.size() <= 0xFFFC, "interaction data within its limit");
    velfuzz::Check(devdata->escapeInteraction.size() + 4 <= in.size() || escape != 0x1078 || result != 1 ||
                       devdata->escapeInteraction.empty(),
                   "interaction data from the input only");
  }
  FreeHeaderFooterData(devdata.get());
  FreePrintJobInfoRecord(devdata.get());
  return 0;
}
