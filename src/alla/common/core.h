// The part the encoder and decoder cores share: the coder's own copy of the
// parameter record and the line counter.
#pragma once

#include <cstdint>

#include "alla/common/info.h"

namespace alla {

class Core {
 public:
  explicit Core(const Info& info);
  virtual ~Core();
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;

  virtual void set_table_sizes() = 0;

  // The copy, or null when construction failed.
  const Info* info() const { return info_; }
  int32_t line() const { return line_; }

 protected:
  Info* info_ = nullptr;
  int32_t line_ = 0;
  Allocator* allocator_ = nullptr;  // the caller's, through which the copy was taken
  // Without a record of the caller's the parts still must see their failures,
  // or a damaged stream would keep them reading filler for ever.
  ErrorRecord own_error_;
};

// Bytes a decoder or an encoder of these parameters allocates, each block
// rounded up to a multiple of alignment.
int64_t estimate_decoder_bytes(int32_t width, int32_t image_bit, int32_t tag_bit, bool with_core, bool with_separate,
                               bool five_streams, int32_t alignment);
int64_t estimate_encoder_bytes(int32_t width, int32_t image_bit, int32_t tag_bit, bool with_core, bool with_separate,
                               bool five_streams, int32_t alignment);

}  // namespace alla
