// Keys made from pass phrases equal Net-SNMP's own for the same phrase,
// protocol and key buffer, refusals included.
#include "v3/password_key.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>
#include <vector>

#include "v3/md5_pair.h"

namespace {

struct Result {
  int status;
  size_t length;
  std::vector<u_char> key;
};

template <typename Generate>
Result KeyOf(Generate generate, const oid* hash, size_t hash_length, const std::string& phrase, size_t buffer) {
  Result r{0, buffer, std::vector<u_char>(buffer, 0xA5)};
  r.status = generate(hash, hash_length, reinterpret_cast<const u_char*>(phrase.data()), phrase.size(), r.key.data(),
                      &r.length);
  if (r.status == SNMPERR_SUCCESS) r.key.resize(r.length);
  return r;
}

TEST(PasswordKey, EqualsTheLibrarysKeyForEveryPhraseLengthAndProtocol) {
  std::mt19937 random(7);
  const size_t lengths[] = {0, 1, 7, 8, 9, 20, 63, 64, 65, 127, 200, 1024, 1025};
  struct Protocol {
    const oid* hash;
    size_t length;
  };
  const Protocol protocols[] = {{usmHMACMD5AuthProtocol, USM_AUTH_PROTO_MD5_LEN},
                                {usmHMACSHA1AuthProtocol, USM_AUTH_PROTO_SHA_LEN},
                                {usmNoAuthProtocol, OID_LENGTH(usmNoAuthProtocol)}};
  for (const Protocol& p : protocols) {
    for (size_t n : lengths) {
      std::string phrase(n, '\0');
      for (char& c : phrase) c = char(1 + random() % 255);
      for (size_t buffer : {size_t(20), size_t(USM_AUTH_KU_LEN), size_t(USM_AUTH_KU_LEN + 8)}) {
        SCOPED_TRACE("phrase of " + std::to_string(n) + ", buffer of " + std::to_string(buffer) + ", protocol " +
                     std::to_string(p.hash[p.length - 1]));
        const Result ours = KeyOf(PmcV3GenerateKu, p.hash, p.length, phrase, buffer);
        const Result library = KeyOf(
            [](const oid* h, size_t hl, const u_char* pass, size_t pl, u_char* key, size_t* kl) {
              return generate_Ku(h, static_cast<u_int>(hl), pass, pl, key, kl);
            },
            p.hash, p.length, phrase, buffer);
        EXPECT_EQ(ours.status, library.status);
        if (library.status != SNMPERR_SUCCESS) continue;
        EXPECT_EQ(ours.length, library.length);
        EXPECT_EQ(ours.key, library.key);
      }
    }
  }
}

std::string RandomPhrase(std::mt19937& random, size_t n) {
  std::string phrase(n, '\0');
  for (char& c : phrase) c = char(1 + random() % 255);
  return phrase;
}

Result LibraryKey(const oid* hash, size_t hash_length, const std::string& phrase) {
  return KeyOf(
      [](const oid* h, size_t hl, const u_char* pass, size_t pl, u_char* key, size_t* kl) {
        return generate_Ku(h, static_cast<u_int>(hl), pass, pl, key, kl);
      },
      hash, hash_length, phrase, USM_AUTH_KU_LEN);
}

// Two keys made side by side equal the library's, one by one, whatever the
// two phrases' lengths; what that path does not take is left untouched.
TEST(PasswordKey, PairEqualsTheLibrarysKeysAndRefusesWhatItDoesNotTake) {
  std::mt19937 random(11);
  const std::pair<size_t, size_t> lengths[] = {{8, 8},   {8, 9},    {9, 20},   {20, 20},   {63, 64},
                                               {64, 65}, {65, 127}, {200, 13}, {1024, 8}, {10, 1024}};
  for (const auto& [na, nb] : lengths) {
    SCOPED_TRACE("phrases of " + std::to_string(na) + " and " + std::to_string(nb));
    const std::string a = RandomPhrase(random, na), b = RandomPhrase(random, nb);
    std::vector<u_char> key_a(USM_AUTH_KU_LEN, 0xA5), key_b(USM_PRIV_KU_LEN, 0xA5);
    size_t la = key_a.size(), lb = key_b.size();
    ASSERT_TRUE(PmcV3GenerateKuPair(usmHMACMD5AuthProtocol, USM_AUTH_PROTO_MD5_LEN,
                                    reinterpret_cast<const u_char*>(a.data()), a.size(), key_a.data(), &la,
                                    reinterpret_cast<const u_char*>(b.data()), b.size(), key_b.data(), &lb));
    key_a.resize(la);
    key_b.resize(lb);
    const Result library_a = LibraryKey(usmHMACMD5AuthProtocol, USM_AUTH_PROTO_MD5_LEN, a);
    const Result library_b = LibraryKey(usmHMACMD5AuthProtocol, USM_AUTH_PROTO_MD5_LEN, b);
    ASSERT_EQ(library_a.status, SNMPERR_SUCCESS);
    ASSERT_EQ(library_b.status, SNMPERR_SUCCESS);
    EXPECT_EQ(key_a, library_a.key);
    EXPECT_EQ(key_b, library_b.key);
  }

  // SHA-1, a phrase under eight bytes or over the long limit, a key buffer
  // too small: not this path's, and nothing is written.
  struct Refused {
    const oid* hash;
    size_t hash_length;
    size_t na, nb, buffer;
  };
  const Refused refused[] = {{usmHMACSHA1AuthProtocol, USM_AUTH_PROTO_SHA_LEN, 10, 10, USM_AUTH_KU_LEN},
                             {usmHMACMD5AuthProtocol, USM_AUTH_PROTO_MD5_LEN, 7, 10, USM_AUTH_KU_LEN},
                             {usmHMACMD5AuthProtocol, USM_AUTH_PROTO_MD5_LEN, 10, 1025, USM_AUTH_KU_LEN},
                             {usmHMACMD5AuthProtocol, USM_AUTH_PROTO_MD5_LEN, 10, 10, 20}};
  for (const Refused& r : refused) {
    const std::string a = RandomPhrase(random, r.na), b = RandomPhrase(random, r.nb);
    std::vector<u_char> key_a(USM_AUTH_KU_LEN, 0xA5), key_b(USM_AUTH_KU_LEN, 0xA5);
    size_t la = r.buffer, lb = USM_AUTH_KU_LEN;
    EXPECT_FALSE(PmcV3GenerateKuPair(r.hash, r.hash_length, reinterpret_cast<const u_char*>(a.data()), a.size(),
                                     key_a.data(), &la, reinterpret_cast<const u_char*>(b.data()), b.size(),
                                     key_b.data(), &lb));
    EXPECT_EQ(la, r.buffer);
    EXPECT_EQ(lb, size_t(USM_AUTH_KU_LEN));
    EXPECT_EQ(key_a, std::vector<u_char>(USM_AUTH_KU_LEN, 0xA5));
    EXPECT_EQ(key_b, std::vector<u_char>(USM_AUTH_KU_LEN, 0xA5));
  }
}

// The side-by-side digests equal OpenSSL's MD5 of the repeated patterns,
// also where the stream ends inside a block and the padding takes one or
// two blocks.
TEST(Md5Pair, EqualsOpenSslForEveryEndOfTheStream) {
  std::mt19937 random(3);
  for (size_t length : {0, 1, 55, 56, 63, 64, 65, 119, 120, 128, 1000, 4099}) {
    for (const auto& [na, nb] : {std::pair<size_t, size_t>{1, 3}, {7, 64}, {130, 5}}) {
      SCOPED_TRACE("stream of " + std::to_string(length) + ", patterns of " + std::to_string(na) + " and " +
                   std::to_string(nb));
      const std::string a = RandomPhrase(random, na), b = RandomPhrase(random, nb);
      uint8_t da[kPmcMd5Length], db[kPmcMd5Length];
      PmcMd5OfRepeatedPair(PmcMd5Repeats(reinterpret_cast<const uint8_t*>(a.data()), na),
                           PmcMd5Repeats(reinterpret_cast<const uint8_t*>(b.data()), nb), length, da, db);
      for (const auto& [pattern, digest] : {std::pair<const std::string&, const uint8_t*>{a, da}, {b, db}}) {
        std::string stream;
        while (stream.size() < length) stream += pattern;
        stream.resize(length);
        unsigned char expected[EVP_MAX_MD_SIZE];
        unsigned int n = 0;
        ASSERT_EQ(EVP_Digest(stream.data(), stream.size(), expected, &n, EVP_md5(), nullptr), 1);
        EXPECT_EQ(std::vector<uint8_t>(digest, digest + kPmcMd5Length), std::vector<uint8_t>(expected, expected + n));
      }
    }
  }
}

// The key of the RFC's example phrase, "maplesyrup" (RFC 3414, A.3.1 and
// A.3.2, before localisation).
TEST(PasswordKey, TheStandardsExamplePhrase) {
  const std::string phrase = "maplesyrup";
  const Result md5 = KeyOf(PmcV3GenerateKu, usmHMACMD5AuthProtocol, USM_AUTH_PROTO_MD5_LEN, phrase, USM_AUTH_KU_LEN);
  ASSERT_EQ(md5.status, SNMPERR_SUCCESS);
  const std::vector<u_char> md5Key = {0x9f, 0xaf, 0x32, 0x83, 0x88, 0x4e, 0x92, 0x83,
                                      0x4e, 0xbc, 0x98, 0x47, 0xd8, 0xed, 0xd9, 0x63};
  EXPECT_EQ(md5.key, md5Key);
  const Result sha = KeyOf(PmcV3GenerateKu, usmHMACSHA1AuthProtocol, USM_AUTH_PROTO_SHA_LEN, phrase, USM_AUTH_KU_LEN);
  ASSERT_EQ(sha.status, SNMPERR_SUCCESS);
  const std::vector<u_char> shaKey = {0x9f, 0xb5, 0xcc, 0x03, 0x81, 0x49, 0x7b, 0x37, 0x93, 0x52,
                                      0x89, 0x39, 0xff, 0x78, 0x8d, 0x5d, 0x79, 0x14, 0x52, 0x11};
  EXPECT_EQ(sha.key, shaKey);
}

}  // namespace
