#pragma once
// The module's call trace log: off unless the driver's ".cfg" file sets
// section "LOG", key "Log". Lines go to DDI_UM_TRACE_LOG.txt in the debug
// log folder of the Windows drive, or to the debugger output (bit 31).
#include <cstdint>
#include <string>
#include <vector>

#include "velwin/win_types.h"

struct DEVDATA;

inline constexpr uint32_t kLogOn = 0x1;
inline constexpr uint32_t kLogCalls = 0x2;
inline constexpr uint32_t kLogAllSettings = 0x4;
inline constexpr uint32_t kLogDevmodeFields = 0x8;
inline constexpr uint32_t kLogPublicSettings = 0x10;
inline constexpr uint32_t kLogPrivateSettings = 0x20;
inline constexpr uint32_t kLogCategories = 0x1F0000;
inline constexpr uint32_t kLogToDebugger = 0x80000000;

// Dump categories of the callers.
inline constexpr uint32_t kDumpAfterEnable = 0x10000;
inline constexpr uint32_t kDumpAtReset = 0x20000;
inline constexpr uint32_t kDumpAtStartDoc = 0x80000;
inline constexpr uint32_t kDumpAtStartPage = 0x100000;

inline constexpr std::size_t kTraceLineLimit = 514;  // characters; longer lines are dropped

int FindLogConfigFile(HANDLE printer);
bool ReadLogSettings();
bool IsLogEnabled();

int TraceEnter(const char* format, ...) __attribute__((format(printf, 1, 2)));
int TraceLeave(const char* format, ...) __attribute__((format(printf, 1, 2)));
int TraceCallTime(const char* callName);
int TraceWrite(const char* format, ...) __attribute__((format(printf, 1, 2)));
int TraceSettingValues(uint32_t category, const char* title, DEVDATA* devdata);

// Writes an already formatted line.
int TraceWriteLine(const std::string& line);
bool TraceOpenFile();
void TraceCloseFile();

// State seen by tests.
uint32_t GetLogFlags();
const std::vector<uint16_t>& GetExtraLogIds();
std::u16string GetLogConfigPath();
std::u16string GetTraceLogPath();
void ResetTraceStateForTesting();
