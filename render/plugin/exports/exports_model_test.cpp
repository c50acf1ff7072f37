// The callbacks over the sample model's settings, description and job
// data, as a render module reads them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "exports/common_exports.h"
#include "jobheader/jobinfo/key_material.h"
#include "jobheader/testing/pjl_checker.h"
#include "jobheader/testing/test_keys.h"
#include "velwin/sysroot.h"
#include "ddm/ids/setting_ids.h"
#include "ddm/testing/ddm_fixture.h"
#include "oem_pdev.h"

namespace Qvpf {
namespace {

// The sample model as the settings model of a device context.
class ModelCallbacks : public testing::DdmModelTest {
 protected:
  // The model exists only after BuildDdm, so that call comes first; its ownership then moves from
  // ddm_ into pdev_, the object that is passed to the callbacks.
  void SetUp() override {
    DdmModelTest::SetUp();
    BuildDdm();
    pdev_.model.reset(ddm_.release());
    pdev_.printer = *printer_;
    pdev_.documentInfo = std::make_unique<DocumentInfoUni>();
  }
  // Ownership returns to ddm_ before the base class tears down, so the base finds the model where
  // it was built and there is one owner at a time.
  void TearDown() override {
    ddm_.reset(pdev_.model.release());
    DdmModelTest::TearDown();
  }
  COemPDEVUni pdev_;
};

TEST_F(ModelCallbacks, TextsOfSettingsAndDescription) {
  char text[64];
  // The capacity includes the terminator: the four letters need 5 bytes, and with 4 the callback
  // fails and leaves an empty text.
  EXPECT_EQ(CwrapperGetOptionString(&pdev_, "PDLKind", 5, text), 1);
  EXPECT_STREQ(text, "RQTM");
  EXPECT_EQ(CwrapperGetOptionString(&pdev_, "PDLKind", 4, text), 0);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(CwrapperGetOptionString(&pdev_, "NoSuchFeature", sizeof text, text), 0);
  EXPECT_EQ(CwrapperGetGlobalAttribute(&pdev_, "*RMRQTMDLL:", sizeof text, text), 1);
  EXPECT_STREQ(text, "velrenda.dll");
  EXPECT_EQ(CwrapperGetGlobalAttribute(&pdev_, "*NoSuchKeyword:", sizeof text, text), 0);
  int length = 0;
  EXPECT_EQ(CwrapperGetOptionMaxLength(&pdev_, "PJLInfo", "JOAU", &length), 1);
  EXPECT_EQ(length, 32);
  // The preset 7 shows that a failed lookup leaves the output as it was.
  length = 7;
  EXPECT_EQ(CwrapperGetOptionMaxLength(&pdev_, "PJLInfo", "NOPE", &length), 0);
  EXPECT_EQ(length, 7);
}

// Asks the model directly and through the callback for each ID it supports, so the test follows
// the description without a list of IDs to maintain.
TEST_F(ModelCallbacks, SettingsBySettingId) {
  Qvpf::DdmIdList ids;
  pdev_.model->GetSupportedIds(&ids);
  ASSERT_FALSE(ids.empty());
  size_t read = 0;
  for (WORD id : ids) {
    // The preset -12345 tells a value that was written from one that was left alone.
    int direct = 0, value = -12345;
    const bool readable = pdev_.model->GetValueById(nullptr, 0, id, &direct) == S_OK;
    EXPECT_EQ(CwrapperGetValue(&pdev_, id, &value), readable ? 1 : 0) << id;
    if (readable) {
      EXPECT_EQ(value, direct) << id;
      ++read;
      // Writing through the callback must succeed or fail just as the model does; an ID that can
      // be read need not be writable for the test to pass.
      EXPECT_EQ(CwrapperSetValue(&pdev_, id, &value), pdev_.model->SetValueById(nullptr, 0, id, value) == S_OK)
          << id << ": writing back what was read";
    } else {
      EXPECT_EQ(value, -12345) << id << ": untouched";
    }
  }
  // Keeps the loop from passing without having compared anything: at least 11 IDs must have been
  // readable.
  EXPECT_GT(read, 10u);
  int value = 5;
  EXPECT_EQ(CwrapperGetValue(&pdev_, 0xFFFE, &value), 0) << "no adapter maps the ID";
  EXPECT_EQ(value, 5);
  LPCWSTR text = nullptr;
  EXPECT_EQ(CwrapperGetString(&pdev_, 0xFFFE, &text), 0);
  EXPECT_EQ(CwrapperGetString(&pdev_, ddm_id::kModelName, &text), 1);
  ASSERT_NE(text, nullptr);
  EXPECT_NE(std::u16string(text), u"");
  EXPECT_EQ(CwrapperGetValue(nullptr, ddm_id::kPaperSize, &value), 0);
}

// Text features that name a setting ID reach the render module as texts by
// that ID; the form job and the overlay come from "JobType" and
// "FormOverlay" by number.
TEST_F(ModelCallbacks, FormSettingsById) {
  ASSERT_EQ(pdev_.model->SetOption("JobType", "Form"), S_OK);
  ASSERT_EQ(pdev_.model->SetOptionW("FormName", u"Letterhead"), S_OK);
  ASSERT_EQ(pdev_.model->SetOption("FormOverlay", "On"), S_OK);
  ASSERT_EQ(pdev_.model->SetOptionW("FormOverlayName", u"Fördé"), S_OK);
  const struct {
    WORD id;
    int value;
  } numbers[] = {{336, 1}, {334, 0}, {339, 1}};
  for (const auto& n : numbers) {
    // Starting at -1 matters for ID 334, whose expected 0 could otherwise come from a variable
    // nobody wrote.
    int value = -1;
    EXPECT_EQ(CwrapperGetValue(&pdev_, n.id, &value), 1) << n.id;
    EXPECT_EQ(value, n.value) << n.id;
  }
  const struct {
    WORD id;
    const char16_t* text;
  } texts[] = {{338, u"Letterhead"}, {340, u"Fördé"}, {1829, u""}};
  for (const auto& t : texts) {
    LPCWSTR text = nullptr;
    // Success and a non-null pointer are required even for ID 1829, whose text is empty; an empty
    // text is an answer, not a failure.
    ASSERT_EQ(CwrapperGetString(&pdev_, t.id, &text), 1) << t.id;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text), t.text) << t.id;
  }
  int value = 0;
  EXPECT_EQ(CwrapperGetValue(&pdev_, 338, &value), 0) << "a text is not a number";
  // An empty folder setting means the driver's own forms folder.
  WCHAR folder[260] = {};
  ASSERT_EQ(CwrapperGetDefaultFormFolder(&pdev_, folder), 1);
  // Only the ending is compared, so the test holds wherever the folder lies. The failure message
  // narrows the first 40 units one by one for printing.
  EXPECT_TRUE(std::u16string(folder).ends_with(u"\\Forms")) << std::string(folder, folder + 40);
}

