#include "log/logger.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "velwin/win_time.h"

namespace {

constexpr size_t kLineMax = 1024;

const char* LevelWord(uint32_t level) {
  switch (level) {
    case 1: return "Error, ";
    case 2: return "Warn , ";
    case 4: return "Info , ";
    case 8: return "Debug, ";
    case 16: return "Trace, ";
    case 31: return "All  , ";
    default: return "";
  }
}

// Appends printf output to a fixed line without passing its end.
void Append(char* line, size_t* used, const char* format, ...) __attribute__((format(printf, 3, 4)));
void Append(char* line, size_t* used, const char* format, ...) {
  if (*used >= kLineMax) return;
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(line + *used, kLineMax + 1 - *used, format, args);
  va_end(args);
  if (n > 0) *used = std::min(kLineMax, *used + static_cast<size_t>(n));
}

}  // namespace

PmcLogger::PmcLogger(std::string module_name) : module_name_(std::move(module_name)) {}

int PmcLogger::QueryInterface(const char* iid, void** out) {
  if (!iid || !out) return -2;
  if (PmcSameIid(iid, kPmcIidLogger) || PmcSameIid(iid, kPmcIidLoggerObject) || PmcSameIid(iid, kPmcIidUnknown)) {
    *out = this;
    return 0;
  }
  *out = nullptr;
  return -4;
}

void PmcLogger::Destroy(bool free_object) {
  if (free_object)
    delete this;
  else
    this->~PmcLogger();
}

void PmcLogger::Release() { Destroy(true); }

int PmcLogger::AddOutput(IPmcLogOutput* output) {
  if (!output) return -2;
  std::lock_guard lock(lock_);
  for (IPmcLogOutput* listed : outputs_)
    if (std::strcmp(listed->OutputName(), output->OutputName()) == 0) return 0;
  outputs_.push_back(output);
  return 0;
}

int PmcLogger::SetLevelMask(uint32_t mask) {
  std::lock_guard lock(lock_);
  level_mask_ = mask;
  return 0;
}

uint32_t PmcLogger::GetLevelMask() {
  std::lock_guard lock(lock_);
  return level_mask_;
}

int PmcLogger::SetIndentation(int count) {
  std::lock_guard lock(lock_);
  indentation_count_ = count;
  indentation_.assign(static_cast<size_t>(std::clamp(count, 0, 256)) * 4, ' ');
  return 0;
}

int PmcLogger::GetIndentation() {
  std::lock_guard lock(lock_);
  return indentation_count_;
}

int PmcLogger::SetColumnFlags(int flags) {
  std::lock_guard lock(lock_);
  column_flags_ = flags;
  return 0;
}

int PmcLogger::GetColumnFlags() {
  std::lock_guard lock(lock_);
  return column_flags_;
}

int PmcLogger::SetNumberBase(int base) {
  if (base != 10 && base != 16) return -2;
  std::lock_guard lock(lock_);
  number_base_ = base;
  return 0;
}

int PmcLogger::GetNumberBase() {
  std::lock_guard lock(lock_);
  return number_base_;
}

int PmcLogger::Output(uint32_t level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int result = OutputV(level, format, args);
  va_end(args);
  return result;
}

bool PmcLogger::Enabled(uint32_t level) {
  std::lock_guard lock(lock_);
  return (level & level_mask_) != 0;
}

int PmcLogger::OutputV(uint32_t level, const char* format, va_list args) {
  std::lock_guard lock(lock_);
  if ((level & level_mask_) == 0) return 0;

  char line[kLineMax + 1];
  size_t used = 0;
  line[0] = 0;
  if (column_flags_ & kPmcLogColumnTime) {
    SYSTEMTIME t;
    GetLocalTime(&t);
    Append(line, &used, "%04d/%02d/%02d %02d:%02d:%02d:%03d, ", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
           t.wSecond, t.wMilliseconds);
  } else {
    Append(line, &used, "%23s, ", "");
  }
  const auto identifier = [&](int flag, long id) {
    if (!(column_flags_ & flag))
      Append(line, &used, "%8s, ", "");
    else if (number_base_ == 16)
      Append(line, &used, "%08X, ", static_cast<unsigned>(id));
    else
      Append(line, &used, "%8d, ", static_cast<int>(id));
  };
  identifier(kPmcLogColumnProcess, static_cast<long>(getpid()));
  identifier(kPmcLogColumnThread, static_cast<long>(syscall(SYS_gettid)));
  Append(line, &used, "%-16.16s, %s%s", module_name_.c_str(), LevelWord(level), indentation_.c_str());
  if (format) {
    if (used < kLineMax) {
      const int n = std::vsnprintf(line + used, kLineMax + 1 - used, format, args);
      if (n > 0) used = std::min(kLineMax, used + static_cast<size_t>(n));
    }
  } else {
    Append(line, &used, "%s", "(client was about to output null message...)");
  }
  line[used] = 0;

  int result = 0;
  for (IPmcLogOutput* output : outputs_) {
    const int r = output->WriteLine(line);
    if (r != 0) result = r;
  }
  return result;
}

