/*
 * Runs small scripts through Compile and checks the table, the list of files read and the error
 * text. The string test parses the compiled table back with the resource library, so the compiler
 * and the reader have to agree on the layout. The other tests resolve their files against
 * VEL_RESOURCE_TESTDATA. The failing scripts are compared by the start of their message, because
 * some messages go on with a path that depends on the machine.
 */
#include "rc_compiler.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "resource/resource_table.h"
#include "velwin/resource.h"

namespace velrc {
namespace {

TEST(RcCompiler, EscapesAndLanguages) {
  Output out;
  std::string error;
  // The octal and the hexadecimal escape both give "A". The second quoted piece is appended after
  // the null, so a null must not end a string. LANGUAGE ends the string table, which is why
  // STRINGTABLE is repeated, and id 17 may come back because strings are kept apart by language.
  ASSERT_TRUE(Compile("// strings\n\nSTRINGTABLE\n  17 \"\\101\\x41\\u00e9\\U0001F600\\0\" \"!\"\n"
                      "LANGUAGE 0x411\nSTRINGTABLE\n17 \"ja\"\n",
                      VEL_RESOURCE_TESTDATA, &out, &error))
      << error;
  velwin::resource::Table table;
  ASSERT_EQ(velwin::resource::ParseTable(out.table, &table), 0u);
  ASSERT_EQ(table.entries.size(), 2u);
  // The null is added as a one-unit string because a null inside the literal would end it there.
  const std::u16string expected[] = {u"AA\u00e9\U0001F600" + std::u16string(1, u'\0') + u"!", u"ja"};
  const uint16_t languages[] = {0, 0x411};
  // Entries are sorted by type, name and language, so language 0 comes before 0x411.
  for (size_t i = 0; i < 2; ++i) {
    const auto& e = table.entries[i];
    // String 17 lies in block 17 / 16 + 1 = 2, at index 17 % 16 = 1, which is the index asked for
    // below.
    EXPECT_TRUE(e.name.Matches(MAKEINTRESOURCEW(2)));
    EXPECT_EQ(e.language, languages[i]);
    const WCHAR* text = nullptr;
    size_t length = 0;
    ASSERT_TRUE(velwin::resource::StringInBlock({e.data, e.size}, 1, &text, &length));
    EXPECT_EQ(std::u16string(text, length), expected[i]);
  }
}

// FOLDER moves where the files that follow are read from, relative to the
// script's folder, whatever folder came before.
TEST(RcCompiler, FolderMovesWhereFilesAreRead) {
  Output out;
  std::string error;
  const std::filesystem::path here = VEL_RESOURCE_TESTDATA;
  ASSERT_TRUE(Compile("RCDATA 1 blob.bin\nFOLDER ../../icon/testdata\nICON 2 rose.ico\nFOLDER .\nRCDATA 3 blob.bin\n",
                      here, &out, &error))
      << error;
  ASSERT_EQ(out.inputs.size(), 3u);
  EXPECT_EQ(out.inputs[0], here / "blob.bin");
  EXPECT_EQ(out.inputs[1], here / "../../icon/testdata" / "rose.ico");
  // Paths are joined but not normalized, and path equality compares component by component, so the
  // "." has to be expected too.
  EXPECT_EQ(out.inputs[2], here / "." / "blob.bin");
  // blob.bin exists in the script's own folder, so this failure shows that FOLDER replaces the
  // search place and does not add to it.
  EXPECT_FALSE(Compile("FOLDER ../../icon/testdata\nRCDATA 1 blob.bin\n", here, &out, &error));
  EXPECT_EQ(error.substr(0, 19), "line 2: cannot read");
  EXPECT_FALSE(Compile("FOLDER\n", here, &out, &error));
  EXPECT_EQ(error, "line 1: missing folder");
}

TEST(RcCompiler, ErrorsNameTheLine) {
  const struct {
    const char* script;
    const char* error;
  } cases[] = {
      {"1 \"outside\"", "line 1: unknown statement: 1"},
      {"STRINGTABLE\n1 \"a\\q\"", "line 2: unknown escape \\q"},
      {"STRINGTABLE\n1 \"a\"\n\n1 \"b\"", "line 4: string 1 defined twice"},
      {"STRINGTABLE\n70000 \"a\"", "line 2: number out of range: 70000"},
      {"STRINGTABLE\n1 \"abc", "line 2: unterminated string"},
      {"STRINGTABLE\n1 \"\xff\"", "line 2: text is not UTF-8"},
      {"STRINGTABLE\n1 \"\xc3\"", "line 2: text is not UTF-8"},
      {"STRINGTABLE\n1 \"\xed\xa0\x80\"", "line 2: text is not UTF-8"},
      {"STRINGTABLE\n1", "line 2: string 1 has no text"},
      {"STRINGTABLE\n1 \"a\" trailing", "line 2: unexpected text: trailing"},
      {"STRINGTABLE\n1 \"\\xg\"", "line 2: bad hexadecimal escape"},
      {"RCDATA 1 missing.bin", "line 1: cannot read"},
      {"BITMAP 1 .", "line 1: cannot read"},  // a folder
      {"RCDATA 1 ..", "line 1: cannot read"},
      {"RCDATA 1", "line 1: missing file"},
      {"RCDATA bad/name blob.bin", "line 1: bad resource name: bad/name"},
      {"BITMAP 1 blob.bin", "line 1: not a bitmap file"},
      {"ICON 1 blob.bin", "line 1: not an icon file"},
      {"ICON 1 dot.bmp\n", "line 1: not an icon file"},
      {"RESOURCE 3 1 blob.bin\nICON 1 ../../icon/testdata/rose.ico", "line 2: resource defined twice"},
      {"RCDATA 1 .", "line 1: cannot read"},
      {"RCDATA 1 blob.bin\nRCDATA 1 blob.bin", "line 2: resource defined twice"},
      {"LANGUAGE x", "line 1: bad language id: x"},
      {"DIALOG 1", "line 1: unknown statement: DIALOG"},
      {"1 DIALOGEX 0, 0, 10\nBEGIN\nEND", "line 1: DIALOGEX takes x, y, cx, cy"},
      {"1 DIALOGEX 0, 0, 10, 10\nSTYLE WS_CHILD |\n  WS_BOGUS\nBEGIN\nEND", "line 2: unknown name: WS_BOGUS"},
      {"1 DIALOGEX 0, 0, 10, 10\nBEGIN", "line 2: DIALOGEX without END"},
      {"1 DIALOGEX 0, 0, 10, 10\nBEGIN\n  LTEXT \"a\", 1, 0, 0, 5\nEND", "line 3: LTEXT takes text, id, x, y, cx, cy"},
      {"1 DIALOGEX 0, 0, 10, 10\nBEGIN\n  SLIDER 1, 0, 0, 5, 5\nEND", "line 3: unknown control: SLIDER"},
      {"1 DIALOGEX 0, 0, 10, 10\nBEGIN\n  LTEXT \"a, 1, 0, 0, 5, 5\nEND", "line 3: unterminated string"},
      {"1 DIALOGEX 0, 0, 10, 10\nMENU 5\nBEGIN\nEND", "line 2: unknown dialog statement: MENU"},
      {"1 DIALOGEX 0, 0, 10, 10\nBEGIN\n  LTEXT \"a\\0b\", 1, 0, 0, 5, 5\nEND", "line 3: a dialog text holds a null character"},
      {"1 DIALOGEX 0, 0, 99999, 10\nBEGIN\nEND", "line 1: coordinate out of range: 99999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    Output out;
    std::string error;
    EXPECT_FALSE(Compile(c.script, VEL_RESOURCE_TESTDATA, &out, &error));
    // substr stops at the end of a shorter message, so a message that is too short fails the
    // comparison and does not throw.
    EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error);
  }
}

}  // namespace
}  // namespace velrc
