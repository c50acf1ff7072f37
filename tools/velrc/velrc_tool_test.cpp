// Runs the resource compiler as the build runs it, and as a user might.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "velwin/testing/temp_root.h"
#include "velwin/testing/tool_run.h"

namespace {

using velwin::testing::ToolRun;

// Runs the built velrc through a shell inside a temporary folder and checks its exit code and the
// start of its output. The test first writes its scripts there, then goes through a table of
// command lines, and last looks at the dependency file that the first of them leaves behind.
class VelrcTool : public velwin::testing::SysRootTest {
 protected:
  ToolRun Tool(const std::string& args) {
    // After the cd, relative names resolve in the temporary folder, and messages can be expected
    // with the names as typed.
    return velwin::testing::RunTool("cd '" + root().string() + "' && " +
                                    (velwin::testing::BinDir() / "velrc").string() + " " + args);
  }
};

TEST_F(VelrcTool, FailuresAreMessagesWithExitCodes) {
  std::ofstream(root() / "ok.rc") << "STRINGTABLE\n1 \"one\"\n";
  // The bitmap's file is the folder itself, which cannot be read as a file.
  std::ofstream(root() / "folder.rc") << "BITMAP 1 .\n";
  struct Case {
    std::string args;
    int exit_code;
    std::string out;  // its start
  };
  // The exit code is 0 for success and help, 1 for a file that cannot be read or written, 2 for
  // wrong arguments. Writes to /dev/full fail as on a full disk.
  const Case cases[] = {
      {"ok.rc ok.cpp ok.d", 0, ""},
      {"folder.rc out.cpp", 1, "folder.rc:line 1: cannot read "},
      {"none.rc out.cpp", 1, "velrc: cannot read none.rc: No such file or directory\n"},
      {". out.cpp", 1, "velrc: cannot read .: Is a directory\n"},
      {"ok.rc /dev/full", 1, "velrc: cannot write /dev/full: No space left on device\n"},
      {"ok.rc", 2, "velrc: velrc takes SCRIPT.rc OUTPUT.cpp [DEPFILE]\n"},
      {"", 2, "velrc: velrc takes SCRIPT.rc OUTPUT.cpp [DEPFILE]\n"},
      {"--help", 0, "usage: velrc SCRIPT.rc OUTPUT.cpp [DEPFILE]\n"},
      {"-h", 0, "usage: velrc SCRIPT.rc OUTPUT.cpp [DEPFILE]\n"},
      {"help", 0, "usage: velrc SCRIPT.rc OUTPUT.cpp [DEPFILE]\n"},
  };
  for (const auto& c : cases) {
    const ToolRun run = Tool(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args << "\n" << run.out;
    // An empty expectation matches any output, so the first case checks just the exit code.
    EXPECT_EQ(run.out.substr(0, c.out.size()), c.out) << c.args;
  }
  std::ifstream dep(root() / "ok.d");
  std::string line;
  std::getline(dep, line);
  EXPECT_NE(line.find("ok.cpp: "), std::string::npos) << line;
}

}  // namespace
