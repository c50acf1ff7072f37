// The standard escapes and the private functions behind the gate.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "module/drawing/images/image_output.h"
#include "module/entry/common_exports.h"
#include "module/entry/escapes/escape_handlers.h"
#include "module/entry/escapes/escape_state.h"
#include "module/graphics/page_composer.h"
#include "module/job/document.h"
#include "module/job/job_flow.h"
#include "module/settings/setting_access.h"
#include "module/settings/setting_helpers.h"
#include "module/settings/setting_numbers.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace {

constexpr uint32_t kSourceCopy = 0xCC0020;
constexpr uint32_t kMaxInteractionBytes = 0xFFFC;


bool IsPagesPerSheet(int32_t n) { return n == 1 || n == 2 || n == 4 || n == 8 || n == 9 || n == 16 || n == 32; }

}  // namespace

std::optional<int> PrivateEntry(const EscapeCall& call, uint16_t function) {
  if (call.query) return call.devdata == nullptr ? -1 : call.devdata->escape.gate != 0 ? 1 : 0;
  if (call.devdata == nullptr || call.in == nullptr) return -1;
  if (call.devdata->escape.gate == 0 || LookupPrivateEscapeEntry(call.devdata, function, nullptr) != 0) return 0;
  return std::nullopt;
}

int TakeTransferNumber(EscapeState& state, uint32_t total, uint32_t offset, uint32_t chunk, uint32_t number) {
  if (state.currentTransfer == 0) {
    if (offset != 0 || number != 0) return 0;
    state.transferCounter = static_cast<int16_t>(state.transferCounter >= 16383 ? 1 : state.transferCounter + 1);
    state.currentTransfer = state.transferCounter;
    state.transferReceived = 0;
    state.transferSize = total;
  } else if (number != static_cast<uint32_t>(state.currentTransfer)) {
    state.currentTransfer = 0;
    state.transferSize = state.transferReceived = 0;
    return 0;
  }
  if (offset != state.transferReceived) return 0;
  const uint64_t received = uint64_t{state.transferReceived} + chunk;
  const int current = state.currentTransfer;
  if (received > state.transferSize) return 0;
  if (received == state.transferSize) {
    state.currentTransfer = 0;
    state.transferSize = state.transferReceived = 0;
    return current;
  }
  state.transferReceived = static_cast<uint32_t>(received);
  return current;
}

namespace {

// Copies an 8-bit text of the input, read no further than the input's
// size, into its field of the job-owner block, cut to `capacity` bytes
// with its terminator.
void PutJobOwnerText(JobOwnerInfo& block, std::size_t field, std::size_t capacity, const BYTE* text, ULONG size) {
  const std::size_t length = std::min<std::size_t>(strnlen(reinterpret_cast<const char*>(text), size), capacity - 1);
  std::fill_n(block.begin() + static_cast<std::ptrdiff_t>(field), capacity, BYTE{0});
  std::copy_n(text, length, block.begin() + static_cast<std::ptrdiff_t>(field));
}

struct OwnerText {
  uint16_t function;
  const char* code;
  int fallback;        // maximum length when the plug-in's is out of range
  int fallbackPrinter;  // the same for a printer-only device (0: as fallback)
  int highest;
  std::size_t field;
  std::size_t fieldSize;
  uint16_t flag;
};

constexpr OwnerText kOwnerTexts[] = {
    {0x1110, "JOAU", 32, 0, 64, JobOwnerField::kOwner, 65, 0x01},
    {0x1111, "DAID", 32, 0, 64, JobOwnerField::kAccountId, 65, 0x10},
    {0x1113, "ACID", 24, 8, 64, JobOwnerField::kBillingId, 65, 0x04},
    {0x1115, "LUNA", 255, 0, 260, JobOwnerField::kLoginName, 261, 0x20},
    {0x1116, "ACNA", 64, 12, 260, JobOwnerField::kDocumentName, 262, 0x40},
};

const OwnerText& OwnerTextOf(JobOwnerText kind) { return kOwnerTexts[static_cast<int>(kind)]; }

int JobOwnerTextEscape(const EscapeCall& call, JobOwnerText kind) {
  if (auto answer = PrivateEntry(call, OwnerTextOf(kind).function)) return *answer;
  return StoreJobOwnerText(call.devdata, kind, call.inSize, call.in);
}

}  // namespace

