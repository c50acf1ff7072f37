#pragma once
// Reads the current option of a special-pages setting for the add dialogs
// and the list edits.
#include <string>

#include "model/datamgr/data_mgr.h"

namespace Qvpf {

// The feature's current option; empty when it cannot be read.
inline std::string SPOption(IDataMgr* dm, const std::string& feature) {
  std::string value;
  if (dm->GetOption(feature, &value) != S_OK) value.clear();
  return value;
}

}  // namespace Qvpf
