/*
 * Implements the Windows module functions on top of dlopen, with one record for each shared object
 * it has handed out a handle for. The records sit in a registry under one recursive lock, and
 * helpers ending in "Locked" expect the caller to hold it. A load turns the name into a file or an
 * already loaded module, maps the file, registers the record and then runs DllMain; lookups by
 * handle, name or address go to the same records. When the last reference goes, DllMain is told
 * and the record is erased under the lock, while observers and dlclose run after the lock is
 * released.
 */
#include "velwin/module.h"

#include <dlfcn.h>
#include <link.h>

#include <array>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/handle_table.h"
#include "module/module_internal.h"
#include "velwin/export_ordinals.h"
#include "velwin/last_error.h"
#include "velwin/paths.h"
#include "velwin/utf.h"

namespace velwin::module {
namespace {

namespace fs = std::filesystem;

// Load and LoadLibraryFromFolder refuse bits outside this set. Of the two flags only
// DONT_RESOLVE_DLL_REFERENCES changes what happens here; the other is accepted and has no effect
// on the search.
constexpr DWORD kKnownLoadFlags = DONT_RESOLVE_DLL_REFERENCES | LOAD_WITH_ALTERED_SEARCH_PATH;

// A record holds one dlopen reference for its whole life, however high refs climbs; FinishUnload
// gives it back.
struct Module {
  uintptr_t handle = 0;
  void* dl = nullptr;
  // This is the identity of the object: two paths to the same mapped library lead to the same
  // link_map and so to the same record.
  const link_map* map = nullptr;
  fs::path path;
  int refs = 0;            // references taken by LoadLibrary and GetModuleHandleEx
  bool pinned = false;     // never unloaded: main program, libraries the system loaded
  bool attached = false;   // DllMain has seen DLL_PROCESS_ATTACH
  bool unloading = false;  // DLL_PROCESS_DETACH is running
};

// The loader lock. Recursive, as on Windows: a DllMain may load or query
// modules while it runs.
struct Registry {
  std::recursive_mutex lock;
  // Both maps index the same records. Entries are added and erased in pairs, since a record left
  // in one of them would be found after its library is gone.
  std::unordered_map<uintptr_t, std::shared_ptr<Module>> by_handle;
  std::unordered_map<const link_map*, std::shared_ptr<Module>> by_map;
  std::vector<void (*)(HMODULE)> observers;
};

// Never destroyed: libraries may still be freed while the process exits.
Registry& Reg() {
  static auto* registry = new Registry;
  return *registry;
}

// The handle is a number from the handle table and not the address where the library is mapped, so
// nothing can be read through it.
HMODULE ToHandle(const Module& m) { return reinterpret_cast<HMODULE>(m.handle); }

// Finds the object whose mapping contains the address; null for a null address or one that belongs
// to no loaded object.
const link_map* MapOfAddress(const void* address) {
  Dl_info info;
  void* extra = nullptr;
  if (!address || !dladdr1(address, &info, &extra, RTLD_DL_LINKMAP)) return nullptr;
  return static_cast<const link_map*>(extra);
}

const link_map* MapOfHandle(void* dl) {
  link_map* map = nullptr;
  return dlinfo(dl, RTLD_DI_LINKMAP, &map) == 0 ? map : nullptr;
}

// The result is empty when the link cannot be read, because the error goes to ec and is not
// thrown.
fs::path ExePath() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec);
}

// The system's loader lists the main program under an empty name.
bool IsMainMap(const link_map* map) { return !map->l_name || !*map->l_name; }

fs::path PathOfMap(const link_map* map) { return IsMainMap(map) ? ExePath() : fs::path(map->l_name); }

