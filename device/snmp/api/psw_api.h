/*
 * Declares flat C calls that work on one library handle: PSWInit fills it in, later calls pass it
 * back and PSWUnInit ends it, while PSWTransportAvailable alone needs none. Discovery keeps its
 * state in the handle: filters are set first, a find call runs the search and reports a count, and
 * PSWGetDeviceNext then hands out the devices one by one. Since callers look the functions up by
 * name, no compiler checks their side, so a changed parameter order, integer width or record
 * layout breaks them at run time.
 */
#pragma once
// The exported PSW* interface of velsnmp: plain C linkage, looked up by
// name by its callers.
#include <cstdint>

#include "api/psw_types.h"
#include "velwin/export.h"

// Only declared here, so callers can hold nothing but a pointer to it.
struct PSWLibrary;

VEL_EXPORT_C int PSWInit(PSWLibrary** handle);
VEL_EXPORT_C void PSWUnInit(PSWLibrary* handle);
VEL_EXPORT_C int PSWCommandString(PSWLibrary* handle, const char* command, const char* value);
VEL_EXPORT_C int PSWCommandInteger(PSWLibrary* handle, const char* command, int value);
// The filter stays with the handle and narrows later searches until PSWFindClearFilter is called.
VEL_EXPORT_C int PSWFindAddFilter(PSWLibrary* handle, const char* prefix);
VEL_EXPORT_C void PSWFindClearFilter(PSWLibrary* handle);
VEL_EXPORT_C int PSWFindExcludeFilter(PSWLibrary* handle, const char* text);
VEL_EXPORT_C void PSWFindClearExcludeFilter(PSWLibrary* handle);
// With protocol 1 the address may be null. The count covers the devices accepted as supported, not
// all that answered.
VEL_EXPORT_C int PSWFindDeviceSNMP(PSWLibrary* handle, const char* address, int protocol, uint32_t timeout,
                                   uint32_t retries, int* count);
VEL_EXPORT_C int PSWFindDeviceSNMPEx(PSWLibrary* handle, const char* address, int protocol, int version,
                                     const PSWUsmParam* usm, uint32_t timeout, uint32_t retries, int* count);
VEL_EXPORT_C int PSWFindDeviceSNMPGeneric(PSWLibrary* handle, const char* address, int protocol, int version,
                                          const PSWUsmParam* usm, uint32_t timeout, uint32_t retries, int* count,
                                          int unused);
VEL_EXPORT_C void PSWFindResetPosition(PSWLibrary* handle);
// Answers 1 for as long as it delivers a device. No buffer sizes are passed, so the caller must
// bring enough room; the discovery test gives each text 256 bytes.
VEL_EXPORT_C int16_t PSWGetDeviceNext(PSWLibrary* handle, char* address, char* sys_name, uint8_t* flag,
                                      char* sys_object_id);
VEL_EXPORT_C int PSWInitDevice(PSWLibrary* handle, const char* address, int protocol, uint32_t timeout,
                               uint32_t retries);
VEL_EXPORT_C int PSWInitDeviceEx(PSWLibrary* handle, const char* address, int protocol, int version,
                                 const PSWUsmParam* usm, uint32_t timeout, uint32_t retries);
VEL_EXPORT_C int PSWInitDeviceGeneric(PSWLibrary* handle, const char* address, int protocol, int version,
                                      const PSWUsmParam* records, uint32_t count, uint32_t timeout,
                                      uint32_t retries);
VEL_EXPORT_C int16_t PSWIsSupportedOID(PSWLibrary* handle, const char* oid);
VEL_EXPORT_C int PSWRefreshOptions(PSWLibrary* handle);
VEL_EXPORT_C int PSWGetOptionValueBoolean(PSWLibrary* handle, const char* name, uint16_t index, int16_t* out);
VEL_EXPORT_C int PSWGetOptionValueInteger(PSWLibrary* handle, const char* name, uint16_t index, int32_t* out);
VEL_EXPORT_C int PSWGetOptionValueUInteger(PSWLibrary* handle, const char* name, uint16_t index, uint32_t* out);
// The buffer holds 256 bytes.
VEL_EXPORT_C int PSWGetOptionValueString(PSWLibrary* handle, const char* name, uint16_t index, char* buffer);
VEL_EXPORT_C int16_t PSWTransportAvailable(int protocol);
VEL_EXPORT_C int PSWGetNumberOfInputTrayInfo(PSWLibrary* handle, int* count);
VEL_EXPORT_C int PSWGetNumberOfInputTrayInfoEx(PSWLibrary* handle, int* count);
VEL_EXPORT_C int PSWGetInputTrayInfo(PSWLibrary* handle, uint32_t index, PSWInputTrayInfo* out);
VEL_EXPORT_C int PSWGetInputTrayInfoEx(PSWLibrary* handle, uint32_t index, PSWInputTrayInfoEx* out);
VEL_EXPORT_C int PSWGetCharSet(PSWLibrary* handle, uint32_t which, int* out);
