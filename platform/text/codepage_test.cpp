#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "velwin/last_error.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"
#include "velwin/text.h"
#include "velwin/win_error.h"

namespace {

using CodePages = velwin::testing::SysRootTest;

std::string Unhex(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

std::u16string ToWide(UINT cp, const std::string& bytes, DWORD flags = 0) {
  const int n = MultiByteToWideChar(cp, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::u16string out(static_cast<size_t>(n), u'\0');
  if (n) {
    EXPECT_EQ(MultiByteToWideChar(cp, flags, bytes.data(), static_cast<int>(bytes.size()), out.data(), n), n);
  }
  return out;
}

std::string ToBytes(UINT cp, std::u16string_view text, BOOL* used = nullptr, const char* def = nullptr, DWORD flags = 0) {
  const int size = static_cast<int>(text.size());
  const int n = WideCharToMultiByte(cp, flags, text.data(), size, nullptr, 0, def, used);
  std::string out(static_cast<size_t>(n), '\0');
  if (n) {
    EXPECT_EQ(WideCharToMultiByte(cp, flags, text.data(), size, out.data(), n, def, used), n);
  }
  return out;
}

// Golden bytes from Python's codecs (cpNNN), cross-checked with glibc iconv
// on the command line.
struct Golden {
  UINT cp;
  std::u16string text;
  const char* hex;
};
const Golden kGoldens[] = {
    {1252, u"Grüße €‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ ÿ", "4772fcdf65208082838485868788898a8b8c8e9192939495969798999a9b9c9e9f20ff"},
    {1250, u"Příliš žluťoučký kůň úpěl ďábelské ódy", "50f8ed6c699a209e6c759d6f75e86bfd206bf9f220fa70ec6c20efe162656c736be920f36479"},
    {1251, u"Съешь же ещё этих мягких", "d1fae5f8fc20e6e520e5f9b820fdf2e8f520ecffe3eae8f5"},
    {1253, u"Ξεσκεπάζω", "cee5f3eae5f0dce6f9"},
    {1254, u"Pijamalı hasta yağız şoföre", "50696a616d616cfd206861737461207961f0fd7a20fe6f66f67265"},
    {1257, u"Įlinkdama fechtuotojo", "c16c696e6b64616d61206665636874756f746f6a6f"},
    {874, u"ภาษาไทย", "c0d2c9d2e4b7c2"},
    {437, u"╔═╗ äöü ░▒▓ ½", "c9cdbb2084948120b0b1b220ab"},
    {850, u"Ø ß É ¤", "9d20e1209020cf"},
    // 0x5C as a trail byte (表) and as a character of its own; NEC row 13.
    {932, u"日本語ｶﾀｶﾅ表示\\~①", "93fa967b8ceab6c0b6c5955c8ea65c7e8740"},
    {936, u"简体中文测试", "bcf2cce5d6d0cec4b2e2cad4"},
    {949, u"한국어 똠방각하", "c7d1b1b9beee208c63b9e6b0a2c7cf"},
    {950, u"繁體中文測試", "c163c5e9a4a4a4e5b4fab8d5"},
    {20127, u"plain ASCII ~", "706c61696e204153434949207e"},
    {65001, u"Grüße 日本 😀", "4772c3bcc39f6520e697a5e69cac20f09f9880"},
};

TEST_F(CodePages, ConvertsBothWaysAsThePagesDefine) {
  for (const auto& g : kGoldens) {
    SCOPED_TRACE(g.cp);
    EXPECT_TRUE(IsValidCodePage(g.cp));
    BOOL used = TRUE;
    BOOL* used_arg = g.cp == CP_UTF8 ? nullptr : &used;
    EXPECT_EQ(ToBytes(g.cp, g.text, used_arg, nullptr, g.cp == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS), Unhex(g.hex));
    if (used_arg) {
      EXPECT_FALSE(used);
    }
    EXPECT_EQ(ToWide(g.cp, Unhex(g.hex), MB_ERR_INVALID_CHARS), g.text);
  }
}

TEST_F(CodePages, SizeProtocols) {
  const char* text = "abc";
  WCHAR wide[8] = {};
  // -1 counts the terminator, an explicit length does not.
  EXPECT_EQ(MultiByteToWideChar(1252, 0, text, -1, nullptr, 0), 4);
  EXPECT_EQ(MultiByteToWideChar(1252, 0, text, 3, nullptr, 0), 3);
  EXPECT_EQ(MultiByteToWideChar(1252, 0, text, -1, wide, 4), 4);
  EXPECT_EQ(std::u16string(wide), u"abc");

  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(1252, 0, text, -1, wide, 3), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

  char narrow[8] = {};
  EXPECT_EQ(WideCharToMultiByte(932, 0, u"日本", -1, nullptr, 0, nullptr, nullptr), 5);
  EXPECT_EQ(WideCharToMultiByte(932, 0, u"日本", -1, narrow, 5, nullptr, nullptr), 5);
  EXPECT_EQ(std::string(narrow), Unhex("93fa967b"));
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(932, 0, u"日本", 2, narrow, 3, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

  struct Bad {
    const char* src;
    int cb;
    WCHAR* dst;
    int cch;
  };
  const Bad bad[] = {
      {text, 0, nullptr, 0},   // empty input is an error, not a size
      {nullptr, 3, wide, 8},   // no input
      {text, -2, wide, 8},     // negative length other than -1
      {text, 3, nullptr, 8},   // capacity without a buffer
      {text, 3, wide, -1},     // negative capacity
  };
  for (const auto& b : bad) {
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(1252, 0, b.src, b.cb, b.dst, b.cch), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(1252, 0, u"x", 0, narrow, 8, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(CodePages, InvalidBytesWithAndWithoutStrictFlag) {
  struct Case {
    UINT cp;
    std::string bytes;
    std::u16string lenient;
  };
  const Case cases[] = {
      {CP_UTF8, "a\xC3(b", u"a\uFFFD(b"},
      {CP_UTF8, "\xF0\x9F\x98", u"\uFFFD"},              // cut four-byte sequence
      {932, "\x85\x40z", u"?z"},                         // unmapped pair: one default
      {932, "\x81 z", u"? z"},                           // lead byte without trail byte
      {932, "ab\x81", u"ab?"},                           // lead byte at the end
      {20127, "a\xE9", u"a?"},
      {1253, "\xAA", u"?"},                              // undefined in the page
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cp);
    EXPECT_EQ(ToWide(c.cp, c.bytes), c.lenient);
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(c.cp, MB_ERR_INVALID_CHARS, c.bytes.data(), static_cast<int>(c.bytes.size()), nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  }
  // An encoded surrogate and an overlong form are not UTF-8.
  for (const char* bad : {"\xED\xA0\x80", "\xC0\xAF"}) {
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bad, -1, nullptr, 0), 0);
    EXPECT_GT(MultiByteToWideChar(CP_UTF8, 0, bad, -1, nullptr, 0), 0);
  }
}

// The pages whose converter joins a letter and its mark into one character
// decode a string as a whole, not byte by byte.
TEST_F(CodePages, JoiningPagesComposeAcrossBytes) {
  EXPECT_EQ(ToWide(1255, "\xE0\xC8"), u"\uFB2F") << "alef with qamats";
  EXPECT_EQ(ToWide(1258, "a\xCC"), u"\u00E0") << "a with grave";
  EXPECT_EQ(ToWide(1252, "a\xCC"), u"a\u00CC") << "a page without marks keeps both";
}

TEST_F(CodePages, MissingCharactersTakeTheDefaultWithoutBestFit) {
  BOOL used = FALSE;
  // Windows' best fit would give "A" here; the conversion never best-fits.
  EXPECT_EQ(ToBytes(1252, u"\u0100x", &used, nullptr, WC_NO_BEST_FIT_CHARS), "?x");
  EXPECT_TRUE(used);
  used = FALSE;
  EXPECT_EQ(ToBytes(1252, u"\u0100x", &used), "?x");
  EXPECT_TRUE(used);
  used = FALSE;
  EXPECT_EQ(ToBytes(1252, u"\u0100\u3042", &used, "*"), "**");
  EXPECT_TRUE(used);
  // A double-byte default character of the page.
  EXPECT_EQ(ToBytes(932, u"a\u00E9", &used, "\x81\x48"), "a\x81\x48");
  // Ill-formed UTF-16 and a pair the page lacks.
  used = FALSE;
  EXPECT_EQ(ToBytes(1252, u"\xD800x", &used), "?x");
  EXPECT_TRUE(used);
  EXPECT_EQ(ToBytes(1252, u"😀", &used), "??");
  // The flag is also reported when only the size is asked.
  used = FALSE;
  EXPECT_EQ(WideCharToMultiByte(1251, 0, u"\u00E9", 1, nullptr, 0, nullptr, &used), 1);
  EXPECT_TRUE(used);
}

TEST_F(CodePages, Utf8RulesOfWideToMultiByte) {
  char out[16];
  BOOL used = FALSE;
  const struct {
    DWORD flags;
    const char* def;
    BOOL* used;
    DWORD error;
  } refused[] = {
      {0, "?", nullptr, ERROR_INVALID_PARAMETER},
      {0, nullptr, &used, ERROR_INVALID_PARAMETER},
      {WC_NO_BEST_FIT_CHARS, nullptr, nullptr, ERROR_INVALID_FLAGS},
  };
  for (const auto& r : refused) {
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, r.flags, u"a", 1, out, 16, r.def, r.used), 0);
    EXPECT_EQ(GetLastError(), r.error);
  }
  EXPECT_EQ(ToBytes(CP_UTF8, u"a\xDC00"), "a\xEF\xBF\xBD");
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, u"a\xDC00", 2, out, 16, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
}

TEST_F(CodePages, FlagsAndPagesRefused) {
  WCHAR wide[4];
  char narrow[4];
  const struct {
    UINT cp;
    DWORD mb_flags;
    DWORD wc_flags;
    DWORD error;
  } cases[] = {
      {12345, 0, 0, ERROR_INVALID_PARAMETER},
      {CP_MACCP, 0, 0, ERROR_INVALID_PARAMETER},
      {1252, MB_COMPOSITE, WC_COMPOSITECHECK, ERROR_INVALID_FLAGS},
      {1252, MB_USEGLYPHCHARS, WC_DEFAULTCHAR, ERROR_INVALID_FLAGS},
      {1252, 0x100, WC_ERR_INVALID_CHARS, ERROR_INVALID_FLAGS},
      {CP_UTF8, MB_PRECOMPOSED, WC_NO_BEST_FIT_CHARS, ERROR_INVALID_FLAGS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cp);
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(c.cp, c.mb_flags, "a", 1, wide, 4), 0);
    EXPECT_EQ(GetLastError(), c.error);
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(c.cp, c.wc_flags, u"a", 1, narrow, 4, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_EQ(MultiByteToWideChar(1252, MB_PRECOMPOSED, "a", 1, wide, 4), 1);
  EXPECT_FALSE(IsValidCodePage(CP_ACP));
  EXPECT_FALSE(IsValidCodePage(12345));
}

TEST_F(CodePages, MachineCodePagesComeFromSettings) {
  EXPECT_EQ(GetACP(), 1252u);
  EXPECT_EQ(GetOEMCP(), 437u);
  EXPECT_FALSE(IsDBCSLeadByte(0x81));
  EXPECT_EQ(ToWide(CP_ACP, "\x80"), u"€");
  EXPECT_EQ(ToWide(CP_OEMCP, "\x80"), u"Ç");

  ASSERT_TRUE(velwin::SetMachineSetting("text.acp", "932"));
  ASSERT_TRUE(velwin::SetMachineSetting("text.oemcp", "850"));
  EXPECT_EQ(GetACP(), 932u);
  EXPECT_EQ(GetOEMCP(), 850u);
  EXPECT_TRUE(IsDBCSLeadByte(0x81));
  EXPECT_EQ(ToWide(CP_ACP, Unhex("93fa967b")), u"日本");
  EXPECT_EQ(ToWide(CP_THREAD_ACP, Unhex("93fa967b")), u"日本");

  for (const char* bad : {"12345", "abc", "", "932x"}) {
    ASSERT_TRUE(velwin::SetMachineSetting("text.acp", bad));
    EXPECT_EQ(GetACP(), 1252u) << bad;
  }
}

TEST_F(CodePages, LeadByteRanges) {
  const struct {
    UINT cp;
    BYTE byte;
    bool lead;
  } cases[] = {
      {932, 0x80, false}, {932, 0x81, true},  {932, 0x9F, true},  {932, 0xA0, false}, {932, 0xDF, false},
      {932, 0xE0, true},  {932, 0xFC, true},  {932, 0xFD, false}, {936, 0x80, false}, {936, 0x81, true},
      {936, 0xFE, true},  {936, 0xFF, false}, {949, 0x81, true},  {949, 0xFE, true},  {950, 0x81, true},
      {950, 0xFE, true},  {950, 0x7F, false}, {1252, 0x81, false}, {CP_UTF8, 0xC3, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsDBCSLeadByteEx(c.cp, c.byte) != FALSE, c.lead) << c.cp << " " << int{c.byte};
  SetLastError(0);
  EXPECT_FALSE(IsDBCSLeadByteEx(12345, 0x81));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(CodePages, ThreadsConvertIndependently) {
  std::vector<std::thread> threads;
  std::vector<int> ok(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&ok, t] {
      for (int i = 0; i < 50; ++i) {
        const auto& g = kGoldens[(t + i) % std::size(kGoldens)];
        const std::string bytes = Unhex(g.hex);
        WCHAR out[64];
        const int n = MultiByteToWideChar(g.cp, 0, bytes.data(), static_cast<int>(bytes.size()), out, 64);
        if (std::u16string(out, static_cast<size_t>(n)) == g.text) ++ok[t];
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int n : ok) EXPECT_EQ(n, 50);
}

}  // namespace
