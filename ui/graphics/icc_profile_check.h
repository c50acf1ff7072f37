#pragma once
// The check of a colour-profile file the user picks for the monitor or the
// input image: an RGB display or input-device profile (ICC.1 header) whose
// path fits its setting.
#include <cstddef>
#include <cstdint>
#include <string>

#include "velwin/win_types.h"

namespace Qvpf {

class IDeviceModelMgr;

// Result codes of the check.
enum : int {
  kIccValidAcsp = 1,
  kIccValidNicc = 2,
  kIccCannotOpen = -2,
  kIccTooShort = -3,
  kIccBadSignature = -5,
  kIccNotRgbDevice = -6,
  kIccBadConnectionSpace = -7,
  kIccBadPathLength = -10,
};

// The header rule over the first bytes of a file: one of the codes above
// (never -2 or -10).
int CheckIccHeader(const uint8_t* bytes, size_t size);

class CCommCheckICCProFile {
 public:
  // feature: the path setting whose "*MaxLength:" bounds the path's UTF-8
  // length.
  CCommCheckICCProFile(const char* feature, LPCWSTR path, IDeviceModelMgr* manager)
      : feature_(feature), path_(path), manager_(manager) {}
  virtual ~CCommCheckICCProFile() = default;

  bool Check();
  int GetResult() const { return result_; }

 private:
  const char* feature_;    // not owned
  LPCWSTR path_;           // not owned
  IDeviceModelMgr* manager_;  // not owned
  int result_ = 0;
};

}  // namespace Qvpf
