/*
 * Checks the AES-GCM functions against values computed outside them and against OpenSSL at run
 * time, so an error made alike in encryption and decryption would still show. The tests also fix
 * the result codes, the exact capacity limits and the byte layout of the PIN record. Buffers
 * filled with 0xEE reveal writes that should not have happened.
 */
#include "description/crypt/aes_gcm.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstring>
#include <string>
#include <vector>

#include "description/text/string_convert.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

// The count passes the buffer size in. A malformed literal is reported as a test failure, but the
// vector is still returned.
std::vector<BYTE> Hex(std::string_view hex) {
  std::vector<BYTE> out(hex.size() / 2);
  DWORD count = static_cast<DWORD>(out.size());
  EXPECT_EQ(HexToBytes(hex, out.data(), &count), S_OK);
  return out;
}

// OpenSSL's own GCM decryption, as the device does it.
bool OpenSslDecrypt(const BYTE* key, const BYTE* nonce, const BYTE* tag, const BYTE* ct, size_t n,
                    std::vector<BYTE>* plain) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  plain->assign(n, 0);
  int len = 0;
  int tail = 0;
  // The order matters: the expected tag must be set before the final step, which returns 1 only if
  // it matches. The chain stops at the first failure, and the context is freed either way.
  bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key, nonce) == 1 &&
            EVP_DecryptUpdate(ctx, plain->data(), &len, ct, static_cast<int>(n)) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, 16, const_cast<BYTE*>(tag)) == 1 &&
            EVP_DecryptFinal_ex(ctx, plain->data() + len, &tail) == 1;
  EVP_CIPHER_CTX_free(ctx);
  return ok;
}

using AesGcmTest = velwin::testing::SysRootTest;

// Computed once with OpenSSL's EVP interface (a separate program), key
// 00..1f, nonce a0..ab, text "1234": tag then ciphertext.
TEST_F(AesGcmTest, EncryptMatchesAGoldenValue) {
  const auto key = Hex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
  const auto nonce = Hex("a0a1a2a3a4a5a6a7a8a9aaab");
  BYTE out[4];
  BYTE tag[16];
  DWORD length = 0;
  // The capacity of 4 equals the text length, the smallest that is accepted; the call with 3 below
  // must fail.
  ASSERT_EQ(AesGcmEncrypt(key.data(), nonce.data(), reinterpret_cast<const BYTE*>("1234"), 4, out, 4, &length, tag, 16), 0);
  EXPECT_EQ(length, 4u);
  EXPECT_EQ(BytesToHex(tag, 16) + BytesToHex(out, 4), "d8221fd68d23429d35a5e28390534025d72a4f19");
  EXPECT_EQ(AesGcmEncrypt(key.data(), nonce.data(), reinterpret_cast<const BYTE*>("1234"), 4, out, 3, &length, tag, 16),
            kCryptFailed);
}

// The machine's default fixed key and nonce give the value that devices
// and stored settings hold (computed once with OpenSSL).
TEST_F(AesGcmTest, FixedKeyBlockMatchesAGoldenValue) {
  BYTE block[64];
  DWORD length = 0;
  ASSERT_EQ(AesGcmEncryptBuiltinKey(reinterpret_cast<const BYTE*>("Password123"), 11, sizeof block, block, &length), 0);
  // 16 bytes of tag and 11 of ciphertext.
  EXPECT_EQ(length, 27u);
  EXPECT_EQ(BytesToHex(block, length), "4b66f2b3f6048f163552590bafc66760277b8051fedb4347661bc8");

  BYTE plain[32];
  DWORD plainLength = 0;
  ASSERT_EQ(AesGcmDecryptBuiltinKeyBlock(block, length, sizeof plain, plain, &plainLength), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(plain), plainLength), "Password123");
  // 10 is one byte short of the 11-byte text. The block form reports this as a decryption failure,
  // not as kCryptFailed.
  EXPECT_EQ(AesGcmDecryptBuiltinKeyBlock(block, length, 10, plain, &plainLength), kCryptDecryptFailed);
  // 16 bytes hold a tag and no ciphertext, which counts as too short before any decryption is
  // tried.
  EXPECT_EQ(AesGcmDecryptBuiltinKeyBlock(block, 16, sizeof plain, plain, &plainLength), kCryptBlockTooShort);
  block[3] ^= 0x10;  // one bit of the tag
  EXPECT_EQ(AesGcmDecryptBuiltinKeyBlock(block, length, sizeof plain, plain, &plainLength), kCryptDecryptFailed);
}

TEST_F(AesGcmTest, FixedKeyComesFromTheMachineSetting) {
  BYTE block[64];
  DWORD length = 0;
  ASSERT_EQ(AesGcmEncryptBuiltinKey(reinterpret_cast<const BYTE*>("Password123"), 11, sizeof block, block, &length), 0);
  // 64 digits make a well-formed 32-byte key, so this replaces the default without tripping the
  // format check.
  ASSERT_TRUE(velwin::SetMachineSetting("crypt.string.key", std::string(64, '7')));
  BYTE other[64];
  ASSERT_EQ(AesGcmEncryptBuiltinKey(reinterpret_cast<const BYTE*>("Password123"), 11, sizeof other, other, &length), 0);
  EXPECT_NE(BytesToHex(block, length), BytesToHex(other, length));
  BYTE plain[32];
  DWORD plainLength = 0;
  // The block was written under the default key, so its tag must not match under the new one.
  EXPECT_EQ(AesGcmDecryptBuiltinKeyBlock(block, length, sizeof plain, plain, &plainLength), kCryptDecryptFailed);
  // A malformed setting fails rather than falling back to another key.
  ASSERT_TRUE(velwin::SetMachineSetting("crypt.string.key", "short"));
  EXPECT_EQ(AesGcmEncryptBuiltinKey(reinterpret_cast<const BYTE*>("x"), 1, sizeof block, block, &length), kCryptFailed);
}