// The module record of an object that is already mapped; a record made here
// belongs to the system's loader and is never unloaded by us.
std::shared_ptr<Module> AdoptLocked(const link_map* map) {
  if (!map) return nullptr;
  auto& reg = Reg();
  // Asking again for the same object must give the same record, or its handle would change between
  // calls.
  if (auto it = reg.by_map.find(map); it != reg.by_map.end()) return it->second;
  // The record needs a dlopen reference of its own. RTLD_NOLOAD makes sure that this only finds
  // what is already mapped and never brings in a library.
  void* dl = IsMainMap(map) ? dlopen(nullptr, RTLD_NOW) : dlopen(map->l_name, RTLD_NOW | RTLD_NOLOAD);
  if (!dl) return nullptr;
  // Opening by name could lead to a different object than the one asked for, so the maps are
  // compared and the reference is given back on a mismatch.
  if (MapOfHandle(dl) != map) {
    dlclose(dl);
    return nullptr;
  }
  auto m = std::make_shared<Module>();
  m->handle = NextHandleValue();
  m->dl = dl;
  m->map = map;
  m->path = PathOfMap(map);
  // Pinned keeps FreeLibrary from unloading it, and attached keeps ReferenceLocked from running
  // its DllMain.
  m->pinned = true;
  m->attached = true;
  reg.by_handle.emplace(m->handle, m);
  reg.by_map.emplace(map, m);
  return m;
}

// Its address marks the object that contains this code; SelfLocked and GetProcAddress use it to
// recognize the platform layer.
void SelfAnchor() {}

std::shared_ptr<Module> SelfLocked() { return AdoptLocked(MapOfAddress(reinterpret_cast<const void*>(&SelfAnchor))); }

std::shared_ptr<Module> MainLocked() {
  // Worked out on the first call only; the reference dlopen takes here is kept, as the main
  // program is never unloaded.
  static const link_map* main_map = [] {
    void* dl = dlopen(nullptr, RTLD_NOW);
    return dl ? MapOfHandle(dl) : nullptr;
  }();
  return AdoptLocked(main_map);
}

// A null handle means the main program, so callers for which null is an error have to test for it
// first.
std::shared_ptr<Module> FindLocked(HMODULE handle) {
  if (!handle) return MainLocked();
  auto& reg = Reg();
  auto it = reg.by_handle.find(reinterpret_cast<uintptr_t>(handle));
  return it == reg.by_handle.end() ? nullptr : it->second;
}

// An object that the module itself defines under the name, not one that
// dlsym found in one of its dependencies.
void* FindOwnSymbol(const Module& m, const char* name, const ElfW(Sym)** symbol = nullptr) {
  // dlsym on a handle also searches the library's dependencies, so the object that holds the
  // address is compared with the module's own map below.
  void* address = dlsym(m.dl, name);
  if (!address) return nullptr;
  Dl_info info;
  void* extra = nullptr;
  if (!dladdr1(address, &info, &extra, RTLD_DL_LINKMAP) || extra != m.map) return nullptr;
  if (symbol) {
    // The symbol table entry gives the type and size of the symbol, and it is looked up only for
    // callers that ask for it.
    extra = nullptr;
    if (!dladdr1(address, &info, &extra, RTLD_DL_SYMENT) || !extra) return nullptr;
    *symbol = static_cast<const ElfW(Sym)*>(extra);
  }
  return address;
}

// The export the module's ordinal table (velwin/export_ordinals.h) names
// for the ordinal, or null.
const char* NameOfOrdinal(const Module& m, WORD ordinal) {
  const ElfW(Sym)* symbol = nullptr;
  const auto* table = static_cast<const VelExportOrdinal*>(FindOwnSymbol(m, "vel_export_ordinals", &symbol));
  // The table must be a data object for its size to mean anything. Ordinal 0 is never looked up,
  // which also covers a null name passed to GetProcAddress.
  if (!table || ELF64_ST_TYPE(symbol->st_info) != STT_OBJECT || ordinal == 0) return nullptr;
  // The table has no end marker; its length comes from the symbol's size. With entries of 16
  // bytes, a symbol of 48 bytes holds three.
  const size_t n = symbol->st_size / sizeof(VelExportOrdinal);
  for (size_t i = 0; i < n; ++i)
    if (table[i].ordinal == ordinal) return table[i].name;
  return nullptr;
}

// Only the module's own DllMain counts. Without that check a library lacking one could run the
// entry point of a dependency.
PFN_DLLMAIN EntryOf(const Module& m) { return reinterpret_cast<PFN_DLLMAIN>(FindOwnSymbol(m, "DllMain")); }

// ---- names ----

