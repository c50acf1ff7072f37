// The special-pages Defaults command's feature list.
#include "sp_default_command.h"

#include <algorithm>

#include "sp_list_model.h"

namespace Qvpf {

int CUICmd_Default_SP::Execute() {
  std::vector<std::string> names;
  CollectLayoutNames(layout_, &names);
  FeatureList features;
  for (const auto& name : names) CollectLayoutFeatures(name, &features);
  // On a page of a sheet itself the settings kept outside the driver stay.
  std::vector<std::string> pages;
  for (const char* sheet : {"DOCPROP", "DEVPROP"}) data_->EnumTopLevels(sheet, &pages);
  if (std::find(pages.begin(), pages.end(), layout_) != pages.end()) RemoveExternalFeatures(&features);
  FilterBySheetOrigin(&features);
  KeepDataFeatures(&features);
  CSP_ListViewDisplayInfo* model = CSP_ListViewDisplayInfo::GetInstance(data_, 0);
  const bool multiEdit = model && model->IsMultiEdit();
  std::erase_if(features, [multiEdit](const std::string& f) {
    return f == "OpenAdvancedPaperSelection" || f == "OpenSPAdvancedPaperSelection" ||
           f == "OpenSPAdvancedPaperSelection2nd" || (multiEdit && (f == "InsertPages" || f == "ExceptionPages"));
  });
  ResetInRounds(features);
  return 1;
}

}  // namespace Qvpf
