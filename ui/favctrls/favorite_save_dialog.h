#pragma once
// The save dialog of the printers on the Unidrv core: a name typed or
// picked among the user's favourites and a comment; after OK the current
// settings are stored under that name (a new favourite at the end of the
// list, or an existing one overwritten) and it becomes the favourite shown.
#include <string>
#include <vector>

#include "dsp_dlg.h"
#include "dsp_info.h"
#include "edit_box_text.h"
#include "edit_combo_box.h"
#include "favorite_command.h"

namespace Qvpf {

// The user's favourites as the name box offers them; the text is the
// name typed.
class CDspInfo_SaveSettings_EditComboBox : public CDspInfo_SelectText {
 public:
  CDspInfo_SaveSettings_EditComboBox(IDataMgr* data, CUICmd_Favorite* command)
      : CDspInfo_SelectText(data, nullptr), command_(command) {}
  bool LoadOptions(std::vector<OptionEntry>* list) override;
  bool UpdateOptionStates() override { return ReloadOptions(); }

 private:
  CUICmd_Favorite* command_;  // the control's
};

class CEditComboBox_Favoriate_PCLDQZ : public CEditComboBox_Favorite {
 public:
  CEditComboBox_Favoriate_PCLDQZ(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                 const std::string& page);

  bool Initialize(CToolTip* tooltip) override;
  LRESULT CommitSelection(CMsgInfo* record) override;
  bool OnEditUpdate(CMsgInfo* record) override;
  // The name on OK: the name rules, not blank, not a built-in favourite's,
  // and a new one only while the list has room.
  bool Validate() override;
  int GetMaxLength() override { return info_ ? info_->GetMaxLength() : 0; }
  int GetMinLength() override { return info_ ? info_->GetMinLength() : 0; }

 private:
  void ShowNameRulesMessage();
  void Refuse();

  CUICmd_Favorite command_;
  std::u16string accepted_;  // the last text that passed the rules
};

// The comment of the save dialog: every change reaches "FavoriteCommentSave"
// at once, lines and all.
class CEditBox_CommentSave : public CEditBoxMBCS {
 public:
  CEditBox_CommentSave(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CEditBoxMBCS(context, data, dialog, std::move(name)) {}
  LRESULT CommitText(CMsgInfo* record) override;
};

class CDlgFavoriteSaveSetting : public CDspDlg {
 public:
  using CDspDlg::CDspDlg;
  // Stores the favourite when the dialog ended with OK.
  ~CDlgFavoriteSaveSetting() override;

  // The name and comment start from the favourite shown (no name for a
  // built-in one).
  LRESULT OnInitDialog(CMsgInfo* record) override;
  LRESULT OnOK(CMsgInfo* record) override;

  // The store's writes of a save: the values of the current settings under
  // "FavoriteNameSelect" with "FavoriteCommentSave"; false when the name
  // cannot be stored.
  static bool SaveCurrentSettings(IDataMgr* data);

 private:
  bool okPressed_ = false;
};

}  // namespace Qvpf
