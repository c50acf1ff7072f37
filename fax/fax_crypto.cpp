#include "fax_crypto.h"

#include <cstring>

#include "velwin/bcrypt.h"

namespace fax {

namespace {

bool Ok(NTSTATUS status) { return status >= 0; }

// Provider handles released on every path.
struct Algorithm {
  BCRYPT_ALG_HANDLE handle = nullptr;
  Algorithm(LPCWSTR id, ULONG flags) {
    if (!Ok(BCryptOpenAlgorithmProvider(&handle, id, nullptr, flags))) handle = nullptr;
  }
  ~Algorithm() {
    if (handle) BCryptCloseAlgorithmProvider(handle, 0);
  }
};

struct Key {
  BCRYPT_KEY_HANDLE handle = nullptr;
  ~Key() {
    if (handle) BCryptDestroyKey(handle);
  }
};

struct Hash {
  BCRYPT_HASH_HANDLE handle = nullptr;
  ~Hash() {
    if (handle) BCryptDestroyHash(handle);
  }
};

ULONG PropertyOf(BCRYPT_HANDLE object, LPCWSTR name, bool* ok) {
  ULONG value = 0, got = 0;
  *ok = Ok(BCryptGetProperty(object, name, reinterpret_cast<PUCHAR>(&value), sizeof value, &got, 0)) &&
        got == sizeof value;
  return value;
}

int Random(uint8_t* out, size_t size) {
  return Ok(BCryptGenRandom(nullptr, out, static_cast<ULONG>(size), BCRYPT_USE_SYSTEM_PREFERRED_RNG))
             ? kFaxCryptoOk
             : kFaxCryptoProvider;
}

void Put32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

int WrapKey(std::vector<uint8_t>& blob, const uint8_t key[32], uint8_t out[256]) {
  Algorithm rsa(BCRYPT_RSA_ALGORITHM, 0);
  if (!rsa.handle) return kFaxCryptoProvider;
  Key pub;
  if (!Ok(BCryptImportKeyPair(rsa.handle, nullptr, BCRYPT_RSAPUBLIC_BLOB, &pub.handle, blob.data(),
                              static_cast<ULONG>(blob.size()), 0)))
    return kFaxCryptoProvider;
  BCRYPT_OAEP_PADDING_INFO padding{BCRYPT_SHA256_ALGORITHM, nullptr, 0};
  uint8_t input[32];
  std::memcpy(input, key, sizeof input);
  ULONG needed = 0;
  if (!Ok(BCryptEncrypt(pub.handle, input, sizeof input, &padding, nullptr, 0, nullptr, 0, &needed, BCRYPT_PAD_OAEP)) ||
      needed != 256)
    return kFaxCryptoProvider;
  ULONG written = 0;
  const bool ok = Ok(BCryptEncrypt(pub.handle, input, sizeof input, &padding, nullptr, 0, out, 256, &written,
                                   BCRYPT_PAD_OAEP)) &&
                  written == 256;
  std::memset(input, 0, sizeof input);
  return ok ? kFaxCryptoOk : kFaxCryptoProvider;
}

}  // namespace

int FaxHmacSha256(std::span<const uint8_t> key, std::span<const uint8_t> message, uint8_t out[32]) {
  Algorithm sha(BCRYPT_SHA256_ALGORITHM, BCRYPT_ALG_HANDLE_HMAC_FLAG);
  if (!sha.handle) return kFaxCryptoProvider;
  bool ok = false;
  const ULONG object_size = PropertyOf(sha.handle, BCRYPT_OBJECT_LENGTH, &ok);
  if (!ok) return kFaxCryptoProvider;
  if (PropertyOf(sha.handle, BCRYPT_HASH_LENGTH, &ok) != 32 || !ok) return kFaxCryptoProvider;
  std::vector<uint8_t> object(object_size);
  Hash hash;
  if (!Ok(BCryptCreateHash(sha.handle, &hash.handle, object.data(), object_size, const_cast<PUCHAR>(key.data()),
                           static_cast<ULONG>(key.size()), 0)) ||
      !Ok(BCryptHashData(hash.handle, const_cast<PUCHAR>(message.data()), static_cast<ULONG>(message.size()), 0)) ||
      !Ok(BCryptFinishHash(hash.handle, out, 32, 0)))
    return kFaxCryptoProvider;
  return kFaxCryptoOk;
}

int FaxAesGcmEncrypt(const uint8_t key[32], const uint8_t nonce[12], std::span<const uint8_t> value,
                     uint8_t* ciphertext, uint8_t tag[16]) {
  Algorithm aes(BCRYPT_AES_ALGORITHM, 0);
  if (!aes.handle) return kFaxCryptoProvider;
  const std::u16string mode = BCRYPT_CHAIN_MODE_GCM;
  if (!Ok(BCryptSetProperty(aes.handle, BCRYPT_CHAINING_MODE, reinterpret_cast<PUCHAR>(const_cast<char16_t*>(mode.c_str())),
                            static_cast<ULONG>((mode.size() + 1) * sizeof(char16_t)), 0)))
    return kFaxCryptoProvider;
  bool ok = false;
  const ULONG object_size = PropertyOf(aes.handle, BCRYPT_OBJECT_LENGTH, &ok);
  if (!ok) return kFaxCryptoProvider;
  std::vector<uint8_t> object(object_size);
  Key k;
  uint8_t key_copy[32];
  std::memcpy(key_copy, key, sizeof key_copy);
  const bool made = Ok(BCryptGenerateSymmetricKey(aes.handle, &k.handle, object.data(), object_size, key_copy,
                                                  sizeof key_copy, 0));
  std::memset(key_copy, 0, sizeof key_copy);
  if (!made) return kFaxCryptoProvider;
  uint8_t nonce_copy[12];
  std::memcpy(nonce_copy, nonce, sizeof nonce_copy);
  BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info{};
  info.cbSize = sizeof info;
  info.dwInfoVersion = BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO_VERSION;
  info.pbNonce = nonce_copy;
  info.cbNonce = sizeof nonce_copy;
  info.pbTag = tag;
  info.cbTag = 16;
  ULONG written = 0;
  std::vector<uint8_t> input(value.begin(), value.end());
  const bool encrypted = Ok(BCryptEncrypt(k.handle, input.data(), static_cast<ULONG>(input.size()), &info, nullptr, 0,
                                          ciphertext, static_cast<ULONG>(value.size()), &written, 0)) &&
                         written == value.size();
  std::fill(input.begin(), input.end(), 0);
  std::fill(object.begin(), object.end(), 0);
  return encrypted ? kFaxCryptoOk : kFaxCryptoProvider;
}

int FaxKeyFingerprint(std::span<const uint8_t> blob, uint8_t out[32]) {
  if (blob.size() != 24 + 3 + 256) return kFaxCryptoProvider;
  Algorithm sha(BCRYPT_SHA256_ALGORITHM, 0);
  if (!sha.handle) return kFaxCryptoProvider;
  Hash hash;
  const auto modulus = blob.subspan(24 + 3, 256);
  if (!Ok(BCryptCreateHash(sha.handle, &hash.handle, nullptr, 0, nullptr, 0, 0)) ||
      !Ok(BCryptHashData(hash.handle, const_cast<PUCHAR>(modulus.data()), 256, 0)) ||
      !Ok(BCryptFinishHash(hash.handle, out, 32, 0)))
    return kFaxCryptoProvider;
  return kFaxCryptoOk;
}

int FaxCryptoInit(FaxJobKeyMaterial* material) {
  FaxCryptoClear(material);
  std::vector<uint8_t> blob = FaxDevicePublicKeyBlob();
  if (blob.empty() || Random(material->derivation_key, 32) != kFaxCryptoOk ||
      Random(material->salt, 32) != kFaxCryptoOk ||
      FaxHmacSha256(material->derivation_key, material->salt, material->content_key) != kFaxCryptoOk ||
      WrapKey(blob, material->derivation_key, material->wrapped_key) != kFaxCryptoOk ||
      FaxKeyFingerprint(blob, material->fingerprint) != kFaxCryptoOk) {
    FaxCryptoClear(material);
    return kFaxCryptoProvider;
  }
  material->valid = true;
  return kFaxCryptoOk;
}

void FaxCryptoClear(FaxJobKeyMaterial* material) {
  volatile uint8_t* p = reinterpret_cast<volatile uint8_t*>(material);
  for (size_t i = 0; i < sizeof *material; ++i) p[i] = 0;
}

int FaxEncryptEnvelope(std::span<const uint8_t> value, const FaxJobKeyMaterial& material, size_t capacity,
                       std::vector<uint8_t>* envelope) {
  if (!material.valid) return kFaxCryptoProvider;
  if (value.size() > kFaxMaxValue) return kFaxCryptoLimit;
  const size_t total = kFaxEnvelopeHeader + value.size();
  if (total > capacity) return kFaxCryptoProvider;
  std::vector<uint8_t> out(total, 0);
  out[0] = 8;
  out[1] = 1;
  Put32(&out[2], static_cast<uint32_t>(value.size()));
  Put32(&out[6], static_cast<uint32_t>(total));
  std::memcpy(&out[16], material.fingerprint, 32);
  std::memcpy(&out[48], material.salt, 32);
  std::memcpy(&out[80], material.wrapped_key, 256);
  if (Random(&out[336], 12) != kFaxCryptoOk) return kFaxCryptoProvider;
  if (FaxAesGcmEncrypt(material.content_key, &out[336], value, out.data() + kFaxEnvelopeHeader, &out[348]) !=
      kFaxCryptoOk)
    return kFaxCryptoProvider;
  *envelope = std::move(out);
  return kFaxCryptoOk;
}

std::string Base64Encode(std::span<const uint8_t> bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    uint32_t v = static_cast<uint32_t>(bytes[i]) << 16;
    if (n > 1) v |= static_cast<uint32_t>(bytes[i + 1]) << 8;
    if (n > 2) v |= bytes[i + 2];
    text += kAlphabet[v >> 18 & 63];
    text += kAlphabet[v >> 12 & 63];
    text += n > 1 ? kAlphabet[v >> 6 & 63] : '=';
    text += n > 2 ? kAlphabet[v & 63] : '=';
  }
  return text;
}

int ProtectFaxValue(std::span<const uint8_t> value, const FaxJobKeyMaterial& material, std::string* text) {
  std::vector<uint8_t> envelope;
  if (int r = FaxEncryptEnvelope(value, material, kFaxEnvelopeCapacity, &envelope)) return r;
  *text = Base64Encode(envelope);
  return kFaxCryptoOk;
}

}  // namespace fax