// The printer's default resident font by its record's font ID and its
// size in tenths of a point, as the render module's device information
// reads them.
TEST_F(ModelCallbacks, DefaultDeviceFontById) {
  // The rows run in order on one model, and a null leaves the setting as it stands, so the first
  // row must stay first to read the defaults. Sizes are scaled by ten: "9.5" is expected as 95,
  // and the default 105 is 10.5 points.
  const struct {
    const char* font;
    const char* size;
    int id, tenths;
  } cases[] = {{nullptr, nullptr, 3, 105}, {"Helvetica", "12", 4, 120}, {"TimesRoman", "9.5", 5, 95}};
  for (const auto& c : cases) {
    if (c.font != nullptr) {
      ASSERT_EQ(pdev_.model->SetOption("DefaultDeviceFont", c.font), S_OK);
    }
    if (c.size != nullptr) {
      ASSERT_EQ(pdev_.model->SetOption("FontSetupNotAppFontSize", c.size), S_OK);
    }
    int id = -1, tenths = -1;
    EXPECT_EQ(CwrapperGetValue(&pdev_, 384, &id), 1);
    EXPECT_EQ(id, c.id) << (c.font ? c.font : "default");
    EXPECT_EQ(CwrapperGetValue(&pdev_, 385, &tenths), 1);
    EXPECT_EQ(tenths, c.tenths) << (c.size ? c.size : "default");
  }
}

