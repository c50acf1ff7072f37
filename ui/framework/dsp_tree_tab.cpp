// The tree tab: option items from the tab's tree layout, the page through
// the core's sheet, and the sheet's callbacks kept in step with the data
// manager and the constraint engine.
#include "dsp_tree_tab.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "description/customize/customize.h"
#include "description/text/string_convert.h"
#include "description/text/text_helpers.h"
#include "dsp_creator.h"
#include "html_help_call.h"
#include "menu_entry.h"
#include "module_context.h"
#include "procedure_guard.h"
#include "ui_command.h"
#include "velwin/dialog.h"
#include "velwin/icon.h"
#include "velwin/image.h"
#include "velwin/resource.h"

namespace Qvpf {
namespace {

// The three layout types sort a tab's children: the first holds the tree, the second gives an item
// of its own, and the third, as a node's first child, becomes the extension beside its parent's
// item.
constexpr int kTreeLayoutType = 29, kNodeLayoutType = 30, kSubNodeLayoutType = 31;
// The sheet's own picture and string ids the page names.
constexpr ULONG_PTR kTabIconId = 64062, kHeadingIconId = 64077, kPlainOptionIconId = 64072, kStopIconId = 64002;
constexpr WORD kSeparatorStringId = 64710;
// Unlike the ids above, this picture is looked up in the layout's resource modules by
// SetWarningIcon, not in the sheet.
constexpr UINT kWarningIconId = 7018;
// Item types of a feature in the tree.
constexpr DWORD kValueItem = 2, kListItem = 6, kPushButtonItem = 8;

// A failed read and an attribute without values both give an empty string, so callers test only
// for empty; through atol it becomes 0.
std::string First(IDataMgr* data, const std::string& feature, const char* keyword) {
  std::vector<std::string> values;
  if (FAILED(data->GetFeatureAttribute(feature, keyword, &values)) || values.empty()) return std::string();
  return values[0];
}

// The keywords are compared exactly, case included. Callers pass the two spellings a switch may
// use, "On" or "True" and "Off" or "False".
bool IsOneOf(const std::string& s, const char* a, const char* b) { return s == a || s == b; }

}  // namespace

// The layout name is moved into the base, so anything after that has to read layoutName_ and not
// the parameter.
CDspTreeTab::CDspTreeTab(CSystemUIInfo* context, IDataMgr* data, std::string layoutName, bool permission)
    : CDspBase(context, data, std::move(layoutName), permission), handler_(data->GetCstHandler()) {
  // The lambda holds a bare this, which is enough because the subclass is a member and goes away
  // with the host.
  treeViewSubClass_.SetPendingMessagesHandler([this] { ShowPendingMessages(); });
}

CDspTreeTab::~CDspTreeTab() = default;

std::unique_ptr<CDspInfo> CDspTreeTab::BoundDspInfo(const std::string& feature) {
  // Bound at once: the item's state and option states are read from it
  // before any control would bind it.
  std::unique_ptr<CDspInfo> info = CreateDspInfo(data_, feature, handler_);
  // No info is a legal result: the node then keeps a null pointer, and UpdateItemState treats its
  // item as normal.
  if (info) info->SetFeature(feature);
  return info;
}

// The first child of the tree type wins. On false treeLayout_ keeps its old value, so BuildTree
// stops before reading from it.
bool CDspTreeTab::FindTreeViewLayout() {
  std::vector<std::string> children;
  data_->EnumLayout(layoutName_, &children, true);
  for (const std::string& child : children)
    if (data_->GetLayoutTypeID(child) == kTreeLayoutType) {
      SetTreeLayoutName(child);
      return true;
    }
  return false;
}

// The tree layout has to be found first, since both the caption and the items are read from it. A
// tab without one keeps its empty names and has no items.
void CDspTreeTab::BuildTree() {
  if (!FindTreeViewLayout()) return;
  // A layout without a "Name" resource, or with id 0, gets an empty text; nothing is reported.
  auto named = [this](const std::string& layout) {
    std::u16string module, text;
    UINT id = 0;
    if (data_->GetResource(layout, "Name", &module, &id) && id) data_->LoadString(module, id, &text);
    return text;
  };
  tabName_ = named(layoutName_);
  callerName_.clear();
  treeCaption_ = named(treeLayout_);
  // The settings as the tree starts from them, in the printer's first store.
  if (HANDLE printer = data_->GetPrinter()) data_->SaveSettings(printer, 0);
  InsertTreeItems();
}

// The items are added with no selection or state of their own. RefreshItems fills these in once
// all are there, so an override that adds more items has to refresh after them.
void CDspTreeTab::InsertTreeItems() {
  std::vector<std::string> children;
  data_->EnumLayout(treeLayout_, &children, true);
  for (const std::string& child : children) InsertFeatureNode(child, false);
  RefreshItems();
}

// Adds the node and then its children, depth first. The sheet gets a flat array in which only the
// order and Level make the tree, so a parent has to stand right before its children. A child of
// another type is dropped with everything below it, unless insertAny is set.
void CDspTreeTab::InsertFeatureNode(const std::string& layout, bool insertAny) {
  if (!insertAny && data_->GetLayoutTypeID(layout) != kNodeLayoutType) return;
  std::string feature;
  const bool bound = data_->GetFeature(layout, &feature) && !feature.empty();
  if (bound) {
    // A feature the current model lacks gets no item, nor do its children.
    std::vector<std::string> current;
    data_->EnumFeatures(&current);
    if (std::find(current.begin(), current.end(), feature) == current.end()) return;
  }
  OPTITEM item{};
  item.cbSize = sizeof item;
  const DWORD level = data_->GetLayoutLevel(layout);
  // The top nodes of the tree lie at layout level 2 and become item level 0; layout level 3
  // becomes 1. Levels 0 and 1 are held at 0, as the unsigned subtraction would wrap.
  item.Level = BYTE(level >= 2 ? level - 2 : 0);
  item.Flags = OPTIF_CALLBACK;
  // The node belongs to nodes_, not to the item, so UserData and pName stay good when AddItem
  // copies the item.
  TreeNode* node = CreateNodeData(layout);
  item.UserData = reinterpret_cast<ULONG_PTR>(node);
  item.pName = node->displayName.data();
  if (bound) {
    // May be null for an input type without an editor here; RefreshItems and OnSelChanged pass
    // over such an item.
    item.pOptType = CreateOptType(feature);
    if (!node->extFeature.empty()) {
      // An extension without an action is a plain switch and becomes a check box. One with an
      // action becomes a push button, unless the customisation locks the feature.
      if (First(data_, node->extFeature, "*Action:").empty()) {
        item.pExtChkBox = CreateExtCheckBox(node);
      } else if (CCustomizeInfo(data_->GetDeviceModelMgr()).IsLocked(feature.c_str())) {
        // A feature the customisation fixes opens no dialog beside it; its
        // children show as items of their own whatever their kind.
        insertAny = true;
      } else {
        // OPTITEM keeps the check box and the push button pointer in one union, and this flag
        // tells which it is. Code that wants the check box has to test the flag as well as the
        // pointer.
        item.Flags |= OPTIF_EXT_IS_EXTPUSH | OPTIF_CALLBACK;
        item.pExtPush = CreateExtPush(node);
      }
    }
  } else {
    item.Sel = LONG(kHeadingIconId);  // a heading shows the sheet's folder picture
  }
  AddItem(item);
  std::vector<std::string> children;
  data_->EnumLayout(layout, &children, true);
  // The sub-node used as the extension is met again here, but its type is not the node type, so it
  // gets no second item unless insertAny was set above.
  for (const std::string& child : children) InsertFeatureNode(child, insertAny);
}

// Adds to the list without clearing it, and does not look at the layout's own feature, only at
// what lies below. A feature placed twice is listed twice.
void CDspTreeTab::CollectTabFeatures(const std::string& layout, std::vector<std::string>* list) {
  std::vector<std::string> children;
  data_->EnumLayout(layout, &children, true);
  for (const std::string& child : children) {
    std::string feature;
    if (data_->GetFeature(child, &feature) && !feature.empty()) list->push_back(feature);
    CollectTabFeatures(child, list);
  }
}

void CDspTreeTab::CollectUnplacedFeatures(std::vector<std::string>* list) {
  // Without a context the sheet counts as the device one.
  const bool document = context_ && context_->UiKind() == CSystemUIInfo::kDocumentProperties;
  std::vector<std::string> tops, placed;
  data_->EnumTopLevels(document ? "DOCPROP" : "DEVPROP", &tops);
  for (const std::string& top : tops) CollectTabFeatures(top, &placed);
  // Sorted for the binary_search below. The result itself keeps the order of EnumFeatures.
  std::sort(placed.begin(), placed.end());
  std::vector<std::string> current;
  data_->EnumFeatures(&current);
  list->clear();
  const DWORD sheet = document ? 1 : 2;
  for (const std::string& feature : current)
    if (!std::binary_search(placed.begin(), placed.end(), feature) && data_->GetFeatureType(feature) == sheet)
      list->push_back(feature);
}

// Appends items without extensions and without a refresh, so selection and state come with the
// next RefreshItems.
void CDspTreeTab::AddDetailItems(const std::vector<std::string>& list) {
  const DWORD level = data_->GetLayoutLevel("ND_T007_Detail");
  for (const std::string& feature : list) {
    auto node = std::make_unique<TreeNode>();
    node->feature = feature;
    std::u16string name;
    data_->GetFeatureDisplayName(feature, &name);
    node->displayName = RemoveMnemonics(name);
    data_->EnumOptions(feature, &node->options, 0);
    node->info = BoundDspInfo(feature);
    nodes_.push_back(std::move(node));
    OPTITEM item{};
    item.cbSize = sizeof item;
    // One level deeper than InsertFeatureNode would put the detail node, so the features appear as
    // its children: at layout level 3 the node is item level 1 and its features are level 2.
    item.Level = BYTE(level >= 1 ? level - 1 : 0);
    item.Flags = OPTIF_CALLBACK;
    // The node was moved into nodes_ just above, so the pointers are taken from there. It lives on
    // the heap, so its address holds however many nodes follow.
    item.UserData = reinterpret_cast<ULONG_PTR>(nodes_.back().get());
    item.pName = nodes_.back()->displayName.data();
    item.pOptType = CreateOptType(feature);
    AddItem(item);
  }
}

// Fills the node for an item: a bound layout gets its feature, options and display info, and an
// unbound one only a heading text, leaving feature empty. That empty string is how the other
// methods recognise a heading.
TreeNode* CDspTreeTab::CreateNodeData(const std::string& layout) {
  auto node = std::make_unique<TreeNode>();
  std::string feature;
  if (data_->GetFeature(layout, &feature) && !feature.empty()) {
    node->feature = feature;
    std::u16string name;
    data_->GetFeatureDisplayName(feature, &name);
    node->displayName = SelectMessageVariant(layout, RemoveMnemonics(name));
    data_->EnumOptions(feature, &node->options, 0);
    node->info = BoundDspInfo(feature);
    std::vector<std::string> children;
    data_->EnumLayout(layout, &children, true);
    std::string ext;
    // Only the first child can be the extension, and only if it is a sub-node bound to a feature.
    // A sub-node further down the list is not considered.
    if (!children.empty() && data_->GetLayoutTypeID(children[0]) == kSubNodeLayoutType &&
        data_->GetFeature(children[0], &ext) && !ext.empty()) {
      node->extFeature = ext;
      std::u16string extName;
      data_->GetFeatureDisplayName(ext, &extName);
      node->extDisplayName = RemoveMnemonics(extName);
      node->extInfo = BoundDspInfo(ext);
    }
  } else {
    std::u16string module;
    UINT id = 0;
    if (data_->GetResource(layout, "Name", &module, &id) && id) data_->LoadString(module, id, &node->displayName);
  }
  nodes_.push_back(std::move(node));
  return nodes_.back().get();
}

// The input type of a feature is also the sheet's option type, which is why the same constants are
// passed on to KeepType.
OPTTYPE* CDspTreeTab::CreateOptType(const std::string& feature) {
  switch (data_->GetInputType(feature)) {
    case kValueItem: return CreateValueEditor(feature);
    case kListItem: return CreateListOptType(feature);
    case kPushButtonItem: return CreatePushButtonOptType(feature);
    default: return nullptr;
  }
}

// The deques matter here: adding at the end does not move the elements already there, so the type
// pointers handed out, and the parameter arrays they point to, hold while more are built. A vector
// of types would leave earlier items with stale pointers.
OPTTYPE* CDspTreeTab::KeepType(BYTE kind, std::vector<OPTPARAM> params) {
  for (OPTPARAM& p : params) p.cbSize = sizeof p;
  params_.push_back(std::move(params));
  OPTTYPE type{};
  type.cbSize = sizeof type;
  type.Type = kind;
  type.Count = WORD(params_.back().size());
  type.pOptParam = params_.back().data();
  types_.push_back(type);
  return &types_.back();
}

// Position is the link between three lists: entry i here, options[i] of the node and Sel == i all
// mean the same option. Both lists come from the same EnumOptions call, so neither may be sorted
// or filtered alone. No options means no type.
OPTTYPE* CDspTreeTab::CreateListOptType(const std::string& feature) {
  std::vector<std::string> options;
  if (FAILED(data_->EnumOptions(feature, &options, 0)) || options.empty()) return nullptr;
  std::vector<OPTPARAM> params(options.size());
  for (size_t i = 0; i < options.size(); ++i) {
    LPCWSTR name = nullptr;
    data_->GetOptionDisplayNameRaw(feature.c_str(), options[i].c_str(), &name);
    // Only the pointer is stored, so the data manager's string has to live as long as the page
    // shows the item.
    params[i].pData = const_cast<LPWSTR>(name);
  }
  return KeepType(BYTE(kListItem), std::move(params));
}

// The sheet's number editor takes its range from the second entry, the low end in IconID and the
// high end in lParam; the first stays blank. With "*MinValue:" 1 and "*MaxValue:" 999 that is
// IconID 1 and lParam 999. A missing value reads as 0.
OPTTYPE* CDspTreeTab::CreateValueEditor(const std::string& feature) {
  std::vector<OPTPARAM> params(2);
  // Without a range in the description the sheet's editor has none either.
  params[1].IconID = ULONG_PTR(std::atol(First(data_, feature, "*MinValue:").c_str()));
  params[1].lParam = LPARAM(std::atol(First(data_, feature, "*MaxValue:").c_str()));
  return KeepType(BYTE(kValueItem), std::move(params));
}

// The button gets the same Callback as the sheet, and a press is answered in OnPushButton. The
// feature is not needed, as the node in UserData names it.
OPTTYPE* CDspTreeTab::CreatePushButtonOptType(const std::string&) {
  std::vector<OPTPARAM> params(1);
  params[0].Style = PUSHBUTTON_TYPE_CALLBACK;
  // pData is declared as text but carries a function for this style, hence the cast by way of
  // void*.
  params[0].pData = reinterpret_cast<LPWSTR>(reinterpret_cast<void*>(&CDspTreeTab::Callback));
  return KeepType(BYTE(kPushButtonItem), std::move(params));
}

// The texts are the node's own buffer, so extDisplayName must not change once the box is made.
EXTCHKBOX* CDspTreeTab::CreateExtCheckBox(TreeNode* node) {
  EXTCHKBOX box{};
  box.cbSize = sizeof box;
  box.pTitle = node->extDisplayName.data();
  box.pCheckedName = node->extDisplayName.data();
  // A string resource id packed into the pointer, not a text: it must not be read as a string.
  box.pSeparator = const_cast<LPWSTR>(MAKEINTRESOURCEW(kSeparatorStringId));
  checkBoxes_.push_back(box);
  return &checkBoxes_.back();
}

// Holds just the title, which points into the node like the check box's. The click is answered in
// OnExtPush.
EXTPUSH* CDspTreeTab::CreateExtPush(TreeNode* node) {
  EXTPUSH push{};
  push.cbSize = sizeof push;
  push.pTitle = node->extDisplayName.data();
  pushes_.push_back(push);
  return &pushes_.back();
}

// Belongs after BuildTree, which sets the caption itself, and before CreatePage, which gives the
// sheet a pointer to this string's buffer.
void CDspTreeTab::SetRootCaption(std::u16string* text) {
  treeCaption_ = std::move(*text);
  text->clear();
}

// The sheet is handed pointers into this object: the items, the names, the page description and
// the host itself. After this call items_ must not grow, since a vector may move its elements, and
// the host has to outlive the page.
HANDLE CDspTreeTab::CreatePage() {
  sheet_ = COMPROPSHEETUI{};
  sheet_.cbSize = sizeof sheet_;
  sheet_.Flags = CPSUIF_UPDATE_PERMISSION | CPSUIF_ABOUT_CALLBACK;
  sheet_.hInstCaller = ThisModule();
  sheet_.pCallerName = callerName_.data();
  sheet_.UserData = reinterpret_cast<ULONG_PTR>(this);
  sheet_.pfnCallBack = &CDspTreeTab::Callback;
  sheet_.pOptItem = items_.data();
  sheet_.cOptItem = WORD(items_.size());
  dlgPage_ = DLGPAGE{};
  dlgPage_.cbSize = sizeof dlgPage_;
  dlgPage_.pTabName = tabName_.data();
  dlgPage_.DlgTemplateID = DP_STD_TREEVIEWPAGE;
  sheet_.pDlgPage = &dlgPage_;
  sheet_.cDlgPage = 1;
  sheet_.IconID = kTabIconId;
  sheet_.pOptItemName = treeCaption_.data();
  sheet_.CallerVersion = 0x100;
  sheet_.OptItemVersion = 0x100;
  HANDLE handle = nullptr;
  // Without a context or a callback nothing is added, and the null handle is recorded and
  // returned.
  if (PFNCOMPROPSHEET callback = context_ ? context_->Callback() : nullptr)
    handle = reinterpret_cast<HANDLE>(
        callback(context_->ComPropSheet(), CPSFUNC_ADD_PCOMPROPSHEETUI, reinterpret_cast<LPARAM>(&sheet_), 0));
  SetPageHandle(handle);
  return handle;
}

namespace {

// The common page's tree view.
HWND FindTreeView(HWND page) {
  // Looks only at the page's direct children. Null means there is no tree view, which OnSetActive
  // tests for before it moves or subclasses anything.
  for (HWND c = GetWindow(page, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    WCHAR cls[32]{};
    GetClassNameW(c, cls, 32);
    if (std::u16string(cls) == u"SysTreeView32") return c;
  }
  return nullptr;
}

}  // namespace

LONG APIENTRY CDspTreeTab::Callback(CPSUICBPARAM* param) {
  auto* host = param ? reinterpret_cast<CDspTreeTab*>(param->UserData) : nullptr;
  if (!host) return CPSUICB_ACTION_NONE;
  // Nothing thrown may leave into the core's sheet: what was to open stays
  // closed and the page unchanged.
  return GuardCallback("tree tab callback, reason " + std::to_string(param->Reason), LONG(CPSUICB_ACTION_NONE),
                       [&] { return host->OnCallback(param); });
}

// Sends each reason to its virtual handler, so a subclass can replace one step without the rest.
// Reasons not listed change nothing.
LONG CDspTreeTab::OnCallback(CPSUICBPARAM* param) {
  pageWindow_ = param->hDlg;
  switch (param->Reason) {
    case CPSUICB_REASON_SEL_CHANGED: return OnSelChanged(param);
    case CPSUICB_REASON_PUSHBUTTON: return OnPushButton(param);
    case CPSUICB_REASON_ECB_CHANGED: return OnExtCheckBoxChanged(param);
    case CPSUICB_REASON_EXTPUSH: return OnExtPush(param);
    case CPSUICB_REASON_APPLYNOW: return OnApplyNow(param);
    case CPSUICB_REASON_OPTITEM_SETFOCUS: return OnItemFocus(param);
    case CPSUICB_REASON_SETACTIVE: InitializeSession(true, FindTreeView(param->hDlg)); return OnSetActive(param);
    default: return CPSUICB_ACTION_NONE;
  }
}

// The string is added to whatever the button shows at that moment. The text therefore has to be
// set afresh before each call, or a second focus would append the string again.
LONG CDspTreeTab::OnItemFocus(CPSUICBPARAM* param) {
  TreeNode* node = param->pCurItem ? Node(*param->pCurItem) : nullptr;
  const OPTTYPE* type = param->pCurItem ? param->pCurItem->pOptType : nullptr;
  if (!node || !type || type->Type != kPushButtonItem || node->feature == "OpenVersions" || node->feature == "Defaults")
    return CPSUICB_ACTION_NONE;
  // Without the model's string the button's text stays as it is.
  std::u16string more;
  if (data_->GetDescriptionResourceString(4, &more)) buttonSubClass_.SetText(buttonSubClass_.GetText() + more);
  return CPSUICB_ACTION_NONE;
}

LONG CDspTreeTab::OnSetActive(CPSUICBPARAM* param) {
  HWND page = param->hDlg;
  // Asked at every activation until a page subclass is set; from then on the first-time steps are
  // skipped.
  if (!pageSubClass_) OnFirstActivate(page);
  // The tree keeps its offset in the page and the same margin at the right
  // and bottom.
  HWND tree = FindTreeView(page);
  if (tree) AttachTreeViewMenu(tree);
  if (tree) {
    RECT r, client;
    GetWindowRect(tree, &r);
    // Two points, so both corners of the rectangle go from screen to page coordinates.
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
    GetClientRect(page, &client);
    // The left and top offsets are taken off twice, once for each side. A tree at 10, 12 in a
    // client area of 400 by 300 becomes 380 wide and 276 high. Repeating it gives the same size.
    MoveWindow(tree, r.left, r.top, client.right - 2 * r.left, client.bottom - 2 * r.top, TRUE);
  }
  return RefreshItems() ? CPSUICB_ACTION_OPTIF_CHANGED : CPSUICB_ACTION_NONE;
}

// Runs at every activation, so path, menu and attachment are set anew each time. The help path
// needs both a file and a topic; with either missing it is emptied.
void CDspTreeTab::AttachTreeViewMenu(HWND tree) {
  std::u16string path;
  std::string topic;
  data_->GetLayoutAttrID(&topic, "*HelpTopic:", layoutName_);
  if (context_ && context_->GetHelpFile(&path) && !topic.empty())
    path += u"::" + std::u16string(topic.begin(), topic.end());
  else
    path.clear();
  treeViewSubClass_.SetHelpPath(path);
  // The advanced context menu, when the description has one (without it a
  // right click shows none, rather than the layout's refusal of the name
  // leaving the sheet's callback).
  std::unique_ptr<CMenu> menu;
  try {
    // Called for its exception alone: an unknown name throws here, before a menu is made for it.
    data_->GetLayoutTypeID("MN_AdvancedContextMenu");
    menu = std::make_unique<CContextMenu>(context_, data_, GetParent(tree), "MN_AdvancedContextMenu", 1, topic);
    menu->Build();
  } catch (const std::invalid_argument&) {
    menu.reset();
  }
  // A null menu is passed on too, so the subclass holds no menu from an earlier activation.
  treeViewSubClass_.SetMenu(std::move(menu));
  treeViewSubClass_.Attach(tree);
}

// Brings all items in line with the stored settings and returns whether any item's flags moved,
// which callers turn into CPSUICB_ACTION_OPTIF_CHANGED. The constraint engine is refreshed first,
// so that the display states read below are current.
bool CDspTreeTab::RefreshItems() {
  if (handler_) handler_->RefreshFeaturesInfo();
  bool changed = false;
  for (OPTITEM& item : items_) {
    const DWORD before = item.Flags;
    UpdateItemState(&item);
    TreeNode* node = Node(item);
    if (node && !node->feature.empty() && item.pOptType) {
      // Starts from the present selection, so a failed read leaves the item as it is. For a number
      // Sel is the value itself, for other types the option's index.
      LONG now = item.Sel;
      if (item.pOptType->Type == kValueItem) {
        int value = 0;
        if (SUCCEEDED(data_->GetOptionInt(node->feature, &value))) now = value;
      } else {
        std::string option;
        if (SUCCEEDED(data_->GetOption(node->feature, &option))) now = LONG(data_->GetOptionIndex(node->feature, option));
      }
      if (now != item.Sel) {
        item.Sel = now;
        item.Flags |= OPTIF_CHANGED;
      }
    }
    // Only check boxes are brought in step here; an extension push button has no on or off to
    // show.
    if (node && !node->extFeature.empty() && item.pExtChkBox && !(item.Flags & OPTIF_EXT_IS_EXTPUSH)) {
      std::string option;
      data_->GetOption(node->extFeature, &option);
      const bool on = IsOneOf(option, "On", "True");
      // The flag is flipped only when it disagrees with the setting: with "On" stored and the flag
      // clear, the XOR sets it.
      if (on != bool(item.Flags & OPTIF_ECB_CHECKED)) item.Flags ^= OPTIF_ECB_CHECKED;
      if (on != bool(before & OPTIF_ECB_CHECKED)) item.Flags |= OPTIF_CHANGED;
      UpdateExtState(&item);
    }
    if (item.Flags != before) changed = true;
  }
  return changed;
}

// Turns the feature's display state into item flags. Disabled and hidden exclude each other, so
// setting one clears the other. A state other than these two and normal leaves both flags alone.
void CDspTreeTab::UpdateItemState(OPTITEM* item) {
  TreeNode* node = Node(*item);
  DisplayState state = kDisplayNormal;
  if (node && node->info) {
    node->info->UpdateDisplayState();
    state = node->info->GetDisplayState();
    const DWORD before = item->Flags;
    if (state == kDisplayDisabled) item->Flags = (item->Flags | OPTIF_DISABLED) & ~OPTIF_HIDE;
    if (state == kDisplayHidden) item->Flags = (item->Flags | OPTIF_HIDE) & ~OPTIF_DISABLED;
    if (state == kDisplayNormal) item->Flags &= ~(OPTIF_DISABLED | OPTIF_HIDE);
    if (item->Flags != before) item->Flags |= OPTIF_CHANGED;
  }
  if (item->pOptType && item->pOptType->Type == kListItem && UpdateOptionStates(item)) item->Flags |= OPTIF_CHANGED;
  // Has to come last: the normal state has just cleared OPTIF_DISABLED, and for a user without
  // permission it is set again here. 0xFF stands for an item without an option type.
  if (!permission_)
    item->Flags |= GetPermissionFlags(node ? node->feature : std::string(), state,
                                      item->pOptType ? item->pOptType->Type : BYTE(0xFF));
}

// Returns the flags to add for a user without permission. A state of disabled or beyond adds
// nothing, as UpdateItemState has dealt with it; headings, lists and numbers are disabled.
DWORD CDspTreeTab::GetPermissionFlags(const std::string& feature, DisplayState state, BYTE type) {
  if (state >= kDisplayDisabled) return 0;
  if (feature.empty() || type != kPushButtonItem) return OPTIF_DISABLED;
  // Help and dialogs stay open to a user who may change nothing.
  if (feature == "Help" || !FeatureDialogAction(feature).empty()) return 0;
  return OPTIF_DISABLED;
}

void CDspTreeTab::UpdateExtState(OPTITEM* item) {
  TreeNode* node = Node(*item);
  if (!node || !node->extInfo) return;
  node->extInfo->UpdateDisplayState();
  const DisplayState state = node->extInfo->GetDisplayState();
  if (state == kDisplayDisabled) item->Flags = (item->Flags | OPTIF_EXT_DISABLED) & ~OPTIF_EXT_HIDE;
  else if (state == kDisplayHidden) item->Flags = (item->Flags | OPTIF_EXT_HIDE) & ~OPTIF_EXT_DISABLED;
  else if (state == kDisplayNormal) item->Flags &= ~(OPTIF_EXT_DISABLED | OPTIF_EXT_HIDE);
  else return;
  // Set for each of the three states even when the flags were right already, so the sheet draws
  // the item again.
  item->Flags |= OPTIF_CHANGED;
}

// Gives each list entry its picture and flags. True means the entries were gone through, not that
// one of them differs.
bool CDspTreeTab::UpdateOptionStates(OPTITEM* item) {
  TreeNode* node = Node(*item);
  OPTTYPE* type = item->pOptType;
  if (!node || !node->info || !type->Count) return false;
  node->info->UpdateOptionStates();
  for (WORD i = 0; i < type->Count && i < node->options.size(); ++i) {
    OPTPARAM& param = type->pOptParam[i];
    // Every entry starts from the plain picture, so a warning or stop sign from an earlier pass
    // goes away once its reason does.
    param.IconID = kPlainOptionIconId;
    unsigned at = 0;
    const unsigned count = node->info->GetOptionCount();
    while (at < count && node->info->GetOptionKeyword(at) != node->options[i]) ++at;
    if (at == count) {
      // The info does not know this option: the low four flag bits are cleared and the high four
      // kept.
      param.Flags &= 0xF0;
      continue;
    }
    param.Flags = 0;
    // The display state already says whether warnings show.
    switch (node->info->GetOptionState(at)) {
      case 2:
      case 3:
      case 4: SetWarningIcon(&param); break;
      case 5:
      case 6: param.IconID = kStopIconId; break;
      case kDisplayDisabled: param.Flags = OPTPF_DISABLED; break;
      case kDisplayHidden: param.Flags = OPTPF_HIDE; break;
      default: break;
    }
  }
  return true;
}

// Prefers the layout's own warning picture and falls back on the sheet's overlay.
void CDspTreeTab::SetWarningIcon(OPTPARAM* param) {
  std::u16string libraries;
  data_->GetDefaultResourceDlls("Layout", &libraries);
  HMODULE module = data_->FindModule(libraries, WORD(kWarningIconId), RT_GROUP_ICON, 0);
  // LR_SHARED leaves the icon with the system: it must not be destroyed here, and asking for it at
  // each refresh does not pile up handles.
  HANDLE icon = module ? LoadImageW(module, MAKEINTRESOURCEW(kWarningIconId), IMAGE_ICON, 0, 0, LR_SHARED) : nullptr;
  if (icon) {
    param->IconID = reinterpret_cast<ULONG_PTR>(icon);
    // IconID can hold a resource id or a handle; this flag says it is a handle.
    param->Flags |= OPTPF_ICONID_AS_HICON;
  } else {
    // A layout module without the picture still shows the warning.
    param->Flags |= OPTPF_OVERLAY_WARNING_ICON;
  }
}

// Does for one item what RefreshItems does for the selection of all. If the user picked entry 3
// and the change was refused with entry 1 stored, Sel goes back to 1 and the item is marked. A
// failed read leaves the pick.
bool CDspTreeTab::SyncItemSelection(OPTITEM* item) {
  TreeNode* node = Node(*item);
  if (!node || node->feature.empty() || !item->pOptType) return false;
  LONG now = item->Sel;
  if (item->pOptType->Type == kValueItem) {
    int value = 0;
    if (FAILED(data_->GetOptionInt(node->feature, &value))) return false;
    now = value;
  } else {
    std::string option;
    if (FAILED(data_->GetOption(node->feature, &option))) return false;
    now = LONG(data_->GetOptionIndex(node->feature, option));
  }
  if (now == item->Sel) return false;
  item->Sel = now;
  item->Flags |= OPTIF_CHANGED;
  return true;
}

std::string CDspTreeTab::OpenDialogAction(const std::string& feature, const std::string& option) {
  std::vector<std::string> action;
  // The count is tested before action[0] is read, and it also covers the action[1] returned below.
  if (FAILED(data_->GetOptionAttribute(feature, option, "*Action:", &action)) || action.size() < 2 ||
      action[0] != "OpenDialog")
    return std::string();
  return action[1];
}

std::string CDspTreeTab::FeatureDialogAction(const std::string& feature) {
  std::vector<std::string> action;
  if (FAILED(data_->GetFeatureAttribute(feature, "*Action:", &action)) || action.size() < 2 ||
      action[0] != "OpenDialog")
    return std::string();
  return action[1];
}

// Runs the named dialog and returns its result. A name that yields no dialog gives 0, which
// differs from IDOK, so callers treat it like a cancelled one.
LRESULT CDspTreeTab::OpenDialogByName(const std::string& name, HWND owner) {
  CDspCreator creator;
  // The dialog is only borrowed from host, which has to stay alive until Execute returns.
  std::unique_ptr<CDspBase> host = creator.CreateDialog(context_, data_, context_ && context_->Permission(), name);
  auto* dialog = dynamic_cast<CDspDlg*>(host.get());
  if (!dialog) return 0;
  dialog->SetParentWindow(owner);
  return CUICmd_OpenDlg(dialog, data_).Execute();
}

// The sheet has already put the new choice into Sel. It is applied through the constraint handler,
// and an index outside the node's options is not applied at all, so the sync at the end restores
// the stored value.
LONG CDspTreeTab::OnSelChanged(CPSUICBPARAM* param) {
  OPTITEM* item = param->pCurItem;
  TreeNode* node = item ? Node(*item) : nullptr;
  if (!node || node->feature.empty() || !item->pOptType) return CPSUICB_ACTION_NONE;
  bool changed = false;
  bool applied = false;
  std::string option;
  if (item->pOptType->Type == kValueItem) {
    option = std::to_string(item->Sel);
    applied = data_->ApplyOptionIntFor(node->feature, int(item->Sel), handler_, param->hDlg);
  } else if (item->Sel >= 0 && size_t(item->Sel) < node->options.size()) {
    option = node->options[size_t(item->Sel)];
    applied = data_->ApplyOptionFor(node->feature, option, handler_, param->hDlg);
  }
  if (applied) {
    const std::string dialog = OpenDialogAction(node->feature, option);
    // Opened only once the option holds, and before the refresh, so that settings made in the
    // dialog show on the page too.
    if (!dialog.empty()) OpenDialogByName(dialog, param->hDlg);
    RefreshItems();
    changed = true;
  }
  // A refused change shows the feature's actual value again.
  if (SyncItemSelection(item)) changed = true;
  return changed ? CPSUICB_ACTION_OPTIF_CHANGED : CPSUICB_ACTION_NONE;
}

LONG CDspTreeTab::OnExtCheckBoxChanged(CPSUICBPARAM* param) {
  TreeNode* node = param->pCurItem ? Node(*param->pCurItem) : nullptr;
  if (!node || node->extFeature.empty()) return CPSUICB_ACTION_NONE;
  // The flag already carries the state after the click.
  const bool checked = (param->pCurItem->Flags & OPTIF_ECB_CHECKED) != 0;
  std::vector<std::string> options;
  data_->EnumOptions(node->extFeature, &options, 0);
  for (const std::string& option : options) {
    // The first option that fits the new state is taken, whichever of the two spellings the
    // feature uses. A feature with neither changes nothing.
    if (!(checked ? IsOneOf(option, "On", "True") : IsOneOf(option, "Off", "False"))) continue;
    if (FAILED(data_->SetOption(node->extFeature, option))) return CPSUICB_ACTION_NONE;
    RefreshItems();
    return CPSUICB_ACTION_OPTIF_CHANGED;
  }
  return CPSUICB_ACTION_NONE;
}

LONG CDspTreeTab::OnExtPush(CPSUICBPARAM* param) {
  TreeNode* node = param->pCurItem ? Node(*param->pCurItem) : nullptr;
  if (!node || node->extFeature.empty()) return CPSUICB_ACTION_NONE;
  const std::string dialog = FeatureDialogAction(node->extFeature);
  // PSM_CHANGED tells the property sheet, the page's parent, that there is something to apply. A
  // cancelled dialog sends nothing.
  if (!dialog.empty() && OpenDialogByName(dialog, param->hDlg) == IDOK)
    SendMessageW(GetParent(param->hDlg), PSM_CHANGED, reinterpret_cast<WPARAM>(param->hDlg), 0);
  return CPSUICB_ACTION_NONE;
}

// "Help" and "Defaults" are handled by name; any other button is taken to open the dialog its
// feature names, and without one the press does nothing.
LONG CDspTreeTab::OnPushButton(CPSUICBPARAM* param) {
  TreeNode* node = param->pCurItem ? Node(*param->pCurItem) : nullptr;
  if (!node) return CPSUICB_ACTION_NONE;
  if (node->feature == "Help") {
    std::u16string file;
    std::string topic;
    data_->GetLayoutAttrID(&topic, "*HelpTopic:", layoutName_);
    if (context_ && context_->GetHelpFile(&file) && !topic.empty())
      CallHtmlHelp(GetDesktopWindow(), file + u"::" + std::u16string(topic.begin(), topic.end()), HH_DISPLAY_TOPIC, 0);
    return CPSUICB_ACTION_NONE;
  }
  if (node->feature == "Defaults") return ResetToDefaults() ? CPSUICB_ACTION_OPTIF_CHANGED : CPSUICB_ACTION_NONE;
  const std::string dialog = FeatureDialogAction(node->feature);
  if (dialog.empty() || OpenDialogByName(dialog, param->hDlg) != IDOK) return CPSUICB_ACTION_NONE;
  // Posted, so the sheet gets it after this callback has returned.
  PostMessageW(GetParent(param->hDlg), PSM_CHANGED, reinterpret_cast<WPARAM>(param->hDlg), 0);
  return RefreshItems() ? CPSUICB_ACTION_OPTIF_CHANGED : CPSUICB_ACTION_NONE;
}

bool CDspTreeTab::ResetToDefaults() {
  // Straight to the defaults, without constraint messages; the constraints
  // are evaluated again afterwards.
  for (const OPTITEM& item : items_) {
    TreeNode* node = Node(item);
    if (!node) continue;
    if (!node->feature.empty()) {
      // A feature without a default keeps its present setting.
      const std::string value = First(data_, node->feature, "DefaultOption");
      if (!value.empty()) data_->SetOption(node->feature, value);
    }
    // An extension behind a push button is left out; only those shown as check boxes are reset
    // with their item.
    if (!node->extFeature.empty() && item.pExtChkBox && !(item.Flags & OPTIF_EXT_IS_EXTPUSH)) {
      const std::string value = First(data_, node->extFeature, "DefaultOption");
      if (!value.empty()) data_->SetOption(node->extFeature, value);
    }
  }
  return RefreshItems();
}

LONG CDspTreeTab::OnApplyNow(CPSUICBPARAM*) {
  if (!permission_) return CPSUICB_ACTION_NONE;
  PFNCOMPROPSHEET callback = context_ ? context_->Callback() : nullptr;
  // The sheet can refuse the result with -1, and it then stays open with nothing reported as
  // applied. Without a callback there is no one to refuse and the items count as applied.
  if (callback &&
      callback(context_->ComPropSheet(), CPSFUNC_SET_RESULT, reinterpret_cast<LPARAM>(page_), CPSUI_OK) == -1)
    return CPSUICB_ACTION_NO_APPLY_EXIT;
  RefreshItems();
  return CPSUICB_ACTION_ITEMS_APPLIED;
}

}  // namespace Qvpf
