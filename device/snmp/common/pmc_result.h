#pragma once
// Result codes shared by every layer of the SNMP framework, passed up
// unchanged; and the small ownership helpers of its objects.
#include <memory>
#include <type_traits>

constexpr int kPmcOk = 0;
constexpr int kPmcBadArgument = -2;
constexpr int kPmcNoMemory = -3;
constexpr int kPmcNoInterface = -4;
constexpr int kPmcNotSupported = -5;
constexpr int kPmcNotFound = -6;
constexpr int kPmcNoValue = -7;
constexpr int kPmcNothing = -8;
constexpr int kPmcSystemError = -10;
constexpr int kPmcTooLarge = -211;
constexpr int kPmcMalformed = -250;
// A walk stopped at the row limit: the rows read are kept, the table may
// have more. The readers pass it up after storing what they read.
constexpr int kPmcWalkCutOff = -216;
constexpr int kPmcBadIndexForm = -401;

// Writes a result into an optional result place.
inline void PmcSetResult(int* out, int result) {
  if (out) *out = result;
}

// Framework objects end through their own release (values) or destroy
// operation; this lets std::unique_ptr hold them.
struct PmcDisposer {
  template <typename T>
  void operator()(T* p) const {
    if (!p) return;
    if constexpr (requires { p->Release(); })
      p->Release();
    else
      p->Destroy();
  }
};
template <typename T>
using PmcOwned = std::unique_ptr<T, PmcDisposer>;
