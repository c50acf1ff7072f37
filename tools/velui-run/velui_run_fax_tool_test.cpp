// The fax model's phone-book button through velui-run: the fax library
// bound by the button starts the phone-book tool registered for the model,
// recorded by the stand-in program it starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "velctl_fixture.h"
#include "velwin/registry.h"
#include "velwin/testing/call_record.h"

namespace {

namespace fs = std::filesystem;

class VeluiRunFaxTool : public velctl_test::VelctlFixture {
 protected:
  // The fax model with the fax library and a help file beside the plug-in.
  void InstallWithFaxLibrary() {
    const fs::path help = root() / "marlo.chm";
    std::ofstream(help, std::ios::binary) << "help";
    InstallMarlo("", {Bin() + "libvelfax.so", help.string()});
  }
  // The tool registered under the model's phone-book key.
  void RegisterTool(const std::u16string& tool) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\VEL\\Corvus C40", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, u"ABENAME", 0, REG_SZ, reinterpret_cast<const BYTE*>(tool.c_str()),
                             static_cast<DWORD>((tool.size() + 1) * 2)),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  // Clicks the fax tab's phone-book button (tab 3 of the fax model, button
  // 1808) with the tool registered: the programs started, waited for up to
  // `expected`. No message is shown either way.
  std::vector<velwin::testing::CallRecord> ClickPhoneBook(size_t expected) {
    const fs::path calls = root() / "calls";
    EXPECT_TRUE(velwin::testing::InstallCallStandIn(u"C:\\Tools\\book.exe", calls));
    RegisterTool(u"C:\\Tools\\book.exe");
    const auto run = Sheet("tab 3\nclick 1808\nok\n");
    EXPECT_EQ(run.exit_code, 0) << run.out;
    std::ifstream journal(root() / "out" / "journal.txt");
    const std::string text((std::istreambuf_iterator<char>(journal)), {});
    EXPECT_FALSE(Has(text, "message box")) << text;
    return velwin::testing::WaitForCalls(calls, expected);
  }
  velwin::testing::ToolRun Sheet(const std::string& script) {
    const fs::path path = root() / "script.txt";
    std::ofstream(path) << script;
    return velwin::testing::RunTool(Machine() + Bin() + "velui-run document Marlo " + path.string() + " --out " +
                                    (root() / "out").string());
  }
};

TEST_F(VeluiRunFaxTool, ThePhoneBookButtonStartsTheRegisteredTool) {
  InstallWithFaxLibrary();
  const auto started = ClickPhoneBook(1);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(std::vector<std::string>(started[0].args.begin() + 1, started[0].args.end()),
            (std::vector<std::string>{"/OFFLINE", "/MODEL", "Fax", "/IF_VERSION", "3"}));
}

// Without the fax library the button opens nothing and says nothing.
TEST_F(VeluiRunFaxTool, WithoutTheLibraryNothingOpens) {
  InstallMarlo();
  EXPECT_TRUE(ClickPhoneBook(0).empty());
}

}  // namespace
