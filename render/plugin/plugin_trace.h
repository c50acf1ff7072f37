#pragma once
// The plug-in's traces around EnablePDEV, GetPDEVAdjustment, StartDoc and
// StartPage, switched on by bits of the class library's log level.
#include "velwin/devmode.h"

namespace Qvpf {

class IDeviceModelMgr;

inline constexpr DWORD kTracePdev = 0x40000;
inline constexpr DWORD kTraceStartDoc = 0x100000;
inline constexpr DWORD kTraceStartPage = 0x200000;

bool TraceOn(DWORD flag);
// The heading, the public devmode (bits 0x1, 0x2) and the feature values
// of the model (bit 0x4).
void TraceDevmode(DWORD flag, const char* heading, const DEVMODEW* devmode, IDeviceModelMgr* model);

}  // namespace Qvpf
