#include "dll_loader.h"

#include <mutex>

#include "velwin/module.h"
#include "velwin/sync.h"

namespace adc {

namespace {
constexpr size_t kMaxPathChars = 258;
}

CDllLoader::CDllLoader(const char* name) {
  if (!name) return;
  const std::string text = name;
  if (text.size() > 1 && text[1] == ':') {
    path_ = text;
  } else if (LibraryFolder().size() + text.size() <= kMaxPathChars) {
    path_ = LibraryFolder() + text;
  }
}

CDllLoader::~CDllLoader() { CDllLoader::Unload(); }

bool CDllLoader::Load() {
  if (!module_ && !path_.empty()) {
    module_ = LoadLibraryExA(path_.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    ResetEntryPoints();
  }
  return module_ != nullptr;
}

void CDllLoader::Unload() {
  if (!module_) return;
  ResetEntryPoints();
  FreeLibrary(module_);
  module_ = nullptr;
}

void* CDllLoader::Entry(void*& slot, const char* name) {
  if (!Load()) return nullptr;
  if (!slot) slot = reinterpret_cast<void*>(GetProcAddress(module_, name));
  return slot;
}

// --- CTarvelDll ---

CTarvelDll::~CTarvelDll() { Unload(); }

void CTarvelDll::ResetEntryPoints() {
  for (void** slot : {&init_, &uninit_, &find_generic_, &find_add_filter_, &find_clear_filter_, &find_exclude_,
                      &find_clear_exclude_, &get_device_next_, &init_device_generic_, &refresh_, &get_boolean_,
                      &get_integer_, &get_uinteger_, &get_string_, &transport_, &command_string_, &tray_count_,
                      &tray_info_, &tray_count_ex_, &tray_info_ex_, &char_set_})
    *slot = nullptr;
}

template <typename Fn, typename... Args>
int CTarvelDll::Kept(void*& slot, const char* name, Args... args) {
  last_ = -1;
  void* entry = Entry(slot, name);
  if (!entry) return -1;
  last_ = reinterpret_cast<Fn>(entry)(args...);
  return last_;
}

int CTarvelDll::Init(PSWLibrary** handle) {
  return Kept<int (*)(PSWLibrary**)>(init_, "PSWInit", handle);
}

void CTarvelDll::UnInit(PSWLibrary* handle) {
  if (void* entry = Entry(uninit_, "PSWUnInit")) reinterpret_cast<void (*)(PSWLibrary*)>(entry)(handle);
}

int CTarvelDll::FindDeviceSNMPGeneric(PSWLibrary* h, const char* address, int protocol, int version,
                                      PSWUsmParam usm, uint32_t timeout, uint32_t retries, int* count, int target) {
  using Fn = int (*)(PSWLibrary*, const char*, int, int, const PSWUsmParam*, uint32_t, uint32_t, int*, int);
  return Kept<Fn>(find_generic_, "PSWFindDeviceSNMPGeneric", h, address, protocol, version,
                  static_cast<const PSWUsmParam*>(&usm), timeout, retries, count, target);
}

int CTarvelDll::FindAddFilter(PSWLibrary* h, const char* prefix) {
  return Kept<int (*)(PSWLibrary*, const char*)>(find_add_filter_, "PSWFindAddFilter", h, prefix);
}

void CTarvelDll::FindClearFilter(PSWLibrary* h) {
  if (void* entry = Entry(find_clear_filter_, "PSWFindClearFilter"))
    reinterpret_cast<void (*)(PSWLibrary*)>(entry)(h);
}

int CTarvelDll::FindExcludeFilter(PSWLibrary* h, const char* text) {
  return Kept<int (*)(PSWLibrary*, const char*)>(find_exclude_, "PSWFindExcludeFilter", h, text);
}

void CTarvelDll::FindClearExcludeFilter(PSWLibrary* h) {
  if (void* entry = Entry(find_clear_exclude_, "PSWFindClearExcludeFilter"))
    reinterpret_cast<void (*)(PSWLibrary*)>(entry)(h);
}

bool CTarvelDll::GetDeviceNext(PSWLibrary* h, char* address, char* sys_name, uint8_t* flag, char* sys_object_id) {
  void* entry = Entry(get_device_next_, "PSWGetDeviceNext");
  if (!entry) return false;
  using Fn = int16_t (*)(PSWLibrary*, char*, char*, uint8_t*, char*);
  return reinterpret_cast<Fn>(entry)(h, address, sys_name, flag, sys_object_id) != 0;
}

int CTarvelDll::InitDeviceGeneric(PSWLibrary* h, const char* address, int protocol, int version,
                                  const PSWUsmParam* records, uint32_t count, uint32_t timeout, uint32_t retries) {
  using Fn = int (*)(PSWLibrary*, const char*, int, int, const PSWUsmParam*, uint32_t, uint32_t, uint32_t);
  return Kept<Fn>(init_device_generic_, "PSWInitDeviceGeneric", h, address, protocol, version, records, count,
                  timeout, retries);
}

int CTarvelDll::RefreshOptions(PSWLibrary* h) {
  return Kept<int (*)(PSWLibrary*)>(refresh_, "PSWRefreshOptions", h);
}

int CTarvelDll::GetOptionValueBoolean(PSWLibrary* h, const char* name, uint16_t index, int16_t* out) {
  using Fn = int (*)(PSWLibrary*, const char*, uint16_t, int16_t*);
  return Kept<Fn>(get_boolean_, "PSWGetOptionValueBoolean", h, name, index, out);
}

int CTarvelDll::GetOptionValueInteger(PSWLibrary* h, const char* name, uint16_t index, int32_t* out) {
  using Fn = int (*)(PSWLibrary*, const char*, uint16_t, int32_t*);
  return Kept<Fn>(get_integer_, "PSWGetOptionValueInteger", h, name, index, out);
}

int CTarvelDll::GetOptionValueUInteger(PSWLibrary* h, const char* name, uint16_t index, uint32_t* out) {
  using Fn = int (*)(PSWLibrary*, const char*, uint16_t, uint32_t*);
  return Kept<Fn>(get_uinteger_, "PSWGetOptionValueUInteger", h, name, index, out);
}

int CTarvelDll::GetOptionValueString(PSWLibrary* h, const char* name, uint16_t index, char* out) {
  using Fn = int (*)(PSWLibrary*, const char*, uint16_t, char*);
  return Kept<Fn>(get_string_, "PSWGetOptionValueString", h, name, index, out);
}

bool CTarvelDll::TransportAvailable(int protocol) {
  void* entry = Entry(transport_, "PSWTransportAvailable");
  return entry && reinterpret_cast<int16_t (*)(int)>(entry)(protocol) != 0;
}

int CTarvelDll::CommandString(PSWLibrary* h, const char* command, const char* value) {
  void* entry = Entry(command_string_, "PSWCommandString");
  if (!entry) return -1;
  return reinterpret_cast<int (*)(PSWLibrary*, const char*, const char*)>(entry)(h, command, value);
}

int CTarvelDll::GetNumberOfInputTrayInfo(PSWLibrary* h, int* count) {
  return Kept<int (*)(PSWLibrary*, int*)>(tray_count_, "PSWGetNumberOfInputTrayInfo", h, count);
}

int CTarvelDll::GetInputTrayInfo(PSWLibrary* h, uint32_t index, PSWInputTrayInfo* out) {
  using Fn = int (*)(PSWLibrary*, uint32_t, PSWInputTrayInfo*);
  return Kept<Fn>(tray_info_, "PSWGetInputTrayInfo", h, index, out);
}

int CTarvelDll::GetNumberOfInputTrayInfoEx(PSWLibrary* h, int* count) {
  return Kept<int (*)(PSWLibrary*, int*)>(tray_count_ex_, "PSWGetNumberOfInputTrayInfoEx", h, count);
}

int CTarvelDll::GetInputTrayInfoEx(PSWLibrary* h, uint32_t index, PSWInputTrayInfoEx* out) {
  using Fn = int (*)(PSWLibrary*, uint32_t, PSWInputTrayInfoEx*);
  return Kept<Fn>(tray_info_ex_, "PSWGetInputTrayInfoEx", h, index, out);
}

int CTarvelDll::GetCharSet(PSWLibrary* h, uint32_t which, int* out) {
  return Kept<int (*)(PSWLibrary*, uint32_t, int*)>(char_set_, "PSWGetCharSet", h, which, out);
}

// --- CAddResoDll ---

namespace {

struct ResolverLock {
  CRITICAL_SECTION section;
  int live = 0;
};

ResolverLock& Resolvers() {
  static ResolverLock lock;
  return lock;
}

// Only the count's own change needs a guard of its own: objects are made and
// destroyed on the UI thread, one at a time.
std::mutex& CountGuard() {
  static std::mutex guard;
  return guard;
}

class Locked {
 public:
  Locked() { EnterCriticalSection(&Resolvers().section); }
  ~Locked() { LeaveCriticalSection(&Resolvers().section); }
};

}  // namespace

int ProtocolFromResolver(int answer) {
  switch (answer) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 4;
    case 3: return 3;
    default: return 0;
  }
}

CAddResoDll::CAddResoDll(const char* name) : CDllLoader(name) {
  {
    std::lock_guard guard(CountGuard());
    if (Resolvers().live++ == 0) InitializeCriticalSection(&Resolvers().section);
  }
  Load();
}

CAddResoDll::~CAddResoDll() {
  Unload();
  std::lock_guard guard(CountGuard());
  if (--Resolvers().live == 0) DeleteCriticalSection(&Resolvers().section);
}

void CAddResoDll::ResetEntryPoints() {
  Locked lock;
  from_port_ = ip_from_port_ = wait_threads_ = nullptr;
}

void CAddResoDll::Unload() {
  if (Loaded()) {
    Locked lock;
    // Let the library finish the work of its own threads first.
    if (void* entry = Entry(wait_threads_, "WaitForRunningThreads")) reinterpret_cast<void (*)()>(entry)();
  }
  CDllLoader::Unload();
}

int CAddResoDll::Resolve(void*& slot, const char* name, const char* port, char* buffer) {
  void* entry = Entry(slot, name);
  if (!entry) return 0;
  Locked lock;
  return ProtocolFromResolver(reinterpret_cast<int (*)(const char*, char*)>(entry)(port, buffer));
}

int CAddResoDll::GetAddressFromPort(const char* port, char* buffer) {
  return Resolve(from_port_, "GetAddressFromPort", port, buffer);
}

int CAddResoDll::GetIPAddressFromPort(const char* port, char* buffer) {
  return Resolve(ip_from_port_, "GetIPAddressFromPort", port, buffer);
}

}  // namespace adc
