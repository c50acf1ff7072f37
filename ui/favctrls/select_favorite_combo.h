#pragma once
// The favourite combo of the basic and paper tabs: every favourite (built-in
// and the user's) in the user's order; picking one applies it at once, the
// field marks settings that no longer equal it, and the tooltip shows its
// comment.
#include <memory>
#include <string>
#include <vector>

#include "combo_box.h"
#include "dsp_info.h"
#include "favorite_command.h"

namespace Qvpf {

// The favourites' names as the options of the combo.
class CDspInfo_SelectFavoriteName : public CDspInfo_Select {
 public:
  CDspInfo_SelectFavoriteName(IDataMgr* data, CUICmd_Favorite* command)
      : CDspInfo_Select(data, nullptr), command_(command) {}
  bool LoadOptions(std::vector<OptionEntry>* list) override;
  // The list is read again; true when a name or the count changed.
  bool UpdateOptionStates() override { return ReloadOptions(); }
  // The entry of "FavoriteCurrentSelName" (the default built-in favourite
  // when it is empty, which it then names); true when the index moved.
  bool UpdateCurrentIndex() override;
  bool Commit() override { return false; }

 private:
  CUICmd_Favorite* command_;  // the control's
};

class CComboBox_SelectFavoriteName : public CComboBox {
 public:
  CComboBox_SelectFavoriteName(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                               const std::string& page);

  bool Initialize(CToolTip* tooltip) override;
  LRESULT Refresh(CMsgInfo* record) override;
  LRESULT OnActivate(CMsgInfo* record) override;
  LRESULT CommitSelection(CMsgInfo* record) override;
  // The favourite's mark in front of its name.
  void DrawItemIcons(DRAWITEMSTRUCT* item) override;
  void DrawItemText(DRAWITEMSTRUCT* item) override;
  void UpdateToolTip() override;
  void GetCurrentOptionText(std::u16string* out) override;

  // The name as the field shows it: with the changed mark while the
  // settings differ from the favourite, cut to the name's length limit.
  std::u16string FieldText(const std::u16string& name);

 protected:
  // Draws the favourite's mark `id` for the item.
  virtual void DrawFavoriteMark(DRAWITEMSTRUCT* item, int id);

 private:
  // Made once the feature is known to be shown: a hidden combo leaves the
  // store as it is.
  std::unique_ptr<CUICmd_Favorite> command_;
};

// The Marlo model's favourite combo: rows tall enough for the marks at the
// system icon size, scaled by the screen's resolution.
class CComboBox_SelectFavoriteName_Marlo : public CComboBox_SelectFavoriteName {
 public:
  using CComboBox_SelectFavoriteName::CComboBox_SelectFavoriteName;
  // The field 31 pixels high at 96 dots an inch, the rows of the list 26.
  void ApplyItemHeights() override;
  void SetTextLeft(DRAWITEMSTRUCT* item) override;

 protected:
  void DrawFavoriteMark(DRAWITEMSTRUCT* item, int id) override;
};

// The mark of a favourite: a built-in one's from its option's "*Bitmap:",
// a user's `userIcon`; 0 when there is none.
int FavoriteIconId(IDataMgr* data, CUICmd_Favorite& command, const std::u16string& name, int userIcon);
// Draws the mark `id` at the small icon size (with `large`, the system
// icon size), from the layout library that holds the favourites' marks;
// nothing when it cannot be loaded.
void DrawFavoriteIcon(IDataMgr* data, HDC dc, int id, int x, int y, bool large = false);

// Cuts a text to at most `limit` UTF-16 units without splitting a surrogate
// pair or parting a character from the variation selector after it.
std::u16string CutToUnits(const std::u16string& text, size_t limit);

}  // namespace Qvpf