void PmcLogger::Reset() {
  std::lock_guard lock(lock_);
  outputs_.clear();
  level_mask_ = 0;
  indentation_count_ = 0;
  indentation_.clear();
  column_flags_ = 7;
  number_base_ = 10;
}

// ---- group ----

int PmcLoggerGroup::QueryInterface(const char* iid, void** out) {
  if (!iid || !out) return -2;
  if (PmcSameIid(iid, kPmcIidLoggerGroup)) {
    *out = this;
    return 0;
  }
  if (PmcSameIid(iid, kPmcIidLogger) || PmcSameIid(iid, kPmcIidUnknown)) {
    *out = static_cast<PmcLogger*>(this);
    return 0;
  }
  *out = nullptr;
  return -4;
}

int PmcLoggerGroup::AddOutput(IPmcLogOutput* output) {
  if (!output) return -2;
  std::lock_guard lock(group_lock_);
  for (IPmcLogOutput* listed : group_outputs_)
    if (std::strcmp(listed->OutputName(), output->OutputName()) == 0) return 0;
  group_outputs_.push_back(output);
  int result = PmcLogger::AddOutput(output);
  for (PmcLogger* member : members_) {
    const int r = member->AddOutput(output);
    if (r != 0) result = r;
  }
  return result;
}

int PmcLoggerGroup::SetLevelMask(uint32_t mask) {
  std::lock_guard lock(group_lock_);
  PmcLogger::SetLevelMask(mask);
  for (PmcLogger* member : members_) member->SetLevelMask(mask);
  return 0;
}

int PmcLoggerGroup::SetIndentation(int count) {
  std::lock_guard lock(group_lock_);
  PmcLogger::SetIndentation(count);
  for (PmcLogger* member : members_) member->SetIndentation(count);
  return 0;
}

int PmcLoggerGroup::SetColumnFlags(int flags) {
  std::lock_guard lock(group_lock_);
  PmcLogger::SetColumnFlags(flags);
  for (PmcLogger* member : members_) member->SetColumnFlags(flags);
  return 0;
}

int PmcLoggerGroup::SetNumberBase(int base) {
  std::lock_guard lock(group_lock_);
  const int result = PmcLogger::SetNumberBase(base);
  if (result != 0) return result;
  for (PmcLogger* member : members_) member->SetNumberBase(base);
  return 0;
}

void PmcLoggerGroup::Reset() {
  std::lock_guard lock(group_lock_);
  group_outputs_.clear();
  PmcLogger::Reset();
}

int PmcLoggerGroup::AddMember(PmcLogger* logger) {
  if (!logger) return -2;
  std::lock_guard lock(group_lock_);
  if (std::find(members_.begin(), members_.end(), logger) != members_.end()) return 0;
  logger->SetLevelMask(GetLevelMask());
  logger->SetColumnFlags(GetColumnFlags());
  logger->SetNumberBase(GetNumberBase());
  logger->SetIndentation(GetIndentation());
  for (IPmcLogOutput* output : group_outputs_) {
    const int r = logger->AddOutput(output);
    if (r != 0) return r;
  }
  members_.push_back(logger);
  return 0;
}

PmcLogger* PmcLoggerGroup::RemoveMember(PmcLogger* logger) {
  std::lock_guard lock(group_lock_);
  auto it = std::find(members_.begin(), members_.end(), logger);
  if (it == members_.end()) return nullptr;
  members_.erase(it);
  return logger;
}
