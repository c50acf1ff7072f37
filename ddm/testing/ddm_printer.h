#pragma once
// The sample model installed as printer "Corvus" with its two plug-ins, as
// a management program finds it: velui answers the settings-management
// escape, velrender (on the recording render module) makes the device
// context. Tools run in child processes on the same machine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "velwin/testing/temp_root.h"
#include "velwin/testing/tool_run.h"

namespace Qvps::ddm::testing {

// The "--file" arguments of veladmin for the sample model's files and
// plug-ins, the recording render module staged in `stage`; the core
// driver's data file is the GPD (Unidrv) or the PPD (PostScript).
inline std::string SampleDriverFiles(const std::filesystem::path& stage, const char* coreFile = "corvus.gpd") {
  namespace fs = std::filesystem;
  const std::string bin = velwin::testing::BinDir().string() + "/";
  fs::create_directories(stage);
  fs::copy_file(bin + "libvelrecmodule.so", stage / "libvelrenda.so", fs::copy_options::overwrite_existing);
  const std::string corvus = std::string(VEL_SAMPLES) + "/corvus/";
  std::string files;
  for (const char* name : {"corvus.dxd", "corvus.dxdt", "corvus_paper.inc", "corvus_computed.inc",
                           "corvus_finishing.inc", "corvus.cfg", coreFile, "corvus.ini"})
    files += " --file " + corvus + name;
  for (const char* name : {"libvelcorvusstr.so", "libvelcorvuslay.so", "libvelrender.so", "libvelui.so"})
    files += " --file " + bin + name;
  return files + " --file " + velwin::testing::ShellQuoted(stage / "libvelrenda.so");
}

// veladmin's words that add the sample model's driver with both plug-ins.
inline std::string SampleDriverAddArgs(const std::filesystem::path& stage, const char* coreFile = "corvus.gpd") {
  const std::string bin = velwin::testing::BinDir().string() + "/";
  return "driver add 'VEL Corvus C40' --driver " + bin + "libvelspool.so --ui " + bin + "libvelspool.so --data " +
         std::string(VEL_SAMPLES) + "/corvus/corvus.dxd" + SampleDriverFiles(stage, coreFile);
}

class DdmPrinterTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Install()); }

  static std::string Bin() { return velwin::testing::BinDir().string() + "/"; }
  std::string Machine() const { return "VEL_SYSROOT=" + velwin::testing::ShellQuoted(root()) + " "; }
  int Admin(const std::string& args) const {
    return std::system((Machine() + Bin() + "veladmin " + args + " >/dev/null 2>&1").c_str());
  }
  velwin::testing::ToolRun Run(const std::string& tool, const std::string& args) const {
    return velwin::testing::RunTool(Machine() + Bin() + tool + " " + args);
  }

 private:
  void Install() {
    ASSERT_EQ(Admin(SampleDriverAddArgs(root() / "stage")), 0);
    ASSERT_EQ(Admin("printer add Corvus --driver 'VEL Corvus C40' --port FILE:"), 0);
    // The emulated spooler gives a new printer no default DEVMODE; velctl
    // gives it the driver's, as the spooler does when a printer is set up.
    ASSERT_EQ(std::system((Machine() + Bin() + "velctl ddm Corvus get 16 >/dev/null 2>&1").c_str()), 0);
  }
};

// The sample model on the PostScript core, printer "CorvusPS": the same
// files with its PPD.
class DdmPostScriptPrinterTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    const std::string machine = "VEL_SYSROOT=" + velwin::testing::ShellQuoted(root()) + " ";
    const std::string bin = velwin::testing::BinDir().string() + "/";
    const std::string files = SampleDriverFiles(root() / "stage", "corvus.ppd");
    ASSERT_EQ(std::system((machine + bin + "veladmin driver add 'VEL Corvus PS' --driver " + bin +
                           "libvelspool.so --ui " + bin + "libvelspool.so --data " + std::string(VEL_SAMPLES) +
                           "/corvus/corvus.dxd" + files + " >/dev/null 2>&1")
                              .c_str()),
              0);
    ASSERT_EQ(std::system((machine + bin + "veladmin printer add CorvusPS --driver 'VEL Corvus PS' --port FILE: "
                           ">/dev/null 2>&1")
                              .c_str()),
              0);
    // The printer's default DEVMODE, as for the Unidrv printer.
    ASSERT_EQ(std::system((machine + bin + "velctl ddm CorvusPS get 16 >/dev/null 2>&1").c_str()), 0);
  }
};

}  // namespace Qvps::ddm::testing
