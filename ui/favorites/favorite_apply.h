#pragma once
// A favourite picked by the user: its values become the current settings,
// the rules of opening the document properties run over them and the user
// hears of what they changed; and whether the current settings still equal
// the favourite last picked.
#include <string>
#include <vector>

#include "constraint/message/message.h"
#include "velwin/win_types.h"

namespace Qvpf {

class IDataMgr;
class CUICmd_Favorite;

struct FavoriteApplyResult {
  bool applied = false;   // the favourite exists and its values were set
  bool refused = false;   // the customization kept at least one value from it
  int message = 0;        // the message shown: 112, 60, 59 or none
  bool accepted = false;  // message 59 answered with OK: the favourite now holds the changes
  MessagePairs told;      // the changes the user was told of
};

// Applies the favourite `name` to the current settings. `feature` names
// the control's feature in the messages; `owner` owns their boxes.
FavoriteApplyResult ApplyFavorite(IDataMgr* dm, CUICmd_Favorite* command, const std::u16string& name,
                                  const std::string& feature, HWND owner);

// Recomputes "IsFavoriteChanged" ("True" or "False") against the favourite
// named by "FavoriteCurrentSelName"; true when the settings differ.
bool UpdateFavoriteChanged(IDataMgr* dm, CUICmd_Favorite* command);

// Whether "IsFavoriteChanged" leaves the feature out of its comparison.
bool IsSkippedByChangeCheck(IDataMgr* dm, const std::string& feature);

}  // namespace Qvpf