TEST_F(AesGcmTest, FixedKeyLimits) {
  // One byte above the limit, so the same buffer serves the longest accepted text and the first
  // refused one.
  std::vector<BYTE> text(kMaxProtectedLength + 1, 'a');
  std::vector<BYTE> out(text.size() + 16);
  DWORD length = 0;
  EXPECT_EQ(AesGcmEncryptBuiltinKey(text.data(), kMaxProtectedLength, static_cast<DWORD>(out.size()), out.data(), &length), 0);
  EXPECT_EQ(length, kMaxProtectedLength + 16);
  EXPECT_EQ(AesGcmEncryptBuiltinKey(text.data(), kMaxProtectedLength + 1, static_cast<DWORD>(out.size()), out.data(), &length),
            kCryptTooLong);
  // 10 bytes of text need 26, so a capacity of 25 is the nearest failing value.
  EXPECT_EQ(AesGcmEncryptBuiltinKey(text.data(), 10, 25, out.data(), &length), kCryptFailed);
}

TEST_F(AesGcmTest, PinRecordLayoutAndOpenSslDecryptsIt) {
  const auto key = Hex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
  const auto nonce = Hex("a0a1a2a3a4a5a6a7a8a9aaab");
  std::vector<BYTE> value(32, 0x55);
  std::vector<BYTE> wrapped(256);
  // Distinct bytes 0 to 255 make a shifted or cut copy of the wrapped key visible.
  for (size_t i = 0; i < wrapped.size(); ++i) wrapped[i] = static_cast<BYTE>(i);
  std::vector<BYTE> record(400, 0xEE);
  DWORD length = 0;
  // The capacity of 368 is exact: 336 + 12 for the nonce + 16 for the tag + 4 for the ciphertext.
  // The vector is longer, so the byte after the record can be examined.
  ASSERT_EQ(EncryptPinRecordData(value.data(), nonce.data(), key.data(), wrapped.data(),
                                 reinterpret_cast<const BYTE*>("1234"), 4, 368, record.data(), &length),
            0);
  ASSERT_EQ(length, 368u);
  EXPECT_EQ(record[368], 0xEE);
  // Reads as 08 01, then 4 (ciphertext length) and 0x170 = 368 (record length), both low byte
  // first, then six zero bytes.
  EXPECT_EQ(BytesToHex(record.data(), 16), "08010400000070010000000000000000");
  // This is the default of crypt.pin.value, so the test depends on that setting being unchanged.
  EXPECT_EQ(BytesToHex(record.data() + 16, 32), "8c72b9b1df44b54835a66ab5602573fa61b9b5b117f3fc0f35ee7cb435cfa695");
  EXPECT_EQ(std::vector<BYTE>(record.begin() + 48, record.begin() + 80), value);
  EXPECT_EQ(std::vector<BYTE>(record.begin() + 80, record.begin() + 336), wrapped);
  EXPECT_EQ(std::vector<BYTE>(record.begin() + 336, record.begin() + 348), nonce);
  std::vector<BYTE> plain;
  // Nonce, tag and ciphertext are taken from the record at 336, 348 and 364, so this checks the
  // layout as well as the encryption.
  ASSERT_TRUE(OpenSslDecrypt(key.data(), record.data() + 336, record.data() + 348, record.data() + 364, 4, &plain));
  EXPECT_EQ(std::string(plain.begin(), plain.end()), "1234");

  // Refilled so that the refused call, one byte short at 367, can be shown to have left the record
  // alone.
  std::fill(record.begin(), record.end(), 0xEE);
  EXPECT_EQ(EncryptPinRecordData(value.data(), nonce.data(), key.data(), wrapped.data(),
                                 reinterpret_cast<const BYTE*>("1234"), 4, 367, record.data(), &length),
            kCryptFailed);
  EXPECT_EQ(record[0], 0xEE);  // nothing written
  std::vector<BYTE> big(kMaxProtectedLength + 1);
  // The capacity of 0 would fail too; kCryptTooLong shows that the length limit is tested first.
  EXPECT_EQ(EncryptPinRecordData(value.data(), nonce.data(), key.data(), wrapped.data(), big.data(),
                                 static_cast<DWORD>(big.size()), 0, record.data(), &length),
            kCryptTooLong);
}

TEST_F(AesGcmTest, PackWithoutNonceKeepsTheLengthField) {
  std::vector<BYTE> fixed(32, 1), value(32, 2), wrapped(256, 3), tag(16, 4), ct(5, 5);
  std::vector<BYTE> record(400);
  DWORD length = 0;
  ASSERT_EQ(PackEncryptedPinRecord(fixed.data(), value.data(), wrapped.data(), nullptr, tag.data(), 16, ct.data(), 5,
                                   record.data(), static_cast<DWORD>(record.size()), &length),
            0);
  EXPECT_EQ(length, 336u + 16 + 5);
  // The field holds 369 = 0x171, in bytes 0x71 and 0x01, while the record itself is 357 bytes
  // long.
  EXPECT_EQ(record[6] | record[7] << 8, 348 + 16 + 5);  // counts the absent nonce
  // The tag starts where the nonce would have stood.
  EXPECT_EQ(record[336], 4);
  // 356 is one byte below the real size. The capacity is compared with the bytes written, not with
  // the larger length field.
  EXPECT_EQ(PackEncryptedPinRecord(fixed.data(), value.data(), wrapped.data(), nullptr, tag.data(), 16, ct.data(), 5,
                                   record.data(), 356, &length),
            kCryptFailed);
}

}  // namespace
}  // namespace Qvpf
