// The job-information record from the job's settings and pages to the
// trailer's comment lines, read back by the suite's independent trailer
// checker: copies, page entries, blank and custom-size pages, form
// registration, booklet division, and the generator's whole-line pieces.
#include "module/job/jobsettings/print_job_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jobheader/testing/pjl_checker.h"
#include "module/testing/fake_velrender.h"

namespace {

using SettingList = FakeVelrender::ValueList;

constexpr int kStyleJobAttr = 3;
constexpr int kPdlRqtm = 3;

struct InfoPageShape {
  // Tenths of a millimetre, so the default page is listed as 210.0X297.0.
  int16_t width = 2100, height = 2970;
  int32_t setupMode = 2;  // 0 blank
  bool custom = false;
};

// Run leaves a filled record in devdata_ and Trailer turns it into text for the checker. A test
// that needs other job fields sets them after Run, because Run replaces the whole of devdata_.
class PrintJobInfoTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(plugin_.Bind()); }
  void TearDown() override { FreePrintJobInfoRecord(&devdata_); }

  // A colour simplex job from tray 1 with the given settings and pages.
  void Run(const SettingList& settings, const std::vector<InfoPageShape>& pages) {
    plugin_.Reset();
    // The record hangs on devdata_ by pointer, so it is freed before the assignment below drops
    // that pointer. The first Run gets here without a record, so freeing has to work with none.
    FreePrintJobInfoRecord(&devdata_);
    devdata_ = DEVDATA();
    // Base values first, then the case's own over them: a case with {12, 3} has three copies, one
    // without it keeps 1.
    plugin_.SetValues({{12, 1}, {18, 0}, {270, 2}, {321, 0}, {336, 0}, {8205, 0x03000000}});
    plugin_.SetValues(settings);
    devdata_.jobSettings.colorMode = kJobColorColor;
    devdata_.pageLayout.paperSource = 1;
    devdata_.pageLayout.pagesPerSheet = 1;
    ASSERT_EQ(CreatePrintJobInfoRecord(&devdata_), 0);
    for (const InfoPageShape& p : pages) {
      devdata_.pageLayout.outputPaper.width = p.width;
      devdata_.pageLayout.outputPaper.height = p.height;
      devdata_.jobPage.pageSetupMode = p.setupMode;
      ASSERT_EQ(AddJobInfoPage(&devdata_, p.custom), 0);
    }
    // Each page counts as one simplex sheet, a blank one too. This is set before the fill, which
    // gets no tally here and so goes by this number.
    devdata_.jobPage.sheetCount = static_cast<int32_t>(pages.size());
    FillPrintJobInfoRecord(&devdata_);
  }
  // The trailer as the job flow builds it, read by the checker.
  Qvpf::testing::PjlTrailerCheck Trailer() {
    // ESC%-12345X opens the trailer; the comment lines go between it and the EOJ line.
    std::vector<uint8_t> text = {0x1B, '%', '-', '1', '2', '3', '4', '5', 'X'};
    AppendJobInfoComment(devdata_.jobInformation, &text);
    const std::string end = "@PJL EOJ\n";
    text.insert(text.end(), end.begin(), end.end());
    return Qvpf::testing::CheckPjlTrailer(std::string(text.begin(), text.end()), kStyleJobAttr, kPdlRqtm);
  }

  FakeVelrender plugin_;
  DEVDATA devdata_;
};

const InfoPageShape kInfoA4{};