int StoreJobOwnerText(DEVDATA* devdata, JobOwnerText kind, ULONG inSize, const BYTE* in) {
  const OwnerText& text = OwnerTextOf(kind);
  if (devdata == nullptr || in == nullptr || inSize == 0) return -1;
  int maximum = 0;
  auto getMaxLength = CommonExport<PFN_CwrapperGetOptionMaxLength>(kGetOptionMaxLength);
  if (getMaxLength == nullptr || !getMaxLength(devdata->pdev, "PJLInfo", text.code, &maximum) || maximum < 1 ||
      maximum > text.highest) {
    char deviceType[64] = {};
    const bool printer = text.fallbackPrinter != 0 &&
                         ReadOptionString(devdata, "pfsst_DeviceType", deviceType, sizeof deviceType) &&
                         std::strcmp(deviceType, "Printer") == 0;
    maximum = printer ? text.fallbackPrinter : text.fallback;
  }
  // The field bounds the copy whatever length the plug-in allows.
  const std::size_t capacity = std::min<std::size_t>(static_cast<std::size_t>(maximum) + 1, text.fieldSize);
  if (text.flag == 0x01 && in[0] == 0) return -1;
  PutJobOwnerText(devdata->escape.jobOwner, text.field, capacity, in, inSize);
  const auto flags = static_cast<uint16_t>(ReadEscapeField<uint16_t>(devdata->escape.jobOwner.data(), 0) | text.flag);
  WriteEscapeField(devdata->escape.jobOwner.data(), JobOwnerField::kFlags, flags);
  return 1;
}

