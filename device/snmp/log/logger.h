#pragma once
// A module's logger: formats one line (time, process and thread, module,
// level, indentation, message) and hands it to its outputs. The group "All"
// passes what is set on it to every member logger, present and future.
#include <cstdarg>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "log/log_output.h"

// Level bits.
inline constexpr uint32_t kPmcLogError = 1;
inline constexpr uint32_t kPmcLogWarn = 2;
inline constexpr uint32_t kPmcLogInfo = 4;
inline constexpr uint32_t kPmcLogDebug = 8;
inline constexpr uint32_t kPmcLogTrace = 16;

// Column flags.
inline constexpr int kPmcLogColumnTime = 1;
inline constexpr int kPmcLogColumnProcess = 2;
inline constexpr int kPmcLogColumnThread = 4;

class PmcLogger {
 public:
  explicit PmcLogger(std::string module_name);
  PmcLogger(const PmcLogger&) = delete;
  PmcLogger& operator=(const PmcLogger&) = delete;

  virtual int QueryInterface(const char* iid, void** out);
  virtual void Destroy(bool free_object);
  virtual int Unsupported5() { return -5; }
  virtual void Release();
  virtual const char* ModuleName() const { return module_name_.c_str(); }
  virtual int AddOutput(IPmcLogOutput* output);
  virtual int SetLevelMask(uint32_t mask);
  virtual uint32_t GetLevelMask();
  virtual int SetIndentation(int count);
  virtual int GetIndentation();
  virtual int SetColumnFlags(int flags);
  virtual int GetColumnFlags();
  virtual int SetNumberBase(int base);
  virtual int GetNumberBase();
  virtual int Unsupported6() { return -6; }
  int Output(uint32_t level, const char* format, ...) __attribute__((format(printf, 3, 4)));
  virtual int OutputV(uint32_t level, const char* format, va_list args);
  virtual ~PmcLogger() = default;
  virtual void Reset();

  // Whether a line of this level would be written (for callers that want
  // to skip building costly arguments).
  bool Enabled(uint32_t level);

 protected:
  std::recursive_mutex lock_;

 private:
  std::vector<IPmcLogOutput*> outputs_;
  std::string module_name_;
  uint32_t level_mask_ = 0;
  int indentation_count_ = 0;
  std::string indentation_;
  int column_flags_ = 7;
  int number_base_ = 10;
};

class PmcLoggerGroup : public PmcLogger {
 public:
  PmcLoggerGroup() : PmcLogger("All") {}

  int QueryInterface(const char* iid, void** out) override;
  int AddOutput(IPmcLogOutput* output) override;
  int SetLevelMask(uint32_t mask) override;
  int SetIndentation(int count) override;
  int SetColumnFlags(int flags) override;
  int SetNumberBase(int base) override;
  void Reset() override;

  int AddMember(PmcLogger* logger);
  PmcLogger* RemoveMember(PmcLogger* logger);

 private:
  std::recursive_mutex group_lock_;
  std::vector<PmcLogger*> members_;
  std::vector<IPmcLogOutput*> group_outputs_;
};
