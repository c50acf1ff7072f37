/*
 * Tests Base64 with known short texts, with OpenSSL as a second implementation in both directions,
 * and with malformed input. It also pins down that the length is reported, and the buffer left
 * alone, when the capacity is too small.
 */
#include "description/crypt/base64.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace Qvpf {
namespace {

// The buffer has exactly the predicted size, so this also checks Base64EncodedLength against what
// the encoder reports.
std::string Encode(const std::vector<BYTE>& data) {
  std::string out(Base64EncodedLength(static_cast<DWORD>(data.size())), '?');
  DWORD length = 0;
  EXPECT_EQ(EncodeBase64(data.data(), static_cast<DWORD>(data.size()), out.data(), static_cast<DWORD>(out.size()), &length), 0);
  EXPECT_EQ(length, out.size());
  return out;
}

TEST(Base64, LengthsAndPaddingOfShortInputs) {
  EXPECT_EQ(Encode({}), "");
  EXPECT_EQ(Encode({'f'}), "Zg==");
  EXPECT_EQ(Encode({'f', 'o'}), "Zm8=");
  EXPECT_EQ(Encode({'f', 'o', 'o'}), "Zm9v");
  // The bits split into 62, 63 and 60, which covers the last two characters of the alphabet.
  EXPECT_EQ(Encode({0xfb, 0xff}), "+/8=");
}

TEST(Base64, AgreesWithOpenSslBothWays) {
  // A fixed seed makes a failing length repeatable. Lengths 0 to 199 meet all three padding cases.
  std::mt19937 random(7);
  for (size_t n = 0; n < 200; ++n) {
    std::vector<BYTE> data(n);
    for (auto& b : data) b = static_cast<BYTE>(random());
    const std::string ours = Encode(data);
    // EVP_EncodeBlock adds a NUL, hence the extra byte; its return value leaves the NUL out.
    std::string theirs(4 * ((n + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(theirs.data()), data.data(), static_cast<int>(n));
    theirs.resize(static_cast<size_t>(written));
    ASSERT_EQ(ours, theirs) << n;

    // One guard byte lies past the capacity passed to the decoder.
    std::vector<BYTE> back(n + 1, 0xEE);
    DWORD length = 0;
    ASSERT_EQ(DecodeBase64(ours.data(), static_cast<DWORD>(ours.size()), back.data(), static_cast<DWORD>(n), &length), 0);
    ASSERT_EQ(length, n);
    EXPECT_EQ(back[n], 0xEE) << "wrote past the decoded length";
    back.resize(n);
    EXPECT_EQ(back, data);
  }
}

TEST(Base64, MalformedTextIsAnError) {
  struct Case {
    const char* text;
  } cases[] = {
      {"Zg="},      {"Zm9vYmFyZg"}, {"Zm9!"},     {"Zm\n9v"},  {"Z==="},    {"Zg=a"},
      {"=Zm9"},     {"Zm==Zm9v"},   {"Zm9v===="}, {"Zm9\xff"}, {"Zm-_"},
  };
  for (const auto& c : cases) {
    BYTE out[16];
    // A value no case could produce, so the check for 0 proves that the decoder cleared it.
    DWORD length = 123;
    EXPECT_EQ(DecodeBase64(c.text, static_cast<DWORD>(std::strlen(c.text)), out, sizeof out, &length), kBase64Error)
        << c.text;
    EXPECT_EQ(length, 0u) << c.text;
  }
  // A text of length 6 and an embedded NUL are both refused.
  BYTE out[16];
  DWORD length = 0;
  EXPECT_EQ(DecodeBase64("Zm9vYm", 6, out, sizeof out, &length), kBase64Error);
  // The length is passed as 4 because strlen would stop at the NUL and the text would be refused
  // for its length instead.
  EXPECT_EQ(DecodeBase64("Zm\0v", 4, out, sizeof out, &length), kBase64Error);
}

TEST(Base64, CapacityIsCheckedBeforeAnyByteIsWritten) {
  DWORD length = 0;
  // No buffer: a size query that still fails.
  EXPECT_EQ(DecodeBase64("Zm9vYg==", 8, nullptr, 0, &length), kBase64Error);
  EXPECT_EQ(length, 4u);
  // One byte less than the 4 that the text decodes to.
  BYTE small[3] = {1, 2, 3};
  EXPECT_EQ(DecodeBase64("Zm9vYg==", 8, small, sizeof small, &length), kBase64Error);
  EXPECT_EQ(length, 4u);
  EXPECT_EQ(small[0], 1);
  EXPECT_EQ(DecodeBase64("", 0, nullptr, 0, &length), 0);
  EXPECT_EQ(length, 0u);

  const BYTE data[] = {1, 2, 3, 4};
  // Six characters and the NUL make 7 bytes, one below the 8 needed; the intact string shows that
  // nothing was written.
  char text[7] = "######";
  EXPECT_EQ(EncodeBase64(data, 4, text, 7, &length), kBase64Error);
  EXPECT_EQ(length, 8u);
  EXPECT_STREQ(text, "######");
}

}  // namespace
}  // namespace Qvpf
