#pragma once
// The sample model installed as printer "Corvus" through veladmin, as the
// main job installs it, and velctl run on that machine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "velwin/testing/temp_root.h"
#include "velwin/testing/tool_run.h"

namespace velctl_test {

class VelctlFixture : public velwin::testing::SysRootTest {
 protected:
  // The model's description files and its string and layout libraries; with
  // `withPlugIn` also the plug-in configuration and the UI plug-in; then the
  // files of `extraBinFiles` from the build's program folder. The core
  // driver's data file is the GPD (Unidrv) or the PPD (PostScript).
  void InstallSample(bool withPlugIn, const std::vector<std::string>& extraBinFiles = {},
                     const std::string& coreFile = "corvus.gpd") {
    const std::string& corvus = sampleFolder_;
    std::vector<std::string> data = {"corvus.dxd", "corvus.dxdt", "corvus_paper.inc", "corvus_computed.inc",
                                     "corvus_finishing.inc", "corvus.cfg", coreFile};
    std::vector<std::string> bin = {"libvelcorvusstr.so", "libvelcorvuslay.so"};
    if (withPlugIn) {
      data.push_back("corvus.ini");
      bin.push_back("libvelui.so");
    }
    bin.insert(bin.end(), extraBinFiles.begin(), extraBinFiles.end());
    std::string files;
    for (const auto& name : data) files += " --file " + corvus + name;
    for (const auto& name : bin) files += " --file " + Bin() + name;
    ASSERT_EQ(Admin("driver add 'VEL Corvus C40' --driver " + Bin() + "libvelspool.so --ui " + Bin() +
                    "libvelspool.so --data " + corvus + "corvus.dxd" + files),
              0);
    ASSERT_EQ(Admin("printer add Corvus --driver 'VEL Corvus C40' --port FILE:"), 0);
  }
  // The second model as printer "Marlo" (samples/marlo/README.md): the
  // first model's description and includes, its own description read after
  // them, its own layouts and libraries, and the UI plug-in; then the files
  // of `extraFiles` (whole paths). `moreDescription` is added at the end of
  // a copy of marlo.dxd.
  void InstallMarlo(const std::string& moreDescription = "", const std::vector<std::string>& extraFiles = {}) {
    const std::string corvus = std::string(VEL_SAMPLES) + "/corvus/";
    const std::string marlo = std::string(VEL_SAMPLES) + "/marlo/";
    std::string marloDxd = marlo + "marlo.dxd";
    if (!moreDescription.empty()) {
      const auto staged = root() / "marlo-stage";
      std::filesystem::create_directories(staged);
      std::filesystem::copy_file(marloDxd, staged / "marlo.dxd", std::filesystem::copy_options::overwrite_existing);
      std::ofstream(staged / "marlo.dxd", std::ios::app) << "\n" << moreDescription;
      marloDxd = (staged / "marlo.dxd").string();
    }
    // The order counts: marlo.dxd is read after corvus.dxd.
    std::string files = " --file " + corvus + "corvus.dxd --file " + marloDxd + " --file " + marlo + "marlo.dxdt";
    for (const char* name :
         {"corvus_paper.inc", "corvus_computed.inc", "corvus_finishing.inc", "corvus.gpd", "corvus.ini"})
      files += " --file " + corvus + name;
    for (const char* name : {"libvelcorvuslay.so", "libvelmarlostr.so", "libvelmarlolay.so", "libvelui.so"})
      files += " --file " + Bin() + name;
    for (const auto& path : extraFiles) files += " --file " + path;
    ASSERT_EQ(Admin("driver add 'VEL Marlo F30' --driver " + Bin() + "libvelspool.so --ui " + Bin() +
                    "libvelspool.so --data " + marloDxd + files),
              0);
    ASSERT_EQ(Admin("printer add Marlo --driver 'VEL Marlo F30' --port FILE:"), 0);
  }
  static std::string Bin() { return velwin::testing::BinDir().string() + "/"; }
  // Where InstallSample takes the description files from (ending in "/").
  std::string sampleFolder_ = std::string(VEL_SAMPLES) + "/corvus/";
  std::string Machine() const { return "VEL_SYSROOT='" + root().string() + "' "; }
  int Admin(const std::string& args) {
    return std::system((Machine() + Bin() + "veladmin " + args + " >/dev/null 2>&1").c_str());
  }
  velwin::testing::ToolRun Tool(const std::string& args) {
    return velwin::testing::RunTool(Machine() + Bin() + "velctl " + args);
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

}  // namespace velctl_test