bool EndsWithNoCase(std::u16string_view s, std::u16string_view suffix) {
  // The length is compared first, since the subtraction would wrap for a string shorter than the
  // suffix.
  return s.size() >= suffix.size() && EqualNoCase(s.substr(s.size() - suffix.size()), suffix);
}

// Either kind of slash makes a path, and so does a drive letter without one, as in "Z:name.dll".
bool HasPathPart(std::u16string_view name) {
  return name.find_first_of(u"\\/") != std::u16string_view::npos || (name.size() >= 2 && name[1] == u':');
}

// "name.dll" and "name" are the library "libname.so"; "name." asks for no
// extension, as on Windows; a shared object's own file name stays as it is.
std::u16string LibraryFileName(std::u16string_view name) {
  // Versioned names such as "libfoo.so.2" are kept too.
  if (EndsWithNoCase(name, u".so") || name.find(u".so.") != std::u16string_view::npos) return std::u16string(name);
  std::u16string stem(name);
  if (EndsWithNoCase(stem, u".dll"))
    stem.resize(stem.size() - 4);
  else if (!stem.empty() && stem.back() == u'.')
    stem.pop_back();
  // "foo.dll", "foo." and "foo" all become "libfoo.so", while "foo.bar" becomes "libfoo.bar.so".
  return u"lib" + stem + u".so";
}

// "name.ext" with an extension other than ".dll" and ".so".
bool HasOwnExtension(std::u16string_view name) {
  const size_t dot = name.find_last_of(u'.');
  // A leading dot (".foo") or a trailing one ("foo.") does not make an extension.
  if (dot == std::u16string_view::npos || dot == 0 || dot + 1 == name.size()) return false;
  return !EndsWithNoCase(name, u".dll") && !EndsWithNoCase(name, u".so");
}

// The Windows file name of a module: "libname.so" is "name.dll", the main
// program "name.exe".
std::u16string WindowsModuleName(const fs::path& file, bool main_program) {
  std::u16string name = ToUtf16(file.filename().string());
  if (main_program) return name.find(u'.') == std::u16string::npos ? name + u".exe" : name;
  // "lib" and ".so" take six characters, so a longer name has something between them: "libfoo.so"
  // has nine, and the three from position 3 give "foo.dll".
  if (name.size() > 6 && name.starts_with(u"lib") && name.ends_with(u".so")) return name.substr(3, name.size() - 6) + u".dll";
  return name;
}

// Windows system libraries, by bare name or in the Windows folders: their
// functions are the platform layer's own.
bool IsSystemLibrary(std::u16string_view name) {
  static constexpr std::array<std::u16string_view, 21> kNames = {
      u"kernel32", u"kernelbase", u"ntdll",    u"user32",   u"gdi32",   u"advapi32", u"shell32",
      u"shlwapi",  u"ole32",      u"oleaut32", u"ws2_32",   u"wsock32", u"iphlpapi", u"comctl32",
      u"comdlg32", u"winspool",   u"version",  u"bcrypt",   u"crypt32", u"inetmib1", u"snmpapi"};
  std::u16string_view stem = name;
  // ".drv" is accepted beside ".dll" because the printer spooler's library is named winspool.drv.
  if (EndsWithNoCase(stem, u".dll") || EndsWithNoCase(stem, u".drv"))
    stem.remove_suffix(4);
  else if (!stem.empty() && stem.back() == u'.')
    stem.remove_suffix(1);
  for (auto known : kNames)
    if (EqualNoCase(stem, known)) return true;
  return false;
}

bool IsSystemLibraryPath(const fs::path& host) {
  // The cheap test of the name comes first; the folder is compared only for names on the list. A
  // file called ws2_32.dll in some other folder is therefore an ordinary library.
  if (!IsSystemLibrary(ToUtf16(host.filename().string()))) return false;
  const std::u16string folder = ToUtf16(host.parent_path().lexically_normal().string());
  const std::u16string windows = WindowsDirectory();
  for (const std::u16string& system : {windows, windows + u"\\System32", windows + u"\\SysWOW64"}) {
    // Both sides are normalized host paths, so "." and ".." parts or letter case do not hide a
    // match.
    if (EqualNoCase(folder, ToUtf16(HostPath(system).lexically_normal().string()))) return true;
  }
  return false;
}

