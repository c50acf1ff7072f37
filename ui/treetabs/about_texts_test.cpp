// The about dialog's texts over the sample, and the version-block reader
// on whole, cut and broken blocks.
#include "about_texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework_test_util.h"
#include "velwin/file_version.h"

namespace Qvpf {
namespace {

// Checks the text builders against the fixture's sample description and the version parser against
// the bytes of velui.dll's own resource. The text tests set the printer language or device maker
// as options, or rebuild the sample with Build, and compare the complete result. They fetch data_
// again for each call, so what Build set up is what gets read. The parser test first proves that
// the whole block reads, then damages copies of it.
class AboutTextsTest : public testing::SampleDialogTest {};

TEST_F(AboutTextsTest, TheModelNameLosesItsPrinterLanguage) {
  // Only the current language's suffix is cut: under PS the sample name holds no " PS", so its "
  // PCL" stays, and RQTM cuts nothing.
  const struct {
    const char* pdl;
    const char16_t* name;
  } cases[] = {{"RQTM", u"VEL Corvus C40 PCL"}, {"PCL", u"VEL Corvus C40"}, {"PS", u"VEL Corvus C40 PCL"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pdl);
    ASSERT_EQ(data_->SetOption("PDLKind", c.pdl), S_OK);
    EXPECT_EQ(GetAboutModelName(data_.get()), c.name);
  }
  // Two places match here; a cut at the last one would leave "Office PS Mono".
  Build(false, "*ModelName: \"Office PS Mono PS3\"\n");
  ASSERT_EQ(data_->SetOption("PDLKind", "PS"), S_OK);
  EXPECT_EQ(GetAboutModelName(data_.get()), u"Office") << "cut at the first \" PS\"";
}

TEST_F(AboutTextsTest, TheVersionLineInItsOrder) {
  VersionResource version;
  // Each DWORD carries two parts, high word first: 0x00020003 gives 2.3 and 0x00040005 gives 4.5.
  // Four different digits make a swapped part show up.
  version.versionMS = 0x00020003;
  version.versionLS = 0x00040005;
  CSystemUIInfo context(nullptr, &parameters_, nullptr, CSystemUIInfo::kDocumentProperties);
  const std::u16string text = GetAboutVersionText(data_.get(), &context, version);
  // Asked of the same context, so the expected line holds whatever kind the sheet has.
  const int kind = context.GetSheetKind(nullptr);
  EXPECT_EQ(text, u"VEL Printer Driver\nVersion 2.3.4.5 1033 " + velwin::ToUtf16(std::to_string(kind)) +
                      u" for VEL printers");
  EXPECT_TRUE(GetAboutCommentText(data_.get()).empty()) << "not customised";
  // The customised driver: its line and its comment, an ampersand shown
  // as itself.
  Build(true);
  const std::u16string customised = GetAboutVersionText(data_.get(), &context, version);
  EXPECT_EQ(customised.substr(customised.size() - 13), u" (customized)");
  EXPECT_EQ(GetAboutCommentText(data_.get()), u"Customized for Smith && Sons Office Supply");
}

TEST(EscapeAmpersands, EveryAmpersandIsDoubled) {
  EXPECT_EQ(EscapeAmpersands(u"A&B&&"), u"A&&B&&&&");
  EXPECT_EQ(EscapeAmpersands(u"plain"), u"plain");
  EXPECT_EQ(EscapeAmpersands(u""), u"");
}

TEST_F(AboutTextsTest, TheLegalTextByTheFamily) {
  VersionResource version;
  version.copyright = u"Copyright (C) VEL";
  const struct {
    const char* oem;
    const char* pdl;
    const char16_t* text;
  } cases[] = {
      {"Standard", "RQTM", u"\n\nCopyright (C) VEL"},
      {"Tunmo", "RQTM", u"\n\n"},
      {"Standard", "PCL", u"\n\nCopyright (C) VEL"},
      // No printer behind the data manager: the driver module adds nothing.
      {"Standard", "PS", u"Copyright (C) VEL\n"},
      {"Tunmo", "PS", u"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.oem) + " " + c.pdl);
    ASSERT_EQ(data_->SetOption("pfsst_OEM", c.oem), S_OK);
    ASSERT_EQ(data_->SetOption("PDLKind", c.pdl), S_OK);
    EXPECT_EQ(GetAboutLegalText(data_.get(), version), c.text);
  }
}

// The plug-in's own block, read back whole; cut or with a length past its
// end it gives nothing.
TEST(VersionBlock, OnlyABlockThatHoldsTogetherIsRead) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(u"velui.dll", &handle);
  ASSERT_NE(size, 0u);
  std::vector<uint8_t> block(size);
  ASSERT_TRUE(GetFileVersionInfoW(u"velui.dll", 0, size, block.data()));
  VersionResource read;
  ASSERT_TRUE(ParseVersionBlock(block, &read));
  EXPECT_NE(read.versionMS, 0u);
  EXPECT_EQ(read.copyright, u"Copyright (C) VEL");
  EXPECT_FALSE(read.productVersion.empty());

  // A version block starts with its own total length as a 16-bit word, which the cases below set
  // against the bytes really kept.
  WORD root = 0;
  std::memcpy(&root, block.data(), 2);
  // Half the bytes under the full length, or all of them under a length two greater, both point
  // past the end.
  const struct {
    const char* what;
    size_t keep;
    int rootDelta;
  } broken[] = {{"empty", 0, 0}, {"five bytes", 5, 0}, {"half", size_t(root / 2), 0}, {"root past the end", root, 2}};
  for (const auto& b : broken) {
    SCOPED_TRACE(b.what);
    std::vector<uint8_t> copy(block.begin(), block.begin() + std::min<size_t>(b.keep, block.size()));
    // The empty copy has no room for the length word.
    if (copy.size() >= 2) {
      const WORD longer = WORD(root + b.rootDelta);
      std::memcpy(copy.data(), &longer, 2);
    }
    VersionResource out;
    // Filled beforehand to prove that a failed read also clears the output.
    out.copyright = u"stale";
    EXPECT_FALSE(ParseVersionBlock(copy, &out));
    EXPECT_TRUE(out.copyright.empty());
    EXPECT_EQ(out.versionMS, 0u);
  }
}

}  // namespace
}  // namespace Qvpf
