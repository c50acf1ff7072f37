// The layout handler over small descriptions and over the sample model:
// the index and its types and levels, child lists in both orders, features
// behind switches, resource references, the property sheets' hierarchy,
// and the errors for unknown names and attributes.
#include "description/layout/layout_handler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <stdexcept>

#include "model/manager/device_model_mgr.h"
#include "model/testing/model_test_util.h"

namespace Qvpf {
namespace {

using Names = std::vector<std::string>;

// A manager that only knows current options, set by the test.
class OptionsOnly : public CDeviceModelMgr {
 public:
  // Feature name to current option. Tests change it between calls on one handler, so a changed
  // answer shows that the manager is asked afresh.
  std::map<std::string, std::string> current;
  // An unset feature fails with E_FAIL and leaves *out alone. Tests use this to stand for a
  // feature without a current option.
  HRESULT GetOption(const std::string& feature, std::string* out) override {
    auto it = current.find(feature);
    if (it == current.end()) return E_FAIL;
    *out = it->second;
    return S_OK;
  }
};

// The handler is given raw pointers to the description and the manager, so both must outlive it.
// Members are destroyed in reverse order, which takes handler_ down first.
class LayoutTest : public velwin::testing::SysRootTest {
 protected:
  // Replaces the fixture's description and handler, so a reference returned by an earlier Load is
  // dead after the next one. Init is checked with EXPECT_TRUE because gtest's ASSERT macros need a
  // function returning void.
  CLayoutHandler& Load(const std::string& text) {
    description_ = testing::DescribeText(text);
    handler_ = std::make_unique<CLayoutHandler>();
    EXPECT_TRUE(handler_->Init(description_.get(), &manager_));
    return *handler_;
  }
  // The sample model's description with its layouts.
  CLayoutHandler& LoadSample() {
    // The sample files have to be in place before the tree opens them by path. The second file is
    // added to the same tree before compiling, so one image covers both.
    testing::CopySampleFiles();
    CDxdTree tree(u"C:\\m\\corvus.dxd");
    tree.AddFile(u"C:\\m\\corvus.dxdt");
    description_ = std::make_unique<CDeviceDescription_PlugIn_bin>(CompileDxdImage(tree));
    handler_ = std::make_unique<CLayoutHandler>();
    EXPECT_TRUE(handler_->Init(description_.get(), &manager_));
    return *handler_;
  }
  // With order false the children come grouped by keyword in the order of the layout table; with
  // true they come as written in the description. The call itself must succeed, even for an item
  // without children.
  Names Layout(const std::string& name, bool order) {
    Names out;
    EXPECT_TRUE(handler_->EnumLayout(name, &out, order));
    return out;
  }
  std::string Feature(const std::string& name) {
    std::string out;
    return handler_->GetFeature(name, &out) ? out : "<none>";
  }

