// The control factory's menu entries: by name first, then by layout type
// (26 popup, 27 entry, 28 separator); an entry is built before it is
// handed out.
#include "ctr_creator.h"

#include <algorithm>

#include "menu_entry.h"
#include "menu_paper_in_device.h"
#include "paper_menus.h"
#include "watermark_menus.h"

namespace Qvpf {
namespace {

// The constraint state that hides a feature.
constexpr int kConstraintHide = 10;

// Looks up the feature bound to the entry and hands it back through feature, so
// CreateMenuEntryByType can ask for that feature's "*Action:" without a second lookup.
// GetFeature's result is not looked at; the answer rests on the action of whatever name it left in
// feature.
bool IsHiddenFeature(IDataMgr* data, const std::string& name, std::string* feature) {
  data->GetFeature(name, feature);
  return data->GetFeatureAction(*feature) == kConstraintHide;
}

// Its address goes into the table, so the signature has to stay that of MenuMaker. The entry comes
// back unbuilt, because CreateMenuEntry builds it.
template <class C>
std::unique_ptr<CMenuEntry> Entry(CSystemUIInfo* context, IDataMgr* data, HWND dialog, const std::string& name,
                                  WORD firstId) {
  return std::make_unique<C>(context, data, dialog, name, firstId);
}
constexpr CCtrCreator::MenuMaker kEntryNotBuilt = nullptr;

// The named entries; those of classes not built yet (and not registered by
// the plug-in's entry) take the generic entry of their type meanwhile.
const CCtrCreator::MenuRow kMenuRows[] = {
    {26, {"MN_CoverSelectPaper", "MN_BackCoverSelectPaper", "MN_InsertSelectPaper", "MN_ExceptionSelectPaper"},
     "CMenu_SPSelectPaper", kEntryNotBuilt},
    {27, {"MI_PaperSize"}, "CMenuItems_PaperSize", &Entry<CMenuItems_PaperSize>},
    {27, {"MI_InputBin"}, "CMenuItems_InputBin", &Entry<CMenuItems_InputBin>},
    {27, {"MI_TransparencySeparators"}, "CMenuAction_TransparencySeparators", &Entry<CMenuAction_TransparencySeparators>},
    {27, {"MI_MixedSizeSettings"}, "CMenuAction_MixedSizeSettings", &Entry<CMenuAction_MixedSizeSettings>},
    {27, {"MI_SeparatorsCovers"}, "CMenuAction_SeparatorsCovers", &Entry<CMenuAction_SeparatorsCovers>},
    {27, {"MI_PaperInDevice"}, "CMenuItems_PaperInDevice", &Entry<CMenuItems_PaperInDevice>},
    {27, {"MI_SPPaperInDevice", "MI_SPPaperInDevice2nd"}, "CMenuItems_SPPaperInDevice", kEntryNotBuilt},
    {27, {"MI_SPNoChange"}, "CMenuAction_SPNoChange", kEntryNotBuilt},
    {27, {"MI_SPTray8Inserter", "MI_SPTray8Inserter2nd"}, "CMenuAction_SPTray8Inserter", kEntryNotBuilt},
    {27,
     {"MI_CoverPaperSize", "MI_CoverPaperColor", "MI_CoverPaperType", "MI_BackCoverPaperSize",
      "MI_BackCoverPaperColor", "MI_BackCoverPaperType", "MI_InsertPaperSize", "MI_InsertPaperColor",
      "MI_InsertPaperType", "MI_ExceptionPaperSize", "MI_ExceptionPaperColor", "MI_ExceptionPaperType"},
     "CMenuItems_SPPaper",
     kEntryNotBuilt},
    {27, {"MI_Watermark"}, "CMenuItems_Watermark", &Entry<CMenuItems_Watermark>},
    {27, {"MI_NewWatermark"}, "CMenuAction_NewWM", &Entry<CMenuAction_NewWM>},
    {27, {"MI_EditWatermark"}, "CMenuAction_EditWM", &Entry<CMenuAction_EditWM>},
    {27, {"MI_DeleteWatermark"}, "CMenuAction_DelWM", &Entry<CMenuAction_DelWM>},
};

}  // namespace

// Both steps hand back unbuilt entries, and Build runs here, once, whichever step made the entry.
// Code that calls either step directly gets an entry that still needs Build.
std::unique_ptr<CMenuEntry> CCtrCreator::CreateMenuEntry(HWND dialog, int type, const std::string& name,
                                                         WORD firstId) {
  std::unique_ptr<CMenuEntry> entry = CreateNamedMenuEntry(dialog, type, name, firstId);
  // A hidden type-27 entry also arrives here as null, just like an unknown name. The by-type step
  // therefore checks hiding again; without that, a hidden named entry would come back as a generic
  // one.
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
      // Only the presence of the attribute counts, not its values: a feature with "*Action:" makes
      // a CMenuAction, any other a CMenuItems.
      if (SUCCEEDED(data_->GetFeatureAttribute(feature, "*Action:", &action)))
        return std::make_unique<CMenuAction>(context_, data_, dialog, name, firstId);
      return std::make_unique<CMenuItems>(context_, data_, dialog, name, firstId);
    }
    case 28: return std::make_unique<CMenuSeparator>(context_, data_, dialog, name, firstId);
    default: return nullptr;
  }
}

std::span<const CCtrCreator::MenuRow> CCtrCreator::NamedMenuRows() { return kMenuRows; }

std::unique_ptr<CMenuEntry> CCtrCreator::CreateNamedMenuEntry(HWND dialog, int type, const std::string& name,
                                                              WORD firstId) {
  // Separators (28) and unknown types have no named rows, so they go straight to the by-type step.
  if (type != 26 && type != 27) return nullptr;
  // A hidden entry is never made, whatever its name.
  std::string feature;
  // Popups (26) skip this check and are made even if their feature is hidden.
  if (type == 27 && IsHiddenFeature(data_, name, &feature)) return nullptr;
  for (const MenuRow& row : NamedMenuRows())
    if (row.type == type && std::find(row.names.begin(), row.names.end(), name) != row.names.end()) {
      // The table's own maker wins over a registered one. The registered maker is sought by entry
      // name alone, with no second try by class name as CreateNamedControl makes.
      const MenuMaker make = row.make ? row.make : RegisteredMenuEntry(name);
      // The first matching row ends the search even without a maker; the null then sends
      // CreateMenuEntry on to the generic entry of the type.
      return make ? make(context_, data_, dialog, name, firstId) : nullptr;
    }
  return nullptr;
}

}  // namespace Qvpf
