#pragma once
// The logger the socket layer writes its failures and traffic to.
#include "common/pmc_string.h"
#include "log/log_manager.h"

inline PmcLogger* PmcSocketLogger() {
  static const PmcString name("socket");
  return PmcGetLoggerOf(name);
}
