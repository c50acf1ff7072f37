// The query helpers over settings given as tables.
#include "description/query/feature_queries.h"
#include "model/query/option_checks.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "model/datamgr/cdata_mgr.h"
#include "model/testing/model_test_util.h"
#include "model/testing/sample_model.h"
#include "model/testing/table_model_mgr.h"

namespace Qvpf {
namespace {

// The rules' answers for one feature.
class TableDataMgr : public CDataMgr {
 public:
  explicit TableDataMgr(IDeviceModelMgr* manager) : CDataMgr(manager) {}
  bool GetOptionsInfo(int, int, const std::string& feature, CCstOptionsInfo* info) override {
    for (const auto& [key, code] : codes)
      if (key.first == feature) info->Add(key.second, code, "");
    return true;
  }
  std::map<std::pair<std::string, std::string>, int> codes;
};

class QueryTest : public ::testing::Test {
 protected:
  testing::TableModelMgr manager_;
  TableDataMgr data_{&manager_};
};

TEST_F(QueryTest, CurrentOptionQuestions) {
  manager_.options = {{"Duplex", "DuplexLongEdge"}, {"wmName", ""}, {"WarningDisplaying", "Show"}};
  manager_.lists = {{"Duplex", {"None", "DuplexLongEdge"}}, {"Staple", {"None", "One"}}};
  EXPECT_TRUE(IsFeatureCurrentOption(&data_, "Duplex", "DuplexLongEdge"));
  EXPECT_FALSE(IsFeatureCurrentOption(&data_, "Duplex", "duplexlongedge"));
  EXPECT_FALSE(IsFeatureCurrentOption(&data_, "Staple", "None"));  // unread counts as unset
  EXPECT_FALSE(IsWatermarkSelected(&data_));
  manager_.options["wmName"] = "Confidential";
  EXPECT_TRUE(IsWatermarkSelected(&data_));
  EXPECT_TRUE(IsCurrentOptionListed(&data_, "Duplex"));
  manager_.options["Duplex"] = "Booklet";
  EXPECT_FALSE(IsCurrentOptionListed(&data_, "Duplex"));
  EXPECT_FALSE(IsCurrentOptionListed(&data_, "Staple"));
}

TEST_F(QueryTest, HeaderFooterNeedsOneItemOn) {
  const char* items[] = {"HFUserNameToPrint", "HFUserIDToPrint", "HFDocNameToPrint",
                         "HFPageNumberToPrint", "HFDateToPrint", "HFTimeToPrint"};
  for (const char* item : items) manager_.options[item] = "Off";
  EXPECT_FALSE(IsHeaderFooterEnabled(&manager_));
  manager_.options["HFTimeToPrint"] = "On";
  EXPECT_TRUE(IsHeaderFooterEnabled(&manager_));
}

TEST_F(QueryTest, DeviceInfoFeatureBySet) {
  struct {
    const char* set;
    HRESULT hr;
    const char* feature;
  } cases[] = {{"QV", S_OK, "GetTrayInfomation"},
               {"OWT", S_OK, "GetTrayInfomation"},
               {"BV", S_OK, "BiDirectionalCommunication"},
               {"XX", E_FAIL, "kept"},
               {nullptr, E_FAIL, "kept"}};
  for (const auto& c : cases) {
    if (c.set)
      manager_.options["pfsst_FeatureSet"] = c.set;
    else
      manager_.options.erase("pfsst_FeatureSet");
    std::string feature = "kept";
    EXPECT_EQ(GetDeviceInfoFeature(&data_, &feature), c.hr) << (c.set ? c.set : "unread");
    EXPECT_EQ(feature, c.feature);
  }
}

TEST_F(QueryTest, OptionPairsFromTheRenderSide) {
  struct {
    std::string bytes;
    std::vector<std::string> written;
  } cases[] = {
      {std::string("Duplex\0None\0Staple\0One\0", 23), {"Duplex=None", "Staple=One"}},
      // An empty feature name ends the walk even with bytes left.
      {std::string("Duplex\0None\0\0Staple\0One\0", 24), {"Duplex=None"}},
      // A pair cut by the end of the buffer is not set.
      {std::string("Duplex\0None\0Staple\0On", 21), {"Duplex=None"}},
      {std::string("Duplex\0", 7), {}},
      {std::string(), {}},
  };
  for (const auto& c : cases) {
    manager_.written.clear();
    ApplyOptionPairs(&data_, static_cast<DWORD>(c.bytes.size()), c.bytes.data());
    EXPECT_EQ(manager_.written, c.written) << c.bytes.size();
  }
}

TEST_F(QueryTest, ForbiddenOptionsHaveCodeFive) {
  data_.codes = {{{"Staple", "One"}, 5}, {{"Staple", "Two"}, 6}};
  manager_.options["Staple"] = "One";
  EXPECT_TRUE(IsOptionForbidden(&data_, "Staple", "One"));
  EXPECT_FALSE(IsOptionForbidden(&data_, "Staple", "Two"));
  EXPECT_FALSE(IsOptionForbidden(&data_, "Staple", "None"));
  EXPECT_TRUE(IsCurrentOptionForbidden(&data_, "Staple"));
  EXPECT_FALSE(IsCurrentOptionForbidden(&data_, "Punch"));
}

TEST_F(QueryTest, ApplicationPrefixesInDescriptionOrder) {
  manager_.options["RemoveAppNamefromDocName"] = "On";
  manager_.lists["ExePrefixInfo"] = {"Word", "Broken", "Excel"};
  manager_.attributes = {{{"ExePrefixInfo/Word", "*Description:"}, {"Microsoft Word - "}},
                         {{"ExePrefixInfo/Excel", "*Description:"}, {"Microsoft Excel - "}}};
  struct {
    std::u16string name, expected;
  } cases[] = {
      {u"Microsoft Word - report.docx", u"report.docx"},
      {u"Microsoft Excel - Microsoft Word - x", u"Microsoft Word - x"},  // first matching prefix only
      {u"Copy of Microsoft Word - x", u"Copy of Microsoft Word - x"},    // a prefix further in stays
      {u"microsoft word - x", u"microsoft word - x"},                    // case-sensitive
  };
  for (const auto& c : cases) {
    std::u16string name = c.name;
    RemoveAppNameFromDocName(&manager_, &name);
    EXPECT_EQ(name, c.expected);
  }
  manager_.options["RemoveAppNamefromDocName"] = "Off";
  std::u16string name = u"Microsoft Word - report.docx";
  RemoveAppNameFromDocName(&manager_, &name);
  EXPECT_EQ(name, u"Microsoft Word - report.docx");
}

TEST(ModelIdTest, LowBitsClearedAndGroupMembership) {
  struct {
    const char* line;
    WORD id;
    bool inGroup;
  } cases[] = {{"*ModelID: 0x7B5\n", 0x7B0, true}, {"*ModelID: 0x7E0\n", 0x7E0, false},
               {"*ModelID: 2064\n", 0x810, true},  {"*ModelID: 0xZZ\n", 0, false},
               {"*Other: 1\n", 0, false}};
  for (const auto& c : cases) {
    velwin::testing::TempRoot root;
    auto description = testing::DescribeText(c.line);
    EXPECT_EQ(GetModelId(description.get()), c.id) << c.line;
    EXPECT_EQ(IsDeviceTypeInGroup(GetModelId(description.get())), c.inGroup) << c.line;
  }
}

// A customized sample locks Duplex to DuplexLongEdge; the extra rule refuses
// colour while printing on both sides.
const char kColorNeedsSimplex[] =
    "*ConstraintsArray: ColorNeedsSimplex\n{\n"
    "    *Constraint: LIST(Duplex.DuplexLongEdge, CHANGE, OutputColor.Gray, CST_MEDIA_DUPLEX)\n"
    "    *Constraint: LIST(OutputColor.Color, NOTALLOW, NONE, CST_MEDIA_DUPLEX)\n}\n";

class CustomizedSelectionTest : public testing::SampleModelTest {};

TEST_F(CustomizedSelectionTest, LockedFeaturesStayWhereTheyAreLocked) {
  struct {
    const char* feature;
    const char* option;
    bool customized, allowed;
  } cases[] = {
      {"Duplex", "None", false, true},             // not customized: anything goes
      {"Duplex", "DuplexLongEdge", true, true},    // the current option, locked
      {"Duplex", "None", true, false},             // away from the lock
      {"OutputColor", "Color", true, false},       // refused because of the locked duplex
      {"OutputColor", "Gray", true, true},         // touches no lock
      // Its rule would turn duplex off: only a solution that sets a locked
      // feature to its locked option counts here; the lock rules refuse this
      // change when it is applied.
      {"MediaType", "Transparency", true, true},
  };
  for (const auto& c : cases) {
    Build(c.customized, kColorNeedsSimplex);
    if (c.customized) {
      ASSERT_EQ(Get("Duplex"), "DuplexLongEdge");
    }
    EXPECT_EQ(CanSelectOptionUnderCustomization(data_.get(), c.feature, c.option), c.allowed)
        << c.feature << "=" << c.option << (c.customized ? " customized" : "");
  }
  // The last change is indeed refused when a user makes it.
  EXPECT_FALSE(data_->ApplyOptionSilently("MediaType", "Transparency", handler_.get()));
  EXPECT_EQ(Get("Duplex"), "DuplexLongEdge");
}

class ResetGroupTest : public testing::SampleModelTest {
 protected:
  std::string Default(const char* feature) {
    std::vector<std::string> values;
    return mgr_->GetFeatureAttribute(feature, "DefaultOption", &values) == S_OK ? values.at(0) : "<none>";
  }
};

TEST_F(ResetGroupTest, EveryFeatureOfTheGroupAndItsItemsGoesBack) {
  // The basic tab shows media type and colour inside its groups; the
  // finishing tab is not touched.
  Set("MediaType", "Transparency");
  Set("OutputColor", "Color");
  Set("Finisher", "BFinisher");
  Set("StapleInMenu", "Staple1");
  ASSERT_NE(Get("MediaType"), Default("MediaType"));
  ASSERT_NE(Get("OutputColor"), Default("OutputColor"));
  EXPECT_TRUE(ResetFeaturesToDefault(data_.get(), "TAB_T013_Basic"));
  EXPECT_EQ(Get("MediaType"), Default("MediaType"));
  EXPECT_EQ(Get("OutputColor"), Default("OutputColor"));
  EXPECT_EQ(Get("StapleInMenu"), "Staple1");
  // A name that is no layout item changes nothing and does not throw.
  Set("MediaType", "Transparency");
  EXPECT_TRUE(ResetFeaturesToDefault(data_.get(), "TAB_Nowhere"));
  EXPECT_EQ(Get("MediaType"), "Transparency");
  EXPECT_TRUE(ResetFeaturesToDefault(data_.get(), "TAB_T016_TrayOutput"));
  EXPECT_EQ(Get("StapleInMenu"), Default("StapleInMenu"));
}

}  // namespace
}  // namespace Qvpf
