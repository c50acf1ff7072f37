#pragma once
// Attribute answers of the feature classes: the type, the data (owned by the
// answering object) and the size, each written when asked for.
#include "velwin/win_types.h"

namespace Qvpf {

inline void AnswerAttribute(DWORD type, const void* data, DWORD size, DWORD* outType, const BYTE** outData,
                            DWORD* outSize) {
  if (outType) *outType = type;
  if (outData) *outData = static_cast<const BYTE*>(data);
  if (outSize) *outSize = size;
}

}  // namespace Qvpf
