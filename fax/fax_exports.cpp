#include "fax_exports.h"

#include <string>

#include "fax_state.h"
#include "velwin/files.h"
#include "velwin/last_error.h"
#include "velwin/module.h"
#include "velwin/win_error.h"

namespace fax {

FaxLibraryState& LibraryState() {
  static FaxLibraryState state;
  return state;
}

}  // namespace fax

VEL_EXPORT_C BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    fax::LibraryState().module = instance;
    fax::LibraryState().help_path.clear();
  }
  return TRUE;
}

BOOL SetHelpFax(const char16_t* name) {
  if (!name) return FALSE;
  fax::FaxLibraryState& s = fax::LibraryState();
  std::u16string path = name;
  if (path.find(u'\\') == std::u16string::npos) {
    char16_t module_path[261] = {};
    const DWORD length = GetModuleFileNameW(s.module, module_path, 261);
    std::u16string folder(module_path, length < 261 ? length : 0);
    const size_t cut = folder.rfind(u'\\');
    path = (cut == std::u16string::npos ? std::u16string() : folder.substr(0, cut + 1)) + path;
  }
  // The pending path holds 260 characters; a longer one cannot name a file.
  if (path.size() > 260) {
    s.help_path.clear();
    return FALSE;
  }
  s.help_path = path;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
      s.help_path.clear();
      return FALSE;
    }
    return TRUE;
  }
  CloseHandle(file);
  return TRUE;
}

BOOL SetupGDPCallbackAio(FaxDeviceAddressCallback callback) {
  if (!callback) return FALSE;
  fax::LibraryState().callback = callback;
  return TRUE;
}

BOOL FreeAllocatedMemory_Fax(void* pointer) { return pointer != nullptr; }
