// Settings chosen for a job reach the render module by their setting IDs:
// velprint applies the choices through the data manager, which writes them
// into the job's DEVMODE (its private part for the driver's own features),
// and each render module reads them back by ID through the rendering
// plug-in. The module's trace log, switched on in the printer's
// configuration file, says what it read.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "printed_job_fixture.h"

namespace settings_road {
namespace {

namespace fs = std::filesystem;

class SettingsById : public printed_job::FirstPrintedJob {
 protected:
  // The sample's configuration with the trace log on: every setting up to
  // ID 485, and three flag settings by ID.
  fs::path TraceConfig() {
    std::ifstream in(std::string(VEL_SAMPLES) + "/corvus/corvus.cfg");
    std::stringstream text;
    text << in.rdbuf();
    std::string config = text.str();
    const size_t at = config.find("\nLog=0");
    EXPECT_NE(at, std::string::npos);
    config.replace(at, 6, "\nLog=0x5\nLOGOUT.DDMID=0x520\nLOGOUT.DDMID=0x539\nLOGOUT.DDMID=0x505");
    const fs::path folder = root() / "config";
    fs::create_directories(folder);
    std::ofstream(folder / "corvus.cfg") << config;
    return folder / "corvus.cfg";
  }

  fs::path TraceFile() const { return root() / "c" / "DEBUG_LOG" / "WIN2000" / "DDI_UM_TRACE_LOG.txt"; }

  // The values of the first settings dump of the job (the module's device
  // context as the job's DEVMODE made it), by ID.
  std::map<int, std::string> PrintAndReadSettings(const std::string& changes) {
    fs::remove(TraceFile());
    std::string out;
    EXPECT_NE(Print(Document(1), changes, &out), 0u) << out;
    std::ifstream in(TraceFile());
    std::map<int, std::string> values;
    const std::regex line(R"(\[0x([0-9a-f]{4})\] = \[(.*)\])");
    std::string text;
    int rules = 0;
    while (std::getline(in, text) && rules < 2) {
      if (text.starts_with("-----")) ++rules;
      std::smatch m;
      if (std::regex_match(text, m, line)) values.emplace(std::stoi(m[1].str(), nullptr, 16), m[2].str());
    }
    EXPECT_EQ(rules, 2) << "one whole dump";
    return values;
  }
};

TEST_F(SettingsById, ChoicesOfAJobAreReadByTheRenderModuleUnderTheirIds) {
  Install(true, TraceConfig());
  const std::string choices =
      "OutputColor=Color Duplex=DuplexLongEdge MultipleUp=4Up PosterMode=3x3 JobType=SamplePrint "
      "FormOverlay=On PageOrder=BackToFront DrawOutlines=On PosterCutMarks=On";
  struct Row {
    int id;
    const char* feature;
    const char* unchanged;  // the printer's defaults
    const char* chosen;
  };
  // The IDs from 257 on lie in the driver's private part of the DEVMODE;
  // 334 and 336 are worked out from "JobType", the others are the features'
  // own "*DdmMap:" numbers.
  const Row rows[] = {
      {16, "Duplex (public DEVMODE)", "1", "2"},
      {270, "OutputColor (grey by the site's pre-configuration)", "0x1", "0x2"},
      {295, "MultipleUp", "0x01", "0x04"},
      {296, "PosterMode", "0x202", "0x303"},
      // A sample print: without the UI plug-in no secure-print job, which
      // needs its passcode carried by the document events, is printed.
      {334, "JobType: sample print", "0x0", "0x2"},
      {336, "JobType: form job", "0x00", "0x00"},
      {339, "FormOverlay", "0x00", "0x01"},
      {1312, "PageOrder (a flag)", "0", "1"},
      {1337, "DrawOutlines (a flag)", "0", "1"},
      {1285, "PosterCutMarks (a flag)", "0", "1"},
  };
  for (const char* pdl : {"RQTM", "PCL"}) {
    SCOPED_TRACE(pdl);
    const auto before = PrintAndReadSettings(std::string("PDLKind=") + pdl);
    const auto after = PrintAndReadSettings(std::string("PDLKind=") + pdl + " " + choices);
    for (const Row& row : rows) {
      SCOPED_TRACE(row.feature);
      ASSERT_TRUE(before.contains(row.id) && after.contains(row.id)) << row.id;
      EXPECT_EQ(before.at(row.id), row.unchanged) << row.id;
      EXPECT_EQ(after.at(row.id), row.chosen) << row.id;
    }
  }
  // A form job is "JobType" "Form": 336 says so and 334 is a plain job.
  const auto form = PrintAndReadSettings("PDLKind=PCL JobType=Form FormName=Letterhead");
  EXPECT_EQ(form.at(336), "0x01");
  EXPECT_EQ(form.at(334), "0x0");
}

}  // namespace
}  // namespace settings_road