TEST_F(ModelCallbacks, PaperOfTheSettings) {
  // The sample's papers name their records (form numbers) in *DdmMap:.
  EXPECT_EQ(CWGetInputPaperID(&pdev_), 9) << "A4";
  char keyword[32];
  EXPECT_EQ(CWGetInputPaperOptionName(&pdev_, keyword, sizeof keyword), 1);
  // The callback's keyword is compared with the model's own answer, so the test does not depend on
  // how the sample names its default paper.
  std::string paper;
  ASSERT_EQ(pdev_.model->GetOption("PaperSize", &paper), S_OK);
  EXPECT_EQ(std::string(keyword), paper);
  int width = 0, height = 0;
  EXPECT_EQ(CWGetPaperDimensionSize(&pdev_, "A4", &width, &height), 1);
  EXPECT_GT(width, 0);
  EXPECT_GT(height, width);
  EXPECT_EQ(CWGetPaperDimensionSize(&pdev_, "NoPaper", &width, &height), 0);
  EXPECT_EQ(CWGetPaperDimensionSize(&pdev_, "A4", nullptr, &height), 0);
  EXPECT_EQ(CWGetInputMarginInfo(&pdev_, nullptr), 0);
  // Uses the width and height still held from the A4 query, so the failing calls in between must
  // not have disturbed them.
  EXPECT_EQ(CWGetPaperIDfromSize(&pdev_, width, height), 9) << "A4's size";
  EXPECT_EQ(CWGetPaperIDfromSize(&pdev_, width * 2, height * 2), 0) << "no paper of that size";
}

// The steps share one document and build on each other: the record, the blocks and the job values
// keep what earlier steps stored.
TEST_F(ModelCallbacks, JobDataOfTheDocument) {
  DocumentInfoUni& doc = *pdev_.documentInfo;
  char text[32];
  EXPECT_EQ(CwrapperGetJobTypeFromJobInfo(&pdev_, sizeof text, text), 1);
  EXPECT_STREQ(text, "") << "unset";
  ASSERT_TRUE(doc.record.SetStringA(kJobType, "SecurePrint"));
  EXPECT_EQ(CwrapperGetJobTypeFromJobInfo(&pdev_, sizeof text, text), 1);
  EXPECT_STREQ(text, "SecurePrint");

  // The owner data is one block of 850 bytes with fields at fixed offsets. The login name starts
  // at 327 and takes 261 bytes, so it ends at 588, just where the account text begins.
  BYTE owner[850] = {};
  std::memcpy(owner + 2, "alice", 5);
  std::memset(owner + 67, 'b', 65);  // a field filled to its end: read within it
  std::memcpy(owner + 588, "accounting", 10);
  // One byte short of 850 is refused before anything is stored, which the unset field on the next
  // line shows.
  EXPECT_EQ(CwrapperSetValueToJobInfo(&pdev_, 849, owner), 0);
  EXPECT_FALSE(doc.record.IsFieldSet(kAttrJOAU));
  EXPECT_EQ(CwrapperSetValueToJobInfo(&pdev_, 850, owner), 1);
  EXPECT_STREQ(doc.record.GetStringA(kAttrJOAU), "alice");
  EXPECT_STREQ(doc.record.GetStringA(kAttrACNA), "accounting");
  EXPECT_LE(std::strlen(doc.record.GetStringA(kAttrJOEP)), 65u);
  // The login name's field has 261 bytes; the job header takes 64.
  for (const auto& [length, expected] : {std::pair<size_t, std::string>{64, std::string(64, 'l')},
                                         {65, "UnknownUser"}, {260, "UnknownUser"}}) {
    // Clearing all 261 bytes first leaves a terminator behind even the 260-letter name. A name of
    // 64 letters is kept, while 65 is replaced as a whole and not cut. The clearing stops short of
    // 588, so the account text survives.
    std::memset(owner + 327, 0, 261);
    std::memset(owner + 327, 'l', length);
    EXPECT_EQ(CwrapperSetValueToJobInfo(&pdev_, 850, owner), 1);
    EXPECT_EQ(doc.record.GetStringA(kAttrLUNA), expected) << length;
  }

  WCHAR csdx[1056];
  // The marker shows which slots the callback writes: the host name begins at 0 and the document
  // name at 261.
  std::fill(std::begin(csdx), std::end(csdx), u'#');
  EXPECT_EQ(CwrapperMakeCSDX(&pdev_, csdx), 1);
  EXPECT_NE(csdx[0], u'#') << "the host name";
  EXPECT_EQ(csdx[261], u'#') << "no document name: its slot is untouched";

  // Only the first block is filled, so one size query shows both behaviours: 7 is written for it,
  // and the preset 99 stays for the second.
  ASSERT_TRUE(SetByteBlock(doc.Block(kFirstTmbBlock), reinterpret_cast<const BYTE*>("tmb-one"), 7));
  doc.jobValues = {3, 4};
  DWORD first = 0, second = 99;
  EXPECT_EQ(CwrapperGetTMBInfoSize(&pdev_, &first, &second), 1);
  EXPECT_EQ(first, 7u);
  EXPECT_EQ(second, 99u) << "an empty block writes no size";
  BYTE buffer[7] = {};
  // The sizes go in as 0 and the first comes back as 7. The buffer already has the 7 bytes that
  // the size query announced.
  TmbTransferRecord transfer{0, buffer, 0, nullptr};
  int values[2] = {};
  EXPECT_EQ(CwrapperFillTMBInfo(&pdev_, &transfer, values), 1);
  EXPECT_EQ(transfer.firstSize, 7u);
  EXPECT_EQ(std::memcmp(buffer, "tmb-one", 7), 0);
  EXPECT_EQ(values[0], 3);
  EXPECT_EQ(values[1], 4);
  BYTE* cover = nullptr;
  // The result is 1 even without a cover sheet; the null pointer is what tells the caller there is
  // none.
  EXPECT_EQ(CwrapperTransferSvFaxCoverSheet(&pdev_, &cover), 1);
  EXPECT_EQ(cover, nullptr) << "no cover sheet";
}

