/*
 * Seals and opens byte buffers with AES-256-GCM through CNG and lays out the encrypted-PIN record.
 * Each encryption or decryption builds a short-lived AesGcmKey, describes nonce and tag with
 * ModeInfo, and makes the CNG call on it. The fixed-key functions first read key and nonce from
 * the machine settings, then join the same path, storing the tag ahead of the ciphertext.
 * EncryptPinRecordData encrypts under the caller's key instead and passes the pieces to
 * PackEncryptedPinRecord, which does the only writing to the record.
 */
#include "description/crypt/aes_gcm.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "velwin/bcrypt.h"
#include "velwin/sysroot.h"

namespace Qvpf {
namespace {

// Defaults of the machine settings: the values that devices and settings
// stored by earlier installations already depend on.
constexpr std::string_view kDefaultKey = "b44b345fe90cb13c4c6fee94d6193bb92fbc48da67562683a8d9ea328a508636";
constexpr std::string_view kDefaultNonce = "6a2f728f55e87238f0eaef7d";
constexpr std::string_view kDefaultPinValue = "8c72b9b1df44b54835a66ab5602573fa61b9b5b117f3fc0f35ee7cb435cfa695";

// Turns a setting of exactly 2 * N hexadecimal digits, in either case, into N bytes. A wrong
// length or a bad digit returns false, but bytes before the bad digit are already in *out, so
// callers must ignore the array on failure.
template <size_t N>
bool ReadHexSetting(std::string_view name, std::string_view fallback, std::array<BYTE, N>* out) {
  const std::string text = velwin::GetMachineSetting(name, fallback);
  if (text.size() != N * 2) return false;
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < N; ++i) {
    // The high digit comes first: "4b" gives 4 and 11, stored as 4 << 4 | 11 = 0x4b.
    const int hi = digit(text[2 * i]);
    const int lo = digit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    (*out)[i] = static_cast<BYTE>(hi << 4 | lo);
  }
  return true;
}

// Owns the CNG provider and key handles for one operation. The constructor cannot return an error,
// so any failed step leaves key_ null; callers must test get() before use.
class AesGcmKey {
 public:
  explicit AesGcmKey(const BYTE* secret) {
    if (!NT_SUCCESS(BCryptOpenAlgorithmProvider(&alg_, BCRYPT_AES_ALGORITHM, nullptr, 0))) {
      alg_ = nullptr;
      return;
    }
    // The property value is a wide string, and its sizeof counts bytes including the terminator.
    // CNG takes it as a non-const byte pointer, hence the casts.
    auto* mode = const_cast<PUCHAR>(reinterpret_cast<const UCHAR*>(BCRYPT_CHAIN_MODE_GCM));
    // Returning here leaves alg_ open with key_ null; the destructor still closes the provider.
    if (!NT_SUCCESS(BCryptSetProperty(alg_, BCRYPT_CHAINING_MODE, mode, sizeof(BCRYPT_CHAIN_MODE_GCM), 0))) return;
    ULONG objectLength = 0;
    ULONG got = 0;
    if (!NT_SUCCESS(BCryptGetProperty(alg_, BCRYPT_OBJECT_LENGTH, reinterpret_cast<PUCHAR>(&objectLength),
                                      sizeof objectLength, &got, 0)))
      return;
    // CNG keeps the key's state in this buffer, so it must be neither resized nor freed while key_
    // exists.
    object_.resize(objectLength);
    // The secret parameter of CNG is not const, so it gets a local copy rather than the caller's
    // bytes.
    BYTE copy[kAesKeyLength];
    std::memcpy(copy, secret, kAesKeyLength);
    if (!NT_SUCCESS(BCryptGenerateSymmetricKey(alg_, &key_, object_.data(), objectLength, copy, kAesKeyLength, 0)))
      key_ = nullptr;
  }
  ~AesGcmKey() {
    // The key goes before its provider, and both go before object_, which is released only after
    // this body has run.
    if (key_) BCryptDestroyKey(key_);
    if (alg_) BCryptCloseAlgorithmProvider(alg_, 0);
  }
  // A copy would hold the same handles and close them a second time.
  AesGcmKey(const AesGcmKey&) = delete;
  AesGcmKey& operator=(const AesGcmKey&) = delete;

  BCRYPT_KEY_HANDLE get() const { return key_; }

