#include "log/log_manager.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <new>

#include "common/pmc_result.h"
#include "common/pmc_string.h"

PmcLogManager::PmcLogManager() {
  factories_.push_back({"stdout", PmcCreateStdoutOutput});
  factories_.push_back({"file", PmcCreateFileOutput});
  MakeDefaultLocked();
}

PmcLogManager::~PmcLogManager() { ReleaseAllLocked(); }

void PmcLogManager::MakeDefaultLocked() {
  all_ = new PmcLoggerGroup();
  loggers_.push_back(all_);
}

void PmcLogManager::ReleaseAllLocked() {
  for (PmcLogger* logger : loggers_) logger->Release();
  loggers_.clear();
  all_ = nullptr;
  for (auto& listed : outputs_) listed.output->Release();
  outputs_.clear();
}

PmcLogger* PmcLogManager::GetLogger(const char* module_name, const PmcLogSettings* configuration, int* result) {
  if (!module_name) {
    PmcSetResult(result, -2);
    return &null_logger_;
  }
  std::lock_guard lock(lock_);
  for (PmcLogger* logger : loggers_) {
    if (std::strcmp(logger->ModuleName(), module_name) == 0) {
      PmcSetResult(result, 0);
      return logger;
    }
  }
  // Loggers take no configuration of their own: what a caller sets goes
  // through the group "All".
  if (configuration) {
    PmcSetResult(result, -5);
    return &null_logger_;
  }
  auto* logger = new (std::nothrow) PmcLogger(module_name);
  if (!logger) {
    PmcSetResult(result, -3);
    return &null_logger_;
  }
  const int joined = all_->AddMember(logger);
  if (joined != 0) {
    logger->Release();
    PmcSetResult(result, joined);
    return &null_logger_;
  }
  loggers_.push_back(logger);
  PmcSetResult(result, 0);
  return logger;
}

int PmcLogManager::QueryLogger(const char* module_name, int* result) {
  if (!module_name) {
    PmcSetResult(result, -2);
    return -2;
  }
  std::lock_guard lock(lock_);
  for (PmcLogger* logger : loggers_) {
    if (std::strcmp(logger->ModuleName(), module_name) == 0) {
      void* group = nullptr;
      const int answer = logger->QueryInterface(kPmcIidLoggerGroup, &group) == 0 ? 0 : -1;
      PmcSetResult(result, answer);
      return answer;
    }
  }
  PmcSetResult(result, -6);
  return -6;
}

IPmcLogOutput* PmcLogManager::Make(const char* name, const PmcLogSettings* configuration) {
  const char* kind = name ? name : "stdout";
  for (const Factory& factory : factories_)
    if (factory.kind == kind) return factory.create(kind, configuration);
  return PmcCreateStdoutOutput(kind, configuration);
}

IPmcLogOutput* PmcLogManager::GetOutput(const char* name, const PmcLogSettings* configuration) {
  if (!name || !configuration) return Make(name, nullptr);
  std::lock_guard lock(lock_);
  const std::string text = configuration->Text();
  for (const ListedOutput& listed : outputs_) {
    if (listed.configuration != text) continue;
    if (std::strcmp(listed.output->OutputName(), name) == 0) return listed.output;
    return Make(name, nullptr);
  }
  IPmcLogOutput* output = Make(name, configuration);
  if (output == PmcNullStdoutOutput() || output == PmcNullFileOutput()) return Make(name, nullptr);
  outputs_.push_back({output, text});
  return output;
}

IPmcLogOutput* PmcLogManager::FindOutput(const char* name) {
  if (name) {
    std::lock_guard lock(lock_);
    for (const ListedOutput& listed : outputs_)
      if (std::strcmp(listed.output->OutputName(), name) == 0) return listed.output;
  }
  return Make("stdout", nullptr);
}

int PmcLogManager::RegisterOutputFactory(const char* kind_name, PmcLogOutputFactory factory) {
  if (!kind_name || !factory) return -2;
  std::lock_guard lock(lock_);
  factories_.push_back({kind_name, factory});
  return 0;
}

void PmcLogManager::Reset() {
  std::lock_guard lock(lock_);
  ReleaseAllLocked();
  MakeDefaultLocked();
}

int PmcLogManager::QueryInterface(const char* iid, void** out) {
  if (!iid || !out) return -2;
  if (PmcSameIid(iid, kPmcIidLoggerGroup) || PmcSameIid(iid, kPmcIidLogManager)) {
    *out = this;
    return 0;
  }
  std::lock_guard lock(lock_);
  return all_->QueryInterface(iid, out);
}

std::vector<PmcLogger*> PmcLogManager::Loggers() {
  std::lock_guard lock(lock_);
  return loggers_;
}

namespace {

std::mutex g_manager_lock;
std::unique_ptr<PmcLogManager> g_manager;

}  // namespace

PmcLogManager* PmcGetLogManager(int* result) {
  std::lock_guard lock(g_manager_lock);
  if (!g_manager) {
    g_manager.reset(new (std::nothrow) PmcLogManager());
    if (!g_manager) {
      PmcSetResult(result, -3);
      return nullptr;
    }
  }
  PmcSetResult(result, 0);
  return g_manager.get();
}

PmcLogger* PmcModuleLogger(const char* module_name) {
  int result = 0;
  PmcLogManager* manager = PmcGetLogManager(&result);
  if (!manager) {
    static PmcLogger null_logger("null_session");
    return &null_logger;
  }
  return manager->GetLogger(module_name, &result);
}

PmcLogger* PmcGetLoggerOf(const PmcString& module_name) { return PmcModuleLogger(module_name.Data()); }

int PSWLog(const char* module_name, uint32_t level, const char* format, ...) {
  int result = 0;
  PmcLogManager* manager = PmcGetLogManager(&result);
  if (!manager) return result;
  PmcLogger* logger = manager->GetLogger(module_name, &result);
  va_list args;
  va_start(args, format);
  result = logger->OutputV(level, format, args);
  va_end(args);
  return result;
}

PmcTraceScope::PmcTraceScope(const char* function_name, PmcLogger* logger)
    : name_(function_name ? function_name : ""), logger_(logger) {
  if (logger_) logger_->Output(kPmcLogTrace, "[%s] enter.", name_.c_str());
}

PmcTraceScope::~PmcTraceScope() {
  if (logger_) logger_->Output(kPmcLogTrace, "[%s] exit.", name_.c_str());
}
