// The tree view over the sample model and a real tree window: nodes from
// the layout, kept when bound to an available feature or heading kept
// nodes, inserted parents first and shown without access-key marks.
#include "tree_view.h"

#include <gtest/gtest.h>

#include "ctr_creator.h"
#include "framework_test_util.h"
#include "velwin/testing/ui_driver.h"

namespace Qvpf {
namespace {

// Checks which layout nodes a tree keeps and how they reach a real tree window. The first tree
// mixes nodes to keep (a heading with PaperSize, and Duplex) with ones to drop: a missing feature
// with a node below it, a sub-node, and a heading whose only child is missing. The second tree has
// nothing to keep. The fixture opens this layout and creates a window for each tree; the tests
// then initialize, activate and refresh the controls by direct calls.
const char kTrees[] =
    "*Tab: TAB_T091_Trees\n{\n"
    "    *Tree: TV_T091_Advanced\n    {\n        *Resource: RESDLL.LayoutRes.1081\n"
    "        *Node: ND_T091_Paper\n        {\n            *rcNameID: RESDLL.StringRes.63442\n"
    "            *Node: ND_T091_PaperSize\n            {\n                *Feature: PaperSize\n            }\n"
    "            *Node: ND_T091_Missing\n            {\n                *Feature: NotInThisModel\n"
    "                *Node: ND_T091_UnderMissing\n                {\n                    *Feature: MediaType\n"
    "                }\n            }\n"
    "            *SubNode: SN_T091_NotANode\n            {\n                *Feature: InputBin\n            }\n"
    "        }\n"
    "        *Node: ND_T091_Empty\n        {\n            *rcNameID: RESDLL.StringRes.63443\n"
    "            *Node: ND_T091_Gone\n            {\n                *Feature: NotInThisModel\n            }\n"
    "        }\n"
    "        *Node: ND_T091_Duplex\n        {\n            *Feature: Duplex\n        }\n"
    "    }\n"
    "    *Tree: TV_T091_Nothing\n    {\n        *Resource: RESDLL.LayoutRes.1082\n"
    "        *Node: ND_T091_Heading\n        {\n            *rcNameID: RESDLL.StringRes.63443\n"
    "            *Node: ND_T091_AlsoGone\n            {\n                *Feature: NotInThisModel\n            }\n"
    "        }\n    }\n"
    "}\n";

// A tree that says it changed on every refresh.
class CChangingTree : public CTreeView {
 public:
  using CTreeView::CTreeView;
  // Any non-zero value gets Refresh past its early return, which CTreeView's own 0 never does.
  unsigned GetChangeFlags() override { return kChangeRebound; }
};

class TreeViewTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    Open(kTrees, {});
    // Registers the tree-view window class, which must exist before the windows below can be
    // created.
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_TREEVIEW_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&classes));
    // The ids are those of the two *Resource entries in kTrees. At heights 0 and 100, each 90
    // high, the windows don't overlap.
    for (int id : {1081, 1082})
      ASSERT_NE(CreateWindowExW(0, WC_TREEVIEWW, u"", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, 0, id == 1081 ? 0 : 100,
                                150, 90, dialog_, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr),
                nullptr);
  }
  static std::vector<std::string> Items(HWND tree) { return velwin::testing::TreeItemTexts(tree); }
  std::string DisplayName(const char* feature) {
    std::u16string name;
    data_->GetFeatureDisplayName(feature, &name);
    // Copies unit by unit, which is only right for ASCII names.
    return std::string(name.begin(), name.end());
  }
};

TEST_F(TreeViewTest, KeptNodesAreInsertedParentsFirstWithoutAccessKeys) {
  CCtrCreator factory(&sheet_, data_.get());
  std::unique_ptr<CCtrlBase> made = factory.CreateControl("TV_T091_Advanced", dialog_, "TAB_T091_Trees", nullptr);
  auto* tree = dynamic_cast<CTreeView*>(made.get());
  ASSERT_NE(tree, nullptr) << "layout type 29 makes a tree view";
  ASSERT_TRUE(tree->Initialize(nullptr));
  EXPECT_EQ(tree->GetDspInfo(), nullptr) << "trees and nodes have no display info";
  // The heading over PaperSize and the Duplex node remain. ND_T091_Empty loses its only child and
  // goes with it.
  ASSERT_EQ(tree->GetChildren().size(), 2u) << "the heading of unavailable features went";
  // Only PaperSize is left: ND_T091_Missing is dropped before the node below it is even created,
  // and the sub-node's layout type is not 30.
  EXPECT_EQ(tree->GetChildren()[0]->GetChildren().size(), 1u)
      << "an unavailable feature goes with its children, a sub-node makes nothing";
  EXPECT_EQ(tree->GetChildren()[1]->GetChildren().size(), 0u) << "an available feature stays without children";
  EXPECT_EQ(tree->GetChildren()[0]->GetTreeWindow(), tree->GetWindow());
  // Checked at the second level too, because the handle is passed on from parent to child.
  EXPECT_EQ(tree->GetChildren()[0]->GetChildren()[0]->GetTreeWindow(), tree->GetWindow());
  EXPECT_EQ(Items(tree->GetWindow()), std::vector<std::string>{}) << "nothing is inserted before activation";

  EXPECT_EQ(tree->OnActivate(nullptr), 1);
  // The two leading blanks mark an item one level down. Feature names are read from the model, so
  // the test doesn't depend on their wording.
  const std::vector<std::string> shown{"Paper/Output", "  " + DisplayName("PaperSize"), DisplayName("Duplex")};
  EXPECT_EQ(Items(tree->GetWindow()), shown);
  EXPECT_NE(tree->GetChildren()[0]->GetTreeItem(), nullptr);

  // A plain tree never rebuilds on refresh.
  EXPECT_EQ(tree->Refresh(nullptr), 0);
  EXPECT_EQ(Items(tree->GetWindow()), shown);
}

TEST_F(TreeViewTest, ATreeThatReportsChangesIsBuiltAgain) {
  // Constructed directly, because the factory is expected to make a plain CTreeView for this
  // layout item, and that one never rebuilds.
  CChangingTree tree(&sheet_, data_.get(), dialog_, "TV_T091_Advanced");
  ASSERT_TRUE(tree.Initialize(nullptr));
  tree.OnActivate(nullptr);
  const std::vector<std::string> before = Items(tree.GetWindow());
  // The handle is copied out now because Refresh destroys the node that holds it; the last check
  // reads a new node.
  HTREEITEM first = tree.GetChildren()[0]->GetTreeItem();
  tree.Refresh(nullptr);
  // Equal lists show both that the items came back and that none was doubled.
  EXPECT_EQ(Items(tree.GetWindow()), before) << "every item went before the tree was inserted again";
  EXPECT_NE(tree.GetChildren()[0]->GetTreeItem(), first);
}

TEST_F(TreeViewTest, ATreeWithoutKeptNodesIsHiddenAndDisabled) {
  CTreeView tree(&sheet_, data_.get(), dialog_, "TV_T091_Nothing");
  // The heading's only child names a missing feature, so the heading is dropped as well and the
  // root ends up with no children. That is the case in which Initialize hides the tree.
  EXPECT_FALSE(tree.Initialize(nullptr));
  EXPECT_TRUE(tree.GetChildren().empty());
  EXPECT_FALSE(IsWindowVisible(tree.GetWindow()));
  // Hiding alone is not enough here: the hidden state is expected to disable the window as well.
  EXPECT_FALSE(IsWindowEnabled(tree.GetWindow()));
}

}  // namespace
}  // namespace Qvpf
