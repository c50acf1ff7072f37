// The host factory's layout types: 1 tab, 2 dialog, 3 dialog with pages,
// 4 page of such a dialog.
#include "dsp_creator.h"

#include "tab_classes.h"

namespace Qvpf {

std::unique_ptr<CDspBase> CDspCreator::CreateTab(CSystemUIInfo* context, IDataMgr* data, bool permission,
                                                 const std::string& name) {
  if (name == "TAB_T003_PaperOutput" || name == "TAB_T019_General")
    return std::make_unique<CTabPaperOutput>(context, data, name, permission);
  if (name == "TAB_T013_Basic" || name == "TAB_T013_Basic_Marlo")
    return std::make_unique<CTabBasic>(context, data, name, permission);
  if (name == "TAB_T012_Fax") return std::make_unique<CTabFax>(context, data, name, permission);
  if (name == "TAB_T016_TrayOutput" || name == "TAB_T016_TrayOutput_Marlo")
    return std::make_unique<CTabTrayOutput>(context, data, name, permission);
  if (name == "TAB_T010_SpecialPages") return std::make_unique<CTabSepcialPage>(context, data, name, permission);
  if (name == "TAB_T001_Configuration") return std::make_unique<CTabConfiguration>(context, data, name, permission);
  if (data->GetLayoutTypeID(name) != 1) return nullptr;
  return std::make_unique<CDspTab>(context, data, name, permission);
}

std::unique_ptr<CDspBase> CDspCreator::CreateDialog(CSystemUIInfo* context, IDataMgr* data, bool permission,
                                                    const std::string& name) {
  switch (data->GetLayoutTypeID(name)) {
    case 2: return std::make_unique<CDspDlg>(context, data, name, permission);
    case 3: {
      auto sheet = std::make_unique<CDspPropSheet>(context, data, name, permission);
      sheet->CreatePages();
      return sheet;
    }
    default: return nullptr;
  }
}

std::unique_ptr<CDspPropPage> CDspCreator::CreatePage(CSystemUIInfo* context, IDataMgr* data, bool permission,
                                                      const std::string& name) {
  if (data->GetLayoutTypeID(name) != 4) return nullptr;
  return std::make_unique<CDspPropPage>(context, data, name, permission);
}

}  // namespace Qvpf
