#pragma once
// Nothing thrown may leave a procedure that the window layer calls (dialog,
// page and subclass procedures): the message is answered 0, so whatever it
// was to open stays closed, and the debug log says what failed.
#include <exception>
#include <string>
#include <utility>

#include "velwin/win_types.h"

namespace Qvpf {

void ReportProcedureFailure(UINT message, const std::exception& failure);
// The same for a callback that is no window procedure: `what` names the
// call in the log.
void ReportProcedureFailure(const std::string& what, const std::exception& failure);

template <class Call>
LRESULT GuardProcedure(UINT message, Call&& call) {
  try {
    return std::forward<Call>(call)();
  } catch (const std::exception& failure) {
    ReportProcedureFailure(message, failure);
    return 0;
  }
}

// A callback of the core's sheet answers `failed` instead.
template <class Result, class Call>
Result GuardCallback(const std::string& what, Result failed, Call&& call) {
  try {
    return std::forward<Call>(call)();
  } catch (const std::exception& failure) {
    ReportProcedureFailure(what, failure);
    return failed;
  }
}

}  // namespace Qvpf
