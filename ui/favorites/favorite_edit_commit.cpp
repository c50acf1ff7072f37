#include "favorite_edit_commit.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "favorite_data_cache.h"

namespace Qvpf {

void CommitFavoriteEdits(CFavoriteDataCache* cache) {
  CUICmd_Favorite& command = cache->Command();
  std::vector<std::u16string> stored;
  command.ReadOrderedNames(&stored);
  std::vector<std::u16string> current;
  cache->GetNames(&current);
  std::set<std::u16string> handled;
  const auto& entries = cache->Entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    FavoriteEntry& entry = *entries[i];
    const std::u16string& name = current[i];
    const bool known = std::find(stored.begin(), stored.end(), entry.storedName) != stored.end();
    if (!known || handled.count(entry.storedName)) {
      if (!command.AddEntry(name)) continue;
      for (const auto& [feature, value] : entry.features) command.SaveValue(name, feature, value);
    } else {
      handled.insert(entry.storedName);
      if (name != entry.storedName) command.RenameEntry(entry.storedName, name);
    }
    command.SetComment(name, entry.comment);
  }
  command.ReorderEntries(current);
}

}  // namespace Qvpf
