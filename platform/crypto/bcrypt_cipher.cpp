// Keys and encryption: AES in GCM, CBC and ECB mode, RSA public keys with
// OAEP padding.
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "crypto/cng_objects.h"
#include "velwin/utf.h"

namespace velwin::cng {
namespace {

// Encrypts and decrypts for the CNG key calls by mapping them onto OpenSSL's EVP interface. A key
// enters through BCryptGenerateSymmetricKey or BCryptImportKeyPair, which put it in the shared
// object table and hand out a handle. BCryptEncrypt and BCryptDecrypt both go to Crypt, which
// finds the key and picks RsaEncrypt, GcmCrypt or BlockCrypt by its algorithm and mode. These
// three check their arguments and report the needed size first, so a size query returns before an
// OpenSSL context is made. The small deleters free contexts and big numbers on early returns too.
struct CipherCtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;
struct PkeyCtxFree {
  void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
using PkeyCtx = std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree>;
struct BnFree {
  void operator()(BIGNUM* bn) const { BN_free(bn); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;

// Any length other than 16 or 24 selects AES-256, so the caller must pass a valid one.
// BCryptGenerateSymmetricKey sees to that by admitting only 16, 24 and 32 bytes.
const EVP_CIPHER* AesCipher(Mode mode, size_t keyBytes) {
  switch (mode) {
    case Mode::kGcm:
      return keyBytes == 16 ? EVP_aes_128_gcm() : keyBytes == 24 ? EVP_aes_192_gcm() : EVP_aes_256_gcm();
    case Mode::kEcb:
      return keyBytes == 16 ? EVP_aes_128_ecb() : keyBytes == 24 ? EVP_aes_192_ecb() : EVP_aes_256_ecb();
    case Mode::kCbc:
      break;
  }
  return keyBytes == 16 ? EVP_aes_128_cbc() : keyBytes == 24 ? EVP_aes_192_cbc() : EVP_aes_256_cbc();
}

// EVP takes int lengths; CNG buffers may be larger. Chunks stay whole blocks.
bool Update(EVP_CIPHER_CTX* ctx, bool encrypt, uint8_t* out, const uint8_t* in, ULONG size, size_t* written) {
  // 2^30 fits an int and is a multiple of 16. An input of 2.5 GiB goes through as 1 GiB, 1 GiB and
  // 0.5 GiB.
  constexpr ULONG kChunk = 1u << 30;
  *written = 0;
  for (ULONG done = 0; done < size;) {
    const ULONG n = std::min(kChunk, size - done);
    int produced = 0;
    // The output position follows the bytes produced, not the bytes consumed: with padding on, a
    // decryption holds back its last block until the final call, so the two can differ.
    const int ok = encrypt ? EVP_EncryptUpdate(ctx, out + *written, &produced, in + done, static_cast<int>(n))
                           : EVP_DecryptUpdate(ctx, out + *written, &produced, in + done, static_cast<int>(n));
    if (!ok) return false;
    *written += static_cast<size_t>(produced);
    done += n;
  }
  return true;
}

// Handles one whole message per call. The nonce, tag and additional data come from the padding
// structure, not from the IV arguments of the public call. The output is as long as the input, and
// the tag travels separately through pbTag: written when encrypting, read when decrypting.
NTSTATUS GcmCrypt(bool encrypt, Key& key, PUCHAR in, ULONG cbIn, void* padding, PUCHAR out, ULONG cbOut,
                  ULONG* result, ULONG flags) {
  auto* info = static_cast<BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO*>(padding);
  if (!info || info->cbSize != sizeof *info || info->dwInfoVersion != BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO_VERSION)
    return STATUS_INVALID_PARAMETER;
  // No flag is accepted in this mode, not even BCRYPT_BLOCK_PADDING, since GCM works on any length
  // without padding.
  if (flags || !result || (cbIn && !in)) return STATUS_INVALID_PARAMETER;
  if (!info->pbNonce || info->cbNonce != kGcmNonceLength) return STATUS_INVALID_PARAMETER;
  // The range is the same one the BCRYPT_AUTH_TAG_LENGTH property reports, so a caller that picks
  // its tag length from there passes.
  if (!info->pbTag || info->cbTag < kGcmTagLengths.dwMinLength || info->cbTag > kGcmTagLengths.dwMaxLength)
    return STATUS_INVALID_PARAMETER;
  if (info->cbAuthData && !info->pbAuthData) return STATUS_INVALID_PARAMETER;
  *result = cbIn;
  // No output is a size query, unless there is no data either: then the call
  // only authenticates (GMAC) and the tag is computed or checked.
  if (!out && cbIn) return STATUS_SUCCESS;
  // Chained calls (pbMacContext carrying the state between calls) are not
  // provided; a whole message per call is.
  if (info->dwFlags & (BCRYPT_AUTH_MODE_CHAIN_CALLS_FLAG | BCRYPT_AUTH_MODE_IN_PROGRESS_FLAG))
    return STATUS_NOT_SUPPORTED;
  if (cbOut < cbIn) return STATUS_BUFFER_TOO_SMALL;

  CipherCtx ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return STATUS_NO_MEMORY;
  const EVP_CIPHER* cipher = AesCipher(Mode::kGcm, key.secret.size());
  // Initialised in two steps because the nonce length has to be set after the cipher is chosen but
  // before the nonce is read. The first call therefore passes neither key nor nonce.
  if (!EVP_CipherInit_ex(ctx.get(), cipher, nullptr, nullptr, nullptr, encrypt) ||
      !EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(info->cbNonce), nullptr) ||
      !EVP_CipherInit_ex(ctx.get(), nullptr, nullptr, key.secret.data(), info->pbNonce, encrypt))
    return STATUS_UNSUCCESSFUL;
  if (info->cbAuthData) {
    int ignored = 0;
    // A null output marks the bytes as additional data, which are authenticated but not encrypted.
    // GCM needs them before the first message byte.
    if (!EVP_CipherUpdate(ctx.get(), nullptr, &ignored, info->pbAuthData, static_cast<int>(info->cbAuthData)))
      return STATUS_UNSUCCESSFUL;
  }
  size_t written = 0;
  if (!Update(ctx.get(), encrypt, out, in, cbIn, &written)) return STATUS_UNSUCCESSFUL;
  int tail = 0;
  if (encrypt) {
    // The final call adds no bytes in GCM but completes the tag, so the tag can be fetched only
    // after it.
    if (!EVP_EncryptFinal_ex(ctx.get(), out + written, &tail) ||
        !EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(info->cbTag), info->pbTag))
      return STATUS_UNSUCCESSFUL;
    return STATUS_SUCCESS;
  }
  // The expected tag must be in place before the final call, which does the comparison.
  if (!EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(info->cbTag), info->pbTag))
    return STATUS_UNSUCCESSFUL;
  if (EVP_DecryptFinal_ex(ctx.get(), out + written, &tail) != 1) {
    // Unauthenticated plaintext never reaches the caller.
    if (cbIn) OPENSSL_cleanse(out, cbIn);
    return STATUS_AUTH_TAG_MISMATCH;
  }
  return STATUS_SUCCESS;
}

// Serves CBC and ECB, with or without block padding. A CBC call reads the caller's IV and on
// success stores the next one in the same buffer, so that a long message can be split over several
// calls.
NTSTATUS BlockCrypt(bool encrypt, Key& key, Mode mode, PUCHAR in, ULONG cbIn, PUCHAR iv, ULONG cbIV, PUCHAR out,
                    ULONG cbOut, ULONG* result, ULONG flags) {
  if (!result || (cbIn && !in) || (flags & ~static_cast<ULONG>(BCRYPT_BLOCK_PADDING)))
    return STATUS_INVALID_PARAMETER;
  // This holds for size queries too: a CBC caller has to pass its IV even when out is null. ECB
  // ignores both IV arguments.
  if (mode == Mode::kCbc && (!iv || cbIV != kAesBlockLength)) return STATUS_INVALID_PARAMETER;
  const bool padded = flags & BCRYPT_BLOCK_PADDING;
  // Only a padded encryption may take a partial block. Ciphertext comes in whole blocks, and an
  // unpadded encryption has nothing to fill the gap with.
  if ((!padded || !encrypt) && cbIn % kAesBlockLength) return STATUS_INVALID_BUFFER_SIZE;
  // Padding adds at least one byte, so even an empty message encrypts to one block and empty
  // padded ciphertext cannot occur.
  if (padded && !encrypt && cbIn == 0) return STATUS_INVALID_BUFFER_SIZE;
  ULONG needed = cbIn;
  if (padded && encrypt) {
    // Keeps the rounding below within 32 bits. For 0xFFFFFFF0 bytes the next block boundary would
    // be 2^32, which wraps to 0.
    if (cbIn > std::numeric_limits<ULONG>::max() - kAesBlockLength) return STATUS_INVALID_BUFFER_SIZE;
    // Rounds up to the next boundary, with a full extra block when the input already ends on one:
    // 0 and 15 bytes need 16, and 16 bytes need 32.
    needed = (cbIn / kAesBlockLength + 1) * kAesBlockLength;
  }
  *result = needed;  // for padded decryption an upper bound until decrypted
  if (!out) return STATUS_SUCCESS;
  // A padded decryption is let through here, because its real length may be smaller than the
  // bound. Sixteen bytes of ciphertext holding five of text fit a five-byte buffer.
  if (cbOut < needed && !(padded && !encrypt)) return STATUS_BUFFER_TOO_SMALL;

  CipherCtx ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return STATUS_NO_MEMORY;
  if (!EVP_CipherInit_ex(ctx.get(), AesCipher(mode, key.secret.size()), nullptr, key.secret.data(),
                         mode == Mode::kCbc ? iv : nullptr, encrypt))
    return STATUS_UNSUCCESSFUL;
  // OpenSSL pads by default, so an unpadded call has to switch it off, or encryption would append
  // a block and decryption would try to strip one.
  EVP_CIPHER_CTX_set_padding(ctx.get(), padded ? 1 : 0);

  // The next IV of a CBC chain is the last ciphertext block; keep it before
  // an in-place decryption overwrites it.
  uint8_t nextIv[kAesBlockLength] = {};
  // Reading the last block stays within the input: cbIn is not zero and was checked above to be a
  // multiple of the block length.
  if (mode == Mode::kCbc && !encrypt && cbIn) std::memcpy(nextIv, in + cbIn - kAesBlockLength, kAesBlockLength);

  size_t written = 0;
  int tail = 0;
  if (padded && !encrypt) {
    // The plaintext length is known only after the padding is checked.
    SecretBytes plain(cbIn);
    if (!Update(ctx.get(), false, plain.data(), in, cbIn, &written)) return STATUS_UNSUCCESSFUL;
    // Wrong padding shows up only here, and it gets a status of its own. Neither out nor the IV
    // has been touched at this point.
    if (EVP_DecryptFinal_ex(ctx.get(), plain.data() + written, &tail) != 1) return STATUS_DATA_ERROR;
    written += static_cast<size_t>(tail);
    *result = static_cast<ULONG>(written);
    // The result now holds the exact length. As the IV is still unchanged, the caller can repeat
    // the call with a larger buffer.
    if (cbOut < written) return STATUS_BUFFER_TOO_SMALL;
    std::memcpy(out, plain.data(), written);
  } else {
    if (!Update(ctx.get(), encrypt, out, in, cbIn, &written)) return STATUS_UNSUCCESSFUL;
    if (!EVP_CipherFinal_ex(ctx.get(), out + written, &tail)) return STATUS_UNSUCCESSFUL;
    written += static_cast<size_t>(tail);
    *result = static_cast<ULONG>(written);
  }
  if (mode == Mode::kCbc && written) {
    // In encryption the last ciphertext block is the end of what was just written, added padding
    // included, so it can be taken from out.
    if (encrypt) std::memcpy(iv, out + written - kAesBlockLength, kAesBlockLength);
    else if (cbIn) std::memcpy(iv, nextIv, kAesBlockLength);
  }
  return STATUS_SUCCESS;
}

// Names are compared without regard to case. Null means a digest that RsaEncrypt answers with
// STATUS_NOT_SUPPORTED.
const EVP_MD* OaepDigest(LPCWSTR name) {
  const auto id = velwin::WideView(name);
  if (velwin::EqualNoCase(id, BCRYPT_SHA256_ALGORITHM)) return EVP_sha256();
  if (velwin::EqualNoCase(id, BCRYPT_SHA1_ALGORITHM)) return EVP_sha1();
  return nullptr;
}

NTSTATUS RsaEncrypt(Key& key, PUCHAR in, ULONG cbIn, void* padding, PUCHAR out, ULONG cbOut, ULONG* result,
                    ULONG flags) {
  // Tells unknown flags from known but unavailable paddings. BCRYPT_PAD_PKCS1 alone, or no flag at
  // all, gives STATUS_NOT_SUPPORTED; a bit outside the three padding flags gives
  // STATUS_INVALID_PARAMETER.
  if (flags != BCRYPT_PAD_OAEP) return flags & ~static_cast<ULONG>(BCRYPT_PAD_NONE | BCRYPT_PAD_PKCS1 | BCRYPT_PAD_OAEP)
                                       ? STATUS_INVALID_PARAMETER
                                       : STATUS_NOT_SUPPORTED;
  auto* info = static_cast<BCRYPT_OAEP_PADDING_INFO*>(padding);
  if (!info || !info->pszAlgId || !result || (cbIn && !in) || (info->cbLabel && !info->pbLabel))
    return STATUS_INVALID_PARAMETER;
  const EVP_MD* md = OaepDigest(info->pszAlgId);
  if (!md) return STATUS_NOT_SUPPORTED;
  const auto size = static_cast<ULONG>(EVP_PKEY_get_size(key.rsa.get()));
  // OAEP spends two digest lengths and two bytes. With SHA-256 that is 66, so a 2048-bit key of
  // 256 bytes takes at most 190 bytes of message; with SHA-1 it is 42, which leaves 214.
  const auto overhead = static_cast<ULONG>(2 * EVP_MD_get_size(md) + 2);
  // The first test protects the unsigned subtraction in the second, which would wrap for a key
  // smaller than the overhead.
  if (size < overhead || cbIn > size - overhead) return STATUS_INVALID_PARAMETER;
  *result = size;
  if (!out) return STATUS_SUCCESS;
  if (cbOut < size) return STATUS_BUFFER_TOO_SMALL;

  PkeyCtx ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key.rsa.get(), nullptr));
  if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) <= 0 ||
      EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_OAEP_PADDING) <= 0 ||
      EVP_PKEY_CTX_set_rsa_oaep_md(ctx.get(), md) <= 0 || EVP_PKEY_CTX_set_rsa_mgf1_md(ctx.get(), md) <= 0)
    return STATUS_UNSUCCESSFUL;
  if (info->cbLabel) {
    // On success OpenSSL takes ownership of the label and frees it with the context, so it gets a
    // copy made by its own allocator. On failure the copy is still ours to free.
    void* label = OPENSSL_memdup(info->pbLabel, info->cbLabel);
    if (!label) return STATUS_NO_MEMORY;
    if (EVP_PKEY_CTX_set0_rsa_oaep_label(ctx.get(), label, static_cast<int>(info->cbLabel)) <= 0) {
      OPENSSL_free(label);
      return STATUS_UNSUCCESSFUL;
    }
  }
  // Goes in as the room available in out and comes back as the length of the ciphertext.
  size_t written = cbOut;
  if (EVP_PKEY_encrypt(ctx.get(), out, &written, in, cbIn) <= 0) return STATUS_INVALID_PARAMETER;
  *result = static_cast<ULONG>(written);
  return STATUS_SUCCESS;
}

