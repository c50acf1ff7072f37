/*
 * Works out whether a fold group's title is greyed by reading the states of the two FoldingType
 * options its table row names. Any name that is not a title key goes on to the booklet-limit
 * handler, which the constructor sets up with the fold-over check.
 */
#include "folding_dialog.h"

#include <algorithm>

#include "booklet_limits.h"

namespace Qvpf {
namespace {

struct TitleGroup {
  const char* key;
  const char* first;
  const char* second;
};

// The option keywords are the model's, spelling included.
constexpr TitleGroup kTitleGroups[] = {
    {"BiFoldSingleTitle", "BiFoldSingleInside", "BiFoldSingleOutside"},
    {"BiFoldMultipleTitle", "BiFoldMutiple", "BiFoldAndStapleMultiple"},
    {"CTriFoldSingleTitle", "CTriFoldSingleInside", "CTriFoldSingleOutside"},
    {"ZTriFoldSingleTitle", "ZTriFoldSingleInside", "ZTriFoldSingleOutside"},
};

}  // namespace

CCstHandler_FoldingType::CCstHandler_FoldingType(ICstHandler* inner, IDataMgr* data)
    : CCstHandler_BookletLimit(inner, data, &IsFoldOverBookletLimit) {}

int CCstHandler_FoldingType::GetFeatureAction(const std::string& feature) {
  const auto group = std::find_if(std::begin(kTitleGroups), std::end(kTitleGroups),
                                  [&](const TitleGroup& g) { return feature == g.key; });
  if (group == std::end(kTitleGroups)) return CCstHandler_BookletLimit::GetFeatureAction(feature);
  // Both options must be listed with exactly kCstDimout; a failed query, a missing option or any
  // other code ends in kCstNormal. With CTriFoldSingleInside dimmed but CTriFoldSingleOutside not,
  // the second pass returns kCstNormal.
  for (const char* option : {group->first, group->second}) {
    CCstOptionsInfo states;
    if (!GetInner()->GetOptionsInfo(0, 0, "FoldingType", &states)) return kCstNormal;
    const auto& list = states.GetList();
    const auto entry = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.option == option; });
    if (entry == list.end() || entry->code != kCstDimout) return kCstNormal;
  }
  return kCstDimout;
}

}  // namespace Qvpf
