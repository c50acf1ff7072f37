#pragma once
// The installable-options and bidirectional set-up dialogs and their
// controls by their layout names.

namespace Qvpf {

void RegisterDeviceOptionsClasses();

}  // namespace Qvpf
