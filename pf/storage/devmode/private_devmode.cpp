#include "storage/devmode/private_devmode.h"

#include <algorithm>
#include <cstring>

#include "velwin/locale.h"

namespace Qvpf {
namespace {

WORD LoadWord(const BYTE* p) {
  WORD v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

DWORD LoadDword(const BYTE* p) {
  DWORD v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace

DWORD CoreDevmodeSize(const DEVMODEW* devmode, DWORD coreKind) {
  const BYTE* core = reinterpret_cast<const BYTE*>(devmode) + devmode->dmSize;
  if (coreKind == kCoreUnidrv) return devmode->dmDriverExtra >= 11 ? LoadWord(core + 8) : 0;
  return devmode->dmDriverExtra >= 117 ? LoadWord(core + 114) : 0;
}

void* FindPrivateDevmode(DEVMODEW* devmode, DWORD coreKind) {
  if (!devmode || (coreKind != kCoreUnidrv && coreKind != kCorePostScript)) return nullptr;
  const DWORD core = CoreDevmodeSize(devmode, coreKind);
  if (devmode->dmDriverExtra < core + sizeof(PrivateDevmodeHeader)) return nullptr;
  BYTE* part = reinterpret_cast<BYTE*>(devmode) + devmode->dmSize + core;
  return LoadDword(part + 4) == kPrivateSignature ? part : nullptr;
}

PrivatePart GetPrivatePart(DEVMODEW* devmode, DWORD coreKind) {
  BYTE* part = static_cast<BYTE*>(FindPrivateDevmode(devmode, coreKind));
  if (!part) return {};
  const DWORD room = devmode->dmDriverExtra - CoreDevmodeSize(devmode, coreKind);
  const DWORD usable = std::min(LoadDword(part), room);
  if (usable < sizeof(PrivateDevmodeHeader)) return {};
  return {part, usable};
}

PrivatePart BoundPrivatePart(void* part, const DEVMODEW* holder, DWORD limit) {
  if (!part) return {};
  BYTE* p = static_cast<BYTE*>(part);
  if (holder) {
    const BYTE* begin = reinterpret_cast<const BYTE*>(holder);
    const BYTE* end = begin + holder->dmSize + holder->dmDriverExtra;
    if (p >= begin && p < end) limit = std::min<DWORD>(limit, static_cast<DWORD>(end - p));
  }
  if (limit < sizeof(PrivateDevmodeHeader)) return {};
  const DWORD usable = std::min(LoadDword(p), limit);
  if (usable < sizeof(PrivateDevmodeHeader)) return {};
  return {p, usable};
}

PrivatePart PrivatePartIn(void* part, const BYTE* buffer, size_t size) {
  const BYTE* p = static_cast<const BYTE*>(part);
  if (!p || !buffer || p < buffer || p >= buffer + size) return {};
  return BoundPrivatePart(part, nullptr, static_cast<DWORD>(std::min<size_t>(buffer + size - p, 0xFFFF)));
}

DWORD PackVersionString(const char* text) {
  DWORD parts[4] = {0, 0, 0, 0};
  if (text) {
    const char* p = text;
    for (int i = 0; i < 4 && *p; ++i) {
      const char* dot = std::strchr(p, '.');
      if (!dot) break;  // a component counts only when a dot follows it
      DWORD value = 0;
      for (const char* d = p; d < dot && *d >= '0' && *d <= '9'; ++d) value = value * 10 + static_cast<DWORD>(*d - '0');
      parts[i] = value;
      p = dot + 1;
    }
  }
  return parts[0] << 28 | (parts[1] & 0xF) << 24 | (parts[2] & 0xFF) << 16 | (parts[3] & 0xFFFF);
}

DWORD EffectiveVersion(const PrivateDevmodeHeader& header) {
  return header.signature == header.signatureCopy ? header.versionCopy : kForeignVersion;
}

bool IsUsableStoredDefault(const BYTE* data, DWORD read) {
  if (!data || read < sizeof(PrivateDevmodeHeader) + 1) return false;
  const DWORD size = LoadDword(data);
  return size <= read && (LoadDword(data + 8) >> 16) == (kPrivateVersion >> 16);
}

bool IsUsMeasurement() {
  WCHAR measure[4] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IMEASURE, measure, 4) == 0) return false;
  return measure[0] == u'1' && measure[1] == 0;
}

}  // namespace Qvpf
