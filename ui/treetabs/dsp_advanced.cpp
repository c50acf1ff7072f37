// The advanced tab's steps on top of the tree-tab host.
#include "dsp_advanced.h"

#include <algorithm>

#include "advanced_tab_sub_class.h"
#include "description/query/feature_queries.h"
#include "description/text/text_helpers.h"
#include "model/datamgr/data_mgr.h"
#include "velwin/commctrl.h"
#include "velwin/dialog.h"
#include "velwin/prsht.h"

namespace Qvpf {
namespace {

constexpr BYTE kPushButtonItem = 8, kValueItem = 2;
constexpr UINT kCopiesUnitString = 8235;
// The sheet's icon of a header without option type.
constexpr LONG kHeaderIconId = 64066;

// The items that open a set-up dialog: their button reads as "ActSetup".
constexpr const char* kSetupItems[] = {"OpenMargins",       "OpenMarginShift",         "OpenSealvanSettings",
                                       "OpenTabStockSetup", "OpenTabStockSetupMargin", "OpenSpecifyFont",
                                       "OpenOutputOption",  "OpenSeparatorsCovers"};

HWND FindChildOfClass(HWND parent, std::u16string_view name) {
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    WCHAR cls[32]{};
    GetClassNameW(c, cls, 32);
    if (std::u16string_view(cls) == name) return c;
  }
  return nullptr;
}

}  // namespace

std::u16string PushButtonCaption(IDataMgr* data, const std::string& feature, const std::u16string& itemText,
                                 std::span<const char* const> setupItems) {
  if (setupItems.empty()) setupItems = kSetupItems;
  if (std::find(setupItems.begin(), setupItems.end(), feature) == setupItems.end()) return itemText;
  std::u16string setup;
  if (!data->GetFeatureDisplayName("ActSetup", &setup) || setup.empty()) return itemText;
  return setup;
}

