// Favourites while the header and footer belong to the user rather than to
// each favourite: they are not stored, and applying a favourite that still
// holds them keeps the current ones.
#include <algorithm>
#include <iterator>

#include "constraint/rule/cst_info.h"
#include "description/text/string_convert.h"
#include "favorite_command.h"
#include "favorite_data_cache.h"
#include "model/datamgr/data_mgr.h"

namespace Qvpf {
namespace {

struct HeaderFooterItem {
  const char* print;
  const char* position;
};

constexpr HeaderFooterItem kItems[] = {
    {"HFUserNameToPrint", "HFUserNamePosition"},     {"HFUserIDToPrint", "HFUserIDPosition"},
    {"HFDocNameToPrint", "HFDocNamePosition"},       {"HFPageNumberToPrint", "HFPageNumberPosition"},
    {"HFDateToPrint", "HFDatePosition"},             {"HFTimeToPrint", "HFTimePosition"},
};
constexpr const char* kFontFeatures[] = {"HFFont", "HFFontSize", "HFFontBold", "HFFontItalic", "HFFontColor"};
// The model's name of the default header and footer font, which an empty
// "HFFont" stands for.
constexpr UINT kDefaultFontText = 20540;

bool HeaderFooterIsUsers(IDataMgr* dm) {
  std::string value;
  return dm->GetOption("IsEnableChangeHF", &value) == S_OK && value == "True";
}

}  // namespace

bool CUICmd_Favorite::RemoveHeaderFooterFeatures(std::vector<std::string>* features) {
  if (!HeaderFooterIsUsers(dm_)) return true;
  std::erase_if(*features, [](const std::string& feature) {
    const auto named = [&](const char* name) { return feature == name; };
    return std::any_of(std::begin(kItems), std::end(kItems),
                       [&](const HeaderFooterItem& item) { return named(item.print) || named(item.position); }) ||
           std::any_of(std::begin(kFontFeatures), std::end(kFontFeatures), named);
  });
  return true;
}

void CUICmd_Favorite::CollectHeaderFooterChanges(IFavoriteInterfaceForCstMsg* source, CFinalSolutionsInfo* collector,
                                                 std::vector<std::string>* changed, bool* any) {
  if (!source || !collector || !changed || !any || !HeaderFooterIsUsers(dm_)) return;
  const auto keep = [&](const char* feature, const std::u16string& value) {
    collector->SetSolution(feature, WStringToUtf8(value));
  };
  for (const HeaderFooterItem& item : kItems) {
    std::u16string print, position;
    const bool hasPrint = source->GetValue(item.print, &print);
    const bool hasPosition = source->GetValue(item.position, &position);
    const std::u16string currentPosition = CurrentValue(item.position);
    if (hasPrint) {
      if (print == CurrentValue(item.print)) continue;
      *any = true;
      keep(item.position, u"");
      changed->push_back(item.print);
      if (hasPosition) changed->push_back(item.position);
    } else if (hasPosition) {
      if (position == currentPosition) continue;
      *any = true;
      keep(item.position, currentPosition);
      changed->push_back(item.print);
      changed->push_back(item.position);
    } else if (currentPosition != GetDefaultValue(item.position)) {
      *any = true;
      keep(item.position, currentPosition);
      changed->push_back(item.print);
    }
  }
  for (const char* feature : kFontFeatures) {
    std::u16string value;
    if (!source->GetValue(feature, &value)) continue;
    std::u16string current = CurrentValue(feature);
    if (current.empty() && std::string_view(feature) == "HFFont") dm_->GetDescriptionResourceString(kDefaultFontText, &current);
    if (value == current) continue;
    *any = true;
    keep(feature, current);
    changed->push_back(feature);
  }
}

}  // namespace Qvpf
