#pragma once
// The exported printer-information interface (UTF-16 texts; 1 success, 0
// failure), bound by name by its callers.
#include <cstdint>

#include "velwin/export.h"

VEL_EXPORT_C void PiISetXMLDir(const char16_t* directory);
VEL_EXPORT_C int32_t PiIEnumTargetFirst(char16_t* buffer, int32_t count);
VEL_EXPORT_C int32_t PiIEnumTargetNext(char16_t* buffer, int32_t count);
VEL_EXPORT_C int32_t PiISetTarget(const char16_t* name);
VEL_EXPORT_C int32_t PiIGetDataString(const char16_t* key, char16_t* buffer, int32_t count);
VEL_EXPORT_C int32_t PiIGetSTSData(const char16_t* first, const char16_t* second, int32_t* value);
VEL_EXPORT_C int32_t PiIGetDeviceID(char16_t* buffer, int32_t count);
VEL_EXPORT_C int32_t PiISetDeviceID(const char16_t* text);
VEL_EXPORT_C int32_t PiIGetPortNumber(int32_t* value);
VEL_EXPORT_C int32_t PiIRefresh();
