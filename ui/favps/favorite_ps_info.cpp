/*
 * Reads the name limits and the number of favourites from the model's description, and fetches the
 * texts the dialogs need. Failed reads of limits, names or the placeholder give 0 or an empty
 * text, so callers test values and not error codes.
 */
#include "favorite_ps_info.h"

#include <cstdlib>
#include <vector>

#include "model/datamgr/data_mgr.h"

namespace Qvpf {
namespace {

const char kSlotsFeature[] = "SettingNameSelect";

int FirstNumber(IDataMgr* data, const char* keyword) {
  std::vector<std::string> values;
  if (FAILED(data->GetFeatureAttribute(kSettingNameFeature, keyword, &values)) || values.empty()) return 0;
  return std::atoi(values.front().c_str());
}

}  // namespace

// Nine options give a limit of 8, the first being the row for no favourite. If they can't be
// listed the limit stays 0, and the save dialog then refuses every new name.
CFavoriteUIInfo::CFavoriteUIInfo(IDataMgr* data, int comboId) : comboId_(comboId) {
  if (!data) return;
  maxLength_ = FirstNumber(data, "*MaxLength:");
  minLength_ = FirstNumber(data, "*MinLength:");
  std::vector<std::string> slots;
  if (SUCCEEDED(data->EnumOptions(kSlotsFeature, &slots, 0)) && !slots.empty())
    maxCount_ = static_cast<int>(slots.size()) - 1;
}

std::u16string FavoritePlaceholder(IDataMgr* data) {
  std::vector<std::string> slots;
  std::u16string text;
  if (FAILED(data->EnumOptions(kSlotsFeature, &slots, 0)) || slots.empty() ||
      !data->GetOptionDisplayName(kSlotsFeature, slots.front(), &text))
    text.clear();
  return text;
}

}  // namespace Qvpf

namespace Qvpf {

// Only S_OK counts, so another success code also gives an empty name.
std::u16string CurrentSettingName(IDataMgr* data) {
  std::u16string name;
  if (data->GetOptionW(kSettingNameFeature, &name) != S_OK) name.clear();
  return name;
}

std::u16string FavoriteStringModules(IDataMgr* data) {
  std::u16string strings;
  data->GetDefaultResourceDlls("String", &strings);
  return strings;
}

}  // namespace Qvpf
