#pragma once
// The factory of tabs, setting dialogs and the pages of dialog-run sheets:
// one host for one layout name, by the name's layout type.
#include <memory>
#include <string>

#include "dsp_dlg.h"

namespace Qvpf {

class CDspCreator {
 public:
  CDspCreator() = default;
  virtual ~CDspCreator() = default;

  // Null when the layout type does not fit. A name the layout does not
  // declare raises the layout's invalid-argument exception.
  std::unique_ptr<CDspBase> CreateTab(CSystemUIInfo* context, IDataMgr* data, bool permission,
                                      const std::string& name);
  // A dialog-run sheet comes with its pages made.
  std::unique_ptr<CDspBase> CreateDialog(CSystemUIInfo* context, IDataMgr* data, bool permission,
                                         const std::string& name);
  std::unique_ptr<CDspPropPage> CreatePage(CSystemUIInfo* context, IDataMgr* data, bool permission,
                                           const std::string& name);
};

}  // namespace Qvpf
