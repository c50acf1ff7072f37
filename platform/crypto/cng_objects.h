#pragma once
// The objects behind CNG handles: algorithm providers, keys and hash states.
// All three kinds share one handle table, so that a handle of the wrong kind
// is recognised and refused with STATUS_INVALID_HANDLE.
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "base/handle_table.h"
#include "velwin/bcrypt.h"

namespace velwin::cng {

enum class Kind { kAlgorithm, kKey, kHash };
enum class Alg { kAes, kSha256, kHmacSha256, kRsa, kRng };
enum class Mode { kCbc, kEcb, kGcm };

// Key bytes and other secrets: wiped before their memory is released.
class SecretBytes {
 public:
  SecretBytes() = default;
  explicit SecretBytes(size_t size) : bytes_(size) {}
  SecretBytes(const uint8_t* data, size_t size) : bytes_(data, data + size) {}
  ~SecretBytes() { Wipe(); }
  SecretBytes(const SecretBytes&) = delete;
  SecretBytes& operator=(const SecretBytes&) = delete;

  // Wipes what was held before taking the new bytes.
  void Assign(const uint8_t* data, size_t size) {
    Wipe();
    bytes_.assign(data, data + size);
  }
  uint8_t* data() { return bytes_.data(); }
  const uint8_t* data() const { return bytes_.data(); }
  size_t size() const { return bytes_.size(); }
  void Wipe() {
    if (!bytes_.empty()) OPENSSL_cleanse(bytes_.data(), bytes_.size());
  }

 private:
  std::vector<uint8_t> bytes_;
};

struct EvpPkeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct EvpMdCtxFree {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
struct EvpMacCtxFree {
  void operator()(EVP_MAC_CTX* ctx) const { EVP_MAC_CTX_free(ctx); }
};

struct Object {
  explicit Object(Kind k, Alg a) : kind(k), alg(a) {}
  virtual ~Object() = default;
  const Kind kind;
  const Alg alg;
};

struct Algorithm : Object {
  explicit Algorithm(Alg a) : Object(Kind::kAlgorithm, a) {}
  // AES providers start in CBC mode, as CNG's do.
  std::atomic<Mode> mode{Mode::kCbc};
};

struct Key : Object {
  Key(Alg a, Mode m) : Object(Kind::kKey, a), mode(m) {}
  std::atomic<Mode> mode;
  SecretBytes secret;                             // AES key bytes
  std::unique_ptr<EVP_PKEY, EvpPkeyFree> rsa;     // RSA public key
};

struct Hash : Object {
  explicit Hash(Alg a) : Object(Kind::kHash, a) {}
  std::mutex mutex;  // one hash state, possibly fed from several threads
  std::unique_ptr<EVP_MD_CTX, EvpMdCtxFree> md;
  std::unique_ptr<EVP_MAC_CTX, EvpMacCtxFree> mac;
  bool finished = false;
};

HandleTable<Object>& Objects();

template <typename T>
std::shared_ptr<T> Find(const void* handle, Kind kind) {
  auto object = Objects().Find(handle);
  if (!object || object->kind != kind) return nullptr;
  return std::static_pointer_cast<T>(object);
}

// Sizes we report for caller-provided key and hash object buffers. Our state
// lives behind the handle; the buffers are only checked for their size.
inline constexpr ULONG kKeyObjectLength = 656;
inline constexpr ULONG kHashObjectLength = 352;
inline constexpr ULONG kAesBlockLength = 16;
inline constexpr ULONG kSha256Length = 32;
inline constexpr ULONG kSha256BlockLength = 64;
inline constexpr ULONG kGcmNonceLength = 12;
inline constexpr BCRYPT_AUTH_TAG_LENGTHS_STRUCT kGcmTagLengths{12, 16, 1};
inline constexpr BCRYPT_KEY_LENGTHS_STRUCT kAesKeyLengths{128, 256, 64};
inline constexpr BCRYPT_KEY_LENGTHS_STRUCT kRsaKeyLengths{512, 16384, 64};

}  // namespace velwin::cng
