#pragma once
// The exported automatic-configuration interface, bound by name by its
// callers; the device is opaque to them.
#include <cstdint>

#include "api/psw_types.h"
#include "velwin/export.h"
#include "velwin/win_types.h"

struct QvzAdcDevice;

VEL_EXPORT_C QvzAdcDevice* QVZADC_OpenDevice(const char* resolver_name, const char* query_name);
VEL_EXPORT_C uint32_t QVZADC_CloseDevice(QvzAdcDevice* device);
VEL_EXPORT_C uint32_t QVZADC_SelectDevice(QvzAdcDevice* device, HWND parent, const char* port,
                                          const char* display_name, const char* prefix);
VEL_EXPORT_C uint32_t QVZADC_SetAttribute(QvzAdcDevice* device, const char* name, const void* value);
VEL_EXPORT_C uint32_t QVZADC_GetValueBoolean(QvzAdcDevice* device, const char* name, uint16_t index, int16_t* out);
VEL_EXPORT_C uint32_t QVZADC_GetValueInteger(QvzAdcDevice* device, const char* name, uint16_t index, int32_t* out);
VEL_EXPORT_C uint32_t QVZADC_GetValueUInteger(QvzAdcDevice* device, const char* name, uint16_t index,
                                              uint32_t* out);
// The buffer holds 256 bytes.
VEL_EXPORT_C uint32_t QVZADC_GetValueString(QvzAdcDevice* device, const char* name, uint16_t index, char* out);
VEL_EXPORT_C uint32_t QVZADC_GetNumberOfInputTrayInfo(QvzAdcDevice* device, int* count);
VEL_EXPORT_C uint32_t QVZADC_GetInputTrayInfo(QvzAdcDevice* device, uint16_t index, PSWInputTrayInfo* out);
VEL_EXPORT_C uint32_t QVZADC_GetNumberOfInputTrayInfoEx(QvzAdcDevice* device, int* count);
VEL_EXPORT_C uint32_t QVZADC_GetInputTrayInfoEx(QvzAdcDevice* device, uint16_t index, PSWInputTrayInfoEx* out);
VEL_EXPORT_C uint32_t QVZADC_GetCharSet(QvzAdcDevice* device, uint32_t which, int* out);
