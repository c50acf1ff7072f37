#pragma once
// The installable-options dialog's controls by their layout names.

namespace Qvpf {

void RegisterDeviceOptionsClasses();

}  // namespace Qvpf
