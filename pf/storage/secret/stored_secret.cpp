#include "storage/secret/stored_secret.h"

#include <array>
#include <cstring>
#include <vector>

#include "description/crypt/aes_gcm.h"
#include "description/crypt/base64.h"
#include "description/crypt/string_crypt.h"
#include "velwin/bcrypt.h"

namespace Qvpf {
namespace {

constexpr BYTE kMagic[4] = {'Q', 'V', 'S', '1'};
constexpr DWORD kHeader = sizeof kMagic + kGcmNonceLength + kGcmTagLength;

}  // namespace

std::string EncryptStoredSecret(std::string_view text) {
  if (text.empty() || text.size() > kMaxProtectedLength) return {};
  std::array<BYTE, kAesKeyLength> key{};
  if (!GetBuiltinKey(&key)) return {};
  std::vector<BYTE> block(kHeader + text.size());
  std::memcpy(block.data(), kMagic, sizeof kMagic);
  BYTE* nonce = block.data() + sizeof kMagic;
  BYTE* tag = nonce + kGcmNonceLength;
  if (BCryptGenRandom(nullptr, nonce, kGcmNonceLength, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) return {};
  DWORD written = 0;
  const int rc = AesGcmEncrypt(key.data(), nonce, reinterpret_cast<const BYTE*>(text.data()),
                               static_cast<DWORD>(text.size()), block.data() + kHeader,
                               static_cast<DWORD>(text.size()), &written, tag, kGcmTagLength);
  key.fill(0);
  if (rc != kCryptOk || written != text.size()) return {};
  std::string out(Base64EncodedLength(static_cast<DWORD>(block.size())), '\0');
  DWORD length = 0;
  if (EncodeBase64(block.data(), static_cast<DWORD>(block.size()), out.data(), static_cast<DWORD>(out.size()),
                   &length) != 0)
    return {};
  out.resize(length);
  return out;
}

std::string DecryptStoredSecret(std::string_view text) {
  if (text.empty() || text.size() > 0xFFFFFFF0u) return {};
  DWORD size = 0;
  DecodeBase64(text.data(), static_cast<DWORD>(text.size()), nullptr, 0, &size);
  std::vector<BYTE> block(size);
  if (size > kHeader && DecodeBase64(text.data(), static_cast<DWORD>(text.size()), block.data(), size, &size) == 0 &&
      std::memcmp(block.data(), kMagic, sizeof kMagic) == 0) {
    std::array<BYTE, kAesKeyLength> key{};
    if (!GetBuiltinKey(&key)) return {};
    std::vector<BYTE> plain(size - kHeader);
    DWORD written = 0;
    const int rc = AesGcmDecrypt(key.data(), block.data() + sizeof kMagic, block.data() + sizeof kMagic + kGcmNonceLength,
                                 kGcmTagLength, block.data() + kHeader, size - kHeader, plain.data(),
                                 static_cast<DWORD>(plain.size()), &written);
    key.fill(0);
    if (rc == kCryptOk) {
      std::string result(reinterpret_cast<const char*>(plain.data()), written);
      return result.substr(0, result.find('\0'));
    }
  }
  std::string old;
  DecryptStringFromBase64(old, text);
  return old;
}

}  // namespace Qvpf
