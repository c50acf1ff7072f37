#pragma once
// Sealing of fax passwords for the device: AES-256-GCM under a content key
// derived from per-job random material whose secret part is wrapped with
// the device's RSA-2048 public key.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace fax {

struct FaxJobKeyMaterial {
  uint8_t derivation_key[32];
  uint8_t salt[32];
  uint8_t content_key[32];
  uint8_t wrapped_key[256];
  // Of the key that wrapped it, so that every envelope of the job names
  // that key even when the setting changes during the job.
  uint8_t fingerprint[32];
  bool valid;
};

// Results of the steps.
enum : int { kFaxCryptoOk = 0, kFaxCryptoLimit = 2, kFaxCryptoProvider = 99 };

inline constexpr size_t kFaxEnvelopeHeader = 364;
inline constexpr size_t kFaxEnvelopeCapacity = 537;
inline constexpr size_t kFaxMaxValue = 99500;

// The machine setting that holds the devices' public key blob in
// hexadecimal; the job headers' key comes from the same one.
inline constexpr char kFaxDeviceKeySetting[] = "crypt.device.public_key";

// The device public key as a provider blob; empty when the setting is unset
// or holds no RSA-2048 key blob. Nothing is sealed without it.
std::vector<uint8_t> FaxDevicePublicKeyBlob();
// The SHA-256 of the blob's modulus.
int FaxKeyFingerprint(std::span<const uint8_t> blob, uint8_t out[32]);

// Fails (the material stays invalid) when no device key is set.
int FaxCryptoInit(FaxJobKeyMaterial* material);
int FaxHmacSha256(std::span<const uint8_t> key, std::span<const uint8_t> message, uint8_t out[32]);
int FaxAesGcmEncrypt(const uint8_t key[32], const uint8_t nonce[12], std::span<const uint8_t> value,
                     uint8_t* ciphertext, uint8_t tag[16]);
int FaxEncryptEnvelope(std::span<const uint8_t> value, const FaxJobKeyMaterial& material, size_t capacity,
                       std::vector<uint8_t>* envelope);
// The Base64 text of the value's envelope; kFaxCryptoOk or a failure.
int ProtectFaxValue(std::span<const uint8_t> value, const FaxJobKeyMaterial& material, std::string* text);
std::string Base64Encode(std::span<const uint8_t> bytes);

// Wipes the key material.
void FaxCryptoClear(FaxJobKeyMaterial* material);

}  // namespace fax