TEST_F(PrintJobInfoTest, JobValuesReachTheTrailer) {
  struct Case {
    const char* name;
    SettingList settings;
    std::vector<InfoPageShape> pages;
    std::vector<std::pair<const char*, const char*>> expected;  // value "" = line absent
  };
  // With setting 12 at 3, the job and page copies are 3 and 1 when collated with 8206 at 1, 1 and
  // 3 when uncollated, and 1 and 1 when collated with 8206 at 0. The poster case takes 1 page by 9
  // tiles by 2 copies to 18 sheets. In the version case the low three bytes, 00 01 02, read 0.1.2.
  const Case cases[] = {
      {"collated copies go to the job",
       {{12, 3}, {18, 1}, {8206, 1}},
       {kInfoA4, kInfoA4},
       {{"JOBCOPIES", "3"}, {"PAGECOPIES", "1"}, {"PHYSICALPAGES", "2"}, {"JOBTYPE", "PRINT"}}},
      {"uncollated copies go to each page", {{12, 3}, {18, 0}}, {kInfoA4, kInfoA4}, {{"JOBCOPIES", "1"}, {"PAGECOPIES", "3"}}},
      {"copies collated by the driver count once", {{12, 3}, {18, 1}, {8206, 0}}, {kInfoA4},
       {{"JOBCOPIES", "1"}, {"PAGECOPIES", "1"}}},
      {"a blank page is listed but not printed", {}, {kInfoA4, InfoPageShape{.setupMode = 0}},
       {{"PHYSICALPAGES", "1"}}},
      {"form registration has no finishing lines", {{336, 1}}, {kInfoA4, kInfoA4, kInfoA4},
       {{"JOBTYPE", "FORMREGISTRATION"}, {"STAPLE", ""}, {"PUNCH", ""}, {"ESTIMATEDSHEETS", "0"}}},
      {"automatic division without threshold has no booklet line", {{321, 2}, {446, 1}, {4364, 0}}, {kInfoA4},
       {{"BOOKLETTYPE", ""}, {"DUPLEXTYPE", "TUMBLE"}}},
      {"manual division carries its threshold", {{321, 2}, {446, 2}, {323, 5}}, {kInfoA4},
       {{"BOOKLETTYPE", "TYPE[MANUALDIVIDE]:THRESHOLD[5]"}}},
      {"poster tiles and sheets", {{321, 1}, {296, 771}, {12, 2}}, {kInfoA4},
       {{"POSTER", "9"}, {"ESTIMATEDSHEETS", "18"}}},
      {"mono, reverse order, slip sheets with copies, toner save", {{270, 1}, {1312, 1}, {1313, 1}, {441, 1}, {1320, 1}},
       {kInfoA4},
       {{"COLORMODE", "GRAYSCALE"}, {"PAGEORDER", "NTO1"}, {"SLIPSHEET", "COPY"}, {"TONERSAVE", "ON"}}},
      {"the stream version", {{8205, 0x03000102}}, {kInfoA4}, {{"PDLTYPE", "PDL[VOLMA]:VERSION[0.1.2]"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(c.settings, c.pages);
    const auto trailer = Trailer();
    ASSERT_TRUE(trailer.ok) << trailer.error;
    for (const auto& [key, value] : c.expected) {
      const auto found = trailer.info.find(key);
      if (*value == 0) {
        EXPECT_EQ(found, trailer.info.end()) << key;
      } else {
        // Has to end the test on an absent key, since the next line reads through the iterator.
        ASSERT_NE(found, trailer.info.end()) << key;
        EXPECT_EQ(found->second, value) << key;
      }
    }
  }
}

// The fax request a PC-fax job's data block fixed: a transmission of
// another kind than 1 is SENDOVA (as any job of type "Fax"), its delayed
// send DELAY, and its cover page a sheet of its own beside the sheets
// (copies are not counted: the device sends the pages once).
TEST_F(PrintJobInfoTest, TheFaxRequestDecidesTypeStoringAndSheets) {
  struct Case {
    const char* name;
    int32_t faxMode;
    uint32_t faxKind;
    int32_t coverPage, delayedSend, jobType;
    const char *type, *stored, *sheets;
  };
  // Two simplex pages in two copies make 2 x 2 = 4 sheets. A cover on a transmission of kind 0
  // drops the copies and adds one sheet: 2 + 1 = 3. The row of kind 1 with a cover and the row
  // without fax mode stay at 4 despite their cover flag.
  const Case cases[] = {
      {"a transmission", 1, 0, 0, 0, 0, "SENDOVA", "IMMEDIATE", "4"},
      {"with a cover", 1, 0, 1, 0, 0, "SENDOVA", "IMMEDIATE", "3"},
      {"sent later", 1, 0, 1, 1, 0, "SENDOVA", "DELAY", "3"},
      {"of kind 1", 1, 1, 1, 0, 0, "PRINT", "IMMEDIATE", "4"},
      {"of kind 1 but of type Fax", 1, 1, 0, 0, kJobTypeFax, "SENDOVA", "IMMEDIATE", "4"},
      {"no fax mode: the request counts for nothing", 0, 0, 1, 1, 0, "PRINT", "IMMEDIATE", "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run({{12, 2}}, {kInfoA4, kInfoA4});
    devdata_.faxMode = c.faxMode;
    devdata_.faxRequest.faxKind = c.faxKind;
    devdata_.faxRequest.coverPage = c.coverPage;
    devdata_.faxRequest.delayedSend = c.delayedSend;
    devdata_.jobSettings.jobType = c.jobType;
    // Run has already filled the record as a plain job, so this second fill has to replace the
    // type, storing and sheet values left by the first.
    FillPrintJobInfoRecord(&devdata_);
    const auto trailer = Trailer();
    ASSERT_TRUE(trailer.ok) << trailer.error;
    EXPECT_EQ(trailer.info.at("JOBTYPE"), c.type);
    EXPECT_EQ(trailer.info.at("STOREDJOBTYPE"), c.stored);
    EXPECT_EQ(trailer.info.at("ESTIMATEDSHEETS"), c.sheets);
  }
}

TEST_F(PrintJobInfoTest, PageLinesDescribeEachOutputPage) {
  Run({}, {kInfoA4, InfoPageShape{.width = 1480, .height = 1000, .custom = true}, InfoPageShape{.setupMode = 0}});
  const auto trailer = Trailer();
  ASSERT_TRUE(trailer.ok) << trailer.error;
  // The custom page is 1480 wide and 1000 high, yet 100.0 comes first because the shorter side
  // leads. The blank page keeps its size, tray and duplex fields but has no COLORS field.
  const std::vector<std::string> expected = {
      "SIZE[210.0X297.0]:MODE[COLOR]:COLORS[0]:INTRAY[1]:DUPLEX[SIMPLEX]",
      "SIZE[*100.0X148.0]:MODE[COLOR]:COLORS[0]:INTRAY[1]:DUPLEX[SIMPLEX]",
      "SIZE[210.0X297.0]:MODE[EMPTY]:INTRAY[1]:DUPLEX[SIMPLEX]",
  };
  EXPECT_EQ(trailer.pages, expected);
}

TEST_F(PrintJobInfoTest, AutomaticColourPagesFollowTheirOwnColourKind) {
  const struct {
    int32_t setupMode, colourKind;
    const char* mode;
  } cases[] = {{2, 2, "MODE[COLOR]"}, {2, 1, "MODE[MONOCHROME]"}, {1, 2, "MODE[MONOCHROME]"}, {2, 0, "MODE[MONOCHROME]"}};
  // In an automatic-colour job these pages read COLOR only with set-up mode and colour kind both
  // at 2; a lower value in either gives MONOCHROME.
  for (const auto& c : cases) {
    Run({}, {});
    devdata_.jobSettings.colorMode = kJobColorAuto;
    devdata_.jobPage.pageSetupMode = c.setupMode;
    devdata_.jobPage.pageColourKind = c.colourKind;
    // The page entry is taken from devdata_ at this call, so the fields are set before it. Run's
    // fill came earlier, with no pages, and the page line still has to appear.
    ASSERT_EQ(AddJobInfoPage(&devdata_, false), 0);
    const auto trailer = Trailer();
    ASSERT_TRUE(trailer.ok) << trailer.error;
    ASSERT_EQ(trailer.pages.size(), 1u);
    EXPECT_NE(trailer.pages[0].find(c.mode), std::string::npos) << trailer.pages[0];
  }
}

TEST_F(PrintJobInfoTest, TraysAndDuplexOfAPage) {
  const struct {
    uint16_t source;
    // Not the record's own numbering: binding 1 reads TUMBLE and 2 reads DUPLEX, while kInfoDuplex
    // is 1 and kInfoTumble is 2. The value has to be mapped, not copied.
    int32_t binding;
    const char* tray;
    const char* duplex;
  } cases[] = {{7, 0, "INTRAY[0]", "DUPLEX[SIMPLEX]"},    {271, 2, "INTRAY[2]", "DUPLEX[DUPLEX]"},
               {283, 1, "INTRAY[6]", "DUPLEX[TUMBLE]"},   {266, 0, "INTRAY[202]", "DUPLEX[SIMPLEX]"},
               {999, 0, "INTRAY[32768]", "DUPLEX[SIMPLEX]"}};
  for (const auto& c : cases) {
    Run({}, {});
    devdata_.pageLayout.paperSource = c.source;
    devdata_.pageLayout.duplexBinding = c.binding;
    devdata_.jobPage.pageSetupMode = 2;
    ASSERT_EQ(AddJobInfoPage(&devdata_, false), 0);
    const auto trailer = Trailer();
    ASSERT_TRUE(trailer.ok) << trailer.error;
    ASSERT_EQ(trailer.pages.size(), 1u);
    EXPECT_NE(trailer.pages[0].find(c.tray), std::string::npos) << trailer.pages[0];
    EXPECT_NE(trailer.pages[0].find(c.duplex), std::string::npos) << trailer.pages[0];
  }
}

TEST_F(PrintJobInfoTest, AJobWithoutPagesHasNoPageBlockAndIsMarkedMissing) {
  Run({}, {});
  const auto trailer = Trailer();
  ASSERT_TRUE(trailer.ok) << trailer.error;
  EXPECT_TRUE(trailer.pages.empty());
  EXPECT_EQ(trailer.info.count("PHYSICALPAGES"), 0u);
  char buffer[513];
  int more = 0, missing = 0;
  // Called directly because AppendJobInfoComment does not hand on the missing mark.
  ReadJobInfoComment(devdata_.jobInformation, buffer, sizeof buffer, &more, &missing);
  EXPECT_EQ(missing, 1);
}

TEST_F(PrintJobInfoTest, WithoutARecordThereIsNoCommentAndNoPage) {
  Run({}, {});
  FreePrintJobInfoRecord(&devdata_);
  EXPECT_EQ(AddJobInfoPage(&devdata_, false), -1);
  // What is left is the escape sequence and the EOJ line, which still has to pass as a trailer.
  const auto trailer = Trailer();
  ASSERT_TRUE(trailer.ok) << trailer.error;
  EXPECT_FALSE(trailer.hasBlock);
}

TEST_F(PrintJobInfoTest, PiecesEndOnWholeLinesAndJoinToTheWholeComment) {
  Run({{12, 2}}, std::vector<InfoPageShape>(40, kInfoA4));
  std::vector<uint8_t> whole;
  AppendJobInfoComment(devdata_.jobInformation, &whole);
  // Pieces hold whole lines, so even the 110-byte buffer must take the longest line of this
  // record; a call that wrote nothing would fail the check on n.
  for (size_t capacity : {513u, 200u, 110u}) {
    SCOPED_TRACE(capacity);
    std::string joined;
    std::vector<char> buffer(capacity);
    // The 1000-call limit ends the loop if the reader never sets more to 0.
    int more = 1, missing = 0, calls = 0;
    while (more && calls++ < 1000) {
      // The same record is read again for each capacity, after the append above, so a pass that
      // ended with more at 0 has to be followed by one from the first line.
      const size_t n = ReadJobInfoComment(devdata_.jobInformation, buffer.data(), capacity, &more, &missing);
      ASSERT_LE(n, capacity);
      ASSERT_GT(n, 0u);
      EXPECT_EQ(buffer[n - 1], '\n');
      joined.append(buffer.data(), n);
    }
    EXPECT_EQ(joined, std::string(whole.begin(), whole.end()));
    EXPECT_EQ(missing, 0);
  }
}

}  // namespace
