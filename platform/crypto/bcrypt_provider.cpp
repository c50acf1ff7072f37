// Algorithm providers, their properties, hashes and the random generator.
#include <openssl/core_names.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "crypto/cng_objects.h"
#include "velwin/utf.h"

namespace velwin::cng {

// Opens algorithm providers, answers and sets properties, computes SHA-256 and HMAC-SHA-256, and
// supplies random bytes. Providers, keys and hashes sit in one table behind Objects(), and a kind
// tag on each object tells the calls which type they have found. A caller opens a provider,
// creates a hash from its handle, feeds it data and finishes it once. Property reads go from
// BCryptGetProperty to a helper for the kind of object, and all their answers end in Answer, which
// keeps the size rules in one place.
HandleTable<Object>& Objects() {
  static auto* table = new HandleTable<Object>;  // lives until exit
  return *table;
}

namespace {

// A property answer: the needed size always, the bytes when they fit.
NTSTATUS Answer(const void* value, ULONG size, PUCHAR out, ULONG capacity, ULONG* result) {
  *result = size;
  if (!out) return STATUS_SUCCESS;
  // The size has been stored already, so a caller whose buffer is too small learns how much to
  // allocate.
  if (capacity < size) return STATUS_BUFFER_TOO_SMALL;
  std::memcpy(out, value, size);
  return STATUS_SUCCESS;
}

NTSTATUS AnswerUlong(ULONG value, PUCHAR out, ULONG capacity, ULONG* result) {
  return Answer(&value, sizeof value, out, capacity, result);
}

// The size counts bytes and includes the terminator: AES gives (3 + 1) * 2 = 8. The text is copied
// into a string first because a view does not promise a terminator behind its last character.
NTSTATUS AnswerText(std::u16string_view text, PUCHAR out, ULONG capacity, ULONG* result) {
  std::u16string value(text);
  return Answer(value.c_str(), static_cast<ULONG>((value.size() + 1) * sizeof(WCHAR)), out, capacity, result);
}

// CBC sits after the switch, so that each path returns a value.
std::u16string_view ModeName(Mode mode) {
  switch (mode) {
    case Mode::kGcm: return BCRYPT_CHAIN_MODE_GCM;
    case Mode::kEcb: return BCRYPT_CHAIN_MODE_ECB;
    case Mode::kCbc: break;
  }
  return BCRYPT_CHAIN_MODE_CBC;
}

// A keyed SHA-256 provider reports the same name as the plain one; the name does not reveal the
// HMAC form.
std::u16string_view AlgName(Alg alg) {
  switch (alg) {
    case Alg::kAes: return BCRYPT_AES_ALGORITHM;
    case Alg::kSha256:
    case Alg::kHmacSha256: return BCRYPT_SHA256_ALGORITHM;
    case Alg::kRsa: return BCRYPT_RSA_ALGORITHM;
    case Alg::kRng: break;
  }
  return BCRYPT_RNG_ALGORITHM;
}

// Property names are compared exactly, including case. Whatever an algorithm does not list falls
// out of the switch to STATUS_NOT_SUPPORTED.
NTSTATUS AlgorithmProperty(const Algorithm& a, std::u16string_view name, PUCHAR out, ULONG cap, ULONG* res) {
  if (name == BCRYPT_ALGORITHM_NAME) return AnswerText(AlgName(a.alg), out, cap, res);
  switch (a.alg) {
    case Alg::kAes: {
      const Mode mode = a.mode.load();
      if (name == BCRYPT_OBJECT_LENGTH) return AnswerUlong(kKeyObjectLength, out, cap, res);
      if (name == BCRYPT_BLOCK_LENGTH) return AnswerUlong(kAesBlockLength, out, cap, res);
      if (name == BCRYPT_CHAINING_MODE) return AnswerText(ModeName(mode), out, cap, res);
      if (name == BCRYPT_KEY_LENGTHS) return Answer(&kAesKeyLengths, sizeof kAesKeyLengths, out, cap, res);
      // Tag lengths exist only while the provider is in GCM mode, so a caller has to set the
      // chaining mode before it asks for them.
      if (name == BCRYPT_AUTH_TAG_LENGTH && mode == Mode::kGcm)
        return Answer(&kGcmTagLengths, sizeof kGcmTagLengths, out, cap, res);
      break;
    }
    case Alg::kSha256:
    case Alg::kHmacSha256:
      if (name == BCRYPT_OBJECT_LENGTH) return AnswerUlong(kHashObjectLength, out, cap, res);
      if (name == BCRYPT_HASH_LENGTH) return AnswerUlong(kSha256Length, out, cap, res);
      if (name == BCRYPT_HASH_BLOCK_LENGTH) return AnswerUlong(kSha256BlockLength, out, cap, res);
      break;
    case Alg::kRsa:
      if (name == BCRYPT_KEY_LENGTHS) return Answer(&kRsaKeyLengths, sizeof kRsaKeyLengths, out, cap, res);
      break;
    case Alg::kRng:
      break;
  }
  return STATUS_NOT_SUPPORTED;
}

NTSTATUS KeyProperty(const Key& k, std::u16string_view name, PUCHAR out, ULONG cap, ULONG* res) {
  if (name == BCRYPT_ALGORITHM_NAME) return AnswerText(AlgName(k.alg), out, cap, res);
  if (k.alg == Alg::kAes) {
    const Mode mode = k.mode.load();
    // Lengths are reported in bits, while the secret is stored in bytes: 16 bytes answer 128.
    const auto bits = static_cast<ULONG>(k.secret.size() * 8);
    if (name == BCRYPT_KEY_LENGTH || name == BCRYPT_KEY_STRENGTH) return AnswerUlong(bits, out, cap, res);
    if (name == BCRYPT_BLOCK_LENGTH) return AnswerUlong(kAesBlockLength, out, cap, res);
    if (name == BCRYPT_CHAINING_MODE) return AnswerText(ModeName(mode), out, cap, res);
    if (name == BCRYPT_AUTH_TAG_LENGTH && mode == Mode::kGcm)
      return Answer(&kGcmTagLengths, sizeof kGcmTagLengths, out, cap, res);
  } else if (k.alg == Alg::kRsa) {
    const auto bits = static_cast<ULONG>(EVP_PKEY_get_bits(k.rsa.get()));
    if (name == BCRYPT_KEY_LENGTH || name == BCRYPT_KEY_STRENGTH) return AnswerUlong(bits, out, cap, res);
  }
  return STATUS_NOT_SUPPORTED;
}

NTSTATUS HashProperty(const Hash& h, std::u16string_view name, PUCHAR out, ULONG cap, ULONG* res) {
  if (name == BCRYPT_ALGORITHM_NAME) return AnswerText(AlgName(h.alg), out, cap, res);
  if (name == BCRYPT_HASH_LENGTH) return AnswerUlong(kSha256Length, out, cap, res);
  if (name == BCRYPT_HASH_BLOCK_LENGTH) return AnswerUlong(kSha256BlockLength, out, cap, res);
  return STATUS_NOT_SUPPORTED;
}

// A chaining-mode value: UTF-16 text, its size in bytes with or without the
// terminator.
bool ParseMode(PUCHAR input, ULONG size, Mode* mode) {
  // Room for one character is the least that is accepted. An odd trailing byte is dropped by the
  // division below.
  if (!input || size < sizeof(WCHAR)) return false;
  std::u16string text(size / sizeof(WCHAR), u'\0');
  // Copied rather than read in place, because the input is a byte pointer and may not be aligned
  // for 16-bit characters.
  std::memcpy(text.data(), input, text.size() * sizeof(WCHAR));
  // Cuts the text at its first zero, which makes both ways of counting equal. ChainingModeGCM has
  // 15 characters: 30 bytes give 15 at once, and 32 bytes give 16, of which the terminator is cut
  // off.
  text.resize(std::u16string_view(text.c_str()).size());
  if (text == BCRYPT_CHAIN_MODE_GCM) *mode = Mode::kGcm;
  else if (text == BCRYPT_CHAIN_MODE_CBC) *mode = Mode::kCbc;
  else if (text == BCRYPT_CHAIN_MODE_ECB) *mode = Mode::kEcb;
  else return false;
  return true;
}

}  // namespace
}  // namespace velwin::cng

