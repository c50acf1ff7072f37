#pragma once
// The spooler's printer, driver and form answers the module reads. Each
// gives a new global block that the caller frees with GlobalFree, or null.
#include <cstdint>

#include "module/context/devdata.h"
#include "velwin/forms.h"
#include "velwin/win_types.h"

void* GetPrinterInfo5(HANDLE printer);
void* GetPrinterDriverInfo(HANDLE printer, DWORD level);

// The driver path up to and including the last backslash before its first
// ".DLL" (any case), as a new global block; null without one.
WCHAR* GetDriverFileFolder(HANDLE printer);

// Library kinds of GetModuleLibraryPath and their attributes.
inline constexpr int kLibraryQmc = 1;      // "*RMQmcDLL:"
inline constexpr int kLibraryQmcIf = 4;    // "*RMQmcIFDLL:"
inline constexpr int kLibraryMmr = 5;      // "*RMMMRDLL:"
inline constexpr int kLibraryOutput = 12;  // "*RQOUTDLL:"
inline constexpr int kLibraryDecoder = 13; // "*RQDECDLL:"

// The driver file folder joined with the file the kind's attribute names,
// as a new global block; null for another kind, a missing attribute or
// folder, or a name that is not a bare file name.
WCHAR* GetModuleLibraryPath(DEVDATA* devdata, HANDLE printer, int kind);

// Results of the form services.
inline constexpr int kFormOk = 1;
inline constexpr int kFormNotFound = 2;
inline constexpr int kFormSpoolerFailed = 3;
inline constexpr int kFormBadArgument = 10;

struct FormSize {
  uint16_t width, height;
  uint16_t left, top, right, bottom;
  WCHAR name[32];
};

int EnumPrinterForms(HANDLE printer, FORM_INFO_1W** forms, DWORD* needed, DWORD* count);
int GetFormByName(HANDLE printer, const WCHAR* name, FORM_INFO_1W** form);
// Index from 1; the entry and a private copy of its name (at most 31
// characters) in one block whose name pointer points at the copy.
int GetFormByIndex(HANDLE printer, DWORD index, FORM_INFO_1W** form);
// Measures converted from thousandths to tenths of a millimetre, rounded.
int GetFormSize(HANDLE printer, const WCHAR* name, DWORD index, FormSize* size);
