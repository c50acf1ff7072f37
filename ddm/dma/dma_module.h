#pragma once
// The driver's DM-access module: where its name is found, how it is
// loaded and which DMA_ entry points are bound, in the record's order.
#include <string>
#include <vector>

#include "dma/dma_record.h"
#include "velwin/win_types.h"

namespace Qvps::ddm {

using DmaGetValueFn = LONG(WINAPI*)(void* session, WORD id, LONG* value);
using DmaGetDataFn = LONG(WINAPI*)(void* session, WORD id, void* buffer, LONG* size);
using DmaSetValueFn = LONG(WINAPI*)(void* session, WORD id, LONG value);
using DmaSetDataFn = LONG(WINAPI*)(void* session, WORD id, const void* data, LONG size);
using DmaGetUserSettingFn = LONG(WINAPI*)(void* session, void* buffer, LONG* size);
using DmaSetUserSettingFn = LONG(WINAPI*)(void* session, const void* data, LONG size);
using DmaDocPropFn = LONG(WINAPI*)(void* session, DdmDocPropInfo* info);
using DmaQueryStructSizeFn = LONG(WINAPI*)(LONG kind);
using DmaGetNameFn = LONG(WINAPI*)(const void* record, LONG kind, LONG* size, char* buffer);
using DmaNamedFn = LONG(WINAPI*)(void* session, LONG kind, LPCSTR name);
using DmaApplyFn = LONG(WINAPI*)(void* session, LONG kind, LONG step, LPCSTR name);
using DmaSetFaxCountFn = LONG(WINAPI*)(void* session, LONG first, LONG second);
using DmaGetFaxCountFn = LONG(WINAPI*)(const void* header, LONG* count);
using DmaEnumIdsFn = LONG(WINAPI*)(void* session, LONG kind, WORD* count, void* items);
using DmaQueryAttributesFn = LONG(WINAPI*)(void* session, WORD* count, const WORD* ids, void* records);
using DmaSwSupportFn = LONG(WINAPI*)(void* session, WORD id, void* third);
using DmaCheckNonDevFn = LONG(WINAPI*)(HANDLE printer, void* session, BYTE** nDev, DWORD* size);

// The bound entry points; the record keeps the same pointers in this order.
struct DmaEntries {
  DmaGetValueFn getValue;
  DmaGetDataFn getString;
  DmaGetDataFn getFont;
  DmaSetValueFn setValue;
  DmaSetDataFn setString;
  DmaSetDataFn setFont;
  DmaGetUserSettingFn getUserSetting;
  DmaSetUserSettingFn setUserSetting;
  DmaDocPropFn replaceDocProp;
  DmaDocPropFn extractDocProp;
  DmaDocPropFn extractOneTime;
  DmaQueryStructSizeFn queryStructSize;
  DmaGetNameFn getNameFromInfo;
  DmaNamedFn accessibleData;
  DmaApplyFn applyData;
  DmaNamedFn deleteData;
  DmaSetFaxCountFn setFaxAddressNum;
  DmaGetFaxCountFn getFaxAddressNum;
  DmaEnumIdsFn enumIds;
  DmaGetDataFn getStringLength;
  DmaSetDataFn setStringLength;
  DmaDocPropFn extractDocPropEx;
  DmaDocPropFn extractOneTimeEx;
  DmaQueryAttributesFn queryAttributes;
  DmaSwSupportFn querySwSupport;
};
static_assert(sizeof(DmaEntries) == kDmaEntryCount * sizeof(void*));

// Binds every entry point by name; false when a required one is missing
// (the first six, and DMA_SetUserSettingInfo beside DMA_GetUserSettingInfo).
bool DdmBindDmaFunctions(HMODULE module, DmaEntries* entries);

// What the driver information says about the module's whereabouts.
struct DmaDriverFiles {
  DWORD kind = 0;                 // 0, 2 or 3
  std::string driverName;
  std::string environment;
  std::string configFile;
  std::vector<std::string> dependentFiles;
};

// The module-name file (first dependent file ending in "TBL") and the
// resource module (first "XRS" file that holds string 1192); empty when
// there is none.
std::string FindModuleNameFile(const DmaDriverFiles& files, const std::string& driverDirectory);
std::string FindResourceModule(const DmaDriverFiles& files);

// Finds the module's name and loads it from the driver folder; null when
// the driver names none or it does not load.
HMODULE DdmLoadDmAccessModule(const DmaDriverFiles& files);

// A string resource of a module file loaded for the moment; empty when
// the file does not load or has no such string.
std::string ModuleString(const std::string& file, UINT id);

}  // namespace Qvps::ddm
