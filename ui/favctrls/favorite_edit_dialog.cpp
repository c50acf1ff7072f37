/*
 * Keeps the edit dialog's working copy and decides which controls the selection allows. The cache
 * is created with the dialog, and the controls find it through the window's DWLP_USER pointer.
 * OnOK only sets a flag once validation passes; the destructor does the writing. The constraint
 * handler reads the same cache, so its answers follow the selected entry.
 */
#include "favorite_edit_dialog.h"

#include <vector>

#include "favorite_edit_commit.h"
#include "model/datamgr/data_mgr.h"
#include "velwin/dialog.h"

namespace Qvpf {
namespace {

// The constraint state that shows an edit read-only, and the one that
// shows a control disabled.
constexpr int kStateReadOnly = 11;
constexpr int kStateDisabled = 9;

}  // namespace

CDlgEditSetting::CDlgEditSetting(CSystemUIInfo* context, IDataMgr* data, std::string name, bool permission)
    : CDspDlg(context, data, std::move(name), permission), cache_(std::make_unique<CFavoriteDataCache>(data)) {}

// The commit comes first, while the cache still exists. controls_ belongs to the base class and
// would otherwise outlive cache_, which is a member of this class.
CDlgEditSetting::~CDlgEditSetting() {
  if (okPressed_) CommitFavoriteEdits(cache_.get());
  okPressed_ = false;
  // The controls point at the cache.
  controls_.clear();
}

LRESULT CDlgEditSetting::OnOK(CMsgInfo* record) {
  if (!ValidateOnApply(record)) return 0;
  okPressed_ = true;
  return EndDialog(record->window, IDOK);
}

CFavoriteDataCache* EditDialogCache(HWND dialog) {
  auto* host = dialog ? reinterpret_cast<CDspBasic*>(GetWindowLongPtrW(dialog, DWLP_USER)) : nullptr;
  auto* edit = dynamic_cast<CDlgEditSetting*>(host);
  return edit ? edit->Cache() : nullptr;
}

bool IsCurrentBuiltIn(CFavoriteDataCache* cache) {
  const FavoriteEntry* entry = cache ? cache->Current() : nullptr;
  return entry && cache->Command().ContainsName(entry->currentName);
}

int CCstHandler_EditSetting::GetFeatureAction(const std::string& feature) {
  const int inner = GetInner() ? GetInner()->GetFeatureAction(feature) : 0;
  if (!cache_) return inner;
  const bool builtIn = IsCurrentBuiltIn(cache_);
  const int count = static_cast<int>(cache_->Entries().size());
  if (feature == "FavoriteNameEdit" || feature == "FavoriteCommentEdit") return builtIn ? kStateReadOnly : 0;
  if (feature == "FavoriteDelete" || feature == "OpenFavoriteFileSave") return builtIn ? kStateDisabled : 0;
  if (feature == "OpenFavoriteFileRead") {
    // Built-in entries take no slot: with 3 built-in favourites, 10 of the user's and 10 slots, 10
    // >= 10 disables the import.
    int users = 0;
    for (const auto& entry : cache_->Entries())
      if (!cache_->Command().ContainsName(entry->currentName)) ++users;
    std::vector<std::string> slots;
    data_->EnumOptions("SelectFavoriteName", &slots, 0);
    return users >= static_cast<int>(slots.size()) ? kStateDisabled : 0;
  }
  if (feature == "FavoriteUp") return cache_->CurrentIndex() <= 0 ? kStateDisabled : 0;
  // An empty list gives count - 1 = -1, so an index of 0 or -1 still disables the button.
  if (feature == "FavoriteDown") return cache_->CurrentIndex() >= count - 1 ? kStateDisabled : 0;
  return inner;
}

}  // namespace Qvpf
