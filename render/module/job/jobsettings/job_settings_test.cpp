// The job's settings read through the fake plug-in: value mappings, the
// values that fail a job, holding, covers and the first-page set-up.
#include "module/job/jobsettings/job_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "module/job/jobsettings/color_adjust_selection.h"
#include "module/job/page_setup.h"
#include "module/settings/setting_helpers.h"
#include "module/testing/fake_velrender.h"

namespace {

using SettingList = FakeVelrender::ValueList;

// Drives ReadJobSettings, ReadColorAdjustSettings, ReadPageSetup and a few derived-value helpers
// against a fake plug-in that answers for the printer driver. A test loads numbered settings,
// strings, options or attributes into plugin_, runs a read on devdata_, then checks the fields the
// read left there. Apply lays values over those already loaded, so a later step in a test inherits
// what the earlier steps set. Table-driven tests that need independent rows call Fresh first,
// which resets the plug-in and the device context together.
class JobSettingsTest : public ::testing::Test {
 protected:
  // A fatal failure here makes the framework skip the test body, so no test runs against an
  // unbound plug-in.
  void SetUp() override {
    ASSERT_TRUE(plugin_.Bind());
    Fresh();
  }
  // A plain simplex colour job, one page per sheet, in a new device context.
  void Fresh() {
    // Both halves must be reset: some fields of the settings record outlive a second read, so an
    // old device context could carry one row's result into the next.
    plugin_.Reset();
    devdata_ = DEVDATA();
    Apply({{270, 2}, {16, 1}, {295, 1}, {321, 0}, {332, 0}, {12, 1}, {7, 1}, {264, 0}});
  }
  // Settings that are not listed keep their earlier value. The rows below depend on that, since
  // they name just the settings that differ from the plain job.
  void Apply(const SettingList& settings) { plugin_.SetValues(settings); }
  // The result is 0 for a usable job and -1 for a refused one; the values themselves are read back
  // through job().
  int Read(uint32_t version = kPdlVersionLowest) { return ReadJobSettings(&devdata_, version); }
  const JobSettings& job() const { return devdata_.jobSettings; }

