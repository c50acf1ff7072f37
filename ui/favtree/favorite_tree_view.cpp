/*
 * Builds the favourite tree whenever another favourite is selected. Refresh asks GetChangeFlags
 * whether there is anything to do, backs up the settings, writes the favourite's values into them,
 * lets AddChildren make one branch per tab, and has the settings restored before the branches go
 * into the tree control. The nodes read both the cache and the settings, so the borrowing has to
 * come before AddChildren.
 */
#include "favorite_tree_view.h"

#include "description/text/string_convert.h"
#include "model/datamgr/data_mgr.h"
#include "ui_command.h"

namespace Qvpf {
namespace {

// Puts the settings back on every way out of a rebuild.
class BorrowedSettings {
 public:
  // Execute runs in the constructor and Restore in the destructor, so a return or an exception
  // between them still restores the settings. Copying is deleted because a copy would restore a
  // second time.
  explicit BorrowedSettings(IDataMgr* data) : backup_(data) { backup_.Execute(); }
  ~BorrowedSettings() { backup_.Restore(); }
  BorrowedSettings(const BorrowedSettings&) = delete;
  BorrowedSettings& operator=(const BorrowedSettings&) = delete;

 private:
  CUICmd_SettingsBackup backup_;
};

}  // namespace

bool CTreeView_Favorite::Initialize(CToolTip*) {
  if (!cache_ || !window_) {
    SetDisplayState(kDisplayHidden, nullptr);
    return false;
  }
  SetTreeWindow(window_);
  return true;
}

LRESULT CTreeView_Favorite::OnActivate(CMsgInfo* record) {
  SetTitleText();
  return Refresh(record);
}

// Asking also records the name as shown, so a second call for the same favourite returns 0; call
// it once per refresh. The comparison uses storedName, so a change of currentName alone causes no
// rebuild. An empty name never counts as shown and returns 1 each time.
unsigned CTreeView_Favorite::GetChangeFlags() {
  const FavoriteEntry* entry = cache_ ? cache_->Current() : nullptr;
  const std::u16string name = entry ? entry->storedName : std::u16string();
  if (!shown_.empty() && name == shown_) return 0;
  shown_ = name;
  return 1;
}

std::u16string CTreeView_Favorite::BuildTitleText() {
  const std::u16string text = LayoutItemString(data_, name_, "Name");
  return text.empty() ? text : DecorateTitleText(text);
}

void CTreeView_Favorite::BorrowFavoriteValues() {
  FavoriteEntry* entry = cache_->Current();
  if (!entry) return;
  CUICmd_Favorite& command = cache_->Command();
  std::vector<std::string> features;
  // Without a stored feature list the entry's own features are used, as for an entry that exists
  // only in the cache.
  if (!command.GetStoredFeatures(entry->currentName, &features))
    for (const auto& [feature, value] : entry->features) features.push_back(feature);
  for (const auto& feature : features) {
    std::u16string value;
    bool isDefault = true;
    if (!cache_->GetValue(feature, &value, &isDefault)) continue;
    // Only values the favourite itself supplies go through ValidateFormEntries, and one that comes
    // back empty is skipped. Defaults are applied as they are, so the setting does not keep what
    // the sheet had before.
    if (!isDefault) {
      command.ValidateFormEntries(entry->currentName, feature, &value);
      if (value.empty()) continue;
    }
    command.ApplyValue(feature, value);
  }
}

LRESULT CTreeView_Favorite::Refresh(CMsgInfo*) {
  if (!cache_ || !GetChangeFlags()) return 0;
  {
    // The inner block ends the borrowing before the nodes are inserted. Whatever depends on the
    // borrowed settings must therefore be settled while AddChildren runs.
    BorrowedSettings borrowed(data_);
    BorrowFavoriteValues();
    DeleteChildren();
    SendMessageW(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    AddChildren();
  }
  if (children_.empty()) {
    SetDisplayState(kDisplayHidden, nullptr);
    return 0;
  }
  for (auto& child : children_) child->InsertIntoTree(TVI_ROOT);
  const LRESULT root = SendMessageW(tree_, TVM_GETNEXTITEM, TVGN_ROOT, 0);
  // TVGN_FIRSTVISIBLE scrolls the first branch to the top of the window without selecting it.
  if (root) SendMessageW(tree_, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, root);
  return 0;
}

void CTreeView_Favorite::AddChildren() {
  std::vector<std::string> tabs;
  if (!data_->EnumTabs("DOCPROP", &tabs)) return;
  CFavNodeCreator creator(context_, data_, cache_);
  for (const auto& tab : tabs) {
    FavoriteNodeRecord record;
    record.layoutType = 1;
    record.host = tab;
    auto node = creator.CreateNode(dialog_, record, tree_, nullptr);
    // A node that refuses in Initialize is destroyed here and its tab gets no branch.
    if (node && node->Initialize(nullptr)) children_.push_back(std::move(node));
  }
}

}  // namespace Qvpf
