// Whole headers for combinations of settings, compared line by line with
// the text the items must give; hostile values in every field and setting
// the owner, accounting, hold and fax items copy.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "jobheader/jobinfo/job_info_record.h"
#include "jobheader/maker/pjl_maker.h"
#include "jobheader/testing/pjl_checker.h"
#include "jobheader/testing/test_keys.h"
#include "model/testing/model_test_util.h"
#include "jobheader/testing/item_model_mgr.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

using testing::CheckPjlHeader;
using TableModelMgr = testing::ItemModelMgr;
using HeaderTable = velwin::testing::SysRootTest;

// Stands in for the settings model in these tests: options, globals and attributes are plain maps
// that a test fills before it hands the manager to the maker.
class ModelMgr : public TableModelMgr {
 public:
  // Reports no conflict for whatever is set, so a case can combine settings without satisfying the
  // description's constraints.
  bool CheckAllConstraints() override { return true; }
};

// One row of the table. The maps are the input, split by where the maker finds them: options,
// globals and attributes go to the model manager, fields to the job record. The style goes to the
// maker, and lines is the complete expected output.
struct Case {
  // More than a label: the test searches it for "device's accounting" to decide whether the record
  // gets an account block, so renaming that case changes its input.
  const char* name;
  std::map<std::string, std::string> options;
  // The keys are spelled as the manager is asked for them, with the leading star and the trailing
  // colon.
  std::map<std::string, std::string> globals;
  // Keyed by field number; a field left out stays unset in the record, which is how a case
  // exercises the fallback values.
  std::map<DWORD, std::string> fields;
  // The rows show the three forms: 1 gives short commands such as @JOMO=PRINTER, 2 gives SET lines
  // without a JOB line, and 3 may mix JOB and SET lines.
  PjlStyle style;
  // Order and number both count, since the comparison goes by position. A line inserted in the
  // middle makes every later position that differs fail too.
  std::vector<std::string> lines;  // after the universal exit
  // Option attributes, as the table model keeps them.
  std::map<std::pair<std::string, std::string>, std::vector<std::string>> attributes = {};
};

// The description's fixed sizes of a perfect-bound book.
constexpr const char* kBindingMacros = R"(*ModelID: 1
*ConstraintMacro: CM_PaperSize_Fixed_PerfectBinding_FinishingPaper
{
    *Return: LIST(A4, A5, B5)
}
*ConstraintMacro: CM_PaperSize_Fixed_PerfectBinding_BodyPaper
{
    *Return: LIST(A4, A3)
}
*ConstraintMacro: CM_PaperSize_Fixed_PerfectBinding_CoverPaper
{
    *Return: LIST(A3, SRA3)
}
)";

// The lines of a header with the clock's values as D and T and every
// encrypted record opened with the device's key and shown as <PIN text>.
std::vector<std::string> Normalised(const std::string& header, LONG pdl, const testing::TestKeys& keys) {
  // Only the split into lines is taken from the checker here. Its verdict is ignored, because the
  // caller has already asserted it with the case's own style.
  const auto checked = CheckPjlHeader(header, 3, pdl);
  std::vector<std::string> lines = checked.lines;
  // The patterns are anchored at both ends, so only a well-formed value is replaced. A date with a
  // one-digit month stays as it is and shows up as a difference.
  static const std::regex kDate("^@PJL COMMENT DATE=\\d\\d/\\d\\d/\\d{4}$");
  static const std::regex kTime("^@PJL COMMENT TIME=\\d\\d:\\d\\d:\\d\\d$");
  // Group 1 runs through the key's name, the equals sign and an opening quote if there is one;
  // group 2 is the encoded record and group 3 the closing quotes. The minimum of 400 characters
  // leaves empty values alone, so the line with "@JOEP=" and nothing after it is compared
  // literally.
  static const std::regex kRecord("^(.*[ =\"@](?:JOEP|JOAP|ACEP|HOLDENCRYPTKEY|HOLDKEY|BOXENCRYPTKEY)=\"?)([A-Za-z0-9+/=]{400,})(\"*)$");
  for (auto& line : lines) {
    std::smatch m;
    if (std::regex_match(line, kDate)) line = "@PJL COMMENT DATE=D";
    if (std::regex_match(line, kTime)) line = "@PJL COMMENT TIME=T";
    if (std::regex_match(line, m, kRecord)) {
      std::string error;
      // Encrypted text cannot be listed in the table, so the record is opened and its PIN compared
      // instead. If it does not open, the error text lands in the line and appears in the failed
      // comparison.
      const auto opened = keys.Open(m[2].str(), &error);
      // The match refers into the line's own characters. The right side is built completely before
      // the assignment replaces them, so the groups must not be read after this statement.
      line = m[1].str() + (opened ? "<PIN " + opened->pin + ">" : "<BAD " + error + ">") + m[3].str();
    }
  }
  return lines;
}

