#pragma once
// Nothing thrown may leave a procedure that the window layer calls (dialog,
// page and subclass procedures): the message is answered 0, so whatever it
// was to open stays closed, and the debug log says what failed.
#include <exception>
#include <utility>

#include "velwin/win_types.h"

namespace Qvpf {

void ReportProcedureFailure(UINT message, const std::exception& failure);

template <class Call>
LRESULT GuardProcedure(UINT message, Call&& call) {
  try {
    return std::forward<Call>(call)();
  } catch (const std::exception& failure) {
    ReportProcedureFailure(message, failure);
    return 0;
  }
}

}  // namespace Qvpf
