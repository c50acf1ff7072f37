#pragma once
// The save and load dialogs of the printers on the PostScript core. Both
// work on "SettingName" and move the settings through the favourite store
// of the settings (kind 5); the registry is written only by Save, by the
// OK of a load's message, and by Delete.
#include <memory>
#include <string>

#include "constraint/message/message.h"
#include "dsp_dlg.h"
#include "favorite_ps_info.h"

namespace Qvpf {

// The dialog host of the two: it owns the control context its controls
// share and gives it up after them.
class CDlgFavorite_PS : public CDspDlg {
 public:
  CDlgFavorite_PS(CSystemUIInfo* context, IDataMgr* data, std::string name, bool permission, const char* combo);
  ~CDlgFavorite_PS() override;

  CDspFavoriteInfo* FavoriteInfo() { return info_.get(); }

 protected:
  // The name box with the focus, after a refusal.
  void FocusName();
  std::u16string Strings();

 private:
  std::unique_ptr<CDspFavoriteInfo> info_;
};

class CDlgSaveSetting : public CDlgFavorite_PS {
 public:
  CDlgSaveSetting(CSystemUIInfo* context, IDataMgr* data, std::string name, bool permission)
      : CDlgFavorite_PS(context, data, std::move(name), permission, "CMB_D018_SaveSettingName") {}
  // The dialog starts with no name.
  LRESULT OnInitDialog(CMsgInfo* record) override;
  // A name, asked about when it is taken (30), refused when the list is
  // full (29); then the current settings are stored under it.
  LRESULT OnOK(CMsgInfo* record) override;
};

struct FavoriteLoadResult {
  bool loaded = false;  // a listed favourite was read into the settings
  int reset = 0;        // locked features set back to their defaults
  MessagePairs told;    // the rules' changes the user was told of (59)
  bool stored = false;  // 59 answered with OK: the favourite holds them
};

class CDlgLoadSetting : public CDlgFavorite_PS {
 public:
  CDlgLoadSetting(CSystemUIInfo* context, IDataMgr* data, std::string name, bool permission)
      : CDlgFavorite_PS(context, data, std::move(name), permission, "CMB_D019_LoadSettingName") {}
  LRESULT OnOK(CMsgInfo* record) override;

  // Reads the favourite `name` of the list into the current settings, sets
  // the features the customization locks back to their defaults (112),
  // runs the rules of opening the document properties and tells their
  // changes (59, whose OK stores them in the favourite).
  static FavoriteLoadResult LoadFavorite(IDataMgr* data, CFavoriteRegInfo* list, const std::u16string& name,
                                         HWND owner);
};

// The shared context of the save or load dialog whose window this is; null
// for any other dialog.
CDspFavoriteInfo* FavoriteDialogInfo(HWND dialog);

}  // namespace Qvpf
