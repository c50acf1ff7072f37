#pragma once
// The process-wide registry of loggers (one per module name) and outputs,
// and the entry points the library writes its log lines through.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "log/logger.h"

class PmcString;

using PmcLogOutputFactory = IPmcLogOutput* (*)(const char* output_name, const PmcLogSettings* settings);

class PmcLogManager {
 public:
  PmcLogManager();
  ~PmcLogManager();
  PmcLogManager(const PmcLogManager&) = delete;
  PmcLogManager& operator=(const PmcLogManager&) = delete;

  PmcLogger* GetLogger(const char* module_name, const PmcLogSettings* configuration, int* result);
  int QueryLogger(const char* module_name, int* result);
  PmcLogger* GetLogger(const char* module_name, int* result) { return GetLogger(module_name, nullptr, result); }
  IPmcLogOutput* GetOutput(const char* name, const PmcLogSettings* configuration);
  IPmcLogOutput* FindOutput(const char* name);
  int RegisterOutputFactory(const char* kind_name, PmcLogOutputFactory factory);
  void Reset();

  // The manager's own identifiers; anything else is answered by its
  // default logger "All".
  int QueryInterface(const char* iid, void** out);

  PmcLoggerGroup* DefaultLogger() { return all_; }
  PmcLogger* NullLogger() { return &null_logger_; }
  std::vector<PmcLogger*> Loggers();

 private:
  struct Factory {
    std::string kind;
    PmcLogOutputFactory create;
  };
  struct ListedOutput {
    IPmcLogOutput* output;
    std::string configuration;
  };
  IPmcLogOutput* Make(const char* name, const PmcLogSettings* configuration);
  void MakeDefaultLocked();
  void ReleaseAllLocked();

  std::recursive_mutex lock_;
  std::vector<PmcLogger*> loggers_;
  std::vector<ListedOutput> outputs_;
  std::vector<Factory> factories_;
  PmcLoggerGroup* all_ = nullptr;
  PmcLogger null_logger_{"null_session"};
};

// The manager, made on first use and destroyed when the process ends.
PmcLogManager* PmcGetLogManager(int* result);

// printf-like line of a module at a level bit.
int PSWLog(const char* module_name, uint32_t level, const char* format, ...) __attribute__((format(printf, 3, 4)));

// The logger of a module named by a framework string (the network services
// keep "socket" in one).
PmcLogger* PmcGetLoggerOf(const PmcString& module_name);

// The logger of a module (the null logger when none can be had).
PmcLogger* PmcModuleLogger(const char* module_name);

// Writes "[name] enter." and "[name] exit." at trace level around a scope.
class PmcTraceScope {
 public:
  PmcTraceScope(const char* function_name, PmcLogger* logger);
  ~PmcTraceScope();
  PmcTraceScope(const PmcTraceScope&) = delete;
  PmcTraceScope& operator=(const PmcTraceScope&) = delete;

 private:
  std::string name_;
  PmcLogger* logger_;
};
