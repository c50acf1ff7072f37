// Where the JBIG tests collect the encoder's output.
#pragma once

#include <cstdint>
#include <vector>

#include "jbig/sif_jbig.h"

namespace jbig_testing {

// Output callback: appends each byte to the std::vector<uint8_t> passed as user.
inline int Collect(SIF_JBIG_Encoder*, int byte, void* user) {
  static_cast<std::vector<uint8_t>*>(user)->push_back(static_cast<uint8_t>(byte));
  return 0;
}

}  // namespace jbig_testing
