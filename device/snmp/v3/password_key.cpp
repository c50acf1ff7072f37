#include "v3/password_key.h"

#include <openssl/evp.h>

#include <memory>

namespace {

constexpr size_t kExpandedLength = 1048576;  // bytes of pass phrase hashed
constexpr size_t kLongestPhrase = 1024;      // longer ones go to the library

const EVP_MD* DigestOf(const oid* hash, size_t hash_length) {
  if (snmp_oid_compare(hash, hash_length, usmHMACMD5AuthProtocol, USM_AUTH_PROTO_MD5_LEN) == 0)
    return EVP_md5();
  if (snmp_oid_compare(hash, hash_length, usmHMACSHA1AuthProtocol, USM_AUTH_PROTO_SHA_LEN) == 0)
    return EVP_sha1();
  return nullptr;
}

struct ContextFree {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

}  // namespace

bool PmcV3HashesItself(const oid* hash, size_t hash_length, size_t pass_length, size_t key_length) {
  return hash && DigestOf(hash, hash_length) && pass_length >= USM_LENGTH_P_MIN && pass_length <= kLongestPhrase &&
         key_length >= USM_AUTH_KU_LEN;
}

int PmcV3GenerateKu(const oid* hash, size_t hash_length, const u_char* pass, size_t pass_length, u_char* key,
                    size_t* key_length) {
  // The library checks and reports what this path does not take.
  if (!pass || !key || !key_length || !PmcV3HashesItself(hash, hash_length, pass_length, *key_length))
    return generate_Ku(hash, static_cast<u_int>(hash_length), pass, pass_length, key, key_length);
  const EVP_MD* md = DigestOf(hash, hash_length);
  // The library hashes the repeated phrase 64 bytes at a time; a piece of
  // 64 phrases gives the digest the same bytes in 64 times fewer calls.
  const PmcMd5Repeats piece(pass, pass_length);
  std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
  unsigned int length = 0;
  bool ok = context && EVP_DigestInit_ex(context.get(), md, nullptr) == 1;
  for (size_t left = kExpandedLength; ok && left > 0;) {
    const size_t n = left < piece.size() ? left : piece.size();
    ok = EVP_DigestUpdate(context.get(), piece.data(), n) == 1;
    left -= n;
  }
  ok = ok && EVP_DigestFinal_ex(context.get(), key, &length) == 1;
  if (!ok) return SNMPERR_GENERR;
  *key_length = length;
  return SNMPERR_SUCCESS;
}

PmcV3KeyPair::PmcV3KeyPair(const u_char* pass_a, size_t a_length, const u_char* pass_b, size_t b_length)
    : a_(pass_a, a_length), b_(pass_b, b_length) {}

std::unique_ptr<PmcV3KeyPair> PmcV3KeyPair::Prepare(const oid* hash, size_t hash_length, const u_char* pass_a,
                                                    size_t a_length, const u_char* pass_b, size_t b_length) {
  if (!pass_a || !pass_b || !PmcV3HashesItself(hash, hash_length, a_length, USM_AUTH_KU_LEN) ||
      !PmcV3HashesItself(hash, hash_length, b_length, USM_AUTH_KU_LEN) || DigestOf(hash, hash_length) != EVP_md5())
    return nullptr;
  return std::make_unique<PmcV3KeyPair>(pass_a, a_length, pass_b, b_length);
}

void PmcV3KeyPair::Make(u_char* key_a, u_char* key_b) const noexcept {
  PmcMd5OfRepeatedPair(a_, b_, kExpandedLength, key_a, key_b);
}

bool PmcV3GenerateKuPair(const oid* hash, size_t hash_length, const u_char* pass_a, size_t a_length, u_char* key_a,
                         size_t* key_a_length, const u_char* pass_b, size_t b_length, u_char* key_b,
                         size_t* key_b_length) {
  if (!key_a || !key_a_length || !key_b || !key_b_length || *key_a_length < USM_AUTH_KU_LEN ||
      *key_b_length < USM_AUTH_KU_LEN)
    return false;
  const std::unique_ptr<PmcV3KeyPair> pair = PmcV3KeyPair::Prepare(hash, hash_length, pass_a, a_length, pass_b, b_length);
  if (!pair) return false;
  pair->Make(key_a, key_b);
  *key_a_length = kPmcMd5Length;
  *key_b_length = kPmcMd5Length;
  return true;
}
