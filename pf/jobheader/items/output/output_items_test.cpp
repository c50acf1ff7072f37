#include "output_items.h"

#include <map>

#include "jobheader/testing/item_fixture.h"

namespace Qvpf {
namespace {

class OutputItems : public testing::ItemCaseTest {};

TEST_F(OutputItems, DuplexAndBinding) {
  mgr.printTimeChanges.emplace();
  const Case cases[] = {
      {"short edge, mixed sizes", &OutputItems::Run<CPjlItem_Duplex>,
       {{"Duplex", "DuplexShortEdge"}, {"EnableMixSizePrint", "True"}}, 1,
       Set("DUPLEX", "ON") + Set("BINDING", "SHORTEDGEADJ")},
      {"long edge", &OutputItems::Run<CPjlItem_Duplex>, {{"Duplex", "DuplexLongEdge"}}, 3,
       Set("DUPLEX", "ON") + Set("BINDING", "LONGEDGE")},
      {"none, mixed sizes", &OutputItems::Run<CPjlItem_Duplex>,
       {{"Duplex", "None"}, {"EnableMixSizePrint", "True"}}, 1, Set("DUPLEX", "OFF") + Set("BINDING", "LONGEDGE")},
      {"booklet", &OutputItems::Run<CPjlItem_Duplex>, {{"Duplex", "None"}, {"PageLayout", "Booklet"}}, 1,
       Set("DUPLEX", "ON") + Set("BINDING", "SHORTEDGE")},
      {"mailbox wins over the booklet", &OutputItems::Run<CPjlItem_Duplex>,
       {{"Duplex", "DuplexShortEdge"}, {"PageLayout", "Booklet"}}, 1,
       Set("DUPLEX", "OFF") + Set("BINDING", "LONGEDGE"), "SaveToMailBox"},
      {"manual duplex", &OutputItems::Run<CPjlItem_Duplex>,
       {{"Duplex", "DuplexLongEdge"}, {"pfsst_ManualDuplex", "True"}, {"ManualDuplex", "True"}}, 1,
       Set("DUPLEX", "OFF")},
      {"unlisted", &OutputItems::Run<CPjlItem_Duplex>, {{"Duplex", "Tumble"}}, 1, ""},
      {"PostScript", &OutputItems::Run<CPjlItem_Duplex>, {{"Duplex", "None"}}, 0, ""},
      {"fax", &OutputItems::Run<CPjlItem_Duplex>, {{"Duplex", "None"}}, 1, "", "Fax"},
      {"manual duplex item", &OutputItems::Run<CPjlItem_ManualDuplex>,
       {{"Duplex", "DuplexLongEdge"}, {"pfsst_ManualDuplex", "True"}, {"ManualDuplex", "True"},
        {"pfsst_DevicePF", "Selvor"}},
       1, Set("BINDING", "LONGEDGE") + Set("TEVMANUALDUP", "ON")},
      {"manual duplex, short edge, duplex unreadable", &OutputItems::Run<CPjlItem_ManualDuplex>,
       {{"pfsst_ManualDuplex", "True"}, {"ManualDuplex", "True"}}, 3,
       Set("BINDING", "LONGEDGE") + Set("TEVMANUALDUP", "ON")},
      {"manual duplex with duplex none", &OutputItems::Run<CPjlItem_ManualDuplex>,
       {{"Duplex", "None"}, {"pfsst_ManualDuplex", "True"}, {"ManualDuplex", "True"}}, 1, ""},
      {"manual duplex off", &OutputItems::Run<CPjlItem_ManualDuplex>,
       {{"pfsst_ManualDuplex", "True"}, {"ManualDuplex", "No"}}, 1, Set("TEVMANUALDUP", "OFF")},
      {"manual duplex: DQZ", &OutputItems::Run<CPjlItem_ManualDuplex>,
       {{"pfsst_ManualDuplex", "True"}, {"ManualDuplex", "True"}}, 2, ""},
      {"manual duplex: other platform", &OutputItems::Run<CPjlItem_ManualDuplex>,
       {{"pfsst_ManualDuplex", "True"}, {"ManualDuplex", "True"}, {"pfsst_DevicePF", "Other"}}, 1, ""},
      {"manual duplex: device lacks it", &OutputItems::Run<CPjlItem_ManualDuplex>,
       {{"pfsst_ManualDuplex", "False"}, {"ManualDuplex", "True"}}, 1, ""},
  };
  for (const Case& c : cases) Check(c);

  // The print-time rules choose envelopes: one side.
  mgr.options = {{"Duplex", "DuplexLongEdge"}};
  mgr.printTimeChanges = {{{"OutputBin", "Tray"}, {"PaperType", "Hagaki"}}};
  EXPECT_EQ(Run<CPjlItem_Duplex>(3, 1), Set("DUPLEX", "OFF") + Set("BINDING", "LONGEDGE"));
  mgr.printTimeChanges = {{{"PaperType", "Plain"}}};
  EXPECT_EQ(Run<CPjlItem_Duplex>(3, 1), Set("DUPLEX", "ON") + Set("BINDING", "LONGEDGE"));
  mgr.printTimeChanges.reset();
  EXPECT_EQ(Run<CPjlItem_Duplex>(3, 1), Set("DUPLEX", "ON") + Set("BINDING", "LONGEDGE")) << "a failed preparation";
}

TEST_F(OutputItems, OffsetStackingWithoutMacros) {
  const auto off = Set("JOBOFFSET", "OFF") + Attr("OCSN", "0");
  const Case cases[] = {
      {"per page", &OutputItems::Run<CPjlItem_OCSN>, {{"OffsetStacking", "OffsetPerPage"}, {"PageOffset", "2"}}, 1,
       Set("JOBOFFSET", "PAGES") + Attr("OCSN", "2")},
      {"per collate on PostScript", &OutputItems::Run<CPjlItem_OCSN>,
       {{"OffsetStacking", "OffsetPerCollate"}, {"CollateOffset", "012"}}, 0,
       Set("JOBOFFSET", "COPIES") + Attr("OCSN", "012")},
      {"per page, count unreadable", &OutputItems::Run<CPjlItem_OCSN>, {{"OffsetStacking", "OffsetPerPage"}}, 1,
       Set("JOBOFFSET", "PAGES") + Attr("OCSN", "")},
      {"per page, count no number", &OutputItems::Run<CPjlItem_OCSN>,
       {{"OffsetStacking", "OffsetPerPage"}, {"PageOffset", "2\"\n@PJL SET X=1"}}, 1, Set("JOBOFFSET", "PAGES")},
      {"per collate, count a word", &OutputItems::Run<CPjlItem_OCSN>,
       {{"OffsetStacking", "OffsetPerCollate"}, {"CollateOffset", "Auto"}}, 1, Set("JOBOFFSET", "COPIES")},
      {"none", &OutputItems::Run<CPjlItem_OCSN>, {{"OffsetStacking", "None"}}, 1, off},
      {"none on PostScript", &OutputItems::Run<CPjlItem_OCSN>, {{"OffsetStacking", "None"}}, 0, ""},
      {"per set", &OutputItems::Run<CPjlItem_OCSN>, {{"OffsetStacking", "OffsetPerSet"}}, 1, Set("JOBOFFSET", "SET")},
      {"per job", &OutputItems::Run<CPjlItem_OCSN>, {{"OffsetStacking", "OffsetPerJob"}}, 2, Set("JOBOFFSET", "ON")},
      {"per job on PostScript", &OutputItems::Run<CPjlItem_OCSN>, {{"OffsetStacking", "OffsetPerJob"}}, 0, ""},
      {"unreadable", &OutputItems::Run<CPjlItem_OCSN>, {}, 1, ""},
      {"side tray", &OutputItems::Run<CPjlItem_OCSN>, {{"OffsetStacking", "OffsetPerJob"}, {"OutputBin", "SideTray"}},
       1, off},
      {"folding", &OutputItems::Run<CPjlItem_OCSN>, {{"OffsetStacking", "OffsetPerPage"}, {"FoldingType", "ZFold"}},
       0, Set("JOBOFFSET", "OFF") + Attr("OCSN", "0")},
      {"booklet finishing", &OutputItems::Run<CPjlItem_OCSN>, {{"BookletFinishing", "Staple"}}, 1, off},
      {"Selvor", &OutputItems::Run<CPjlItem_OCSN>, {{"OffsetStacking", "None"}, {"pfsst_DevicePF", "Selvor"}}, 1,
       ""},
      {"fax", &OutputItems::Run<CPjlItem_OCSN>, {{"OffsetStacking", "None"}}, 1, "", "Fax"},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(OutputItems, Face) {
  const Case cases[] = {
      {"face up", &OutputItems::Run<CPjlItem_FACE>, {{"OutputOption", "FaceUp"}}, 0, Attr("FACE", "UP")},
      {"face down reverse", &OutputItems::Run<CPjlItem_FACE>, {{"OutputOption", "FaceDownReverse"}}, 1,
       Attr("FACE", "DOWN_REVERSE")},
      {"auto, coil punch, tab paper", &OutputItems::Run<CPjlItem_FACE>,
       {{"OutputOption", "Auto"}, {"PunchHoleInMenu", "CoilPunch"}, {"PaperType", "Tab2"}}, 1, Attr("FACE", "UP")},
      {"auto, coil punch, coated 1B", &OutputItems::Run<CPjlItem_FACE>,
       {{"OutputOption", "Auto"}, {"PunchHoleInMenu", "CoilPunchTab"}, {"PaperType", "Coated1B"}}, 3,
       Attr("FACE", "UP")},
      {"auto, coil punch, plain paper", &OutputItems::Run<CPjlItem_FACE>,
       {{"OutputOption", "Auto"}, {"PunchHoleInMenu", "CoilPunch"}, {"PaperType", "Plain"}}, 1,
       Attr("FACE", "OFF")},
      {"auto, coil punch, tab special pages", &OutputItems::Run<CPjlItem_FACE>,
       {{"OutputOption", "Auto"}, {"PunchHoleInMenu", "CoilPunch"}, {"SP_CNST_PaperType_Tab", "True"}}, 1,
       Attr("FACE", "UP")},
      {"auto without coil punch", &OutputItems::Run<CPjlItem_FACE>,
       {{"OutputOption", "Auto"}, {"PunchHoleInMenu", "2Hole"}, {"PaperType", "Tab1"}}, 1, Attr("FACE", "OFF")},
      {"PCL bypass: coated not tested", &OutputItems::Run<CPjlItem_FACE>,
       {{"OutputOption", "Auto"}, {"PunchHoleInMenu", "CoilPunch"}, {"InputBin", "Bypass"},
        {"BypassPaperType", "Coated1"}, {"PaperType", "Tab1"}},
       1, Attr("FACE", "OFF")},
      {"PCL bypass: tab", &OutputItems::Run<CPjlItem_FACE>,
       {{"OutputOption", "Auto"}, {"PunchHoleInMenu", "CoilPunch"}, {"InputBin", "Bypass"},
        {"BypassPaperType", "Tab3"}},
       2, Attr("FACE", "UP")},
      {"RQTM never looks at the bypass", &OutputItems::Run<CPjlItem_FACE>,
       {{"OutputOption", "Auto"}, {"PunchHoleInMenu", "CoilPunch"}, {"InputBin", "Bypass"},
        {"BypassPaperType", "Plain"}, {"PaperType", "Coated1"}},
       3, Attr("FACE", "UP")},
      {"unlisted", &OutputItems::Run<CPjlItem_FACE>, {{"OutputOption", "Side"}}, 1, ""},
      {"Selvor", &OutputItems::Run<CPjlItem_FACE>, {{"OutputOption", "FaceUp"}, {"pfsst_DevicePF", "Selvor"}}, 1, ""},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(OutputItems, BinsSlipSheetsAndSeparators) {
  const Case cases[] = {
      {"main tray 3", &OutputItems::Run<CPjlItem_PODR>, {{"PJLOutputBin", "MAINTRAY3"}}, 1,
       Set("OUTBIN", "MAINTRAY3") + Attr("PODR", "NORMAL")},
      {"side tray back to front", &OutputItems::Run<CPjlItem_PODR>,
       {{"PJLOutputBin", "SIDETRAY"}, {"PageOrder", "BackToFront"}}, 1,
       Set("OUTBIN", "SIDETRAY") + Attr("PODR", "INVERSE")},
      {"side tray", &OutputItems::Run<CPjlItem_PODR>, {{"PJLOutputBin", "SIDETRAY"}}, 1,
       Set("OUTBIN", "SIDETRAY") + Attr("PODR", "NORMAL")},
      {"bin not listed", &OutputItems::Run<CPjlItem_PODR>, {{"PJLOutputBin", "OUTBIN11"}}, 1, ""},
      {"two copies", &OutputItems::Run<CPjlItem_SlipSheet>, {{"Copies", "2"}, {"SeparatorOptions", "Blank"}}, 3,
       Set("SLIPSHEET", "OFF")},
      {"PCL blank", &OutputItems::Run<CPjlItem_SlipSheet>,
       {{"Copies", "1"}, {"SeparatorOptions", "Blank"}, {"OHPPaperTray", "Tray6HCF2"}}, 1,
       Set("SLIPSHEET", "BLANK") + Set("SLIPSHEETFEEDER", "TRAY6")},
      {"PCL printed, copies unreadable", &OutputItems::Run<CPjlItem_SlipSheet>,
       {{"SeparatorOptions", "Printed"}, {"OHPPaperTray", "Bypass"}}, 1,
       Set("SLIPSHEET", "COPY") + Set("SLIPSHEETFEEDER", "SMH")},
      // A count that is no number is unreadable and the inserts still go
      // out; any other number but one turns them off, also one the copies
      // item refuses.
      {"PCL blank, copies no number", &OutputItems::Run<CPjlItem_SlipSheet>,
       {{"Copies", "abc"}, {"SeparatorOptions", "Blank"}, {"OHPPaperTray", "Auto"}}, 1,
       Set("SLIPSHEET", "BLANK") + Set("SLIPSHEETFEEDER", "AUTO")},
      {"PCL blank, copies 0", &OutputItems::Run<CPjlItem_SlipSheet>,
       {{"Copies", "0"}, {"SeparatorOptions", "Blank"}}, 1, Set("SLIPSHEET", "OFF")},
      {"PCL blank, copies -1", &OutputItems::Run<CPjlItem_SlipSheet>,
       {{"Copies", "-1"}, {"SeparatorOptions", "Blank"}}, 1, Set("SLIPSHEET", "OFF")},
      {"DQZ insert on, copies 40000", &OutputItems::Run<CPjlItem_SlipSheet>,
       {{"Copies", "40000"}, {"OHPInsertEnabled", "On"}, {"OHPInsertPrint", "Blank"}}, 2, Set("SLIPSHEET", "OFF")},
      {"PCL blank, copies 2x", &OutputItems::Run<CPjlItem_SlipSheet>,
       {{"Copies", "2x"}, {"SeparatorOptions", "Blank"}}, 1, Set("SLIPSHEET", "BLANK")},
      {"PCL blank, copies 001", &OutputItems::Run<CPjlItem_SlipSheet>,
       {{"Copies", "001"}, {"SeparatorOptions", "Blank"}}, 1, Set("SLIPSHEET", "BLANK")},
      {"PCL none", &OutputItems::Run<CPjlItem_SlipSheet>, {{"SeparatorOptions", "None"}}, 1, Set("SLIPSHEET", "OFF")},
      {"PCL printed, tray not listed", &OutputItems::Run<CPjlItem_SlipSheet>,
       {{"SeparatorOptions", "Printed"}, {"OHPPaperTray", "Tray5"}}, 1, Set("SLIPSHEET", "COPY")},
      {"DQZ insert off", &OutputItems::Run<CPjlItem_SlipSheet>, {{"OHPInsertEnabled", "Off"}}, 2,
       Set("SLIPSHEET", "OFF")},
      {"DQZ insert blank", &OutputItems::Run<CPjlItem_SlipSheet>,
       {{"OHPInsertEnabled", "On"}, {"OHPInsertPrint", "Blank"}, {"OHPPaperTray", "Auto"}}, 2,
       Set("SLIPSHEET", "BLANK") + Set("SLIPSHEETFEEDER", "AUTO")},
      {"DQZ insert, print unreadable", &OutputItems::Run<CPjlItem_SlipSheet>, {{"OHPInsertEnabled", "On"}}, 2, ""},
      {"RQTM", &OutputItems::Run<CPjlItem_SlipSheet>, {{"SeparatorOptions", "Blank"}}, 3, ""},
      {"RQTM, two copies", &OutputItems::Run<CPjlItem_SlipSheet>, {{"Copies", "2"}}, 3, Set("SLIPSHEET", "OFF")},
      {"separators tray 5", &OutputItems::Run<CPjlItem_SPRT>, {{"Separators", "Tray5"}}, 1, Attr("SPRT", "INTRAY5")},
      {"separators tray 7A3", &OutputItems::Run<CPjlItem_SPRT>, {{"Separators", "Tray7A3"}}, 1,
       Attr("SPRT", "INTRAY7")},
      {"no separators", &OutputItems::Run<CPjlItem_SPRT>, {{"Separators", "NoSeparators"}}, 3, Attr("SPRT", "NONE")},
      {"separators bypass", &OutputItems::Run<CPjlItem_SPRT>, {{"Separators", "Bypass"}}, 1, ""},
      {"separators: Selvor", &OutputItems::Run<CPjlItem_SPRT>,
       {{"Separators", "Tray8"}, {"pfsst_DevicePF", "Selvor"}}, 1, ""},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(OutputItems, BannerCopiesAndSequence) {
  mgr.globals["*CapSupport_BANNERPRINT:"] = "True";
  const Case cases[] = {
      {"banner from the device", &OutputItems::Run<CPjlItem_BANR>, {{"BannerSheet", "Printer"}}, 0,
       Attr("BANR", "DEVICE")},
      {"banner: secure job", &OutputItems::Run<CPjlItem_BANR>, {{"BannerSheet", "Printer"}}, 1, Attr("BANR", "OFF"),
       "SecurePrint"},
      {"banner: public mailbox, unreadable", &OutputItems::Run<CPjlItem_BANR>, {}, 1, Attr("BANR", "OFF"),
       "PublicMailBox"},
      {"banner: fax", &OutputItems::Run<CPjlItem_BANR>, {{"BannerSheet", "Printer"}}, 1, "", "Fax"},
      {"banner: start page", &OutputItems::Run<CPjlItem_BANR>, {{"BannerSheet", "StartPage"}}, 1,
       Attr("BANR", "START"), "SamplePrint"},
      {"three copies uncollated", &OutputItems::Run<CPjlItem_Copies>, {{"Copies", "3"}, {"PJLCollate", "Off"}}, 1,
       Set("COPIES", "3") + Set("QTY", "1")},
      {"three copies collated by the device", &OutputItems::Run<CPjlItem_Copies>,
       {{"Copies", "3"}, {"PJLCollate", "On"}, {"DeviceCollate", "True"}}, 1, Set("COPIES", "1") + Set("QTY", "3")},
      {"three copies, no device collation", &OutputItems::Run<CPjlItem_Copies>,
       {{"Copies", "3"}, {"PJLCollate", "On"}, {"DeviceCollate", "False"}}, 1, Set("COPIES", "1") + Set("QTY", "1")},
      {"Selvor without electronic sort", &OutputItems::Run<CPjlItem_Copies>,
       {{"Copies", "3"}, {"PJLCollate", "On"}, {"DeviceCollate", "True"}, {"pfsst_DevicePF", "Selvor"},
        {"ElectronicSort", "Off"}},
       1, Set("COPIES", "1") + Set("QTY", "1")},
      {"Selvor, sort unreadable", &OutputItems::Run<CPjlItem_Copies>,
       {{"Copies", "4"}, {"PJLCollate", "On"}, {"DeviceCollate", "True"}, {"pfsst_DevicePF", "Selvor"}}, 1,
       Set("COPIES", "1") + Set("QTY", "4")},
      {"collation, device collation unreadable", &OutputItems::Run<CPjlItem_Copies>,
       {{"Copies", "3"}, {"PJLCollate", "On"}}, 1, ""},
      {"fax copies", &OutputItems::Run<CPjlItem_Copies>, {{"Copies", "2"}, {"PJLCollate", "Off"}}, 1,
       Set("COPIES", "2") + Set("QTY", "1"), "Fax"},
      {"form", &OutputItems::Run<CPjlItem_Copies>, {{"Copies", "2"}, {"PJLCollate", "Off"}}, 1, "", "Form"},
      {"PostScript", &OutputItems::Run<CPjlItem_Copies>, {{"Copies", "2"}, {"PJLCollate", "Off"}}, 0, ""},
      {"decomposing PostScript", &OutputItems::Run<CPjlItem_Copies>,
       {{"Copies", "2"}, {"PJLCollate", "Off"}, {"pfsst_PostScript", "TNDDecomp"}}, 0,
       Set("COPIES", "2") + Set("QTY", "1")},
      {"copies no number", &OutputItems::Run<CPjlItem_Copies>, {{"Copies", "2\n@PJL SET QTY=9"}, {"PJLCollate", "Off"}},
       1, ""},
      {"copies as set", &OutputItems::Run<CPjlItem_Copies>, {{"Copies", "007"}, {"PJLCollate", "Off"}}, 1,
       Set("COPIES", "007") + Set("QTY", "1")},
      {"quantity as set", &OutputItems::Run<CPjlItem_Copies>,
       {{"Copies", "010"}, {"PJLCollate", "On"}, {"DeviceCollate", "True"}}, 1, Set("COPIES", "1") + Set("QTY", "010")},
      {"no copies", &OutputItems::Run<CPjlItem_Copies>,
       {{"Copies", "0"}, {"PJLCollate", "On"}, {"DeviceCollate", "True"}}, 1, ""},
      {"negative copies", &OutputItems::Run<CPjlItem_Copies>,
       {{"Copies", "-1"}, {"PJLCollate", "On"}, {"DeviceCollate", "True"}}, 1, ""},
      {"more copies than a DEVMODE holds", &OutputItems::Run<CPjlItem_Copies>,
       {{"Copies", "32768"}, {"PJLCollate", "Off"}}, 1, ""},
      {"most copies a DEVMODE holds", &OutputItems::Run<CPjlItem_Copies>, {{"Copies", "32767"}, {"PJLCollate", "Off"}},
       1, Set("COPIES", "32767") + Set("QTY", "1")},
      {"sequence", &OutputItems::Run<CPjlItem_MDOC>, {{"NumberInSequence", "7"}}, 0, Attr("MDOC", "7")},
      {"sequence as set", &OutputItems::Run<CPjlItem_MDOC>, {{"NumberInSequence", "007"}}, 1, Attr("MDOC", "007")},
      {"sequence no number", &OutputItems::Run<CPjlItem_MDOC>, {{"NumberInSequence", "7\"x"}}, 1, ""},
      {"sequence: Selvor", &OutputItems::Run<CPjlItem_MDOC>,
       {{"NumberInSequence", "7"}, {"pfsst_DevicePF", "Selvor"}}, 1, ""},
  };
  for (const Case& c : cases) Check(c);
  mgr.globals.clear();
  mgr.options = {{"BannerSheet", "Printer"}};
  EXPECT_EQ(Run<CPjlItem_BANR>(3, 1), "") << "no banner printing";
}

}  // namespace
}  // namespace Qvpf
