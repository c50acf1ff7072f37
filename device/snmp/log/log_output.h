#pragma once
// Log outputs: standard output, a size-limited log file with one ".bak"
// generation, and the null outputs handed out when an output cannot be made.
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "velwin/win_types.h"

// Interface identifiers of the log objects (36 characters each).
inline constexpr char kPmcIidLogger[] = "5fe5b960-6b6f-11d5-82ea-00e02941dfe1";
inline constexpr char kPmcIidLoggerObject[] = "d638c730-6b6f-11d5-82ea-00e02941dfe1";
inline constexpr char kPmcIidLoggerGroup[] = "a1fc9560-6b6f-11d5-82ea-00e02941dfe1";
inline constexpr char kPmcIidLogManager[] = "34430190-6b77-11d5-82ea-00e02941dfe1";
inline constexpr char kPmcIidLogOutput[] = "13102460-7602-11d5-82f1-00e02941dfe1";
inline constexpr char kPmcIidFileOutput[] = "2fb9f6c0-7602-11d5-82f1-00e02941dfe1";
inline constexpr char kPmcIidUnknown[] = "da74598a-9178-43c9-86c6-cee9988f1b7f";

// True when id is the 36-character identifier (compared with its zero).
bool PmcSameIid(const char* id, const char* known);

// Settings handed to an output factory: named texts. The file factory reads
// "ExtentionName"; the text form lets the manager find an output again.
class PmcLogSettings {
 public:
  void Set(std::string key, std::string value);
  const std::string* Find(std::string_view key) const;
  std::string Text() const;

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

class IPmcLogOutput {
 public:
  virtual int QueryInterface(const char* iid, void** out) = 0;
  virtual void Destroy(bool free_object) = 0;
  virtual int Unsupported() { return -5; }
  virtual void Release() = 0;
  virtual const char* KindName() const = 0;
  virtual const char* OutputName() const = 0;
  virtual int WriteLine(const char* line) = 0;

 protected:
  virtual ~IPmcLogOutput() = default;
};

class IPmcFileLogOutput : public IPmcLogOutput {
 public:
  virtual int SetSizeLimit(uint64_t bytes) = 0;
  virtual int SetFileName(const char* name) = 0;
  virtual int SetFileNameW(const WCHAR* name) = 0;
};

// Factories of the two output kinds ("stdout" and "file"). They never
// answer null: a failure gives the matching null output.
IPmcLogOutput* PmcCreateStdoutOutput(const char* output_name, const PmcLogSettings* settings);
IPmcLogOutput* PmcCreateFileOutput(const char* output_name, const PmcLogSettings* settings);

// The single null outputs "null_standard" and "null_file".
IPmcLogOutput* PmcNullStdoutOutput();
IPmcFileLogOutput* PmcNullFileOutput();

// The file output's default size limit.
inline constexpr uint64_t kPmcLogFileLimit = 0x400000;