using namespace velwin::cng;

NTSTATUS WINAPI BCryptOpenAlgorithmProvider(BCRYPT_ALG_HANDLE* phAlgorithm, LPCWSTR pszAlgId,
                                            LPCWSTR pszImplementation, ULONG dwFlags) {
  if (!phAlgorithm || !pszAlgId) return STATUS_INVALID_PARAMETER;
  if (dwFlags & ~static_cast<ULONG>(BCRYPT_ALG_HANDLE_HMAC_FLAG)) return STATUS_INVALID_PARAMETER;
  // A null implementation means the default. The only name accepted is that of the Microsoft
  // primitive provider, without regard to case.
  if (pszImplementation && !velwin::EqualNoCase(velwin::WideView(pszImplementation), MS_PRIMITIVE_PROVIDER))
    return STATUS_NOT_FOUND;
  const bool hmac = dwFlags & BCRYPT_ALG_HANDLE_HMAC_FLAG;
  const auto id = velwin::WideView(pszAlgId);
  Alg alg;
  // The HMAC flag is settled here, once: it becomes part of the algorithm value, and
  // BCryptCreateHash later chooses the digest or the MAC from that value alone.
  if (velwin::EqualNoCase(id, BCRYPT_SHA256_ALGORITHM)) alg = hmac ? Alg::kHmacSha256 : Alg::kSha256;
  else if (hmac) return STATUS_NOT_FOUND;  // only hash algorithms come in a keyed form
  else if (velwin::EqualNoCase(id, BCRYPT_AES_ALGORITHM)) alg = Alg::kAes;
  else if (velwin::EqualNoCase(id, BCRYPT_RSA_ALGORITHM)) alg = Alg::kRsa;
  else if (velwin::EqualNoCase(id, BCRYPT_RNG_ALGORITHM)) alg = Alg::kRng;
  else return STATUS_NOT_FOUND;
  try {
    *phAlgorithm = Objects().Insert(std::make_shared<Algorithm>(alg));
  } catch (const std::bad_alloc&) {
    return STATUS_NO_MEMORY;
  }
  return STATUS_SUCCESS;
}

