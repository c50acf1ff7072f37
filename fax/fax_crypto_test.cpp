// Sealed fax values opened as the device opens them: the derivation key
// unwrapped by openssl with the private half of the test key installed as
// the device key, the content key and the value recovered with OpenSSL.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "fax_crypto.h"
#include "jobheader/testing/test_keys.h"
#include "description/text/string_convert.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"

namespace {

using fax::FaxJobKeyMaterial;

std::vector<uint8_t> FromBase64(const std::string& text) {
  std::vector<uint8_t> out(text.size() / 4 * 3 + 3);
  const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  if (n < 0) return {};
  size_t padding = 0;
  for (size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) ++padding;
  out.resize(static_cast<size_t>(n) - padding);
  return out;
}

uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// The device's side: openssl unwraps the derivation key.
std::vector<uint8_t> Unwrap(const velwin::testing::TempRoot& root, const uint8_t* wrapped) {
  const auto in = root.path() / "wrapped.bin";
  const auto out = root.path() / "key.bin";
  std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(wrapped), 256);
  const std::string command = "openssl pkeyutl -decrypt -inkey " + std::string(VEL_FAX_TESTDATA) +
                              "/device_test_key.pem -pkeyopt rsa_padding_mode:oaep -pkeyopt rsa_oaep_md:sha256 "
                              "-pkeyopt rsa_mgf1_md:sha256 -in " + in.string() + " -out " + out.string() + " 2>&1";
  if (std::system(command.c_str()) != 0) return {};
  std::ifstream file(out, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

// The value of an envelope under its unwrapped derivation key.
std::string OpenWith(const std::vector<uint8_t>& key, const std::vector<uint8_t>& envelope) {
  if (key.size() != 32) return "unwrap failed";
  uint8_t content[32];
  unsigned int length = 0;
  HMAC(EVP_sha256(), key.data(), 32, &envelope[48], 32, content, &length);
  const size_t n = Le32(&envelope[2]);
  std::vector<uint8_t> plain(n + 16);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int out = 0, total = 0;
  bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, 12, nullptr) == 1 &&
            EVP_DecryptInit_ex(ctx, nullptr, nullptr, content, &envelope[336]) == 1 &&
            EVP_DecryptUpdate(ctx, plain.data(), &out, &envelope[364], static_cast<int>(n)) == 1;
  total = out;
  ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, 16, const_cast<uint8_t*>(&envelope[348])) == 1 &&
       EVP_DecryptFinal_ex(ctx, plain.data() + total, &out) == 1;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) return "tag refused";
  return std::string(plain.begin(), plain.begin() + total);
}

std::string Open(const velwin::testing::TempRoot& root, const std::vector<uint8_t>& envelope) {
  return OpenWith(Unwrap(root, &envelope[80]), envelope);
}

// Installs the public half of a test key as the machine's device key.
bool InstallDeviceKey(const Qvpf::testing::TestKeys& keys) {
  const auto blob = keys.PublicBlob();
  return velwin::SetMachineSetting(fax::kFaxDeviceKeySetting, Qvpf::BytesToHex(blob.data(), blob.size()));
}

std::vector<uint8_t> Sha256(const uint8_t* data, size_t size) {
  std::vector<uint8_t> digest(32);
  unsigned int length = 0;
  EVP_Digest(data, size, digest.data(), &length, EVP_sha256(), nullptr);
  return digest;
}

class FaxCryptoTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InstallDeviceKey(Qvpf::testing::TestKeys(std::string(VEL_FAX_TESTDATA) + "/device_test_key.pem")));
    ASSERT_EQ(fax::FaxCryptoInit(&material_), 0);
  }
  FaxJobKeyMaterial material_{};
  velwin::testing::TempRoot keys_;
};

TEST_F(FaxCryptoTest, DeviceOpensEveryEnvelope) {
  struct Case {
    std::string value;
    size_t envelope, text;
  };
  const Case cases[] = {{"1234", 368, 492}, {"F-code-password-0020", 384, 512}, {"", 364, 488}};
  std::vector<std::vector<uint8_t>> envelopes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    std::string text;
    ASSERT_EQ(fax::ProtectFaxValue({reinterpret_cast<const uint8_t*>(c.value.data()), c.value.size()}, material_, &text),
              0);
    EXPECT_EQ(text.size(), c.text);
    const auto envelope = FromBase64(text);
    ASSERT_EQ(envelope.size(), c.envelope);
    EXPECT_EQ(envelope[0], 8);
    EXPECT_EQ(envelope[1], 1);
    EXPECT_EQ(Le32(&envelope[2]), c.value.size());
    EXPECT_EQ(Le32(&envelope[6]), 364 + c.value.size());
    EXPECT_EQ(envelope[10], 0);
    EXPECT_EQ(envelope[11], 0);
    EXPECT_EQ(Le32(&envelope[12]), 0u);
    EXPECT_EQ(Open(keys_, envelope), c.value);
    envelopes.push_back(envelope);
  }
  // One job: the same salt, wrapped key and fingerprint, fresh nonces.
  EXPECT_TRUE(std::equal(&envelopes[0][16], &envelopes[0][336], &envelopes[1][16]));
  EXPECT_FALSE(std::equal(&envelopes[0][336], &envelopes[0][348], &envelopes[1][336]));

  // The fingerprint is the SHA-256 of the modulus, as openssl reads it.
  const std::string command = "openssl rsa -in " + std::string(VEL_FAX_TESTDATA) +
                              "/device_test_key.pem -noout -modulus | cut -d= -f2";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char hex[1024] = {};
  ASSERT_NE(std::fgets(hex, sizeof hex, pipe), nullptr);
  ::pclose(pipe);
  std::vector<uint8_t> modulus;
  const auto digit = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  for (const char* p = hex; digit(p[0]) && digit(p[1]); p += 2)
    modulus.push_back(static_cast<uint8_t>(std::stoi(std::string(p, 2), nullptr, 16)));
  ASSERT_EQ(modulus.size(), 256u);
  uint8_t digest[32];
  ASSERT_EQ(EVP_Digest(modulus.data(), modulus.size(), digest, nullptr, EVP_sha256(), nullptr), 1);
  const auto hex_of = [](const uint8_t* bytes) {
    std::string text;
    for (int i = 0; i < 32; ++i) {
      char b[3];
      std::snprintf(b, sizeof b, "%02x", bytes[i]);
      text += b;
    }
    return text;
  };
  EXPECT_EQ(hex_of(&envelopes[0][16]), hex_of(digest));

  // A tampered ciphertext is refused by the tag.
  auto tampered = envelopes[0];
  tampered[364] ^= 1;
  EXPECT_EQ(Open(keys_, tampered), "tag refused");
}

