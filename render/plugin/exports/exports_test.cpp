// The callbacks' answers that need no printer: text copies, the job header
// buffer, text encryption, the font table lookup and the job data.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "exports/common_exports.h"
#include "exports/export_support.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

TEST(CallbackTexts, CopyWhatFitsAndEmptyTheRest) {
  char buffer[8];
  // Filling with 'x' before a copy makes sure that a terminator found later was written by the
  // call.
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(CopyTextOut(std::string_view("RQTM"), 5, buffer), 1);
  EXPECT_STREQ(buffer, "RQTM");
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(CopyTextOut(std::string_view("RQTM"), 4, buffer), 0) << "a four-letter keyword in four bytes";
  EXPECT_EQ(buffer[0], '\0');
  // 0x10005 narrows to 5, just enough for four letters and the terminator; 0x10004 narrows to 4,
  // one too few.
  EXPECT_EQ(CopyTextOut(std::string_view("RQTM"), 0x10005, buffer), 1) << "the capacity is a 16-bit number";
  EXPECT_EQ(CopyTextOut(std::string_view("RQTM"), 0x10004, buffer), 0);
  WCHAR wide[4];
  // For wide text the capacity counts characters, not bytes: two letters and the terminator make
  // 3.
  EXPECT_EQ(CopyTextOut(std::u16string_view(u"A4"), 3, wide), 1);
  EXPECT_EQ(std::u16string(wide), u"A4");
  EXPECT_EQ(CopyTextOut(std::u16string_view(u"Letter"), 3, wide), 0);
  EXPECT_EQ(wide[0], 0);
}

TEST(CallbackArguments, AnswerFailureWithoutADeviceContext) {
  char text[32] = "unchanged";
  int value = 42;
  EXPECT_EQ(CwrapperGetOptionString(nullptr, "PDLKind", sizeof text, text), 0);
  EXPECT_EQ(CwrapperGetOptionValue(nullptr, "Copies", &value), 0);
  EXPECT_EQ(CwrapperGetValue(nullptr, 257, &value), 0);
  EXPECT_EQ(value, 42) << "the output is untouched";
  EXPECT_EQ(CwrapperGetJobTypeFromJobInfo(nullptr, sizeof text, text), 0);
  EXPECT_EQ(CwrapperSetValueToJobInfo(nullptr, 850, nullptr), 0);
  EXPECT_EQ(CWGetInputPaperID(nullptr), 0);
  // Unlike its neighbours this callback has an answer without a device context: paper 9 with the
  // name A4.
  EXPECT_EQ(CWGetDefaultPaperSize(nullptr, text, sizeof text), 9);
  EXPECT_STREQ(text, "A4");
  DWORD first = 7, second = 7;
  // Reports success although there is no object; the sizes simply stay as the caller set them.
  EXPECT_EQ(CwrapperGetTMBInfoSize(nullptr, &first, &second), 1);
  EXPECT_EQ(first, 7u);
  BYTE* jcl = nullptr;
  DWORD length = 0;
  EXPECT_EQ(CwrapperMakeJCL(nullptr, &jcl, &length, 1, nullptr), 0);
  EXPECT_EQ(jcl, nullptr);
  EXPECT_EQ(CwrapperDeleteJCL(nullptr), 0);
}

class EncryptedTexts : public velwin::testing::SysRootTest {};

TEST_F(EncryptedTexts, FillTheBufferOnlyWhenTheyFit) {
  char out[64];
  std::memset(out, 'x', sizeof out);
  // 17 bytes cannot hold the encrypted text, and nothing is cut to fit: only the terminator that
  // CwrapperEncryptString writes first remains.
  CwrapperEncryptString("twelve chars", out, 17);
  EXPECT_STREQ(out, "");
  // 12 + 16 = 28 bytes make 10 groups of three, hence 40 characters; 41 is the smallest capacity
  // that also takes the terminator.
  CwrapperEncryptString("twelve chars", out, 41);
  EXPECT_EQ(std::strlen(out), 40u) << "4 x ceil((12 + 16) / 3) Base64 characters";
  CwrapperEncryptString("", out, sizeof out);
  EXPECT_STREQ(out, "");
}

TEST(FontNameTable, FindsEntriesByTheirXfmName) {
  FontNameConvEntry table[3] = {};
  // copy() writes no terminator; the zeroed table provides it, and the limit of 31 keeps the last
  // unit free.
  std::u16string(u"Gothic").copy(table[0].displayName, 31);
  std::u16string(u"GOTH").copy(table[0].xfmName, 31);
  std::u16string(u"Mincho").copy(table[1].displayName, 31);
  std::u16string(u"MINC").copy(table[1].xfmName, 31);
  EXPECT_EQ(CwrapperGetFontNameConvItem(table, "MINC"), &table[1]);
  EXPECT_EQ(CwrapperGetFontNameConvItem(table, "Mincho"), nullptr) << "display names do not match";
  EXPECT_EQ(CwrapperGetFontNameConvItem(table, "minc"), nullptr);
  EXPECT_EQ(CwrapperGetFontNameConvItem(nullptr, "MINC"), nullptr);
  // The table is allocated with new[] and handed over: the destroy call clears the caller's
  // pointer, and it also accepts a null argument.
  FontNameConvEntry* owned = new FontNameConvEntry[1]{};
  CwrapperDestroyFontNameConvTable(&owned);
  EXPECT_EQ(owned, nullptr);
  CwrapperDestroyFontNameConvTable(nullptr);
}

}  // namespace
}  // namespace Qvpf