  FakeVelrender plugin_;
  DEVDATA devdata_;
};

TEST_F(JobSettingsTest, ValueMappings) {
  struct Case {
    const char* name;
    SettingList settings;
    // A std::function accepts both a pointer to member and a lambda here, so a row can name a
    // plain field or pick one element of an array. The 16-bit and 32-bit fields widen to one type
    // for the comparison.
    std::function<int64_t(const JobSettings&)> field;
    int64_t expected;
  };
  // The poster grid packs one count per byte: 771 is 3 * 256 + 3, hence 3 tiles across. In the
  // signature rows 4364 and 323 are both set, and 446 decides which one counts: mode 1 yields 5,
  // mode 2 yields 9. Rows come in pairs where a second setting cancels the first, such as custom
  // paper under N-up.
  const Case cases[] = {
      {"auto colour", {{270, 0}}, &JobSettings::colorMode, kJobColorAuto},
      {"mono", {{270, 1}}, &JobSettings::colorMode, kJobColorMono},
      {"grey-tolerant colour is automatic", {{270, 3}, {1289, 1}}, &JobSettings::colorMode, kJobColorAuto},
      {"colour 3 without tolerance", {{270, 3}, {1289, 0}}, &JobSettings::colorMode, kJobColorColor},
      {"short-edge duplex is duplex", {{16, 3}}, &JobSettings::duplex, 2},
      {"poster 3x3", {{321, 1}, {296, 771}}, &JobSettings::posterTilesX, 3},
      {"booklet", {{321, 2}}, &JobSettings::booklet, 1},
      {"signature sheets in mode 1", {{321, 2}, {446, 1}, {4364, 5}, {323, 9}}, &JobSettings::sheetsPerSignature, 5},
      {"signature sheets in mode 2", {{321, 2}, {446, 2}, {4364, 5}, {323, 9}}, &JobSettings::sheetsPerSignature, 9},
      {"custom paper", {{262, 267}}, &JobSettings::customPaper, 1},
      {"custom paper cleared by N-up", {{262, 267}, {295, 4}}, &JobSettings::customPaper, 0},
      {"source per page cleared by booklet", {{321, 2}}, &JobSettings::paperSourcePerPage, 0},
      {"source per page", {}, &JobSettings::paperSourcePerPage, 1},
      {"delayed print, plain", {{1313, 1}, {441, 0}}, &JobSettings::delayedPrintKind, 1},
      {"delayed print, timed", {{1313, 1}, {441, 3}}, &JobSettings::delayedPrintKind, 2},
      {"no delayed print", {{1313, 0}, {441, 3}}, &JobSettings::delayedPrintKind, 0},
      {"header item off reads 0xFFFF", {{1297, 0}, {352, 7}},
       [](const JobSettings& j) { return j.headerFooterItems[1]; }, 0xFFFF},
      {"header item on", {{1297, 1}, {352, 7}}, [](const JobSettings& j) { return j.headerFooterItems[1]; }, 7},
      {"header item keeps its column", {{1297, 1}, {352, 0x0203}},
       [](const JobSettings& j) { return j.headerFooterItems[1]; }, 0x0203},
      {"items on", {{1300, 1}}, &JobSettings::headerFooterItemsOn, 1},
      {"reverse order", {{1312, 0x10000}}, &JobSettings::reverseOrder, 0x10000},
  };
  for (const Case& c : cases) {
    Fresh();
    Apply(c.settings);
    // A refused read ends the whole test here, while a wrong field below is reported and the
    // remaining rows still run.
    ASSERT_EQ(Read(), 0) << c.name;
    EXPECT_EQ(c.field(job()), c.expected) << c.name;
  }
}

// The bad values lie close to good ones. Duplex 0 and 4 enclose the accepted 1 to 3, and poster
// grid 515 is 2 * 256 + 3, an uneven grid, where 771 with equal counts passes.
TEST_F(JobSettingsTest, InvalidValuesFailTheJob) {
  const struct {
    const char* name;
    SettingList settings;
  } cases[] = {
      {"colour mode 4", {{270, 4}}},
      {"duplex 0", {{16, 0}}},
      {"duplex 4", {{16, 4}}},
      {"3 pages per sheet", {{295, 3}}},
      {"64 pages per sheet", {{295, 64}}},
      {"poster grid 515", {{321, 1}, {296, 515}}},
      {"layout kind 3", {{321, 3}}},
      {"signature mode 3", {{321, 2}, {446, 3}}},
      {"cover mode 3", {{332, 3}}},
  };
  for (const auto& c : cases) {
    Fresh();
    Apply(c.settings);
    EXPECT_EQ(Read(), -1) << c.name;
  }
  // Both ends of the version range are inclusive: one step outside fails, and the highest version
  // itself is accepted.
  Fresh();
  EXPECT_EQ(Read(kPdlVersionLowest - 1), -1);
  EXPECT_EQ(Read(kPdlVersionHighest + 1), -1);
  EXPECT_EQ(Read(kPdlVersionHighest), 0);
  // Settings of a job kind that is off are not checked.
  Apply({{321, 0}, {296, 515}, {446, 9}});
  // Grid 515 made the read fail above when 321 was 1; with 321 at 0 the same value is ignored.
  EXPECT_EQ(Read(), 0);
}

// Pages are held for any one of three reasons: the driver collates, the order is reversed, or
// duplex is manual. Driver collation itself needs several copies, collation switched on and a
// device that does not collate, so the rows drop one condition at a time.
TEST_F(JobSettingsTest, HoldingPages) {
  struct Case {
    const char* name;
    SettingList settings;
    const char* manualDuplexOption;
    int driverCollation, manualDuplex, hold;
  };
  const Case cases[] = {
      // The device cannot collate (flag pair off): the driver does it.
      {"three collated copies", {{12, 3}, {18, 1}, {8206, 0}}, "", 1, 0, 1},
      {"the device collates", {{12, 3}, {18, 1}, {8206, 1}}, "", 0, 0, 0},
      {"one copy", {{12, 1}, {18, 1}, {8206, 0}}, "", 0, 0, 0},
      {"uncollated", {{12, 3}, {18, 0}, {8206, 0}}, "", 0, 0, 0},
      {"reverse order", {{1312, 1}}, "", 0, 0, 1},
      {"manual duplex", {{16, 2}, {1365, 1}}, "True", 0, 1, 1},
      {"manual duplex needs duplex", {{16, 1}, {1365, 1}}, "True", 0, 0, 0},
      {"manual duplex needs the option", {{16, 2}, {1365, 1}}, "False", 0, 0, 0},
      {"manual duplex needs the flag", {{16, 2}, {1365, 0}}, "True", 0, 0, 0},
  };
  for (const Case& c : cases) {
    Fresh();
    // The option goes in after Fresh, because the reset in Fresh would come between it and the
    // read.
    plugin_.SetOption("pfsst_ManualDuplex", c.manualDuplexOption);
    Apply(c.settings);
    ASSERT_EQ(Read(), 0) << c.name;
    EXPECT_EQ(job().driverCollation, c.driverCollation) << c.name;
    EXPECT_EQ(job().manualDuplex, c.manualDuplex) << c.name;
    EXPECT_EQ(job().holdPages, c.hold) << c.name;
  }
}

// The job type must match as a whole word: "SaveToMailBoxes" starts with a known name and still
// reads as a normal job. The loops do not reset between rows, so each read has to overwrite the
// value of the row before.
TEST_F(JobSettingsTest, JobTypeAndOptions) {
  const struct {
    const char* text;
    int32_t type;
  } types[] = {{"SecurePrint", kJobTypeSecurePrint}, {"SamplePrint", kJobTypeSamplePrint},
               {"SaveToMailBox", kJobTypeMailbox},  {"SaveToMailBoxes", kJobTypeNormal},
               {"Fax", kJobTypeFax},                {"DelayedPrint", kJobTypeDelayedPrint},
               {"NormalPrint", kJobTypeNormal},     {"", kJobTypeNormal}};
  for (const auto& t : types) {
    plugin_.SetJobType(t.text);
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(job().jobType, t.type) << t.text;
  }
  // The method numbers do not follow the names: "Type2" reads as 3 and "Type3" as 2. Sorting them
  // into line would break the mapping.
  const struct {
    const char *emphasis, *method;
    int32_t emphasisValue, methodValue;
  } options[] = {{"ShadeRedTextLight", "Type1", 1, 1},
                 {"ShadeRedTextDark", "Type2", 2, 3},
                 {"UnderlineRedText", "Type3", 3, 2},
                 {"None", "Type4", 0, 0}};
  for (const auto& o : options) {
    plugin_.SetOption("Salientprint", o.emphasis);
    plugin_.SetOption("TransparentProcessMethod", o.method);
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(job().emphasis, o.emphasisValue) << o.emphasis;
    EXPECT_EQ(job().transparencyMethod, o.methodValue) << o.method;
  }
}

TEST_F(JobSettingsTest, CoversAndInsertedSheets) {
  // Without the interposer capability the cover comes from setting 332.
  Apply({{332, 2}, {333, 4}, {404, 1}, {405, 1}, {406, 1}});
  // The attribute is not set yet, so 404, 405 and 406 have no effect even though all three are on.
  ASSERT_EQ(Read(), 0);
  EXPECT_EQ(job().coverMode, 2);
  EXPECT_EQ(job().coverTray, 4);
  EXPECT_EQ(job().closingInsertOn, 0);
  EXPECT_EQ(job().insertListOn, 0);

  // With the capability present the cover tray comes from 407 and no longer from 333, so tray 7
  // replaces tray 4. The inserted sheets fill 20 slots from consecutive settings: 1834 is the
  // first and 1834 + 19 = 1853 the last, which is why front and back are checked.
  plugin_.SetAttribute("*CapSupport_INTERPOSER_BY_PDL:", "True");
  Apply({{1340, 1}, {407, 7}, {408, 3}, {409, 2}, {1834, 5}, {1853, 40}});
  ASSERT_EQ(Read(), 0);
  EXPECT_EQ(job().coverMode, 1);
  EXPECT_EQ(job().coverTray, 7);
  EXPECT_EQ(job().closingInsertOn, 1);
  EXPECT_EQ(job().closingInsertTray, 3);
  EXPECT_EQ(job().insertListOn, 1);
  EXPECT_EQ(job().insertListTray, 2);
  EXPECT_EQ(job().insertSheets.front(), 5);
  EXPECT_EQ(job().insertSheets.back(), 40);
  Apply({{1340, 0}});
  ASSERT_EQ(Read(), 0);
  EXPECT_EQ(job().coverMode, 2);
  // Setting 404 off: the plain cover settings again, even an invalid one.
  Apply({{404, 0}, {332, 5}});
  EXPECT_EQ(Read(), -1);
}

// A bitmap watermark names its file where a text watermark has its text.
TEST_F(JobSettingsTest, ABitmapWatermarkIsAStampWithoutText) {
  // String 299 stays empty throughout this test. A bitmap stamp needs its file and the name in
  // 297, whereas the text stamp in the next test needs both 297 and 299.
  plugin_.SetString(1857, u"C:\\logo.bmp");
  Apply({{1288, 0}});
  ASSERT_EQ(Read(), 0);
  EXPECT_EQ(job().stampKindB, 0) << "a bitmap with no watermark named is no stamp";
  plugin_.SetString(297, u"Logo");
  ASSERT_EQ(Read(), 0);
  EXPECT_EQ(job().stampKindB, 1);
  EXPECT_EQ(job().stampKindA, 0);
}

TEST_F(JobSettingsTest, StampsAndBookletFinishing) {
  plugin_.SetString(297, u"CONFIDENTIAL");
  // Setting 1288 picks the stamp kind: 1 gives kind A and 0 gives kind B. The two are exclusive,
  // so the switch further down has to clear one as it sets the other.
  Apply({{1288, 1}, {1286, 1}, {1287, 0}});
  ASSERT_EQ(Read(), 0);
  EXPECT_EQ(job().stampKindA, 0) << "both stamp strings are needed";
  plugin_.SetString(299, u"Arial");
  ASSERT_EQ(Read(), 0);
  EXPECT_EQ(job().stampKindA, 1);
  EXPECT_EQ(job().stampKindB, 0);
  EXPECT_EQ(job().stampValue, 1);
  Apply({{1288, 0}});
  ASSERT_EQ(Read(), 0);
  EXPECT_EQ(job().stampKindA, 0);
  EXPECT_EQ(job().stampKindB, 1);

  // Booklet finishing by job control defers the job output.
  Apply({{321, 2}, {446, 1}, {1328, 1}});
  // Setting 1328 alone is not enough; the finishing flag stays 0 until the attribute below is
  // present too.
  ASSERT_EQ(Read(), 0);
  EXPECT_EQ(job().bookletFinishingByJcl, 0);
  plugin_.SetAttribute("*CapSupport_VJCL_BKTP:", "True");
  ASSERT_EQ(Read(), 0);
  EXPECT_EQ(job().bookletFinishingByJcl, 1);
  EXPECT_EQ(job().jobOutputAtEnd, 1);
  // Once this second capability is present, setting 465 decides as well: 1 turns job-control
  // finishing off and 2 turns it on again.
  plugin_.SetAttribute("*CapSupport_COMBO_BKLT_FINISHING:", "True");
  Apply({{465, 1}});
  ASSERT_EQ(Read(), 0);
  EXPECT_EQ(job().bookletFinishingByJcl, 0);
  Apply({{465, 2}});
  ASSERT_EQ(Read(), 0);
  EXPECT_EQ(job().bookletFinishingByJcl, 1);
}

TEST_F(JobSettingsTest, ReadingAgainKeepsTheDocumentsValues) {
  // These three fields are filled from outside the settings read. Since they must survive it, the
  // read cannot simply start by assigning an empty record.
  devdata_.jobSettings.printer = reinterpret_cast<HANDLE>(0x1234);
  devdata_.jobSettings.documentName[0] = u'R';
  devdata_.jobSettings.tmbFilled = 1;
  plugin_.SetString(297, u"A");
  plugin_.SetString(299, u"B");
  ASSERT_EQ(Read(), 0);
  EXPECT_EQ(job().stampKindB, 1);
  // Emptying one of the two strings must bring the stamp back to 0, so the read has to write the
  // off state as well as the on state.
  plugin_.SetString(299, u"");
  ASSERT_EQ(Read(), 0);
  EXPECT_EQ(job().stampKindB, 0) << "a stamp switched off since the document start";
  EXPECT_EQ(job().printer, reinterpret_cast<HANDLE>(0x1234));
  EXPECT_EQ(job().documentName[0], u'R');
  EXPECT_EQ(job().tmbFilled, 1);
}

TEST_F(JobSettingsTest, DerivedJobValues) {
  const struct {
    int value8205;
    uint32_t version;
  } versions[] = {{0x02000000, kPdlVersionLowest}, {0x03000100, 0x03000100}, {0x03020000, kPdlVersionHighest}};
  // A version inside the supported range, such as 0x03000100, comes back unchanged; the first and
  // last rows meet the two ends of the range.
  for (const auto& v : versions) {
    Apply({{8205, v.value8205}});
    EXPECT_EQ(GetPdlVersion(&devdata_), v.version);
  }
  // Setting 386 chooses the source: 1 takes the resolution from 14, and 0 takes it from 348. In
  // the last row 14 still holds 300 from the row before, yet the result is 200, so a zero in 348
  // falls back to a fixed value and not to 14.
  const struct {
    SettingList settings;
    int resolution;
  } patterns[] = {{{{386, 1}, {14, 300}, {348, 150}}, 300},
                  {{{386, 0}, {14, 300}, {348, 150}}, 150},
                  {{{386, 0}, {348, 0}}, 200}};
  for (const auto& p : patterns) {
    Apply(p.settings);
    EXPECT_EQ(GetPatternResolution(&devdata_), p.resolution);
  }
  EXPECT_EQ(GetCapabilityFlag(&devdata_, 16), 1);
  EXPECT_EQ(GetCapabilityFlag(&devdata_, 0x4000000), 0);
  // The second argument is a capability bit, and this one follows the attribute: absent gives 0,
  // "True" gives 1.
  plugin_.SetAttribute("*CapSupport_VJCL_BKTP:", "True");
  EXPECT_EQ(GetCapabilityFlag(&devdata_, 0x4000000), 1);
}

TEST_F(JobSettingsTest, ColorAdjustSelection) {
  // The colour settings are withheld unless setting 293 is 2 or 4.
  Apply({{293, 2}, {270, 2}, {1314, 1}, {273, 0x03}, {275, 0}, {279, 5}, {283, 0}, {276, 0}, {280, 0}, {284, 0},
         {1326, 1}, {1327, 1}, {286, 1}, {287, 1}, {288, 2}, {291, 1}});
  ColorAdjustSelection s;
  ASSERT_EQ(ReadColorAdjustSettings(&devdata_, &s), 0);
  // The flags are compared as a whole, so an extra flag fails the test just as a lost one does.
  // Colour temperature is in kelvin, and gamma is stored times ten, so 18 stands for 1.8.
  EXPECT_EQ(s.flags, kAdjustSet1 | kAdjustSet1Color | kAdjustTemperatureGamma | kAdjustOutsideEngine);
  EXPECT_EQ(s.set1[1], 5);
  EXPECT_EQ(s.colorTemperature, 6500u);
  EXPECT_EQ(s.gammaTimes10, 18u);

  struct Case {
    const char* name;
    SettingList settings;
    uint32_t flags;
  };
  // An out-of-range temperature or gamma does not fail the read, unlike a bad job setting. It
  // drops the flag shared by the two, so one bad value withholds both, while the other adjustments
  // stay selected.
  const Case cases[] = {
      // Monochrome withholds 278 to 281 and 291.
      {"monochrome adds no colour flags", {{270, 1}, {275, 3}}, kAdjustSet1 | kAdjustTemperatureGamma},
      {"temperature out of range", {{287, 3}}, kAdjustSet1 | kAdjustSet1Color | kAdjustOutsideEngine},
      {"gamma out of range, engine off", {{288, 5}, {291, 0}}, kAdjustSet1 | kAdjustSet1Color},
      {"simple adjustment", {{1314, 0}, {274, 2}, {286, 0}}, kAdjustSimple | kAdjustSimpleColor | kAdjustOutsideEngine},
      {"simple needs a value", {{1314, 0}, {274, 0}, {278, 0}, {282, 0}, {286, 0}}, kAdjustOutsideEngine},
      {"withheld colour settings select nothing", {{293, 1}}, 0},
  };
  for (const Case& c : cases) {
    Fresh();
    // The full selection goes in first and the row's settings over it, so a row lists just its
    // deviations.
    Apply({{293, 2}, {270, 2}, {1314, 1}, {273, 0x03}, {279, 5}, {1326, 1}, {286, 1}, {287, 1}, {288, 2}, {291, 1}});
    Apply(c.settings);
    ASSERT_EQ(ReadColorAdjustSettings(&devdata_, &s), 0) << c.name;
    EXPECT_EQ(s.flags, c.flags) << c.name;
  }

  Fresh();
  plugin_.SetString(1832, u"office.icc");
  plugin_.SetString(1833, u"proof.icc");
  Apply({{293, 2}, {286, 2}, {1303, 1}, {1304, 1}, {1305, 0}});
  ASSERT_EQ(ReadColorAdjustSettings(&devdata_, &s), 0);
  EXPECT_EQ(s.flags, kAdjustProfile | kAdjustSecondProfile);
  // Building the string from data() stops at the first zero, so this also checks that the name is
  // terminated inside its array.
  EXPECT_EQ(std::u16string(s.profile.data()), u"office.icc");
  EXPECT_EQ(std::u16string(s.secondProfile.data()), u"proof.icc");
  plugin_.SetString(1833, u"");
  // The same selection object is read again, so flags left from the previous read must be cleared
  // for this to pass.
  ASSERT_EQ(ReadColorAdjustSettings(&devdata_, &s), 0);
  EXPECT_EQ(s.flags, kAdjustProfile);
  // With 1305 at 1 the second profile is selected even though its name is empty; with 1305 at 0
  // the name was needed.
  Apply({{1305, 1}});
  ASSERT_EQ(ReadColorAdjustSettings(&devdata_, &s), 0);
  EXPECT_EQ(s.flags, kAdjustProfile | kAdjustSecondProfile);
  EXPECT_EQ(s.secondProfileKind, 1);
}

TEST_F(JobSettingsTest, FirstPageSetUp) {
  // The user name starts at byte 2 of the 850-byte block, and the zeros after it end the text.
  std::vector<BYTE> owner(850, 0);
  const std::string user = "avery";
  std::copy(user.begin(), user.end(), owner.begin() + 2);
  PageSetupInputs inputs;
  // A4 in 1/18432 inch with 4.2 mm margins.
  inputs.documentForm = FormGeometry{9, 152390, 215523, 3047, 3047, 152390 - 3047, 215523 - 3047, 0, 0};
  inputs.outputForm = inputs.documentForm;
  inputs.jobOwnerInfo = owner.data();
  plugin_.SetTmb("first", "second block", 1, 7);
  Apply({{1339, 0}, {20, 0}, {437, 0}, {267, 0}, {294, 0}});

  ASSERT_EQ(ReadPageSetup(&devdata_, inputs), 0);
  EXPECT_EQ(plugin_.JobOwnerText(), user);
  EXPECT_EQ(std::string(devdata_.jobManagement.second.begin(), devdata_.jobManagement.second.end()), "second block");
  EXPECT_EQ(devdata_.jobSettings.tmbFilled, 1);
  EXPECT_EQ(devdata_.jobSettings.tmbExtra, 7);
  // The second block switches TMB mode on for the read only.
  EXPECT_EQ(devdata_.jobSettings.tmbMode, 1);
  EXPECT_EQ(devdata_.jobSettings.holdPages, 1);
  // Starting from -1 means that a lookup which left the variable alone could not pass for the
  // expected 0.
  int64_t after = -1;
  ASSERT_TRUE(ReadSettingNumber(&devdata_, 1339, &after));
  EXPECT_EQ(after, 0);
  EXPECT_EQ(devdata_.pageLayout.resolutionX, 600);
  // Sizes are in tenths of a millimetre. 152390 / 18432 * 254 is 2099.99 and 215523 gives 2969.99,
  // so these results rely on rounding to the nearest unit; cutting off would give 2099 and 2969.
  EXPECT_EQ(devdata_.pageLayout.pagePaper.width, 2100);
  EXPECT_EQ(devdata_.pageLayout.pagePaper.height, 2970);

  // Every failed step fails the set-up.
  inputs.jobOwnerInfo = nullptr;
  EXPECT_EQ(ReadPageSetup(&devdata_, inputs), -1);
  inputs.jobOwnerInfo = owner.data();
  plugin_.SetTmb("", "", 0, 0);
  // Empty blocks must undo the TMB mode and the holding that the earlier set-up switched on in the
  // same device context.
  EXPECT_EQ(ReadPageSetup(&devdata_, inputs), 0);
  EXPECT_EQ(devdata_.jobSettings.tmbMode, 0);
  EXPECT_EQ(devdata_.jobSettings.holdPages, 0);
  // A copy is needed, because the following calls to ReadPageSetup rewrite the layout it is taken
  // from.
  const LayoutPaperRecord documentSheet = devdata_.pageLayout.outputPaper;
  // A fax sent once per destination holds its pages for every one, and its
  // first page takes the cover paper the request carries.
  devdata_.faxMode = 1;
  devdata_.faxRequest.coverPaperGiven = 1;
  // Starting from the document's sheet keeps the remaining fields plausible; just the code and the
  // size then differ, 2159 by 2794 being 8.5 by 11 inches.
  devdata_.faxRequest.coverPaper = documentSheet;
  devdata_.faxRequest.coverPaper.paperCode = 1;
  devdata_.faxRequest.coverPaper.width = 2159;
  devdata_.faxRequest.coverPaper.height = 2794;
  EXPECT_EQ(ReadPageSetup(&devdata_, inputs), 0);
  EXPECT_EQ(devdata_.jobSettings.holdPages, 1);
  EXPECT_EQ(std::memcmp(&devdata_.pageLayout.outputPaper, &devdata_.faxRequest.coverPaper, sizeof documentSheet), 0);
  // Without a paper of its own the fax keeps the document's sheet.
  devdata_.faxRequest.coverPaperGiven = 0;
  EXPECT_EQ(ReadPageSetup(&devdata_, inputs), 0);
  EXPECT_EQ(std::memcmp(&devdata_.pageLayout.outputPaper, &documentSheet, sizeof documentSheet), 0);
  // Fax mode is switched off again so that the holding checked next can come from holdRequested
  // alone.
  devdata_.faxMode = 0;
  devdata_.faxRequest.coverPaperGiven = 0;
  inputs.holdRequested = true;
  EXPECT_EQ(ReadPageSetup(&devdata_, inputs), 0);
  EXPECT_EQ(devdata_.jobSettings.holdPages, 1);
  // Setting 7 was 1 in the plain job; the value 3 makes the whole set-up fail.
  Apply({{7, 3}});
  EXPECT_EQ(ReadPageSetup(&devdata_, inputs), -1);
}

}  // namespace
