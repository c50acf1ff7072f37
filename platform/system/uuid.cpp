#include <uuid/uuid.h>

#include <cstdio>
#include <cstdlib>

#include "velwin/rpc.h"

namespace {

constexpr size_t kUuidTextLength = 36;

int HexValue(unsigned short c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

RPC_STATUS WINAPI UuidCreate(UUID* Uuid) {
  if (!Uuid) return RPC_S_INVALID_ARG;
  uuid_t bytes;
  uuid_generate_random(bytes);
  // libuuid gives the RFC 4122 byte order: the first three fields big-endian.
  Uuid->Data1 = (DWORD{bytes[0]} << 24) | (DWORD{bytes[1]} << 16) | (DWORD{bytes[2]} << 8) | bytes[3];
  Uuid->Data2 = static_cast<WORD>((bytes[4] << 8) | bytes[5]);
  Uuid->Data3 = static_cast<WORD>((bytes[6] << 8) | bytes[7]);
  for (int i = 0; i < 8; ++i) Uuid->Data4[i] = bytes[8 + i];
  return RPC_S_OK;
}

RPC_STATUS WINAPI UuidToStringW(const UUID* Uuid, RPC_WSTR* StringUuid) {
  if (!Uuid || !StringUuid) return RPC_S_INVALID_ARG;
  char text[kUuidTextLength + 1];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", Uuid->Data1, Uuid->Data2,
                Uuid->Data3, Uuid->Data4[0], Uuid->Data4[1], Uuid->Data4[2], Uuid->Data4[3], Uuid->Data4[4],
                Uuid->Data4[5], Uuid->Data4[6], Uuid->Data4[7]);
  // malloc, because RpcStringFreeW releases it.
  auto* wide = static_cast<unsigned short*>(std::malloc(sizeof(unsigned short) * (kUuidTextLength + 1)));
  if (!wide) return RPC_S_OUT_OF_MEMORY;
  for (size_t i = 0; i <= kUuidTextLength; ++i) wide[i] = static_cast<unsigned char>(text[i]);
  *StringUuid = wide;
  return RPC_S_OK;
}

RPC_STATUS WINAPI UuidFromStringW(RPC_WSTR StringUuid, UUID* Uuid) {
  if (!Uuid) return RPC_S_INVALID_ARG;
  if (!StringUuid) {
    *Uuid = UUID{};
    return RPC_S_OK;
  }
  // Exactly 8-4-4-4-12 hexadecimal digits; the terminator must follow.
  uint8_t bytes[16];
  size_t pos = 0;
  for (size_t i = 0, n = 0; i < kUuidTextLength; ++i) {
    const unsigned short c = StringUuid[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return RPC_S_INVALID_STRING_UUID;
      continue;
    }
    const int v = HexValue(c);  // a terminator here is no digit either
    if (v < 0) return RPC_S_INVALID_STRING_UUID;
    if (n++ % 2 == 0) bytes[pos] = static_cast<uint8_t>(v << 4);
    else bytes[pos++] |= static_cast<uint8_t>(v);
  }
  if (StringUuid[kUuidTextLength] != 0) return RPC_S_INVALID_STRING_UUID;
  Uuid->Data1 = (DWORD{bytes[0]} << 24) | (DWORD{bytes[1]} << 16) | (DWORD{bytes[2]} << 8) | bytes[3];
  Uuid->Data2 = static_cast<WORD>((bytes[4] << 8) | bytes[5]);
  Uuid->Data3 = static_cast<WORD>((bytes[6] << 8) | bytes[7]);
  for (int i = 0; i < 8; ++i) Uuid->Data4[i] = bytes[8 + i];
  return RPC_S_OK;
}

RPC_STATUS WINAPI RpcStringFreeW(RPC_WSTR* String) {
  if (!String) return RPC_S_INVALID_ARG;
  std::free(*String);
  *String = nullptr;
  return RPC_S_OK;
}
