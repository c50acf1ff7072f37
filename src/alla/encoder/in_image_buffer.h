// The encoder's work lines: pulls one input line at a time through
// callback_in, converts RGB to luma/chroma on request and forms the coded
// units in their storage width.
#pragma once

#include <cstdint>

#include "alla/common/buffer.h"

namespace alla {

struct FormLine;

class InImageBuffer : public ImageBuffer {
 public:
  explicit InImageBuffer(const Info& info);

  // slot 0: the first (or only) input line of a coded line; 1: the second
  // under vertical sampling; negative: a padding line made from the input
  // held. False on error.
  bool read_line(int32_t slot);

 private:
  // Forms one coded line's units from the input line, by the former of the
  // sample pattern chosen once; false for a pattern with none.
  using Former = void (*)(const FormLine& line);
  static Former FormerOf(int32_t code);
  void convert(uint8_t* pixels, int32_t bytes);
  bool form(bool second);

  Former former_;
};

}  // namespace alla
