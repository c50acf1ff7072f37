/*
 * Declares the C interface through which callers open an algorithm provider, derive key or hash
 * objects from it, run data through them and destroy them again. Calls are tied together by
 * untyped handles: all four handle types are aliases of PVOID, so the compiler accepts a key where
 * a hash or provider is expected. Names select algorithms and properties, while packed structs
 * carry RSA key headers and padding or authentication parameters through untyped pointers. The
 * size assertions hold those structs to a fixed binary layout.
 */
#pragma once
// CNG primitives (bcrypt): AES (GCM, CBC, ECB), SHA-256 and HMAC-SHA256,
// RSA public-key encryption with OAEP, and the random generator. Results are
// NTSTATUS values; names of algorithms and properties are UTF-16 strings.
#include "velwin/win_error.h"
#include "velwin/win_types.h"

// ---- NTSTATUS results ----

using BCRYPT_HANDLE = PVOID;
using BCRYPT_ALG_HANDLE = PVOID;
using BCRYPT_KEY_HANDLE = PVOID;
using BCRYPT_HASH_HANDLE = PVOID;

// ---- Algorithm and provider names ----
#define BCRYPT_AES_ALGORITHM u"AES"
#define BCRYPT_SHA1_ALGORITHM u"SHA1"
#define BCRYPT_SHA256_ALGORITHM u"SHA256"
#define BCRYPT_RSA_ALGORITHM u"RSA"
#define BCRYPT_RNG_ALGORITHM u"RNG"
#define MS_PRIMITIVE_PROVIDER u"Microsoft Primitive Provider"

// ---- Property names and values ----
#define BCRYPT_OBJECT_LENGTH u"ObjectLength"
#define BCRYPT_ALGORITHM_NAME u"AlgorithmName"
#define BCRYPT_BLOCK_LENGTH u"BlockLength"
#define BCRYPT_CHAINING_MODE u"ChainingMode"
#define BCRYPT_AUTH_TAG_LENGTH u"AuthTagLength"
#define BCRYPT_KEY_LENGTH u"KeyLength"
#define BCRYPT_KEY_LENGTHS u"KeyLengths"
#define BCRYPT_KEY_STRENGTH u"KeyStrength"
#define BCRYPT_HASH_LENGTH u"HashDigestLength"
#define BCRYPT_HASH_BLOCK_LENGTH u"HashBlockLength"
#define BCRYPT_CHAIN_MODE_GCM u"ChainingModeGCM"
#define BCRYPT_CHAIN_MODE_CBC u"ChainingModeCBC"
#define BCRYPT_CHAIN_MODE_ECB u"ChainingModeECB"

// ---- Flags ----
#define BCRYPT_ALG_HANDLE_HMAC_FLAG 0x00000008
// Goes with a null algorithm handle in BCryptGenRandom, so no provider has to be opened first.
#define BCRYPT_USE_SYSTEM_PREFERRED_RNG 0x00000002
#define BCRYPT_BLOCK_PADDING 0x00000001
// Flag values overlap and only mean something for the call or field they are passed to: 1 is block
// padding for a symmetric key, no padding for an RSA key, and call chaining in the dwFlags of the
// authenticated mode struct.
#define BCRYPT_PAD_NONE 0x00000001
#define BCRYPT_PAD_PKCS1 0x00000002
#define BCRYPT_PAD_OAEP 0x00000004
#define BCRYPT_NO_KEY_VALIDATION 0x00000008
#define BCRYPT_AUTH_MODE_CHAIN_CALLS_FLAG 0x00000001
#define BCRYPT_AUTH_MODE_IN_PROGRESS_FLAG 0x00000002

// ---- Key blobs ----
#define BCRYPT_RSAPUBLIC_BLOB u"RSAPUBLICBLOB"
#define BCRYPT_RSAPUBLIC_MAGIC 0x31415352  // "RSA1"

#pragma pack(push, 8)

// Describes permitted sizes as a range with a step: 128, 256 and 64 stand for 128, 192 and 256.
// Key lengths count bits, whereas tag lengths, which share this layout through the alias below,
// count bytes.
struct BCRYPT_KEY_LENGTHS_STRUCT {
  ULONG dwMinLength;
  ULONG dwMaxLength;
  ULONG dwIncrement;
};
using BCRYPT_AUTH_TAG_LENGTHS_STRUCT = BCRYPT_KEY_LENGTHS_STRUCT;

// Header of an RSA key blob; the numbers that follow it are big-endian:
// public exponent (cbPublicExp bytes), then modulus (cbModulus bytes).
struct BCRYPT_RSAKEY_BLOB {
  ULONG Magic;
  ULONG BitLength;
  ULONG cbPublicExp;
  // Sizes the buffer with the header: a 2048-bit modulus and a 3-byte exponent need 24 + 3 + 256 =
  // 283 bytes.
  ULONG cbModulus;
  ULONG cbPrime1;
  ULONG cbPrime2;
};

// Passed as pPaddingInfo together with BCRYPT_PAD_OAEP. The hash limits the message: with SHA-256
// and a 256-byte modulus, at most 256 - 2 * 32 - 2 = 190 bytes fit. Decryption needs the same hash
// and label.
struct BCRYPT_OAEP_PADDING_INFO {
  LPCWSTR pszAlgId;
  PUCHAR pbLabel;
  ULONG cbLabel;
};

#define BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO_VERSION 1

