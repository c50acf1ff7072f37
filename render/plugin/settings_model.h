#pragma once
// The settings model of a device context (and of the plug-in's default
// devmode): a device-model manager bound in the plug-in's order.
#include <memory>
#include <span>

#include "ddm/manager/ddm_manager.h"

namespace Qvpf {

class CDeviceDescription_PlugIn;

// The manager with the settings-management adapters, which read settings
// by 16-bit setting ID for the render modules.
using SettingsModel = CDeviceModelMgrDdm;

// Storage indexes the plug-in exchanges settings with.
inline constexpr DWORD kStorageDefaults = 0;
inline constexpr DWORD kStoragePrintTime = 4;

// Binds public devmode, private part (the bytes held of it; empty for
// none), description, core helper and printer, initialises in mode 0; null
// when the models cannot be made.
std::unique_ptr<SettingsModel> MakeSettingsModel(DEVMODEW* publicDevmode, std::span<BYTE> privatePart,
                                                 CDeviceDescription_PlugIn* description, IPrintCoreHelperUni* helper,
                                                 HANDLE printer);
// Exchanges the feature values with the store of the given index.
void ExportSettings(SettingsModel& model, HANDLE printer, DWORD index);
// The print-time store again, then the constraints resolved again.
bool RefreshSettings(SettingsModel& model);
// The printer's description from the process-wide cache; null when it
// cannot be read.
CDeviceDescription_PlugIn* DescriptionOf(HANDLE printer);

}  // namespace Qvpf
