// velddm-client as an outside management program: a child process that
// loads velddm, whose device context loads velui into it; what it stores is
// read back by velctl in yet another process.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "testing/ddm_printer.h"
#include "velwin/handle.h"
#include "velwin/last_error.h"
#include "velwin/sync.h"
#include "velwin/win_error.h"

namespace {

using velwin::testing::ToolRun;

class VelddmClient : public Qvps::ddm::testing::DdmPrinterTest {
 protected:
  ToolRun Client(const std::string& args) const { return Run("velddm-client", args); }
  // Standard output alone (the runner joins standard error after the line).
  ToolRun ClientOut(const std::string& args) const { return Run("velddm-client", args + " 2>/dev/null; exit $?"); }
  ToolRun Velctl(const std::string& args) const { return Run("velctl", args); }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

TEST_F(VelddmClient, ChangesReachTheStoredSettingsVelctlReads) {
  ToolRun run = Client("get Corvus 16 259 545");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.out, "16 1\n259 \"VEL Corvus C40\"\n545 46\n");

  run = Client("set Corvus 16=3 0x127=4");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.out, "saved 1\n");

  run = Velctl("ddm Corvus get 16 0x127");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(run.out, "16 Duplex 3 1\n")) << run.out;
  EXPECT_TRUE(Has(run.out, "295 ")) << run.out;
  EXPECT_TRUE(Has(run.out, " 4 1\n")) << run.out;

  // And the other way: velctl's change is what the client reads next.
  run = Velctl("ddm Corvus set 16=1");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  run = Client("get Corvus 16");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.out, "16 1\n");
}

// A printer just installed: nothing has stored its settings yet. Its
// session answers from the driver's, and a saved change becomes the
// printer's own.
TEST_F(VelddmClient, AFreshPrinterAnswers) {
  ASSERT_EQ(Admin("printer add Fresh --driver 'VEL Corvus C40' --port FILE:"), 0);
  ToolRun run = Client("get Fresh 16 259");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.out, "16 1\n259 \"VEL Corvus C40\"\n");
  run = Client("set Fresh 16=3");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.out, "saved 1\n");
  EXPECT_EQ(Client("get Fresh 16").out, "16 3\n");
  EXPECT_EQ(Client("get Corvus 16").out, "16 1\n") << "the other printer keeps its own";
}

TEST_F(VelddmClient, EverySettingReadsAsVelctlShowsIt) {
  const ToolRun all = Client("get Corvus");
  ASSERT_EQ(all.exit_code, 0) << all.out;
  std::vector<std::pair<std::string, std::string>> settings;
  std::string ids;
  std::istringstream in(all.out);
  for (std::string line; std::getline(in, line);) {
    const std::string id = line.substr(0, line.find(' '));
    if (id == "545" || id == "546" || id == "547" || id == "548") continue;  // the library's own
    settings.emplace_back(id, line.substr(line.find(' ') + 1));
    ids += " " + id;
  }
  ASSERT_GT(settings.size(), 10u) << all.out;
  // velctl: "ID FEATURE VALUE RESULT", one line per ID in the order asked.
  const ToolRun shown = Velctl("ddm Corvus get" + ids);
  ASSERT_EQ(shown.exit_code, 0) << shown.out;
  std::istringstream lines(shown.out);
  for (const auto& [id, value] : settings) {
    std::string line;
    ASSERT_TRUE(std::getline(lines, line)) << id;
    EXPECT_TRUE(line.starts_with(id + " ")) << line;
    EXPECT_TRUE(line.ends_with(" " + value + " 1")) << line << " | client: " << value;
  }
}

TEST_F(VelddmClient, ImageRestoresTheSettingsItWasTakenFrom) {
  const std::string image = velwin::testing::ShellQuoted(root() / "settings.img");
  ToolRun run = Client("image Corvus " + image);
  ASSERT_EQ(run.exit_code, 0) << run.out;
  ASSERT_EQ(Client("set Corvus 16=3").exit_code, 0);
  ASSERT_EQ(Client("get Corvus 16").out, "16 3\n");
  run = Client("image Corvus " + image + " --apply");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(Client("get Corvus 16").out, "16 1\n");
  // A file that is not this printer's image is refused.
  std::ofstream(root() / "short.img", std::ios::binary) << "not an image";
  run = Client("image Corvus " + velwin::testing::ShellQuoted(root() / "short.img") + " --apply");
  EXPECT_EQ(run.exit_code, 1) << run.out;
}

