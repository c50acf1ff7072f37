#pragma once
// The module-wide locks: eight indexed locks (0 device-data files and the
// device-data format version, 1 module handle, driver folder and resource
// library, 2 the per-user registry base key, 6 the once-a-process version
// test of text output) and the font lock. A lock that could not be created
// is skipped by enter and leave.
#include "velwin/win_types.h"

inline constexpr int kModuleLockCount = 8;

void CreateModuleLocks();
void DeleteModuleLocks();
void EnterModuleLock(int index);
void LeaveModuleLock(int index);
void EnterFontLock();
void LeaveFontLock();

// The module's own handle, kept at process attach.
void SetOwnModuleHandle(HMODULE module);
HMODULE GetOwnModuleHandle();

// Holds an indexed lock for a scope.
class ModuleLockScope {
 public:
  explicit ModuleLockScope(int index) : index_(index) { EnterModuleLock(index_); }
  ~ModuleLockScope() { LeaveModuleLock(index_); }
  ModuleLockScope(const ModuleLockScope&) = delete;
  ModuleLockScope& operator=(const ModuleLockScope&) = delete;

 private:
  int index_;
};
