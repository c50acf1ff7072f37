// Protected data from outside: fixed-key blocks (tag, then ciphertext) and
// the Base64 strings of stored passwords and settings. Blocks that do not
// authenticate are refused with nothing written past the capacity; what
// the machine protected itself decrypts to what it was, also in a buffer
// exactly as long as the plaintext.
//
// Input: one selector byte (0: a block with the capacity of the next two
// bytes, 1: a Base64 string, 2: a plaintext that is protected and read
// back, as a block and as a string), then the bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "description/crypt/aes_gcm.h"
#include "description/crypt/string_crypt.h"
#include "fuzz_machine.h"

namespace {

void DecryptBlock(const uint8_t* block, size_t length, DWORD capacity) {
  // Guard bytes after the capacity show a write past it.
  std::vector<BYTE> out(capacity + 16, 0xA5);
  DWORD written = 0xFFFFFFFF;
  const int r = Qvpf::AesGcmDecryptBuiltinKeyBlock(block, static_cast<DWORD>(length), capacity, out.data(), &written);
  for (size_t i = capacity; i < out.size(); ++i) velfuzz::Check(out[i] == 0xA5, "a write past the capacity");
  if (r == Qvpf::kCryptOk) velfuzz::Check(written == length - Qvpf::kGcmTagLength, "a plaintext of another length");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  velfuzz::MakeRoot("protected-data-fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 8192) return 0;
  const uint8_t* rest = data + 1;
  const size_t length = size - 1;
  switch (data[0] % 3) {
    case 0: {
      if (length < 2) return 0;
      // Exactly the block's bytes, so that a read past them shows.
      const std::vector<uint8_t> block(rest + 2, rest + length);
      DecryptBlock(block.empty() ? nullptr : block.data(), block.size(), DWORD{rest[0]} | DWORD{rest[1]} << 8);
      return 0;
    }
    case 1: {
      std::string out = "stale";
      Qvpf::DecryptStringFromBase64(out, std::string_view(reinterpret_cast<const char*>(rest), length));
      return 0;
    }
    default: {
      if (length == 0) return 0;
      std::vector<BYTE> block(length + Qvpf::kGcmTagLength);
      DWORD blockLength = 0;
      velfuzz::Check(Qvpf::AesGcmEncryptBuiltinKey(rest, static_cast<DWORD>(length), static_cast<DWORD>(block.size()),
                                                   block.data(), &blockLength) == Qvpf::kCryptOk,
                     "not protected");
      std::vector<BYTE> plain(length);
      DWORD plainLength = 0;
      velfuzz::Check(Qvpf::AesGcmDecryptBuiltinKeyBlock(block.data(), blockLength, static_cast<DWORD>(length),
                                                        plain.data(), &plainLength) == Qvpf::kCryptOk &&
                         plainLength == length && std::memcmp(plain.data(), rest, length) == 0,
                     "a block does not read back");
      // One byte less room is refused without a write past it.
      DecryptBlock(block.data(), blockLength, static_cast<DWORD>(length - 1));
      // One changed bit fails authentication.
      block[data[0] % blockLength] ^= 0x10;
      velfuzz::Check(Qvpf::AesGcmDecryptBuiltinKeyBlock(block.data(), blockLength, static_cast<DWORD>(length),
                                                        plain.data(), &plainLength) != Qvpf::kCryptOk,
                     "a changed block authenticates");
      const std::string text(reinterpret_cast<const char*>(rest), length);
      std::string encoded, decoded;
      Qvpf::EncryptStringToBase64(encoded, text);
      velfuzz::Check(!encoded.empty(), "a string not protected");
      Qvpf::DecryptStringFromBase64(decoded, encoded);
      // Protected texts are C strings: they end at the first NUL.
      velfuzz::Check(decoded == text.substr(0, text.find('\0')), "a string does not read back");
      return 0;
    }
  }
}