// The cover-sheet block comes from an application's escape: it is handed
// to the render module only when the page data its count announces lie
// within the block behind its 8-byte head.
TEST_F(ModelCallbacks, CoverSheetIsHandedOnOnlyWhenItsCountFitsTheBlock) {
  DocumentInfoUni& doc = *pdev_.documentInfo;
  // Writes the count into the first four bytes of the 8-byte head and leaves everything else at
  // 0x5A. The count is independent of the real data length, so the two can be made to disagree.
  auto block = [](uint32_t count, std::size_t dataBytes) {
    std::vector<BYTE> b(8 + dataBytes, 0x5A);
    std::memcpy(b.data(), &count, sizeof count);
    return b;
  };
  // In the wrapping row 0xFFFFFFF9 plus the 8-byte head gives 1 in 32 bits, which is below the
  // block's 18 bytes. A check that added in 32 bits before comparing would accept it.
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    bool handed;
  } cases[] = {
      {"count equal to the data", block(10, 10), true},
      {"count below the data", block(4, 10), true},
      {"count beyond the data", block(11, 10), false},
      {"count that wraps", block(0xFFFFFFF9u, 10), false},
      {"shorter than its head", std::vector<BYTE>(5, 1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(SetByteBlock(doc.Block(kFaxCoverBlock), c.bytes.data(), static_cast<DWORD>(c.bytes.size())));
    // Reset in each round so that a pointer from an accepted block cannot pass for the answer to a
    // refused one.
    BYTE* cover = nullptr;
    EXPECT_EQ(CwrapperTransferSvFaxCoverSheet(&pdev_, &cover), 1);
    EXPECT_EQ(cover != nullptr, c.handed);
  }
}

// The sample with the ticket switched on and one cover printing option
// mapped for the ticket.
constexpr char kTicketFeatures[] = R"(
*Feature: pfsst_JTKF_SpecialPages
{
    *OEMDataType: TEMPORARY
    *DataType: BYTE
    *InputType: PickOne
    *DefaultOption: ON
    *Option: ON
    *Option: OFF
}
*Feature: CoverPrintingOptions
{
    *OEMDataType: TEMPORARY
    *DataType: BYTE
    *InputType: PickOne
    *DefaultOption: Front
    *Option: Front
    {
        *Value: 1
        *JTKFSyntax: keyword
        *JTKFValue: print-front
    }
}
)";

