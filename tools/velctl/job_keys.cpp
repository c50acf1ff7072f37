/*
 * Reads fixed key files, derives two further values from them and copies all five into a job
 * record's encryption fields. StoreTestKeys reads and size-checks every file before it writes a
 * field, so a bad file leaves the record untouched, while a failure in hashing or wrapping comes
 * after SECRET, SALT and IV are stored.
 */
#include "job_keys.h"

#include <algorithm>
#include <vector>

#include "cli/files.h"
#include "printer_session.h"
#include "velwin/bcrypt.h"

namespace velctl {
namespace {

// Blob header, 3-byte exponent and 256-byte modulus (2048 bits), 283 bytes in all; an exponent
// stored in another length is refused.
constexpr size_t kKeyBlobSize = 24 + 3 + 256;

std::vector<BYTE> ReadExactly(const std::string& folder, const char* name, size_t size) {
  const std::vector<char> bytes = velcli::ReadWholeFile(folder + "/" + name);
  if (bytes.size() != size)
    throw Failure("test key " + std::string(name) + " must have " + std::to_string(size) + " bytes");
  return {bytes.begin(), bytes.end()};
}

void Store(Qvpf::JobInfoRecord& job, const char* name, const std::vector<BYTE>& bytes) {
  auto field = job.GetEncryptionBlockField(name);
  // std::copy does not check the target, so the field must be at least as long as bytes.
  std::copy(bytes.begin(), bytes.end(), field.begin());
}

std::vector<BYTE> HmacSha256(const std::vector<BYTE>& key, const std::vector<BYTE>& data) {
  BCRYPT_ALG_HANDLE alg = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  std::vector<BYTE> mac(32);
  std::vector<BYTE> secret = key, input = data;
  // The chain stops at the first failure and leaves later handles null, which the cleanup below
  // tests before the throw.
  const bool ok =
      BCryptOpenAlgorithmProvider(&alg, BCRYPT_SHA256_ALGORITHM, nullptr, BCRYPT_ALG_HANDLE_HMAC_FLAG) == 0 &&
      BCryptCreateHash(alg, &hash, nullptr, 0, secret.data(), static_cast<ULONG>(secret.size()), 0) == 0 &&
      BCryptHashData(hash, input.data(), static_cast<ULONG>(input.size()), 0) == 0 &&
      BCryptFinishHash(hash, mac.data(), static_cast<ULONG>(mac.size()), 0) == 0;
  if (hash) BCryptDestroyHash(hash);
  if (alg) BCryptCloseAlgorithmProvider(alg, 0);
  if (!ok) throw Failure("the job's hash key cannot be made");
  return mac;
}

std::vector<BYTE> WrapKey(std::vector<BYTE> blob, const std::vector<BYTE>& jobKey) {
  BCRYPT_ALG_HANDLE alg = nullptr;
  BCRYPT_KEY_HANDLE key = nullptr;
  std::vector<BYTE> plain = jobKey, wrapped(256);
  BCRYPT_OAEP_PADDING_INFO padding{BCRYPT_SHA256_ALGORITHM, nullptr, 0};
  ULONG size = 0;
  // The first BCryptEncrypt has no output buffer and only asks for the size, which must be 256
  // before the second one writes. OAEP is randomised, so the same files give a different wrapped
  // key on each run.
  const bool ok = BCryptOpenAlgorithmProvider(&alg, BCRYPT_RSA_ALGORITHM, nullptr, 0) == 0 &&
                  BCryptImportKeyPair(alg, nullptr, BCRYPT_RSAPUBLIC_BLOB, &key, blob.data(),
                                      static_cast<ULONG>(blob.size()), 0) == 0 &&
                  BCryptEncrypt(key, plain.data(), static_cast<ULONG>(plain.size()), &padding, nullptr, 0, nullptr, 0,
                                &size, BCRYPT_PAD_OAEP) == 0 &&
                  size == wrapped.size() &&
                  BCryptEncrypt(key, plain.data(), static_cast<ULONG>(plain.size()), &padding, nullptr, 0,
                                wrapped.data(), size, &size, BCRYPT_PAD_OAEP) == 0;
  if (key) BCryptDestroyKey(key);
  if (alg) BCryptCloseAlgorithmProvider(alg, 0);
  if (!ok) throw Failure("the job key cannot be wrapped with the device key (a 2048-bit RSA public key blob)");
  return wrapped;
}

}  // namespace

void StoreTestKeys(Qvpf::JobInfoRecord& job, const std::string& folder) {
  const auto device = ReadExactly(folder, "device.blob", kKeyBlobSize);
  const auto secret = ReadExactly(folder, "secret", 32);
  const auto salt = ReadExactly(folder, "salt", 32);
  const auto iv = ReadExactly(folder, "iv", 12);
  Store(job, "SECRET", secret);
  Store(job, "SALT", salt);
  Store(job, "IV", iv);
  // The secret is the HMAC key and the salt the data; both are 32-byte vectors, so swapping them
  // would still compile.
  Store(job, "HASHKEY", HmacSha256(secret, salt));
  Store(job, "RSAENCRYPTEDKEY", WrapKey(device, secret));
}

}  // namespace velctl
