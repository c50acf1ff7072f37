#pragma once
// A tab shown as the common property sheet's standard tree-view page: the
// host builds one option item per node of the tab's tree layout (a list,
// a number or a push button by the feature's kind, with an extension check
// box or push button from its sub-node), hands them to the sheet, answers
// the sheet's callbacks and keeps every item in step with the data manager
// and the constraint engine. The page-specific steps belong to the
// subclasses.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "dsp_base.h"
#include "dsp_info.h"
#include "tree_tab_sub_class.h"
#include "velwin/compstui.h"

namespace Qvpf {

// What an item stands for (its UserData).
struct TreeNode {
  std::string feature;  // empty for a heading
  std::u16string displayName;
  std::vector<std::string> options;
  std::string extFeature;
  std::u16string extDisplayName;
  std::unique_ptr<CDspInfo> info;     // the feature's display state and option states
  std::unique_ptr<CDspInfo> extInfo;  // the extension feature's
};

class CDspTreeTab : public CDspBase {
 public:
  CDspTreeTab(CSystemUIInfo* context, IDataMgr* data, std::string layoutName, bool permission);
  ~CDspTreeTab() override;

  // Adds the page of the items built so far through the sheet's callback;
  // null without one.
  HANDLE CreatePage() override;
  // The sheet's callback: the host rides in the user data.
  static LONG APIENTRY Callback(CPSUICBPARAM* param);

  virtual CButtonSubClass* GetButtonSubClass() { return &buttonSubClass_; }
  virtual CTreeTabSubClass* GetPageSubClass() { return pageSubClass_.get(); }
  virtual LONG OnCallback(CPSUICBPARAM* param);
  virtual LONG OnApplyNow(CPSUICBPARAM* param);
  virtual LONG OnSelChanged(CPSUICBPARAM* param);
  virtual LONG OnExtCheckBoxChanged(CPSUICBPARAM* param);
  virtual LONG OnExtPush(CPSUICBPARAM* param);
  virtual LONG OnPushButton(CPSUICBPARAM* param);
  virtual LONG OnSetActive(CPSUICBPARAM* param);
  // Appends the model's string 4 to the push button's text (the subclasses
  // set the text first) for push buttons other than "OpenVersions" and
  // "Defaults".
  virtual LONG OnItemFocus(CPSUICBPARAM* param);
  virtual void BuildTree();
  virtual void InsertTreeItems();
  virtual OPTTYPE* CreateOptType(const std::string& feature);
  virtual OPTTYPE* CreateListOptType(const std::string& feature);
  virtual OPTTYPE* CreateValueEditor(const std::string& feature);
  virtual OPTTYPE* CreatePushButtonOptType(const std::string& feature);
  virtual bool FindTreeViewLayout();
  virtual void InsertFeatureNode(const std::string& layout, bool insertAny);
  // The current model's features of this sheet (document or device) that
  // no tab or dialog of the sheet places.
  virtual void CollectUnplacedFeatures(std::vector<std::string>* list);
  // The features bound to every item, at any depth, below the layout item.
  virtual void CollectTabFeatures(const std::string& layout, std::vector<std::string>* list);
  // One item per feature at the detail node's level.
  virtual void AddDetailItems(const std::vector<std::string>& list);
  virtual bool RefreshItems();
  virtual bool ResetToDefaults();
  virtual void UpdateItemState(OPTITEM* item);
  virtual void UpdateExtState(OPTITEM* item);
  virtual bool UpdateOptionStates(OPTITEM* item);
  virtual void SetWarningIcon(OPTPARAM* param);
  virtual const std::string& GetTreeLayoutName() { return treeLayout_; }
  virtual void SetTreeLayoutName(const std::string& name) { treeLayout_ = name; }
  virtual void AddItem(const OPTITEM& item) { items_.push_back(item); }
  virtual std::vector<OPTITEM>& GetItems() { return items_; }
  virtual TreeNode* CreateNodeData(const std::string& layout);
  virtual EXTCHKBOX* CreateExtCheckBox(TreeNode* node);
  virtual EXTPUSH* CreateExtPush(TreeNode* node);
  // Takes the text over as the tree's caption and leaves it empty.
  virtual void SetRootCaption(std::u16string* text);
  virtual LRESULT OpenDialogByName(const std::string& name, HWND owner);
  virtual void SetCstHandler(ICstHandler* handler) { handler_ = handler; }
  virtual DWORD GetPermissionFlags(const std::string& feature, DisplayState state, BYTE type);
  virtual CTreeViewSubClass* GetTreeViewSubClass() { return &treeViewSubClass_; }
  // The tree view's help ("file.chm::topic" of the tab) and its subclass.
  virtual void AttachTreeViewMenu(HWND tree);
  virtual bool SyncItemSelection(OPTITEM* item);
  virtual void SetPageSubClass(std::unique_ptr<CTreeTabSubClass> subclass) { pageSubClass_ = std::move(subclass); }
  // The page's own steps while it has no page subclass (its first
  // activation, when it makes one).
  virtual void OnFirstActivate(HWND page) = 0;

  const std::u16string& TabName() const { return tabName_; }
  const std::u16string& TreeCaption() const { return treeCaption_; }

 protected:
  static TreeNode* Node(const OPTITEM& item) { return reinterpret_cast<TreeNode*>(item.UserData); }
  // The display info of an item's feature, bound to it.
  std::unique_ptr<CDspInfo> BoundDspInfo(const std::string& feature);
  // An option type of that kind over these values, kept by the host.
  OPTTYPE* KeepType(BYTE kind, std::vector<OPTPARAM> params);
  // The "*Action:" of an option, when it is "OpenDialog <name>": the name.
  std::string OpenDialogAction(const std::string& feature, const std::string& option);
  // The feature's first "*Action:" value pair, when it opens a dialog.
  std::string FeatureDialogAction(const std::string& feature);

  std::vector<OPTITEM> items_;
  std::deque<std::unique_ptr<TreeNode>> nodes_;
  std::deque<OPTTYPE> types_;
  std::deque<std::vector<OPTPARAM>> params_;
  std::deque<EXTCHKBOX> checkBoxes_;
  std::deque<EXTPUSH> pushes_;
  std::string treeLayout_;
  std::u16string tabName_;
  std::u16string callerName_;
  std::u16string treeCaption_;
  std::u16string helpTopicWide_;
  ICstHandler* handler_;
  COMPROPSHEETUI sheet_{};
  DLGPAGE dlgPage_{};
  HWND pageWindow_ = nullptr;
  CButtonSubClass buttonSubClass_;
  CTreeViewSubClass treeViewSubClass_;
  std::unique_ptr<CTreeTabSubClass> pageSubClass_;
};

}  // namespace Qvpf
