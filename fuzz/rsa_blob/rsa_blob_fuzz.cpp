// BCryptImportKeyPair on arbitrary public key blobs; an accepted key must
// encrypt with OAEP into exactly the size it announced.
#include <cstdint>
#include <vector>

#include "velwin/bcrypt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte chooses whether the key is validated.
  const ULONG flags = (data[0] & 1) ? BCRYPT_NO_KEY_VALIDATION : 0;
  std::vector<uint8_t> blob(data + 1, data + size);
  BCRYPT_ALG_HANDLE alg = nullptr;
  if (BCryptOpenAlgorithmProvider(&alg, BCRYPT_RSA_ALGORITHM, nullptr, 0) != STATUS_SUCCESS) __builtin_trap();
  BCRYPT_KEY_HANDLE key = nullptr;
  if (BCryptImportKeyPair(alg, nullptr, BCRYPT_RSAPUBLIC_BLOB, &key, blob.data(), static_cast<ULONG>(blob.size()),
                          flags) == STATUS_SUCCESS) {
    BCRYPT_OAEP_PADDING_INFO info{BCRYPT_SHA256_ALGORITHM, nullptr, 0};
    uint8_t secret[32] = {1, 2, 3};
    ULONG needed = 0, done = 0;
    if (BCryptEncrypt(key, secret, sizeof secret, &info, nullptr, 0, nullptr, 0, &needed, BCRYPT_PAD_OAEP) ==
        STATUS_SUCCESS) {
      std::vector<uint8_t> out(needed);
      if (BCryptEncrypt(key, secret, sizeof secret, &info, nullptr, 0, out.data(), needed, &done, BCRYPT_PAD_OAEP) !=
              STATUS_SUCCESS ||
          done != needed)
        __builtin_trap();
    }
    BCryptDestroyKey(key);
  }
  BCryptCloseAlgorithmProvider(alg, 0);
  return 0;
}
