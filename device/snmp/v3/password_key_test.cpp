// Keys made from pass phrases equal Net-SNMP's own for the same phrase,
// protocol and key buffer, refusals included.
#include "v3/password_key.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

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
