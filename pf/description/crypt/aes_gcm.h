#pragma once
// AES-256-GCM through CNG, the fixed-key form that protects strings for
// storage and for the job, and the encrypted-PIN record sent to devices.
// Results are small numbers, 0 for success; outputs hold nothing usable on
// failure.
//
// The fixed key, nonce and record value must be the same wherever protected
// data is written or read. They are settings of the machine:
//   crypt.string.key     64 hexadecimal digits (32-byte AES key)
//   crypt.string.nonce   24 hexadecimal digits (12-byte GCM nonce)
//   crypt.pin.value      64 hexadecimal digits (first value of a PIN record)
// whose defaults are the values devices and stored settings already use.
#include <array>

#include "velwin/win_types.h"

namespace Qvpf {

inline constexpr DWORD kAesKeyLength = 32;
inline constexpr DWORD kGcmNonceLength = 12;
inline constexpr DWORD kGcmTagLength = 16;
inline constexpr DWORD kPinValueLength = 32;
inline constexpr DWORD kWrappedKeyLength = 256;
inline constexpr DWORD kMaxProtectedLength = 99500;

// Offsets of the encrypted-PIN record.
inline constexpr DWORD kPinRecordNonceOffset = 336;
inline constexpr DWORD kPinRecordHeaderLength = 348;  // up to the tag, with a nonce

enum : int {
  kCryptOk = 0,
  kCryptTooLong = 2,
  kCryptBlockTooShort = 3,
  kCryptDecryptFailed = 4,
  kCryptFailed = 99,
};

// The machine's fixed values; false when a setting is not well formed.
bool GetBuiltinKey(std::array<BYTE, kAesKeyLength>* key);
bool GetBuiltinNonce(std::array<BYTE, kGcmNonceLength>* nonce);
bool GetBuiltinPinValue(std::array<BYTE, kPinValueLength>* value);

// Ciphertext (as long as the plaintext) into out, tag into tag.
int AesGcmEncrypt(const BYTE* key, const BYTE* nonce, const BYTE* plaintext, DWORD length, BYTE* out, DWORD capacity,
                  DWORD* outLength, BYTE* tag, DWORD tagLength);
// Decrypts and checks the tag; 99 on any failure, a short output included.
int AesGcmDecrypt(const BYTE* key, const BYTE* nonce, const BYTE* tag, DWORD tagLength, const BYTE* ciphertext,
                  DWORD length, BYTE* out, DWORD capacity, DWORD* outLength);
// Decrypts with the fixed key and nonce and checks the tag; 99 on any
// failure, a short output buffer included.
int AesGcmDecryptBuiltinKey(const BYTE* tag, DWORD tagLength, const BYTE* ciphertext, DWORD length, BYTE* out,
                            DWORD capacity, DWORD* outLength);
// Fixed-key block: 16-byte tag, then the ciphertext. 2 past 99,500 bytes,
// 99 when the capacity is below 16 + length or encryption fails.
int AesGcmEncryptBuiltinKey(const BYTE* plaintext, DWORD length, DWORD capacity, BYTE* out, DWORD* outLength);
// 3 for a block of 16 bytes or fewer, 4 when decryption fails.
int AesGcmDecryptBuiltinKeyBlock(const BYTE* block, DWORD length, DWORD capacity, BYTE* out, DWORD* outLength);

// The PIN encrypted with the job's key and nonce, laid out as a record with
// the fixed value, the caller's value and the wrapped key. 2 past 99,500
// bytes, 99 when encryption fails or the record does not fit.
int EncryptPinRecordData(const BYTE* value, const BYTE* nonce, const BYTE* key, const BYTE* wrappedKey,
                         const BYTE* plaintext, DWORD length, DWORD capacity, BYTE* record, DWORD* recordLength);
// Lays out a record: nonce and tag may be absent (null / 0). 99, writing
// nothing, when it does not fit the capacity.
int PackEncryptedPinRecord(const BYTE* fixedValue, const BYTE* value, const BYTE* wrappedKey, const BYTE* nonce,
                           const BYTE* tag, DWORD tagLength, const BYTE* ciphertext, DWORD ciphertextLength,
                           BYTE* record, DWORD capacity, DWORD* recordLength);

}  // namespace Qvpf
