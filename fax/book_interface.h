/*
 * Describes the functions that BookLibrary looks up by name and casts to the types below, so
 * nothing checks a signature against the library before it is called.
 */
#pragma once
// The functions of the address-book interface library (outside this
// package), as the fax library calls them; results are 32-bit codes, 0
// success unless said otherwise.
#include <cstdint>

#include "velwin/win_types.h"

namespace fax::abif {

// Failure codes start above 0x1FFFFFFF, the bound by which ReadPhoneBook tells them from its own
// result 1.
inline constexpr DWORD kMissing = 0x20000001;
inline constexpr DWORD kOverflow = 0x20000002;
inline constexpr DWORD kWrongPassword = 0x20000003;
inline constexpr DWORD kNothing = 0x20000004;
inline constexpr DWORD kRegistered = 0x20000010;
// Not a failure though it is not 0: ReadDeviceBook turns it into 0 before it reads on.
inline constexpr DWORD kDeviceUsable = 0x21000001;
inline constexpr WORD kLanguage = 2052;
inline constexpr DWORD kReadWhat = 23;
inline constexpr DWORD kInterfaceVersion = 3;
// Bytes the caller allocates and zeroes for the context.
inline constexpr size_t kDeviceContextSize = 522;

using InitializeFn = DWORD (*)(WORD language, const char16_t* model);
using SetHelpFileNameFn = void (*)(const char16_t* path);
using CreateFn = void* (*)();
using DeleteFn = void (*)(void* data);
using ImportFn = DWORD (*)(void* owner, DWORD flags, DWORD kind, void* data, DWORD reserved);
using GetCountFn = int (*)(void* data);
using GetAtFn = DWORD (*)(void* data, int index, uint8_t* record);
using AddMyFaxFn = DWORD (*)(void* data, int count, const uint8_t* records);
using FileFn = DWORD (*)(const char16_t* path, void* data, DWORD reserved);
using SetDestinationDeviceFn = DWORD (*)(void* context, WORD kind, const char16_t* address, DWORD version);
using GetStatusFn = DWORD (*)(void* context, DWORD reserved);
using ReadDataFn = DWORD (*)(void* context, void* data, DWORD what, const char16_t* password);

}  // namespace fax::abif