// Runs each row through a fresh manager, record and maker, has the checker judge the raw header
// and then compares the normalised lines one by one.
TEST_F(HeaderTable, HeadersForSettingCombinations) {
  // The sizes in the perfect-bound row can be followed by hand. Attributes such as 210000 by
  // 297000 appear in the header divided by 100, as 2100 and 2970. The trim value 1455 equals half
  // of 2970 less the TrimWidth of 30, and the shift of 140 equals half the difference between the
  // body width 2100 and the finished width 1820.
  const Case cases[] = {
      {"PCL secure print, plain accounting, manual duplex on the Selvor platform",
       {{"PDLKind", "PCL"}, {"pfsst_DevicePF", "Selvor"}, {"pfsst_OEM", "Other"}, {"pfsst_ManualDuplex", "True"},
        {"ManualDuplex", "True"}, {"JamRecovery", "True"}, {"AccountingSystem", "Standard"}, {"AccountMode", "User"},
        {"SpecifyJobOwnerName_User", "LoginName"}, {"JobOwnerNamePassword_User", "pw-9"}},
       {{"*CapSupport_ENCRYPTPIN:", "True"}, {"*CapSupport_ENCRIPTPIN:", "True"}},
       {{kJobType, "SecurePrint"}, {kUserName, "alice"}, {kHostName, "PC01"}, {kDocumentName, "Report"},
        {kSecurePrintUserId, "u1"}, {kSecurePrintPasscode, "1234"}},
       3,
       {"@PJL COMMENT DATE=D", "@PJL COMMENT TIME=T", "@PJL COMMENT DNAME=Report", "@PJL JOB MODE=PRINTER",
        "@PJL SET JOBATTR=\"@LUNA=alice\"", "@PJL SET DUPLEX=OFF",
        "@PJL SET BINDING=LONGEDGE", "@PJL SET TEVMANUALDUP=ON", "@PJL SET TEVSIDE2START=7", "@PJL SET HOLD=STORE",
        "@PJL SET HOLDTYPE=PRIVATE", "@PJL SET HOLDENCRYPTKEY=\"<PIN 1234>\"", "@PJL SET USERNAME=\"u1\"",
        "@PJL SET JOBNAME=\"Report\"", "@PJL SET RENDERMODE=GRAYSCALE", "@PJL SET JOBATTR=\"@JOEP=<PIN pw-9>\"",
        "@PJL SET JOBATTR=\"@NLPP=1\"", "@PJL SET JOBATTR=\"@JOAU=@alice\\PC01\"", "@PJL SET JOBATTR=\"@CNAM=PC01\"",
        "@PJL SET TEVJAMRECOVERY=ON", "@PJL ENTER LANGUAGE=PCLXL"}},
      {"PostScript fax job off the Selvor platform",
       {{"PDLKind", "PS"}, {"FaxResolution", "Fine"}, {"FaxPrintReport", "Always"}, {"ECMG3FAX", "On"},
        {"OutputPSLevel", "3"}, {"JobType", "Fax"}, {"OutputColor", "Gray"}, {"MultipleUp", "2Up"}},
       {},
       {{kJobType, "Fax"}, {kUserName, "bob"}, {kHostName, "PC02"}, {kDocumentName, "Fax1"},
        {kFaxJobText, "@PJL SET JOBATTR=\"@FANO=0123\"\n"}},
       3,
       {"@PJL JOB MODE=SENDOVA", "@PJL SET JOBATTR=\"@CNAM=PC02\"", "@PJL SET JOBATTR=\"@NLPP=1\"", "@PJL SET JOBATTR=\"@ACNA=Fax1\"",
        "@PJL SET RESOLUTION=200", "@PJL SET JOBATTR=\"@FARE=FINE\"", "@PJL SET JOBATTR=\"@TRRE=ON\"",
        "@PJL SET JOBATTR=\"@FANO=0123\"", "@PJL SET JOBATTR=\"@LUNA=bob\"",
        "@PJL COMMENT PRINTJOBINFO VERSION=1.3.0", "@PJL COMMENT PRINTJOBINFO BEGIN",
        "@PJL COMMENT PRINTJOBINFO PDLTYPE=PDL[POSTSCRIPT]:VERSION[3]", "@PJL COMMENT PRINTJOBINFO JOBTYPE=SENDOVA",
        "@PJL COMMENT PRINTJOBINFO COLORMODE=GRAYSCALE", "@PJL COMMENT PRINTJOBINFO NUP=2",
        "@PJL COMMENT PRINTJOBINFO END", "@PJL ENTER LANGUAGE=POSTSCRIPT"}},
      {"PCL fax job: error correction, stored lines",
       {{"PDLKind", "PCL"}, {"FaxResolution", "Superfine400dpi"}, {"ECMG3FAX", "Off"}},
       {},
       {{kJobType, "Fax"}, {kFaxJobText, "@PJL SET JOBATTR=\"@FANO=9\"\n@PJL EOJ\n"}},
       3,
       {"@PJL COMMENT DATE=D", "@PJL COMMENT TIME=T", "@PJL JOB MODE=SENDOVA", "@PJL SET JOBATTR=\"@LUNA=user\"",
        "@PJL SET JOBATTR=\"@FAECM=OFF\"", "@PJL SET JOBATTR=\"@NLPP=1\"",
        "@PJL SET RESOLUTION=400", "@PJL SET JOBATTR=\"@FARE=SUPERFINE\"",
        "@PJL SET JOBATTR=\"@FANO=9\"", "@PJL SET JOBATTR=\"@CNAM=VELHOST\"", "@PJL ENTER LANGUAGE=PCLXL"}},
      {"DQZ proof print in short commands",
       {{"PDLKind", "DQZ"}},
       {},
       {{kJobType, "SamplePrint"}, {kUserName, "carol"}, {kHostName, "PC03"}, {kDocumentName, "Doc"},
        {kSecurePrintUserId, "u2"}},
       1,
       {"@JOMO=PRINTER", "@LUNA=carol", "@ACPR=PROOF", "@ACID=u2", "@ACNA=Doc", "@ACNA=Doc", "@NLPP=1", "@CNAM=PC03",
        "@PL>DQZ"}},
      {"RQTM public mailbox in SET lines only",
       {{"PDLKind", "RQTM"}},
       {},
       {{kJobType, "PublicMailBox"}, {kUserName, "dave"}, {kSecurePrintUserId, "u3"}, {kHostName, "PC04"}},
       2,
       {"@PJL COMMENT DATE=D", "@PJL COMMENT TIME=T", "@PJL SET JOBMODE=PRINTER", "@PJL SET HOLD=STORE",
        "@PJL SET HOLDTYPE=PUBLIC", "@PJL SET USERNAME=\"u3\"", "@PJL SET RENDERMODE=GRAYSCALE",
        "@PJL ENTER LANGUAGE=RQTM"}},
      {"PCL with the device's accounting: billing ID, department and owner from the block",
       {{"PDLKind", "PCL"}, {"AccountingSystem", "Standard"}, {"AccountIDSelection", "UseAll"},
        {"SwitchTintpath", "Tintpath3"}},
       {{"*CapSupport_TQA:", "True"}, {"*CapSupport_TQA_CHARGE:", "True"}},
       {{kUserName, "erin"}, {kHostName, "PC05"}},
       3,
       {"@PJL COMMENT DATE=D", "@PJL COMMENT TIME=T", "@PJL JOB MODE=PRINTER", "@PJL SET JOBATTR=\"@LUNA=erin\"",
        "@PJL SET RENDERMODE=GRAYSCALE", "@PJL SET JOBATTR=\"@JOEP=\"", "@PJL SET JOBATTR=\"@DAID=D-12\"", "@PJL SET JOBATTR=\"@ACID=B-3\"",
        "@PJL SET JOBATTR=\"@ACEP=\"", "@PJL SET JOBATTR=\"@NLPP=1\"", "@PJL SET JOBATTR=\"@JOAU=owner\"", "@PJL SET JOBATTR=\"@CNAM=PC05\"",
        "@PJL ENTER LANGUAGE=PCLXL"}},
      {"PCL on the Pyrel imager: quality, trays, duplex, finishing, copies, screens and raster",
       {{"PDLKind", "PCL"}, {"pfsst_DevicePF", "Standard"}, {"pfsst_ImagerType", "Pyrel"},
        {"ImageAdjustmentMode", "Recommended"}, {"OutputColor", "Auto"}, {"ImageQuality", "Standard"},
        {"ImageType", "Photo"}, {"Screen", "Auto"}, {"GuaranteePrint", "Off"}, {"HalftonePrint", "On"},
        {"TextSmoothing", "On"}, {"Sharpness", "High"}, {"TonerSave", "Light"}, {"InputBin", "Tray3HC"},
        {"pfsst_DeviceType", "Printer"}, {"PaperType", "Thick1"}, {"Duplex", "DuplexLongEdge"},
        {"Finisher", "AFinisher"}, {"StapleInMenu", "Staple2"}, {"2Staple", "P_L_L_T"}, {"PunchHoleInMenu", "2Hole"},
        {"Copies", "3"}, {"PJLCollate", "Off"}},
       {},
       {{kUserName, "ann"}, {kHostName, "PC07"}},
       3,
       {"@PJL COMMENT DATE=D", "@PJL COMMENT TIME=T", "@PJL JOB MODE=PRINTER", "@PJL SET JOBATTR=\"@LUNA=ann\"",
        "@PJL SET JOBATTR=\"@TRCH=OFF\"", "@PJL SET DUPLEX=ON", "@PJL SET BINDING=LONGEDGE",
        "@PJL SET JOBATTR=\"@APSP=THICK\"", "@PJL SET RENDERMODE=COLOR", "@PJL SET ECONOMODE=MODE1",
        "@PJL SET JOBATTR=\"@TGRT=ON\"", "@PJL SET JOBATTR=\"@NLPP=1\"", "@PJL SET JOBATTR=\"@CNAM=PC07\"",
        "@PJL SET FINISH=ON", "@PJL SET STAPLE=LEFTDUAL", "@PJL SET PUNCH=LEFT", "@PJL SET JOBATTR=\"@PNHN=TWO\"",
        "@PJL SET COPIES=3", "@PJL SET QTY=1", "@PJL SET JOBATTR=\"@INPT=INTRAY3\"", "@PJL SET SLIPSHEET=OFF",
        "@PJL SET RESOLUTION=600", "@PJL SET BITSPERPIXEL=8", "@PJL SET IMAGEADAPT=ON",
        "@PJL SET JOBATTR=\"@DRDM=RASTER\"", "@PJL SET JOBATTR=\"@TSCR=5\"", "@PJL SET JOBATTR=\"@GSCR=5\"",
        "@PJL SET JOBATTR=\"@ISCR=5\"", "@PJL SET JOBATTR=\"@IDFT=4\"", "@PJL ENTER LANGUAGE=PCLXL"}},
      {"PostScript decomposed by a Selvor device: gamma, brightness, tone curves, CPR and UCR",
       {{"PDLKind", "PS"}, {"pfsst_DevicePF", "Selvor"}, {"pfsst_PostScript", "TNDDecomp"},
        {"pfsst_ImagerType", "SelvorPMR"}, {"OutputColor", "Gray"}, {"ImageAdjustmentMode", "Recommended"},
        {"ImageQuality", "Standard"}, {"ImageType", "Standard"}, {"Screen", "Auto"}, {"GuaranteePrint", "Off"},
        {"HalftonePrint", "On"}, {"RGBGammaCorrection", "Light"}, {"Brightness", "-2"},
        {"InvalidateColorProfile", "On"}, {"Trapping", "On"}, {"GrayGuaranteed", "TextOnly"},
        {"SkipBlankPages", "On"}, {"Copies", "2"}, {"PJLCollate", "On"}, {"DeviceCollate", "True"},
        {"ElectronicSort", "Off"}, {"OffsetStacking", "OffsetPerPage"}, {"PageOffset", "2"}},
       {},
       {{kUserName, "bo"}, {kHostName, "PC08"}},
       3,
       // No job mode: a Selvor device takes PostScript as it comes.
       {"@PJL COMMENT DATE=D", "@PJL COMMENT TIME=T", "@PJL SET JOBATTR=\"@CNAM=PC08\"",
        "@PJL SET JOBATTR=\"@NLPP=1\"", "@PJL SET RENDERMODE=GRAYSCALE", "@PJL SET JOBATTR=\"@RGBG=14\"",
        "@PJL SET JOBATTR=\"@PSBR=-2\"", "@PJL SET JOBATTR=\"@CPRO=ON\"", "@PJL SET JOBATTR=\"@SBKP=ON\"",
        "@PJL SET JOBATTR=\"@LUNA=bo\"", "@PJL SET COPIES=1", "@PJL SET QTY=1", "@PJL SET JOBATTR=\"@TSCR=33\"",
        "@PJL SET JOBATTR=\"@GSCR=33\"", "@PJL SET JOBATTR=\"@ISCR=34\"", "@PJL SET JOBATTR=\"@TTRC=33\"",
        "@PJL SET JOBATTR=\"@GTRC=33\"", "@PJL SET JOBATTR=\"@ITRC=34\"", "@PJL SET JOBATTR=\"@TCPR=33\"",
        "@PJL SET JOBATTR=\"@GCPR=33\"", "@PJL SET JOBATTR=\"@ICPR=34\"", "@PJL SET JOBATTR=\"@TUCR=33\"",
        "@PJL SET JOBATTR=\"@GUCR=33\"", "@PJL SET JOBATTR=\"@IUCR=34\"", "@PJL SET JOBATTR=\"@GRGU=OFF\"",
        "@PJL SET RESOLUTION=600", "@PJL SET BITSPERPIXEL=8", "@PJL SET JOBATTR=\"@DRDM=RASTER\"",
        "@PJL COMMENT DATE=D", "@PJL COMMENT TIME=T", "@PJL ENTER LANGUAGE=POSTSCRIPT"}},
      {"RQTM booklet, trimmed and square-folded, on coloured paper, perfect-bound",
       {{"PDLKind", "RQTM"}, {"pfsst_DevicePF", "Standard"}, {"PageLayout", "Booklet"}, {"BookletFinishing", "Fold"},
        {"Divide", "CustomSubsets"}, {"SheetsPerSubsets", "12"}, {"BindEdge", "RightBottom"},
        {"FoldingType", "BiFoldMutiple"}, {"BookletTrim", "On"}, {"StandardPaperSize", "BookletOutputPaperSize"},
        {"BookletOutputPaperSize", "A4"}, {"TrimWidth", "30"}, {"SquareFold", "On"}, {"Strength", "Strong"},
        {"PaperColor", "Ivory"}, {"SubstituteTray", "Larger"}, {"LetterheadDuplex", "Disable"},
        {"EnablePerfectBinding", "True"}, {"FinishingSize", "B5"}, {"BodyPaperSize", "A4"},
        {"CoverPaperSize", "A3"}, {"CutMethod", "Auto"}, {"BindingPosition", "TopBind"}},
       {},
       {{kUserName, "cy"}, {kHostName, "PC09"}},
       3,
       {"@PJL COMMENT DATE=D", "@PJL COMMENT TIME=T", "@PJL JOB MODE=PRINTER", "@PJL SET JOBATTR=\"@LUNA=cy\"",
        "@PJL SET DUPLEX=ON", "@PJL SET BINDING=SHORTEDGE", "@PJL SET JOBATTR=\"@SPSE=AUTO\"",
        "@PJL SET RENDERMODE=GRAYSCALE", "@PJL SET JOBATTR=\"@NLPP=1\"", "@PJL SET JOBATTR=\"@CNAM=PC09\"",
        "@PJL SET JOBATTR=\"@FOLD=BIFOLDMULTIOUTSIDE\"", "@PJL SET JOBATTR=\"@BKSG=RIGHT\"",
        "@PJL SET JOBATTR=\"@BKLT=MANUALDIVIDE\"", "@PJL SET JOBATTR=\"@BKDN=12\"",
        "@PJL SET JOBATTR=\"@TRMR=1455\"", "@PJL SET JOBATTR=\"@SQFD=LEVEL4\"", "@PJL SET JOBOFFSET=OFF",
        "@PJL SET JOBATTR=\"@OCSN=0\"", "@PJL COMMENT TVTbegin",
        "@PJL COMMENT OID_ATT_DEFAULT_MEDIUM_COLOUR \"Ivory\";", "@PJL COMMENT TVTend",
        "@PJL SET JOBATTR=\"@PBRE=TOP\"", "@PJL SET JOBATTR=\"@PBTC=FULLBLEED\"",
        "@PJL SET JOBATTR=\"@PBBP=FORMALSIZE\"", "@PJL SET JOBATTR=\"@PBBW=2100\"",
        "@PJL SET JOBATTR=\"@PBBH=2970\"", "@PJL SET JOBATTR=\"@PBTP=FORMALSIZE\"",
        "@PJL SET JOBATTR=\"@PBTW=1820\"", "@PJL SET JOBATTR=\"@PBTH=2570\"",
        "@PJL SET JOBATTR=\"@PBCP=FORMALSIZE\"", "@PJL SET JOBATTR=\"@PBCH=2970\"",
        "@PJL SET JOBATTR=\"@PBCW=4200\"", "@PJL SET JOBATTR=\"@ISXO=-140\"", "@PJL SET JOBATTR=\"@ISXT=140\"",
        "@PJL SET JOBATTR=\"@ISYO=0\"", "@PJL SET JOBATTR=\"@ISYT=0\"", "@PJL ENTER LANGUAGE=RQTM"},
       {{{"PaperSize/A4", "PaperDimension"}, {"210000", "297000"}},
        {{"FinishingSize/B5", "PaperDimension"}, {"182000", "257000"}},
        {{"BodyPaperSize/A4", "PaperDimension"}, {"210000", "297000"}},
        {{"CoverPaperSize/A3", "PaperDimension"}, {"297000", "420000"}}}},
      {"DQZ in short commands with barcodes, print as gray and eco printing",
       {{"PDLKind", "DQZ"}, {"pfsst_DevicePF", "Standard"}, {"BarcodeMode", "On"}, {"pfsst_ImagerType", "ZARLED"},
        {"OutputColor", "Auto"}, {"Verdalprint", "On"}, {"PrintAsGray", "On"}, {"OHPInsertEnabled", "On"},
        {"OHPInsertPrint", "Printed"}, {"OHPPaperTray", "Tray4HC"}, {"Copies", "1"}},
       {},
       {{kUserName, "dee"}, {kHostName, "PC10"}},
       1,
       {"@JOMO=PRINTER", "@LUNA=dee", "@NLPP=1", "@CNAM=PC10", "@AOTB=ON", "@DRDM=RASTER", "@PBLK=ON", "@EMOD=ON",
        "@TSCR=12", "@GSCR=12", "@ISCR=12", "@TCPR=14", "@GCPR=14", "@ICPR=14", "@PL>DQZ"}},
  };
  // The booklet and perfect-binding case reads the description's macros.
  const auto description = testing::DescribeText(kBindingMacros);
  // The same object fills the records and later opens what was encrypted from them, so both sides
  // work with matching keys.
  testing::TestKeys keys;
  // Nothing but the keys and the description is shared between rows; a setting of one row cannot
  // leak into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelMgr mgr;
    mgr.options = c.options;
    mgr.globals = c.globals;
    mgr.attributes = c.attributes;
    // The manager receives a bare pointer, so the description is created outside the loop and
    // outlives every manager.
    mgr.SetDescription(description.get());
    // Set after the row's own attributes were copied, so these four entries win over equal keys in
    // a row. The limit of 32 leaves the table's values whole: "@alice\PC01", for one, has 11
    // characters.
    for (const char* option : {"PJLInfo/CNAM", "PJLInfo/JOBNAME", "PJLInfo/ACNA", "PJLInfo/JOAU"})
      mgr.attributes[{option, "*MaxLength:"}] = {"32"};
    JobInfoRecord job;
    // Needed before MakeHeader wherever a passcode is to be encrypted;
    // FailedEncryptionFailsTheWholeHeader shows the refusal without it.
    keys.Fill(job);
    // Rows may omit the user and host: the second PCL row does, and expects "user" and "VELHOST"
    // in their place.
    for (const auto& [field, text] : c.fields) ASSERT_TRUE(job.SetStringA(field, text));
    if (std::string(c.name).find("device's accounting") != std::string::npos) {
      // The vector starts as zeros, so the texts copied below without a terminator are still ended
      // by the zeros that follow them.
      std::vector<BYTE> block(kAccountBlockSize);
      // The flags take the first four bytes of the block; this one marks the owner's name as
      // entered, and the row expects it in JOAU.
      const LONG flags = kAccountFlagEnterName;
      std::memcpy(block.data(), &flags, 4);
      // The texts are stored as UTF-16, hence two bytes per unit: "owner" fills 10 bytes from its
      // part's offset. In the header the account ID D-12 comes out as DAID and the billing ID B-3
      // as ACID.
      for (const auto& [part, text] : {std::pair{kAccountJobOwnerName, std::u16string(u"owner")},
                                       std::pair{kAccountAccountId, std::u16string(u"D-12")},
                                       std::pair{kAccountBillingId, std::u16string(u"B-3")}})
        std::memcpy(block.data() + part.offset, text.data(), text.size() * 2);
      ASSERT_TRUE(job.SetBytes(kAccountBlock, block.data(), kAccountBlockSize));
    }
    // The second number, 7, is the one the manual duplex row expects in TEVSIDE2START. The other
    // rows get the same data and show no such line.
    const PjlExtraData extra{2, 7};
    // The maker is given addresses, so the manager, record and extra data are declared before it
    // and are destroyed after it.
    CPjlMaker maker(&mgr, &job, &extra);
    maker.SetStyle(c.style);
    std::string header;
    ASSERT_TRUE(maker.MakeHeader(header));
    // Checked before the lines are compared, so a malformed header stops the test with its full
    // text rather than with a run of single-line differences.
    const auto checked = CheckPjlHeader(header, c.style, maker.GetPdlKind());
    ASSERT_TRUE(checked.ok) << checked.error << "\n" << header;
    const auto lines = Normalised(header, maker.GetPdlKind(), keys);
    for (size_t i = 0; i < std::max(lines.size(), c.lines.size()); ++i) {
      EXPECT_EQ(i < lines.size() ? lines[i] : "(none)", i < c.lines.size() ? c.lines[i] : "(none)")
          << "line " << i + 1;
    }
  }
}

