#include "tavlib_loader.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "velwin/files.h"
#include "velwin/module.h"
#include "velwin/registry.h"
#include "velwin/utf.h"

namespace {

using SetLogMethodFn = void(WINAPI*)(void(WINAPI*)(const WCHAR*));
using InitFn = void*(WINAPI*)(void*);
using UninitFn = BOOL(WINAPI*)(void*);
using GetClientIdFn = const WCHAR*(WINAPI*)(void*);
using GetJobIdFn = BOOL(WINAPI*)(void*, WCHAR*, DWORD);
using SetFn = BOOL(WINAPI*)(void*, void*);
using SendFn = BOOL(WINAPI*)(void*);

constexpr DWORD kValidMark = 88;

// Neither the loader nor the library logs anything.
void WINAPI TavlibLogSink(const WCHAR*) {}

}  // namespace

struct TavlibDll {
  DWORD size = kValidMark;
  void* reserved = nullptr;
  HMODULE module = nullptr;
  SetLogMethodFn setLogMethod = nullptr;
  InitFn init = nullptr;
  UninitFn uninit = nullptr;
  GetClientIdFn getClientId = nullptr;
  GetJobIdFn getJobId = nullptr;
  SetFn set = nullptr;
  SendFn send = nullptr;
  void* library = nullptr;
};

namespace {

struct TavlibDllDeleter {
  void operator()(TavlibDll* dll) const {
    if (dll->module) FreeLibrary(dll->module);
    dll->size = 0;
    delete dll;
  }
};
using TavlibDllPtr = std::unique_ptr<TavlibDll, TavlibDllDeleter>;

// A path the machine's administrator installed: absolute (a drive and a
// backslash), no "." or ".." part that could lead out, no stream name, and
// below one of the machine's program folders. Anything else could load a
// library from wherever the user or the current folder happens to be.
bool InsideProgramFolders(std::u16string_view path) {
  if (path.size() < 3 || path[1] != u':' || path[2] != u'\\') return false;
  const char16_t drive = velwin::FoldChar(path[0]);
  if (drive < u'A' || drive > u'Z') return false;
  if (path.find(u':', 2) != std::u16string_view::npos) return false;
  std::u16string_view rest = path.substr(3);
  if (!rest.empty() && (rest.back() == u'\\' || rest.back() == u'/')) rest.remove_suffix(1);
  for (size_t start = 0; start <= rest.size();) {
    const size_t end = std::min(rest.find_first_of(u"\\/", start), rest.size());
    const std::u16string_view part = rest.substr(start, end - start);
    if (part.find_first_not_of(u". ") == std::u16string_view::npos) return false;  // empty, dots or blanks
    start = end + 1;
  }
  for (int csidl : {CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86}) {
    WCHAR folder[MAX_PATH] = {};
    if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK) continue;
    const std::u16string_view base = velwin::WideView(folder);
    if (path.size() > base.size() + 1 && (path[base.size()] == u'\\' || path[base.size()] == u'/') &&
        velwin::EqualNoCase(path.substr(0, base.size()), base))
      return true;
  }
  return false;
}

// The folder "InstalledPath" names (the folder itself or a file in it);
// empty when no hive and view gives one. The machine's key comes first: a
// user's key must not put another library in place of the installed one.
std::u16string GetInstallDir() {
  for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    for (REGSAM access : {REGSAM(KEY_READ), REGSAM(KEY_READ | KEY_WOW64_32KEY)}) {
      HKEY key = nullptr;
      if (RegOpenKeyExW(hive, u"SOFTWARE\\Danoru Brevant\\Lumbrook", 0, access, &key) != ERROR_SUCCESS) continue;
      WCHAR text[MAX_PATH] = {};
      DWORD type = 0;
      DWORD size = sizeof text;
      const LSTATUS status =
          RegQueryValueExW(key, u"InstalledPath", nullptr, &type, reinterpret_cast<LPBYTE>(text), &size);
      RegCloseKey(key);
      if (status != ERROR_SUCCESS || type != REG_SZ || size == 0 || size >= sizeof text) continue;
      text[MAX_PATH - 1] = 0;
      if (!InsideProgramFolders(velwin::WideView(text))) continue;
      const DWORD attributes = GetFileAttributesW(text);
      if (attributes == INVALID_FILE_ATTRIBUTES) continue;
      std::u16string path(velwin::WideView(text));
      if (attributes & FILE_ATTRIBUTE_DIRECTORY) return path;
      const size_t slash = path.find_last_of(u"\\/");
      if (slash == std::u16string::npos) continue;
      return path.substr(0, slash + 1);
    }
  }
  return {};
}

template <typename Fn>
bool Bind(HMODULE module, const char* name, Fn* out) {
  *out = velwin::ProcAs<Fn>(GetProcAddress(module, name));
  return *out != nullptr;
}

// The handle when it is live.
TavlibDll* Get(TavlibDll* handle) { return handle && handle->size == kValidMark && handle->module ? handle : nullptr; }

}  // namespace

TavlibDll* TavlibLoader_Init() {
  TavlibDllPtr dll(new TavlibDll);
  std::u16string folder = GetInstallDir();
  if (folder.empty()) return nullptr;
  if (folder.back() != u'\\' && folder.back() != u'/') folder += u'\\';
  const std::u16string path = folder + u"Tavlib64.dll";
  if (path.size() >= MAX_PATH) return nullptr;
  dll->module = LoadLibraryW(path.c_str());
  if (!dll->module) return nullptr;
  if (!Bind(dll->module, "Tavlib_SetLogMethodW", &dll->setLogMethod) || !Bind(dll->module, "Tavlib_Init", &dll->init) ||
      !Bind(dll->module, "Tavlib_Uninit", &dll->uninit) ||
      !Bind(dll->module, "Tavlib_GetClientIdW", &dll->getClientId) ||
      !Bind(dll->module, "Tavlib_GetJobIdW", &dll->getJobId) || !Bind(dll->module, "Tavlib_SetW", &dll->set) ||
      !Bind(dll->module, "Tavlib_Send", &dll->send))
    return nullptr;
  dll->setLogMethod(TavlibLogSink);
  dll->library = dll->init(dll->reserved);
  if (!dll->library) return nullptr;
  return dll.release();
}

int TavlibLoader_Uninit(TavlibDll* handle) {
  TavlibDll* dll = Get(handle);
  if (!dll) return 0;
  const bool released = (dll->uninit(dll->library) & 0xFF) != 0;
  dll->library = nullptr;
  TavlibDllDeleter()(dll);
  return released ? 1 : 0;
}

const WCHAR* TavlibLoader_GetClientId(TavlibDll* handle) {
  TavlibDll* dll = Get(handle);
  return dll ? dll->getClientId(dll->library) : nullptr;
}

int TavlibLoader_GetJobId(TavlibDll* handle, WCHAR* jobId) {
  TavlibDll* dll = Get(handle);
  return dll && jobId && dll->getJobId(dll->library, jobId, kTavlibJobIdChars) ? 1 : 0;
}

int TavlibLoader_Set(TavlibDll* handle, void* request) {
  TavlibDll* dll = Get(handle);
  return dll && request && dll->set(dll->library, request) ? 1 : 0;
}

int TavlibLoader_Send(TavlibDll* handle) {
  TavlibDll* dll = Get(handle);
  return dll && dll->send(dll->library) ? 1 : 0;
}