// The file of that name in the folder, matched without regard to case.
std::optional<fs::path> FindInFolder(const fs::path& folder, std::u16string_view file) {
  if (folder.empty() || file.empty()) return std::nullopt;
  std::error_code ec;
  const fs::path exact = folder / ToUtf8(file);
  // A file spelled exactly as asked wins without reading the folder, even if others differ from it
  // only in case.
  if (fs::is_regular_file(exact, ec)) return exact;
  // An unreadable or absent folder sets ec and ends the walk, which gives no match instead of an
  // exception. Among several names that differ only in case, the first one listed is taken.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (EqualNoCase(ToUtf16(it->path().filename().string()), file) && it->is_regular_file(ec)) return it->path();
  }
  return std::nullopt;
}

bool IsElfFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char magic[4] = {};
  // A file shorter than four bytes fails the read and so is no ELF file.
  return in.read(magic, 4) && magic[0] == 0x7f && magic[1] == 'E' && magic[2] == 'L' && magic[3] == 'F';
}

// ---- loading and unloading ----

void UnloadLocked(const std::shared_ptr<Module>& m, std::vector<void (*)(HMODULE)>* observers) {
  auto& reg = Reg();
  // Set before DllMain runs, so that a FreeLibrary call made from inside it returns early and does
  // not start a second unload.
  m->unloading = true;
  // A library loaded for its data only never saw an attach and gets no detach. The call comes
  // before the erasures, so the handle still works inside DllMain.
  if (m->attached) {
    if (auto entry = EntryOf(*m)) entry(ToHandle(*m), DLL_PROCESS_DETACH, nullptr);
  }
  reg.by_handle.erase(m->handle);
  reg.by_map.erase(m->map);
  *observers = reg.observers;
}

// Call this without the registry lock. The observers may still use the library's code and data,
// which is why dlclose comes last; the shared pointer keeps the record alive although the registry
// has dropped it.
void FinishUnload(const std::shared_ptr<Module>& m, const std::vector<void (*)(HMODULE)>& observers) {
  for (auto observer : observers) observer(ToHandle(*m));
  dlclose(m->dl);
}

// Runs DLL_PROCESS_ATTACH once. A refusal is answered by DLL_PROCESS_DETACH,
// as Windows does before it unloads the library.
bool AttachLocked(Module& m) {
  auto entry = EntryOf(m);
  // A library without a DllMain cannot refuse and simply counts as attached.
  if (entry && !entry(ToHandle(m), DLL_PROCESS_ATTACH, nullptr)) {
    entry(ToHandle(m), DLL_PROCESS_DETACH, nullptr);
    return false;
  }
  m.attached = true;
  return true;
}

bool RunsEntry(DWORD flags) { return !(flags & DONT_RESOLVE_DLL_REFERENCES); }

// Takes one more reference on a module that is already known.
HMODULE ReferenceLocked(const std::shared_ptr<Module>& m, DWORD flags) {
  ++m->refs;
  // A library first loaded for its data only gets its DllMain call here, on the first full load.
  if (!m->attached && RunsEntry(flags) && !AttachLocked(*m)) {
    // Only the new reference is taken back; the earlier data-only loads keep theirs, and the
    // library stays loaded.
    --m->refs;
    return Fail(ERROR_DLL_INIT_FAILED, static_cast<HMODULE>(nullptr));
  }
  return ToHandle(*m);
}

// What the thread's last load that ended in ERROR_MOD_NOT_FOUND could not
// find, so that a message can name the library rather than the number.
thread_local std::string t_missing_module;

HMODULE NotFound(std::string what) {
  t_missing_module = std::move(what);
  return Fail(ERROR_MOD_NOT_FOUND, static_cast<HMODULE>(nullptr));
}