bool ApplyPushButtonCaption(IDataMgr* data, CButtonSubClass* subclass, CPSUICBPARAM* param, CTreeTabSubClass* own,
                            std::span<const char* const> setupItems) {
  OPTITEM* item = param->pCurItem;
  if (!item || !item->pOptType || item->pOptType->Type != kPushButtonItem) return false;
  auto* node = reinterpret_cast<TreeNode*>(item->UserData);
  const std::u16string text = item->pName ? std::u16string(reinterpret_cast<const char16_t*>(item->pName)) : u"";
  const std::u16string caption = PushButtonCaption(data, node ? node->feature : std::string(), text, setupItems);
  subclass->SetText(caption);
  // The sheet's push button (not the tab's own buttons, nor the radio and
  // check boxes of the page) shows the caption and grows to fit it.
  for (HWND c = GetWindow(param->hDlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    WCHAR cls[16]{};
    GetClassNameW(c, cls, 16);
    const LONG style = GetWindowLongW(c, GWL_STYLE) & 0x0F;
    if (std::u16string_view(cls) != u"Button" || (style != BS_PUSHBUTTON && style != BS_DEFPUSHBUTTON)) continue;
    if (own && own->OwnsWindow(c)) continue;
    subclass->Attach(c);
    SetWindowTextW(c, caption.c_str());
  }
  return true;
}

CDspAdvanced::CDspAdvanced(CSystemUIInfo* context, IDataMgr* data, std::string layoutName, bool permission)
    : CDspTreeTab(context, data, std::move(layoutName), permission) {}

CDspAdvanced::~CDspAdvanced() {
  // The page subclass and the items' display infos ask the handler until
  // they go.
  pageSubClass_.reset();
  nodes_.clear();
}

void CDspAdvanced::BuildTree() {
  oskel_ = std::make_unique<CCstHandler_Oskel>(data_->GetCstHandler(), ProbeJobMonitor());
  SetCstHandler(oskel_.get());
  // Read before the items are made: the copies' item points at it.
  data_->GetDescriptionResourceString(kCopiesUnitString, &copiesUnit_);
  CDspTreeTab::BuildTree();
}

OPTTYPE* CDspAdvanced::CreateValueEditor(const std::string& feature) {
  OPTTYPE* type = CDspTreeTab::CreateValueEditor(feature);
  // The copies' number reads with its unit.
  if (type && feature == "Copies" && type->Count > 0) type->pOptParam[0].pData = copiesUnit_.data();
  return type;
}

void CDspAdvanced::InsertFeatureNode(const std::string& layout, bool insertAny) {
  if (layout == "ND_T007_DocumentOption") {
    OPTITEM item{};
    item.cbSize = sizeof item;
    const DWORD level = data_->GetLayoutLevel(layout);
    item.Level = BYTE(level >= 2 ? level - 2 : 0);
    item.Flags = OPTIF_CALLBACK;
    TreeNode* node = CreateNodeData(layout);
    item.UserData = reinterpret_cast<ULONG_PTR>(node);
    item.pName = node->displayName.data();
    item.Sel = kHeaderIconId;
    AddItem(item);
    std::vector<std::string> children;
    data_->EnumLayout(layout, &children, true);
    for (const std::string& child : children) InsertFeatureNode(child, false);
    return;
  }
  CDspTreeTab::InsertFeatureNode(layout, insertAny);
  if (layout == "ND_T007_Detail") {
    std::vector<std::string> unplaced;
    CollectUnplacedFeatures(&unplaced);
    // Only settings a user knows by name and can change become items: the
    // driver's own working features have no name or nothing to choose, and
    // the buttons of other pages (features with an action) stay there.
    std::erase_if(unplaced, [this](const std::string& feature) {
      std::vector<std::string> values;
      if (FAILED(data_->GetFeatureAttribute(feature, "*rcNameID:", &values)) || values.empty()) return true;
      if (SUCCEEDED(data_->GetFeatureAttribute(feature, "*Action:", &values)) && !values.empty()) return true;
      const DWORD type = data_->GetInputType(feature);
      if (type == 2) return false;
      std::vector<std::string> options;
      return type != 6 || FAILED(data_->EnumOptions(feature, &options, 0)) || options.size() < 2;
    });
    AddDetailItems(unplaced);
  }
}

std::string CDspAdvanced::OffsetDialog(const std::string& option) {
  if (option == "OffsetPerPage") return "DLG_D043_SpecifyPage";
  if (option == "OffsetPerCollate") return "DLG_D044_SpecifyCollate";
  return std::string();
}

LONG CDspAdvanced::OnSelChanged(CPSUICBPARAM* param) {
  CDspTreeTab::OnSelChanged(param);
  OPTITEM* item = param->pCurItem;
  auto* node = item ? Node(*item) : nullptr;
  const std::string feature = node ? node->feature : std::string();
  if (feature == "OffsetStacking") {
    std::string option;
    data_->GetOption(feature, &option);
    const std::string dialog = OffsetDialog(option);
    if (!dialog.empty() && OpenDialogByName(dialog, param->hDlg) == IDCANCEL) {
      // Cancel takes the choice back to what the item showed before.
      std::vector<std::string> options;
      data_->EnumOptions(feature, &options, 0);
      if (param->OldSel >= 0 && size_t(param->OldSel) < options.size())
        data_->SetOption(feature, options[size_t(param->OldSel)]);
      RefreshItems();
    }
  } else if (feature == "PaperTraySelectionMethod" && !IsFeatureCurrentOption(data_, "PDLKind", "PS")) {
    ApplyInputBinRule(param->hDlg);
    RefreshItems();
  }
  return CPSUICB_ACTION_REINIT_ITEMS;
}

void CDspAdvanced::ApplyInputBinRule(HWND dialog) {
  if (!context_) return;
  context_->SetWindow(dialog);
  // An application's own tray choice takes the paper from the automatic bin.
  if (context_->GetSheetKind(dialog) == CSystemUIInfo::kSheetApplication &&
      IsFeatureCurrentOption(data_, "DefaultSource", "FormSource") &&
      IsFeatureCurrentOption(data_, "PaperTraySelectionMethod", "Application"))
    data_->SetOption("InputBin", "Auto");
}

LONG CDspAdvanced::OnExtPush(CPSUICBPARAM* param) {
  auto* node = param->pCurItem ? Node(*param->pCurItem) : nullptr;
  if (node && node->feature == "OffsetStacking") {
    std::string option;
    data_->GetOption(node->feature, &option);
    const std::string dialog = OffsetDialog(option);
    if (!dialog.empty()) {
      if (OpenDialogByName(dialog, param->hDlg) == IDOK)
        SendMessageW(GetParent(param->hDlg), PSM_CHANGED, reinterpret_cast<WPARAM>(param->hDlg), 0);
      return CPSUICB_ACTION_NONE;
    }
  }
  return CDspTreeTab::OnExtPush(param);
}

LONG CDspAdvanced::OnItemFocus(CPSUICBPARAM* param) {
  if (ApplyPushButtonCaption(data_, GetButtonSubClass(), param, GetPageSubClass())) {
    auto* node = Node(*param->pCurItem);
    if (node && node->feature == "Help") return CPSUICB_ACTION_NONE;
  }
  return CDspTreeTab::OnItemFocus(param);
}

LONG CDspAdvanced::OnSetActive(CPSUICBPARAM* param) {
  HWND page = param->hDlg;
  tree_ = FindChildOfClass(page, u"SysTreeView32");
  if (tree_) {
    RECT r, client;
    GetWindowRect(tree_, &r);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
    GetClientRect(page, &client);
    // 21 dialog units stay free below the tree for the tab's buttons.
    RECT free{0, 7, 0, 14};
    MapDialogRect(page, &free);
    MoveWindow(tree_, r.left, r.top, client.right - 2 * r.left, client.bottom - 2 * r.top - (free.top + free.bottom),
               TRUE);
    AttachTreeViewMenu(tree_);
  }
  if (!GetPageSubClass()) OnFirstActivate(page);
  if (!RefreshItems()) return CPSUICB_ACTION_NONE;
  if (tree_ && IsFeatureCurrentOption(data_, "pfsst_DevicePF", "Selvor")) {
    // The item chosen before is chosen afresh, so that its value control
    // shows its state of now.
    if (auto selected = reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_GETNEXTITEM, TVGN_CARET, 0))) {
      SendMessageW(tree_, TVM_SELECTITEM, TVGN_CARET, 0);
      PostMessageW(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(selected));
    }
  }
  return CPSUICB_ACTION_OPTIF_CHANGED;
}

void CDspAdvanced::OnFirstActivate(HWND page) {
  auto subclass = std::make_unique<CAdvancedTabSubClass>(layoutName_, data_, context_, page);
  subclass->CreateButtons();
  subclass->Attach(page);
  SetPageSubClass(std::move(subclass));
}

}  // namespace Qvpf
