#pragma once
// The lock of the class library's process-wide objects: one Win32 critical
// section (re-entrant), made with the object and deleted with it.
#include "velwin/sync.h"

namespace Qvpf {

class CCriticalSection2 {
 public:
  CCriticalSection2() { InitializeCriticalSection(&cs_); }
  CCriticalSection2(const CCriticalSection2&) = delete;
  CCriticalSection2& operator=(const CCriticalSection2&) = delete;
  virtual ~CCriticalSection2() { DeleteCriticalSection(&cs_); }

  void Enter() { EnterCriticalSection(&cs_); }
  void Leave() { LeaveCriticalSection(&cs_); }

  // Holds the lock for a scope.
  class Guard {
   public:
    explicit Guard(CCriticalSection2& lock) : lock_(lock) { lock_.Enter(); }
    ~Guard() { lock_.Leave(); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

   private:
    CCriticalSection2& lock_;
  };

 private:
  CRITICAL_SECTION cs_;
};

}  // namespace Qvpf
