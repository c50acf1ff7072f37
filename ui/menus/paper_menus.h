#pragma once
// The entries of the paper menus: the paper sizes with one separator
// between the standard forms and the user's own, the input bins with what
// each tray reports loaded, and the three dialog entries (mixed sizes,
// transparency separators, covers and separators) checked while what they
// open is in use.
#include <string>

#include "menu_entry.h"

namespace Qvpf {

// The custom size's entry: its "%s" placeholders take the width and length
// set now, in whole millimetres; at most 255 characters.
inline constexpr size_t kCustomSizeTextMax = 255;
std::u16string FillCustomSizeText(IDataMgr* data, const std::u16string& pattern);

class CMenuItems_PaperSize : public CMenuItems {
 public:
  using CMenuItems::CMenuItems;

  bool OnMenuCommand(WORD id) override;
  std::u16string GetItemText(unsigned option) override;
  // Once per menu: after the last standard form that a listed form of
  // another kind follows.
  bool HasSeparatorAfter(unsigned option) override;
  unsigned IndexFromCommandId(WORD id) override;

  WORD GetSeparatorId() const { return separator_; }

 private:
  // The form kind of an option (0 a standard form, 1 to 3 the others);
  // false when it cannot be read.
  bool GetFormType(unsigned option, int* kind);

  WORD separator_ = 0;
};

class CMenuItems_InputBin : public CMenuItems {
 public:
  CMenuItems_InputBin(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, WORD firstId);

  std::u16string GetItemText(unsigned option) override;
  // The bin's name and, after " - ", what its tray reports loaded.
  virtual std::u16string BuildTrayItemText(unsigned option);

 private:
  std::u16string shared_;
};

class CMenuAction_TransparencySeparators : public CMenuAction {
 public:
  using CMenuAction::CMenuAction;
  UINT ApplyDisplayState() override;
};

class CMenuAction_MixedSizeSettings : public CMenuAction {
 public:
  using CMenuAction::CMenuAction;
  UINT ApplyDisplayState() override;
};

class CMenuAction_SeparatorsCovers : public CMenuAction {
 public:
  using CMenuAction::CMenuAction;
  UINT ApplyDisplayState() override;
};

}  // namespace Qvpf