NTSTATUS Crypt(bool encrypt, BCRYPT_KEY_HANDLE hKey, PUCHAR in, ULONG cbIn, void* padding, PUCHAR iv, ULONG cbIV,
               PUCHAR out, ULONG cbOut, ULONG* result, ULONG flags) {
  auto key = Find<Key>(hKey, Kind::kKey);
  if (!key) return STATUS_INVALID_HANDLE;
  if (key->alg == Alg::kRsa) {
    // Only public keys are imported: the private halves stay with the devices.
    if (!encrypt) return STATUS_NOT_SUPPORTED;
    return RsaEncrypt(*key, in, cbIn, padding, out, cbOut, result, flags);
  }
  // Read once, so that the whole call works in one mode even if BCryptSetProperty changes the
  // key's mode meanwhile.
  const Mode mode = key->mode.load();
  if (mode == Mode::kGcm) return GcmCrypt(encrypt, *key, in, cbIn, padding, out, cbOut, result, flags);
  return BlockCrypt(encrypt, *key, mode, in, cbIn, iv, cbIV, out, cbOut, result, flags);
}

// Reads a public RSA key blob: header, exponent, modulus (big-endian).
NTSTATUS ParseRsaPublicBlob(const uint8_t* blob, ULONG size, bool validate, std::unique_ptr<EVP_PKEY, EvpPkeyFree>* key) {
  BCRYPT_RSAKEY_BLOB header;
  if (!blob || size < sizeof header) return STATUS_INVALID_PARAMETER;
  // Copied out because the blob is plain bytes and need not be aligned for the structure.
  std::memcpy(&header, blob, sizeof header);
  if (header.Magic != BCRYPT_RSAPUBLIC_MAGIC) return STATUS_INVALID_PARAMETER;
  if (header.BitLength < kRsaKeyLengths.dwMinLength || header.BitLength > kRsaKeyLengths.dwMaxLength)
    return STATUS_NOT_SUPPORTED;
  // The modulus length must be the bit length rounded up to bytes: 2048 bits need 256 bytes and
  // 2049 bits need 257.
  if (header.cbPublicExp == 0 || header.cbPublicExp > 8 || header.cbModulus != (header.BitLength + 7) / 8)
    return STATUS_INVALID_PARAMETER;
  // Summed in 64 bits so that the lengths from the blob cannot wrap. Bytes after the modulus are
  // tolerated.
  if (uint64_t{sizeof header} + header.cbPublicExp + header.cbModulus > size) return STATUS_INVALID_PARAMETER;
  const uint8_t* exponent = blob + sizeof header;
  const uint8_t* modulus = exponent + header.cbPublicExp;
  Bn e(BN_bin2bn(exponent, static_cast<int>(header.cbPublicExp), nullptr));
  Bn n(BN_bin2bn(modulus, static_cast<int>(header.cbModulus), nullptr));
  if (!e || !n) return STATUS_NO_MEMORY;
  // Even unvalidated, a key must be usable for OAEP: an odd modulus of the
  // stated length and an exponent above 1.
  if (BN_num_bits(n.get()) != static_cast<int>(header.BitLength) || !BN_is_odd(n.get()) || BN_is_zero(e.get()) ||
      BN_is_one(e.get()))
    return STATUS_INVALID_PARAMETER;

  OSSL_PARAM_BLD* build = OSSL_PARAM_BLD_new();
  if (!build) return STATUS_NO_MEMORY;
  OSSL_PARAM* params = nullptr;
  // The builder refers to n and e until the parameters are made, so both must stay alive up to
  // that call. The finished array no longer needs the builder.
  if (OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_N, n.get()) &&
      OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_E, e.get()))
    params = OSSL_PARAM_BLD_to_param(build);
  OSSL_PARAM_BLD_free(build);
  if (!params) return STATUS_NO_MEMORY;
  EVP_PKEY* made = nullptr;
  PkeyCtx ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  const bool ok = ctx && EVP_PKEY_fromdata_init(ctx.get()) > 0 &&
                  EVP_PKEY_fromdata(ctx.get(), &made, EVP_PKEY_PUBLIC_KEY, params) > 0;
  // Freed before the result is looked at, so that success and failure share one release.
  OSSL_PARAM_free(params);
  if (!ok) return STATUS_INVALID_PARAMETER;
  // The key owns the object from here on, and made is only borrowed for the check below. If that
  // check fails, the importing call drops the key together with the object.
  key->reset(made);
  if (validate) {
    PkeyCtx check(EVP_PKEY_CTX_new_from_pkey(nullptr, made, nullptr));
    if (!check || EVP_PKEY_public_check(check.get()) != 1) return STATUS_INVALID_PARAMETER;
  }
  return STATUS_SUCCESS;
}

}  // namespace
}  // namespace velwin::cng

