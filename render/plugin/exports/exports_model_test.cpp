// The callbacks over the sample model's settings, description and job
// data, as a render module reads them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "exports/common_exports.h"
#include "model/testing/sample_model.h"
#include "oem_pdev.h"

namespace Qvpf {
namespace {

// The sample model as the settings model of a device context.
class ModelCallbacks : public testing::SampleModelTest {
 protected:
  void SetUp() override {
    SampleModelTest::SetUp();
    pdev_.model.reset(mgr_.release());
    pdev_.printer = *printer_;
    pdev_.documentInfo = std::make_unique<DocumentInfoUni>();
  }
  void TearDown() override {
    mgr_.reset(pdev_.model.release());
    SampleModelTest::TearDown();
  }
  COemPDEVUni pdev_;
};

TEST_F(ModelCallbacks, TextsOfSettingsAndDescription) {
  char text[64];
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
  length = 7;
  EXPECT_EQ(CwrapperGetOptionMaxLength(&pdev_, "PJLInfo", "NOPE", &length), 0);
  EXPECT_EQ(length, 7);
  int value = 5;
  EXPECT_EQ(CwrapperGetValue(&pdev_, 257, &value), 0) << "no adapter maps the ID";
  EXPECT_EQ(value, 5);
}

TEST_F(ModelCallbacks, PaperOfTheSettings) {
  EXPECT_EQ(CWGetInputPaperID(&pdev_), 256) << "the sample's papers carry no *DdmMap:";
  char keyword[32];
  EXPECT_EQ(CWGetInputPaperOptionName(&pdev_, keyword, sizeof keyword), 1);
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
  EXPECT_EQ(CWGetPaperIDfromSize(&pdev_, width, height), 0) << "no paper maps to an ID";
}

TEST_F(ModelCallbacks, JobDataOfTheDocument) {
  DocumentInfoUni& doc = *pdev_.documentInfo;
  char text[32];
  EXPECT_EQ(CwrapperGetJobTypeFromJobInfo(&pdev_, sizeof text, text), 1);
  EXPECT_STREQ(text, "") << "unset";
  ASSERT_TRUE(doc.record.SetStringA(kJobType, "SecurePrint"));
  EXPECT_EQ(CwrapperGetJobTypeFromJobInfo(&pdev_, sizeof text, text), 1);
  EXPECT_STREQ(text, "SecurePrint");

  BYTE owner[850] = {};
  std::memcpy(owner + 2, "alice", 5);
  std::memset(owner + 67, 'b', 65);  // a field filled to its end: read within it
  std::memcpy(owner + 588, "accounting", 10);
  EXPECT_EQ(CwrapperSetValueToJobInfo(&pdev_, 849, owner), 0);
  EXPECT_FALSE(doc.record.IsFieldSet(kAttrJOAU));
  EXPECT_EQ(CwrapperSetValueToJobInfo(&pdev_, 850, owner), 1);
  EXPECT_STREQ(doc.record.GetStringA(kAttrJOAU), "alice");
  EXPECT_STREQ(doc.record.GetStringA(kAttrACNA), "accounting");
  EXPECT_LE(std::strlen(doc.record.GetStringA(kAttrJOEP)), 65u);

  WCHAR csdx[1056];
  std::fill(std::begin(csdx), std::end(csdx), u'#');
  EXPECT_EQ(CwrapperMakeCSDX(&pdev_, csdx), 1);
  EXPECT_NE(csdx[0], u'#') << "the host name";
  EXPECT_EQ(csdx[261], u'#') << "no document name: its slot is untouched";

  ASSERT_TRUE(SetByteBlock(doc.Block(kFirstTmbBlock), reinterpret_cast<const BYTE*>("tmb-one"), 7));
  doc.jobValues = {3, 4};
  DWORD first = 0, second = 99;
  EXPECT_EQ(CwrapperGetTMBInfoSize(&pdev_, &first, &second), 1);
  EXPECT_EQ(first, 7u);
  EXPECT_EQ(second, 99u) << "an empty block writes no size";
  BYTE buffer[7] = {};
  TmbTransferRecord transfer{0, buffer, 0, nullptr};
  int values[2] = {};
  EXPECT_EQ(CwrapperFillTMBInfo(&pdev_, &transfer, values), 1);
  EXPECT_EQ(transfer.firstSize, 7u);
  EXPECT_EQ(std::memcmp(buffer, "tmb-one", 7), 0);
  EXPECT_EQ(values[0], 3);
  EXPECT_EQ(values[1], 4);
  BYTE* cover = nullptr;
  EXPECT_EQ(CwrapperTransferSvFaxCoverSheet(&pdev_, &cover), 1);
  EXPECT_EQ(cover, nullptr) << "no cover sheet";
}

}  // namespace
}  // namespace Qvpf
