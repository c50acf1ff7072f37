// The decoder's work lines: after every line the decoded units become output
// pixels (subsampling and the luma/chroma layout undone, optionally
// converted to RGB or BGR) and go to callback_out.
#pragma once

#include <cstdint>

#include "alla/common/buffer.h"

namespace alla {

class OutImageBuffer : public ImageBuffer {
 public:
  explicit OutImageBuffer(const Info& info);

  // flag 1: the upper line of a vertical pair; 0 otherwise.
  bool write_line(int32_t flag);

 private:
  void luma_chroma(int32_t code, int32_t flag);
  void convert();
};

}  // namespace alla
