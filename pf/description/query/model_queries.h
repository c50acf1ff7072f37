#pragma once
// Questions about the current settings asked of the device-model manager.
// A read that fails counts as unset.
#include <string>

namespace Qvpf {

class IDeviceModelMgr;

// The model attribute (a description keyword such as "*CapSupport_UTF8:")
// reads "True".
bool IsModelAttributeTrue(IDeviceModelMgr* manager, const std::string& keyword);

// Warnings about dependent changes are displayed: "WarningDisplaying" is
// "Show".
bool IsWarningDisplayShown(IDeviceModelMgr* manager);

}  // namespace Qvpf
