// The device-configuration tree over the sample model: the font items and
// their substitute index, the unit texts, the title format, and Defaults
// that leaves the CAC settings alone.
#include "dsp_advanced_configuration.h"

#include <gtest/gtest.h>

#include "framework_test_util.h"

namespace Qvpf {
namespace {

// An integer feature that SetUp adds to the sheet; the 8192 used by the memory test lies inside
// its range of 1024 to 65536.
constexpr char kPsMemory[] = R"(
*Feature: UsedPSMemory
{
    *OEMDataType: TEMPORARY
    *InputType: Integer
    *DataType: DWORD
    *DefaultOption: 4096
    *MinValue: 1024
    *MaxValue: 65536
}
)";

// The core driver's helper the memory setting goes to.
class MemoryRecorder : public IPrintCoreUI2 {
 public:
  STDMETHODIMP QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // The recorder lives on the test's stack, so the counts are fixed and Release deletes nothing.
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP SetOptions(POEMUIOBJ, DWORD, PCSTR buffer, DWORD size, PDWORD result) override {
    // Copied by size because the buffer has NULs inside it; a copy from the pointer alone would
    // end at the first one.
    written.emplace_back(buffer, buffer + size);
    *result = SETOPTIONS_RESULT_NO_CONFLICT;
    return S_OK;
  }
  std::vector<std::string> written;
};

class DspAdvancedConfigurationTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    BuildSheet(kPsMemory);
  }
  // The pointers lead into the tab's own item vector, so they hold only until its items change.
  static std::vector<const OPTITEM*> FontItems(CDspAdvancedConfiguration& tab) {
    std::vector<const OPTITEM*> fonts;
    for (const OPTITEM& item : tab.GetItems())
      if (item.UserItemID == CDspAdvancedConfiguration::kFontItem) fonts.push_back(&item);
    return fonts;
  }
};

// Builds the tree first, since BuildTree is what creates the font table the cases write to.
TEST_F(DspAdvancedConfigurationTest, SubstituteIndexByDeviceFont) {
  CDspAdvancedConfiguration tab(&sheet_, data_.get(), "TAB_T008_AdvancedConfiguration", true);
  tab.BuildTree();
  CFontSubstitute* table = tab.FontTable();
  ASSERT_NE(table, nullptr);
  struct Case {
    const char* name;
    std::u16string substitute;  // empty: none set
    LONG index;
  };
  const Case cases[] = {
      {"no substitute", u"", 0},
      {"the first device font", u"Corvus Sans", 1},
      {"the last device font", u"Corvus Mono", 3},
      {"a device font no longer there", u"Gone Device", 0},
      {"the label of no substitution", u"Do Not Substitute", 0},
  };
  for (const Case& c : cases) {
    // Each case overwrites the one before it. An empty substitute is stored as the label of no
    // substitution, so the first and the last case take the same path.
    table->SetSubstitute(u"DejaVu Sans", c.substitute.empty() ? u"Do Not Substitute" : c.substitute);
    EXPECT_EQ(tab.GetSubstituteIndex(u"DejaVu Sans"), c.index) << c.name;
  }
  // A face the table has no entry for ends at 0 too.
  EXPECT_EQ(tab.GetSubstituteIndex(u"No Such Face"), 0);
}

TEST_F(DspAdvancedConfigurationTest, FontItemsOfferTheDeviceFonts) {
  CDspAdvancedConfiguration tab(&sheet_, data_.get(), "TAB_T008_AdvancedConfiguration", true);
  tab.BuildTree();
  const auto fonts = FontItems(tab);
  ASSERT_FALSE(fonts.empty()) << "the machine's TrueType faces";
  const DWORD level = data_->GetLayoutLevel("ND_T008_TrueTypeFontTable");
  for (const OPTITEM* item : fonts) {
    EXPECT_EQ(item->Level, level - 1);
    EXPECT_EQ(item->Sel, 0);
    ASSERT_NE(item->pOptType, nullptr);
    EXPECT_EQ(item->pOptType->Type, 6);
    // The four choices are the label of no substitution and three device fonts, which puts "Corvus
    // Serif" at position 2.
    ASSERT_EQ(item->pOptType->Count, 4);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(item->pOptType->pOptParam[0].pData)),
              u"Do Not Substitute");
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(item->pOptType->pOptParam[2].pData)), u"Corvus Serif");
  }
  // The table's node shows collapsed, its fonts below it.
  const OPTITEM* node = fonts.front() - 1;
  // Stepping back one item from the first font is valid because the vector is contiguous and the
  // fonts are inserted directly after their node.
  EXPECT_TRUE(node->Flags & OPTIF_COLLAPSE);
}

