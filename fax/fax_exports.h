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

// The recipients of one job: the buffer (the host's 25,712 bytes) holds the
// address-book key and model name as UTF-16 text on input and the job text
// on OK. 1 on OK, 0 when cancelled or failed (the buffer is then kept).
VEL_EXPORT_C BOOL StartDocFaxAio(void* unused, HWND parent, void* buffer);
// Starts the phone-book tool registered under the key named by the text
// (key, a backslash, the model name). 1 started or warned, 0 otherwise.
VEL_EXPORT_C int uiPhonebook(HWND parent, const char16_t* text);