// A write the driver refuses or does not keep names the setting and why,
// on standard error, and fails; nothing says "saved".
TEST_F(VelddmClient, RefusedWritesSayWhichSettingAndWhy) {
  const struct {
    std::string args;
    std::string says;
  } cases[] = {
      {"set Corvus 16=99999999999", "velddm-client: setting 16 refused: 99999999999 is outside the 32-bit numbers"},
      {"set Corvus 16=100", "velddm-client: setting 16 refused: 100 is not a value of this setting (it holds 1)"},
      {"image Corvus /dev/zero --apply", "velddm-client: cannot read /dev/zero: it holds more than 16777216 bytes"},
  };
  for (const auto& c : cases) {
    ToolRun run = Client(c.args);
    EXPECT_EQ(run.exit_code, 1) << c.args << "\n" << run.out;
    EXPECT_TRUE(Has(run.out, c.says)) << c.args << "\n" << run.out;
    EXPECT_EQ(ClientOut(c.args).out, "") << c.args << ": nothing on standard output";
  }
  std::ofstream(root() / "short.img", std::ios::binary) << "not an image";
  ToolRun run = ClientOut("image Corvus " + velwin::testing::ShellQuoted(root() / "short.img") + " --apply");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "") << "no \"saved -10\" on standard output";
  EXPECT_EQ(Client("get Corvus 16").out, "16 1\n");
}

TEST_F(VelddmClient, UserSessionsLeaveTheSharedSettings) {
  ToolRun run = Client("set Corvus 16=3 --user");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.out, "saved 1\n");
  EXPECT_EQ(Client("get Corvus 16").out, "16 1\n");
}

TEST_F(VelddmClient, WaitsBoundedlyForAnotherProgramsDeviceContext) {
  // Another program is creating its device context: it holds the mutex.
  HANDLE other = CreateMutexW(nullptr, TRUE, u"Local\\Mutex for UniDrv DDM IF");
  ASSERT_NE(other, nullptr);
  ASSERT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  ToolRun run = Client("get Corvus 16");
  EXPECT_EQ(run.exit_code, 1) << run.out;
  EXPECT_TRUE(Has(run.out, "no session on Corvus")) << run.out;

  // The other program finishes while the client retries.
  std::thread release([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    CloseHandle(other);
  });
  run = Client("get Corvus 16");
  release.join();
  EXPECT_EQ(run.exit_code, 0) << run.out;

  // The client closed its handle: nobody holds the mutex now.
  HANDLE probe = CreateMutexW(nullptr, TRUE, u"Local\\Mutex for UniDrv DDM IF");
  ASSERT_NE(probe, nullptr);
  EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  CloseHandle(probe);
}

// A PostScript printer's session, as a management program opens it.
class VelddmClientPostScript : public Qvps::ddm::testing::DdmPostScriptPrinterTest {
 protected:
  ToolRun Tool(const std::string& tool, const std::string& args) const {
    return velwin::testing::RunTool("VEL_SYSROOT=" + velwin::testing::ShellQuoted(root()) + " " +
                                    velwin::testing::BinDir().string() + "/" + tool + " " + args);
  }
};

TEST_F(VelddmClientPostScript, ChangesReachTheStoredSettingsVelctlReads) {
  ToolRun run = Tool("velddm-client", "set CorvusPS 16=3 --postscript");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.out, "saved 1\n");
  run = Tool("velctl", "ddm CorvusPS get 16");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.out, "16 Duplex 3 1\n");
  run = Tool("velddm-client", "get CorvusPS 16 259 --postscript");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.out, "16 3\n259 \"VEL Corvus PS\"\n");

  // The plain session's mutex is not the one the PostScript side looks
  // for: the driver never takes its requests.
  run = Tool("velddm-client", "get CorvusPS 16");
  EXPECT_EQ(run.exit_code, 1) << run.out;
  EXPECT_NE(run.out.find("no session on CorvusPS"), std::string::npos) << run.out;
}

// A PostScript printer just installed answers from its driver's settings,
// as the Unidrv one does.
TEST_F(VelddmClientPostScript, AFreshPrinterAnswers) {
  ASSERT_EQ(Tool("veladmin", "printer add FreshPS --driver 'VEL Corvus PS' --port FILE:").exit_code, 0);
  ToolRun run = Tool("velddm-client", "get FreshPS 16 259 --postscript");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.out, "16 1\n259 \"VEL Corvus PS\"\n");
  run = Tool("velddm-client", "set FreshPS 16=3 --postscript");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(Tool("velddm-client", "get FreshPS 16 --postscript").out, "16 3\n");
  EXPECT_EQ(Tool("velddm-client", "get CorvusPS 16 --postscript").out, "16 1\n") << "the other printer keeps its own";
}

TEST_F(VelddmClientPostScript, RefusesABusyOrAnotherPrinter) {
  HANDLE other = CreateMutexW(nullptr, TRUE, u"Local\\Mutex for DDM IF");
  ASSERT_NE(other, nullptr);
  ToolRun run = Tool("velddm-client", "get CorvusPS 16 --postscript");
  CloseHandle(other);
  EXPECT_EQ(run.exit_code, 1) << run.out;
  EXPECT_NE(run.out.find("another program is opening CorvusPS"), std::string::npos) << run.out;

  // A printer that is not there passes no PostScript test either.
  run = Tool("velddm-client", "get Nowhere 16 --postscript");
  EXPECT_EQ(run.exit_code, 1) << run.out;
  EXPECT_NE(run.out.find("Nowhere is not a PostScript printer"), std::string::npos) << run.out;
}

}  // namespace
