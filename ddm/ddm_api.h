#pragma once
// The exported API of the driver-data management library: an outside
// management program opens a session on one printer, reads and changes its
// settings and stored data by 16-bit setting ID, saves and closes it.
// Every export answers 1 for success or a negative code (ddm_results.h);
// the initialisers answer a session handle or null.
#include "velwin/devmode.h"
#include "velwin/export.h"
#include "velwin/win_types.h"

// An opaque pointer to a session record owned by the library.
using DdmSession = void*;

// Sessions.
VEL_EXPORT_C DdmSession WINAPI DdmDLL_Initialize(LPCSTR printer);
VEL_EXPORT_C DdmSession WINAPI DdmDLL_InitializeEx(LPCSTR printer, WORD mode);
VEL_EXPORT_C DdmSession WINAPI DdmDLL_InitializeExW(LPCWSTR printer, WORD mode);
// For PostScript drivers only: no DM-access attempt, and no waiting for
// another program's device context (*result 1, -25 busy, -12 not a
// PostScript printer, -10 any other failure).
VEL_EXPORT_C DdmSession WINAPI DdmDLL_InitializeExSpecialOne(LPCSTR printer, WORD mode, LONG* result);
VEL_EXPORT_C DdmSession WINAPI DdmDLL_InitializeExWSpecialOne(LPCWSTR printer, WORD mode, LONG* result);
VEL_EXPORT_C LONG WINAPI DdmDLL_Termination(DdmSession session);
VEL_EXPORT_C LONG WINAPI DdmDLL_SaveData(DdmSession session);
VEL_EXPORT_C LONG WINAPI DdmDLL_SaveDataForUser(DdmSession session);

// Typed settings.
VEL_EXPORT_C LONG WINAPI DdmDLL_GetValue(DdmSession session, WORD id, LONG* value);
VEL_EXPORT_C LONG WINAPI DdmDLL_SetValue(DdmSession session, WORD id, LONG value);
VEL_EXPORT_C LONG WINAPI DdmDLL_GetStringData(DdmSession session, WORD id, LPVOID buffer, LONG* size);
VEL_EXPORT_C LONG WINAPI DdmDLL_SetStringData(DdmSession session, WORD id, LPCVOID data, LONG size);
VEL_EXPORT_C LONG WINAPI DdmDLL_GetLogFontData(DdmSession session, WORD id, LPVOID buffer, LONG* size);
VEL_EXPORT_C LONG WINAPI DdmDLL_SetLogFontData(DdmSession session, WORD id, LPCVOID data, LONG size);
VEL_EXPORT_C LONG WINAPI DdmDLL_QueryAttributes(DdmSession session, WORD* count, const WORD* ids, LPVOID records);
VEL_EXPORT_C LONG WINAPI DdmDLL_GetSupportIDList(DdmSession session, LONG kind, LONG* size, WORD* count, WORD* ids);
VEL_EXPORT_C LONG WINAPI DdmDLL_GetSupportOptionInfo(DdmSession session, WORD id, LONG* size, LPVOID info,
                                                     LPVOID data);
VEL_EXPORT_C LONG WINAPI DdmDLL_QuerySWSupportInfo(DdmSession session, WORD id, LPVOID third);
VEL_EXPORT_C LONG WINAPI DdmDLL_EncryptString(DdmSession session, WORD id, LPVOID first, LPVOID second);

// Per-item data held by the driver.
VEL_EXPORT_C LONG WINAPI DdmDLL_GetIndividualValue(DdmSession session, WORD id, LONG* value);
VEL_EXPORT_C LONG WINAPI DdmDLL_GetIndividualStringData(DdmSession session, WORD id, LPVOID buffer, LONG* size);
VEL_EXPORT_C LONG WINAPI DdmDLL_GetIndividualLogFontData(DdmSession session, WORD id, LPVOID buffer, LONG* size);
VEL_EXPORT_C LONG WINAPI DdmDLL_SetIndividualValue(DdmSession session, WORD id, LONG value);
VEL_EXPORT_C LONG WINAPI DdmDLL_SetIndividualStringData(DdmSession session, WORD id, LPCVOID data, LONG size);
VEL_EXPORT_C LONG WINAPI DdmDLL_SetIndividualLogFontData(DdmSession session, WORD id, LPCVOID data, LONG size);

// Whole state.
VEL_EXPORT_C LONG WINAPI DdmDLL_ExtractDevmode(DdmSession session, LONG* size, LPVOID buffer);
VEL_EXPORT_C LONG WINAPI DdmDLL_ExtractDevmodeEx(DdmSession session, LONG* size, LPVOID buffer, DWORD flags);
VEL_EXPORT_C LONG WINAPI DdmDLL_ReplaceDevmode(DdmSession session, LONG size, LPCVOID devmode);
VEL_EXPORT_C LONG WINAPI DdmDLL_ReplaceDevmodeEx(DdmSession session, LONG size, LPCVOID devmode, DWORD flags);
VEL_EXPORT_C LONG WINAPI DdmDLL_ExtractData(DdmSession session, LONG* size, LPVOID buffer);
VEL_EXPORT_C LONG WINAPI DdmDLL_ReplaceData(DdmSession session, LONG size, LPCVOID record);
VEL_EXPORT_C LONG WINAPI DdmDLL_GetDDMSetting(DdmSession session, LONG* size, LPVOID buffer);
VEL_EXPORT_C LONG WINAPI DdmDLL_SetDDMSetting(DdmSession session, LONG size, LPCVOID data);

// Blocks.
VEL_EXPORT_C LONG WINAPI DdmDLL_GetTMBData(DdmSession session, LONG* size, LPVOID buffer);
VEL_EXPORT_C LONG WINAPI DdmDLL_SetTMBData(DdmSession session, LONG size, LPCVOID data);
VEL_EXPORT_C LONG WINAPI DdmDLL_GetFontTable(DdmSession session, LONG* size, LPVOID buffer);
VEL_EXPORT_C LONG WINAPI DdmDLL_SetFontTable(DdmSession session, LONG size, LPCVOID data);

// Named data sets (kind 2 watermark and stamp sets, kind 4 margin sets).
VEL_EXPORT_C LONG WINAPI DdmDLL_GetSupportNameList(DdmSession session, LONG kind, LONG* size, LPVOID buffer);
VEL_EXPORT_C LONG WINAPI DdmDLL_AccessibleData(DdmSession session, LONG kind, LPCSTR name, LPVOID fourth);
VEL_EXPORT_C LONG WINAPI DdmDLL_ApplyData(DdmSession session, LONG kind, LPCSTR name, LPVOID fourth);
VEL_EXPORT_C LONG WINAPI DdmDLL_DeleteData(DdmSession session, LONG kind, LPCSTR name, LPVOID fourth);
VEL_EXPORT_C LONG WINAPI DdmDLL_DeleteAllData(DdmSession session, LONG kind);

// The device.
VEL_EXPORT_C LONG WINAPI DdmDLL_UpdateDeviceOptions(DdmSession session, LPCSTR first, LPCSTR second);
VEL_EXPORT_C LONG WINAPI DdmDLL_SetCustomizeFile(DdmSession session, LPCWSTR file);
VEL_EXPORT_C LONG WINAPI DdmDLL_GetFeatureMayExistDdmProblem(DdmSession session, LONG* size, LPVOID buffer);
