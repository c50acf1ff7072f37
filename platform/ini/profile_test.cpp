/*
 * Runs the profile calls against real files in a temporary system tree and checks the text, the
 * returned counts, the last error and the bytes left on disk. SetUp writes one shared sample
 * before each test; a file written under c in the root is then read through its C: path. Tests
 * that write use files of their own, so the sample stays as SetUp left it. The helpers bypass the
 * calls under test: they put raw bytes in and take raw bytes out, so encodings and line ends are
 * compared exactly.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "velwin/sysroot.h"
#include "velwin/files.h"
#include "velwin/ini.h"
#include "velwin/last_error.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"
#include "velwin/win_error.h"

namespace {

// Several tests count on the exact content. The four section names with their zeros make 8 + 6 + 8
// + 8 = 30 characters, so adding or renaming a section changes the numbers in TruncationRules and
// ListsOfSectionsKeysAndLines. Bare LF and CRLF ends are mixed on purpose of coverage.
constexpr char kSample[] =
    "; leading comment\r\n"
    "orphan=before any section\r\n"
    "[General]\r\n"
    "Name =  Value with spaces  \t\r\n"
    "Quoted=\"  padded  \"\r\n"
    "Single='x'\n"
    "Mismatch=\"abc'\n"
    "Empty=\r\n"
    "  Indented   = yes\r\n"
    "NoEquals line\r\n"
    ";Commented=1\r\n"
    "NAME=second spelling, not seen\r\n"
    "\r\n"
    "[ Other ]\r\n"
    "a=1\r\n"
    "b=2\r\n"
    "[general]\r\n"
    "Late=in a repeated section\r\n"
    "[Numbers]\r\n"
    "dec=42\r\n"
    "neg=-7\r\n"
    "hex=0x1F\r\n"
    "junk=12abc\r\n"
    "word=abc\r\n"
    "blank=\r\n"
    "quoted=\"99\"";  // no line break at the end

class Profiles : public velwin::testing::SysRootTest {
 protected:
  // The folder has to exist first, because opening an output stream creates a file but not its
  // parent folders.
  void SetUp() override {
    std::filesystem::create_directories(root() / "c/Cfg");
    WriteBytes("c/Cfg/sample.ini", kSample);
  }
  // Binary mode keeps CR, LF and high bytes as given. The temporary stream closes at the end of
  // the statement, so the bytes are on disk before the next call reads them. A plain literal
  // converts up to its first NUL; content with NULs has to come in as a std::string.
  void WriteBytes(const char* relative, std::string_view bytes) {
    std::ofstream(root() / relative, std::ios::binary) << bytes;
  }
  // A file that cannot be opened gives an empty string, so a comparison with expected bytes fails
  // instead of throwing.
  std::string ReadBytes(const char* relative) {
    std::ifstream in(root() / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Shorthand for tests that need just the text: the count and the last error are dropped, and a
  // value longer than 255 characters would come back cut. The default fallback is a text the
  // sample does not hold, so a miss cannot pass for a value.
  static std::u16string Get(const WCHAR* section, const WCHAR* key, const WCHAR* fallback = u"<default>",
                            const WCHAR* file = u"C:\\Cfg\\sample.ini") {
    WCHAR buffer[256];
    GetPrivateProfileStringW(section, key, fallback, buffer, 256, file);
    return buffer;
  }
  // A double-zero list as its strings.
  template <typename C>
  static std::vector<std::basic_string<C>> Split(const C* list) {
    std::vector<std::basic_string<C>> out;
    // Each step skips the string just stored and its zero. An empty string ends the walk, so a
    // buffer that starts with zero gives an empty list.
    for (const C* p = list; *p; p += out.back().size() + 1) out.emplace_back(p);
    return out;
  }
};

// Checks text, count and last error together for each lookup. A miss still returns the fallback's
// text and length; the error code is what tells it apart from a stored value.
TEST_F(Profiles, StringLookups) {
  struct Case {
    const char16_t* section;
    const char16_t* key;
    const char16_t* fallback;
    const char16_t* expected;
    DWORD error;
  };
  const Case cases[] = {
      {u"General", u"Name", u"d", u"Value with spaces", ERROR_SUCCESS},
      {u"GENERAL", u"name", u"d", u"Value with spaces", ERROR_SUCCESS},  // names without case
      {u" General ", u" Name ", u"d", u"Value with spaces", ERROR_SUCCESS},
      {u"General", u"Quoted", u"d", u"  padded  ", ERROR_SUCCESS},  // one level of quotes goes
      {u"General", u"Single", u"d", u"x", ERROR_SUCCESS},
      {u"General", u"Mismatch", u"d", u"\"abc'", ERROR_SUCCESS},
      {u"General", u"Empty", u"d", u"", ERROR_SUCCESS},
      {u"General", u"Indented", u"d", u"yes", ERROR_SUCCESS},
      {u"General", u"NoEquals line", u"d", u"d", ERROR_FILE_NOT_FOUND},  // lines without '=' are no keys
      {u"General", u";Commented", u"d", u"d", ERROR_FILE_NOT_FOUND},
      {u"General", u"Late", u"d", u"d", ERROR_FILE_NOT_FOUND},  // only the first section of a name
      {u"Other", u"b", u"d", u"2", ERROR_SUCCESS},
      {u"Other", u"missing", u"fallback  \t", u"fallback", ERROR_FILE_NOT_FOUND},  // trailing blanks trimmed
      {u"Other", u"missing", nullptr, u"", ERROR_FILE_NOT_FOUND},
      {u"Missing", u"a", u"  lead", u"  lead", ERROR_FILE_NOT_FOUND},
      {u"Numbers", u"quoted", u"d", u"99", ERROR_SUCCESS},  // last line without a line break
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(velwin::ToUtf8(c.section) + "/" + velwin::ToUtf8(c.key));
    WCHAR buffer[64];
    // A value that no case expects: ERROR_SUCCESS afterwards proves that a successful call sets
    // the last error too, rather than leaving it alone.
    SetLastError(12345);
    const DWORD n = GetPrivateProfileStringW(c.section, c.key, c.fallback, buffer, 64, u"C:\\Cfg\\sample.ini");
    EXPECT_EQ(std::u16string(buffer), c.expected);
    // The count leaves out the closing zero and is taken after trimming: the fallback with
    // trailing blanks returns 8, the length of its visible word.
    EXPECT_EQ(n, std::u16string_view(c.expected).size());
    EXPECT_EQ(GetLastError(), c.error);
  }
  // A missing file behaves as a missing key.
  EXPECT_EQ(Get(u"General", u"Name", u"d", u"C:\\Cfg\\none.ini"), u"d");
}

// A short buffer gets a cut but terminated result. The count then tells the two kinds of result
// apart: size - 1 for one string, size - 2 for a list.
TEST_F(Profiles, TruncationRules) {
  WCHAR buffer[16];
  // One string: nSize - 1 characters and the zero.
  SetLastError(0);
  // Room for 6 means 5 characters and a zero, so the 17 characters of the value are cut to its
  // first word.
  EXPECT_EQ(GetPrivateProfileStringW(u"General", u"Name", u"", buffer, 6, u"C:\\Cfg\\sample.ini"), 5u);
  EXPECT_EQ(std::u16string(buffer), u"Value");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
  // A fallback is cut by the same rule as a stored value.
  EXPECT_EQ(GetPrivateProfileStringW(u"Other", u"x", u"default", buffer, 4, u"C:\\Cfg\\sample.ini"), 3u);
  EXPECT_EQ(std::u16string(buffer), u"def");
  EXPECT_EQ(GetPrivateProfileStringW(u"Other", u"a", u"", buffer, 2, u"C:\\Cfg\\sample.ini"), 1u) << "exactly fits";
  // With no room or no buffer there is nothing to write, not even a zero, and the count is 0.
  EXPECT_EQ(GetPrivateProfileStringW(u"Other", u"a", u"", buffer, 0, u"C:\\Cfg\\sample.ini"), 0u);
  EXPECT_EQ(GetPrivateProfileStringW(u"Other", u"a", u"", nullptr, 10, u"C:\\Cfg\\sample.ini"), 0u);

  // Lists: nSize - 2 characters, still ending in two zeros.
  // Section names "General\0Other\0general\0Numbers\0\0": 30 characters.
  struct ListCase {
    DWORD size;
    DWORD result;
    std::u16string content;  // up to and including the double zero
  };
  // The content is given with an explicit length because it holds zeros. With size 30, 28
  // characters fit, so the last name loses its final letter and its own zero: 8 + 6 + 8 + 6. With
  // size 10, the first name and its zero fit exactly, and two more zeros follow. With size 9 that
  // zero is cut as well, leaving 7 counted characters.
  const ListCase lists[] = {
      {64, 30, std::u16string(u"General\0Other\0general\0Numbers\0\0", 31)},
      {31, 30, std::u16string(u"General\0Other\0general\0Numbers\0\0", 31)},
      {30, 28, std::u16string(u"General\0Other\0general\0Number\0\0", 30)},
      {10, 8, std::u16string(u"General\0\0\0", 10)},
      {9, 7, std::u16string(u"General\0\0", 9)},
      {3, 1, std::u16string(u"G\0\0", 3)},
      {2, 0, std::u16string(u"\0\0", 2)},
  };
  for (const auto& c : lists) {
    SCOPED_TRACE(c.size);
    WCHAR out[80];
    // The filler shows which characters the call wrote. The array has to be longer than the
    // largest size in the table, since the element just past each size is checked below.
    std::fill(std::begin(out), std::end(out), u'#');
    EXPECT_EQ(GetPrivateProfileSectionNamesW(out, c.size, u"C:\\Cfg\\sample.ini"), c.result);
    EXPECT_EQ(std::u16string(out, c.content.size()), c.content);
    EXPECT_EQ(out[c.size], u'#') << "nothing past the buffer";
  }
}

TEST_F(Profiles, ListsOfSectionsKeysAndLines) {
  WCHAR buffer[512];
  using V = std::vector<std::u16string>;
  // A null section asks for the section names and the key is ignored, so the count is the same 30
  // as in the names call.
  EXPECT_EQ(GetPrivateProfileStringW(nullptr, u"ignored", u"d", buffer, 512, u"C:\\Cfg\\sample.ini"), 30u);
  EXPECT_EQ(Split(buffer), (V{u"General", u"Other", u"general", u"Numbers"}));
  GetPrivateProfileStringW(u"general", nullptr, u"d", buffer, 512, u"C:\\Cfg\\sample.ini");
  // Repeated keys are listed as often as they occur, with their stored spelling. The key under the
  // repeated section is absent because only the first section of a name is read.
  EXPECT_EQ(Split(buffer), (V{u"Name", u"Quoted", u"Single", u"Mismatch", u"Empty", u"Indented", u"NAME"}));

  const DWORD n = GetPrivateProfileSectionW(u"GENERAL", buffer, 512, u"C:\\Cfg\\sample.ini");
  // Lines come back rebuilt from their trimmed parts: blanks around the equals sign go, but quotes
  // stay, unlike in a single lookup.
  const V lines{u"Name=Value with spaces", u"Quoted=\"  padded  \"", u"Single='x'", u"Mismatch=\"abc'", u"Empty=",
                u"Indented=yes", u"NoEquals line", u"NAME=second spelling, not seen"};
  EXPECT_EQ(Split(buffer), lines) << "lines without '=' too, comments not";
  size_t total = 0;
  for (const auto& line : lines) total += line.size() + 1;
  // Each string counts with its own zero; the extra zero that ends the list does not count.
  EXPECT_EQ(n, total);

  // Cleared to a nonzero filler, so that the two zeros found below must come from the call itself.
  buffer[0] = buffer[1] = u'#';
  EXPECT_EQ(GetPrivateProfileSectionW(u"Missing", buffer, 512, u"C:\\Cfg\\sample.ini"), 0u);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(buffer[1], 0);
  EXPECT_EQ(GetPrivateProfileSectionW(u"Other", buffer, 6, u"C:\\Cfg\\sample.ini"), 4u);
  // Size 6 leaves 4 characters for the list: the first entry and its zero. The second entry is
  // dropped whole and two closing zeros fill the rest.
  EXPECT_EQ(std::u16string(buffer, 6), std::u16string(u"a=1\0\0\0", 6));
  EXPECT_EQ(GetPrivateProfileSectionNamesW(buffer, 512, u"C:\\Cfg\\none.ini"), 0u);
  EXPECT_EQ(buffer[0], 0);
}

TEST_F(Profiles, Integers) {
  struct Case {
    const char16_t* key;
    INT fallback;
    UINT expected;
  };
  // Negative numbers wrap into the unsigned result, so -7 is 4294967289. Digits count up to the
  // first character that does not fit, giving 12 for junk. A value without digits is 0, while an
  // empty one gives the fallback, as a missing key does.
  const Case cases[] = {
      {u"dec", 5, 42},         {u"neg", 5, static_cast<UINT>(-7)}, {u"hex", 5, 31}, {u"junk", 5, 12},
      {u"word", 5, 0},         {u"blank", 5, 5},                   {u"quoted", 5, 99},
      {u"missing", -3, static_cast<UINT>(-3)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetPrivateProfileIntW(u"Numbers", c.key, c.fallback, u"C:\\Cfg\\sample.ini"), c.expected)
        << velwin::ToUtf8(c.key);
  EXPECT_EQ(GetPrivateProfileIntA("numbers", "DEC", 0, "C:\\Cfg\\sample.ini"), 42u);
}

TEST_F(Profiles, NarrowCalls) {
  char buffer[64];
  EXPECT_EQ(GetPrivateProfileStringA("General", "Name", "", buffer, 6, "C:\\Cfg\\sample.ini"), 5u);
  EXPECT_STREQ(buffer, "Value");
  const DWORD n = GetPrivateProfileSectionA("other", buffer, 64, "C:\\Cfg\\sample.ini");
  // The list is 4 + 4 = 8 characters, and the ninth is the closing zero. The length is passed to
  // both strings because a plain conversion would stop at the first zero.
  EXPECT_EQ(std::string(buffer, n + 1), std::string("a=1\0b=2\0\0", 9));
  EXPECT_EQ(n, 8u);
  EXPECT_EQ(GetPrivateProfileSectionA("missing", buffer, 64, "C:\\Cfg\\sample.ini"), 0u);
  // Null section, key and fallback together are still a request for section names, cut to 10 - 2 =
  // 8.
  EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, nullptr, buffer, 10, "C:\\Cfg\\sample.ini"), 8u);
  EXPECT_EQ(std::string(buffer, 10), std::string("General\0\0\0", 10));
}

// Edits one small file step by step and compares all of its bytes, so a lost comment, a moved
// blank line or a changed line end shows up. The steps build on each other and cannot be
// reordered.
TEST_F(Profiles, WritesKeepTheRestOfTheFile) {
  WriteBytes("c/Cfg/w.ini", "; keep me\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
  const WCHAR* file = u"C:\\Cfg\\w.ini";
  EXPECT_TRUE(WritePrivateProfileStringW(u"a", u"X", u"10", file));   // the stored spelling stays
  EXPECT_TRUE(WritePrivateProfileStringW(u"A", u"z", u"new", file));  // before the blank line
  EXPECT_TRUE(WritePrivateProfileStringW(u"C", u"k", u"v", file));    // a new section at the end
  EXPECT_EQ(ReadBytes("c/Cfg/w.ini"), "; keep me\r\n[A]\r\nx=10\r\nz=new\r\n\r\n[B]\r\ny=2\r\n[C]\r\nk=v\r\n");

  EXPECT_TRUE(WritePrivateProfileStringW(u"A", u"x", nullptr, file));  // null value: the key goes
  EXPECT_TRUE(WritePrivateProfileStringW(u"b", nullptr, nullptr, file));  // null key: the section goes
  // The blank line stays because it stands before the deleted header and so belongs to the section
  // above it. The deletion runs from that header to the next one.
  EXPECT_EQ(ReadBytes("c/Cfg/w.ini"), "; keep me\r\n[A]\r\nz=new\r\n\r\n[C]\r\nk=v\r\n");
  EXPECT_TRUE(WritePrivateProfileStringW(u"A", u"gone", nullptr, file)) << "deleting what is not there succeeds";
  EXPECT_TRUE(WritePrivateProfileStringW(nullptr, nullptr, nullptr, file)) << "the flush request";

  EXPECT_TRUE(WritePrivateProfileStringW(u"X", nullptr, nullptr, u"C:\\Cfg\\absent.ini"));
  EXPECT_FALSE(std::filesystem::exists(root() / "c/Cfg/absent.ini")) << "a deletion makes no file";
}

TEST_F(Profiles, NewFilesAndTheWindowsFolder) {
  // A bare name lives in the Windows folder; a new file is 8-bit text in the
  // machine's ANSI code page (1252 unless set otherwise).
  EXPECT_TRUE(WritePrivateProfileStringW(u"Log", u"Log", u"0x3", u"vel.ini"));
  EXPECT_EQ(ReadBytes("c/Windows/vel.ini"), "[Log]\r\nLog=0x3\r\n");
  // The file was written by its bare name; reading it by a full path in capitals shows that both
  // reach the same file.
  EXPECT_EQ(GetPrivateProfileIntW(u"LOG", u"log", 0, u"C:\\WINDOWS\\VEL.INI"), 3u);
  EXPECT_TRUE(WritePrivateProfileStringW(u"Sel", u"Name", u"\u00e9t\u00e9", u"C:\\Cfg\\n.ini"));
  EXPECT_EQ(ReadBytes("c/Cfg/n.ini"), "[Sel]\r\nName=\xE9t\xE9\r\n");
  // The code page is looked up when text is converted, so the write and the read back both have to
  // happen under the same setting. Each of the two characters takes two bytes here.
  EXPECT_TRUE(velwin::SetMachineSetting("text.acp", "932"));
  EXPECT_TRUE(WritePrivateProfileStringW(u"Sel", u"Name", u"\u65e5\u672c", u"C:\\Cfg\\j.ini"));
  EXPECT_EQ(ReadBytes("c/Cfg/j.ini"), "[Sel]\r\nName=\x93\xFA\x96\x7B\r\n");
  WCHAR back[8] = {};
  EXPECT_EQ(GetPrivateProfileStringW(u"Sel", u"Name", u"", back, 8, u"C:\\Cfg\\j.ini"), 2u);
  EXPECT_EQ(std::u16string(back), u"\u65e5\u672c");

  // 8-bit text that begins like a byte-order mark keeps its meaning when
  // rewritten (the NULs before it vanish on the way).
  EXPECT_TRUE(velwin::SetMachineSetting("text.acp", "1252"));
  // The length is needed because the text starts with a NUL; 15 bytes end right after the last 1.
  // That NUL hides the mark on the first read, but once it is dropped the text begins with FF FE,
  // which would turn the rewritten file into another encoding.
  WriteBytes("c/Cfg/b.ini", std::string("\0\xFF\xFE=1\r\n[S]\r\na=1\r\n", 15));
  EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"b", u"2", u"C:\\Cfg\\b.ini"));
  WCHAR value[4] = {};
  EXPECT_EQ(GetPrivateProfileStringW(u"S", u"a", u"", value, 4, u"C:\\Cfg\\b.ini"), 1u);
  EXPECT_EQ(std::u16string(value), u"1");
  EXPECT_EQ(GetPrivateProfileStringW(u"S", u"b", u"", value, 4, u"C:\\Cfg\\b.ini"), 1u);
  EXPECT_EQ(std::u16string(value), u"2");

  struct Case {
    const WCHAR* section;
    const WCHAR* key;
    const WCHAR* value;
    const WCHAR* file;
    DWORD error;
  };
  // Besides a missing folder, these are line breaks in a value or section name, which would add
  // lines to the file, and a key without a section.
  const Case failures[] = {
      {u"S", u"K", u"V", u"C:\\NoFolder\\x.ini", ERROR_PATH_NOT_FOUND},
      {u"S", u"K", u"a\r\n[Evil]", u"C:\\Cfg\\x.ini", ERROR_INVALID_PARAMETER},
      {u"S\n", u"K", u"V", u"C:\\Cfg\\x.ini", ERROR_INVALID_PARAMETER},
      {nullptr, u"K", u"V", u"C:\\Cfg\\x.ini", ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : failures) {
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileStringW(c.section, c.key, c.value, c.file));
    EXPECT_EQ(GetLastError(), c.error);
  }
  // The rejected writes must not have left even an empty file behind.
  EXPECT_FALSE(std::filesystem::exists(root() / "c/Cfg/x.ini"));

  // No name is win.ini; an empty name is no file at all.
  EXPECT_TRUE(WritePrivateProfileStringW(u"Ports", u"LPT1:", u"", nullptr));
  EXPECT_EQ(ReadBytes("c/Windows/win.ini"), "[Ports]\r\nLPT1:=\r\n");
  EXPECT_FALSE(WritePrivateProfileStringW(u"S", u"K", u"V", u""));
  EXPECT_EQ(Get(u"Ports", u"LPT1:", u"d", u""), u"d");
}

TEST_F(Profiles, Utf16FilesStayUtf16) {
  // The cast takes the characters in the machine's byte order, and the mark at the start tells the
  // reader which order that is. The expected bytes are made the same way.
  std::u16string text = u"\uFEFF[Fav]\r\nName=\u65e5\u672c\r\n";
  WriteBytes("c/Cfg/u.ini", std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
  EXPECT_EQ(Get(u"fav", u"name", u"", u"C:\\Cfg\\u.ini"), u"\u65e5\u672c");
  EXPECT_TRUE(WritePrivateProfileStringW(u"Fav", u"More", u"\u00e9", u"C:\\Cfg\\u.ini"));
  const std::u16string expected = u"\uFEFF[Fav]\r\nName=\u65e5\u672c\r\nMore=\u00e9\r\n";
  EXPECT_EQ(ReadBytes("c/Cfg/u.ini"),
            std::string(reinterpret_cast<const char*>(expected.data()), expected.size() * 2));
}

// A block is stored as two hex digits a byte plus one byte for the sum of the data modulo 256, so
// 4 bytes take 10 digits.
TEST_F(Profiles, StructsCarryAChecksum) {
  const BYTE data[] = {0x01, 0x02, 0xFF, 0x10};
  EXPECT_TRUE(WritePrivateProfileStructW(u"TMBInfo", u"Data", const_cast<BYTE*>(data), 4, u"C:\\Cfg\\s.ini"));
  // 0x01 + 0x02 + 0xFF + 0x10 = 0x112: checksum byte 0x12.
  EXPECT_EQ(ReadBytes("c/Cfg/s.ini"), "[TMBInfo]\r\nData=0102FF1012\r\n");
  BYTE out[4] = {};
  EXPECT_TRUE(GetPrivateProfileStructW(u"tmbinfo", u"DATA", out, 4, u"C:\\Cfg\\s.ini"));
  EXPECT_EQ(std::vector<BYTE>(out, out + 4), std::vector<BYTE>(data, data + 4));

  // Lower-case digits are accepted. The bad sum and bad digit entries have the full 10 digits, so
  // they get past the length check and fail on content; the short one has 4.
  WriteBytes("c/Cfg/t.ini", "[S]\nlower=0102ff1012\nbadsum=0102FF1013\nbaddigit=0102FG1012\nshort=0102\n");
  EXPECT_TRUE(GetPrivateProfileStructW(u"S", u"lower", out, 4, u"C:\\Cfg\\t.ini"));
  const std::pair<const WCHAR*, DWORD> failures[] = {{u"badsum", ERROR_INVALID_DATA},
                                                     {u"baddigit", ERROR_INVALID_DATA},
                                                     {u"short", ERROR_BAD_LENGTH},
                                                     {u"missing", ERROR_FILE_NOT_FOUND}};
  for (const auto& [key, error] : failures) {
    // Refilled for each case, so bytes from the earlier successful read or a previous round cannot
    // hide a partial write.
    std::fill(std::begin(out), std::end(out), 0xAA);
    SetLastError(0);
    EXPECT_FALSE(GetPrivateProfileStructW(u"S", key, out, 4, u"C:\\Cfg\\t.ini")) << velwin::ToUtf8(key);
    EXPECT_EQ(GetLastError(), error) << velwin::ToUtf8(key);
    EXPECT_EQ(out[0], 0xAA) << "a failed read leaves the buffer";
  }
  EXPECT_TRUE(WritePrivateProfileStructW(u"TMBInfo", u"Data", nullptr, 0, u"C:\\Cfg\\s.ini"));
  EXPECT_EQ(ReadBytes("c/Cfg/s.ini"), "[TMBInfo]\r\n") << "a null block deletes the key";
}

TEST_F(Profiles, MalformedFilesAreReadSafely) {
  using namespace std::string_literals;
  // The s suffix keeps the embedded NULs, which a plain literal would lose from the first one on.
  // FF followed by 00 is no byte-order mark, so this is read as 8-bit text.
  std::string junk = "\xFF\x00\r\n[A\x00]\r\nk\x00=v\r\n\x80\x81\xFE\n[B]\r\nx="s;
  // A value of 1048576 characters, read below into a buffer of 8, must be cut to 7.
  junk += std::string(1 << 20, 'y');
  junk += "\r[C]\rz=1";  // lone CRs end lines too
  WriteBytes("c/Cfg/junk.ini", junk);
  EXPECT_EQ(Get(u"A", u"k", u"d", u"C:\\Cfg\\junk.ini"), u"v") << "NULs are dropped";
  EXPECT_EQ(Get(u"C", u"z", u"d", u"C:\\Cfg\\junk.ini"), u"1");
  WCHAR buffer[8];
  EXPECT_EQ(GetPrivateProfileStringW(u"B", u"x", u"", buffer, 8, u"C:\\Cfg\\junk.ini"), 7u);
  EXPECT_EQ(std::u16string(buffer), u"yyyyyyy");

  // Two mark bytes, seven 2-byte characters and a lone LF make 17 bytes. The last byte has no
  // partner and is dropped, so the final line ends with the text.
  WriteBytes("c/Cfg/odd.ini", "\xFF\xFE[\0S\0]\0\n\0k\0=\0v\0\n"s);  // odd length
  EXPECT_EQ(Get(u"S", u"k", u"d", u"C:\\Cfg\\odd.ini"), u"v");
  EXPECT_TRUE(std::filesystem::create_directories(root() / "c/Cfg/dir.ini"));
  EXPECT_EQ(Get(u"S", u"k", u"d", u"C:\\Cfg\\dir.ini"), u"d") << "a folder reads as no file";
}

}  // namespace
