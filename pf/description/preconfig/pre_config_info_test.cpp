/*
 * Tests the path from a ".cfg" file to the three maps, the description text and the temporary file
 * that carries it. Most tests write or stage a file on an emulated machine, construct
 * CPreConfigInfo on it and compare whole maps or whole text, so an unexpected extra entry fails as
 * well as a missing one. With a null printer the tests put their entries under DEFAULT, while the
 * tests of the driver's own section and file install a printer first. The last test sets file
 * values against options held by a table-driven model.
 */
#include "description/preconfig/pre_config_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "description/driver/driver_test_support.h"
#include "model/testing/table_model_mgr.h"
#include "model/datamgr/cdata_mgr.h"
#include "velwin/files.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

using Map = CPreConfigInfo::ValueMap;

class PreConfigTest : public velwin::testing::SysRootTest {
 protected:
  // A ".cfg" file on the emulated machine; its Windows path.
  std::u16string WriteCfg(const std::string& text, const std::u16string& name = u"C:\\cfg\\model.cfg") {
    // The code under test uses Windows paths, while the standard library needs the matching path
    // on the host.
    const auto host = velwin::HostPath(name);
    std::filesystem::create_directories(host.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the path is returned. Truncation lets a test reuse the same name, and binary mode
    // keeps the line ends as written.
    std::ofstream(host, std::ios::binary | std::ios::trunc) << text;
    return name;
  }
};

// Each case is one DEFAULT section with the full content expected in the three maps. Lines that
// are refused show up as empty maps, since the constructor reports no errors.
TEST_F(PreConfigTest, EntriesFillTheMapsOfTheirKind) {
  struct Case {
    const char* what;
    std::string lines;  // the DEFAULT section
    Map display, defaults, enforced;
  } cases[] = {
      {"preset on",
       "SECURE_PRINT=on\n",
       {{"HardDisk", "DIMOUT"}, {"JobType", "DIMOUT"}},
       {},
       {{"HardDisk", "True"}, {"JobType", "SecurePrint"}}},
      {"preset entries come first", "JobType.enforced=normal_print\nsecure_print=1\n",
       {{"HardDisk", "DIMOUT"}, {"JobType", "DIMOUT"}},
       {},
       {{"HardDisk", "True"}, {"JobType", "SecurePrint"}}},
      {"preset off or other values add nothing", "SECURE_PRINT=off\nMONOCOLOR_PRINT=yes\n", {}, {}, {}},
      {"display words and numbers", "ColorMode.display=show\nDuplex.DISPLAY=1\nJobType.display=0\n",
       {{"Duplex", "DIMOUT"}, {"JobType", "HIDE"}, {"OutputColor", "SHOW"}}, {}, {}},
      {"display number", "ColorMode.display=2\n", {{"OutputColor", "SHOW"}}, {}, {}},
      {"unknown display word", "ColorMode.display=visible\n", {}, {}, {}},
      {"memory and finisher", "Option_MemorySelect.default=512\nOption_Finisher.enforced=FinisherA\n", {},
       {{"InstalledMemory", "512MB"}}, {{"Finisher", "AFinisher"}}},
      {"value table before the feature's", "Duplex.enforced=none\n", {}, {}, {{"Duplex", "DuplexShortEdge"}}},
      {"none_duplex", "Duplex.enforced=none_duplex\n", {}, {}, {{"Duplex", "None"}}},
      {"malformed lines", "Duplex=1\nDuplex.enforced\na=b.c\nNoSuch.default=1\nDuplex.forced=1\n", {}, {}, {}},
      {"value outside the feature's table", "Duplex.default=7\nColorMode.default=gray\n", {},
       {{"OutputColor", "Gray"}}, {}},
      {"first of a feature and kind wins", "colormode.Default=color\nColorMode.default=gray\n", {},
       {{"OutputColor", "Color"}}, {}},
      {"names and kinds in any case", "OPTION_INTRAY.DEFAULT=2\npunch_hole.Enforced=HOLE3\n", {},
       {{"TrayComposition", "3Tray"}}, {{"HolePunchingSettings", "3_Holes"}}},
      // The memory size lands in description text: nothing but a number.
      {"memory must be a number", "Option_MemorySelect.default=5 }\nOption_MemorySelect.enforced=on\n", {}, {},
       {{"InstalledMemory", "1MB"}}},
  };
  for (const auto& c : cases) {
    // The string WriteCfg returns lives until the constructor has finished, so its c_str() stays
    // valid for the read.
    CPreConfigInfo info(nullptr, WriteCfg("[DEFAULT]\n" + c.lines).c_str());
    EXPECT_EQ(info.DisplayMap(), c.display) << c.what;
    EXPECT_EQ(info.DefaultMap(), c.defaults) << c.what;
    EXPECT_EQ(info.EnforcedMap(), c.enforced) << c.what;
  }
}

// The input lines are deliberately not in output order: ColorMode comes before Duplex in the file,
// but its feature name OutputColor sorts after Duplex in the text.
TEST_F(PreConfigTest, DescriptionTextInFeatureOrderWithinEachKind) {
  CPreConfigInfo info(nullptr, WriteCfg("[DEFAULT]\n"
                                        "ColorMode.display=dimout\n"
                                        "ColorMode.enforced=gray\n"
                                        "Duplex.enforced=duplex_long\n"
                                        "Option_Intray.default=1\n"
                                        "Duplex.display=show\n")
                                   .c_str());
  // The kinds follow each other as display, default, enforced. TrayComposition therefore precedes
  // the enforced Duplex although it sorts later by name.
  EXPECT_EQ(info.MakeDxdText(),
            "*ForcedConstraintsArray: PreConfig_Duplex_display_SHOW\n"
            "{\n"
            "*Constraint: LIST(Duplex, SHOW, NONE)\n"
            "}\n"
            "*ForcedConstraintsArray: PreConfig_OutputColor_display_DIMOUT\n"
            "{\n"
            "*Constraint: LIST(OutputColor, DIMOUT, NONE)\n"
            "}\n"
            "*Feature: TrayComposition\n"
            "{\n"
            "*DefaultOption: 2Tray\n"
            "}\n"
            "*Feature: Duplex\n"
            "{\n"
            "*DefaultOption: DuplexLongEdge\n"
            "}\n"
            "*ForcedConstraintsArray: PreConfig_Duplex_enforced_DuplexLongEdge\n"
            "{\n"
            "*Constraint: LIST(Duplex.!DuplexLongEdge, SILENTCHANGE, Duplex.DuplexLongEdge)\n"
            "*Constraint: LIST(AllProp:OPEN, SILENTCHANGE, Duplex.DuplexLongEdge)\n"
            "*Constraint: LIST(Printing:START, SILENTCHANGE, Duplex.DuplexLongEdge)\n"
            "}\n"
            "*ConstraintsArray: PreConfig_Duplex_dimout_DuplexLongEdge\n"
            "{\n"
            "*Constraint: LIST(Duplex.!DuplexLongEdge, DIMOUT, NONE)\n"
            "}\n"
            "*Feature: OutputColor\n"
            "{\n"
            "*DefaultOption: Gray\n"
            "}\n"
            "*ForcedConstraintsArray: PreConfig_OutputColor_enforced_Gray\n"
            "{\n"
            "*Constraint: LIST(OutputColor.!Gray, SILENTCHANGE, OutputColor.Gray)\n"
            "*Constraint: LIST(AllProp:OPEN, SILENTCHANGE, OutputColor.Gray)\n"
            "*Constraint: LIST(Printing:START, SILENTCHANGE, OutputColor.Gray)\n"
            "}\n"
            "*ConstraintsArray: PreConfig_OutputColor_dimout_Gray\n"
            "{\n"
            "*Constraint: LIST(OutputColor.!Gray, DIMOUT, NONE)\n"
            "}\n");

  std::string value;
  EXPECT_TRUE(info.GetEnforcedValue("Duplex", &value));
  EXPECT_EQ(value, "DuplexLongEdge");
  // TrayComposition has only a default, and the enforced getter does not fall back to it.
  EXPECT_FALSE(info.GetEnforcedValue("TrayComposition", &value));
  EXPECT_TRUE(info.GetDefaultValue("TrayComposition", &value));
  EXPECT_EQ(value, "2Tray");
  EXPECT_FALSE(info.GetDefaultValue("trayComposition", &value));  // internal names are exact
  EXPECT_TRUE(info.IsDisplayShow("Duplex"));
  // Its display value is DIMOUT, so an entry exists but does not say SHOW.
  EXPECT_FALSE(info.IsDisplayShow("OutputColor"));
  // JobType has no display entry at all, which gives the same answer.
  EXPECT_FALSE(info.IsDisplayShow("JobType"));
}

TEST_F(PreConfigTest, TheTextGoesIntoANewTemporaryFile) {
  CPreConfigInfo info(nullptr, WriteCfg("[DEFAULT]\nJobType.default=sample_print\n").c_str());
  std::u16string path;
  ASSERT_TRUE(info.WriteDxdFile(&path));
  WCHAR temp[MAX_PATH];
  const DWORD n = GetTempPathW(MAX_PATH, temp);
  // GetTempPathW returns the length without the closing null, so n is both the folder's length and
  // the place where the file name starts.
  ASSERT_EQ(path.substr(0, n), std::u16string(temp, n));
  EXPECT_EQ(path.substr(n, 3), u"DXD");
  std::ifstream in(velwin::HostPath(path), std::ios::binary);
  // Read in binary mode, so the comparison is byte for byte with the text the object makes.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), info.MakeDxdText());
  std::u16string second;
  // Each call creates a file of its own, even for the same object and the same text.
  ASSERT_TRUE(info.WriteDxdFile(&second));
  EXPECT_NE(second, path);
  // WriteDxdFile leaves its files to the caller, so the test removes both.
  DeleteFileW(path.c_str());
  DeleteFileW(second.c_str());

  // A preset that is off is consumed without adding entries, so the maps are empty and there is no
  // text to write.
  CPreConfigInfo empty(nullptr, WriteCfg("[DEFAULT]\nSECURE_PRINT=off\n").c_str());
  path = u"unchanged";
  EXPECT_FALSE(empty.WriteDxdFile(&path));
  // A failed call must not touch the caller's path.
  EXPECT_EQ(path, u"unchanged");
}

TEST_F(PreConfigTest, TheSectionIsNamedAfterTheDriver) {
  // Both sections set the same feature to different values, so the resulting option tells which
  // section was read.
  testing::StageFile(u"site.cfg",
                     "[DEFAULT]\nColorMode.default=color\n"
                     "[VEL_Corvus_C40_PCL_6]\nColorMode.default=gray\n");
  // The driver name holds a blank, a "-" and a "/", one of each character that GetConfigSection
  // replaces.
  testing::InstallPrinter(u"P", u"VEL Corvus-C40 PCL/6", {u"m.dxd", u"site.cfg"});
  testing::PrinterHandle printer(u"P");
  CPreConfigInfo info(printer, nullptr);  // the driver's ".cfg" file
  EXPECT_EQ(info.GetConfigSection(), "VEL_Corvus_C40_PCL_6");
  EXPECT_EQ(info.DefaultMap(), (Map{{"OutputColor", "Gray"}}));

  // Without a section of its name the driver reads "DEFAULT".
  testing::InstallPrinter(u"Q", u"Other Model", {u"m.dxd", u"site.cfg"});
  // "Other Model" becomes "Other_Model", which the staged file does not contain, so Color from
  // DEFAULT is expected.
  testing::PrinterHandle other(u"Q");
  CPreConfigInfo fallback(other, nullptr);
  EXPECT_EQ(fallback.DefaultMap(), (Map{{"OutputColor", "Color"}}));

  // No file, an empty file, no usable section: nothing.
  for (const auto& text : {std::string(), std::string("[Other]\nColorMode.default=gray\n")}) {
    // The path is given here, so the driver's own site.cfg is not consulted even though this
    // printer has one.
    CPreConfigInfo none(printer, WriteCfg(text).c_str());
    EXPECT_TRUE(none.DisplayMap().empty() && none.DefaultMap().empty() && none.EnforcedMap().empty());
  }
  // A path to a missing file does not fall back to the driver's file either; otherwise Gray would
  // appear in the default map.
  CPreConfigInfo missing(printer, u"C:\\cfg\\missing.cfg");
  EXPECT_TRUE(missing.DefaultMap().empty());
  testing::InstallPrinter(u"R", u"No Cfg", {u"m.dxd"});
  testing::PrinterHandle nocfg(u"R");
  // This driver lists no ".cfg" among its files, so the search finds no path to read.
  CPreConfigInfo nothing(nocfg, nullptr);
  EXPECT_TRUE(nothing.DefaultMap().empty());
}

// Ties the parser to a real sample file, so a change to that file's entries means changing the
// three maps here as well.
TEST_F(PreConfigTest, TheSampleModelsFile) {
  const auto sample = std::filesystem::path(VEL_SAMPLES) / "corvus" / "corvus.cfg";
  testing::StageHostFile(u"corvus.cfg", sample);
  testing::InstallPrinter(u"Corvus", u"VEL Corvus C40", {u"corvus.cfg"});
  testing::PrinterHandle printer(u"Corvus");
  CPreConfigInfo info(printer, nullptr);
  EXPECT_EQ(info.DisplayMap(), (Map{{"DuplexOption", "DIMOUT"}, {"JobType", "SHOW"}}));
  EXPECT_EQ(info.DefaultMap(), (Map{{"HardDisk", "True"}, {"OutputColor", "Gray"}, {"TrayComposition", "3Tray"}}));
  EXPECT_EQ(info.EnforcedMap(), (Map{{"DuplexOption", "True"}}));
}

TEST_F(PreConfigTest, FileValuesAgainstTheCurrentOptions) {
  CPreConfigInfo info(nullptr, WriteCfg("[DEFAULT]\nDuplex.default=duplex_long\nColorMode.enforced=gray\n").c_str());
  // The manager is declared before data, which is given its address, so it is destroyed after it.
  testing::TableModelMgr manager;
  CDataMgr data(&manager);
  // Both features currently have the value the file gives them. A false result for Duplex as
  // enforced, or for OutputColor as default, thus comes from the kind and not from the current
  // option.
  manager.options = {{"Duplex", "DuplexLongEdge"}, {"OutputColor", "Gray"}};
  struct {
    const char* feature;
    const char* option;
    bool isDefault, isEnforced;
  } cases[] = {
      {"Duplex", "DuplexLongEdge", true, false},   // the file's default and the current option
      {"Duplex", "None", false, false},            // neither
      {"OutputColor", "Gray", false, true},        // enforced, current
      {"OutputColor", "Color", false, false},
      {"MediaType", "Plain", false, false},        // not in the file, not readable
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsPreConfigDefaultCurrent(info, c.feature, c.option, &data), c.isDefault) << c.feature << c.option;
    EXPECT_EQ(IsPreConfigEnforcedCurrent(info, c.feature, c.option, &data), c.isEnforced) << c.feature << c.option;
  }
  // The file's value that is not the current option does not count.
  manager.options["Duplex"] = "None";
  EXPECT_FALSE(IsPreConfigDefaultCurrent(info, "Duplex", "DuplexLongEdge", &data));
  // Without a data manager there is no current option to compare with, and the answer is false.
  EXPECT_FALSE(IsPreConfigDefaultCurrent(info, "Duplex", "DuplexLongEdge", nullptr));
}

}  // namespace
}  // namespace Qvpf