// Passed as pPaddingInfo for GCM. It holds pointers only, so the caller's buffers must outlive the
// call.
struct BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO {
  ULONG cbSize;
  ULONG dwInfoVersion;
  PUCHAR pbNonce;
  ULONG cbNonce;
  PUCHAR pbAuthData;
  ULONG cbAuthData;
  // Written by encryption, but read as the expected tag by decryption.
  PUCHAR pbTag;
  ULONG cbTag;
  PUCHAR pbMacContext;
  ULONG cbMacContext;
  ULONG cbAAD;
  ULONGLONG cbData;
  ULONG dwFlags;
};
using PBCRYPT_AUTHENTICATED_CIPHER_MODE_INFO = BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO*;

#pragma pack(pop)

// Fails if ULONG is not 32 bits wide, as with an 8-byte unsigned long, which would make this 24.
static_assert(sizeof(BCRYPT_KEY_LENGTHS_STRUCT) == 12);
static_assert(sizeof(BCRYPT_RSAKEY_BLOB) == 24);
static_assert(sizeof(BCRYPT_OAEP_PADDING_INFO) == 3 * sizeof(void*));
// On 64-bit targets, padding after cbNonce, cbAuthData and cbTag aligns the next pointers; dwFlags
// sits at offset 80 and tail padding rounds 84 up to 88.
static_assert(sizeof(void*) != 8 || sizeof(BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO) == 88);

// Run this before filling in fields, since it clears the whole struct. The argument is evaluated
// three times, so it must have no side effects.
#define BCRYPT_INIT_AUTH_MODE_INFO(info)                               \
  do {                                                                 \
    (info) = BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO{};                  \
    (info).cbSize = sizeof(BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO);     \
    (info).dwInfoVersion = BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO_VERSION; \
  } while (0)

// ---- Providers and properties ----
VELWIN_API NTSTATUS WINAPI BCryptOpenAlgorithmProvider(BCRYPT_ALG_HANDLE* phAlgorithm, LPCWSTR pszAlgId,
                                                       LPCWSTR pszImplementation, ULONG dwFlags);
VELWIN_API NTSTATUS WINAPI BCryptCloseAlgorithmProvider(BCRYPT_ALG_HANDLE hAlgorithm, ULONG dwFlags);
VELWIN_API NTSTATUS WINAPI BCryptGetProperty(BCRYPT_HANDLE hObject, LPCWSTR pszProperty, PUCHAR pbOutput,
                                             ULONG cbOutput, ULONG* pcbResult, ULONG dwFlags);
// Set the chaining mode on the algorithm handle before generating keys from it. cbInput counts
// bytes, not UTF-16 units.
VELWIN_API NTSTATUS WINAPI BCryptSetProperty(BCRYPT_HANDLE hObject, LPCWSTR pszProperty, PUCHAR pbInput,
                                             ULONG cbInput, ULONG dwFlags);

// ---- Keys ----
VELWIN_API NTSTATUS WINAPI BCryptGenerateSymmetricKey(BCRYPT_ALG_HANDLE hAlgorithm, BCRYPT_KEY_HANDLE* phKey,
                                                      PUCHAR pbKeyObject, ULONG cbKeyObject, PUCHAR pbSecret,
                                                      ULONG cbSecret, ULONG dwFlags);
VELWIN_API NTSTATUS WINAPI BCryptImportKeyPair(BCRYPT_ALG_HANDLE hAlgorithm, BCRYPT_KEY_HANDLE hImportKey,
                                               LPCWSTR pszBlobType, BCRYPT_KEY_HANDLE* phKey, PUCHAR pbInput,
                                               ULONG cbInput, ULONG dwFlags);
VELWIN_API NTSTATUS WINAPI BCryptDestroyKey(BCRYPT_KEY_HANDLE hKey);
// With block padding a full block is still added, so 16 bytes of AES-CBC input give 32. The IV
// buffer is updated in place; pass a copy if the original is needed later.
VELWIN_API NTSTATUS WINAPI BCryptEncrypt(BCRYPT_KEY_HANDLE hKey, PUCHAR pbInput, ULONG cbInput, VOID* pPaddingInfo,
                                         PUCHAR pbIV, ULONG cbIV, PUCHAR pbOutput, ULONG cbOutput, ULONG* pcbResult,
                                         ULONG dwFlags);
VELWIN_API NTSTATUS WINAPI BCryptDecrypt(BCRYPT_KEY_HANDLE hKey, PUCHAR pbInput, ULONG cbInput, VOID* pPaddingInfo,
                                         PUCHAR pbIV, ULONG cbIV, PUCHAR pbOutput, ULONG cbOutput, ULONG* pcbResult,
                                         ULONG dwFlags);

// ---- Hashes ----
VELWIN_API NTSTATUS WINAPI BCryptCreateHash(BCRYPT_ALG_HANDLE hAlgorithm, BCRYPT_HASH_HANDLE* phHash,
                                            PUCHAR pbHashObject, ULONG cbHashObject, PUCHAR pbSecret,
                                            ULONG cbSecret, ULONG dwFlags);
VELWIN_API NTSTATUS WINAPI BCryptHashData(BCRYPT_HASH_HANDLE hHash, PUCHAR pbInput, ULONG cbInput, ULONG dwFlags);
VELWIN_API NTSTATUS WINAPI BCryptFinishHash(BCRYPT_HASH_HANDLE hHash, PUCHAR pbOutput, ULONG cbOutput,
                                            ULONG dwFlags);
VELWIN_API NTSTATUS WINAPI BCryptDestroyHash(BCRYPT_HASH_HANDLE hHash);

// ---- Random numbers ----
VELWIN_API NTSTATUS WINAPI BCryptGenRandom(BCRYPT_ALG_HANDLE hAlgorithm, PUCHAR pbBuffer, ULONG cbBuffer,
                                           ULONG dwFlags);