HMODULE OpenFile(const fs::path& file, DWORD flags) {
  // RTLD_NOW makes unresolved symbols fail here and not at some later call, and RTLD_LOCAL keeps
  // the library's symbols out of the lookups of others.
  void* dl = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!dl) {
    // A file that is no ELF image is reported as a bad format; other failures to open it are
    // reported as a missing module.
    if (!IsElfFile(file)) return Fail(ERROR_BAD_EXE_FORMAT, static_cast<HMODULE>(nullptr));
    // A library it needs is missing: the loader's words name that one.
    const char* why = dlerror();
    return NotFound(why ? why : file.filename().string());
  }
  const link_map* map = MapOfHandle(dl);
  auto& reg = Reg();
  std::vector<void (*)(HMODULE)> observers;
  // A refused module is carried out of the locked block, so that the observers and dlclose run
  // without the lock.
  std::shared_ptr<Module> refused;
  {
    std::lock_guard lock(reg.lock);
    // The object may already have a record, reached through another path or registered by another
    // thread since the caller's search.
    if (auto it = reg.by_map.find(map); it != reg.by_map.end()) {
      dlclose(dl);  // the record holds its own reference
      return ReferenceLocked(it->second, flags);
    }
    auto m = std::make_shared<Module>();
    m->handle = NextHandleValue();
    m->dl = dl;
    m->map = map;
    m->path = file;
    m->refs = 1;
    // Registered before DllMain runs, so that the entry point can already use its own handle.
    reg.by_handle.emplace(m->handle, m);
    reg.by_map.emplace(map, m);
    if (!RunsEntry(flags) || AttachLocked(*m)) return ToHandle(*m);
    m->attached = false;  // detach has run already
    UnloadLocked(m, &observers);
    refused = m;
  }
  FinishUnload(refused, observers);
  return Fail(ERROR_DLL_INIT_FAILED, static_cast<HMODULE>(nullptr));
}

std::shared_ptr<Module> FindLoadedByFileNameLocked(std::u16string_view file) {
  // A module in the middle of its detach is skipped, so that no new reference is taken on it.
  for (auto& [handle, m] : Reg().by_handle)
    if (!m->unloading && EqualNoCase(ToUtf16(m->path.filename().string()), file)) return m;
  // Libraries the system loaded (dependencies of the program) count too.
  auto main = MainLocked();
  // The main program heads the loader's list, so following l_next from it reaches the libraries
  // loaded with it.
  for (const link_map* map = main ? main->map : nullptr; map; map = map->l_next) {
    if (IsMainMap(map)) continue;
    // Such a library gets a pinned record here; freeing its handle never unmaps it.
    if (EqualNoCase(ToUtf16(fs::path(map->l_name).filename().string()), file)) return AdoptLocked(map);
  }
  return nullptr;
}

std::shared_ptr<Module> FindLoadedByPathLocked(const fs::path& file) {
  // This only asks whether the file is mapped. The reference is given back at once, as AdoptLocked
  // takes its own when it has to make a record.
  void* dl = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!dl) return nullptr;
  const link_map* map = MapOfHandle(dl);
  dlclose(dl);
  return AdoptLocked(map);
}

