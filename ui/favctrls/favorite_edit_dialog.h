#pragma once
// The favourite edit dialog: every favourite of the printer in one list to
// reorder, rename, comment, delete, export and import. It works on a
// working copy; only a deletion reaches the store at once, the rest when
// the dialog is destroyed after OK.
#include <memory>
#include <string>

#include "constraint/lock/cst_handler_override.h"
#include "dsp_dlg.h"
#include "favorite_data_cache.h"

namespace Qvpf {

class CDlgEditSetting : public CDspDlg {
 public:
  CDlgEditSetting(CSystemUIInfo* context, IDataMgr* data, std::string name, bool permission);
  // Writes the working copy when the dialog ended with OK.
  ~CDlgEditSetting() override;

  LRESULT OnOK(CMsgInfo* record) override;
  CFavoriteDataCache* Cache() { return cache_.get(); }

 private:
  std::unique_ptr<CFavoriteDataCache> cache_;
  bool okPressed_ = false;
};

// The working copy of the edit dialog whose window this is; null for any
// other dialog.
CFavoriteDataCache* EditDialogCache(HWND dialog);

// Which of the dialog's controls the selected favourite allows: a built-in
// one is read-only and can be neither deleted nor exported, the ends of the
// list cannot move further, and a full list takes no import.
class CCstHandler_EditSetting : public CCstHandler_Override {
 public:
  CCstHandler_EditSetting(ICstHandler* inner, IDataMgr* data, CFavoriteDataCache* cache)
      : CCstHandler_Override(inner), data_(data), cache_(cache) {}
  int GetFeatureAction(const std::string& feature) override;

 private:
  IDataMgr* data_;             // not owned
  CFavoriteDataCache* cache_;  // the dialog's
};

// Whether the selected favourite is a built-in one.
bool IsCurrentBuiltIn(CFavoriteDataCache* cache);

}  // namespace Qvpf