using namespace velwin::cng;

NTSTATUS WINAPI BCryptGenerateSymmetricKey(BCRYPT_ALG_HANDLE hAlgorithm, BCRYPT_KEY_HANDLE* phKey,
                                           PUCHAR pbKeyObject, ULONG cbKeyObject, PUCHAR pbSecret, ULONG cbSecret,
                                           ULONG dwFlags) {
  auto alg = Find<Algorithm>(hAlgorithm, Kind::kAlgorithm);
  if (!alg) return STATUS_INVALID_HANDLE;
  if (alg->alg != Alg::kAes) return STATUS_NOT_SUPPORTED;
  // The algorithm was checked first, so an RSA provider gets STATUS_NOT_SUPPORTED whatever the
  // other arguments are.
  if (!phKey || !pbSecret || dwFlags) return STATUS_INVALID_PARAMETER;
  if (cbSecret != 16 && cbSecret != 24 && cbSecret != 32) return STATUS_INVALID_PARAMETER;
  // The caller's key object memory is only measured, never used: the key lives in the table. A
  // null buffer is accepted whatever its stated size.
  if (pbKeyObject && cbKeyObject < kKeyObjectLength) return STATUS_BUFFER_TOO_SMALL;
  try {
    // The key takes the provider's chaining mode as it is now. Changing the provider later does
    // not affect this key, which has a mode of its own.
    auto key = std::make_shared<Key>(Alg::kAes, alg->mode.load());
    key->secret.Assign(pbSecret, cbSecret);
    *phKey = Objects().Insert(std::move(key));
  } catch (const std::bad_alloc&) {
    return STATUS_NO_MEMORY;
  }
  return STATUS_SUCCESS;
}