NTSTATUS WINAPI BCryptCloseAlgorithmProvider(BCRYPT_ALG_HANDLE hAlgorithm, ULONG dwFlags) {
  if (!Find<Algorithm>(hAlgorithm, Kind::kAlgorithm)) return STATUS_INVALID_HANDLE;
  if (dwFlags) return STATUS_INVALID_PARAMETER;
  // Keys and hashes already made from this provider go on working, because they carry their own
  // algorithm, mode and state.
  Objects().Remove(hAlgorithm);
  return STATUS_SUCCESS;
}

NTSTATUS WINAPI BCryptGetProperty(BCRYPT_HANDLE hObject, LPCWSTR pszProperty, PUCHAR pbOutput, ULONG cbOutput,
                                  ULONG* pcbResult, ULONG dwFlags) {
  // Looked up without a kind, since this call serves providers, keys and hashes alike.
  auto object = Objects().Find(hObject);
  if (!object) return STATUS_INVALID_HANDLE;
  if (!pszProperty || !pcbResult || dwFlags) return STATUS_INVALID_PARAMETER;
  const auto name = velwin::WideView(pszProperty);
  // The kind tag is what makes the casts below valid; a new kind of object needs its own case
  // here.
  switch (object->kind) {
    case Kind::kAlgorithm:
      return AlgorithmProperty(static_cast<Algorithm&>(*object), name, pbOutput, cbOutput, pcbResult);
    case Kind::kKey:
      return KeyProperty(static_cast<Key&>(*object), name, pbOutput, cbOutput, pcbResult);
    case Kind::kHash:
      return HashProperty(static_cast<Hash&>(*object), name, pbOutput, cbOutput, pcbResult);
  }
  return STATUS_INVALID_HANDLE;
}

