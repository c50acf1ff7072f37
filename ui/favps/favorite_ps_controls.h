#pragma once
// The controls of the PostScript core's save and load dialogs over their
// shared context: the name box (typed or picked in the save dialog, picked
// in the load dialog), the save dialog's OK button and the delete button.
#include <memory>
#include <string>
#include <vector>

#include "button.h"
#include "constraint/lock/cst_handler_override.h"
#include "dsp_info.h"
#include "edit_combo_box.h"
#include "favorite_ps_info.h"

namespace Qvpf {

// The favourites in the registry's order, as many as a user may keep, and
// last the row that stands for no favourite; the text is "SettingName".
class CDspInfo_FavoriteNames_PS : public CDspInfo_SelectText {
 public:
  CDspInfo_FavoriteNames_PS(IDataMgr* data, CDspFavoriteInfo* info) : CDspInfo_SelectText(data, nullptr), info_(info) {}
  bool LoadOptions(std::vector<OptionEntry>* list) override;
  // Filled again only when the context asks for it.
  bool UpdateOptionStates() override;
  // The row of "SettingName", else the last one.
  bool UpdateCurrentIndex() override;
  bool Commit() override { return false; }
  bool IsPlaceholder(unsigned index) const { return !options_.empty() && index + 1 == options_.size(); }

 private:
  CDspFavoriteInfo* info_;  // the dialog's
};

class CEditComboBox_Favorite_PS : public CEditComboBox_Favorite {
 public:
  CEditComboBox_Favorite_PS(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                            const std::string&)
      : CEditComboBox_Favorite(context, data, dialog, std::move(name)) {}
  ~CEditComboBox_Favorite_PS() override { info_.reset(); }

  // Fails outside the two dialogs.
  bool Initialize(CToolTip* tooltip) override;
  bool IsFeatureAvailable() override { return favInfo_ != nullptr; }
  LRESULT CommitSelection(CMsgInfo* record) override;
  // A text that passes the name rules (or none) becomes "SettingName";
  // another is told of and the previous name put back.
  bool OnEditUpdate(CMsgInfo* record) override;
  bool OnEditKillFocus(CMsgInfo* record) override;
  bool Validate() override;
  int GetMaxLength() override { return favInfo_ ? favInfo_->UIInfo()->GetMaxLength() : 0; }
  int GetMinLength() override { return favInfo_ ? favInfo_->UIInfo()->GetMinLength() : 0; }

 protected:
  // The field's text, the row that stands for no favourite counting as none.
  std::u16string TypedName();
  // Tells of the name rules (119 or 24), puts the previous name back and
  // keeps the focus in the field.
  void RefuseName(const std::u16string& previous);
  // Alt+D belongs to the delete button: the typed name is checked first.
  LRESULT EditWindowProc(CMsgInfo* record) override;

  CDspFavoriteInfo* favInfo_ = nullptr;
};

// The load dialog's drop-down list: a row picked, nothing typed.
class CComboBox_Favorite_PS : public CEditComboBox_Favorite_PS {
 public:
  using CEditComboBox_Favorite_PS::CEditComboBox_Favorite_PS;
  void UpdateValue() override { RefreshDisplayState(); }
  bool OnEditUpdate(CMsgInfo*) override { return true; }
  bool OnEditKillFocus(CMsgInfo*) override { return true; }
  bool Validate() override { return true; }
};

// The save dialog's OK button: enabled while a name is typed.
class CButton_FavoriteOk_PS : public CButton {
 public:
  CButton_FavoriteOk_PS(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                        const std::string& page)
      : CButton(context, data, dialog, std::move(name), page) {}
  // The button has no feature of its own: its click is the dialog's OK.
  bool Initialize(CToolTip* tooltip) override;
  LRESULT OnActivate(CMsgInfo* record) override { return Refresh(record); }
  LRESULT Refresh(CMsgInfo* record) override;

 private:
  CDspFavoriteInfo* favInfo_ = nullptr;
};

// Enabled only while "SettingName" names a listed favourite.
class CCstHandler_DeleteSetting : public CCstHandler_Override {
 public:
  CCstHandler_DeleteSetting(ICstHandler* inner, CFavoriteRegInfo* list, IDataMgr* data)
      : CCstHandler_Override(inner), list_(list), data_(data) {}
  int GetFeatureAction(const std::string& feature) override;

 private:
  CFavoriteRegInfo* list_;  // the dialog's
  IDataMgr* data_;          // not owned
};

// Asks (36), then deletes the favourite named by "SettingName" from the
// registry at once.
class CButton_DeleteSetting : public CButton {
 public:
  CButton_DeleteSetting(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                        const std::string& page)
      : CButton(context, data, dialog, std::move(name), page) {}
  ~CButton_DeleteSetting() override { info_.reset(); }
  bool Initialize(CToolTip* tooltip) override;
  LRESULT OnCommand(CMsgInfo* record) override;

 private:
  CDspFavoriteInfo* favInfo_ = nullptr;
  std::unique_ptr<CCstHandler_DeleteSetting> handler_;
};

}  // namespace Qvpf
