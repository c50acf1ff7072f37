#pragma once
// The fax library's exports that need no dialog, bound by name by the UI
// plug-in.
#include <cstdint>

#include "velwin/export.h"
#include "velwin/win_types.h"

// The host's answer to where the device is: kind 1 with the network address
// written into the 48-character buffer, kind 0 for a local (USB) device.
using FaxDeviceAddressCallback = BOOL (*)(uint16_t* kind, char16_t* address);

VEL_EXPORT_C BOOL SetHelpFax(const char16_t* name);
VEL_EXPORT_C BOOL SetupGDPCallbackAio(FaxDeviceAddressCallback callback);
VEL_EXPORT_C BOOL FreeAllocatedMemory_Fax(void* pointer);