// The module a name refers to if it is loaded; null with the error set.
std::shared_ptr<Module> LookupLocked(std::u16string_view name) {
  if (IsSystemLibrary(name)) return SelfLocked();
  if (HasPathPart(name)) {
    const fs::path host = HostPath(name);
    if (IsSystemLibraryPath(host)) return SelfLocked();
    // The file is looked up on disk first, for its real spelling, and only then among the mapped
    // objects.
    const auto file = FindInFolder(host.parent_path(), LibraryFileName(ToUtf16(host.filename().string())));
    if (auto m = file ? FindLoadedByPathLocked(*file) : nullptr) return m;
  } else if (auto m = FindLoadedByFileNameLocked(LibraryFileName(name))) {
    return m;
  }
  // Clears the name an earlier failed load left behind, which would otherwise be reported for this
  // lookup.
  t_missing_module.clear();
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

// A name with a zero character inside would be cut short by the C functions that take the path
// later.
bool ValidName(std::u16string_view name) { return !name.empty() && name.find(u'\0') == std::u16string_view::npos; }

HMODULE Load(std::u16string_view name, DWORD flags, const void* caller) {
  if (!ValidName(name) || (flags & ~kKnownLoadFlags)) return Fail(ERROR_INVALID_PARAMETER, static_cast<HMODULE>(nullptr));
  auto& reg = Reg();
  std::optional<fs::path> file;
  // With a path, only the folder given is searched; the caller's and the program's folders play no
  // part.
  if (HasPathPart(name)) {
    const fs::path host = HostPath(name);
    if (IsSystemLibraryPath(host)) {
      std::lock_guard lock(reg.lock);
      if (auto self = SelfLocked()) return ReferenceLocked(self, flags);
    }
    const std::u16string given = ToUtf16(host.filename().string());
    file = FindInFolder(host.parent_path(), LibraryFileName(given));
    // A file with an extension of its own (a driver's resource module, say)
    // is loaded under that name, as Windows loads it.
    if (!file && HasOwnExtension(given)) {
      file = FindInFolder(host.parent_path(), given);
      // The file under its own name must be a real library; anything else ends as not found.
      if (file && !IsElfFile(*file)) file.reset();
    }
  } else {
    const std::u16string wanted = LibraryFileName(name);
    std::lock_guard lock(reg.lock);
    // Bare names are tried in a fixed order: system libraries, modules already loaded, the calling
    // module's folder, the program's folder. A loaded library thus wins over a file of the same
    // name beside the caller.
    if (IsSystemLibrary(name)) {
      if (auto self = SelfLocked()) return ReferenceLocked(self, flags);
    }
    if (auto m = FindLoadedByFileNameLocked(wanted)) return ReferenceLocked(m, flags);
    const link_map* caller_map = MapOfAddress(caller);
    if (caller_map) file = FindInFolder(PathOfMap(caller_map).parent_path(), wanted);
    if (!file) file = FindInFolder(ExePath().parent_path(), wanted);
  }
  if (!file) return NotFound(ToUtf8(name));
  // No registry lock is held here, so dlopen and the library's constructors run outside it.
  return OpenFile(*file, flags);
}

HMODULE LoadNarrow(LPCSTR name, DWORD flags, const void* caller) {
  if (!name) return Fail(ERROR_INVALID_PARAMETER, static_cast<HMODULE>(nullptr));
  // The caller's address is passed along, because a return address taken here would point into the
  // platform layer itself.
  return Load(ToUtf16(name), flags, caller);
}

}  // namespace

// The span points into the mapped library and takes no reference, so it is good only while the
// module stays loaded.
bool FindExportedData(HMODULE handle, const char* name, std::span<const uint8_t>* data, DWORD* error) {
  std::lock_guard lock(Reg().lock);
  auto m = FindLocked(handle);
  if (!m) {
    *error = ERROR_INVALID_HANDLE;
    return false;
  }
  const ElfW(Sym)* symbol = nullptr;
  void* address = FindOwnSymbol(*m, name, &symbol);
  if (!address || ELF64_ST_TYPE(symbol->st_info) != STT_OBJECT) {
    *error = ERROR_PROC_NOT_FOUND;
    return false;
  }
  *data = std::span<const uint8_t>(static_cast<const uint8_t*>(address), symbol->st_size);
  return true;
}

// Observers cannot be removed, and each unload calls them in the order they were added, without
// the registry lock held.
void AddUnloadObserver(void (*observer)(HMODULE)) {
  std::lock_guard lock(Reg().lock);
  Reg().observers.push_back(observer);
}

fs::path ModulePath(HMODULE handle) {
  std::lock_guard lock(Reg().lock);
  auto m = FindLocked(handle);
  return m ? m->path : fs::path();
}

// Modules the system loaded start at 0 and count only references taken explicitly.
int ReferenceCount(HMODULE handle) {
  std::lock_guard lock(Reg().lock);
  auto m = FindLocked(handle);
  return m ? m->refs : 0;
}

}  // namespace velwin::module

using namespace velwin;
using namespace velwin::module;

// The loaders look at their return address to find the calling module.
__attribute__((noinline)) HMODULE WINAPI LoadLibraryW(LPCWSTR lpLibFileName) {
  if (!lpLibFileName) return Fail(ERROR_INVALID_PARAMETER, static_cast<HMODULE>(nullptr));
  // The return address must be read in the exported function itself, where it still lies in the
  // module that made the call.
  return Load(WideView(lpLibFileName), 0, __builtin_return_address(0));
}

