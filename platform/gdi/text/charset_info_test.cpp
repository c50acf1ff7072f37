/*
 * Checks TranslateCharsetInfo from its three kinds of source, character set, code page and font
 * signature, against a table written out here rather than read from Charsets, so a wrong entry
 * there shows up. A second test covers values and flags that must be refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "velwin/gdi.h"

namespace {

// For two of the three flags the pointer argument carries the number itself and is never read
// through.
DWORD* Value(UINT v) { return reinterpret_cast<DWORD*>(static_cast<uintptr_t>(v)); }

TEST(TranslateCharsetInfo, CharsetsCodePagesAndSignatures) {
  const struct {
    UINT charset, codePage;
    int bit;
  } cases[] = {
      {0, 1252, 0},     {238, 1250, 1},   {204, 1251, 2},    {161, 1253, 3},  {162, 1254, 4},
      {177, 1255, 5},   {178, 1256, 6},   {186, 1257, 7},    {163, 1258, 8},  {222, 874, 16},
      {128, 932, 17},   {134, 936, 18},   {129, 949, 19},    {136, 950, 20},  {130, 1361, 21},
      {2, 42, 31},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.charset);
    // One bit set in the first word, so just one table entry can match.
    DWORD signature[2] = {1u << c.bit, 0};
    const struct {
      DWORD* source;
      DWORD flags;
    } sources[] = {{Value(c.charset), TCI_SRCCHARSET}, {Value(c.codePage), TCI_SRCCODEPAGE}, {signature, TCI_SRCFONTSIG}};
    for (const auto& s : sources) {
      CHARSETINFO info;
      // Filled with junk first, so a field the call fails to write cannot pass as zero.
      std::memset(&info, 0xCC, sizeof info);
      ASSERT_TRUE(TranslateCharsetInfo(s.source, &info, s.flags)) << s.flags;
      EXPECT_EQ(info.ciCharset, c.charset);
      EXPECT_EQ(info.ciACP, c.codePage);
      EXPECT_EQ(info.fs.fsCsb[0], 1u << c.bit);
      EXPECT_EQ(info.fs.fsCsb[1], 0u);
      EXPECT_EQ(info.fs.fsUsb[0], 0u);
    }
  }
  // A signature with several code pages answers the lowest.
  DWORD several[2] = {(1u << 17) | (1u << 2), 0};
  CHARSETINFO info{};
  ASSERT_TRUE(TranslateCharsetInfo(several, &info, TCI_SRCFONTSIG));
  EXPECT_EQ(info.ciACP, 1251u);
}

TEST(TranslateCharsetInfo, UnknownValues) {
  DWORD none[2] = {0, 0};
  CHARSETINFO info{};
  const struct {
    const char* what;
    DWORD* source;
    DWORD flags;
  } cases[] = {
      {"DEFAULT_CHARSET", Value(DEFAULT_CHARSET), TCI_SRCCHARSET},
      {"OEM_CHARSET", Value(255), TCI_SRCCHARSET},
      {"MAC_CHARSET", Value(77), TCI_SRCCHARSET},
      {"code page 437", Value(437), TCI_SRCCODEPAGE},
      {"code page 65001", Value(65001), TCI_SRCCODEPAGE},
      {"empty signature", none, TCI_SRCFONTSIG},
      {"unknown flag", Value(0), 7},
  };
  for (const auto& c : cases) EXPECT_FALSE(TranslateCharsetInfo(c.source, &info, c.flags)) << c.what;
  // Character set 0 is a known one, so the missing output alone causes this failure.
  EXPECT_FALSE(TranslateCharsetInfo(Value(0), nullptr, TCI_SRCCHARSET));
}

}  // namespace
