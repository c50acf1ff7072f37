#include "entry/xl_escapes.h"

#include <cstring>

#include "encoder/xl_operators.h"
#include "entry/escape_dispatch.h"
#include "entry/xl_guard.h"
#include "job/page_transform.h"
#include "job/xl_document.h"
#include "settings/setting_numbers.h"
#include "state/state_operators.h"
#include "trace/trace_log.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace {

constexpr ULONG kQueryEscSupport = 8;
constexpr uint16_t kPassThrough = 0x13;
constexpr uint16_t kGetTechnology = 0x14;
constexpr uint16_t kStampMode = 0x5003;
constexpr uint16_t kSettingPassThrough = 1358;
constexpr char kTechnology[] = "PCL6";  // with its zero: five bytes

bool Has(const XlDevData* dev, uint32_t bits) { return (dev->jobPage.jobFlags & bits) == bits; }

}  // namespace

int HandleTechnologyEscape(XlDevData*, ULONG outSize, BYTE* out) {
  if (out == nullptr || outSize <= 4) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::memcpy(out, kTechnology, sizeof kTechnology);
  return 1;
}

int HandlePassThroughEscape(XlDevData* dev, ULONG inSize, const BYTE* in) {
  if (ReadSettingNumber(dev, kSettingPassThrough) == 0) return 0;
  if (in == nullptr || inSize < 2) return -1;
  // The data belong to a page: after its BeginPage.
  if (!Has(dev, kJobLogicalPageOpen) && EnsurePageStarted(dev) != 0) return -1;
  return XlPassThrough(dev, inSize, in);
}

int HandleStampModeEscape(XlDevData* dev, ULONG inSize, const BYTE* in, ULONG outSize, BYTE* out) {
  JobPageState& job = dev->jobPage;
  if (out != nullptr && outSize == sizeof(int32_t)) {
    const int32_t on = job.stampMode != 0 ? 1 : 0;
    std::memcpy(out, &on, sizeof on);
  }
  if (in == nullptr || inSize != sizeof(int32_t)) return 1;
  int32_t value = 0;
  std::memcpy(&value, in, sizeof value);
  if (value != 1) {
    const uint32_t open = kJobDocumentOpen | kJobOutputBegun | kJobSideOpen;
    if ((job.jobFlags & open) != open) return -1;
    job.stampMode = 0;
    return 1;
  }
  // The stamp draws on the sheet as it is; what it changes of the page's
  // clip is sent through the state layer, whose cache follows it.
  job.stampMode = 1;
  return 1;
}

ULONG DispatchEscape(SURFOBJ* surface, ULONG escape, ULONG inSize, PVOID in, ULONG outSize, PVOID out) {
  const auto code = static_cast<uint16_t>(escape & 0xFFFF);
  const bool own = code == kGetTechnology || code == kPassThrough || code == kStampMode;
  if (surface == nullptr || escape == kQueryEscSupport || !own)
    return DispatchDrvEscape(surface, escape, inSize, in, outSize, out);
  XlDevData* dev = GuardXlSurface(surface);
  if (dev == nullptr) return 0;
  TraceWrite("Escape = %s\n", EscapeName(code));
  const auto* input = static_cast<const BYTE*>(in);
  auto* output = static_cast<BYTE*>(out);
  int result = 0;
  switch (code) {
    case kGetTechnology: result = HandleTechnologyEscape(dev, outSize, output); break;
    case kPassThrough: result = HandlePassThroughEscape(dev, inSize, input); break;
    default: result = HandleStampModeEscape(dev, inSize, input, outSize, output); break;
  }
  return static_cast<ULONG>(result);
}