NTSTATUS WINAPI BCryptSetProperty(BCRYPT_HANDLE hObject, LPCWSTR pszProperty, PUCHAR pbInput, ULONG cbInput,
                                  ULONG dwFlags) {
  auto object = Objects().Find(hObject);
  if (!object) return STATUS_INVALID_HANDLE;
  if (!pszProperty || dwFlags) return STATUS_INVALID_PARAMETER;
  // The chaining mode is the only property that can be set, and only on an AES provider or key.
  if (velwin::WideView(pszProperty) != BCRYPT_CHAINING_MODE || object->alg != Alg::kAes ||
      object->kind == Kind::kHash)
    return STATUS_NOT_SUPPORTED;
  Mode mode;
  if (!pbInput) return STATUS_INVALID_PARAMETER;
  // The mode is parsed completely before it is stored, so an unknown name leaves the object as it
  // was.
  if (!ParseMode(pbInput, cbInput, &mode)) return STATUS_NOT_SUPPORTED;
  // On a provider the new mode applies to keys generated afterwards; on a key it applies to that
  // key's next encryption or decryption.
  if (object->kind == Kind::kAlgorithm) static_cast<Algorithm&>(*object).mode = mode;
  else static_cast<Key&>(*object).mode = mode;
  return STATUS_SUCCESS;
}

// ---- Hashes ----

NTSTATUS WINAPI BCryptCreateHash(BCRYPT_ALG_HANDLE hAlgorithm, BCRYPT_HASH_HANDLE* phHash, PUCHAR pbHashObject,
                                 ULONG cbHashObject, PUCHAR pbSecret, ULONG cbSecret, ULONG dwFlags) {
  auto alg = Find<Algorithm>(hAlgorithm, Kind::kAlgorithm);
  if (!alg) return STATUS_INVALID_HANDLE;
  if (alg->alg != Alg::kSha256 && alg->alg != Alg::kHmacSha256) return STATUS_NOT_SUPPORTED;
  if (!phHash || dwFlags || (cbSecret && !pbSecret)) return STATUS_INVALID_PARAMETER;
  // As with keys, the caller's object memory is checked for size but not used.
  if (pbHashObject && cbHashObject < kHashObjectLength) return STATUS_BUFFER_TOO_SMALL;
  try {
    auto hash = std::make_shared<Hash>(alg->alg);
    // Exactly one of md and mac is set, and the later calls choose their path by whether md is
    // null.
    if (alg->alg == Alg::kSha256) {
      hash->md.reset(EVP_MD_CTX_new());
      if (!hash->md || !EVP_DigestInit_ex(hash->md.get(), EVP_sha256(), nullptr)) return STATUS_NO_MEMORY;
    } else {
      EVP_MAC* mac = EVP_MAC_fetch(nullptr, OSSL_MAC_NAME_HMAC, nullptr);
      if (!mac) return STATUS_NOT_SUPPORTED;
      hash->mac.reset(EVP_MAC_CTX_new(mac));
      // The MAC context holds its own reference to the algorithm, so ours can be released at once,
      // even if the context could not be made.
      EVP_MAC_free(mac);
      char digest[] = OSSL_DIGEST_NAME_SHA2_256;
      // A length of 0 makes OpenSSL measure the string itself. The name is kept in a local array
      // because the function takes a non-const pointer.
      const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                   OSSL_PARAM_construct_end()};
      // An empty secret is a valid HMAC key; OpenSSL wants a non-null pointer
      // to tell it from "keep the previous key".
      static const unsigned char kEmpty = 0;
      if (!hash->mac || !EVP_MAC_init(hash->mac.get(), cbSecret ? pbSecret : &kEmpty, cbSecret, params))
        return STATUS_NO_MEMORY;
    }
    *phHash = Objects().Insert(std::move(hash));
  } catch (const std::bad_alloc&) {
    return STATUS_NO_MEMORY;
  }
  return STATUS_SUCCESS;
}

