#pragma once
// The controls of the favourite edit dialog over its working copy: the
// list of favourites, the name and comment of the selected one, and the
// buttons that move and delete it.
#include <memory>
#include <string>
#include <vector>

#include "button.h"
#include "dsp_info.h"
#include "edit_box_text.h"
#include "favorite_edit_dialog.h"
#include "list_box.h"

namespace Qvpf {

// The working copy's names in list order.
class CDspInfo_SelectFavoriteList : public CDspInfo_Select {
 public:
  CDspInfo_SelectFavoriteList(IDataMgr* data, CFavoriteDataCache* cache) : CDspInfo_Select(data, nullptr), cache_(cache) {}
  bool LoadOptions(std::vector<OptionEntry>* list) override;
  bool UpdateOptionStates() override { return ReloadOptions(); }
  bool UpdateDisplayState() override { return false; }
  // The cache's index when it lies inside the list, else 0.
  bool UpdateCurrentIndex() override;
  bool Commit() override { return false; }

 private:
  CFavoriteDataCache* cache_;
};

class CListBox_FavoriteList : public CListBox {
 public:
  CListBox_FavoriteList(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CListBox(context, data, dialog, std::move(name)) {}
  // The list is bound to no feature: it fails only outside the edit dialog.
  bool Initialize(CToolTip* tooltip) override;
  bool IsFeatureAvailable() override { return cache_ != nullptr; }
  LRESULT CommitSelection(CMsgInfo* record) override;
  // The string the item's name names.
  std::u16string BuildTitleText() override;
  // The mark of a user's or a built-in favourite in front of the name.
  void DrawStateIcon(DRAWITEMSTRUCT* item) override;

 private:
  CFavoriteDataCache* cache_ = nullptr;
};

// The name and comment fields: they show the selected favourite and write
// into the working copy.
class CEditBox_FavoriteField : public CEditBoxMBCS {
 public:
  CEditBox_FavoriteField(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string&)
      : CEditBoxMBCS(context, data, dialog, std::move(name)) {}
  ~CEditBox_FavoriteField() override { info_.reset(); }
  bool Initialize(CToolTip* tooltip) override;
  // While the field has no focus it follows the selected favourite.
  LRESULT Refresh(CMsgInfo* record) override;
  void UpdateValue() override;

 protected:
  virtual std::u16string EntryText(const FavoriteEntry& entry) = 0;
  std::u16string Strings();

  CFavoriteDataCache* cache_ = nullptr;
  std::string feature_;

 private:
  std::unique_ptr<CCstHandler_EditSetting> handler_;
};

class CEditBox_SettingName : public CEditBox_FavoriteField {
 public:
  using CEditBox_FavoriteField::CEditBox_FavoriteField;
  // The name rules of "FavoriteNameEdit", and not blank.
  bool IsInRange(const std::u16string& text) override;
  // A changed name that passes the rules and is no other entry's becomes
  // the entry's name; otherwise the message, and the focus stays.
  LRESULT CommitValue(CMsgInfo* record) override;
  bool Validate() override;

 protected:
  std::u16string EntryText(const FavoriteEntry& entry) override { return entry.currentName; }

 private:
  // 0 taken, else the message shown; true when the text may be the name.
  bool Accept(const std::u16string& text, bool report);
};

class CEditBox_CommentEdit : public CEditBox_FavoriteField {
 public:
  using CEditBox_FavoriteField::CEditBox_FavoriteField;
  bool IsInRange(const std::u16string& text) override;
  LRESULT CommitValue(CMsgInfo* record) override;
  bool Validate() override;

 protected:
  std::u16string EntryText(const FavoriteEntry& entry) override { return entry.comment; }
};

// The buttons of the dialog: enabled by the edit dialog's rules, their
// command their own.
class CButton_FavoriteEdit : public CButton {
 public:
  CButton_FavoriteEdit(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string& page)
      : CButton(context, data, dialog, std::move(name), page) {}
  ~CButton_FavoriteEdit() override { info_.reset(); }
  bool Initialize(CToolTip* tooltip) override;

 protected:
  std::u16string Strings();
  CFavoriteDataCache* cache_ = nullptr;

 private:
  std::unique_ptr<CCstHandler_EditSetting> handler_;
};

class CButton_FavoriteUp : public CButton_FavoriteEdit {
 public:
  using CButton_FavoriteEdit::CButton_FavoriteEdit;
  LRESULT OnCommand(CMsgInfo* record) override;

 protected:
  // An imported entry that still has an earlier entry's name stays put.
  LRESULT Move(CMsgInfo* record, int step);
};

class CButton_FavoriteDown : public CButton_FavoriteUp {
 public:
  using CButton_FavoriteUp::CButton_FavoriteUp;
  LRESULT OnCommand(CMsgInfo* record) override { return Move(record, 1); }
};

// Asks (36), then deletes the selected favourite from the store at once.
class CButton_FavoriteDelete : public CButton_FavoriteEdit {
 public:
  using CButton_FavoriteEdit::CButton_FavoriteEdit;
  LRESULT OnCommand(CMsgInfo* record) override;
};

}  // namespace Qvpf
