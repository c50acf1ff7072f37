#pragma once
// What other concerns of the platform layer need from the module loader.
#include <cstdint>
#include <filesystem>
#include <span>

#include "velwin/export.h"
#include "velwin/win_types.h"

namespace velwin::module {

// A data object that the module itself exports (not one of its
// dependencies), with the size its symbol declares. False with
// ERROR_INVALID_HANDLE for an unknown module, ERROR_PROC_NOT_FOUND when the
// module does not export the name. A null module is the main program.
bool FindExportedData(HMODULE module, const char* name, std::span<const uint8_t>* data, DWORD* error);

// Called after a module's last reference is gone, before it is unmapped.
void AddUnloadObserver(void (*observer)(HMODULE module));

// Host path of a loaded module; empty for an unknown handle.
std::filesystem::path ModulePath(HMODULE module);

// References LoadLibrary and GetModuleHandleEx have taken on a loaded
// module and FreeLibrary not yet dropped; 0 for an unknown handle. For
// tests of modules that hold themselves.
VELWIN_EXPORT int ReferenceCount(HMODULE module);

}  // namespace velwin::module
