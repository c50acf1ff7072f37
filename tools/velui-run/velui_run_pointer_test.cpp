// velui-run on the sample: the mouse verbs, what the journal says a
// message box returned, and the layout check on every snapshot.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "velctl_fixture.h"

namespace {

class VeluiRunPointer : public velctl_test::VelctlFixture {
 protected:
  velwin::testing::ToolRun Run(const std::string& kind, const std::string& script) {
    const auto path = root() / ("script" + std::to_string(++scripts_) + ".txt");
    std::ofstream(path) << script;
    return velwin::testing::RunTool(Machine() + Bin() + "velui-run " + kind + " Corvus " + path.string() + " --out " +
                                    (root() / "out").string());
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(root() / "out" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The journal's layout lines.
  std::vector<std::string> LayoutLines() const {
    std::vector<std::string> lines;
    std::istringstream journal(Read("journal.txt"));
    for (std::string line; std::getline(journal, line);)
      if (line.rfind("layout of ", 0) == 0) lines.push_back(line);
    return lines;
  }
  int scripts_ = 0;
};

// Every sheet of the sample, and the secure-print dialog, as a user sees
// them: nothing outside its parent, on top of another, cut short or off
// the screen.
TEST_F(VeluiRunPointer, TheSampleSheetsHaveASoundLayout) {
  InstallSample(true);
  const auto document = Run("document", "snap basic\ntab 2\nsnap finishing\n"
                                        "tab 0\nselect 1140 Secure Print\nanswer ok\nok\nsnap secure\ncancel\ncancel\n");
  ASSERT_EQ(document.exit_code, 0) << document.out;
  EXPECT_EQ(LayoutLines(), (std::vector<std::string>{"layout of basic: no finding", "layout of finishing: no finding",
                                                     "layout of secure: no finding"}))
      << Read("journal.txt");
  const auto device = Run("device", "snap options\ncancel\n");
  ASSERT_EQ(device.exit_code, 0) << device.out;
  EXPECT_EQ(LayoutLines(), std::vector<std::string>{"layout of options: no finding"}) << Read("journal.txt");
}

// A click at a point, a double and a right click, a hover: each reaches
// the control as the mouse does.
TEST_F(VeluiRunPointer, TheMouseVerbsReachTheirControls) {
  InstallSample(true);
  // A radio button is chosen by a click on its circle, at its left, and
  // another by a double click; a right click and a hover reach a list.
  const auto line_of = [](const std::string& dump, const std::string& control) {
    const size_t at = dump.find(control);
    return at == std::string::npos ? std::string() : dump.substr(at, dump.find('\n', at) - at);
  };
  const auto pointed = Run("document", "snap before\nrclick 1103\nclick 1123 3 6\nsnap pointed\nhover 1102\ncancel\n");
  ASSERT_EQ(pointed.exit_code, 0) << pointed.out;
  EXPECT_FALSE(Has(line_of(Read("before.txt"), "Button id=1123"), "checked=1")) << Read("before.txt");
  EXPECT_TRUE(Has(line_of(Read("pointed.txt"), "Button id=1123"), "checked=1")) << Read("pointed.txt");
  // The sample's lists have no menu of their own: nothing is shown.
  EXPECT_FALSE(Has(Read("journal.txt"), "menu shown")) << Read("journal.txt");

  const auto doubled = Run("document", "dclick 1121\nsnap chosen\ncancel\n");
  ASSERT_EQ(doubled.exit_code, 0) << doubled.out;
  EXPECT_TRUE(Has(line_of(Read("chosen.txt"), "Button id=1121"), "checked=1")) << Read("chosen.txt");

  struct Case {
    std::string kind, script;
    const char* message;
  };
  for (const Case& c : {
           Case{"document", "click 1123 5000 2\n", "script line 1: the point 5000,2 is outside control 1123"},
           Case{"device", "dclick 4242\n", "script line 1: no control 4242"},
           Case{"document", "hover 4242\n", "script line 1: no control 4242"},
       }) {
    const auto failed = Run(c.kind, c.script);
    EXPECT_EQ(failed.exit_code, 1) << c.script << failed.out;
    EXPECT_TRUE(Has(failed.out, c.message)) << c.script << failed.out;
  }
}

// The journal names the button the box returned: an answer the box has
// no button for is no answer, whatever the script's word.
TEST_F(VeluiRunPointer, TheJournalNamesTheButtonTheBoxReturned) {
  InstallSample(true);
  const auto run = Run("document", "select 1140 Secure Print\nanswer yes\nok\ncancel\n");
  const std::string journal = Read("journal.txt");
  EXPECT_TRUE(Has(journal, "message box \"Setting Not Allowed\"")) << journal;
  EXPECT_TRUE(Has(journal, "-> none (the box has no Yes button)")) << journal;
  EXPECT_FALSE(Has(journal, "-> Yes")) << journal;
}

}  // namespace
