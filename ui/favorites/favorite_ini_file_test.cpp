// Favourites through INI files, checked with Python's configparser.
#include "favorite_ini_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "description/text/string_convert.h"
#include "favorite_command.h"
#include "model/testing/sample_model.h"
#include "velwin/paths.h"
#include "velwin/testing/tool_run.h"

namespace Qvpf::testing {
namespace {

namespace fs = std::filesystem;

// Python's configparser writes or reads the files on one side of these tests, so the format is
// checked by a second implementation and not only by the code that produced it. The files live
// under root(), and the printer is the one data_ belongs to.
class FavoriteIni : public SampleModelTest {
 protected:
  // Runs a Python script over the file and answers its output.
  std::string Python(const std::string& script, const fs::path& file) {
    const fs::path path = root() / "check.py";
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before Python starts. A later call in the same test overwrites it.
    std::ofstream(path) << script;
    const auto run = velwin::testing::RunTool("/usr/bin/python3 " + velwin::testing::ShellQuoted(path) + " " +
                                              velwin::testing::ShellQuoted(file));
    // EXPECT_EQ does not leave the function, so a failing script is reported with its output and
    // that output is still returned.
    EXPECT_EQ(run.exit_code, 0) << run.out;
    return run.out;
  }
  FavoriteEntry Entry() {
    FavoriteEntry entry;
    entry.currentName = u"Ab";
    // The trailing break makes three lines of this comment, the last one empty, which is the case
    // a round trip could easily lose.
    entry.comment = u"x\r\ny\r\n";
    entry.features = {{"Duplex", u"DuplexLongEdge"},
                      {"MediaType", u"Recycled"},
                      {"JobOwnerName_User", u"Ann"},
                      {"JobOwnerNamePassword_User", u"s3cret"}};
    return entry;
  }
};

// Reads the file as configparser does and prints what a favourite holds.
const char kReader[] = R"(
import configparser, sys
c = configparser.ConfigParser(interpolation=None, strict=True)
c.optionxform = str
with open(sys.argv[1], encoding='cp1252') as f:
    c.read_file(f)
def unhex(t):
    return ''.join(chr(int(t[i:i+4], 16)) for i in range(0, len(t), 4))
h = c['Header']
print('model', h['Model Name'])
print('name', unhex(h['Sel Name']))
print('customize', 'CustomizeID' in h)
lines = [unhex(v) for k, v in c['Sel Comment'].items()]
print('comment', repr('\r\n'.join(lines)))
for s in c.sections():
    if s not in ('Header', 'Sel Comment'):
        print('feature', s, c[s]['Keyword'])
)";

// Exports one entry, lets Python print what it finds, then reads the file back with the class
// itself. The password is the one feature of the entry that must not reach the file.
TEST_F(FavoriteIni, ExportReadsBackInPythonWithoutEncryptedValues) {
  const fs::path file = root() / "fav.ini";
  CFavoriteINIFileInfo ini(velwin::WindowsPath(file), data_.get());
  ASSERT_TRUE(ini.WriteFavoriteIniFile(Entry()));
  // The expected text also fixes the order of the feature sections: sorted by name, not in the
  // order Entry() lists them.
  EXPECT_EQ(Python(kReader, file),
            "model VEL Corvus C40\nname Ab\ncustomize False\ncomment 'x\\r\\ny\\r\\n'\n"
            "feature Duplex DuplexLongEdge\nfeature JobOwnerName_User Ann\nfeature MediaType Recycled\n");
  // The raw text is searched as well, so neither the password nor even its section name may stand
  // anywhere in the file.
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text.find("s3cret"), std::string::npos);
  EXPECT_EQ(text.find("JobOwnerNamePassword_User"), std::string::npos);

  // Read back: the comment keeps its last line break.
  ASSERT_TRUE(ini.IsCompatible());
  FavoriteEntry back;
  ASSERT_TRUE(ini.ReadFavoriteIniFile(&back));
  EXPECT_EQ(back.currentName, u"Ab");
  EXPECT_EQ(back.comment, u"x\r\ny\r\n");
  EXPECT_EQ(back.features.at("MediaType"), u"Recycled");
  EXPECT_EQ(back.features.count("JobOwnerNamePassword_User"), 0u);
}

// Writes a favourite file as another program would.
const char kWriter[] = R"(
import configparser, sys
def hexed(t):
    return ''.join('%04x' % ord(ch) for ch in t)
c = configparser.ConfigParser(interpolation=None)
c.optionxform = str
c['Header'] = {'Model Name': 'VEL Corvus C40', 'DRVVersion': '0', 'Lang': '1033', 'Sel Name': hexed('N' * 70)}
c['Sel Comment'] = {'String1': hexed('from python')}
c['MediaType'] = {'Keyword': 'Recycled'}
c['Staple'] = {'Other': 'NoSuchOption'}
c['JobOwnerName_User'] = {'Keyword': 'A' * 40}
c['ImageQuality'] = {'Keyword': 'anything'}
with open(sys.argv[1], 'w', encoding='cp1252') as f:
    c.write(f, space_around_delimiters=False)
)";

