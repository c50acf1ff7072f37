#include "module/entry/module_locks.h"

#include "velwin/sync.h"

namespace {

constexpr DWORD kSpinCount = 4000;

struct Lock {
  CRITICAL_SECTION section{};
  bool initialised = false;
};

Lock g_locks[kModuleLockCount];
Lock g_fontLock;
Lock g_spareLock;  // created as the module always has; nothing enters it
HMODULE g_module = nullptr;

void Create(Lock& lock) {
  if (!lock.initialised && InitializeCriticalSectionAndSpinCount(&lock.section, kSpinCount)) lock.initialised = true;
}

void Delete(Lock& lock) {
  if (!lock.initialised) return;
  DeleteCriticalSection(&lock.section);
  lock.initialised = false;
}

}  // namespace

void CreateModuleLocks() {
  for (Lock& lock : g_locks) Create(lock);
  Create(g_fontLock);
  Create(g_spareLock);
}

void DeleteModuleLocks() {
  for (Lock& lock : g_locks) Delete(lock);
  Delete(g_fontLock);
  Delete(g_spareLock);
}

void EnterModuleLock(int index) {
  if (index >= 0 && index < kModuleLockCount && g_locks[index].initialised) EnterCriticalSection(&g_locks[index].section);
}

void LeaveModuleLock(int index) {
  if (index >= 0 && index < kModuleLockCount && g_locks[index].initialised) LeaveCriticalSection(&g_locks[index].section);
}

void EnterFontLock() {
  if (g_fontLock.initialised) EnterCriticalSection(&g_fontLock.section);
}

void LeaveFontLock() {
  if (g_fontLock.initialised) LeaveCriticalSection(&g_fontLock.section);
}

void SetOwnModuleHandle(HMODULE module) {
  ModuleLockScope lock(1);
  g_module = module;
}

HMODULE GetOwnModuleHandle() {
  ModuleLockScope lock(1);
  return g_module;
}
