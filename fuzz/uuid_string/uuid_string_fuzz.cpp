// UuidFromStringW on arbitrary UTF-16 text: accepted text must print back
// as the same UUID.
#include <cstdint>
#include <cstring>
#include <vector>

#include "velwin/rpc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<unsigned short> text(size / 2 + 1, 0);
  if (size >= 2) std::memcpy(text.data(), data, size / 2 * 2);
  UUID uuid{};
  if (UuidFromStringW(text.data(), &uuid) != RPC_S_OK) return 0;
  RPC_WSTR printed = nullptr;
  if (UuidToStringW(&uuid, &printed) != RPC_S_OK) __builtin_trap();
  UUID again{};
  if (UuidFromStringW(printed, &again) != RPC_S_OK || !(again == uuid)) __builtin_trap();
  RpcStringFreeW(&printed);
  return 0;
}