NTSTATUS WINAPI BCryptImportKeyPair(BCRYPT_ALG_HANDLE hAlgorithm, BCRYPT_KEY_HANDLE hImportKey, LPCWSTR pszBlobType,
                                    BCRYPT_KEY_HANDLE* phKey, PUCHAR pbInput, ULONG cbInput, ULONG dwFlags) {
  auto alg = Find<Algorithm>(hAlgorithm, Kind::kAlgorithm);
  if (!alg) return STATUS_INVALID_HANDLE;
  if (hImportKey) return STATUS_INVALID_PARAMETER;  // blobs are never wrapped here
  if (!phKey || !pszBlobType || (dwFlags & ~static_cast<ULONG>(BCRYPT_NO_KEY_VALIDATION)))
    return STATUS_INVALID_PARAMETER;
  // The blob type has to match exactly, including case, unlike the algorithm names given when a
  // provider is opened.
  if (alg->alg != Alg::kRsa || velwin::WideView(pszBlobType) != BCRYPT_RSAPUBLIC_BLOB) return STATUS_NOT_SUPPORTED;
  try {
    // The mode only fills the constructor argument: Crypt branches off for RSA before it reads
    // one.
    auto key = std::make_shared<Key>(Alg::kRsa, Mode::kCbc);
    // The flag is inverted here: without BCRYPT_NO_KEY_VALIDATION the full public key check runs.
    // On failure *phKey is left as it was.
    if (NTSTATUS status = ParseRsaPublicBlob(pbInput, cbInput, !(dwFlags & BCRYPT_NO_KEY_VALIDATION), &key->rsa);
        status != STATUS_SUCCESS)
      return status;
    *phKey = Objects().Insert(std::move(key));
  } catch (const std::bad_alloc&) {
    return STATUS_NO_MEMORY;
  }
  return STATUS_SUCCESS;
}

