// The margin-shift edge, free of the customized driver's fixed option.
#include "model/computed/computed_features.h"

namespace Qvpf {

HRESULT CFeature_MarginShiftPosition::GetCurrentOption(const char** option) { return ReadCurrentOption(option); }

HRESULT CFeature_MarginShiftPosition::SetCurrentOption(const char* option, DWORD* result) {
  return WriteCurrentOption(option, result);
}

}  // namespace Qvpf