 private:
  BCRYPT_ALG_HANDLE alg_ = nullptr;
  BCRYPT_KEY_HANDLE key_ = nullptr;
  std::vector<BYTE> object_;
};

// The returned structure only points at nonce and tag, so both must outlive the CNG call that uses
// it. Encryption writes through pbTag and decryption reads from it; the nonce is taken to be
// kGcmNonceLength bytes.
BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO ModeInfo(const BYTE* nonce, BYTE* tag, DWORD tagLength) {
  BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info;
  BCRYPT_INIT_AUTH_MODE_INFO(info);
  info.pbNonce = const_cast<BYTE*>(nonce);
  info.cbNonce = kGcmNonceLength;
  info.pbTag = tag;
  info.cbTag = tagLength;
  return info;
}

// Shared by the caller-key and fixed-key forms. *outLength is set only after the tag has matched,
// so a caller must not use out unless the result is kCryptOk.
int Decrypt(const BYTE* key, const BYTE* nonce, const BYTE* tag, DWORD tagLength, const BYTE* ciphertext,
            DWORD length, BYTE* out, DWORD capacity, DWORD* outLength) {
  if (!key || !nonce || !tag || (length && !ciphertext) || !outLength) return kCryptFailed;
  AesGcmKey k(key);
  if (!k.get()) return kCryptFailed;
  // pbTag is not const, so CNG is given a copy and the caller's tag stays untouched.
  std::vector<BYTE> tagCopy(tag, tag + tagLength);
  auto info = ModeInfo(nonce, tagCopy.data(), tagLength);
  auto* in = const_cast<PUCHAR>(ciphertext);
  // Ask the size first, then decrypt only into a buffer that takes it.
  info.dwFlags |= BCRYPT_AUTH_MODE_CHAIN_CALLS_FLAG;
  ULONG needed = 0;
  if (!NT_SUCCESS(BCryptDecrypt(k.get(), in, length, &info, nullptr, 0, nullptr, 0, &needed, 0))) return kCryptFailed;
  // A null out is accepted only when there is nothing to write.
  if (capacity < needed || (needed && !out)) return kCryptFailed;
  // With the chaining flag cleared this is the final call, the one that compares the tag; left
  // set, CNG would expect more data to follow.
  info.dwFlags &= ~BCRYPT_AUTH_MODE_CHAIN_CALLS_FLAG;
  ULONG done = 0;
  if (!NT_SUCCESS(BCryptDecrypt(k.get(), in, length, &info, nullptr, 0, out, capacity, &done, 0))) return kCryptFailed;
  *outLength = done;
  return kCryptOk;
}

}  // namespace

int AesGcmDecrypt(const BYTE* key, const BYTE* nonce, const BYTE* tag, DWORD tagLength, const BYTE* ciphertext,
                  DWORD length, BYTE* out, DWORD capacity, DWORD* outLength) {
  return Decrypt(key, nonce, tag, tagLength, ciphertext, length, out, capacity, outLength);
}

// The settings are read again at each call, so a changed key takes effect with the next operation,
// and data written under the former key no longer decrypts.
bool GetBuiltinKey(std::array<BYTE, kAesKeyLength>* key) { return ReadHexSetting("crypt.string.key", kDefaultKey, key); }
bool GetBuiltinNonce(std::array<BYTE, kGcmNonceLength>* nonce) {
  return ReadHexSetting("crypt.string.nonce", kDefaultNonce, nonce);
}
bool GetBuiltinPinValue(std::array<BYTE, kPinValueLength>* value) {
  return ReadHexSetting("crypt.pin.value", kDefaultPinValue, value);
}

int AesGcmEncrypt(const BYTE* key, const BYTE* nonce, const BYTE* plaintext, DWORD length, BYTE* out, DWORD capacity,
                  DWORD* outLength, BYTE* tag, DWORD tagLength) {
  // GCM output is as long as its input, so capacity can be checked against length up front.
  // Plaintext and out may be null only when length is 0.
  if (!key || !nonce || (length && (!plaintext || !out)) || !outLength || !tag || capacity < length) return kCryptFailed;
  AesGcmKey k(key);
  if (!k.get()) return kCryptFailed;
  auto info = ModeInfo(nonce, tag, tagLength);
  ULONG done = 0;
  if (!NT_SUCCESS(BCryptEncrypt(k.get(), const_cast<PUCHAR>(plaintext), length, &info, nullptr, 0, out, capacity,
                                &done, 0)))
    return kCryptFailed;
  *outLength = done;
  return kCryptOk;
}

int AesGcmDecryptBuiltinKey(const BYTE* tag, DWORD tagLength, const BYTE* ciphertext, DWORD length, BYTE* out,
                            DWORD capacity, DWORD* outLength) {
  std::array<BYTE, kAesKeyLength> key;
  std::array<BYTE, kGcmNonceLength> nonce;
  if (!GetBuiltinKey(&key) || !GetBuiltinNonce(&nonce)) return kCryptFailed;
  return Decrypt(key.data(), nonce.data(), tag, tagLength, ciphertext, length, out, capacity, outLength);
}

// The length limit is tested first, so an overlong text gives kCryptTooLong whatever the other
// arguments are. It also keeps kGcmTagLength + length far from overflow.
int AesGcmEncryptBuiltinKey(const BYTE* plaintext, DWORD length, DWORD capacity, BYTE* out, DWORD* outLength) {
  if (length > kMaxProtectedLength) return kCryptTooLong;
  std::array<BYTE, kAesKeyLength> key;
  std::array<BYTE, kGcmNonceLength> nonce;
  if (!GetBuiltinKey(&key) || !GetBuiltinNonce(&nonce)) return kCryptFailed;
  // Encryption goes to a local buffer, so out is untouched unless the whole block fits: 11 bytes
  // of text need a capacity of 27.
  std::vector<BYTE> ciphertext(length);
  BYTE tag[kGcmTagLength];
  DWORD done = 0;
  if (AesGcmEncrypt(key.data(), nonce.data(), plaintext, length, ciphertext.data(), length, &done, tag,
                    kGcmTagLength) != kCryptOk)
    return kCryptFailed;
  if (capacity < kGcmTagLength + length || !out || !outLength) return kCryptFailed;
  std::memcpy(out, tag, kGcmTagLength);
  if (length) std::memcpy(out + kGcmTagLength, ciphertext.data(), length);
  *outLength = kGcmTagLength + length;
  return kCryptOk;
}

