// velctl specialpages and velctl favorite on the sample model installed as
// a printer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "velctl_fixture.h"

namespace {

using velwin::testing::ToolRun;

// Drives the command-line tool from outside: each step is a separate velctl process started
// through the shell, and the checks look at its exit code, its printed text and the files it
// leaves. Nothing is held in memory between steps, so whatever a later step sees must have been
// saved in the test's own root by an earlier one, which makes the order of the calls matter. The
// fixture installs the printer anew for each test. Special pages are followed from adding to
// listing, removal and the job ticket, and favourites from saving through export, import and
// loading, including damaged files and unsuitable targets.
class VelctlPages : public velctl_test::VelctlFixture {
 protected:
  // Neither the plug-in configuration nor the UI plug-in is installed. A failed ASSERT in
  // InstallSample is fatal within SetUp, so GoogleTest skips the test body rather than running it
  // without a printer.
  void SetUp() override { InstallSample(false); }
};

TEST_F(VelctlPages, SpecialPagesAreAddedListedAndRemoved) {
  ToolRun run = Tool("specialpages Corvus add cover CoverOptions=FrontOnly SPPaperType=Thick1");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  // The conflict is reported although the exit code is 0: the cover is still added, and the
  // listing below has it as entry 1.
  EXPECT_TRUE(Has(run.out, "SP_CNST_6624")) << run.out;  // a thick cover cannot be punched
  // One add makes three entries, for pages 3, 4 and 7. The single quotes keep the list, with its
  // space, one argument for the shell.
  run = Tool("specialpages Corvus add insert 'InsertPages=3-4, 7' SPPaperColor=Blue");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  run = Tool("specialpages Corvus add exception ExceptionPages=5-9 ExceptionDuplex=DuplexShortEdge");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  // A later run reads the list back from the saved preferences.
  run = Tool("specialpages Corvus list");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  // The numbers follow the pages, not the order of adding: the exception for 5-9 was added last
  // but stands fourth, between the inserts after 4 and 7.
  EXPECT_TRUE(Has(run.out, "1 front-cover Front Cover: ")) << run.out;
  EXPECT_TRUE(Has(run.out, "2 insert 3: ")) << run.out;
  EXPECT_TRUE(Has(run.out, "4 exception 5-9: ")) << run.out;
  EXPECT_TRUE(Has(run.out, "5 insert 7: ")) << run.out;
  EXPECT_TRUE(Has(run.out, "duplex DuplexShortEdge")) << run.out;
  // The features' listing shows the summary as its entries, not as the
  // setting's 16,000 hexadecimal digits.
  EXPECT_TRUE(Has(Tool("features Corvus").out,
                  "\nSpecialPagesSummary = front-cover, insert 3 (1 sheet), insert 4 (1 sheet), exception 5-9, "
                  "insert 7 (1 sheet)\n"));
  // Both numbers refer to the list as it was before the command, so the inserts after pages 3 and
  // 4 go. Were the list renumbered after removing 2, number 3 would hit the exception, which must
  // remain and move up to 2.
  run = Tool("specialpages Corvus remove 2 3");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  run = Tool("specialpages Corvus list");
  EXPECT_TRUE(Has(run.out, "2 exception 5-9")) << run.out;
  run = Tool("specialpages Corvus remove all");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(Tool("specialpages Corvus list").out, "no special pages\n");
  EXPECT_TRUE(Has(Tool("features Corvus").out, "\nSpecialPagesSummary = no special pages\n"));
}

TEST_F(VelctlPages, SpecialPagesRefuseWhatTheDialogsRefuse) {
  // Exit code 1 goes with a value that is refused, 2 with a command whose words or entry number do
  // not fit. The cases share one printer, so "remove 4" relies on the adds before it having left
  // the list empty.
  const struct {
    std::string args;
    int exit_code;
    std::string text;
  } cases[] = {
      {"specialpages Corvus add insert InsertPages=1-251", 1, "velctl: not added: InsertPages would pass"},
      {"specialpages Corvus add insert InsertPages=7-5", 1, "velctl: InsertPages 7-5 has a range that ends"},
      {"specialpages Corvus add exception 'ExceptionPages=-3 8-'", 1, "velctl: ExceptionPages -3 8- has more"},
      {"specialpages Corvus add exception ExceptionPages=99999", 1, "velctl: ExceptionPages 99999 names a page"},
      {"specialpages Corvus add insert SPPaperColor=Plaid", 1, "velctl: SPPaperColor has no option Plaid"},
      {"specialpages Corvus add booklet", 2, "velctl: add takes cover, insert or exception"},
      {"specialpages Corvus remove 4", 2, "velctl: no special page 4"},
      {"specialpages Corvus shuffle", 2, "velctl: specialpages takes list, add or remove"},
  };
  for (const auto& c : cases) {
    const ToolRun run = Tool(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args << "\n" << run.out;
    // The message must be the very start of the output. With shorter output substr returns what
    // there is, so the comparison fails instead of throwing.
    EXPECT_EQ(run.out.substr(0, c.text.size()), c.text) << c.args;
  }
  // No refused add may leave a partial entry behind, such as an insert without its colour.
  EXPECT_EQ(Tool("specialpages Corvus list").out, "no special pages\n");
}

// The special pages of the preferences as the job ticket the driver puts in
// front of the job header: well-formed XML (xmllint) carrying the sample's
// mappings of cover printing, paper, colour, sides and sizes.
TEST_F(VelctlPages, SpecialPagesMakeTheJobTicket) {
  ASSERT_EQ(Tool("specialpages Corvus add cover CoverOptions=FrontOnly CoverPrintingOptions=Front SPPaperType=Thick1")
                .exit_code,
            0);
  ASSERT_EQ(Tool("specialpages Corvus add insert InsertPages=3 SPPaperColor=Blue").exit_code, 0);
  ASSERT_EQ(Tool("specialpages Corvus add exception ExceptionPages=5-9 ExceptionDuplex=DuplexShortEdge "
                 "SPPaperSize=Letter")
                .exit_code,
            0);
  const ToolRun run = Tool("jobticket Corvus");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  // rfind with position 0 matches only at the start, so nothing may be printed before the XML
  // declaration.
  EXPECT_EQ(run.out.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ZZZTKF ", 0), 0u) << run.out;
  EXPECT_FALSE(Has(run.out, "note:")) << "the sample's device takes the ticket";
  const std::string file = (root() / "ticket.xml").string();
  // The temporary stream is closed at the end of this statement, so xmllint reads a complete file.
  // Binary mode keeps the CR LF line ends as printed.
  std::ofstream(file, std::ios::binary) << run.out;
  EXPECT_EQ(std::system(("xmllint --noout '" + file + "'").c_str()), 0) << run.out;
  // Letter is 8.5 by 11 inches, given in hundredths of a millimetre: 8.5 x 2540 = 21590 and 11 x
  // 2540 = 27940. Each part is searched for by itself, so the order of the parts is not checked.
  const char* kParts[] = {
      "\t\t<cover-front syntax=\"collection\">\r\n\t\t\t<cover-type syntax=\"keyword\">print-front</cover-type>",
      "<media-type syntax=\"keyword\">cardstock</media-type>",
      "<insert-after-page-number syntax=\"integer\">3</insert-after-page-number>",
      "<media-color syntax=\"keyword\">blue</media-color>",
      "<lower-bound syntax=\"integer\">5</lower-bound>",
      "<upper-bound syntax=\"integer\">9</upper-bound>",
      "<sides syntax=\"keyword\">two-sided-short-edge</sides>",
      "<x-dimension syntax=\"integer\">21590</x-dimension>",
      "<y-dimension syntax=\"integer\">27940</y-dimension>",
      "\r\n</ZZZTKF>\n",
  };
  for (const char* part : kParts) EXPECT_TRUE(Has(run.out, part)) << part << "\n" << run.out;
}

TEST_F(VelctlPages, FavouritesTravelThroughFiles) {
  ToolRun run = Tool("specialpages Corvus add insert InsertPages=3");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  // The favourite takes in the preferences' special pages as well as the two changes typed here;
  // the insert added above is what the export and the load are checked for.
  run = Tool("favorite Corvus save Mine --comment 'for reports' Duplex=DuplexLongEdge MediaType=Recycled");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  run = Tool("favorite Corvus list");
  EXPECT_TRUE(Has(run.out, "Standard (built in): The printer's own settings\n")) << run.out;
  EXPECT_TRUE(Has(run.out, "Mine: for reports\n")) << run.out;
  const std::string file = (root() / "mine.ini").string();
  run = Tool("favorite Corvus export Mine '" + file + "'");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_TRUE(Has(text, "[MediaType]\r\nKeyword=Recycled\r\n") || Has(text, "[MediaType]\nKeyword=Recycled\n")) << text;
  EXPECT_TRUE(Has(text, "[SpecialPagesSummary]")) << text;
  // Imported under another name, loaded into clean preferences.
  run = Tool("favorite Corvus import '" + file + "'");
  EXPECT_EQ(run.exit_code, 1) << run.out;
  run = Tool("favorite Corvus import '" + file + "' --as Copy");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  // Special pages, Duplex and MediaType are put back first, so that what shows up after the load
  // can only come from the favourite. Loading prints differences, and "Plain -> Recycled" needs
  // Plain as the starting value.
  ASSERT_EQ(Tool("specialpages Corvus remove all").exit_code, 0);
  ASSERT_EQ(Tool("set Corvus --save preferences Duplex=None MediaType=Plain").exit_code, 0);
  run = Tool("favorite Corvus load Copy");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(run.out, "  MediaType: Plain -> Recycled\n")) << run.out;
  EXPECT_TRUE(Has(Tool("specialpages Corvus list").out, "1 insert 3: ")) << "the special pages travel with it";
  EXPECT_EQ(Tool("favorite Corvus delete Mine").exit_code, 0);
  EXPECT_EQ(Tool("favorite Corvus delete Standard").exit_code, 1);
  EXPECT_FALSE(Has(Tool("favorite Corvus list").out, "Mine"));
}

// What a favourite file brings in is checked where it enters: the file's
// size, its kind, each value against its feature (with the reason), and the
// target of an export stays what it is.
TEST_F(VelctlPages, FavouriteFilesAreCheckedWhereTheyEnter) {
  namespace fs = std::filesystem;
  ASSERT_EQ(Tool("favorite Corvus save Mine Copies=3").exit_code, 0);
  // This one export is the base of the damaged variants below, most of which differ from it in a
  // single place.
  const fs::path good = root() / "good.ini";
  ToolRun run = Tool("favorite Corvus export Mine '" + good.string() + "'");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  std::ifstream in(good);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  const size_t copies = text.find("[Copies]");
  ASSERT_NE(copies, std::string::npos) << text;
  const size_t font = text.find("[wmLogfont]");
  ASSERT_NE(font, std::string::npos) << text;
  // 8 is the length of "Keyword=", so the offset points at the first character of the value. The
  // search starts at the section's heading, so as not to find another section's keyword.
  const size_t fontValue = text.find("Keyword=", font) + 8;
  const size_t fontEnd = text.find_first_of("\r\n", fontValue);
  const auto variant = [&](const std::string& name, std::string changed) {
    const fs::path file = root() / (name + ".ini");
    std::ofstream(file) << changed;
    return file.string();
  };
  const auto withCopies = [&](const std::string& value) {
    std::string changed = text;
    const size_t at = changed.find("Keyword=", copies) + 8;
    changed.replace(at, changed.find_first_of("\r\n", at) - at, value);
    return changed;
  };
  std::string shortFont = text;
  // 100 hexadecimal digits are 50 bytes, short of the 92 a font takes.
  shortFont.replace(fontValue, fontEnd - fontValue, text.substr(fontValue, 100));
  std::string openFace = text;  // the face name fills its 32 characters with no end
  // The 92 bytes are 28 bytes of numeric fields (56 digits) and a face name of 32 two-byte
  // characters (64 bytes, 128 digits). Filling the name with '4' makes each character 0x4444, so
  // no terminating zero is left while the length stays right, and only the face name check can
  // refuse it.
  openFace.replace(fontValue + 56, 128, std::string(128, '4'));
  std::string extra = text;
  for (int i = 0; i < 500; ++i) extra += "[Extra" + std::to_string(i) + "]\nKeyword=x\n";
  std::string binary;
  // The cast keeps the low byte, and as 7 is odd the 1024 bytes run through all 256 values four
  // times, zeros and line breaks among them.
  for (int i = 0; i < 1024; ++i) binary += static_cast<char>(i * 7);
  const struct {
    std::string file;
    int exit_code;
    std::string message;
  } cases[] = {
      {"/dev/zero", 1, "cannot read /dev/zero: it holds more than 262144 bytes"},
      {variant("empty", ""), 1, "is not an exported favourite (it has no [Header] with a Model Name)"},
      {variant("binary", binary), 1, "is not an exported favourite (it has no [Header] with a Model Name)"},
      {variant("negative", withCopies("-5")), 0, "Copies: not taken (not a whole number from 1 to 999)\n"},
      {variant("huge", withCopies("999999999999")), 0, "Copies: not taken (not a whole number from 1 to 999)\n"},
      {variant("short-font", shortFont), 0, "wmLogfont: not taken (not a font (92 bytes in hexadecimal))\n"},
      {variant("open-face", openFace), 0,
       "wmLogfont: not taken (a font whose face name does not end within its 32 characters)\n"},
      {variant("extra", extra), 0, "Extra499: not taken (not a setting a favourite keeps)\n"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // The names count the cases from 1, so Imported4, loaded below, is the one with Copies=-5.
    // Adding or moving a case ahead of it changes which favourite that load takes.
    run = Tool("favorite Corvus import '" + c.file + "' --as Imported" + std::to_string(++n));
    EXPECT_EQ(run.exit_code, c.exit_code) << c.file << "\n" << run.out;
    EXPECT_TRUE(Has(run.out, c.message)) << c.file << "\n" << run.out;
  }
  // A refused value is not loaded into the preferences.
  run = Tool("favorite Corvus load Imported4");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_FALSE(Has(run.out, "Copies: 1 -> -5")) << run.out;

  // An export replaces only a file: a pipe or a folder stays what it is.
  const fs::path pipe = root() / "pipe", folder = root() / "folder";
  // Opening a pipe for writing normally blocks until a reader opens it, and there is none here, so
  // the target's kind has to be checked before it is opened.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  fs::create_directory(folder);
  for (const fs::path& target : {pipe, folder}) {
    run = Tool("favorite Corvus export Mine '" + target.string() + "'");
    EXPECT_EQ(run.exit_code, 1) << target << "\n" << run.out;
    EXPECT_TRUE(Has(run.out, "is not a regular file: a favourite is exported only to a file")) << run.out;
    EXPECT_FALSE(Has(run.out, "exported Mine")) << run.out;
  }
  // The refusal alone is not enough: the pipe must not have been replaced by a regular file of the
  // same name.
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_TRUE(fs::is_directory(folder));
}

}  // namespace