// Fixture for complete job headers. It stores the public half of its own test keys as the
// machine's device key, because CwrapperMakeJCL gives no header when the job's key material cannot
// be stored. The settings come from Features(), which a derived fixture can extend.
class HeaderWithTicket : public testing::DdmModelTest {
 protected:
  void SetUp() override {
    DdmModelTest::SetUp();
    BuildDdm(Features());
    std::string hex;
    char digits[3];
    for (unsigned char b : device_.PublicBlob()) {
      // Two digits for each byte, with a leading zero where needed: 10 becomes "0a". The three
      // characters of the array hold both digits and the terminator.
      std::snprintf(digits, sizeof digits, "%02x", b);
      hex += digits;
    }
    ASSERT_TRUE(velwin::SetMachineSetting(kDevicePublicKeySetting, hex));
    pdev_.model.reset(ddm_.release());
    pdev_.printer = *printer_;
    pdev_.documentInfo = std::make_unique<DocumentInfoUni>();
  }
  void TearDown() override {
    ddm_.reset(pdev_.model.release());
    DdmModelTest::TearDown();
  }
  // SetUp calls this, not a constructor, so an override in a derived fixture takes effect before
  // the model is built.
  virtual std::string Features() const { return kTicketFeatures; }
  std::string Header() {
    BYTE* text = nullptr;
    DWORD length = 0;
    const JclHeaderExtra extra{0, -1};
    if (CwrapperMakeJCL(&pdev_, &text, &length, 1, &extra) != 1) return "<none>";
    // CwrapperMakeJCL adds no terminator, so the length must be used, and the copy has to be made
    // before CwrapperDeleteJCL frees the buffer.
    std::string bytes(reinterpret_cast<const char*>(text), length);
    CwrapperDeleteJCL(text);
    return bytes;
  }
  testing::TestKeys device_;
  COemPDEVUni pdev_;
};

