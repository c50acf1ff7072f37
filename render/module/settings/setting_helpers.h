#pragma once
// Convenience layers over setting access: a setting as a plain value, a
// setting with the availability rules applied again, and a few attributes
// and facts read in one place.
#include <cstdint>

#include "module/context/devdata.h"

inline constexpr uintptr_t kNoSettingValue = 0xFFFFFFFF;

// The value itself (zero-extended), the string pointer for type 6; 0 when
// it cannot be read or the type is not 1 to 6 or 8.
uintptr_t QuerySettingValue(DEVDATA* devdata, void* unused, uint16_t id, uint16_t type);

// The value with the availability rules applied a second time;
// kNoSettingValue when it cannot be read or a rule's setting cannot be read.
uintptr_t GetEffectiveSettingValue(DEVDATA* devdata, uint16_t id, uint16_t type, uint32_t size);

// "*RMFontStream:" as a signed decimal number; 0, or 1 when it cannot be read.
int GetFontStreamNumber(DEVDATA* devdata, int* number);

// The per-user registry key text of the printer as a new string (free with
// delete[]); 0, or 1 with no string.
int GetCurrentUserRegSubKey(DEVDATA* devdata, WCHAR** out);

// Clears the slot's first 4 bytes and copies the value by its type; 1, or 0
// for a type without a width.
int CopyValueByType(uint16_t type, void* slot, const void* source);

// 1 on Windows XP (5.1) or later.
int IsWindowsXpOrLater();

// A number setting read with its table type and width (signed types
// sign-extended; 32 bits for an ID the table lacks or holds as text), or
// with the caller's type and width; false when it cannot be read or is a
// string or block.
bool ReadSettingNumber(DEVDATA* devdata, uint16_t id, int64_t* value);
bool ReadSettingNumberAs(DEVDATA* devdata, uint16_t id, uint16_t type, uint32_t size, int64_t* value);
// A string setting; false when it cannot be read. The text belongs to the
// plug-in or the module and stays valid while the settings do.
bool ReadSettingString(DEVDATA* devdata, uint16_t id, const WCHAR** text);
// An option of the plug-in's settings model as 8-bit text; false when
// it cannot be read.
bool ReadOptionString(DEVDATA* devdata, const char* feature, char* buffer, int capacity);
