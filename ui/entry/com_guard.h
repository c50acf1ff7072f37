#pragma once
// The error boundary of the COM methods: nothing thrown inside the class
// library crosses into the core driver; it becomes the method's failure.
#include <exception>
#include <new>

#include "velwin/win_error.h"

namespace velui {

template <typename Body>
HRESULT Guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (const std::exception&) {
    return E_FAIL;
  }
}

}  // namespace velui