int EscapeGetTechnology(const EscapeCall& call) {
  if (call.devdata == nullptr || call.in == nullptr) return -1;
  if (call.outSize <= 4 || call.out == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::memcpy(call.out, "RQTM", 5);
  return 1;
}

int EscapeSetCopyCount(const EscapeCall& call) {
  DEVDATA* devdata = call.devdata;
  if (ReadSettingNumber(devdata, SettingId::kPlainGraphicsCaps) != 0) return -1;
  if (call.in == nullptr || call.inSize < sizeof(int32_t)) return -1;
  const int32_t requested = ReadEscapeField<int32_t>(call.in, 0);
  auto getAttribute = CommonExport<PFN_CwrapperGetFeatureAttribute>(kGetFeatureAttribute);
  char text[256] = {};
  if (getAttribute != nullptr && getAttribute(devdata->pdev, "Copies", "*MaxValue:", sizeof text, text)) {
    text[sizeof text - 1] = 0;
    const long maximum = std::strtol(text, nullptr, 10);
    if (maximum != 0) devdata->copies = static_cast<int32_t>(std::min<long>(requested, maximum));
  }
  if (devdata->copies < 1) devdata->copies = 1;
  if (call.out != nullptr && call.outSize >= sizeof(int32_t)) WriteEscapeField<int32_t>(call.out, 0, devdata->copies);
  // The cached settings are read again before the next page.
  if (SetSettingValue(SettingId::kCopies, devdata, &devdata->copies) == 0) devdata->flags &= ~kDevDataCacheValid;
  return 1;
}

int EscapePassThrough(const EscapeCall&) { return 0; }

int EscapePrivateGate(const EscapeCall& call) {
  if (call.devdata == nullptr || call.in == nullptr) return -1;
  if (call.inSize < 8 || ReadEscapeField<uint32_t>(call.in, 0) != 8) return -4;
  const uint16_t sub = ReadEscapeField<uint16_t>(call.in, 4);
  const uint16_t function = ReadEscapeField<uint16_t>(call.in, 6);
  EscapeState& state = call.devdata->escape;
  switch (sub) {
    case 1: state.gate = 1; return 1;
    case 2: state.gate = 0; return 1;
    case 3: {
      // The answer fills 18 bytes: an output that cannot hold them is refused.
      if (call.out == nullptr || call.outSize < 18) return -4;
      if (ReadEscapeField<uint32_t>(call.out, 0) != 18 && call.outSize != 18) return -4;
      PrivateEscapeFunction row{};
      if (LookupPrivateEscapeEntry(call.devdata, function, &row) != 0) return -3;
      WriteEscapeField(call.out, 4, row.escape);
      WriteEscapeField(call.out, 6, row.flags);
      WriteEscapeField(call.out, 10, row.valueA);
      WriteEscapeField(call.out, 14, row.valueB);
      return 1;
    }
    case 0x6585:
      if (call.out == nullptr || call.outSize < 4) return -4;
      std::memcpy(call.out, "EPVQ", 4);
      return 1;
    default: return -2;
  }
}

int EscapeDirectBlt(const EscapeCall& call) {
  if (auto answer = PrivateEntry(call, kFunctionDirectBlt)) return *answer;
  DEVDATA* devdata = call.devdata;
  // The size word and the transfer header up to its number (16 bits at
  // 20, the image's rotation follows it).
  if (call.inSize < 4 + 22) return -4;
  const uint32_t size = ReadEscapeField<uint32_t>(call.in, 0);
  const BYTE* header = call.in + 4;
  const uint32_t imageOffset = ReadEscapeField<uint32_t>(header, 4);
  if (!(size >= 1 && size <= 3) && size >= imageOffset) {
    if (uint64_t{imageOffset} + 32 > call.inSize) return -4;
    if (ReadEscapeField<uint32_t>(call.in, imageOffset + 28) != kSourceCopy) return -1;
  }
  const int ready = PrepareDrawing(devdata);
  if (ready == kDrawingIgnored) return 1;
  if (ready != 0) return -1;
  const int16_t open = devdata->escape.currentTransfer;
  const int number = TakeTransferNumber(devdata->escape, ReadEscapeField<uint32_t>(header, 8),
                                        ReadEscapeField<uint32_t>(header, 12), ReadEscapeField<uint32_t>(header, 16),
                                        ReadEscapeField<uint16_t>(header, 20));
  if (number == 0) {
    // A transfer cancelled by another number takes its unfinished image.
    if (open != 0 && devdata->escape.currentTransfer == 0) ComposerCancelImage(devdata->output.composer.get());
    return -4;
  }
  FlushImageQueue(devdata, false);
  if (const int drawn = DrawEscapeImage(devdata, call.in, call.inSize); drawn != 0) return drawn;
  JobPageState& job = devdata->jobPage;
  const uint32_t pageLevel = kJobDocumentOpen | kJobOutputBegun | kJobSideOpen;
  if ((job.jobFlags & pageLevel) == pageLevel && job.pageColourKind == 0) job.pageColourKind = 2;
  job.colourKindForced = 0;
  return number;
}

int EscapeSetPageColourMode(const EscapeCall& call) {
  if (auto answer = PrivateEntry(call, kFunctionPageColourMode)) return *answer;
  if (call.inSize < sizeof(uint16_t)) return -4;
  const uint16_t code = ReadEscapeField<uint16_t>(call.in, 0);
  if (code < 0x1201 || code > 0x1205) return -3;
  EscapeState& state = call.devdata->escape;
  const bool documentOpen = (call.devdata->flags & kDevDataDocumentOpen) != 0;
  switch (code) {
    case 0x1201:
      if (documentOpen) return -6;
      state.pageColourActive = 1;
      state.pageColourMode = 0;
      return 1;
    case 0x1202:
      if (documentOpen) return -6;
      state.pageColourActive = 0;
      return 1;
    default:
      if (!state.pageColourActive) return -6;
      state.pageColourMode = code == 0x1203 ? 1 : code == 0x1204 ? 2 : 0;
      return 1;
  }
}

int EscapeLayout(const EscapeCall& call) {
  if (auto answer = PrivateEntry(call, kFunctionLayout)) return *answer;
  if (call.inSize < 8 || ReadEscapeField<uint32_t>(call.in, 0) != 8) return -4;
  DEVDATA* devdata = call.devdata;
  EscapeState& state = devdata->escape;
  const uint16_t command = ReadEscapeField<uint16_t>(call.in, 4);
  const uint16_t value = ReadEscapeField<uint16_t>(call.in, 6);
  switch (command) {
    case 0x1301: {
      if (call.out == nullptr || call.outSize < sizeof(uint16_t)) return -4;
      const int32_t duplex = ReadSettingNumber(devdata, SettingId::kDuplex);
      if (duplex < 1 || duplex > 3) return -1;
      WriteEscapeField<uint16_t>(call.out, 0, static_cast<uint16_t>(0x1310 + duplex));
      return 1;
    }
    case 0x1302:
      switch (value) {
        case 0x1311: state.duplexOverride = 1; return 1;
        case 0x1314: state.duplexOverride = -1; return 1;
        case 0x1312:
        case 0x1313:
          if (!(ReadSettingNumber(devdata, SettingId::kDmFields) & 0x1000)) return -6;
          state.duplexOverride = value == 0x1312 ? 2 : 3;
          return 1;
        default: return -5;
      }
    case 0x1303: {
      if (call.out == nullptr || call.outSize < sizeof(uint16_t)) return -4;
      uint16_t pages = 0;
      if (ReadSettingNumber(devdata, SettingId::kPageComposeType) == 0) {
        const int32_t n = ReadSettingNumber(devdata, SettingId::kNupPages);
        if (!IsPagesPerSheet(n)) return -1;
        pages = static_cast<uint16_t>(n);
      }
      WriteEscapeField(call.out, 0, pages);
      return 1;
    }
    case 0x1304:
      if (!EscapeMayChangeFeature(devdata, "MultipleUp")) return -5;
      if (value == 0) {
        state.nupOverride = state.imageOrderOverride = state.orientationOverride = -1;
        state.layoutKindOverride = state.posterTilesOverride = -1;
        return 1;
      }
      if (!IsPagesPerSheet(value)) return -5;
      state.nupOverride = static_cast<int16_t>(value);
      state.imageOrderOverride = value == 1 ? 0 : value == 2 ? 1 : 3;
      state.orientationOverride = 1;
      state.layoutKindOverride = -1;
      state.posterTilesOverride = 0;
      return 1;
    default: return -3;
  }
}

int EscapeTmbInteraction(const EscapeCall& call) {
  // No row of the function table: a module whose table has one runs the
  // body below.
  if (auto answer = PrivateEntry(call, 0x1108)) return *answer;
  return StoreTmbInteraction(call.devdata, call.inSize, call.in);
}

int StoreTmbInteraction(DEVDATA* devdata, ULONG inSize, const BYTE* in) {
  if (devdata == nullptr || in == nullptr) return -1;
  if (inSize < sizeof(uint32_t)) return -4;
  const uint32_t count = ReadEscapeField<uint32_t>(in, 0);
  // The count must lie within what the caller passed, not only the limit.
  if (count > kMaxInteractionBytes || count > inSize - sizeof(uint32_t)) return -4;
  std::vector<BYTE>& block = devdata->escapeInteraction;
  if (count >= 1 && count <= 3) {
    block.clear();
    block.shrink_to_fit();
    return -1;
  }
  try {
    block.assign(in + sizeof(uint32_t), in + sizeof(uint32_t) + count);
  } catch (const std::bad_alloc&) {
    block.clear();
    return -1;
  }
  return 1;
}

int EscapeJobOwner(const EscapeCall& call) { return JobOwnerTextEscape(call, JobOwnerText::kOwner); }
int EscapeAccountId(const EscapeCall& call) { return JobOwnerTextEscape(call, JobOwnerText::kAccountId); }
int EscapeBillingId(const EscapeCall& call) { return JobOwnerTextEscape(call, JobOwnerText::kBillingId); }
int EscapeLoginName(const EscapeCall& call) { return JobOwnerTextEscape(call, JobOwnerText::kLoginName); }
int EscapeDocName(const EscapeCall& call) { return JobOwnerTextEscape(call, JobOwnerText::kDocumentName); }

// The password fields cannot hold an encrypted password: a password is
// never stored in a form the device cannot read back.
int EscapeJobOwnerPassword(const EscapeCall& call) {
  if (auto answer = PrivateEntry(call, 0x1112)) return *answer;
  SetLastError(ERROR_NOT_SUPPORTED);
  return 0;
}
int EscapeBillingIdPassword(const EscapeCall& call) {
  if (auto answer = PrivateEntry(call, 0x1114)) return *answer;
  SetLastError(ERROR_NOT_SUPPORTED);
  return 0;
}
