#pragma once
// Module-wide state of the rendering plug-in: its own module handle (under
// PluginModuleLock), the count of plug-in objects ever made and the class
// factory's lock count.
#include "velwin/win_types.h"

namespace Qvpf {

HMODULE GetPluginModuleHandle();
void SetPluginModuleHandle(HMODULE module);

// Rises with every plug-in object; never lowered, so the module stays
// loaded once an object was made.
void CountPluginObject();
void LockPluginServer(bool lock);
// S_OK when no object was ever made and no lock is held.
HRESULT CanUnloadPlugin();

}  // namespace Qvpf
