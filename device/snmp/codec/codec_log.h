#pragma once
// The coding's log lines go to the logger of module "snmp".
#include <cstdint>

#include "log/log_manager.h"

inline void PmcCodecLog(uint32_t level, const char* text) { PmcModuleLogger("snmp")->Output(level, "%s", text); }

// The trap OID of the generic traps: this prefix, then generic-trap + 1.
inline constexpr char kPmcGenericTrapPrefix[] = "1.3.6.1.6.3.1.1.5";
inline constexpr char kPmcGenericTrapOid[] = "1.3.6.1.6.3.1.1.5.0";