__attribute__((noinline)) HMODULE WINAPI LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags) {
  // A file handle is refused, even INVALID_HANDLE_VALUE, since only null is accepted.
  if (!lpLibFileName || hFile) return Fail(ERROR_INVALID_PARAMETER, static_cast<HMODULE>(nullptr));
  return Load(WideView(lpLibFileName), dwFlags, __builtin_return_address(0));
}

__attribute__((noinline)) HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName) {
  return LoadNarrow(lpLibFileName, 0, __builtin_return_address(0));
}

__attribute__((noinline)) HMODULE WINAPI LoadLibraryExA(LPCSTR lpLibFileName, HANDLE hFile, DWORD dwFlags) {
  if (hFile) return Fail(ERROR_INVALID_PARAMETER, static_cast<HMODULE>(nullptr));
  return LoadNarrow(lpLibFileName, dwFlags, __builtin_return_address(0));
}

HMODULE velwin::LoadLibraryFromFolder(std::u16string_view folder, std::u16string_view bare_name, DWORD flags) {
  // The name has to stay inside the folder. Two dots in a row are refused wherever they stand, so
  // "a..b.dll" fails as well.
  if (!ValidName(bare_name) || HasPathPart(bare_name) || bare_name.find(u"..") != std::u16string_view::npos ||
      folder.empty() || (flags & ~kKnownLoadFlags))
    return Fail(ERROR_INVALID_PARAMETER, static_cast<HMODULE>(nullptr));
  // Unlike a load by bare name, this does not look among loaded modules first, so a library of the
  // same name from another folder is not returned.
  const auto file = FindInFolder(HostPath(folder), LibraryFileName(bare_name));
  if (!file) return velwin::module::NotFound(ToUtf8(bare_name));
  return OpenFile(*file, flags);
}

// The text belongs to the calling thread and stays until its next failed search, so it means
// something only right after ERROR_MOD_NOT_FOUND.
std::string velwin::MissingModule() { return velwin::module::t_missing_module; }

BOOL WINAPI FreeLibrary(HMODULE hLibModule) {
  auto& reg = Reg();
  std::vector<void (*)(HMODULE)> observers;
  std::shared_ptr<Module> gone;
  {
    std::lock_guard lock(reg.lock);
    auto it = reg.by_handle.find(reinterpret_cast<uintptr_t>(hLibModule));
    // Null is an error here, although most of the other functions take it as the main program.
    if (!hLibModule || it == reg.by_handle.end()) return Fail(ERROR_INVALID_HANDLE, FALSE);
    auto m = it->second;
    // Adopted modules can have no references at all; the test keeps the count from going below
    // zero.
    if (m->refs > 0) --m->refs;
    // Freeing a pinned module succeeds and leaves it mapped.
    if (m->refs > 0 || m->pinned || m->unloading) return TRUE;
    UnloadLocked(m, &observers);
    gone = m;
  }
  FinishUnload(gone, observers);
  return TRUE;
}

FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  std::lock_guard lock(Reg().lock);
  auto m = FindLocked(hModule);
  if (!m) return Fail(ERROR_INVALID_HANDLE, static_cast<FARPROC>(nullptr));
  // An ordinal is the name the module's ordinal table gives it.
  if (reinterpret_cast<uintptr_t>(lpProcName) >> 16 == 0) {
    // A pointer value below 0x10000 is an ordinal and not an address, so it must never be read as
    // a string.
    lpProcName = NameOfOrdinal(*m, static_cast<WORD>(reinterpret_cast<uintptr_t>(lpProcName)));
    if (!lpProcName) return Fail(ERROR_PROC_NOT_FOUND, static_cast<FARPROC>(nullptr));
  }
  void* address = FindOwnSymbol(*m, lpProcName);
  // System functions that share their name with the C library's carry a
  // prefix in the platform layer (see velwin/winsock.h).
  if (!address && m->map == MapOfAddress(reinterpret_cast<const void*>(&SelfAnchor)))
    address = FindOwnSymbol(*m, (std::string("velsys_") + lpProcName).c_str());
  if (!address) return Fail(ERROR_PROC_NOT_FOUND, static_cast<FARPROC>(nullptr));
  return reinterpret_cast<FARPROC>(address);
}