// A passcode that cannot be encrypted must stop the header altogether instead of being left out or
// sent as it is. Two causes are tried: absent key material, and a style that does not carry
// passcodes.
TEST_F(HeaderTable, FailedEncryptionFailsTheWholeHeader) {
  for (const char* type : {"SecurePrint", "PrivateMailBox"}) {
    ModelMgr mgr;
    mgr.options["PDLKind"] = "PCL";
    JobInfoRecord job;  // the key material was never made
    ASSERT_TRUE(job.SetStringA(kJobType, type));
    ASSERT_TRUE(job.SetStringA(kSecurePrintPasscode, "1234"));
    CPjlMaker maker(&mgr, &job);
    // The text already in the string makes a partial append visible: the maker must hand the
    // string back exactly as it got it.
    std::string header = "kept|";
    EXPECT_FALSE(maker.MakeHeader(header)) << type;
    EXPECT_EQ(header, "kept|") << "nothing of the failed header stays";
    // With key material the same job goes out.
    testing::TestKeys keys;
    // The maker already exists and holds the record's address, so the new key material has to be
    // picked up by the next call.
    keys.Fill(job);
    // Uses the same maker again, so a failed call must not leave it in a state that spoils the
    // following one.
    EXPECT_TRUE(maker.MakeHeader(header));
  }
  // Short commands cannot carry a passcode safely.
  ModelMgr mgr;
  JobInfoRecord job;
  testing::TestKeys keys;
  // Key material is present here, so its absence cannot be the reason for the refusal below.
  keys.Fill(job);
  ASSERT_TRUE(job.SetStringA(kJobType, "SecurePrint"));
  ASSERT_TRUE(job.SetStringA(kSecurePrintPasscode, "1234"));
  CPjlMaker maker(&mgr, &job);
  maker.SetStyle(1);
  std::string header;
  EXPECT_FALSE(maker.MakeHeader(header));
  EXPECT_EQ(header, "");
}

