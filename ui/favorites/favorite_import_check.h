#pragma once
// What this printer makes of a favourite read from a file before it joins
// the working copy: whether the driver's customization lets every value be
// chosen, and which changes the rules require when the favourite is opened.
#include <string>
#include <vector>

#include "constraint/rule/cst_info.h"
#include "favorite_entry.h"

namespace Qvpf {

class IDataMgr;

struct FavoriteImportCheck {
  bool allowed = true;              // no value is refused by the customization
  std::vector<CstRecord> changes;   // the changes a user is told of
};

// Tries the entry's values (the defaults for those it lacks) on the current
// settings, runs the rules of opening the document properties, and puts the
// settings back as they were. When every value is allowed and a change is
// worth telling, the changes are written into the entry.
FavoriteImportCheck CheckImportedFavorite(IDataMgr* dm, FavoriteEntry* entry);

// Whether a change the rules make on applying a favourite is one the user
// is told of (not one made for the dialogs' own sake).
bool IsFavoriteChangeTold(IDataMgr* dm, const std::string& feature);

}  // namespace Qvpf
