// The address books as the recipient dialog reaches them through the
// interface library's stand-in (velabif.dll, named by "IFDLLNAME64"): the
// search window's phone-book and device-book pages, the import, adding
// recipients to the user's file and the last file used.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fax_exports.h"
#include "sheet_driver.h"
#include "ui_script.h"
#include "velwin/module.h"
#include "velwin/paths.h"
#include "velwin/registry.h"
#include "velwin/testing/png_compare.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"

namespace {

namespace fs = std::filesystem;

// ReadDeviceBook calls this with a 48-unit buffer, and the address it writes is the one in the
// name of the device book the fixture creates. Returning TRUE matters, as FALSE would end the read
// without a warning.
BOOL NetworkDevice(uint16_t* kind, char16_t* address) {
  *kind = 1;
  // 18 bytes are the address's eight UTF-16 characters and its terminator.
  std::memcpy(address, u"10.0.0.5", 18);
  return TRUE;
}

// The byte count covers the terminator, so a value of 11 characters is stored as 24 bytes.
void SetString(HKEY root, const std::u16string& path, const char16_t* name, const std::u16string& value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>((value.size() + 1) * 2)),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

class AddressBooks : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryW(u"velfax.dll");
    ASSERT_NE(module_, nullptr);
    start_ = velwin::ProcAs<decltype(&StartDocFaxAio)>(GetProcAddress(module_, "StartDocFaxAio"));
    auto callback = velwin::ProcAs<decltype(&SetupGDPCallbackAio)>(GetProcAddress(module_, "SetupGDPCallbackAio"));
    ASSERT_TRUE(start_ && callback);
    // Must be set before a search window opens its device page: where the library takes a
    // destination, ReadDeviceBook gives up silently without a callback.
    callback(NetworkDevice);
    SetString(HKEY_LOCAL_MACHINE, u"Software\\Vel\\Book", u"IFDLLNAME64", u"velabif.dll");
    SetString(HKEY_LOCAL_MACHINE, u"Software\\Vel\\Book", u"GADLOCATION", u"Software\\Vel\\BookUser");
    SetString(HKEY_CURRENT_USER, u"Software\\Vel\\BookUser", u"LastFileName", u"C:\\Books\\my.book");
    fs::create_directories(velwin::HostPath(u"C:\\Books"));
    fs::create_directories(velwin::HostPath(u"C:\\ProgramData\\VelAbif"));
    // Fields are parted by tabs: a C line has an id, a name and a number, a G line a name and the
    // ids of its members, so Team is Ann and Bob.
    Write(u"C:\\Books\\my.book", "C\t1\tAnn\t111\tVel Office\tcall first\nC\t2\tBob\t222\nG\tTeam\t1,2\n");
    // The P line makes this book ask for a password; tests that only want its entries write it
    // again without that line. Contact 8 has an empty number.
    Write(u"C:\\ProgramData\\VelAbif\\device-10.0.0.5.book",
          "P\t1234\nC\t7\tDesk\t777\nC\t8\tNo fax\t\nC\t9\tLab\t999\nG\tFloor\t7,9\n");
  }
  void TearDown() override { FreeLibrary(module_); }
  static void Write(const std::u16string& path, const std::string& text) {
    std::ofstream(velwin::HostPath(path), std::ios::binary) << text;
  }
  static std::string Read(const std::u16string& path) {
    std::ifstream in(velwin::HostPath(path), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  struct Run {
    bool ok = false;
    std::string text, journal;
  };
  // Plays one whole job: the script is parsed and the driver armed first, because StartDocFaxAio
  // returns only when its dialogs are closed. text stays empty unless the call returned TRUE, so
  // tests that cancel look at journal or at a snapshot instead.
  Run Work(const std::string& script) {
    std::vector<char> buffer(25712, 0);
    const std::u16string input = u"Software\\Vel\\Book\\Corvus C40";
    // The path goes in without a terminator; the zeroed buffer supplies it.
    std::memcpy(buffer.data(), input.data(), input.size() * 2);
    Run run;
    velui_run::SheetDriver driver(velui_run::ParseScript(script), root_.path());
    driver.AnswerFromScript();
    run.ok = start_(nullptr, nullptr, buffer.data()) == TRUE;
    if (run.ok) run.text = buffer.data();
    for (const std::string& line : driver.Journal()) run.journal += line + "\n";
    if (!driver.Error().empty()) run.journal += "error: " + driver.Error() + "\n";
    return run;
  }
  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  velwin::testing::TempRoot root_;
  HMODULE module_ = nullptr;
  decltype(&StartDocFaxAio) start_ = nullptr;
};

// A contact of the phone book and a group of the device's book join a
// typed recipient; the device's contact without a fax number is not
// offered.
TEST_F(AddressBooks, TheSearchWindowAddsFromBothBooks) {
  Write(u"C:\\ProgramData\\VelAbif\\device-10.0.0.5.book",
        "C\t7\tDesk\t777\nC\t8\tNo fax\t\nC\t9\tLab\t999\nG\tFloor\t7,9\n");
  // The first ok closes the search window and the second the recipient dialog. Floor stands for
  // contacts 7 and 9, so the job gets 555, 111, 777 and 999.
  const Run run = Work(
      "type 1004 555\nclick 1006\nclick 1010\n"
      "select 45100 Ann <111>\nclick 45040\nsnap phone\n"
      "tab 1\nselect 45100 [Floor]\nclick 45040\nsnap device\nok\nok\n");
  ASSERT_TRUE(run.ok) << run.journal;
  for (const char* line : {"@FANU=555{20}{30}", "@FANU=111{20}{30}", "@FANU=777{20}{30}", "@FANU=999{20}{30}"})
    EXPECT_NE(run.text.find(line), std::string::npos) << line << "\n" << run.text;
  EXPECT_EQ(Count(run.text, "@FANU="), 4u) << run.text;
  std::ifstream snap(root_.path() / "device.txt");
  std::stringstream device;
  device << snap.rdbuf();
  EXPECT_EQ(device.str().find("No fax"), std::string::npos) << device.str();
  EXPECT_NE(device.str().find("Desk <777>"), std::string::npos) << device.str();
}

TEST_F(AddressBooks, RefusalsOfTheBooks) {
  // A group that would take the list past 30 is refused whole.
  std::string book = "G\tAll\t";
  for (int i = 1; i <= 12; ++i) book += std::to_string(i) + (i < 12 ? "," : "\n");
  for (int i = 1; i <= 12; ++i) book += "C\t" + std::to_string(i) + "\tP" + std::to_string(i) + "\t" + std::to_string(100 + i) + "\n";
  Write(u"C:\\Books\\my.book", book);
  std::string typed;
  // Twenty typed recipients and the group's twelve make 32.
  for (int i = 0; i < 20; ++i) typed += "type 1004 " + std::to_string(500 + i) + "\nclick 1006\n";
  Run run = Work(typed + "click 1010\nselect 45100 [All]\nclick 45040\nok\nok\n");
  ASSERT_TRUE(run.ok) << run.journal;
  EXPECT_NE(run.journal.find("[接收方列表]最多只能输入30个条目。"), std::string::npos) << run.journal;
  // None of the twelve was added, though ten would have fitted.
  EXPECT_EQ(Count(run.text, "@FANU="), 20u);

  // A phone book of 501 contacts is not read.
  book.clear();
  for (int i = 1; i <= 501; ++i) book += "C\t" + std::to_string(i) + "\tP\t" + std::to_string(i) + "\n";
  Write(u"C:\\Books\\my.book", book);
  // The first cancel closes the search window and the second the recipient dialog, so there is no
  // job text to check.
  run = Work("click 1010\ncancel\ncancel\n");
  EXPECT_NE(run.journal.find("找不到电话簿文件。"), std::string::npos) << run.journal;

  // The device's book behind a wrong password.
  run = Work("type 1038 9999\nclick 1010\ntab 1\ncancel\ncancel\n");
  EXPECT_NE(run.journal.find("密码不正确。请在0000至9999的范围内指定。"), std::string::npos) << run.journal;
}

// Values longer than their fields are refused, not cut, and a book's
// names and numbers that the job text cannot take are not offered.
TEST_F(AddressBooks, OutsideValuesWithinTheirLimits) {
  // Runs a script that snaps s and returns the line of combo box 1034, which lists the last file
  // used. A missing line gives an empty string, and the expectations then fail.
  const auto combo = [&](const std::string& script) {
    Work(script);
    std::ifstream in(root_.path() / "s.txt");
    std::stringstream snap;
    snap << in.rdbuf();
    const std::string text = snap.str();
    const size_t at = text.find("ComboBox id=1034");
    return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
  };
  EXPECT_NE(combo("snap s\ncancel\n").find("\"C:\\Books\\my.book\""), std::string::npos) << "the last file used";
  const std::u16string longest = u"C:\\" + std::u16string(257, u'b');  // 260 characters
  SetString(HKEY_CURRENT_USER, u"Software\\Vel\\BookUser", u"LastFileName", longest);
  EXPECT_NE(combo("snap s\ncancel\n").find(velwin::ToUtf8(longest)), std::string::npos);
  SetString(HKEY_CURRENT_USER, u"Software\\Vel\\BookUser", u"LastFileName", longest + u"b");
  EXPECT_NE(combo("snap s\ncancel\n").find("items=[]"), std::string::npos) << "261 characters are refused";
  SetString(HKEY_LOCAL_MACHINE, u"Software\\Vel\\Book", u"GADLOCATION", std::u16string(361, u'k'));
  EXPECT_NE(combo("snap s\ncancel\n").find("items=[]"), std::string::npos) << "a location of 361 characters";

  // Puts back usable values, since the steps above left a file name and a location that are
  // refused and no book would open.
  SetString(HKEY_CURRENT_USER, u"Software\\Vel\\BookUser", u"LastFileName", u"C:\\Books\\my.book");
  SetString(HKEY_LOCAL_MACHINE, u"Software\\Vel\\Book", u"GADLOCATION", u"Software\\Vel\\BookUser");
  // A double quote in the first number and the control character 0x1B at the end of the second
  // name (the hex escape takes in the b) rule those two out; only Cy remains.
  Write(u"C:\\Books\\my.book", "C\t1\tAnn\t1\"2\nC\t2\tBo\x01b\t222\nC\t3\tCy\t333\n");
  const Run run = Work("click 1010\nsnap s\ncancel\ncancel\n");
  std::ifstream in(root_.path() / "s.txt");
  std::stringstream snap;
  snap << in.rdbuf();
  EXPECT_NE(snap.str().find("items=[Cy <333>]"), std::string::npos) << snap.str() << run.journal;
}

TEST_F(AddressBooks, ImportAndAddToTheBook) {
  // Clicking 1018 takes both imported contacts as recipients with no selection made. D, E and F
  // all lie on key 3, so 03-DEF becomes 03-333.
  Write(u"C:\\ProgramData\\VelAbif\\import.book", "C\t1\tCarl\t333\nC\t2\tDora\t03-DEF\n");
  Run run = Work("click 1018\nok\n");
  ASSERT_TRUE(run.ok) << run.journal;
  EXPECT_NE(run.text.find("@FANU=333{20}{30}"), std::string::npos) << run.text;
  EXPECT_NE(run.text.find("@FANU=03-333{20}{30}"), std::string::npos) << "letters dial as their keys: " << run.text;

  // Two selected recipients join the user's file as 100 and 101; the same
  // two again are refused as already registered.
  const std::string add =
      "type 1001 Eve\ntype 1004 444\nclick 1006\ntype 1001 Finn\ntype 1004 666\nclick 1006\n"
      "select 1008 Eve <444>\nkey down shift\nclick 1011\nok\n";
  // Shift and the down key stretch the selection from Eve to Finn, so 1011 adds both at once.
  run = Work(add);
  EXPECT_NE(run.journal.find("已添加到电话簿文件。"), std::string::npos) << run.journal;
  const std::string file = Read(u"C:\\Books\\my.book");
  EXPECT_NE(file.find("C\t100\tEve\t444"), std::string::npos) << file;
  EXPECT_NE(file.find("C\t101\tFinn\t666"), std::string::npos) << file;
  // The job starts anew with the same two typed in; only the book file carries over from the run
  // before.
  run = Work(add);
  EXPECT_NE(run.journal.find("由于所选收件人的姓名和号码已登记，添加已取消。"), std::string::npos) << run.journal;
}

// The search window's two pages and the property view as reviewed (the
// same machine draws alike: a few pixels of slack), with no cut text.
TEST_F(AddressBooks, TheSearchWindowAsReviewed) {
  Write(u"C:\\ProgramData\\VelAbif\\device-10.0.0.5.book", "C\t7\tDesk\t777\nC\t9\tLab\t999\nG\tFloor\t7,9\n");
  // The property view opens on the selected Ann; the first cancel closes it and leaves the search
  // window open for tab 1.
  const Run run = Work("click 1010\nselect 45100 Ann <111>\nsnap phone\nclick 45060\nsnap property\ncancel\n"
                       "tab 1\nsnap device\ncancel\ncancel\n");
  for (const char* name : {"phone", "property", "device"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(run.journal.find(std::string("layout of ") + name + ": no finding\n"), std::string::npos) << run.journal;
    const fs::path got = root_.path() / (std::string(name) + ".png");
    const fs::path reference = fs::path(VEL_FAX_TESTDATA) / "pictures" / (std::string(name) + ".png");
    velwin::testing::UpdateReferenceIfAsked(got, reference);
    std::string why;
    EXPECT_TRUE(velwin::testing::PngMatches(got, reference, 20, 48, &why)) << why;
  }
}

}  // namespace