TEST_F(FaxCryptoTest, LimitsAndInvalidMaterial) {
  std::string text;
  const std::string longest(173, 'x');
  EXPECT_EQ(fax::ProtectFaxValue({reinterpret_cast<const uint8_t*>(longest.data()), longest.size()}, material_, &text),
            0);
  const std::string too_long(174, 'x');
  EXPECT_EQ(fax::ProtectFaxValue({reinterpret_cast<const uint8_t*>(too_long.data()), too_long.size()}, material_,
                                 &text),
            99);
  const std::vector<uint8_t> huge(100000, 1);
  EXPECT_EQ(fax::ProtectFaxValue(huge, material_, &text), 2);
  FaxJobKeyMaterial invalid{};
  text = "kept";
  EXPECT_NE(fax::ProtectFaxValue({reinterpret_cast<const uint8_t*>("1234"), 4}, invalid, &text), 0);
  EXPECT_EQ(text, "kept");
}

// Only the key installed on the machine seals: without it (or with a
// setting that holds no key blob) no material is made and nothing sealed.
TEST_F(FaxCryptoTest, SealsOnlyForTheInstalledDeviceKey) {
  const std::vector<uint8_t> value = {'4', '3', '2', '1'};
  Qvpf::testing::TestKeys device;
  const auto blob = device.PublicBlob();
  std::string wrongMagic = Qvpf::BytesToHex(blob.data(), blob.size());
  wrongMagic[0] = '0';
  const std::optional<std::string> settings[] = {
      std::nullopt, "", "00", Qvpf::BytesToHex(blob.data(), blob.size()).substr(2) + "zz", wrongMagic};
  for (const auto& setting : settings) {
    SCOPED_TRACE(setting ? "\"" + setting->substr(0, 16) + "\"" : "unset");
    ASSERT_TRUE(setting ? velwin::SetMachineSetting(fax::kFaxDeviceKeySetting, *setting)
                        : velwin::DeleteMachineSetting(fax::kFaxDeviceKeySetting));
    FaxJobKeyMaterial material{};
    EXPECT_NE(fax::FaxCryptoInit(&material), 0);
    EXPECT_FALSE(material.valid);
    std::string text = "kept";
    EXPECT_NE(fax::ProtectFaxValue(value, material, &text), 0);
    EXPECT_EQ(text, "kept");
  }

  // A key of the test's own: its private half opens the envelope, which
  // names it by its fingerprint, also after the setting changed mid-job.
  ASSERT_TRUE(InstallDeviceKey(device));
  FaxJobKeyMaterial material{};
  ASSERT_EQ(fax::FaxCryptoInit(&material), 0);
  ASSERT_TRUE(InstallDeviceKey(Qvpf::testing::TestKeys(std::string(VEL_FAX_TESTDATA) + "/device_test_key.pem")));
  std::string text;
  ASSERT_EQ(fax::ProtectFaxValue(value, material, &text), 0);
  const auto envelope = FromBase64(text);
  ASSERT_EQ(envelope.size(), 368u);
  const auto key = device.Unwrap(&envelope[80]);
  ASSERT_TRUE(key);
  EXPECT_EQ(OpenWith(*key, envelope), "4321");
  EXPECT_EQ(std::vector<uint8_t>(&envelope[16], &envelope[48]), Sha256(blob.data() + 27, 256));
  EXPECT_EQ(Open(keys_, envelope), "unwrap failed") << "the repository's test key does not open it";
}

TEST(FaxBase64, MatchesOpenSsl) {
  for (size_t n : {0u, 1u, 2u, 3u, 4u, 5u, 364u}) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    std::string expected(4 * ((n + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(expected.data()), bytes.data(),
                                        static_cast<int>(n));
    expected.resize(static_cast<size_t>(written));
    EXPECT_EQ(fax::Base64Encode(bytes), expected) << n;
  }
}

}  // namespace
