// Public fields and the features that mirror them, over the sample model's
// device-model manager.
#include "storage/modify/modify_devmode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "description/driver/printer_data.h"
#include "model/testing/sample_model.h"
#include "model/testing/table_model_mgr.h"
#include "storage/devmode/private_devmode.h"

namespace Qvpf {
namespace {

// A switch of the driver that the sample lacks.
std::string Switch(const char* feature, const char* first, const char* second) {
  // Gives the text of a feature with two options, the first of which is its default.
  // Switch("LimitColorMode", "Off", "On") therefore starts "Off", and a case that needs "On" has
  // to set it.
  return std::string("*Feature: ") + feature +
         "\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n    *DefaultOption: " +
         first + "\n    *Option: " + first + "\n    *Option: " + second + "\n}\n";
}

// Builds the sample model with the added features for each test. Settings go in through the
// features or straight into dm_, and the results are read back from both.
class ModifyDevmodeTest : public testing::SampleModelTest {
 protected:
  void SetUp() override {
    SampleModelTest::SetUp();
    // The sample's own "ColorMode" switch would hide the public field's name.
    editSample_ = [](std::string& text) {
      // The line break at the end keeps longer names that begin with "ColorMode" from matching. A
      // text without this line is left unchanged.
      const std::string own = "*Feature: ColorMode\n";
      const size_t at = text.find(own);
      if (at != std::string::npos) text.replace(at, own.size(), "*Feature: SampleColorMode\n");
    };
    // The sample lacks these: the printer font, the tray choice and the
    // switches of the colour, zoom, collation and paper rules.
    Build(false, "*Feature: TrueTypeFont\n{\n    *Option: UsePrinterFont\n}\n"
                 "*Feature: PDLKind\n{\n    *Option: DQZ\n}\n" +
                     Switch("PaperTraySelectionMethod", "Application", "Driver") +
                     Switch("LimitColorMode", "Off", "On") + Switch("ApplicationSpecifyDmColor", "Off", "On") +
                     Switch("AppSpecifiedColorWhenOutputColorGray", "Off", "On") +
                     Switch("IsSetByPrintTicket", "False", "True") + Switch("ApplyZoomToApplication", "Off", "On") +
                     Switch("MetafileSpool", "False", "True") + Switch("ChangePaperInfoHandling", "Off", "On"));
  }
  // Sets each "feature=option" of a case; an empty option leaves the
  // feature as it is.
  void SetAll(std::initializer_list<std::pair<const char*, const char*>> settings) {
    // Settings are applied in the order listed, so a later one finds the earlier ones in place.
    for (const auto& [feature, option] : settings)
      if (*option) Set(feature, option);
  }
  // Each call makes a new object, so nothing carries over between cases except the model and the
  // DEVMODE.
  CModifyDevmode Modify(DWORD coreKind = kCoreUnidrv) {
    // The cast names the constructor that takes a manager; the class has another one for the lite
    // access.
    return CModifyDevmode(static_cast<IDeviceModelMgr*>(mgr_.get()), coreKind);
  }
};

// Checks both directions of SyncTrueType. "SubDev" maps back to two font options, so the first two
// cases differ only in the font option set beforehand.
TEST_F(ModifyDevmodeTest, TrueTypeBothWays) {
  const struct {
    const char* target;
    const char* trueType;
    const char* ttOption;
    const char* expected;  // the target's option afterwards
  } kCases[] = {
      {"TrueTypeFont", "UsePrinterFont", "SubDev", "UsePrinterFont"},
      {"TrueTypeFont", "UseTrueTypeFont", "SubDev", "UseTrueTypeFontReplacePrinterFont"},
      {"TrueTypeFont", "UseTrueTypeFontReplacePrinterFont", "Download", "UseTrueTypeFont"},
      {"TTOption", "UseTrueTypeFont", "Download", "Bitmap"},
      {"TTOption", "UseTrueTypeFontReplacePrinterFont", "Bitmap", "SubDev"},
      {"TTOption", "UsePrinterFont", "Download", "SubDev"},
  };
  // Both features are set anew for each case, because the call changes one of them.
  for (const auto& c : kCases) {
    Set("TrueTypeFont", c.trueType);
    Set("TTOption", c.ttOption);
    CModifyDevmode modify(static_cast<IDeviceModelMgr*>(mgr_.get()));
    EXPECT_TRUE(modify.SyncTrueType(c.target)) << c.target << " " << c.trueType << " " << c.ttOption;
    EXPECT_EQ(Get(c.target), c.expected) << c.target << " " << c.trueType << " " << c.ttOption;
  }
  CModifyDevmode modify(static_cast<IDeviceModelMgr*>(mgr_.get()));
  // A target that is neither of the two features is refused. SyncSource differs here: it answers
  // true for a target it does not know.
  EXPECT_FALSE(modify.SyncTrueType("Duplex"));
  // The cast is needed for the null pointer, which could otherwise mean either constructor.
  CModifyDevmode none(static_cast<IDeviceModelMgr*>(nullptr));
  EXPECT_FALSE(none.SyncTrueType("TTOption")) << "no back end";
}

// Relies on the default "Application" of "PaperTraySelectionMethod"; with "Driver" SyncSource
// would return before comparing the trays.
TEST_F(ModifyDevmodeTest, TrayFollowsTheApplicationButNotByForm) {
  Set("InputBin", "Auto");
  Set("DefaultSource", "FormSource");
  CModifyDevmode modify(static_cast<IDeviceModelMgr*>(mgr_.get()));
  modify.ReadPublicFields();
  // The two features still differ after reading, which gives the write below something to copy.
  EXPECT_EQ(Get("InputBin"), "Auto") << "a tray chosen by form is no tray of the driver";
  // Written back: the application's field takes the driver's tray.
  modify.WritePublicFields();
  // The exception for "FormSource" holds in one direction: as a target it is overwritten with the
  // driver's tray.
  EXPECT_EQ(Get("DefaultSource"), "Auto");
}

// ---- The public DEVMODE's bytes, one table a step ----

TEST_F(ModifyDevmodeTest, WriteColorModeSetsDmColor) {
  // Covers the colour limit, the application switch and halftone printing together. The limit
  // changes "OutputColor" itself, so that feature is checked beside dmColor.
  struct Case {
    const char* output;
    const char* limit;
    const char* app;
    const char* halftone;
    short dmColor;
    const char* outputAfter;
  };
  // In the fifth data row, "Color" with the limit and the application switch off, output turns
  // gray first; with halftone printing on, gray still reports colour.
  const Case cases[] = {
      {"Color", "Off", "Off", "On", DMCOLOR_COLOR, "Color"},
      // A gray print leaves dmColor at colour unless halftone printing is off.
      {"Gray", "Off", "Off", "On", DMCOLOR_COLOR, "Gray"},
      {"Gray", "Off", "Off", "Off", DMCOLOR_MONOCHROME, "Gray"},
      {"Gray", "Off", "On", "On", DMCOLOR_MONOCHROME, "Gray"},
      {"Auto", "Off", "On", "Off", DMCOLOR_COLOR, "Auto"},
      // The colour limit turns the output to gray first.
      {"Color", "On", "Off", "On", DMCOLOR_COLOR, "Gray"},
      {"Color", "On", "On", "On", DMCOLOR_MONOCHROME, "Gray"},
      {"Color", "On", "Off", "Off", DMCOLOR_MONOCHROME, "Gray"},
      {"Gray", "On", "Off", "On", DMCOLOR_COLOR, "Gray"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.output << " limit " << c.limit << " app " << c.app << " halftone "
                                      << c.halftone);
    // Zero is neither DMCOLOR_MONOCHROME nor DMCOLOR_COLOR, so a field that was not written cannot
    // pass.
    dm_.dmColor = 0;
    SetAll({{"OutputColor", c.output}, {"LimitColorMode", c.limit}, {"ApplicationSpecifyDmColor", c.app},
            {"HalftonePrint", c.halftone}});
    EXPECT_TRUE(Modify().WriteColorMode());
    EXPECT_EQ(dm_.dmColor, c.dmColor);
    EXPECT_EQ(Get("OutputColor"), c.outputAfter);
  }
}

// Each row runs ReadColorMode once. Where the application's colour is not accepted, WriteColorMode
// runs instead and dmColor ends as the driver's value.
TEST_F(ModifyDevmodeTest, ReadColorModeTakesTheApplicationsColourOnlyWhenAllowed) {
  struct Case {
    const char* what;
    const char* app;
    const char* limit;
    const char* output;
    const char* whenGray;
    const char* ticket;
    const char* colorSwitch;
    DWORD fields;
    short dmColor;
    const char* outputAfter;
    const char* appAfter;
    short dmColorAfter;
  };
  // The second and third rows differ only in the print ticket. Without it the driver overwrites
  // monochrome with colour; with it the output becomes gray although the application switch is
  // "Off".
  const Case cases[] = {
      {"the limit switches the application off", "On", "On", "Color", "Off", "False", "Color", DM_COLOR,
       DMCOLOR_MONOCHROME, "Gray", "Off", DMCOLOR_COLOR},
      {"the driver's colour overrides", "Off", "Off", "Color", "Off", "False", "Color", DM_COLOR, DMCOLOR_MONOCHROME,
       "Color", "Off", DMCOLOR_COLOR},
      {"a print ticket's colour counts", "Off", "Off", "Color", "Off", "True", "Color", DM_COLOR, DMCOLOR_MONOCHROME,
       "Gray", "Off", DMCOLOR_MONOCHROME},
      {"monochrome from the application", "On", "Off", "Color", "Off", "False", "Color", DM_COLOR,
       DMCOLOR_MONOCHROME, "Gray", "On", DMCOLOR_MONOCHROME},
      {"no DM_COLOR: nothing", "On", "Off", "Color", "Off", "False", "Color", 0, DMCOLOR_MONOCHROME, "Color", "On",
       DMCOLOR_MONOCHROME},
      {"gray stays without the gray switch", "On", "Off", "Gray", "Off", "False", "Color", DM_COLOR, DMCOLOR_COLOR,
       "Gray", "On", DMCOLOR_COLOR},
      {"colour from gray", "On", "Off", "Gray", "On", "False", "Color", DM_COLOR, DMCOLOR_COLOR, "Auto", "On",
       DMCOLOR_COLOR},
      {"colour from gray, switch at mono", "On", "Off", "Gray", "On", "False", "Mono", DM_COLOR, DMCOLOR_COLOR, "Gray",
       "On", DMCOLOR_COLOR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // "HalftonePrint" is "On" throughout, so with the application switch off WriteColorMode
    // reports colour even for gray. That is why the first row ends gray with DMCOLOR_COLOR.
    SetAll({{"ApplicationSpecifyDmColor", c.app}, {"LimitColorMode", c.limit}, {"OutputColor", c.output},
            {"AppSpecifiedColorWhenOutputColorGray", c.whenGray}, {"IsSetByPrintTicket", c.ticket},
            {"ColorSwitch", c.colorSwitch}, {"HalftonePrint", "On"}});
    // The raw fields are written after the features, so anything that setting the features did to
    // them is replaced by the case's own values.
    dm_.dmFields = c.fields;
    dm_.dmColor = c.dmColor;
    EXPECT_TRUE(Modify().ReadColorMode());
    // Three results are needed to tell the paths apart: a row may change the output, the switch or
    // dmColor and leave the others.
    EXPECT_EQ(Get("OutputColor"), c.outputAfter);
    EXPECT_EQ(Get("ApplicationSpecifyDmColor"), c.appAfter);
    EXPECT_EQ(dm_.dmColor, c.dmColorAfter);
  }
}

// Separates the two platforms and the two cores, since the DM_SCALE bit and the scale value follow
// different rules.
TEST_F(ModifyDevmodeTest, WriteZoomSetsDmScale) {
  struct Case {
    const char* platform;
    DWORD core;
    const char* zoom;
    DWORD fields;
    DWORD fieldsAfter;
    short scaleAfter;
  };
  // The second row starts with DM_COPIES beside DM_SCALE, to show that clearing the one bit leaves
  // the other.
  const Case cases[] = {
      {"Standard", kCoreUnidrv, "On", 0, DM_SCALE, 150},
      {"Standard", kCoreUnidrv, "Off", DM_SCALE | DM_COPIES, DM_COPIES, 150},
      {"Standard", kCorePostScript, "On", 0, DM_SCALE, 150},
      {"Standard", kCorePostScript, "Off", DM_SCALE, 0, 150},
      {"Selvor", kCoreUnidrv, "Off", DM_SCALE, 0, 100},
      {"Selvor", kCoreUnidrv, "On", 0, DM_SCALE, 150},
      // Under the PostScript core dmFields stays as it was.
      {"Selvor", kCorePostScript, "Off", DM_SCALE, DM_SCALE, 100},
      {"Selvor", kCorePostScript, "On", 0, 0, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.platform << " core " << c.core << " zoom " << c.zoom);
    SetAll({{"pfsst_DevicePF", c.platform}, {"ApplyZoomToApplication", c.zoom}});
    dm_.dmFields = c.fields;
    // 150 differs from the 100 that WriteZoom writes, so the column shows whether the scale was
    // touched.
    dm_.dmScale = 150;
    EXPECT_TRUE(Modify(c.core).WriteZoom());
    EXPECT_EQ(dm_.dmFields, c.fieldsAfter);
    EXPECT_EQ(dm_.dmScale, c.scaleAfter);
  }
}

// The kept column tells whether DM_COLLATE survives. The call answers true in both outcomes,
// because clearing the bit is a success too.
TEST_F(ModifyDevmodeTest, WriteCollateClearsDmCollateWhereNothingCollates) {
  struct Case {
    const char* what;
    short collate;
    const char* platform;
    const char* metafile;
    int capability;  // -1: not in the cache
    const char* sort;
    bool kept;
  };
  // The second row and the last differ in platform: a metafile spool keeps the bit on "Standard"
  // with capability 0, but not on Selvor.
  const Case cases[] = {
      {"collation off", DMCOLLATE_FALSE, "Standard", "False", 0, "On", true},
      {"spooled as a metafile", DMCOLLATE_TRUE, "Standard", "True", 0, "On", true},
      {"the printer collates", DMCOLLATE_TRUE, "Standard", "False", 1, "On", true},
      {"nothing collates", DMCOLLATE_TRUE, "Standard", "False", 0, "On", false},
      {"capability unknown", DMCOLLATE_TRUE, "Standard", "False", -1, "On", false},
      {"Selvor with electronic sort", DMCOLLATE_TRUE, "Selvor", "False", 1, "On", true},
      {"Selvor without electronic sort", DMCOLLATE_TRUE, "Selvor", "False", 1, "Off", false},
      {"Selvor, printer cannot collate", DMCOLLATE_TRUE, "Selvor", "True", 0, "On", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetAll({{"pfsst_DevicePF", c.platform}, {"MetafileSpool", c.metafile}, {"ElectronicSort", c.sort}});
    const std::u16string key = u"DriverSettings\\Capabilities\\DC_COLLATE_LOCALMACHINE";
    // Printer data outlasts a case, so an earlier value has to be deleted for the capability to be
    // unknown. GetCollateCapability then gives 0, as for a stored 0.
    if (c.capability < 0) {
      DeletePrinterDataValue(*printer_, key, u"Result");
    } else {
      // A value that could not be stored would make the case test another capability, so the test
      // stops here.
      ASSERT_TRUE(SetPrinterDataDword(*printer_, key, u"Result", static_cast<DWORD>(c.capability)));
    }
    dm_.dmCollate = c.collate;
    // DM_COPIES stands by as a bit that must survive, which shows that only DM_COLLATE is cleared.
    dm_.dmFields = DM_COLLATE | DM_COPIES;
    // With a null helper the spooling is taken from the "MetafileSpool" feature set above.
    EXPECT_TRUE(Modify().WriteCollate(nullptr, *printer_));
    EXPECT_EQ(dm_.dmFields, c.kept ? DWORD{DM_COLLATE | DM_COPIES} : DWORD{DM_COPIES});
  }
  // Without a printer the capability counts as 0.
  SetAll({{"pfsst_DevicePF", "Standard"}, {"MetafileSpool", "False"}});
  // Collation is still on from the last case, so WriteCollate does not return early at "Off" and
  // gets as far as the capability.
  dm_.dmFields = DM_COLLATE;
  EXPECT_TRUE(Modify().WriteCollate(nullptr, nullptr));
  EXPECT_EQ(dm_.dmFields, 0u);
}

// "System" is expected in two rows: for a language other than DQZ, and for DQZ outside "General"
// graphics, both with "ICMAdjustment".
TEST_F(ModifyDevmodeTest, WriteIcmMethodSetsDmIcmMethod) {
  struct Case {
    const char* pdl;
    const char* graphics;
    const char* adjustment;
    DWORD method;
  };
  const Case cases[] = {
      {"RQTM", "General", "ICMAdjustment", DMICMMETHOD_SYSTEM},
      {"RQTM", "General", "Recommended", DMICMMETHOD_NONE},
      {"PCL", "Expert", "CMSAdjustment", DMICMMETHOD_NONE},
      // The DQZ language's general graphics never take the system's ICM.
      {"DQZ", "General", "ICMAdjustment", DMICMMETHOD_NONE},
      {"DQZ", "Expert", "ICMAdjustment", DMICMMETHOD_SYSTEM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pdl << " " << c.graphics << " " << c.adjustment);
    SetAll({{"PDLKind", c.pdl}, {"GraphicsMode", c.graphics}, {"ImageAdjustmentMode", c.adjustment}});
    dm_.dmFields = DM_COPIES;
    // DMICMMETHOD_DEVICE is not among the expected methods, so a method left unwritten fails the
    // case.
    dm_.dmICMMethod = DMICMMETHOD_DEVICE;
    EXPECT_TRUE(Modify().WriteIcmMethod());
    EXPECT_EQ(dm_.dmICMMethod, c.method);
    // DM_ICMMETHOD is expected for the none method as well, added to the bits already there.
    EXPECT_EQ(dm_.dmFields, DWORD{DM_COPIES | DM_ICMMETHOD});
  }
}

// Checks both sides of the limit: 999 stays and 1000 becomes 1. The "Standard" rows show that the
// rule belongs to Selvor.
TEST_F(ModifyDevmodeTest, CopiesAbove999BecomeOneOnSelvorAfterAMerge) {
  struct Case {
    const char* platform;
    short copies;
    short after;
  };
  // 32767 is the largest count a short can hold.
  const Case cases[] = {
      {"Selvor", 1000, 1}, {"Selvor", 999, 999}, {"Selvor", 32767, 1},
      // Read as strtoul reads it: a negative count wraps above 999.
      {"Selvor", -5, 1},   {"Standard", 1000, 1000}, {"Standard", 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.platform << " " << c.copies);
    SetAll({{"pfsst_DevicePF", c.platform}, {"ApplyZoomToApplication", "On"}});
    dm_.dmCopies = c.copies;
    // The answer is the AND of all the steps and is not looked at here; the case is about the
    // copies alone.
    Modify().SyncAfterMerge(nullptr, nullptr);
    EXPECT_EQ(dm_.dmCopies, c.after);
  }
}

// Compares the whole of dmFields for "On", where WritePaperSize writes the number back itself.
TEST_F(ModifyDevmodeTest, WritePaperSizeKeepsTheDimensionsWhenAsked) {
  for (const char* handling : {"On", "Off"}) {
    SCOPED_TRACE(handling);
    Set("PaperSize", "A4");
    Set("ChangePaperInfoHandling", handling);
    dm_.dmFields = DM_PAPERSIZE | DM_COPIES;
    ASSERT_TRUE(Modify().WritePaperSize());
    if (std::string(handling) == "On") {
      // The fields read before the paper was set again, with length and width.
      EXPECT_EQ(dm_.dmFields, DWORD{DM_PAPERSIZE | DM_COPIES | DM_PAPERLENGTH | DM_PAPERWIDTH});
    } else {
      // With "Off" the step does not restore dmFields, so the test asks just for a bit that has
      // nothing to do with paper.
      EXPECT_EQ(dm_.dmFields & DWORD{DM_COPIES}, DWORD{DM_COPIES});
    }
  }
  // Without a back end nothing is written.
  dm_.dmFields = DM_COPIES;
  // GetOption answers E_FAIL without a back end, so the step ends at its first read.
  EXPECT_FALSE(CModifyDevmode(static_cast<IDeviceModelMgr*>(nullptr)).WritePaperSize());
  EXPECT_EQ(dm_.dmFields, DWORD{DM_COPIES});
}

// The paper-size options of a form number, with their dimensions in
// thousandths of a millimetre.
class PaperTableModel : public testing::TableModelMgr {
 public:
  // Raw dimension bytes by option name. An option without an entry has no "PaperDimension".
  std::map<std::string, std::vector<BYTE>> dimensions;
  // Answers one attribute of one feature and E_FAIL for anything else. The pointer given out leads
  // into the map's own vector, so it holds until that entry is changed or removed.
  HRESULT GetOptionAttributeRaw(const char* feature, const char* option, const char* keyword, DWORD* type,
                                const BYTE** data, DWORD* size) override {
    auto it = dimensions.find(option);
    if (std::string(feature) != "PaperSize" || std::string(keyword) != "PaperDimension" || it == dimensions.end())
      return E_FAIL;
    *type = 0;
    *data = it->second.data();
    *size = static_cast<DWORD>(it->second.size());
    return S_OK;
  }
  // Adds an option with its width in the first four bytes and its length in the next four, the
  // order FindPaperOption reads. A null form number leaves the "FormID" attribute out, unlike "x",
  // which is present but unreadable.
  void Paper(const std::string& option, const char* formId, DWORD width, DWORD length) {
    if (formId) attributes[{"PaperSize/" + option, "FormID"}] = {formId};
    std::vector<BYTE> bytes(8);
    std::memcpy(bytes.data(), &width, 4);
    std::memcpy(bytes.data() + 4, &length, 4);
    dimensions[option] = bytes;
  }
};

// Works on a table model of its own, not on the sample, so that form numbers and dimensions can be
// chosen freely.
TEST_F(ModifyDevmodeTest, FindPaperOptionByFormAndDimensions) {
  PaperTableModel model;
  // The search follows this order. "A4Wide" stands before "A4" with the same form number, so
  // finding "A4" proves that the dimensions are compared as well.
  model.lists["PaperSize"] = {"A4Wide", "A4", "A4Again", "Odd", "Unnumbered", "Short"};
  model.Paper("A4Wide", "9", 210100, 297000);
  model.Paper("A4", "9", 210000, 297000);
  model.Paper("A4Again", "9", 210000, 297000);
  model.Paper("Odd", "x", 100000, 100000);
  model.Paper("Unnumbered", nullptr, 120000, 120000);
  model.Paper("Short", "11", 148000, 210000);
  // Cut from eight bytes to six, so the option is passed over although its form number 11 matches.
  model.dimensions["Short"].resize(6);
  struct Case {
    int paperSize;
    const char* width;
    const char* length;
    const char* found;  // null: none
  };
  // Sizes are in tenths of a millimetre and the table is in thousandths: 210000 / 100 = 2100
  // matches "A4", and 210100 / 100 = 2101 matches "A4Wide".
  const Case cases[] = {
      {9, "2100", "2970", "A4"},  // the first that matches
      {9, "2101", "2970", "A4Wide"},
      {9, "2102", "2970", nullptr},
      {9, "2970", "2100", nullptr},  // no other orientation
      {0, "1000", "1000", "Odd"},    // an unreadable form number counts as 0
      {0, "1200", "1200", "Unnumbered"},
      {11, "1480", "2100", nullptr},  // dimensions of another size than 8 bytes
      {9, "", "2970", nullptr},       // the width unreadable
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.paperSize << " " << c.width << " x " << c.length);
    // The whole map is replaced, so a width from the case before cannot remain when this case has
    // none.
    model.options = {{"PaperLength", c.length}};
    if (*c.width) model.options["PaperWidth"] = c.width;
    CModifyDevmode modify(static_cast<IDeviceModelMgr*>(&model));
    std::string option;
    // The option's text is compared only when one is expected; FindPaperOption writes it just on
    // success.
    EXPECT_EQ(modify.FindPaperOption(c.paperSize, &option), c.found != nullptr);
    if (c.found) {
      EXPECT_EQ(option, c.found);
    }
  }
  // Form numbers and dimensions stay in the model, and the size set next would fit "A4". The
  // failure therefore comes from the missing option list alone.
  model.lists.clear();
  model.options = {{"PaperLength", "2970"}, {"PaperWidth", "2100"}};
  std::string option;
  EXPECT_FALSE(CModifyDevmode(static_cast<IDeviceModelMgr*>(&model)).FindPaperOption(9, &option)) << "no options";
}

}  // namespace
}  // namespace Qvpf