  OptionsOnly manager_;
  std::unique_ptr<CDeviceDescription_PlugIn_bin> description_;
  std::unique_ptr<CLayoutHandler> handler_;
};

// ---- The sample model ----

TEST_F(LayoutTest, SampleTabsTypesAndLevels) {
  CLayoutHandler& h = LoadSample();
  struct Case {
    const char* name;
    DWORD type;
    DWORD level;
  };
  // The level is the nesting depth, not a property of the keyword alone: the radio group sits in a
  // tab at level 2, and its Auto button sits one deeper, at level 3.
  for (const Case& c : {Case{"TAB_T013_Basic", 1, 1}, Case{"DLG_D002_SecurePrint", 2, 1}, Case{"TXT_T013_PaperGroup", 6, 2},
                        Case{"CMB_T013_PaperSize", 9, 2}, Case{"RBN_T013_OutputColor", 15, 2}, Case{"RBN_T013_OutputColor_Auto", 17, 3},
                        Case{"CMB_T013_Duplex", 10, 2}, Case{"BTN_T013_SecurePrint", 14, 2}, Case{"EDT_D002_SecurePrintUserID", 12, 2},
                        Case{"CHK_T001_HardDisk", 18, 2}}) {
    EXPECT_EQ(h.GetLayoutTypeID(c.name), c.type) << c.name;
    EXPECT_EQ(h.GetLayoutLevel(c.name), c.level) << c.name;
  }
}

TEST_F(LayoutTest, SampleChildrenInTableAndDescriptionOrder) {
  LoadSample();
  // Table order is not the order of the type numbers: the radio group of type 15 comes before the
  // text of type 6 and the combo box of type 9.
  EXPECT_EQ(Layout("TAB_T013_Basic", false),
            (Names{"RBN_T013_OutputColor", "TXT_T013_PaperGroup", "TXT_T013_PaperSizeZoomInfo", "CMB_T013_PaperSize",
                   "CMB_T013_MediaType", "CMB_T013_InputBin", "CMB_T013_OutputPaperSize", "CMB_T013_JobType",
                   "CMB_T013_SelectFavoriteName", "CMB_T013_Duplex", "CMB_T013_DualColorHue", "CMB_T013_Booklet",
                   "EDT_T013_SpecifyZoomValue", "BTN_T013_SecurePrint", "BTN_T013_AdvancedTraySelection",
                   "BTN_T013_EdgeErase", "BTN_T013_OpenPosterBooklet", "BTN_T013_Defaults", "CHK_T013_ApplicationZoom",
                   "SPN_T013_Copies", "BMP_T013_Preview", "CLI_T013_BOOKLET"}));
  // The same names as above, now in the order in which the tab's block lists them, so keywords
  // mix: the radio group stands between two combo boxes.
  EXPECT_EQ(Layout("TAB_T013_Basic", true),
            (Names{"TXT_T013_PaperGroup", "CMB_T013_PaperSize", "CMB_T013_MediaType", "CMB_T013_InputBin",
                   "CMB_T013_OutputPaperSize", "RBN_T013_OutputColor", "CMB_T013_Duplex", "CMB_T013_JobType",
                   "BTN_T013_SecurePrint", "BTN_T013_AdvancedTraySelection", "BTN_T013_EdgeErase", "BMP_T013_Preview", "CMB_T013_SelectFavoriteName",
                   "CMB_T013_DualColorHue", "CMB_T013_Booklet", "CLI_T013_BOOKLET", "SPN_T013_Copies", "CHK_T013_ApplicationZoom",
                   "EDT_T013_SpecifyZoomValue", "TXT_T013_PaperSizeZoomInfo", "BTN_T013_OpenPosterBooklet",
                   "BTN_T013_Defaults"}));
  EXPECT_EQ(Layout("RBN_T013_OutputColor", true),
            (Names{"RBN_T013_OutputColor_Auto", "RBN_T013_OutputColor_Gray", "RBN_T013_OutputColor_Color"}));
  // A combo box has no layout entries below it. That is an empty list and a successful call, since
  // Layout() also expects true.
  EXPECT_EQ(Layout("CMB_T013_PaperSize", true), Names{});
  // The dialog that a push button opens is a level-1 item of its own.
  EXPECT_EQ(Layout("BTN_T013_SecurePrint", false), Names{});
}

TEST_F(LayoutTest, SampleFeaturesFollowTheCurrentDuplexOption) {
  CLayoutHandler& h = LoadSample();
  EXPECT_EQ(Feature("CMB_T013_PaperSize"), "PaperSize");
  EXPECT_EQ(Feature("TXT_T013_PaperGroup"), "PaperGroupTitle");
  // The feature belongs to the radio group. A button without an entry of its own does not inherit
  // it from its parent.
  EXPECT_EQ(Feature("RBN_T013_OutputColor_Auto"), "<none>");
  // The preview's feature sits behind a switch on Duplex. "None" picks a case that names
  // OutputColor; the long edge option has no case of its own and falls to the default.
  manager_.current["Duplex"] = "None";
  EXPECT_EQ(Feature("BMP_T013_Preview"), "OutputColor");
  manager_.current["Duplex"] = "DuplexLongEdge";
  EXPECT_EQ(Feature("BMP_T013_Preview"), "Duplex");  // the default branch
  manager_.current.clear();
  EXPECT_EQ(Feature("BMP_T013_Preview"), "<none>");  // no current option: no branch
  Names all;
  // GetFeatures asks for no current option, so it still answers after the clear above. It gathers
  // the features of both branches and returns them sorted.
  EXPECT_TRUE(h.GetFeatures("BMP_T013_Preview", &all));
  EXPECT_EQ(all, (Names{"Duplex", "OutputColor"}));
}

TEST_F(LayoutTest, SampleTitlesResolveToTheStringLibrary) {
  CLayoutHandler& h = LoadSample();
  std::u16string module;
  UINT id = 0;
  // The title is a reference of the form RESDLL.option.number. The option leads to the file name
  // of the library, the number becomes the id.
  ASSERT_TRUE(h.GetResource("TAB_T013_Basic", "Title", &module, &id));
  EXPECT_EQ(module, u"velcorvusstr.dll");
  EXPECT_EQ(id, 3000u);
  // The attribute "Name" is read from the keyword *rcNameID:, not from *Name:, which holds the
  // library's file name in the RESDLL feature.
  ASSERT_TRUE(h.GetResource("TXT_T013_PaperGroup", "Name", &module, &id));
  EXPECT_EQ(id, 3010u);
  // A control's title is its label on the page, in the layout library.
  ASSERT_TRUE(h.GetResource("CMB_T013_PaperSize", "Title", &module, &id));
  EXPECT_EQ(module, u"velcorvuslay.dll");
  EXPECT_EQ(id, 1112u);
  // The button has no usable title. The id still holds 1112 from the call before, so the 0 below
  // shows that it is reset on failure too.
  EXPECT_FALSE(h.GetResource("BTN_T013_SecurePrint", "Title", &module, &id));
  EXPECT_EQ(id, 0u);

  Names modules;
  // The libraries come from the options of the RESDLL feature and are returned sorted, whatever
  // their order in the description.
  ASSERT_TRUE(h.GetResourceModules(&modules));
  EXPECT_EQ(modules, (Names{"velcorvuslay.dll", "velcorvusstr.dll"}));
  std::u16string dlls;
  ASSERT_TRUE(h.GetDefaultResourceDlls("Layout", &dlls));
  EXPECT_EQ(dlls, u"velcorvuslay.dll");
}

TEST_F(LayoutTest, SamplePropertySheets) {
  CLayoutHandler& h = LoadSample();
  Names tabs, tops, below, all;
  // EnumTabs gives the tabs directly in the sheet's block, in description order.
  // TAB_T017_ImageSettings is missing here because it lies below another tab.
  ASSERT_TRUE(h.EnumTabs("DOCPROP", &tabs));
  EXPECT_EQ(tabs, (Names{"TAB_T013_Basic", "TAB_T003_PaperOutput", "TAB_T016_TrayOutput", "TAB_T006_LayoutWatermark",
                          "TAB_T014_WatermarkForm", "TAB_T010_SpecialPages", "TAB_T005_Graphics", "TAB_T018_PerfectBinding",
                          "TAB_T007_Advanced", "TAB_T009_Color", "TAB_T011_ColorAdjustment"}));
  // EnumTopLevels walks the whole sheet, so dialogs, property pages and nested tabs such as
  // TAB_T017_ImageSettings appear as well. The result is sorted, with each name once.
  ASSERT_TRUE(h.EnumTopLevels("DOCPROP", &tops));
  EXPECT_EQ(tops, (Names{"CTAB_C002_ProFileSettings", "CTAB_C004_EdgeErase", "CTAB_C006_PrintPosition",
                         "CTAB_C008_BodyFinishingSettings",
                         "CTAB_C010_PerfectBindingSummary", "CTAB_C011_FinishingSizeShift",
                         "CTAB_C012_ImagePositionShift", "CTAB_C013_TrimAngleShift", "CTAB_C014_TrimPositionShift",
                         "CTAB_C015_CoverPositionShift", "DLG_D002_SecurePrint", "DLG_D003_SamplePrint",
                         "DLG_D021_ColorSettings", "DLG_D022_ColorCorrection", "DLG_D023_ColorBalance",
                         "DLG_D024_PrintPosition", "DLG_D043_SpecifyPage", "DLG_D044_SpecifyCollate",
                         "DLG_D046_TabMarginShift", "DLG_D047_CreateBackgroundForm", "DLG_D049_ImageSettings",
                         "DLG_D053_FormOverlay", "DLG_D054_FontSettings", "DLG_D064_PerfectBindingSettings",
                         "DLG_D066_AdvancedTraySelection", "DLG_D076_ImageSettings", "DLG_D078_CreepSettings",
                         "DLG_D091_Feedmap", "DLG_D092_PrivateMailBox", "DLG_D093_PublicMailBox",
                         "DLG_D095_EdgeErase", "TAB_T003_PaperOutput", "TAB_T005_Graphics",
                         "TAB_T006_LayoutWatermark", "TAB_T007_Advanced", "TAB_T009_Color", "TAB_T010_SpecialPages",
                         "TAB_T011_ColorAdjustment", "TAB_T013_Basic", "TAB_T014_WatermarkForm",
                         "TAB_T016_TrayOutput", "TAB_T017_ImageSettings", "TAB_T018_PerfectBinding"}));
  // The listing runs depth first and leaves out the name it starts from.
  ASSERT_TRUE(h.EnumHierarchy("TAB_T013_Basic", &below, false));
  EXPECT_EQ(below, (Names{"DLG_D002_SecurePrint", "DLG_D047_CreateBackgroundForm", "DLG_D003_SamplePrint",
                        "DLG_D092_PrivateMailBox", "DLG_D093_PublicMailBox", "DLG_D066_AdvancedTraySelection",
                        "DLG_D095_EdgeErase", "CTAB_C004_EdgeErase", "CTAB_C006_PrintPosition"}));
  // "Root" stands above both sheets. The 43 names of DOCPROP come first, then the 6 of DEVPROP,
  // starting at TAB_T001_Configuration.
  ASSERT_TRUE(h.EnumHierarchy("Root", &all, false));
  EXPECT_EQ(all, (Names{"TAB_T013_Basic", "DLG_D002_SecurePrint", "DLG_D047_CreateBackgroundForm",
                        "DLG_D003_SamplePrint", "DLG_D092_PrivateMailBox", "DLG_D093_PublicMailBox",
                        "DLG_D066_AdvancedTraySelection", "DLG_D095_EdgeErase", "CTAB_C004_EdgeErase",
                        "CTAB_C006_PrintPosition", "TAB_T003_PaperOutput", "TAB_T016_TrayOutput", "DLG_D091_Feedmap",
                        "TAB_T006_LayoutWatermark", "DLG_D076_ImageSettings", "TAB_T017_ImageSettings",
                        "TAB_T014_WatermarkForm", "DLG_D053_FormOverlay", "TAB_T010_SpecialPages",
                        "TAB_T005_Graphics", "DLG_D024_PrintPosition", "DLG_D054_FontSettings",
                        "TAB_T018_PerfectBinding", "DLG_D078_CreepSettings", "DLG_D046_TabMarginShift",
                        "DLG_D064_PerfectBindingSettings", "CTAB_C008_BodyFinishingSettings",
                        "CTAB_C010_PerfectBindingSummary", "CTAB_C011_FinishingSizeShift",
                        "CTAB_C012_ImagePositionShift", "CTAB_C013_TrimAngleShift", "CTAB_C014_TrimPositionShift",
                        "CTAB_C015_CoverPositionShift", "TAB_T007_Advanced", "DLG_D043_SpecifyPage",
                        "DLG_D044_SpecifyCollate", "TAB_T009_Color", "DLG_D022_ColorCorrection",
                        "TAB_T011_ColorAdjustment", "DLG_D023_ColorBalance", "DLG_D049_ImageSettings",
                        "DLG_D021_ColorSettings", "CTAB_C002_ProFileSettings", "TAB_T001_Configuration",
                        "DLG_D001_Accounting", "DLG_D094_CACPassword", "DLG_D032_InstallableOptions",
                        "DLG_D038_BiDirectionalSetup", "TAB_T008_AdvancedConfiguration"}));
  const std::list<LayoutHierarchyItem>& records = h.Hierarchy();
  // One record for each name listed above, 43 + 6 = 49. A name held by two parents would have a
  // record for each of them.
  ASSERT_EQ(records.size(), 49u);
  // The last record is a tab directly on the device sheet: its parent is "Root", and kind 2 marks
  // DEVPROP, where kind 1 marks DOCPROP.
  EXPECT_EQ(records.back().parent, "Root");
  EXPECT_EQ(records.back().kind, 2u);
  // Emptied first, so that the comparison sees the DEVPROP tabs alone.
  tabs.clear();
  ASSERT_TRUE(h.EnumTabs("DEVPROP", &tabs));
  EXPECT_EQ(tabs, (Names{"TAB_T001_Configuration", "TAB_T008_AdvancedConfiguration"}));
}

// The real manager over the sample, under a core model held in memory: a
// change of Duplex through the manager moves the preview to another feature.
TEST_F(LayoutTest, SampleSwitchFollowsTheManagersSettings) {
  // The factory is shared by the whole process. The destructor puts the old one back even when a
  // failing ASSERT leaves the test early, so later tests do not get the fake model.
  struct Restore {
    CoreModelFactory saved = GetCoreModelFactory();
    ~Restore() { GetCoreModelFactory() = saved; }
  } restore;
  // The core model has its own option names, such as VERTICAL, while the description and the calls
  // below say DuplexLongEdge. The test therefore also runs through the manager's translation
  // between the two.
  GetCoreModelFactory().makeGpd = [](IPrintCoreHelperUni*) -> CDeviceModel* {
    auto* core = new testing::FakeCoreModel;
    core->Add("PaperSize", {"A4", "A5", "LETTER"});
    core->Add("Duplex", {"NONE", "VERTICAL", "HORIZONTAL"});
    core->Add("InputBin", {"AUTO", "UPPER"});
    return core;
  };
  LoadSample();
  // The fake factory ignores its argument, so the address of a plain int is enough to fill the
  // helper pointer.
  int helper = 0;
  DEVMODEW dm{};
  dm.dmSize = sizeof(DEVMODEW);
  CDeviceModelMgr manager;
  // The manager gets its description, devmode and helper before Initialize, and the handler is
  // bound to it only once that has succeeded.
  manager.SetDescription(description_.get());
  manager.SetPublicDevmode(&dm);
  manager.SetUniHelper(reinterpret_cast<IPrintCoreHelperUni*>(&helper));
  ASSERT_EQ(manager.Initialize(1), S_OK);

  // A handler of its own, because the fixture's handler_ is bound to manager_, which knows nothing
  // of the core model.
  CLayoutHandler handler;
  ASSERT_TRUE(handler.Init(description_.get(), &manager));
  std::string feature;
  ASSERT_TRUE(handler.GetFeature("BMP_T013_Preview", &feature));
  EXPECT_EQ(feature, "OutputColor");  // Duplex starts at None
  // The handler is not initialized again after the change. It asks the manager during each
  // GetFeature call, so the new option takes effect at once.
  ASSERT_EQ(manager.SetOption("Duplex", "DuplexLongEdge"), S_OK);
  ASSERT_TRUE(handler.GetFeature("BMP_T013_Preview", &feature));
  EXPECT_EQ(feature, "Duplex");
}

// ---- Small descriptions ----

// The reader keeps one entry per keyword and name in a block (a later
// block replaces an earlier one); names still repeat across keywords and
// blocks.
TEST_F(LayoutTest, FirstItemOfANameWins) {
  // X is written as a property sheet first and as a dialog second. An index filled in text order
  // would answer "sheet", so the test tells table order from text order.
  CLayoutHandler& h = Load(
      "*PropSheet: X\n{\n*Title: sheet\n}\n*Dialog: X\n{\n*Title: dialog\n}\n"
      "*Tab: Shared\n{\n*ComboBox: Shared\n{\n*Feature: F\n}\n*ComboBox: Inner\n{\n*Feature: G\n}\n}\n"
      // One group name under two tabs: the second group is not indexed,
      // yet its control is, and stays answerable.
      "*Tab: T1\n{\n*RadioButtons: G\n{\n*RadioButton: R1\n}\n}\n"
      "*Tab: T2\n{\n*RadioButtons: G\n{\n*RadioButton: R2\n}\n}\n");
  std::string title;
  h.GetLayoutAttrID(&title, "*Title:", "X");
  EXPECT_EQ(title, "dialog");  // "*Dialog:" comes before "*PropSheet:" in the table
  EXPECT_EQ(h.GetLayoutTypeID("X"), 2u);
  // The tab and the combo box inside it share a name, and the tab wins with type 1. The box named
  // Inner is still indexed below it, at level 2.
  EXPECT_EQ(h.GetLayoutTypeID("Shared"), 1u);
  EXPECT_EQ(h.GetLayoutLevel("Inner"), 2u);
  EXPECT_EQ(h.GetLayoutLevel("R1"), 3u);
  // R2 counts its real parents, T2 and the second group, although that group cannot be reached by
  // its name.
  EXPECT_EQ(h.GetLayoutLevel("R2"), 3u);
  EXPECT_EQ(h.GetLayoutTypeID("R2"), 17u);
  // The children of T2 are read from its own block, so G is listed there even though the index
  // entry for G belongs to T1.
  EXPECT_EQ(Layout("T2", false), Names{"G"});
  EXPECT_EQ(Layout("G", false), Names{"R1"});  // the indexed group's
}

TEST_F(LayoutTest, NestingOfGroupsMenusAndTrees) {
  // Menus may hold menus, so one keyword occurs at several levels. The tree goes deepest: T is 1,
  // TV 2, ND 3, SN 4 and CK_Deep 5.
  CLayoutHandler& h = Load(
      "*Menu: MN_Top\n{\n*MenuItem: MI_A\n*Menu: MN_Sub\n{\n*MenuItem: MI_B\n*MenuSeparator: MS\n}\n}\n"
      "*Tab: T\n{\n*Tree: TV\n{\n*Node: ND\n{\n*SubNode: SN\n{\n*CheckBox: CK_Deep\n}\n}\n}\n}\n");
  struct Case {
    const char* name;
    DWORD type;
    DWORD level;
  };
  for (const Case& c : {Case{"MN_Top", 26, 1}, Case{"MI_A", 27, 2}, Case{"MN_Sub", 26, 2}, Case{"MI_B", 27, 3},
                        Case{"MS", 28, 3}, Case{"TV", 29, 2}, Case{"ND", 30, 3}, Case{"SN", 31, 4},
                        Case{"CK_Deep", 18, 5}}) {
    EXPECT_EQ(h.GetLayoutTypeID(c.name), c.type) << c.name;
    EXPECT_EQ(h.GetLayoutLevel(c.name), c.level) << c.name;
  }
  // The table has "*Menu:" before "*MenuItem:", which puts MN_Sub first although the text names
  // MI_A before it.
  EXPECT_EQ(Layout("MN_Top", false), (Names{"MN_Sub", "MI_A"}));
  EXPECT_EQ(Layout("MN_Top", true), (Names{"MI_A", "MN_Sub"}));
}

// In description order every entry of the item counts whose value is the
// name of one of its layout entries, whatever its keyword; other values
// and keywords without "*" do not.
TEST_F(LayoutTest, DescriptionOrderKeepsEntriesThatCarryLayoutNames) {
  // ST_A is the value of both a *Feature: and a *StaticText: entry, and GRP of a group and a
  // *HelpTopic: entry. No layout entry is named Other.
  Load("*Tab: T\n{\n*StaticText: ST_B\n{\n}\n*Feature: ST_A\n*StaticTextWithGroup: GRP\n"
       "*StaticText: ST_A\n{\n}\n*HelpTopic: GRP\n*HelpTopic2: Other\n}\n");
  // Table order takes layout keywords alone, so each name comes once. Description order below
  // yields ST_A first through *Feature: and later through its own entry, and GRP a second time
  // through *HelpTopic:.
  EXPECT_EQ(Layout("T", false), (Names{"GRP", "ST_B", "ST_A"}));
  EXPECT_EQ(Layout("T", true), (Names{"ST_B", "ST_A", "GRP", "ST_A", "GRP"}));
}

TEST_F(LayoutTest, SwitchesAttributesAndFeatureLists) {
  // Plain has direct entries, Nested has a switch inside a case, NoDefault has two switches in a
  // row, and Unknown switches on a feature the manager does not know.
  CLayoutHandler& h = Load(
      "*Tab: T\n{\n"
      "*ComboBox: Plain\n{\n*Feature: PaperSize\n*Feature: Other\n*HelpTopic: 12\n}\n"
      "*ComboBox: Nested\n{\n*Switch: Duplex\n{\n*Case: None\n{\n*Switch: Color\n{\n*Case: Mono\n{\n"
      "*Feature: Gray\n}\n}\n}\n*Case: Long\n{\n*Feature: Binding\n*HelpTopic: 44\n}\n}\n}\n"
      "*ComboBox: NoDefault\n{\n*Switch: Duplex\n{\n*Case: Long\n{\n*Feature: B\n}\n}\n"
      "*Switch: Color\n{\n*Case: Other\n{\n*Feature: Z\n}\n*Default:\n{\n*Feature: A\n}\n}\n}\n"
      "*ComboBox: Unknown\n{\n*Switch: NoSuchFeature\n{\n*Default:\n{\n*Feature: X\n}\n}\n}\n"
      "}\n");
  manager_.current = {{"Duplex", "None"}, {"Color", "Mono"}};
  // Two *Feature: entries stand in the block; the first one is the answer.
  EXPECT_EQ(Feature("Plain"), "PaperSize");
  // Duplex is None, which leads to the inner switch; Color is Mono there, which leads to Gray.
  EXPECT_EQ(Feature("Nested"), "Gray");
  EXPECT_EQ(Feature("NoDefault"), "A");  // the first switch selects nothing, the second its first default
  // The switch has a default, but the manager has no option for NoSuchFeature. The default serves
  // an option without a case, not a failed question to the manager.
  EXPECT_EQ(Feature("Unknown"), "<none>");
  // Preset to show that the output is overwritten when nothing is found. With Duplex at None the
  // chosen branch holds no *HelpTopic:.
  std::string help = "stale";
  h.GetLayoutAttrID(&help, "*HelpTopic:", "Nested");
  EXPECT_EQ(help, "");
  manager_.current["Duplex"] = "Long";
  h.GetLayoutAttrID(&help, "*HelpTopic:", "Nested");
  EXPECT_EQ(help, "44");
  // An unknown keyword gives an empty text here, whereas GetResource throws for an attribute it
  // does not know.
  h.GetLayoutAttrID(&help, "*NoSuch:", "Plain");
  EXPECT_EQ(help, "");

  struct Case {
    const char* name;
    bool found;
    Names features;
  };
  // The lists cover all branches, whatever the current options, and are sorted, so Other comes
  // before PaperSize. T returns false because the features of its child controls are not its own.
  for (const Case& c : {Case{"Plain", true, {"Other", "PaperSize"}}, Case{"Nested", true, {"Binding", "Gray"}},
                        Case{"NoDefault", true, {"A", "B", "Z"}}, Case{"Unknown", true, {"X"}},
                        Case{"T", false, {}}}) {
    Names out;
    EXPECT_EQ(h.GetFeatures(c.name, &out), c.found) << c.name;
    EXPECT_EQ(out, c.features) << c.name;
  }
}

TEST_F(LayoutTest, ResourceReferences) {
  // The option NoName has no library, and Str and Again name the same one. The references in T and
  // U each stop at a different step of the resolution.
  CLayoutHandler& h = Load(
      "*Feature: RESDLL\n{\n*Option: Str\n{\n*Name: \"str.dll\"\n}\n*Option: NoName\n"
      "*Option: Lay\n{\n*Name: \"lay.dll\"\n}\n*Option: Again\n{\n*Name: \"str.dll\"\n}\n}\n"
      "*Tab: T\n{\n*Resource: RESDLL.Str.42\n*Title: RESDLL.NoName.7\n*rcNameID: RESDLL.Missing.1\n"
      "*SubResource: RESDLL.Str\n*FavoriteName: RESDLL.Str.x\n}\n"
      "*Tab: U\n{\n*Title: 99\n*Resource: \"see RESDLL.Lay.5\"\n}\n");
  struct Case {
    const char* name;
    const char* attribute;
    bool ok;
    std::u16string module;
    UINT id;
  };
  // NoName still succeeds, with its number and an empty module. RESDLL.Str.x fails at the number,
  // after the module was already filled in, so str.dll stays beside the id 0.
  for (const Case& c : {Case{"T", "Resource", true, u"str.dll", 42}, Case{"T", "Title", true, u"", 7},
                        Case{"T", "Name", false, u"", 0}, Case{"T", "SubResource", false, u"", 0},
                        Case{"T", "FavoriteName", false, u"str.dll", 0}, Case{"U", "Title", false, u"", 0},
                        Case{"U", "Resource", true, u"lay.dll", 5},
                        // Without the keyword nothing is looked up.
                        Case{"U", "Name", false, u"stale", 0}}) {
    // Both outputs start with leftovers to show what is reset: the id in each case, the module
    // only when the item has the keyword.
    std::u16string module = u"stale";
    UINT id = 1234;
    EXPECT_EQ(h.GetResource(c.name, c.attribute, &module, &id), c.ok) << c.name << " " << c.attribute;
    EXPECT_EQ(id, c.id) << c.name << " " << c.attribute;
    EXPECT_EQ(module, c.module) << c.name << " " << c.attribute;
  }
  Names modules;
  ASSERT_TRUE(h.GetResourceModules(&modules));
  // str.dll is named by two options but listed once, and the option without a name adds nothing.
  EXPECT_EQ(modules, (Names{"lay.dll", "str.dll"}));

  // This Load destroys the handler behind h, so h must not be used from here on. Without a RESDLL
  // feature the answer is false, not an empty success.
  CLayoutHandler& none = Load("*Tab: T\n");
  modules.clear();
  EXPECT_FALSE(none.GetResourceModules(&modules));
}

TEST_F(LayoutTest, HierarchyOfBothSheets) {
  // DEVPROP is written first, yet the records below start with DOCPROP. The combo box is not a
  // level-1 kind and leaves no record.
  CLayoutHandler& h = Load(
      "*LayoutHierarchy: DEVPROP\n{\n*Tab: D1\n}\n"
      "*LayoutHierarchy: DOCPROP\n{\n*Tab: B\n{\n*PropSheet: S\n{\n*PropPage: P2\n*PropPage: P1\n}\n"
      "*Dialog: DLG\n}\n*ComboBox: NotLevelOne\n*Tab: A\n}\n");
  // Table order first ("*Dialog:" before "*PropSheet:"), then description order.
  const Names expected_records[] = {{"B", "Root", "1"},  {"DLG", "B", "1"},  {"S", "B", "1"}, {"P2", "S", "1"},
                                    {"P1", "S", "1"},    {"A", "Root", "1"}, {"D1", "Root", "2"}};
  // The sizes must match before the loop, which indexes expected_records without a check of its
  // own.
  ASSERT_EQ(h.Hierarchy().size(), std::size(expected_records));
  size_t i = 0;
  for (const LayoutHierarchyItem& r : h.Hierarchy()) {
    EXPECT_EQ((Names{r.name, r.parent, std::to_string(r.kind)}), expected_records[i++]);
  }
  Names out;
  // Depth first: B, then its dialog, its sheet S and the pages of S, and only then A.
  h.EnumHierarchy("Root", &out, false);
  EXPECT_EQ(out, (Names{"B", "DLG", "S", "P2", "P1", "A", "D1"}));
  out.clear();
  // With true the listing is sorted and each name comes once, which moves P1 before P2.
  h.EnumHierarchy("B", &out, true);
  EXPECT_EQ(out, (Names{"DLG", "P1", "P2", "S"}));
  out.clear();
  // An unknown parent is simply a name without records: success and an empty list, with no
  // exception as for unknown items.
  EXPECT_TRUE(h.EnumHierarchy("Nobody", &out, false));
  EXPECT_TRUE(out.empty());

  Names tabs, tops;
  ASSERT_TRUE(h.EnumTabs("DOCPROP", &tabs));
  // The tabs keep the order of the text, B before A, while the top levels below are sorted and
  // include the pages of S.
  EXPECT_EQ(tabs, (Names{"B", "A"}));
  ASSERT_TRUE(h.EnumTopLevels("DOCPROP", &tops));
  EXPECT_EQ(tops, (Names{"A", "B", "DLG", "P1", "P2", "S"}));

  // From here h is gone as well. DEVPROP and DOCPROP are valid sheet names, so a description
  // without these blocks returns false and does not throw.
  CLayoutHandler& bare = Load("*Tab: T\n");
  tabs.clear();
  EXPECT_FALSE(bare.EnumTabs("DEVPROP", &tabs));
  EXPECT_FALSE(bare.EnumTopLevels("DOCPROP", &tabs));
  EXPECT_TRUE(tabs.empty());
  EXPECT_TRUE(bare.Hierarchy().empty());
}

// Records link by name: a name under itself or under a later name of its
// own branch must not make the listing endless, nor repeated names make
// it grow level by level.
TEST_F(LayoutTest, HierarchyWithRepeatedNamesStaysFinite) {
  // Root holds A, and A holds B, which lists A and B again. Both are already on the path, so they
  // are named but not entered, which gives A, B, A, B.
  CLayoutHandler& h = Load("*LayoutHierarchy: DOCPROP\n{\n*Tab: A\n{\n*Tab: B\n{\n*Tab: A\n*Tab: B\n}\n}\n}\n");
  Names out;
  h.EnumHierarchy("Root", &out, false);
  EXPECT_EQ(out, (Names{"A", "B", "A", "B"}));
  out.clear();
  h.EnumHierarchy("Root", &out, true);
  EXPECT_EQ(out, (Names{"A", "B"}));

  // Every level's two names hold both names of the next level: 2^40 paths
  // from the top, 240 records. The listing is cut to its bound and still
  // names everyone.
  std::string text = "*LayoutHierarchy: DOCPROP\n{\n";
  Names names;
  // Each round writes two sibling tabs, Ai and Bi, directly in the sheet, and both hold the names
  // of the next level. The names link the rounds to each other.
  for (int i = 0; i < 40; ++i) {
    const std::string next = "{\n*Tab: A" + std::to_string(i + 1) + "\n*Tab: B" + std::to_string(i + 1) + "\n}\n";
    text += "*Tab: A" + std::to_string(i) + "\n" + next + "*Tab: B" + std::to_string(i) + "\n" + next;
    names.push_back("A" + std::to_string(i));
    names.push_back("B" + std::to_string(i));
  }
  names.push_back("A40");
  names.push_back("B40");
  CLayoutHandler& wide = Load(text + "}\n");
  // Each of the 40 rounds adds six records: two below Root and two below each of its tabs.
  ASSERT_EQ(wide.Hierarchy().size(), 240u);
  out.clear();
  wide.EnumHierarchy("Root", &out, false);
  // The bound is not exact. Names may still be added once it is reached, and the test allows up to
  // two per record, here 480.
  EXPECT_GE(out.size(), CLayoutHandler::kMaxHierarchyListing);
  EXPECT_LE(out.size(), CLayoutHandler::kMaxHierarchyListing + 2 * wide.Hierarchy().size());
  // Checked with ASSERT because the lines below index up to 43.
  ASSERT_GE(out.size(), 44u);
  EXPECT_EQ(out[0], "A0");
  EXPECT_EQ(out[40], "A40");  // depth first down the first names
  EXPECT_EQ(out[41], "B40");
  EXPECT_EQ(out[42], "B39");
  EXPECT_EQ(out[43], "A40");  // below B39 as below A39
  out.clear();
  wide.EnumHierarchy("Root", &out, true);
  // The expected names were built by number, but the listing sorts them as text, where A10 comes
  // before A2.
  SortUnique(&names);
  EXPECT_EQ(out, names);
}

// A name under two parents has its items listed under both; a name on its
// own path is listed and not walked again.
TEST_F(LayoutTest, HierarchyListsANameUnderEachParent) {
  // D has its items written under T1 only, yet T2 reaches them too, because they are found through
  // the name D.
  CLayoutHandler& h = Load(
      "*LayoutHierarchy: DOCPROP\n{\n*Tab: T1\n{\n*Dialog: D\n{\n*PropPage: P\n{\n*Dialog: T1\n}\n}\n}\n"
      "*Tab: T2\n{\n*Dialog: D\n*PropPage: Q\n}\n}\n");
  struct Case {
    const char* parent;
    Names listed;
  };
  // From T2, T1 is not yet on the path and is entered; the D it holds is, and is only named. The
  // starting name counts as part of the path, so P ends its own listing.
  for (const Case& c : {Case{"Root", {"T1", "D", "P", "T1", "T2", "D", "P", "T1", "D", "Q"}},
                        Case{"T2", {"D", "P", "T1", "D", "Q"}}, Case{"D", {"P", "T1", "D"}},
                        Case{"P", {"T1", "D", "P"}}}) {
    Names out;
    EXPECT_TRUE(h.EnumHierarchy(c.parent, &out, false));
    EXPECT_EQ(out, c.listed) << c.parent;
  }
}

// Text never holds one name twice in a block (a later block replaces the
// earlier), but a compiled image from outside may: entries found by name
// then give the first entry again and again.
TEST_F(LayoutTest, RepeatedEntriesOfACompiledImageAreWalkedOnce) {
  std::string nested;
  // Each round wraps the text so far in a tab X and puts a tab Y beside it. Once Y is renamed to
  // X, each of the 30 levels has two equal entries, and following both would double the walk at
  // each level.
  for (int level = 0; level < 30; ++level) nested = "*Tab: X\n{\n" + nested + "}\n*Tab: Y\n";
  const std::string text = "*LayoutHierarchy: DEVPROP\n{\n" + nested + "}\n" +
                           "*Tab: T\n{\n*RadioButtons: X\n{\n*RadioButtons: X\n{\n*CheckBox: C\n{\n}\n}\n"
                           "*Switch: F\n{\n*Case: X\n{\n*Feature: F1\n}\n*Case: Y\n{\n*Feature: F2\n}\n}\n"
                           "*RadioButtons: Y\n{\n}\n}\n}\n";
  CDxdTree tree(testing::WriteDxdFile(u"C:\\m\\twice.dxd", text).c_str());
  DxdImage image = CompileDxdImage(tree);
  // These are text indexes of the image, as stored in the nodes. 0 serves as "not found", which
  // the assertions below rule out.
  uint16_t x = 0, y = 0;
  for (uint32_t n = 1; n < image.NodeCount(); ++n) {
    DxdImageNode& node = image.nodes[n];
    if (node.key == 0) continue;
    if (std::string(image.Text(node.value)) == "X") x = node.value;
    if (std::string(image.Text(node.value)) == "Y") y = node.value;
  }
  ASSERT_NE(x, 0);
  ASSERT_NE(y, 0);
  // The repeated names are made in the compiled image because the text reader would merge them.
  // The value and its hash change together, so that the node stays consistent with its new text.
  for (uint32_t n = 1; n < image.NodeCount(); ++n) {
    if (image.nodes[n].key != 0 && image.nodes[n].value == y) {
      image.nodes[n].value = x;
      image.nodes[n].value_hash = DxdTextHash("X");
    }
  }
  description_ = std::make_unique<CDeviceDescription_PlugIn_bin>(std::move(image));
  CLayoutHandler h;
  ASSERT_TRUE(h.Init(description_.get(), &manager_));
  // One record per level. Both entries of a level lead to the same first node, so the second adds
  // none.
  EXPECT_EQ(h.Hierarchy().size(), 30u);
  Names out;
  ASSERT_TRUE(h.EnumTopLevels("DEVPROP", &out));
  EXPECT_EQ(out, Names{"X"});
  out.clear();
  ASSERT_TRUE(h.EnumLayout("X", &out, true));
  EXPECT_EQ(out, (Names{"X", "X"}));  // both entries, in place
  // C lies below T, the outer X and the inner X, which makes 1 + 3 = 4.
  EXPECT_EQ(h.GetLayoutLevel("C"), 4u);
  out.clear();
  EXPECT_TRUE(h.GetFeatures("X", &out));
  EXPECT_EQ(out, Names{"F1"});  // the two cases are one by name
}

TEST_F(LayoutTest, UnknownNamesAndAttributesThrow) {
  CLayoutHandler& h = Load("*Tab: T\n{\n*ComboBox: C\n}\n");
  // Catches std::invalid_argument and its subclasses, so an exception of another kind leaves the
  // helper and fails the test. The fixed text stands out from the messages compared below.
  auto text_of = [](auto&& call) -> std::string {
    try {
      call();
    } catch (const std::invalid_argument& e) {
      return e.what();
    }
    return "<nothing thrown>";
  };
  Names names;
  std::string text;
  std::u16string module;
  UINT id = 0;
  // The message shared by the calls that look up an item's interpreter by name. GetLayoutTypeID
  // throws with a text of its own.
  const std::string lookup = "CLayoutHandler::GetInterpreter()";
  EXPECT_EQ(text_of([&] { h.EnumLayout("X", &names, false); }), lookup);
  EXPECT_EQ(text_of([&] { h.GetResource("X", "Title", &module, &id); }), lookup);
  EXPECT_EQ(text_of([&] { h.GetFeature("X", &text); }), lookup);
  EXPECT_EQ(text_of([&] { h.GetFeatures("X", &names); }), lookup);
  EXPECT_EQ(text_of([&] { h.GetLayoutAttrID(&text, "*Title:", "X"); }), lookup);
  EXPECT_EQ(text_of([&] { h.GetLayoutLevel("X"); }), lookup);
  EXPECT_EQ(text_of([&] { h.GetLayoutTypeID("X"); }), "CLayoutHandler::GetLayoutTypeID()");
  // The item C exists here, so the lookup passes and the refusal comes from the interpreter, for
  // the attribute.
  EXPECT_EQ(text_of([&] { h.GetResource("C", "Picture", &module, &id); }), "CDXDInterpreter::GetResource");
  // Sheet names are compared exactly; lower case is refused like any other unknown name.
  EXPECT_EQ(text_of([&] { h.EnumTopLevels("docprop", &names); }), "CRootInterpreter::EnumTopLevels");
  EXPECT_EQ(text_of([&] { h.EnumTabs("", &names); }), "CRootInterpreter::EnumTabs");
  // "Root" names the hierarchy's top, not an item.
  EXPECT_EQ(text_of([&] { h.GetLayoutLevel("Root"); }), lookup);
  // Before Init nothing is indexed.
  CLayoutHandler fresh;
  EXPECT_EQ(text_of([&] { fresh.GetFeature("T", &text); }), lookup);
  // The refusal carries the missing name, for the logs of whoever catches it.
  try {
    h.GetLayoutTypeID("DLG_D099_Gone");
    ADD_FAILURE() << "nothing thrown";
  } catch (const CLayoutNameError& missing) {
    EXPECT_EQ(missing.Name(), "DLG_D099_Gone");
  }
}

TEST_F(LayoutTest, MalformedEntriesGiveEmptyAnswers) {
  CLayoutHandler& h = Load(
      "*Tab:\n{\n*ComboBox:\n{\n*Feature:\n}\n*Switch:\n{\n*Case:\n}\n}\n"
      "*Tab: T\n{\n*Title: RESDLL.\n*Resource: RESDLL..\n*Switch: Duplex\n*RadioButtons: R\n}\n");
  EXPECT_EQ(h.GetLayoutTypeID(""), 1u);
  EXPECT_EQ(Feature(""), "<none>");
  std::u16string module;
  UINT id = 5;
  // The value ends right after "RESDLL.", so there is no second dot and no option to look up. The
  // id goes from 5 to 0 all the same.
  EXPECT_FALSE(h.GetResource("T", "Title", &module, &id));
  EXPECT_EQ(id, 0u);
  EXPECT_FALSE(h.GetResource("T", "Resource", &module, &id));
  // Set so that the switch gets past the manager. It has no block, hence neither a case nor a
  // default, and the feature stays unfound.
  manager_.current["Duplex"] = "None";
  EXPECT_EQ(Feature("T"), "<none>");
  // An entry without a block is still a child and still has a level.
  EXPECT_EQ(Layout("T", true), Names{"R"});
  EXPECT_EQ(h.GetLayoutLevel("R"), 2u);
}

}  // namespace
}  // namespace Qvpf
