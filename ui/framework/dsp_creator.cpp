// The host factory's layout types: 1 tab, 2 dialog, 3 dialog with pages,
// 4 page of such a dialog.
#include "dsp_creator.h"

namespace Qvpf {

std::unique_ptr<CDspBase> CDspCreator::CreateTab(CSystemUIInfo* context, IDataMgr* data, bool permission,
                                                 const std::string& name) {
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
