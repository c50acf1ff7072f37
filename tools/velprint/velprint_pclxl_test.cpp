// The first PCL XL job end to end: velprint prints documents to the sample
// printer with "PDLKind" set to "PCL", through the rendering plug-in and
// the PCL XL render module; the job header and trailer are read by the
// independent PJL checker and the PCL XL stream by the independent reader
// in strict mode, which draws the pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "jobheader/testing/pjl_checker.h"
#include "printed_job_fixture.h"
#include "pxl_reader.h"
#include "pxl_tags.h"

namespace pclxl_road {
namespace {

constexpr int kStyleJobAttr = 3;
constexpr int kPdlPcl = 1;
constexpr char kUel[] = "\x1b%-12345X";
constexpr uint8_t kBeginPage = 0x43;
constexpr uint8_t kEndPage = 0x44;

class PclXlPrintedJob : public printed_job::FirstPrintedJob {
 protected:
  // The PCL XL stream of a job: between the header's language switch and
  // the trailer's universal exit, read in strict mode and drawn.
  pxl_testing::Result ReadJob(const std::string& bytes) {
    job_.assign(bytes.begin(), bytes.end());
    pxl_testing::Options options;
    options.mode = pxl_testing::Mode::kStrict;
    options.dpi = 75;
    return pxl_testing::ReadPclXl(job_, options);
  }
  std::vector<uint8_t> job_;
};

int Count(const pxl_testing::Result& result, uint8_t tag) {
  return static_cast<int>(std::count_if(result.operations.begin(), result.operations.end(),
                                        [&](const pxl_testing::Operation& op) { return op.tag == tag; }));
}

TEST_F(PclXlPrintedJob, DocumentsComeOutAsStrictPclXlJobs) {
  Install();
  struct Case {
    const char* name;
    const char* changes;
    int pages;
    const char* paperText;
  } cases[] = {
      {"one A4 page", "", 1, "210.0X297.0"},
      {"three A5 pages", "PaperSize=A5", 3, "148.0X210.0"},
      {"grey pages", "OutputColor=Gray", 2, "210.0X297.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    const DWORD job = Print(Document(c.pages), std::string("PDLKind=PCL ") + c.changes, &out);
    ASSERT_NE(job, 0u) << out;
    const std::string bytes = JobBytes(job);
    const size_t stream = bytes.find("@PJL ENTER LANGUAGE=PCLXL");
    ASSERT_NE(stream, std::string::npos) << bytes.substr(0, 400);
    const size_t headerEnd = bytes.find('\n', stream) + 1;
    const auto header = Qvpf::testing::CheckPjlHeader(bytes.substr(0, headerEnd), kStyleJobAttr, kPdlPcl);
    EXPECT_TRUE(header.ok) << header.error;
    const size_t trailer = bytes.rfind(kUel);
    ASSERT_NE(trailer, std::string::npos);
    const auto footer = Qvpf::testing::CheckPjlTrailer(bytes.substr(trailer), kStyleJobAttr, kPdlPcl);
    ASSERT_TRUE(footer.ok) << footer.error << "\n" << bytes.substr(trailer);
    EXPECT_EQ(footer.info.at("PHYSICALPAGES"), std::to_string(c.pages));
    EXPECT_EQ(footer.info.at("PDLTYPE"), "PDL[PCLXL]:VERSION[0.0.0]");
    for (const std::string& page : footer.pages)
      EXPECT_TRUE(page.starts_with(std::string("SIZE[") + c.paperText + "]")) << page;

    const pxl_testing::Result result = ReadJob(bytes);
    ASSERT_TRUE(result.ok()) << result.Describe();
    EXPECT_TRUE(result.stream_header.starts_with(") HP-PCL XL;2;1;QVZTL2-0.0.0,")) << result.stream_header;
    EXPECT_EQ(Count(result, kBeginPage), c.pages);
    EXPECT_EQ(Count(result, kEndPage), c.pages);
    ASSERT_EQ(result.pages.size(), static_cast<size_t>(c.pages));
    // Nothing drawn: white paper.
    for (const auto& page : result.pages)
      EXPECT_TRUE(std::all_of(page.pixels.begin(), page.pixels.end(),
                              [](uint32_t p) { return (p & 0xFFFFFF) == 0xFFFFFF; }));
    const auto comments = result.comments;
    EXPECT_EQ(std::count_if(comments.begin(), comments.end(),
                            [](const std::string& t) { return t.ends_with("StartPage\""); }),
              c.pages);
    ASSERT_FALSE(comments.empty());
    EXPECT_TRUE(comments.back().ends_with("EndJob\"")) << comments.back();
    // The version comments: the driver's device-data file with its version,
    // then the driver's own.
    ASSERT_GE(comments.size(), 3u);
    EXPECT_NE(comments[1].find("[corvus.ddd:"), std::string::npos) << comments[1];
    EXPECT_TRUE(comments[2].ends_with("[PF06130004][DRV-x64]\"")) << comments[2];
  }
}

TEST_F(PclXlPrintedJob, AJobWhoseHeaderCannotBeMadeIsAbortedNotPrintedOpenly) {
  // Without the devices' key the plug-in makes no job header: the job must
  // not print without its secure-print and accounting attributes.
  Install(false);
  std::string out;
  EXPECT_EQ(Print(Document(1), "PDLKind=PCL", &out), 0u) << out;
  const printed_job::ToolRun jobs = printed_job::RunTool(Machine() + Bin() + "veladmin job list Corvus");
  EXPECT_EQ(jobs.out, "no jobs\n") << "an aborted document leaves no job";
}

// Pages that must be combined on a sheet are not placed by the module yet:
// the job fails at its first page instead of printing them on one another.
TEST_F(PclXlPrintedJob, ATwoUpJobFailsInsteadOfOverprinting) {
  Install();
  std::string out;
  EXPECT_EQ(Print(Document(2), "PDLKind=PCL MultipleUp=2Up", &out), 0u) << out;
}

// Text pages: resident fonts standing in for TrueType faces where they
// have every character, downloaded TrueType outlines elsewhere; the stream
// passes strict reading with its font operators.
TEST_F(PclXlPrintedJob, TextPagesAreStrictPclXl) {
  Install();
  struct Case {
    const char* script;
    const char* changes;
    bool resident, downloaded;
  } cases[] = {
      {"resident-text.prn", "TTOption=SubDev", true, false},
      {"text.prn", "TTOption=SubDev", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.script) + " " + c.changes);
    std::string out;
    const std::string script = velwin::testing::ShellQuoted(std::string(VEL_SAMPLES) + "/print/" + c.script);
    const DWORD job = Print(script, std::string("PDLKind=PCL PaperSize=A5 ") + c.changes, &out);
    ASSERT_NE(job, 0u) << out;
    const pxl_testing::Result result = ReadJob(JobBytes(job));
    ASSERT_TRUE(result.ok()) << result.Describe();
    bool resident = false, downloaded = false;
    for (const auto& op : result.operations) {
      if (op.tag != pxl_testing::kSetFont) continue;
      const std::string name = op.Get(pxl_testing::aFontName)->Text();
      (name.find(':') == std::string::npos ? resident : downloaded) = true;
    }
    EXPECT_EQ(resident, c.resident);
    EXPECT_EQ(downloaded, c.downloaded);
  }
}

}  // namespace
}  // namespace pclxl_road