NTSTATUS WINAPI BCryptHashData(BCRYPT_HASH_HANDLE hHash, PUCHAR pbInput, ULONG cbInput, ULONG dwFlags) {
  auto hash = Find<Hash>(hHash, Kind::kHash);
  if (!hash) return STATUS_INVALID_HANDLE;
  if (dwFlags || (cbInput && !pbInput)) return STATUS_INVALID_PARAMETER;
  // Keeps updates and the finish on one hash apart, as the OpenSSL contexts must not be used by
  // two threads at once. The finished flag is read under the same lock.
  std::lock_guard lock(hash->mutex);
  if (hash->finished) return STATUS_INVALID_HANDLE;  // a finished hash takes no more data
  // Empty input is accepted, with a null pointer too, but only after the finished check: a
  // finished hash refuses even this.
  if (!cbInput) return STATUS_SUCCESS;
  const int ok = hash->md ? EVP_DigestUpdate(hash->md.get(), pbInput, cbInput)
                          : EVP_MAC_update(hash->mac.get(), pbInput, cbInput);
  return ok ? STATUS_SUCCESS : STATUS_UNSUCCESSFUL;
}

NTSTATUS WINAPI BCryptFinishHash(BCRYPT_HASH_HANDLE hHash, PUCHAR pbOutput, ULONG cbOutput, ULONG dwFlags) {
  auto hash = Find<Hash>(hHash, Kind::kHash);
  if (!hash) return STATUS_INVALID_HANDLE;
  // The buffer must be exactly 32 bytes, neither shorter nor longer; there is no truncated digest
  // and no size query.
  if (!pbOutput || dwFlags || cbOutput != kSha256Length) return STATUS_INVALID_PARAMETER;
  std::lock_guard lock(hash->mutex);
  if (hash->finished) return STATUS_INVALID_HANDLE;
  // Set before the final call, so that a failure there ends the hash too and a half-finished
  // context is not used again.
  hash->finished = true;
  unsigned int mdLength = 0;
  size_t macLength = 0;
  const int ok = hash->md ? EVP_DigestFinal_ex(hash->md.get(), pbOutput, &mdLength)
                          : EVP_MAC_final(hash->mac.get(), pbOutput, &macLength, cbOutput);
  return ok ? STATUS_SUCCESS : STATUS_UNSUCCESSFUL;
}

NTSTATUS WINAPI BCryptDestroyHash(BCRYPT_HASH_HANDLE hHash) {
  if (!Find<Hash>(hHash, Kind::kHash)) return STATUS_INVALID_HANDLE;
  Objects().Remove(hHash);
  return STATUS_SUCCESS;
}

// ---- Random numbers ----

NTSTATUS WINAPI BCryptGenRandom(BCRYPT_ALG_HANDLE hAlgorithm, PUCHAR pbBuffer, ULONG cbBuffer, ULONG dwFlags) {
  if (dwFlags & ~static_cast<ULONG>(BCRYPT_USE_SYSTEM_PREFERRED_RNG)) return STATUS_INVALID_PARAMETER;
  // There are two ways to ask: the system generator with a null handle, or a provider opened for
  // random numbers without the flag. Mixing the two is refused.
  if (dwFlags & BCRYPT_USE_SYSTEM_PREFERRED_RNG) {
    if (hAlgorithm) return STATUS_INVALID_PARAMETER;
  } else {
    auto alg = Find<Algorithm>(hAlgorithm, Kind::kAlgorithm);
    if (!alg || alg->alg != Alg::kRng) return STATUS_INVALID_HANDLE;
  }
  // Asking for nothing succeeds even with a null buffer, but only once the handle and flags have
  // passed.
  if (!cbBuffer) return STATUS_SUCCESS;
  if (!pbBuffer) return STATUS_INVALID_PARAMETER;
  constexpr ULONG kChunk = 1u << 30;
  for (ULONG done = 0; done < cbBuffer;) {
    // RAND_bytes takes an int, so large requests are split: 3 GiB becomes three calls of 2^30
    // bytes. The step never exceeds what is left, so done ends exactly at cbBuffer.
    const ULONG n = std::min(kChunk, cbBuffer - done);
    // A failure in a later chunk leaves the earlier ones filled, so the buffer counts only when
    // the call succeeds.
    if (RAND_bytes(pbBuffer + done, static_cast<int>(n)) != 1) return STATUS_UNSUCCESSFUL;
    done += n;
  }
  return STATUS_SUCCESS;
}
