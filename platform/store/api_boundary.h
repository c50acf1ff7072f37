#pragma once
// The one error boundary of the platform's APIs: what an entry point's body
// raises (a Windows error it gives up with, a database failure, memory
// running out) becomes the Windows status the API answers, at its edge.
#include <new>

#include "store/store.h"
#include "velwin/win_types.h"

namespace velwin {

// A Windows error raised inside an API and answered at its edge.
struct ApiFailure {
  DWORD code;
};

// The Windows errors an API answers for a database failure and for memory
// running out.
struct FailureCodes {
  DWORD store;
  DWORD memory;
};

// Runs an entry point's body (which answers a Windows status) and turns
// what it raises into the API's status.
template <typename Body>
DWORD StatusAtEdge(const FailureCodes& codes, Body&& body) {
  try {
    return body();
  } catch (const ApiFailure& failure) {
    return failure.code;
  } catch (const store::Error&) {
    return codes.store;
  } catch (const std::bad_alloc&) {
    return codes.memory;
  }
}

}  // namespace velwin
