// Every adapter through the manager by setting ID, over the sample printer
// with the features the adapters read: the value written, the option it
// leaves, the value read back and what the constraint engine says of the
// option.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "ddm/ids/setting_ids.h"
#include "ddm/testing/ddm_extra_features.h"
#include "ddm/testing/ddm_fixture.h"
#include "description/crypt/string_crypt.h"
#include "description/text/string_convert.h"

namespace Qvpf::testing {
namespace {

using Pairs = std::vector<std::pair<const char*, const char*>>;

class DdmAdapters : public DdmModelTest {
 protected:
  void SetUp() override {
    DdmModelTest::SetUp();
    BuildDdm(kDdmExtraFeatures);
  }
  void Prepare(const Pairs& pairs) {
    for (const auto& [feature, option] : pairs) DdmSet(feature, option);
  }
  int Read(WORD id, HRESULT expected = S_OK) {
    int value = -12345;
    EXPECT_EQ(ddm_->GetValueById(nullptr, 0, id, &value), expected) << "read " << id;
    return value;
  }
  std::u16string ReadText(WORD id) {
    LPCWSTR text = nullptr;
    EXPECT_EQ(ddm_->GetStringPtrById(nullptr, 0, id, &text), S_OK) << "read " << id;
    return text ? text : u"<null>";
  }
  std::vector<LONG> Values(WORD id) {
    DdmValueList values;
    ddm_->GetValueListById(id, &values);
    return values;
  }
};

// An integer setting written by ID: the set's answer, the feature's option
// after it, the value read back and whether the rules forbid that option.
struct WriteCase {
  const char* name;
  Pairs before;
  WORD id;
  int in;
  HRESULT setResult;
  const char* feature;
  const char* option;
  int out;
  int constraint;
};

TEST_F(DdmAdapters, IntegerSettingsByTable) {
  const WriteCase cases[] = {
      // Description-driven settings ("*DdmMap:" on the feature).
      {"duplex long edge without the unit", {{"DuplexOption", "False"}}, 16, 2, S_OK, "Duplex", "DuplexLongEdge", 2,
       kCstNotAllow},
      {"duplex off", {}, 16, 1, S_OK, "Duplex", "None", 1, kCstNormal},
      {"duplex value no option has", {}, 16, 9, E_FAIL, "Duplex", "None", 1, kCstNormal},
      {"colour by map value", {}, 270, 2, S_OK, "OutputColor", "Color", 2, kCstNormal},
      // Four pages a sheet bring their own settings along.
      {"n-up pages", {}, 295, 4, S_OK, "MultipleUp", "4Up", 4, kCstSilentChange},
      {"integer setting", {}, 0x1410, 150, S_OK, "ZoomPercent", "150", 150, kCstNormal},
      // Layout.
      {"offset per job", {{"OffsetStacking", "None"}}, 331, 1, S_OK, "OffsetStacking", "OffsetPerJob", 1, kCstNormal},
      {"offset per page ignored while per job", {{"OffsetStacking", "OffsetPerJob"}}, 474, 1, S_OK, "OffsetStacking",
       "OffsetPerJob", 0, kCstNormal},
      {"offset per collate", {{"OffsetStacking", "None"}}, 474, 2, S_OK, "OffsetStacking", "OffsetPerCollate", 2, kCstNormal},
      {"watermark transparency", {}, 1287, 1, S_OK, "WatermarkOptions", "Transparency", 1, kCstNormal},
      {"watermark background", {}, 1338, 1, S_OK, "WatermarkOptions", "Background", 1, kCstNormal},
      {"n-up order on 2-up", {{"MultipleUp", "2Up"}}, 264, 1, S_OK, "ImageOrder", "Regular_Horz", 1, kCstNormal},
      {"n-up order on 4-up", {{"MultipleUp", "4Up"}}, 264, 1, S_OK, "ImageOrder", "Regular_Horz", 3, kCstNormal},
      {"n-up order out of range", {{"MultipleUp", "4Up"}}, 264, 7, E_FAIL, "ImageOrder", "Regular_Horz", 3, kCstNormal},
      {"poster", {}, 321, 1, S_OK, "PageLayout", "Poster", 1, kCstNormal},
      {"booklet", {}, 321, 2, S_OK, "PageLayout", "Booklet", 2, kCstNormal},
      {"output size same as paper", {{"FitToNewPage", "On"}}, 262, 267, S_OK, "FitToNewPage", "Off", 267, kCstNormal},
      {"mixed orientation landscape", {}, 328, 2, S_OK, "MixPageOrientation", "Landscape", 2, kCstNormal},
      {"stamp scale", {}, 1856, 1234, S_OK, "wmScale", "123", 1230, kCstNormal},
      {"stamp colour through its setting", {}, 301, 77, S_OK, "wmColor", "77", 77, kCstNormal},
      {"header font size", {}, 359, 14, S_OK, "HFFontSize", "14", 14, kCstNormal},
      {"default font size", {}, 385, 105, S_OK, "FontSetupNotAppFontSize", "10.5", 105, kCstNormal},
      // Finishing.
      {"one staple", {{"EnableMixSizePrint", "False"}}, 326, 259, S_OK, "1Staple", "P_TL_L_TR", 259, kCstNormal},
      {"two staples", {{"EnableMixSizePrint", "False"}}, 326, 1028, S_OK, "2Staple", "P_R_L_B", 1028, kCstNormal},
      {"staple off", {}, 326, 0, S_OK, "StapleInMenu", "Off", 0, kCstNormal},
      {"staple code unknown", {}, 326, 5, E_FAIL, "StapleInMenu", "Off", 0, kCstNormal},
      {"punch position", {{"PunchHoleInMenu", "CoilPunch"}}, 344, 257, S_OK, "2Staple", "P_T_L_R", 257, kCstNormal},
      {"punch off", {}, 344, 0, S_OK, "PunchHoleInMenu", "None", 0, kCstNormal},
      // Holes send the sheets to the finisher tray, the user asked.
      {"coil punch without tab paper", {{"PunchHoleInMenu", "None"}}, 445, 3, S_OK, "PunchHoleInMenu", "CoilPunch", 3,
       kCstSelectionChange},
      {"coil punch on tab paper", {}, 1360, 1, S_OK, "PunchHoleInMenu", "CoilPunchTab", 1, kCstSelectionChange},
      {"tri-fold outside", {{"FoldingType", "CTriFoldSingleInside"}}, 450, 1, S_OK, "FoldingType",
       "CTriFoldSingleOutside", 1, kCstNormal},
      {"fold side ignored on multiple", {{"FoldingType", "BiFoldMutiple"}}, 450, 1, S_OK, "FoldingType", "BiFoldMutiple",
       0, kCstNormal},
      {"fold side past the kind's rows", {{"FoldingType", "ZTriFoldSingleInside"}}, 450, 2, E_FAIL, "FoldingType",
       "ZTriFoldSingleInside", 0, kCstNormal},
      {"centre margin stays auto", {{"CenterMargin", "Auto"}}, 1291, 1, S_OK, "CenterMargin", "Auto", 1, kCstNormal},
      {"separator sheets", {{"SeparatorOptions", "None"}}, 1313, 1, S_OK, "SeparatorOptions", "Blank", 1, kCstNormal},
      {"binding edge, 2-up long edge", {{"Duplex", "DuplexLongEdge"}, {"MultipleUp", "2Up"}}, 325, 3, S_OK,
       "BindingEdgePosition", "3", 3, kCstNormal},
      // Trays and paper.
      {"tray 1 by output size", {}, 6145, 9, S_OK, "PaperSize_Tray1", "A4", 9, kCstNormal},
      {"tray 1 undefined", {}, 6145, 273, S_OK, "PaperSize_Tray1", "*Undefined", 273, kCstNormal},
      {"tray 1 paper type", {}, 6175, 5, S_OK, "PaperType_Tray1", "Thick1", 5, kCstNormal},
      {"tray 1 bypass paper type", {}, 6175, 40, S_OK, "PaperType_Tray1", "Tab2", 28, kCstNormal},
      {"tray 1 feed short edge", {}, 6160, 2, S_OK, "PaperDirection_Tray1", "SEF", 2, kCstNormal},
      {"tray 1 width", {}, 6190, 148, S_OK, "PaperWidth_Tray1", "14800", 148, kCstNormal},
      {"memory by position", {}, 4355, 2, S_OK, "InstalledMemory", "1GB", 2, kCstNormal},
      {"memory past the list", {}, 4355, 3, E_FAIL, "InstalledMemory", "1GB", 2, kCstNormal},
      {"tray composition by position", {}, 4357, 1, S_OK, "TrayComposition", "2Tray", 1, kCstNormal},
      // Image and colour.
      {"density level", {}, 402, 8192, S_OK, "MiddleDensity_Black", "2", 8192, kCstNormal},
      {"density unknown bit", {}, 402, 3, S_OK, "MiddleDensity_Black", "0", 2048, kCstNormal},
      {"colour temperature", {}, 287, 0, S_OK, "ProColorTemperature", "5000K", 0, kCstNormal},
      {"toner save on", {{"TonerSave", "Off"}}, 1320, 1, S_OK, "TonerSave", "Lighter", 1, kCstNormal},
      {"toner save level", {{"pfsst_TonerSave", "On"}}, 29199, 3, S_OK, "TonerSave", "Lightest", 3, kCstNormal},
      {"raster mode off switches language", {}, 1343, 0, S_OK, "PDLKind", "PCL", 0, kCstNormal},
      {"profile from monitor to file", {{"ProfileInputImage", "Monitor"}}, 1305, 0, S_OK, "ProfileInputImage",
       "FileName", 0, kCstNormal},
      {"profile unchanged", {{"ProfileInputImage", "Monitor"}}, 1304, 1, S_OK, "ProfileInputImage", "Monitor", 1, kCstNormal},
      {"gradation off", {}, 1366, 0, S_OK, "GradationCorrection", "Off", 0, kCstNormal},
      // Job and account.
      // Secure print needs the hard disk the sample printer lacks.
      {"secure print", {}, 334, 1, S_OK, "JobType", "SecurePrint", 1, kCstDimout},
      {"job type 6", {}, 334, 6, E_FAIL, "JobType", "SecurePrint", 1, kCstDimout},
      {"accounting stays with the tool", {{"AccountingSystem", "UseTool"}}, 5203, 1, S_OK, "AccountingSystem",
       "UseTool", 1, kCstNormal},
      {"accounting off", {}, 5203, 0, S_OK, "AccountingSystem", "None", 0, kCstNormal},
      {"delayed hour", {{"DelayedPrintTime", "2590"}}, 451, 23, S_OK, "DelayedPrintTime", "5918", 23, kCstNormal},
      {"delayed minute", {{"DelayedPrintTime", "2590"}}, 452, 5, S_OK, "DelayedPrintTime", "2565", 5, kCstNormal},
      {"bidirectional on", {}, 5199, 1, S_OK, "GetTrayInfomation", "On", 1, kCstNormal},
      {"bidirectional 2", {}, 5199, 2, E_FAIL, "GetTrayInfomation", "On", 1, kCstNormal},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    Prepare(c.before);
    EXPECT_EQ(ddm_->SetValueById(nullptr, 0, c.id, c.in), c.setResult);
    EXPECT_EQ(DdmGet(c.feature), c.option);
    EXPECT_EQ(Read(c.id), c.out);
    EXPECT_EQ(ConstraintCode(c.feature), c.constraint);
  }
}

// Reads whose answer depends on other settings.
TEST_F(DdmAdapters, ReadsByTable) {
  struct ReadCase {
    const char* name;
    Pairs before;
    WORD id;
    HRESULT result;
    int out;
  } const cases[] = {
      {"staple in mixed-size jobs", {{"EnableMixSizePrint", "True"}, {"StapleInMenu", "Staple1"}}, 326, S_OK, 1542},
      {"mix staple reads the menu", {{"EnableMixSizePrint", "True"}, {"StapleInMenu", "Staple2"}}, 342, S_OK, 2},
      {"mix punch", {{"EnableMixSizePrint", "True"}, {"PunchHoleInMenu", "CoilPunch"}}, 343, S_OK, 1},
      {"output size on RQTM follows fit to page", {{"PDLKind", "RQTM"}, {"FitToNewPage", "Off"}}, 262, S_OK, 267},
      {"slot without feature", {}, 6152, S_OK, 0},
      {"tray feature the model lacks", {}, 6148, S_OK, -12345},
      {"tray reported without paper", {}, 6146, S_OK, 273},
      {"feeder slot 17 reads tray 7", {{"HCFTray", "HCF2"}, {"PaperSize_Tray7", "Letter"}}, 6221, S_OK, 1},
      {"tray 7 becomes an empty slot", {{"HCFTray", "HCF2"}}, 6151, S_OK, 0},
      {"no feeder: slot 17 empty", {{"HCFTray", "None"}}, 6221, S_OK, 0},
      {"tray 3 outside 4TrayHC reads its feature", {{"PaperSize_Tray3", "Letter"}}, 6147, S_OK, 1},
      {"tray 5 outside 4TrayHC", {}, 6149, S_OK, 273},
      {"custom size text", {{"PaperSize_Tray1", "*Size:10000,20000"}}, 6145, S_OK, 275},
      {"few-colour paper", {}, 5126, S_OK, 516},
      {"few-colour print on RQTM", {{"PDLKind", "RQTM"}}, 5153, S_OK, 0},
      {"driver version", {}, 258, S_OK, 25408},
      {"structure version", {}, 8204, S_OK, 25408},
      {"structure version 1793", {}, 1793, S_OK, 25408},
      {"model number", {}, 5137, S_OK, 4001},
      // The font size box keeps the user's decimal separator.
      {"default font size with a decimal comma", {{"FontSetupNotAppFontSize", "12,5"}}, 385, S_OK, 125},
      {"fixed quality answer", {}, 271, S_OK, 1},
      {"adjust object without its settings", {}, 273, E_FAIL, -12345},
      {"unregistered ID", {}, 0x7286, E_FAIL, -12345},
      {"eight-byte integer", {}, 0x1413, E_FAIL, -12345},
      {"combo feature is not mapped", {}, 0x1415, E_FAIL, -12345},
      {"password family has no integers", {}, 5159, E_FAIL, -12345},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Prepare(c.before);
    EXPECT_EQ(Read(c.id, c.result), c.out);
  }
}

TEST_F(DdmAdapters, ValueListsByTable) {
  struct ListCase {
    WORD id;
    bool answer;
    std::vector<LONG> values;
  } const cases[] = {
      {264, true, {0, 1, 2, 3, 4, 5, 6}},
      {326, true, {0, 774, 259, 260, 516, 515, 257, 514, 771, 1028, 1542, 1799}},
      {344, true, {0, 257, 514, 771, 1028, 1542}},
      {448, true, {0, 4, 5, 3, 2}},
      {402, true, {256, 512, 1024, 2048, 4096, 8192, 16384}},
      {334, true, {0, 1, 2, 3, 4, 5}},
      {0x1410, true, {25, 400}},
      {16, true, {1, 2, 3}},
      {4355, true, {0, 1, 2}},
      {4357, true, {0, 1, 2}},
      {6145, true, {}},
      {271, true, {1}},
      {0x7286, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    DdmValueList values{99};
    EXPECT_EQ(ddm_->GetValueListById(c.id, &values), c.answer);
    EXPECT_EQ(values, c.values);
  }
}

TEST_F(DdmAdapters, TextSettings) {
  // The description-driven text and the stamp name list over it.
  ASSERT_EQ(ddm_->SetStringById(nullptr, 0, 297, "Draft", 5), S_OK);
  EXPECT_EQ(DdmGet("wmName"), "Draft");
  EXPECT_EQ(ReadText(298), u"Draft");
  char buffer[64] = {};
  unsigned length = 0;
  EXPECT_EQ(ddm_->GetStringById(nullptr, 0, 297, buffer, &length), E_FAIL);
  EXPECT_EQ(length, 32u);
  length = sizeof buffer;
  EXPECT_EQ(ddm_->GetStringById(nullptr, 0, 297, buffer, &length), S_OK);
  EXPECT_STREQ(buffer, "Draft");
  EXPECT_EQ(length, sizeof buffer);
  // A text one character over the capacity is refused before any write.
  const std::string tooLong(33, 'x');
  EXPECT_EQ(ddm_->SetStringById(nullptr, 0, 297, tooLong.c_str(), 33), E_FAIL);
  EXPECT_EQ(DdmGet("wmName"), "Draft");
  // The kept copy is handed out again for the same text.
  LPCWSTR first = nullptr, second = nullptr;
  ASSERT_EQ(ddm_->GetStringPtrById(nullptr, 0, 297, &first), S_OK);
  ASSERT_EQ(ddm_->GetStringPtrById(nullptr, 0, 297, &second), S_OK);
  EXPECT_EQ(first, second);

  // Network address by family; an empty write keeps it.
  DdmSet("NetworkAddress", "2001:db8::7");
  EXPECT_EQ(ReadText(8209), u"");
  EXPECT_EQ(ReadText(8213), u"2001:db8::7");
  EXPECT_EQ(ddm_->SetStringById(nullptr, 0, 8209, "", 0), S_OK);
  EXPECT_EQ(DdmGet("NetworkAddress"), "2001:db8::7");
  // Mailbox number of 5 characters.
  EXPECT_EQ(ddm_->SetStringById(nullptr, 0, 435, "00042", 5), S_OK);
  EXPECT_EQ(ReadText(435), u"00042");
  EXPECT_EQ(ddm_->SetStringById(nullptr, 0, 435, "123456", 6), E_FAIL);
  // The driver name of the printer.
  EXPECT_EQ(ReadText(259), u"VEL Corvus C40");
}

TEST_F(DdmAdapters, PasswordsKeepTheirWireForms) {
  // The readable family hands out the enciphered text; writing it back
  // deciphers it to the same password.
  ASSERT_EQ(ddm_->SetStringById(nullptr, 0, 29186, "4711", 4), S_OK);
  EXPECT_EQ(DdmGet("SecurePrintPasscode"), "4711");
  EXPECT_EQ(ReadText(29186), u"");
  const std::u16string wire = ReadText(5159);
  std::string plain;
  DecryptStringFromBase64(plain, WStringToUtf8(wire));
  EXPECT_EQ(plain, "4711");
  const std::string narrow = WStringToAnsi(wire);
  ASSERT_EQ(ddm_->SetStringById(nullptr, 0, 5159, narrow.c_str(), static_cast<unsigned>(narrow.size())), S_OK);
  EXPECT_EQ(DdmGet("SecurePrintPasscode"), "4711");
  // Capacities from "*MaxLength:" 12.
  int type = -1;
  EXPECT_EQ(ddm_->GetDataTypeById(5159, &type), 41u);
  EXPECT_EQ(type, kDdmTypeText);
  EXPECT_EQ(ddm_->GetDataTypeById(29186, &type), 13u);
  // Text that does not decipher stores an empty password.
  ASSERT_EQ(ddm_->SetStringById(nullptr, 0, 5159, "bm90IGEgdGFn", 12), S_OK);
  EXPECT_EQ(DdmGet("SecurePrintPasscode"), "");
}

TEST_F(DdmAdapters, DevmodeFieldsOfTheContextOrTheHeldDevmode) {
  DEVMODEW dm{};
  dm.dmSize = sizeof dm;
  dm.dmPrintQuality = 600;
  dm.dmYResolution = 300;
  dm.dmPaperLength = 2970;
  std::memcpy(dm.dmFormName, u"A4", 6);
  int value = 0;
  ASSERT_EQ(ddm_->GetValueById(&dm, sizeof dm, 14, &value), S_OK);
  EXPECT_EQ(value, 600 * 65536 + 300);
  ASSERT_EQ(ddm_->SetValueById(&dm, sizeof dm, 14, 1200 * 65536), S_OK);
  EXPECT_EQ(dm.dmPrintQuality, 1200);
  EXPECT_EQ(dm.dmYResolution, 300);
  value = 0x7FFF0000;
  ASSERT_EQ(ddm_->GetValueById(&dm, sizeof dm, 9, &value), S_OK);
  EXPECT_EQ(value, 0x7FFF0000 | 2970);
  LPCWSTR form = nullptr;
  ASSERT_EQ(ddm_->GetStringPtrById(&dm, sizeof dm, 19, &form), S_OK);
  EXPECT_EQ(std::u16string(form), u"A4");
  // A form name that does not fit the field is refused.
  const std::string longName(32, 'F');
  EXPECT_EQ(ddm_->SetStringById(&dm, sizeof dm, 19, longName.c_str(), 32), E_FAIL);
  EXPECT_EQ(std::u16string(dm.dmFormName), u"A4");
  // Without a context: the manager's DEVMODE.
  ddmDevmode_.dmFields = 0x1234;
  ASSERT_EQ(ddm_->GetValueById(nullptr, 0, 6, &value), S_OK);
  EXPECT_EQ(value, 0x1234);
}

// The page orientation the render modules place pages by: the DEVMODE's
// field, portrait unless it says landscape; the core's feature owns it.
TEST_F(DdmAdapters, OrientationIsThePublicDevmodesField) {
  DEVMODEW dm{};
  dm.dmSize = sizeof dm;
  const struct {
    DWORD fields;
    short orientation;
    int read;
  } cases[] = {{DM_ORIENTATION, DMORIENT_LANDSCAPE, 2}, {DM_ORIENTATION, DMORIENT_PORTRAIT, 1},
               {0, DMORIENT_LANDSCAPE, 1}, {DM_ORIENTATION, 0, 1}};
  for (const auto& c : cases) {
    dm.dmFields = c.fields;
    dm.dmOrientation = c.orientation;
    int value = 0;
    ASSERT_EQ(ddm_->GetValueById(&dm, sizeof dm, ddm_id::kOrientation, &value), S_OK);
    EXPECT_EQ(value, c.read) << c.fields << " " << c.orientation;
  }
  EXPECT_EQ(ddm_->SetValueById(&dm, sizeof dm, ddm_id::kOrientation, 1), E_FAIL);
  EXPECT_EQ(dm.dmOrientation, 0);
  ddmDevmode_.dmFields |= DM_ORIENTATION;
  ddmDevmode_.dmOrientation = DMORIENT_LANDSCAPE;
  int value = 0;
  ASSERT_EQ(ddm_->GetValueById(nullptr, 0, ddm_id::kOrientation, &value), S_OK);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(Values(ddm_id::kOrientation), (std::vector<LONG>{1, 2}));
}

// The sample's copy count is a description feature kept in the public
// DEVMODE: the simple map reads and writes dmCopies, of the request's
// DEVMODE or the manager's, and no store of the driver keeps a copy.
TEST_F(DdmAdapters, CopiesAreThePublicDevmodesField) {
  DEVMODEW dm{};
  dm.dmSize = sizeof dm;
  dm.dmCopies = 3;
  int value = 0;
  ASSERT_EQ(ddm_->GetValueById(&dm, sizeof dm, 12, &value), S_OK);
  EXPECT_EQ(value, 3);
  ASSERT_EQ(ddm_->SetValueById(&dm, sizeof dm, 12, 7), S_OK);
  EXPECT_EQ(dm.dmCopies, 7);
  ddmDevmode_.dmCopies = 5;
  ASSERT_EQ(ddm_->GetValueById(nullptr, 0, 12, &value), S_OK);
  EXPECT_EQ(value, 5);
  ASSERT_EQ(ddm_->SetValueById(nullptr, 0, 12, 2), S_OK);
  EXPECT_EQ(ddmDevmode_.dmCopies, 2);
  EXPECT_EQ(dm.dmCopies, 7);
  DdmValueList range;
  ASSERT_TRUE(ddm_->GetValueListById(12, &range));
  EXPECT_EQ(range, (DdmValueList{1, 999}));
}

TEST_F(DdmAdapters, FontThroughTheDescriptionMap) {
  BuildDdm(std::string(kDdmExtraFeatures) + "*Feature: wmLogfont\n{\n*DdmMap: 0x12B\n*InputType: Logfont\n}\n");
  LOGFONTA font{};
  font.lfHeight = 48;
  font.lfWeight = 700;
  std::memcpy(font.lfFaceName, "Sans", 5);
  ASSERT_EQ(ddm_->SetLogFontAById(299, font), S_OK);
  LOGFONTW wide{};
  ASSERT_EQ(ddm_->GetLogFontWById(299, &wide), S_OK);
  EXPECT_EQ(wide.lfHeight, 48);
  EXPECT_EQ(std::u16string(wide.lfFaceName), u"Sans");
  LOGFONTA back{};
  ASSERT_EQ(ddm_->GetLogFontAById(299, &back), S_OK);
  EXPECT_EQ(back.lfWeight, 700);
  EXPECT_STREQ(back.lfFaceName, "Sans");
  int type = -1;
  EXPECT_EQ(ddm_->GetDataTypeById(299, &type), 60u);
  EXPECT_EQ(type, kDdmTypeFont);
}

}  // namespace
}  // namespace Qvpf::testing