TEST_F(DspAdvancedConfigurationTest, UnitTextsBesideTheNumbers) {
  CDspAdvancedConfiguration tab(&sheet_, data_.get(), "TAB_T008_AdvancedConfiguration", true);
  tab.BuildTree();
  const std::pair<const char*, std::u16string> cases[] = {
      {"UsedPSMemory", u"KB"}, {"JobTimeOut", u"seconds"}, {"WaitTimeOut", u"seconds"}};
  for (const auto& [feature, unit] : cases) {
    // The editor is asked for directly, without searching the tree; the unit is its first
    // parameter. BuildTree must have run, as it loads the texts.
    OPTTYPE* type = tab.CreateValueEditor(feature);
    ASSERT_NE(type, nullptr) << feature;
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(type->pOptParam[0].pData)), unit) << feature;
  }
  EXPECT_EQ(tab.UnitTexts().at("MaxFontSizeAsBitmap"), u"points");
}

// A change of the memory item writes the number shown to the setting.
TEST_F(DspAdvancedConfigurationTest, MemoryItemWritesItsNumber) {
  MemoryRecorder core;
  // The recorder ignores the object handle it is given, so an arbitrary non-null value does.
  data_->SetCoreUiHelper(&core, reinterpret_cast<POEMUIOBJ>(0x1234));
  CDspAdvancedConfiguration tab(&sheet_, data_.get(), "TAB_T008_AdvancedConfiguration", true);
  tab.BuildTree();
  // Node and item are made by hand, so the test does not depend on where the tree places the
  // feature. Both outlive the call to OnSelChanged.
  TreeNode node;
  node.feature = "UsedPSMemory";
  OPTITEM item{};
  item.cbSize = sizeof item;
  item.UserData = reinterpret_cast<ULONG_PTR>(&node);
  item.pOptType = tab.CreateValueEditor("UsedPSMemory");
  item.Sel = 8192;
  CPSUICBPARAM param{};
  param.cbSize = sizeof param;
  param.Reason = CPSUICB_REASON_SEL_CHANGED;
  param.pCurItem = &item;
  tab.OnSelChanged(&param);
  ASSERT_FALSE(core.written.empty());
  // The length is given because the text has NULs inside: nine characters and a NUL for the name,
  // four digits and two closing NULs make 16.
  EXPECT_EQ(core.written.front(), std::string("%PSMemory\0" "8192\0\0", 16));
  // Detaches the recorder before it goes out of scope, so the data manager is not left with a
  // pointer to a dead object.
  data_->SetCoreUiHelper(nullptr, nullptr);
}

TEST_F(DspAdvancedConfigurationTest, DefaultsLeaveTheCacSettings) {
  ASSERT_EQ(data_->SetOption("CACMode", "False"), S_OK);
  ASSERT_EQ(data_->SetOption("CACVisible", "False"), S_OK);
  // The counterpart to the CAC features: its return to "0" shows that the reset really ran.
  ASSERT_EQ(data_->SetOption("JobTimeOut", "77"), S_OK);
  CDspAdvancedConfiguration tab(&sheet_, data_.get(), "TAB_T008_AdvancedConfiguration", true);
  tab.BuildTree();
  tab.FontTable()->SetSubstitute(u"DejaVu Sans", u"Corvus Mono");
  // Saved as well as set, so the reset has to undo the stored table and not just the one in
  // memory.
  tab.FontTable()->Save();
  tab.ResetToDefaults();
  EXPECT_EQ(Current("CACMode"), "False");
  EXPECT_EQ(Current("CACVisible"), "False");
  EXPECT_EQ(Current("JobTimeOut"), "0");
  EXPECT_EQ(tab.GetSubstituteIndex(u"DejaVu Sans"), 0) << "the table is back at its (empty) defaults";
  for (const OPTITEM* item : FontItems(tab)) EXPECT_EQ(item->Sel, 0);
}

// Needs no fixture, since the function depends on neither the sheet nor the model.
TEST(TreeTabTitle, FilledByTheCheckedFormatOnly) {
  const std::u16string printer = u"Corvus";
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"%s Settings", u"Corvus Settings"},
      {u"Settings", u"Settings"},
      {u"%s and %s", u"Corvus and "},   // no second insert is read
      {u"100%% %s", u"100% Corvus"},
      {u"%x %n", u"%x %n"},
  };
  for (const auto& [pattern, title] : cases) EXPECT_EQ(FormatTreeTabTitle(pattern, printer), title);
  // Cut to the buffer without splitting a surrogate pair.
  std::u16string longName(254, u'a');
  // The emoji takes two units, which brings the name to 256. The 255 allowed would end on half of
  // it, so the whole character goes and 254 units remain.
  longName += u"\U0001F600";
  EXPECT_EQ(FormatTreeTabTitle(u"%s", longName), std::u16string(254, u'a'));
}

}  // namespace
}  // namespace Qvpf
