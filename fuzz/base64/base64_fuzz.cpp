// Any text through DecodeBase64: a size query, a buffer one byte short and
// a buffer of exactly the decoded size (the sanitizers watch its edges).
// What decodes must encode and decode again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "description/crypt/base64.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  const auto* text = reinterpret_cast<const char*>(data);
  const auto length = static_cast<DWORD>(size);
  DWORD decoded = 0;
  const int query = Qvpf::DecodeBase64(text, length, nullptr, 0, &decoded);
  Check(decoded <= length / 4 * 3);
  if (decoded == 0) return 0;
  Check(query == Qvpf::kBase64Error);

  auto shortBuffer = std::make_unique<BYTE[]>(decoded - 1);
  DWORD got = 0;
  Check(Qvpf::DecodeBase64(text, length, shortBuffer.get(), decoded - 1, &got) == Qvpf::kBase64Error);

  auto exact = std::make_unique<BYTE[]>(decoded);
  if (Qvpf::DecodeBase64(text, length, exact.get(), decoded, &got) != 0) return 0;
  Check(got == decoded);

  std::vector<char> again(Qvpf::Base64EncodedLength(got));
  DWORD encoded = 0;
  Check(Qvpf::EncodeBase64(exact.get(), got, again.data(), static_cast<DWORD>(again.size()), &encoded) == 0);
  Check(encoded == length);
  std::vector<BYTE> round(got);
  DWORD roundLength = 0;
  Check(Qvpf::DecodeBase64(again.data(), encoded, round.data(), got, &roundLength) == 0);
  Check(roundLength == got && std::equal(round.begin(), round.end(), exact.get()));
  return 0;
}
