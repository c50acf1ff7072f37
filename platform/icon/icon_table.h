#pragma once
// The icon and cursor handles (kept in the GDI tables, under their lock).
#include <string>

#include "gdi/gdi_state.h"

namespace velwin::icon {

// A new handle for the picture (GDI lock held).
HICON AddIconLocked(gdi::State& state, gdi::IconData data);
// The icon of a handle, null for a handle that is none (GDI lock held).
gdi::IconData* FindIconLocked(gdi::State& state, HICON icon);

// What identifies a shared image: module, name (a number or text), type
// and the size asked.
std::string SharedKey(HINSTANCE module, LPCWSTR name, UINT type, int cx, int cy);
// The shared handle of a key, null when it was not loaded yet; and making
// a handle the key's (GDI lock held).
HANDLE FindSharedLocked(gdi::State& state, const std::string& key);
void AddSharedLocked(gdi::State& state, const std::string& key, HANDLE handle);

}  // namespace velwin::icon
