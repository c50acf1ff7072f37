#pragma once
// The keyword the plug-in holds for an option of the description.
#include <string>

#include "pclxl/context/xl_devdata.h"
#include "module/settings/setting_helpers.h"

// Empty when the plug-in has none.
inline std::string OptionKeyword(XlDevData* dev, const char* feature) {
  char buffer[128] = {};
  return ReadOptionString(dev, feature, buffer, sizeof buffer) ? std::string(buffer) : std::string();
}
