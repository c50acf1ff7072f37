#pragma once
// Net-SNMP, the library that carries the SNMPv3 exchanges, as this process
// uses it.
//
// The library keeps its state in process globals (sessions, USM users,
// engine times, its configuration store) and is built without its
// reentrant locks. Its globals cannot be given a copy per thread without
// rebuilding it, so one process-wide lock stands for them: every piece of
// SNMPv3 work holds PmcSnmpLibraryUse from start to end, and no two threads
// are inside the library at once. The library is initialised once, by the
// first use (initialising and shutting it down around every operation leaks
// memory in this version); it reads no configuration file of the host and
// loads and saves no persistent state, whose folder is set inside the
// system root.
#include <mutex>

class PmcSnmpLibraryUse {
 public:
  PmcSnmpLibraryUse();
  ~PmcSnmpLibraryUse();
  PmcSnmpLibraryUse(const PmcSnmpLibraryUse&) = delete;
  PmcSnmpLibraryUse& operator=(const PmcSnmpLibraryUse&) = delete;

  // 0, or -200 when the library could not be initialised.
  int result() const { return result_; }

 private:
  std::unique_lock<std::recursive_mutex> hold_;
  int result_ = 0;
};

// Users inside the library right now (0 or 1, or more on one thread).
int PmcSnmpLibraryUsers();