TEST_F(HeaderWithTicket, TicketFirstThenThePjlHeader) {
  const BYTE summary[] = {1, 0, 0, 0, 1, 14, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_EQ(pdev_.model->SetBinaryValue("SpecialPagesSummary", summary, sizeof summary), S_OK);
  const std::string bytes = Header();
  ASSERT_EQ(bytes.rfind("<?xml", 0), 0u) << bytes;
  const size_t end = bytes.find("</ZZZTKF>");
  ASSERT_NE(end, std::string::npos) << bytes;
  // The closing tag has 9 characters, so end + 9 is where the ticket stops and the PJL text
  // begins.
  const std::string ticket = bytes.substr(0, end + 9);
  // The default option Front carries both parts of this element: its *JTKFSyntax: gives the
  // attribute and its *JTKFValue: the content.
  EXPECT_NE(ticket.find("<cover-type syntax=\"keyword\">print-front</cover-type>"), std::string::npos) << ticket;
  // The process ID in the name keeps test processes that run side by side from sharing the file.
  const auto path = std::filesystem::temp_directory_path() / ("vel_header_" + std::to_string(::getpid()) + ".xml");
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // xmllint opens the file.
  std::ofstream(path, std::ios::binary) << ticket;
  EXPECT_EQ(std::system(("xmllint --noout " + path.string()).c_str()), 0) << ticket;
  std::filesystem::remove(path);
  const testing::PjlCheck pjl = testing::CheckPjlHeader(bytes.substr(end + 9), 3, 3);
  EXPECT_TRUE(pjl.ok) << pjl.error << "\n" << bytes.substr(end + 9);

  // Switched off, the header is the PJL text alone.
  ASSERT_EQ(pdev_.model->SetOption("pfsst_JTKF_SpecialPages", "OFF"), S_OK);
  const std::string plain = Header();
  EXPECT_EQ(plain.find("<?xml"), std::string::npos);
  EXPECT_TRUE(testing::CheckPjlHeader(plain, 3, 3).ok);
}

// Without job information from the UI side the header's job data come
// from the printer and this job's settings; what came by escape is kept.
TEST_F(HeaderWithTicket, JobDataWithoutEscapesComeFromTheSettings) {
  // With the ticket off the whole output is PJL and can go to the checker without being split.
  ASSERT_EQ(pdev_.model->SetOption("pfsst_JTKF_SpecialPages", "OFF"), S_OK);
  // A sample print carries the user ID (a secure print would need its
  // passcode too, which no setting here holds).
  ASSERT_EQ(pdev_.model->SetOption("JobType", "SamplePrint"), S_OK);
  ASSERT_EQ(pdev_.model->SetOptionW("SecurePrintUserID", u"alice"), S_OK);
  const std::string filled = Header();
  EXPECT_NE(filled.find("@PJL SET USERNAME=\"alice\""), std::string::npos) << filled;
  EXPECT_TRUE(testing::CheckPjlHeader(filled, 3, 3).ok) << filled;

  // A fresh document drops the record the first call filled. With jobInfoReceived set,
  // CwrapperMakeJCL skips the filling, so "bob" must appear although the setting still says
  // "alice".
  pdev_.documentInfo = std::make_unique<DocumentInfoUni>();
  pdev_.documentInfo->jobInfoReceived = 1;
  ASSERT_TRUE(pdev_.documentInfo->record.SetStringA(kJobType, "SamplePrint"));
  ASSERT_TRUE(pdev_.documentInfo->record.SetStringA(kSecurePrintUserId, "bob"));
  const std::string received = Header();
  EXPECT_NE(received.find("@PJL SET USERNAME=\"bob\""), std::string::npos) << received;
  EXPECT_EQ(received.find("alice"), std::string::npos) << received;
}

// Made here, the record also takes the owner and host strings of the
// job-owner library that lies beside the plug-ins.
class HeaderWithOwnerLibrary : public HeaderWithTicket {
 protected:
  // Keeps the ticket features and adds the library's name and the owner setting, so the rest of
  // the inherited SetUp works unchanged.
  std::string Features() const override {
    return std::string(kTicketFeatures) + "*DHDLL: \"veldh.dll\"\r\n*Feature: SpecifyJobOwnerName_User\r\n{\r\n"
                                          "    *OEMDataType: TEMPORARY\r\n    *DefaultOption: LoginName\r\n"
                                          "    *Option: LoginName\r\n    *Option: EnterName\r\n}\r\n";
  }
};

TEST_F(HeaderWithOwnerLibrary, TheRecordMadeHereCarriesTheLibrarysStrings) {
  const std::string filled = Header();
  // The record is filled inside Header(), so it is looked at afterwards. The reference dies when
  // documentInfo is replaced further down, so the checks through it must stay above that point.
  const JobInfoRecord& record = pdev_.documentInfo->record;
  EXPECT_STREQ(record.GetStringA(kJobOwnerCode), "@JOWN=LOGIN");
  EXPECT_STREQ(record.GetStringA(kHostAddressCode), "@HADR=LOCAL");
  EXPECT_TRUE(testing::CheckPjlHeader(filled, 3, 3).ok) << filled;

  // What came from the UI side is kept as it came.
  pdev_.documentInfo = std::make_unique<DocumentInfoUni>();
  pdev_.documentInfo->jobInfoReceived = 1;
  ASSERT_TRUE(pdev_.documentInfo->record.SetStringA(kJobType, "NormalPrint"));
  // The header itself must succeed here, or the two unset fields below would prove nothing about a
  // received record.
  EXPECT_NE(Header(), "<none>");
  EXPECT_FALSE(pdev_.documentInfo->record.IsFieldSet(kJobOwnerCode));
  EXPECT_FALSE(pdev_.documentInfo->record.IsFieldSet(kHostAddressCode));
}

// Removes the key that SetUp stored. A start of job (kind not 0) is then refused, while kind 0
// goes on to the footer despite the missing key material.
TEST_F(HeaderWithTicket, NoDeviceKeyNoHeader) {
  ASSERT_TRUE(velwin::DeleteMachineSetting(kDevicePublicKeySetting));
  EXPECT_EQ(Header(), "<none>");
  BYTE* text = nullptr;
  DWORD length = 0;
  EXPECT_EQ(CwrapperMakeJCL(&pdev_, &text, &length, 0, nullptr), 1) << "the end of the job needs no key";
  CwrapperDeleteJCL(text);
}

}  // namespace
}  // namespace Qvpf
