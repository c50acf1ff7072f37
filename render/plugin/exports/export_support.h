#pragma once
// What every callback starts from: the plug-in object and its settings
// model, and the copy of a text into the caller's buffer.
#include <string>
#include <string_view>

#include "oem_pdev.h"

namespace Qvpf {

inline COemPDEVUni* ObjectOf(void* object) { return static_cast<COemPDEVUni*>(object); }
inline SettingsModel* ModelOf(void* object) { return object ? ObjectOf(object)->GetSettingsModel() : nullptr; }

// The text with its terminator, or an empty text and 0 when it does not
// fit (or no buffer); the capacity is taken as a 16-bit number.
int CopyTextOut(std::string_view text, unsigned capacity, char* buffer);
int CopyTextOut(std::u16string_view text, unsigned capacity, WCHAR* buffer);

}  // namespace Qvpf
