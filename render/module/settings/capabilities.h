#pragma once
// Capability flags ("*CapSupport_<name>:" = "True") and the model keywords
// that classify the device, read through the plug-in.
#include <cstdint>

#include "module/context/devdata.h"

int IsCapabilitySupported(DEVDATA* devdata, uint32_t code);
int IsCapabilitySupportedForObject(DEVDATA* devdata, const void* object, uint32_t code);

// "*MinValue:" and "*MaxValue:" of a feature as decimal numbers; 1 when
// both could be read.
int GetFeatureValueRange(void* pdev, const char* feature, int* minimum, int* maximum);

// "*RMColorDevice:" into the device context's ColorDeviceKind ("BW" 1,
// "COLOR" 2, "COLORONLY" 18); any other text leaves it unchanged.
void ReadColorDeviceKind(DEVDATA* devdata);

// "*RMDeviceMode:": "PRINTER" 1, "SENDOVA" 2, "PRINTER_BV" 3, "MF_BV" 4;
// 0 otherwise.
int GetDeviceModeKind(DEVDATA* devdata);

// With "pfsst_RedTitle" on: setting 390 mapped to the title colour index.
int GetRedTitleColorIndex(DEVDATA* devdata, uint16_t* index);

// 1 when the flag pair (8206, and on the Selvor platform also 1344) is on,
// else 2.
int IsSettingFlagPairOn(DEVDATA* devdata);
