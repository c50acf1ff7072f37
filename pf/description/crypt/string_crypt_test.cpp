#include "description/crypt/string_crypt.h"

#include <gtest/gtest.h>

#include <vector>

#include "description/crypt/aes_gcm.h"
#include "description/crypt/base64.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

using StringCryptTest = velwin::testing::SysRootTest;

TEST_F(StringCryptTest, GoldenValueAndRoundTrips) {
  std::string out = "stale";
  // Computed once with OpenSSL from the default fixed key and nonce.
  EXPECT_EQ(EncryptStringToBase64(out, "Password123"), "S2bys/YEjxY1UlkLr8ZnYCd7gFH+20NHZhvI");
  std::string back;
  EXPECT_EQ(DecryptStringFromBase64(back, out), "Password123");

  for (std::string text : {std::string("a"), std::string("\xE6\x97\xA5\xE6\x9C\xAC"), std::string(1000, 'z')}) {
    std::string cipher;
    EncryptStringToBase64(cipher, text);
    EXPECT_EQ(cipher.size(), 4 * ((text.size() + 16 + 2) / 3));
    EXPECT_EQ(DecryptStringFromBase64(back, cipher), text);
  }
  EXPECT_EQ(EncryptStringToBase64(out, ""), "");
  EXPECT_EQ(EncryptStringToBase64(out, std::string(kMaxProtectedLength + 1, 'a')), "");
}

TEST_F(StringCryptTest, BadInputDecryptsToNothing) {
  std::string out = "stale";
  std::string cipher;
  EncryptStringToBase64(cipher, "secret");
  std::string flipped = cipher;
  flipped[2] = flipped[2] == 'A' ? 'B' : 'A';
  for (std::string text : {std::string(""), std::string("not base64!"), std::string("Zm9v"),
                           std::string("AAAAAAAAAAAAAAAAAAAAAA=="), flipped, cipher.substr(0, cipher.size() - 4)}) {
    out = "stale";
    EXPECT_EQ(DecryptStringFromBase64(out, text), "") << text;
  }
}

TEST_F(StringCryptTest, PinRecordAsBase64) {
  std::vector<BYTE> key(32, 1), nonce(12, 2), value(32, 3), wrapped(256, 4);
  std::string out = "stale";
  EncryptPinRecord(out, "1234", key.data(), nonce.data(), value.data(), wrapped.data());
  ASSERT_EQ(out.size(), Base64EncodedLength(368));
  std::vector<BYTE> record(368);
  DWORD length = 0;
  ASSERT_EQ(DecodeBase64(out.data(), static_cast<DWORD>(out.size()), record.data(), 368, &length), 0);
  EXPECT_EQ(record[6] | record[7] << 8, 368);
  EXPECT_EQ(EncryptPinRecord(out, "", key.data(), nonce.data(), value.data(), wrapped.data()), "");
}

}  // namespace
}  // namespace Qvpf
