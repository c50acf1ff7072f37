#pragma once
// Export and import of the edit dialog: the selected favourite written to
// a file another computer can read, and a file read into the working copy
// once it proves to be one of this printer's.
#include <string>

#include "favorite_edit_controls.h"

namespace Qvpf {

class CButton_OpenFavoriteFileSave : public CButton_FavoriteEdit {
 public:
  using CButton_FavoriteEdit::CButton_FavoriteEdit;
  std::u16string BuildTitleText() override { return BuildBrowseButtonTitle(); }
  LRESULT OnCommand(CMsgInfo* record) override;
};

class CButton_FavoriteFileRead : public CButton_FavoriteEdit {
 public:
  using CButton_FavoriteEdit::CButton_FavoriteEdit;
  std::u16string BuildTitleText() override { return BuildBrowseButtonTitle(); }
  LRESULT OnCommand(CMsgInfo* record) override;

 private:
  // True when the favourite joined the working copy under a name of its own.
  bool Import(CMsgInfo* record);
};

// The name a favourite's file is offered under: the name without the
// blanks around it and without the characters a file name cannot hold.
std::u16string FavoriteFileNameOf(const std::u16string& name);

}  // namespace Qvpf