// Requires at least one byte of ciphertext after the tag, which also keeps the subtraction below
// from wrapping. Every later failure, a bad key setting or a short output included, is folded into
// kCryptDecryptFailed.
int AesGcmDecryptBuiltinKeyBlock(const BYTE* block, DWORD length, DWORD capacity, BYTE* out, DWORD* outLength) {
  if (!block || length <= kGcmTagLength) return kCryptBlockTooShort;
  return AesGcmDecryptBuiltinKey(block, kGcmTagLength, block + kGcmTagLength, length - kGcmTagLength, out, capacity,
                                 outLength) == kCryptOk
             ? kCryptOk
             : kCryptDecryptFailed;
}

int EncryptPinRecordData(const BYTE* value, const BYTE* nonce, const BYTE* key, const BYTE* wrappedKey,
                         const BYTE* plaintext, DWORD length, DWORD capacity, BYTE* record, DWORD* recordLength) {
  if (length > kMaxProtectedLength) return kCryptTooLong;
  std::array<BYTE, kPinValueLength> fixedValue;
  if (!GetBuiltinPinValue(&fixedValue)) return kCryptFailed;
  std::vector<BYTE> ciphertext(length);
  BYTE tag[kGcmTagLength];
  DWORD done = 0;
  // Null key, nonce or plaintext is caught here; value, wrappedKey, record and the capacity are
  // left to the packing step.
  if (AesGcmEncrypt(key, nonce, plaintext, length, ciphertext.data(), length, &done, tag, kGcmTagLength) != kCryptOk)
    return kCryptFailed;
  return PackEncryptedPinRecord(fixedValue.data(), value, wrappedKey, nonce, tag, kGcmTagLength, ciphertext.data(),
                                done, record, capacity, recordLength);
}

int PackEncryptedPinRecord(const BYTE* fixedValue, const BYTE* value, const BYTE* wrappedKey, const BYTE* nonce,
                           const BYTE* tag, DWORD tagLength, const BYTE* ciphertext, DWORD ciphertextLength,
                           BYTE* record, DWORD capacity, DWORD* recordLength) {
  // The two upper limits keep the sum for total within a DWORD. The nonce is missing from these
  // tests because a null one is allowed.
  if (!fixedValue || !value || !wrappedKey || !record || !recordLength || (tagLength && !tag) ||
      (ciphertextLength && !ciphertext) || tagLength > 0xFFFF || ciphertextLength > 0x7FFF0000u)
    return kCryptFailed;
  const DWORD nonceLength = nonce ? kGcmNonceLength : 0;
  const DWORD total = kPinRecordNonceOffset + nonceLength + tagLength + ciphertextLength;
  if (total > capacity) return kCryptFailed;
  // Stores 32 bits with the low byte first, whatever the byte order of the machine: 368 = 0x170
  // becomes 70 01 00 00.
  auto put32 = [&](DWORD at, DWORD v) {
    for (int i = 0; i < 4; ++i) record[at + i] = static_cast<BYTE>(v >> (8 * i));
  };
  // Clearing starts only after all checks have passed, so a refused call leaves the record as it
  // was. Bytes 10 to 15 are not set again and stay zero.
  std::memset(record, 0, kPinRecordNonceOffset);
  record[0] = 8;
  record[1] = 1;
  put32(2, ciphertextLength);
  // The length field counts the nonce whether or not one is given.
  put32(6, kPinRecordHeaderLength + tagLength + ciphertextLength);
  // The fixed fields follow one another: 16 + 32 = 48, 48 + 32 = 80, and 80 + 256 = 336, the nonce
  // offset.
  std::memcpy(record + 16, fixedValue, kPinValueLength);
  std::memcpy(record + 48, value, kPinValueLength);
  std::memcpy(record + 80, wrappedKey, kWrappedKeyLength);
  // From here the parts are packed without gaps, so a missing nonce moves tag and ciphertext 12
  // bytes forward.
  DWORD at = kPinRecordNonceOffset;
  if (nonce) {
    std::memcpy(record + at, nonce, kGcmNonceLength);
    at += kGcmNonceLength;
  }
  if (tagLength) {
    std::memcpy(record + at, tag, tagLength);
    at += tagLength;
  }
  if (ciphertextLength) std::memcpy(record + at, ciphertext, ciphertextLength);
  *recordLength = at + ciphertextLength;
  return kCryptOk;
}

}  // namespace Qvpf