NTSTATUS WINAPI BCryptDestroyKey(BCRYPT_KEY_HANDLE hKey) {
  // The kind is checked first, so that a hash or provider handle passed by mistake is refused and
  // its object stays in the table.
  if (!Find<Key>(hKey, Kind::kKey)) return STATUS_INVALID_HANDLE;
  // The key bytes are wiped when the last reference goes (SecretBytes).
  Objects().Remove(hKey);
  return STATUS_SUCCESS;
}

NTSTATUS WINAPI BCryptEncrypt(BCRYPT_KEY_HANDLE hKey, PUCHAR pbInput, ULONG cbInput, VOID* pPaddingInfo, PUCHAR pbIV,
                              ULONG cbIV, PUCHAR pbOutput, ULONG cbOutput, ULONG* pcbResult, ULONG dwFlags) {
  return Crypt(true, hKey, pbInput, cbInput, pPaddingInfo, pbIV, cbIV, pbOutput, cbOutput, pcbResult, dwFlags);
}

NTSTATUS WINAPI BCryptDecrypt(BCRYPT_KEY_HANDLE hKey, PUCHAR pbInput, ULONG cbInput, VOID* pPaddingInfo, PUCHAR pbIV,
                              ULONG cbIV, PUCHAR pbOutput, ULONG cbOutput, ULONG* pcbResult, ULONG dwFlags) {
  return Crypt(false, hKey, pbInput, cbInput, pPaddingInfo, pbIV, cbIV, pbOutput, cbOutput, pcbResult, dwFlags);
}
