/*
 * Checks that equal secrets encrypt differently yet decrypt to the same text, that the older form
 * is still read, and that altered or malformed text gives an empty string.
 */
#include "storage/secret/stored_secret.h"

#include <gtest/gtest.h>

#include "description/crypt/string_crypt.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

class StoredSecret : public velwin::testing::SysRootTest {};

TEST_F(StoredSecret, EachValueGetsItsOwnNonce) {
  const std::string a = EncryptStoredSecret("secret");
  const std::string b = EncryptStoredSecret("secret");
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  EXPECT_EQ(DecryptStoredSecret(a), "secret");
  EXPECT_EQ(DecryptStoredSecret(b), "secret");
  EXPECT_EQ(EncryptStoredSecret(""), "");
}

TEST_F(StoredSecret, OlderFormIsStillReadAndForgeriesAreNot) {
  std::string old;
  EncryptStringToBase64(old, "legacy");
  EXPECT_EQ(DecryptStoredSecret(old), "legacy");
  std::string forged = EncryptStoredSecret("secret");
  // Six characters of text make 38 bytes, so 52 Base64 characters, and index 26 falls within the
  // tag. Choosing between A and B guarantees a real change.
  forged[forged.size() / 2] = forged[forged.size() / 2] == 'A' ? 'B' : 'A';
  EXPECT_EQ(DecryptStoredSecret(forged), "");
  EXPECT_EQ(DecryptStoredSecret("not base64 at all"), "");
  EXPECT_EQ(DecryptStoredSecret("UVZTMQ=="), "");  // the marker alone
}

}  // namespace
}  // namespace Qvpf
