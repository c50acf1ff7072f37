#include "favorite_import_check.h"

#include <algorithm>
#include <string>
#include <utility>

#include "description/query/feature_queries.h"
#include "description/text/string_convert.h"
#include "favorite_command.h"
#include "favorite_data_cache.h"
#include "model/datamgr/data_mgr.h"
#include "model/query/option_checks.h"

namespace Qvpf {
namespace {

const char kOpenFeature[] = "DocProp";

}  // namespace

// Changes the rules make for the dialogs' own sake, never worth a message.
bool IsFavoriteChangeTold(IDataMgr* dm, const std::string& feature) {
  static const char* const kQuiet[] = {kOpenFeature, "PrintPositionBitmap", "PJLOutputBin",
                                       "OpenAdvancedPaperSelection", "PageLayout_Poster"};
  if (std::any_of(std::begin(kQuiet), std::end(kQuiet), [&](const char* q) { return feature == q; })) return false;
  std::string platform;
  return !(feature == "DeviceCollate" && dm->GetOption("pfsst_DevicePF", &platform) == S_OK && platform == "Selvor");
}

FavoriteImportCheck CheckImportedFavorite(IDataMgr* dm, FavoriteEntry* entry) {
  FavoriteImportCheck check;
  CUICmd_Favorite command(dm);
  std::vector<std::pair<std::string, std::u16string>> remembered;
  for (const auto& feature : command.GetFeatureList()) {
    const auto found = entry->features.find(feature);
    const std::u16string value = found != entry->features.end() ? found->second : command.GetDefaultValue(feature);
    if (!CanSelectOptionUnderCustomization(dm, feature, WStringToUtf8(value))) {
      check.allowed = false;
      continue;
    }
    const std::u16string current = command.CurrentValue(feature);
    if (value != current && command.ApplyValue(feature, value)) remembered.emplace_back(feature, current);
  }

  CFinalSolutionsInfo opened;
  const bool ran = dm->ChangeOptionWithLockRules(0, 0, kOpenFeature, "OPEN", &opened);
  if (!ran) opened.Clear();
  // A header and footer that are the user's own stay as they are.
  CFavoriteFromFile file(entry);
  std::vector<std::string> dropped;
  bool headerFooterChanged = false;
  command.CollectHeaderFooterChanges(&file, &opened, &dropped, &headerFooterChanged);
  for (const auto& record : opened.GetSolutions()) check.changes.push_back(*record);

  // The current settings are the user's, whatever the file held.
  for (auto it = remembered.rbegin(); it != remembered.rend(); ++it) command.ApplyValue(it->first, it->second);

  std::erase_if(check.changes, [&](const CstRecord& r) { return !IsFavoriteChangeTold(dm, r.feature); });
  if (!check.allowed || check.changes.empty()) return check;
  for (const auto& feature : dropped) file.RemoveValue(feature);
  for (const auto& record : opened.GetSolutions()) {
    if (record->feature == kOpenFeature) continue;
    const std::u16string value = Utf8ToWString(record->option);
    const auto found = entry->features.find(record->feature);
    if (found == entry->features.end()) {
      entry->features.emplace(record->feature, value);
    } else if (command.IsDefaultValue(record->feature, value)) {
      entry->features.erase(found);
    } else {
      found->second = value;
    }
  }
  return check;
}

}  // namespace Qvpf
