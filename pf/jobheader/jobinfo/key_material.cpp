/*
 * Builds the key set of one job and copies it into the record's encryption block under five field
 * names. DevicePublicKey feeds CreateJobKeyMaterial, which assembles the whole set in a local
 * object before StoreJobKeyMaterial touches the record. A failed step therefore yields no partial
 * set, and the store then clears the five fields instead.
 */
#include "key_material.h"

#include <algorithm>
#include <cstring>

#include "velwin/bcrypt.h"
#include "velwin/sysroot.h"

namespace Qvpf {
namespace {

constexpr DWORD kKeyError = 99;
// Header of 24 bytes, exponent of 3 and modulus of 256 give 283, so only a 2048-bit key with a
// three-byte exponent has this length.
constexpr size_t kPublicBlobSize = 24 + 3 + 256;

bool FillRandomBytes(BYTE* buffer, ULONG size) {
  std::fill_n(buffer, size, BYTE{0});
  return BCryptGenRandom(nullptr, buffer, size, BCRYPT_USE_SYSTEM_PREFERRED_RNG) == 0;
}

bool HmacSha256Key(const BYTE* key, ULONG keySize, const BYTE* data, ULONG dataSize, BYTE* mac) {
  BCRYPT_ALG_HANDLE alg = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  // The platform calls take non-const pointers, so key and data go in as writable copies.
  std::vector<BYTE> secret(key, key + keySize), input(data, data + dataSize);
  DWORD length = 0;
  ULONG got = 0;
  const bool ok =
      BCryptOpenAlgorithmProvider(&alg, BCRYPT_SHA256_ALGORITHM, nullptr, BCRYPT_ALG_HANDLE_HMAC_FLAG) == 0 &&
      BCryptGetProperty(alg, BCRYPT_HASH_LENGTH, reinterpret_cast<PUCHAR>(&length), sizeof length, &got, 0) == 0 &&
      length == 32 && BCryptCreateHash(alg, &hash, nullptr, 0, secret.data(), keySize, 0) == 0 &&
      BCryptHashData(hash, input.data(), dataSize, 0) == 0 && BCryptFinishHash(hash, mac, 32, 0) == 0;
  // The handles start as null, so a chain that stopped early releases just what it opened; the
  // hash goes before its provider.
  if (hash) BCryptDestroyHash(hash);
  if (alg) BCryptCloseAlgorithmProvider(alg, 0);
  return ok;
}

bool RsaOaepWrapKey(const std::vector<BYTE>& publicKey, const BYTE* jobKey, ULONG keySize, BYTE* out) {
  BCRYPT_ALG_HANDLE alg = nullptr;
  BCRYPT_KEY_HANDLE key = nullptr;
  std::vector<BYTE> blob = publicKey;
  std::vector<BYTE> plain(jobKey, jobKey + keySize);
  BCRYPT_OAEP_PADDING_INFO padding{BCRYPT_SHA256_ALGORITHM, nullptr, 0};
  ULONG size = 0;
  // The first encrypt call has no output buffer and only reports the size. The second runs only if
  // that size is 1 to 256, the room in the caller's buffer.
  const bool ok =
      BCryptOpenAlgorithmProvider(&alg, BCRYPT_RSA_ALGORITHM, nullptr, 0) == 0 &&
      BCryptImportKeyPair(alg, nullptr, BCRYPT_RSAPUBLIC_BLOB, &key, blob.data(), static_cast<ULONG>(blob.size()),
                          BCRYPT_NO_KEY_VALIDATION) == 0 &&
      BCryptEncrypt(key, plain.data(), keySize, &padding, nullptr, 0, nullptr, 0, &size, BCRYPT_PAD_OAEP) == 0 &&
      size <= 256 && size > 0 &&
      BCryptEncrypt(key, plain.data(), keySize, &padding, nullptr, 0, out, 256, &size, BCRYPT_PAD_OAEP) == 0;
  if (key) BCryptDestroyKey(key);
  if (alg) BCryptCloseAlgorithmProvider(alg, 0);
  return ok;
}

template <size_t N>
void Put(JobInfoRecord& record, const char* name, const std::array<BYTE, N>& value) {
  auto field = record.GetEncryptionBlockField(name);
  // Copies the shorter of the two lengths; bytes of a longer field beyond N keep their values.
  std::copy_n(value.begin(), std::min(N, field.size()), field.begin());
}

}  // namespace

std::vector<BYTE> DevicePublicKey() {
  const auto blob = velwin::GetMachineSettingBytes(kDevicePublicKeySetting, kPublicBlobSize);
  return blob ? *blob : std::vector<BYTE>{};
}

std::optional<JobKeyMaterial> CreateJobKeyMaterial(const std::vector<BYTE>& devicePublicKey, DWORD* error) {
  JobKeyMaterial m;
  // Order matters: the HMAC needs both secret and salt filled, and the wrap needs the secret. An
  // empty public key stops the chain before random bytes are drawn.
  const bool ok = !devicePublicKey.empty() && FillRandomBytes(m.secret.data(), 32) &&
                  FillRandomBytes(m.salt.data(), 32) &&
                  HmacSha256Key(m.secret.data(), 32, m.salt.data(), 32, m.hashKey.data()) &&
                  FillRandomBytes(m.iv.data(), 12) &&
                  RsaOaepWrapKey(devicePublicKey, m.secret.data(), 32, m.rsaEncryptedKey.data());
  if (!ok) {
    if (error) *error = kKeyError;
    return std::nullopt;
  }
  return m;
}

bool StoreJobKeyMaterial(JobInfoRecord& record) {
  const std::optional<JobKeyMaterial> material = CreateJobKeyMaterial(DevicePublicKey());
  if (!material) {
    for (const char* name : {"SECRET", "SALT", "IV", "HASHKEY", "RSAENCRYPTEDKEY"}) {
      auto field = record.GetEncryptionBlockField(name);
      std::fill(field.begin(), field.end(), BYTE{0});
    }
    return false;
  }
  Put(record, "SECRET", material->secret);
  Put(record, "SALT", material->salt);
  Put(record, "IV", material->iv);
  Put(record, "HASHKEY", material->hashKey);
  Put(record, "RSAENCRYPTEDKEY", material->rsaEncryptedKey);
  return true;
}

}  // namespace Qvpf