// Every value the owner, accounting, hold and fax items copy, hostile in
// every style and language: the checker finds no second command, and no
// secret reaches the header in the clear.
TEST_F(HeaderTable, HostileValuesOfTheAccountHoldAndFaxItems) {
  // In the double-byte code page 932 the byte 0x95 starts a two-byte character. Code that steps
  // over pairs could skip the byte after it, which is what the values with 0x95 try out.
  ASSERT_TRUE(velwin::SetMachineSetting("text.acp", "932"));
  // Each value aims at a different way out of its place: a quote that ends the string early, line
  // breaks that begin a command, the universal exit sequence, control bytes, excessive length,
  // broken UTF-8, and a lead byte at the end or directly before a line feed.
  const std::string values[] = {
      "a\"b", "x\r\n@PJL SET HOLD=OFF", "\n@PJL ENTER LANGUAGE=PCLXL", "\x1B%-12345X@PJL EOJ", "nul\x01", "\x7F",
      std::string(5000, 'L'), "\xC3\x28", "\x95\xB6\x95", "\x95\x0A", "@X=1\n@PJL EOJ\n@Y=\"2\"", "12\n34",
  };
  // The record's side of the copied values. The passcode is in the list too, but is overwritten
  // with the marked secret further down.
  const DWORD fields[] = {kUserName, kHostName, kSecurePrintUserId, kSecurePrintPasscode, kFaxJobText,
                          kAttrJOAU, kAttrJOEP, kAttrACID, kAttrACEP, kAttrDAID};
  const char* settings[] = {"JobOwnerName_User", "JobOwnerNamePassword_User", "OutputPSLevel", "SheetsPerSubsets",
                            "MaxBookletNumber", "MailboxNumber", "MailboxPassword", "SenderName", "DelayedPrintTime",
                            "Copies", "JamRecovery"};
  testing::TestKeys keys;
  // Refused headers are skipped, so this counts the ones that were really checked.
  int made = 0;
  // Four languages, three styles, five job types and twelve values make 720 combinations.
  for (const char* pdl : {"PS", "PCL", "DQZ", "RQTM"}) {
    for (PjlStyle style : {1, 2, 3}) {
      for (const char* type : {"SecurePrint", "SaveToMailBox", "Fax", "DelayedPrint", "PrivateMailBox"}) {
        for (const auto& value : values) {
          // Gives the value's length rather than its bytes. Lengths are not unique, as two of the
          // values have 2 bytes.
          SCOPED_TRACE(::testing::Message() << pdl << " style " << style << " " << type << " value of "
                                            << value.size() << " bytes");
          ModelMgr mgr;
          // Assigns the whole map, so it must precede the single settings below. The selections
          // such as EnterName, UseAll and EnterSenderName ask for entered values, and the platform
          // and UTF-8 switches follow the style.
          mgr.options = {{"PDLKind", pdl},
                         {"pfsst_DevicePF", style == 3 ? "Selvor" : "Other"},
                         {"pfsst_PJLUTF8", style == 2 ? "On" : "Off"},
                         {"AccountingSystem", "Standard"},
                         {"AccountMode", "User"},
                         {"AccountIDSelection", "UseAll"},
                         {"SwitchTintpath", "Tintpath3"},
                         {"SpecifyJobOwnerName_User", "EnterName"},
                         {"Sender", "EnterSenderName"},
                         {"PageLayout", "Booklet"},
                         {"Divide", "CustomSubsets"},
                         {"Collate", "Off"},
                         {"DeviceCollate", "True"},
                         {"pfsst_ManualDuplex", "True"},
                         {"ManualDuplex", "True"}};
          // Also writes the two password settings, which the next assignments replace; moving
          // those above this loop would lose the mark the final search relies on.
          for (const char* setting : settings) mgr.options[setting] = value;
          // The secrets carry a mark that must never reach the header.
          const std::string secret = "pw-" + value;
          mgr.options["JobOwnerNamePassword_User"] = secret;
          mgr.options["MailboxPassword"] = secret;
          mgr.globals = {{"*CapSupport_ENCRYPTPIN:", "True"}, {"*CapSupport_UTF8:", "True"}};
          // Alternates the capability by the value's length, so both account paths get hostile
          // input: the 3-byte value turns it on, the 5000-byte one leaves it off.
          if (value.size() % 2) mgr.globals["*CapSupport_TQA:"] = "True";
          mgr.globals["*CapSupport_TQA_CHARGE:"] = "True";
          // Raised limits keep length cuts from hiding a problem: only the value of 5000 bytes is
          // longer than 2000.
          mgr.attributes[{"PJLInfo/JOAU", "*MaxLength:"}] = {"2000"};
          mgr.attributes[{"PJLInfo/CNAM", "*MaxLength:"}] = {"2000"};
          mgr.attributes[{"SenderName", "*MaxLength:"}] = {"2000"};
          JobInfoRecord job;
          // Keeps the record's text encoding in step with the pfsst_PJLUTF8 option chosen above.
          job.SetUtf8(style == 2);
          keys.Fill(job);
          ASSERT_TRUE(job.SetStringA(kJobType, type));
          // Goes in as raw bytes with the terminating NUL, since several values are not valid text
          // in the record's encoding.
          for (DWORD field : fields) job.SetBytes(field, value.c_str(), static_cast<DWORD>(value.size() + 1));
          // Has to follow the loop, which has just put the unmarked value into this field.
          job.SetBytes(kSecurePrintPasscode, secret.c_str(), static_cast<DWORD>(secret.size() + 1));
          // Sets the five lowest bits of the two-byte flags field.
          const WORD gates = 0x1F;
          ASSERT_TRUE(job.SetBytes(kPasswordFlags, &gates, 2));
          std::vector<BYTE> block(kAccountBlockSize);
          const LONG flags = kAccountFlagEnterName;
          std::memcpy(block.data(), &flags, 4);
          // Widens each byte to a UTF-16 unit by writing the low byte and leaving the high byte
          // zero: a"b becomes 61 00 22 00 62 00. At most 32 units are written, so the long value
          // fills 64 bytes of each part.
          for (size_t i = 0; i < 32 && i < value.size(); ++i) {
            for (AccountBlockPart part : {kAccountJobOwnerName, kAccountAccountId, kAccountBillingId}) {
              block[part.offset + 2 * i] = static_cast<BYTE>(value[i]);
            }
          }
          ASSERT_TRUE(job.SetBytes(kAccountBlock, block.data(), kAccountBlockSize));
          const PjlExtraData extra{1, 2};
          CPjlMaker maker(&mgr, &job, &extra);
          maker.SetStyle(style);
          std::string header = "kept|";
          // Refusing a hostile value is an accepted result, provided the caller's string is
          // untouched.
          if (!maker.MakeHeader(header)) {
            EXPECT_EQ(header, "kept|");
            continue;
          }
          ++made;
          // Skips the five characters of "kept|", which a successful call leaves in front of the
          // header.
          const auto checked = CheckPjlHeader(header.substr(5), style, maker.GetPdlKind());
          ASSERT_TRUE(checked.ok) << checked.error << "\n" << header;
          // None of the hostile values contains this mark, and Base64 text has no hyphen, so a hit
          // can only come from an unencrypted password or passcode.
          EXPECT_EQ(header.find("pw-"), std::string::npos) << "a secret in the clear";
        }
      }
    }
  }
  // Without this the test would also pass if the maker refused all the combinations and nothing
  // was checked.
  EXPECT_GT(made, 0);
}

}  // namespace
}  // namespace Qvpf
