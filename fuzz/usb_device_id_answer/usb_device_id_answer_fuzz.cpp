// Device-ID answers of a USB printer as the Linux driver hands them over:
// the counted text is taken out and handed on into buffers of every size,
// always terminated within them.
//
// Input: the driver's answer (2-byte big-endian count, then the text).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "velwin/usb_printers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = velwin::usb::TextOfIoctlAnswer(std::span<const uint8_t>(data, size));
  if (text.size() + 2 > size && !text.empty()) std::abort();
  for (size_t room : {size_t{0}, size_t{1}, size_t{2}, size_t{17}, size_t{1024}}) {
    std::vector<char> buffer(room + 1, 'x');
    const size_t written = velwin::usb::CopyTerminated(text, room ? buffer.data() : nullptr, room);
    if (room == 0 ? written != 0 : (written == 0 || written > room || buffer[written - 1] != '\0')) std::abort();
    if (buffer[room] != 'x') std::abort();
  }
  return 0;
}
