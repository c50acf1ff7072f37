// The fax library's communication settings and views, opened by the host
// of its exported procedures and worked by scripts: the destination rules,
// the OK checks, and the secrets that are never shown in the clear.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "velwin/testing/png_compare.h"
#include "velwin/testing/temp_root.h"
#include "velwin/testing/tool_run.h"

namespace {

namespace fs = std::filesystem;
using velwin::testing::RunTool;
using velwin::testing::ShellQuoted;
using velwin::testing::ToolRun;

class FaxHost : public ::testing::Test {
 protected:
  ToolRun Host(const std::string& dialog, const std::string& fields, const std::string& script) {
    const fs::path file = root_.path() / "script.ui";
    std::ofstream(file) << script;
    return RunTool("VEL_SYSROOT=" + ShellQuoted(root_.path()) + " " + velwin::testing::BinDir().string() +
                   "/velfax-host run " + dialog + " " + fields + " --ui-script " + ShellQuoted(file) + " --ui-out " +
                   ShellQuoted(out()));
  }
  fs::path out() const { return root_.path() / "ui"; }
  velwin::testing::TempRoot root_;
};

TEST_F(FaxHost, RelayDestinationsAreStoredRightAligned) {
  // 5 is 005, 5 again adds nothing, group 5 is 0#5, 5* is 05*, ** stays,
  // and a third digit cannot be typed.
  const ToolRun run = Host("comm", "send=1 station=5",
                           "type 412 5\nclick 415\ntype 412 5\nclick 415\nclick 417\ntype 412 5\nclick 415\n"
                           "click 417\ntype 412 5*\nclick 415\ntype 412 **\nclick 415\ntype 412 123\nclick 415\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_NE(run.out.find("destinations=005,0#5,05*,0**,012\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("send=1\n"), std::string::npos) << run.out;
}

TEST_F(FaxHost, RefusedDestinationsAndSettings) {
  struct Case {
    const char* fields;
    const char* script;
    const char* message;
  } cases[] = {
      {"send=1 station=5", "type 412 0\nclick 415\ncancel\n", "A destination ID between 1 - 99"},
      {"send=1 station=5", "type 412 00\nclick 415\ncancel\n", "A destination ID between 1 - 99"},
      {"send=1 station=5", "type 412 *5\nclick 415\ncancel\n", "A digit is not required after '*'"},
      {"send=1 station=5", "click 417\ntype 412 0\nclick 415\ncancel\n", "A group destination ID between 1 - 9"},
      {"send=1", "ok\ncancel\n", "A relay station ID (1 - 99) must be entered"},
      {"send=1 station=5", "ok\ncancel\n", "A destination ID must be added"},
      {"send=4 mailbox=201", "ok\ncancel\n", "A mailbox ID (1 - 200)"},
      {"send=4 mailbox=0", "ok\ncancel\n", "A mailbox ID (1 - 200)"},
      {"send=4 mailbox=7 passcode=12", "ok\ncancel\n", "4位数的密码"},
  };
  for (const Case& c : cases) {
    const ToolRun run = Host("comm", c.fields, c.script);
    EXPECT_EQ(run.exit_code, 0) << c.fields << "\n" << run.out;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << c.fields << " " << c.script << "\n" << run.out;
    EXPECT_NE(run.out.find("closed\n"), std::string::npos) << "refused, then cancelled: " << run.out;
  }
}

TEST_F(FaxHost, SecureSendKeepsItsPasscodeOutOfSight) {
  // A mailbox with an empty passcode is accepted; a typed passcode is kept
  // and shown nowhere, neither in the output, the journal nor a snapshot.
  ToolRun run = Host("comm", "send=4 mailbox=7", "ok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_NE(run.out.find("mailbox=7\npasscode=(none)\n"), std::string::npos) << run.out;
  run = Host("comm", "", "click 403\ntype 406 12\ntype 408 4321\ntype 423 8765\nsnap s\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_NE(run.out.find("send=4\nmailbox=12\npasscode=(4 characters)\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("fpassword=(4 characters)"), std::string::npos) << run.out;
  for (const char* secret : {"4321", "8765"}) {
    EXPECT_EQ(run.out.find(secret), std::string::npos) << run.out;
    for (const auto& file : fs::directory_iterator(out())) {
      std::ifstream in(file.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      EXPECT_EQ(bytes.str().find(secret), std::string::npos) << file.path();
    }
  }
}

TEST_F(FaxHost, TheReadOnlyViews) {
  ToolRun run = Host("show-comm", "name=Ann number=123 send=1 station=5 destinations=005,0#3",
                     "snap s\nclick 314\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  std::ifstream in(out() / "s.txt");
  std::stringstream snap;
  snap << in.rdbuf();
  EXPECT_NE(snap.str().find("\"Comm. Settings - Ann <123>\""), std::string::npos) << snap.str();
  EXPECT_NE(snap.str().find("items=[005|0#3]"), std::string::npos) << snap.str();
  EXPECT_NE(snap.str().find("Button id=404 \"&Relay Send\" style=50000009 visible enabled"), std::string::npos)
      << snap.str();
  EXPECT_NE(snap.str().find("Button id=403 \"&Secure Send\" style=58000009 visible disabled"), std::string::npos)
      << snap.str();
  run = Host("info", "", "snap s\nclick 314\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  std::ifstream info(out() / "s.txt");
  std::stringstream view;
  view << info.rdbuf();
  EXPECT_NE(view.str().find("\"\xE6\x8E\xA5\xE6\x94\xB6\xE6\x96\xB9\xE4\xBF\xA1\xE6\x81\xAF\""), std::string::npos)
      << view.str();
  EXPECT_NE(view.str().find("Button id=1 \"OK\" style="), std::string::npos);
}

// With job option 0x10000 each number is typed again before it is added:
// a mismatch is refused and the field emptied, the same number (in any
// case) adds it.
TEST_F(FaxHost, TheReEntryOfEachNumber) {
  const ToolRun run = Host("recipients", "options=0x10000",
                           "type 1001 Ann\ntype 1004 123\nclick 1006\ntype 2002 124\nok\ntype 2002 123\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_NE(run.out.find("\xE6\x97\xA0\xE6\xB3\x95\xE7\xA1\xAE\xE8\xAE\xA4\xE4\xBC\xA0\xE7\x9C\x9F\xE5\x8F\xB7\xE7\xA0\x81"),
            std::string::npos)
      << "the not-confirmed message: " << run.out;
  EXPECT_NE(run.out.find("recipient Ann <123>\n"), std::string::npos) << run.out;
  // Cancel in the re-entry leaves the recipient out.
  const ToolRun left = Host("recipients", "options=0x10000",
                            "type 1004 123\nclick 1006\ncancel\nok\ncancel\n");
  EXPECT_EQ(left.out.find("recipient "), std::string::npos) << left.out;
}

// Speed-dial entry (job option 0x40000): digits and "*" only, padded to 3
// characters (4 with stations counted, option 0x20), the wildcard forms of
// each, and the range of 1 to 500.
TEST_F(FaxHost, SpeedDialNumbers) {
  struct Case {
    const char* options;
    const char* typed;
    const char* added;    // the number listed, or null
    const char* message;  // the refusal, or null
  } cases[] = {
      {"0x40000", "5", "005", nullptr},
      {"0x40000", "12*", "12*", nullptr},
      {"0x40000", "***", "***", nullptr},
      {"0x40000", "1a2", "012", nullptr},  // the letter is dropped while typing
      {"0x40000", "1234", "123", nullptr},  // a fourth digit cannot be typed
      {"0x40000", "1*", nullptr, "formats dd* or ***"},
      {"0x40000", "0", nullptr, "out of range"},
      {"0x40000", "501", nullptr, "out of range"},
      {"0x40020", "12", "0012", nullptr},
      {"0x40020", "5**", "5**", nullptr},
      {"0x40020", "6**", nullptr, "out of range"},
      {"0x40020", "12*3", nullptr, "formats *, d*, dd*, ddd*, **, d** or dd**"},
  };
  for (const Case& c : cases) {
    const ToolRun run = Host("recipients", std::string("options=") + c.options,
                             std::string("type 1004 ") + c.typed + "\nclick 1006\n" + (c.added ? "ok\n" : "cancel\n"));
    EXPECT_EQ(run.exit_code, 0) << c.typed << "\n" << run.out;
    if (c.added) {
      EXPECT_NE(run.out.find(std::string("recipient  <") + c.added + ">\n"), std::string::npos) << c.typed << "\n" << run.out;
    }
    if (c.message) {
      EXPECT_NE(run.out.find(c.message), std::string::npos) << c.typed << "\n" << run.out;
    }
  }
}

// With stations counted (option 0x20) a speed-dial wildcard reaches every
// number it covers up to the maximum (500 here): 1** is 100 stations, **
// 99. The list stops at 600 stations: a wildcard that would pass them is
// refused with the total it would make, and at 600 nothing more is added.
// Deleting a wildcard gives its stations back.
TEST_F(FaxHost, StationsAreCountedToTheLimit) {
  std::string script;
  for (const char* number : {"1**", "2**", "3**", "4**", "**"})
    script += std::string("type 1004 ") + number + "\nclick 1006\n";
  // A refused number stays in its field until the user takes it back.
  script += "answer ok\ntype 1004 1**\nclick 1006\n"                    // the same recipient again: 599
            "type 1004 **\nclick 1006\nkey end\nkey backspace\nkey backspace\n"  // 698 would pass 600
            "type 1004 5\nclick 1006\n"                                 // 600
            "type 1004 6\nclick 1006\nkey end\nkey backspace\n"                // full
            "snap full\nclick 1008 5 5\nclick 1024\nsnap deleted\nok\n";
  const ToolRun run = Host("recipients", "options=0x40020", script);
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const auto read = [&](const char* name) {
    std::ifstream in(out() / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  EXPECT_NE(run.out.find("无法添加此项目 [地址列表]为698且超过限制 请确保不超过600。"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("列表中的条目已定位600个站的地址(最大值)。"), std::string::npos) << run.out;
  EXPECT_NE(read("full.txt").find("Static id=1031 \"总条目/站数:7/600\""), std::string::npos) << read("full.txt");
  EXPECT_NE(read("deleted.txt").find("Static id=1031 \"总条目/站数:6/500\""), std::string::npos) << read("deleted.txt");
  EXPECT_NE(run.out.find("recipient  <0005>\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("<0006>"), std::string::npos) << run.out;
}

// Recipients from the address books only (option 0x80000): their
// communication settings are shown, not changed.
TEST_F(FaxHost, BookOnlySettingsAreReadOnly) {
  const ToolRun run = Host("comm", "options=0x80000 send=1 station=5 destinations=005",
                           "snap s\ntype 410 7\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  std::ifstream in(out() / "s.txt");
  std::stringstream snap;
  snap << in.rdbuf();
  EXPECT_NE(snap.str().find("Button id=404 \"&Relay Send\" style=50000009 visible enabled"), std::string::npos)
      << snap.str();
  EXPECT_NE(snap.str().find("Button id=403 \"&Secure Send\" style=58000009 visible disabled"), std::string::npos)
      << "the other kinds are disabled: " << snap.str();
  EXPECT_NE(run.out.find("send=1\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("station=5\n"), std::string::npos) << "typing changes nothing: " << run.out;
}

// The fax dialogs as reviewed: each drawn as the reference picture shows
// it (the same machine draws alike, so a few pixels of slack only), and
// the layout check finds no cut text.
TEST_F(FaxHost, DialogsAsReviewed) {
  struct Case {
    const char* dialog;
    const char* fields;
    const char* script;
    const char* picture;
  } cases[] = {
      {"recipients", "options=0x20", "type 1001 Ann\ntype 1004 123\nclick 1006\nsnap recipients\ncancel\n",
       "recipients"},
      {"recipients", "options=0x10000", "type 1004 123\nclick 1006\nsnap reentry\ncancel\ncancel\n", "reentry"},
      {"comm", "name=Ann number=123 send=1 station=5 destinations=005,0#3", "snap comm\ncancel\n", "comm"},
      {"show-comm", "name=Ann number=123 send=4 mailbox=7", "snap showcomm\nclick 314\n", "showcomm"},
      {"info", "", "snap info\nclick 314\n", "info"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    fs::remove_all(out());
    const ToolRun run = Host(c.dialog, c.fields, c.script);
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_NE(run.out.find(std::string("ui: layout of ") + c.picture + ": no finding\n"), std::string::npos) << run.out;
    const fs::path got = out() / (std::string(c.picture) + ".png");
    const fs::path reference = fs::path(VEL_FAX_HOST_TESTDATA) / (std::string(c.picture) + ".png");
    velwin::testing::UpdateReferenceIfAsked(got, reference);
    std::string why;
    EXPECT_TRUE(velwin::testing::PngMatches(got, reference, 20, 48, &why)) << why;
  }
}

}  // namespace
