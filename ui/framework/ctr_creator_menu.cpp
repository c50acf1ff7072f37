// The control factory's menu entries: by name first, then by layout type
// (26 popup, 27 entry, 28 separator); an entry is built before it is
// handed out.
#include "ctr_creator.h"

#include "menu_entry.h"
#include "menu_paper_in_device.h"

namespace Qvpf {
namespace {

// The constraint state that hides a feature.
constexpr int kConstraintHide = 10;

bool IsHiddenFeature(IDataMgr* data, const std::string& name, std::string* feature) {
  data->GetFeature(name, feature);
  return data->GetFeatureAction(*feature) == kConstraintHide;
}

}  // namespace

std::unique_ptr<CMenuEntry> CCtrCreator::CreateMenuEntry(HWND dialog, int type, const std::string& name,
                                                         WORD firstId) {
  std::unique_ptr<CMenuEntry> entry = CreateNamedMenuEntry(dialog, type, name, firstId);
  if (!entry) entry = CreateMenuEntryByType(dialog, type, name, firstId);
  if (entry) entry->Build();
  return entry;
}

std::unique_ptr<CMenuEntry> CCtrCreator::CreateMenuEntryByType(HWND dialog, int type, const std::string& name,
                                                               WORD firstId) {
  switch (type) {
    case 26: return std::make_unique<CMenu>(context_, data_, dialog, name, firstId);
    case 27: {
      std::string feature;
      if (IsHiddenFeature(data_, name, &feature)) return nullptr;
      std::vector<std::string> action;
      if (SUCCEEDED(data_->GetFeatureAttribute(feature, "*Action:", &action)))
        return std::make_unique<CMenuAction>(context_, data_, dialog, name, firstId);
      return std::make_unique<CMenuItems>(context_, data_, dialog, name, firstId);
    }
    case 28: return std::make_unique<CMenuSeparator>(context_, data_, dialog, name, firstId);
    default: return nullptr;
  }
}

std::unique_ptr<CMenuEntry> CCtrCreator::CreateNamedMenuEntry(HWND dialog, int type, const std::string& name,
                                                              WORD firstId) {
  // The special-pages popups and the other named entries belong to feature
  // areas not built here: their names take the generic entry.
  if (type != 27) return nullptr;
  std::string feature;
  if (IsHiddenFeature(data_, name, &feature)) return nullptr;
  if (name == "MI_PaperInDevice")
    return std::make_unique<CMenuItems_PaperInDevice>(context_, data_, dialog, name, firstId);
  return nullptr;
}

}  // namespace Qvpf
