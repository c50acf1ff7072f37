#include "escapes/escape_calls.h"

#include <cstring>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "devmode_convert.h"
#include "escapes/escape_request.h"

namespace Qvps::ddm::escape {
namespace {

// The room check of the DEVMODE reads: a null buffer with *size 0 asks for
// the size; nothing when the buffer can take `needed` bytes.
std::optional<LONG> DevmodeRoom(LONG* size, const void* buffer, LONG needed) {
  if (!buffer) {
    if (*size != 0) return kFailed;
    *size = needed;
    return kTooSmall;
  }
  if (*size < needed) return kTooSmall;
  return std::nullopt;
}

// Parameter bits of the named-set writes.
constexpr LONG kSetCheck = 1;
constexpr LONG kSetApply = 2;
constexpr LONG kSetDelete = 4;

constexpr size_t kOptionInfoSize = 16;
constexpr size_t kDeviceOptionText = 512;
constexpr size_t kBlock1024 = 1024;
constexpr size_t kMaxFileChars = 260;

std::vector<BYTE> Zeroed(size_t size, bool* ok) {
  try {
    *ok = true;
    return std::vector<BYTE>(size, 0);
  } catch (const std::bad_alloc&) {
    *ok = false;
    return {};
  }
}

// The size protocol of the lists the driver sizes: a size query first, the
// read with the caller's size after.
LONG SizedRead(EscapeSession& s, SHORT item, LONG* size, void* buffer) {
  if (!size) return kFailed;
  if (!buffer && *size == 0) {
    LONG answer = 0;
    const LONG result = SendQuery(s.Dc(), item, 0, &answer);
    if (result != kOk) return result;
    *size = answer;
    return kTooSmall;
  }
  if (buffer && *size > 0) return SendRead(s.Dc(), item, 0, buffer, *size);
  return kFailed;
}

SHORT SetItemOf(LONG kind) { return kind == kKindWatermark ? kItemWatermarkSet : kItemMarginSet; }

LONG SendName(EscapeSession& s, LONG kind, LPCSTR name, LONG param) {
  if (!name) return kFailed;
  return SendWrite(s.Dc(), SetItemOf(kind), param, name, static_cast<LONG>(std::strlen(name) + 1));
}

}  // namespace

LONG GetSupportOptionInfo(EscapeSession& s, WORD id, LONG* size, void* info, void* data) {
  if (!size) return kFailed;
  LONG n = 0;
  const LONG asked = SendQuery(s.Dc(), kItemOptionInfo, id, &n);
  if (asked != kOk) return asked;
  if (n > 0 && (!data || *size < n)) {
    *size = n;
    return kTooSmall;
  }
  if (!info) return kOk;
  if (n < 0) return kFailed;
  bool ok = false;
  std::vector<BYTE> scratch = Zeroed(kOptionInfoSize + static_cast<size_t>(n), &ok);
  if (!ok) return kFailed;
  const LONG result = SendRead(s.Dc(), kItemOptionInfo, id, scratch.data(), static_cast<LONG>(scratch.size()));
  if (result != kOk) return result;
  std::memcpy(info, scratch.data(), kOptionInfoSize);
  if (data && n > 0) std::memcpy(data, scratch.data() + kOptionInfoSize, static_cast<size_t>(n));
  return kOk;
}

LONG QuerySWSupportInfo(EscapeSession& s, WORD id) {
  BYTE scratch[2] = {};
  return SendRead(s.Dc(), kItemSoftwareSupport, id, scratch, sizeof scratch);
}

LONG GetIndividual(EscapeSession& s, WORD id, void* buffer, LONG* size, SHORT type) {
  LONG capacity = 0;
  const LONG found = s.IndividualCapacity(id, type, &capacity);
  if (found != kOk) return found;
  if (!size) return kFailed;
  if (!buffer || *size < capacity) {
    *size = capacity;
    return kTooSmall;
  }
  bool ok = false;
  std::vector<BYTE> scratch = Zeroed(static_cast<size_t>(capacity), &ok);
  if (!ok) return kFailed;
  const LONG result = SendRead(s.Dc(), kItemIndividual, id, scratch.data(), capacity);
  if (result == kOk) std::memcpy(buffer, scratch.data(), scratch.size());
  return result;
}

LONG SetIndividual(EscapeSession& s, WORD id, const void* data, LONG size, SHORT type) {
  LONG capacity = 0;
  const LONG found = s.IndividualCapacity(id, type, &capacity);
  if (found != kOk) return found;
  if (size > capacity) return kTooLong;
  return SendWrite(s.Dc(), kItemIndividual, id, data, size);
}

LONG ExtractDevmode(EscapeSession& s, LONG* size, void* buffer) {
  if (!size) return kFailed;
  const LONG needed = static_cast<LONG>(s.Record().devmodeSize);
  if (const auto room = DevmodeRoom(size, buffer, needed)) return *room;
  const LONG sent = s.SendBlock();
  if (sent != kOk) return sent;
  return SendRead(s.Dc(), kItemDevmode, 0, buffer, *size);
}

LONG ExtractDevmodeEx(EscapeSession& s, LONG* size, void* buffer, DWORD flags) {
  if (!size) return kFailed;
  const LONG wideSize = static_cast<LONG>(s.Record().devmodeSize);
  const bool ansi = (flags & kFlagAnsiDevmode) != 0;
  const LONG needed = ansi ? AnsiDevmodeSize(wideSize) : wideSize;
  if (const auto room = DevmodeRoom(size, buffer, needed)) return *room;
  const LONG sent = s.SendBlock();
  if (sent != kOk) return sent;
  bool ok = false;
  std::vector<BYTE> scratch = Zeroed(static_cast<size_t>(wideSize), &ok);
  if (!ok) return kFailed;
  const LONG param = (flags & kFlagDocProperties) ? 2 : 1;
  const LONG result = SendRead(s.Dc(), kItemDevmode, param, scratch.data(), wideSize);
  if (result != kOk) return result;
  if (!ansi) {
    std::memcpy(buffer, scratch.data(), scratch.size());
    return kOk;
  }
  std::vector<BYTE> converted;
  if (!WideToAnsiDevmode(scratch, s.Record().printerName, &converted) ||
      converted.size() > static_cast<size_t>(*size))
    return kFailed;
  std::memcpy(buffer, converted.data(), converted.size());
  return kOk;
}

LONG ReplaceDevmode(EscapeSession& s, LONG size, const void* devmode) {
  if (size != static_cast<LONG>(s.Record().devmodeSize)) return kWrongSize;
  if (!devmode) return kFailed;
  const LONG result = SendWrite(s.Dc(), kItemDevmode, 0, devmode, size);
  if (result != kOk) return result;
  return s.ReloadBlock();
}

LONG ReplaceDevmodeEx(EscapeSession& s, LONG size, const void* devmode, DWORD flags) {
  const LONG wideSize = static_cast<LONG>(s.Record().devmodeSize);
  const bool ansi = (flags & kFlagAnsiDevmode) != 0;
  if (size != (ansi ? AnsiDevmodeSize(wideSize) : wideSize)) return kWrongSize;
  if (!devmode) return kFailed;
  std::vector<BYTE> wide;
  const void* sent = devmode;
  if (ansi) {
    std::span<const BYTE> given(static_cast<const BYTE*>(devmode), static_cast<size_t>(size));
    if (!AnsiToWideDevmode(given, s.Record().printerName, &wide)) return kFailed;
    wide.resize(static_cast<size_t>(wideSize), 0);
    sent = wide.data();
  }
  const LONG result = SendWrite(s.Dc(), kItemDevmode, 1, sent, wideSize);
  if (result != kOk) return result;
  return s.ReloadBlock();
}

LONG GetTmbData(EscapeSession& s, LONG* size, void* buffer) {
  if (!size) return kFailed;
  LONG n = 0;
  const LONG asked = SendQuery(s.Dc(), kItemTmb, 0, &n);
  if (asked != kOk) return asked;
  if (n == 0) return kNoTmbData;
  if (*size < n) {
    *size = n;
    return kTooSmall;
  }
  if (!buffer) return kOk;
  return SendRead(s.Dc(), kItemTmb, 0, buffer, n);
}

LONG SetTmbData(EscapeSession& s, LONG size, const void* data) { return SendWrite(s.Dc(), kItemTmb, 0, data, size); }

LONG GetFontTable(EscapeSession& s, LONG* size, void* buffer) { return SizedRead(s, kItemFontTable, size, buffer); }

LONG SetFontTable(EscapeSession& s, LONG size, const void* data) {
  return SendWrite(s.Dc(), kItemFontTable, 0, data, size);
}

LONG GetSupportNameList(EscapeSession& s, LONG kind, LONG* size, void* buffer) {
  if (kind == kKindWatermark) return SizedRead(s, kItemWatermarkNames, size, buffer);
  if (kind == kKindMargin) return SizedRead(s, kItemMarginNames, size, buffer);
  return kWrongDataKind;
}

LONG AccessibleData(EscapeSession& s, LONG kind, LPCSTR name) {
  if (kind == kKindWatermark) {
    LONG result = s.SendBlock();
    if (result == kOk) result = SendName(s, kind, name, kSetCheck);
    if (result == kOk) result = s.ReloadBlock();
    return result;
  }
  if (kind == kKindMargin) {
    const LONG result = SendName(s, kind, name, kSetCheck);
    if (result != kOk) return result;
    auto values = s.MarginValues();
    return SendRead(s.Dc(), kItemMarginValues, 0, values.data(), static_cast<LONG>(values.size_bytes()));
  }
  return kWrongDataKind;
}

LONG ApplyData(EscapeSession& s, LONG kind, LPCSTR name) {
  LONG result = kWrongDataKind;
  if (kind == kKindWatermark) result = s.SendBlock();
  if (kind == kKindMargin) {
    auto values = s.MarginValues();
    result = SendWrite(s.Dc(), kItemMarginValues, 0, values.data(), static_cast<LONG>(values.size_bytes()));
  }
  if (result != kOk) return result;
  return SendName(s, kind, name, kSetApply);
}

LONG DeleteData(EscapeSession& s, LONG kind, LPCSTR name) {
  if (kind != kKindWatermark && kind != kKindMargin) return kWrongDataKind;
  return SendName(s, kind, name, kSetDelete);
}

LONG UpdateDeviceOptions(EscapeSession& s, LPCSTR first, LPCSTR second) {
  if (!first || !second || std::strlen(first) >= kDeviceOptionText || std::strlen(second) >= kDeviceOptionText)
    return kFailed;
  BYTE block[kBlock1024] = {};
  std::memcpy(block, first, std::strlen(first));
  std::memcpy(block + kDeviceOptionText, second, std::strlen(second));
  return SendWrite(s.Dc(), kItemDeviceOptions, 0, block, sizeof block);
}

LONG SetCustomizeFile(EscapeSession& s, LPCWSTR file) {
  if (!file) return kFailed;
  const std::u16string_view name(file);
  if (name.size() > kMaxFileChars) return kFailed;
  BYTE block[kBlock1024] = {};
  std::memcpy(block, name.data(), name.size() * sizeof(WCHAR));
  return SendWrite(s.Dc(), kItemCustomizeFile, 0, block, sizeof block);
}

LONG GetFeatureMayExistDdmProblem(EscapeSession& s, LONG* size, void* buffer) {
  if (!size) return kFailed;
  LONG n = 0;
  const LONG asked = SendQuery(s.Dc(), kItemFeatureProblem, 0, &n);
  if (asked != kOk) return asked;
  if (!buffer || *size < n) {
    *size = n;
    return kTooSmall;
  }
  if (n <= 0) return kFailed;
  bool ok = false;
  std::vector<BYTE> scratch = Zeroed(static_cast<size_t>(n), &ok);
  if (!ok) return kFailed;
  const LONG result = SendRead(s.Dc(), kItemFeatureProblem, 0, scratch.data(), n);
  if (result == kOk) std::memcpy(buffer, scratch.data(), scratch.size());
  return result;
}

}  // namespace Qvps::ddm::escape