// The file mixes good and bad values. Reading must take them all as they stand, and only
// CheckImportedValues may remove some, which is why Staple is first expected with its bad option
// and then among the dropped.
TEST_F(FavoriteIni, ImportTakesOnlyWhatThePrinterAccepts) {
  const fs::path file = root() / "in.ini";
  Python(kWriter, file);
  CFavoriteINIFileInfo ini(velwin::WindowsPath(file), data_.get());
  ASSERT_TRUE(ini.IsCompatible());
  FavoriteEntry entry;
  ASSERT_TRUE(ini.ReadFavoriteIniFile(&entry));
  // The file holds 70 letters, 280 digits. The limit of 63 lets 252 digits through, which decode
  // to 63 letters.
  EXPECT_EQ(entry.currentName, std::u16string(63, u'N'));  // "*MaxLength:" of the name box
  EXPECT_EQ(entry.comment, u"from python");
  EXPECT_EQ(entry.features.at("Duplex"), u"None");  // absent: None
  EXPECT_EQ(entry.features.at("Staple"), u"NoSuchOption");  // the first line, whatever its key
  const std::vector<std::string> dropped = ini.CheckImportedValues(&entry);
  // Not an option of its feature; too long for the feature; no stored feature.
  EXPECT_NE(std::find(dropped.begin(), dropped.end(), "Staple"), dropped.end());
  EXPECT_NE(std::find(dropped.begin(), dropped.end(), "JobOwnerName_User"), dropped.end());
  EXPECT_NE(std::find(dropped.begin(), dropped.end(), "ImageQuality"), dropped.end());
  // An accepted value has to survive the check unchanged, while a dropped one is gone from the
  // entry and not merely reported.
  EXPECT_EQ(entry.features.at("MediaType"), u"Recycled");
  EXPECT_EQ(entry.features.count("JobOwnerName_User"), 0u);
}

// The four headers cover an exact match, a name that differs only in case, a customization id
// offered to a printer that has none, and a missing model name.
TEST_F(FavoriteIni, FilesOfOtherModelsAreRefused) {
  const fs::path file = root() / "other.ini";
  const struct {
    const char* header;
    bool compatible;
  } cases[] = {
      {"Model Name=VEL Corvus C40\n", true},
      {"Model Name=vel corvus c40\n", false},
      {"Model Name=VEL Corvus C40\nCustomizeID=X\n", false},
      {"", false},
  };
  for (const auto& c : cases) {
    // Opening the stream truncates the file, so no key of the previous case is left for the next
    // one.
    std::ofstream(file) << "[Header]\n" << c.header << "Sel Name=0041\n";
    CFavoriteINIFileInfo ini(velwin::WindowsPath(file), data_.get());
    EXPECT_EQ(ini.IsCompatible(), c.compatible) << c.header;
  }
}

// A printer whose driver name has 31 characters imports its own export
// (the name is read whole), and a file naming a longer driver still fails.
TEST_F(FavoriteIni, ADriverNameOfThirtyOneCharactersRoundTrips) {
  const std::u16string driver = u"VEL Corvus C40 Long Driver Name";
  // The lengths below depend on this number, so a changed literal should stop the test here.
  ASSERT_EQ(driver.size(), 31u);
  InstallPrinter(u"LongName", driver, {u"corvus.dxd"});
  PrinterHandle printer(u"LongName");
  ASSERT_NE(printer, nullptr);
  // The driver name is asked from the current printer at each call, so the switch has to come
  // before the export.
  mgr_->SetPrinter(printer);
  const fs::path file = root() / "long.ini";
  CFavoriteINIFileInfo ini(velwin::WindowsPath(file), data_.get());
  ASSERT_TRUE(ini.WriteFavoriteIniFile(Entry()));
  EXPECT_TRUE(ini.IsCompatible());
  // The added X makes 32 characters, just within what IsCompatible reads for a driver of 31. Were
  // the value cut one character earlier, the two names would look equal.
  std::ofstream(file) << "[Header]\nModel Name=" << velwin::ToUtf8(driver) << "X\nSel Name=0041\n";
  EXPECT_FALSE(CFavoriteINIFileInfo(velwin::WindowsPath(file), data_.get()).IsCompatible());
  // Gives the manager the fixture's printer again before the local handle goes out of scope.
  mgr_->SetPrinter(*printer_);
}

// Only a whole LOGFONTW whose face name ends inside its field is a font.
TEST(FavoriteNodeText, FontsOnlyFromAWholeRecord) {
  LOGFONTW font{};
  font.lfHeight = 36;
  font.lfWeight = 700;
  // Six characters: the five letters and the NUL that ends them.
  std::memcpy(font.lfFaceName, u"Arial", 6 * sizeof(char16_t));
  const std::string hex = BytesToHex(reinterpret_cast<const BYTE*>(&font), sizeof font);
  const auto decoded = DecodeFavoriteFont(hex);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(std::u16string(decoded->lfFaceName), u"Arial");
  EXPECT_EQ(decoded->lfHeight, 36);
  // One byte too few, one byte too many, and the right length without hexadecimal digits each have
  // to fail.
  EXPECT_FALSE(DecodeFavoriteFont(hex.substr(2)));
  EXPECT_FALSE(DecodeFavoriteFont(hex + "00"));
  EXPECT_FALSE(DecodeFavoriteFont(std::string(hex.size(), 'z')));
  LOGFONTW unended = font;
  // Fills the whole field, so the record has the right size and valid digits but no NUL in its
  // face name.
  for (auto& c : unended.lfFaceName) c = u'A';
  EXPECT_FALSE(DecodeFavoriteFont(BytesToHex(reinterpret_cast<const BYTE*>(&unended), sizeof unended)));
}

}  // namespace
}  // namespace Qvpf::testing