DWORD WINAPI GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
  std::u16string text;
  {
    std::lock_guard lock(Reg().lock);
    auto m = FindLocked(hModule);
    if (!m) return Fail(ERROR_INVALID_HANDLE, DWORD{0});
    text = WindowsPath(m->path.parent_path());
    // A library in a root folder has a path that already ends in a backslash.
    if (!text.ends_with(u'\\')) text += u'\\';
    text += WindowsModuleName(m->path, IsMainMap(m->map));
  }
  if (!lpFilename && nSize) return Fail(ERROR_INVALID_PARAMETER, DWORD{0});
  if (nSize == 0) return Fail(ERROR_INSUFFICIENT_BUFFER, DWORD{0});
  // The strict comparison leaves room for the closing zero. A path of 20 characters fits into 21;
  // with a size of 20 the caller gets 19 characters, a zero, the result 20 and
  // ERROR_INSUFFICIENT_BUFFER.
  if (text.size() < nSize) {
    text.copy(lpFilename, text.size());
    lpFilename[text.size()] = 0;
    return static_cast<DWORD>(text.size());
  }
  text.copy(lpFilename, nSize - 1);
  lpFilename[nSize - 1] = 0;
  return Fail(ERROR_INSUFFICIENT_BUFFER, nSize);
}

HMODULE WINAPI GetModuleHandleW(LPCWSTR lpModuleName) {
  std::lock_guard lock(Reg().lock);
  if (!lpModuleName) return ToHandle(*MainLocked());
  if (!ValidName(WideView(lpModuleName))) return velwin::module::NotFound({});
  // No reference is taken, so the handle is good only as long as someone else keeps the module
  // loaded.
  auto m = LookupLocked(WideView(lpModuleName));
  return m ? ToHandle(*m) : nullptr;
}

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) {
  if (!lpModuleName) return GetModuleHandleW(nullptr);
  const std::u16string name = ToUtf16(lpModuleName);
  return GetModuleHandleW(name.c_str());
}

BOOL WINAPI GetModuleHandleExW(DWORD dwFlags, LPCWSTR lpModuleName, HMODULE* phModule) {
  constexpr DWORD kKnown = GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT |
                           GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS;
  // Cleared before the other checks, so a failed call never leaves an old handle in the caller's
  // variable.
  if (phModule) *phModule = nullptr;
  if (!phModule || (dwFlags & ~kKnown) ||
      ((dwFlags & GET_MODULE_HANDLE_EX_FLAG_PIN) && (dwFlags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT)))
    return Fail(ERROR_INVALID_PARAMETER, FALSE);
  std::lock_guard lock(Reg().lock);
  std::shared_ptr<Module> m;
  if (dwFlags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) {
    // With this flag the name argument is an address inside the module and is not read as text.
    m = AdoptLocked(MapOfAddress(lpModuleName));
    if (!m) {
      velwin::module::NotFound({});
      return FALSE;
    }
  } else if (!lpModuleName) {
    m = MainLocked();
  } else {
    if (!ValidName(WideView(lpModuleName))) {
      velwin::module::NotFound({});
      return FALSE;
    }
    m = LookupLocked(WideView(lpModuleName));
    if (!m) return FALSE;
  }
  // A pin is never taken back, and it leaves refs as it is.
  if (dwFlags & GET_MODULE_HANDLE_EX_FLAG_PIN)
    m->pinned = true;
  else if (!(dwFlags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT))
    ++m->refs;
  *phModule = ToHandle(*m);
  return TRUE;
}

BOOL WINAPI DisableThreadLibraryCalls(HMODULE hLibModule) {
  // Thread notifications are never sent, so there is nothing to turn off;
  // the handle is still checked.
  std::lock_guard lock(Reg().lock);
  // FindLocked would take null for the main program, so null is refused first.
  if (!hLibModule || !FindLocked(hLibModule)) return Fail(ERROR_INVALID_HANDLE, FALSE);
  return TRUE;
}
