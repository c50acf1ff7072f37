#pragma once
// How a core driver starts a conversation with its plug-in: load it from
// the driver's folder, get the class object of the plug-in's class, make
// the object and ask it for the interface the core talks to.
#include <string>

#include "velwin/com.h"
#include "velwin/last_error.h"
#include "velwin/win_types.h"

namespace velwin::coredriver {

// True with *object set (one reference) on success. On failure false with
// the last error set and *object null; *module holds the loaded plug-in
// whenever it could be loaded, for the caller to free with the rest.
bool CreatePlugInObject(const std::u16string& folder, const std::u16string& plugIn, REFCLSID clsid, REFIID iid,
                        HMODULE* module, void** object);

// The same, with the class factory asked for `iid` itself, as the print
// system asks for a plug-in's PrintTicket provider.
bool CreatePlugInObjectFor(const std::u16string& folder, const std::u16string& plugIn, REFCLSID clsid, REFIID iid,
                           HMODULE* module, void** object);

// A fresh error for a plug-in's refusal that came with none.
template <typename T>
T Refuse(DWORD fallback, T result) {
  if (GetLastError() == ERROR_SUCCESS) SetLastError(fallback);
  return result;
}

}  // namespace velwin::coredriver
