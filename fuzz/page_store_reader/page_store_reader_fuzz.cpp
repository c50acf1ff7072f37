// The page store's command reader over a stored page from outside: the
// page's bytes are recorded into the page store's spool file and read back
// with a sequence of reads that the input chooses.
//
// Input: a byte n (at most 32), then n read operations (each a byte: the
// low 3 bits choose the read; for block reads the next byte times 37 gives
// the length), then the page's bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_machine.h"
#include "module/output/command_reader.h"
#include "module/output/output_state.h"
#include "module/output/page_index.h"

namespace {

void ReadPage(OutputState* state, const uint8_t* script, size_t steps, size_t pageSize) {
  std::vector<uint8_t> buffer(kCommandChunkSize);
  CommandReader reader;
  reader.buffer = buffer.data();
  reader.bufferSize = kCommandChunkSize;
  reader.state = state;
  std::vector<uint8_t> block;
  for (size_t i = 0; i < steps; ++i) {
    uint8_t byte = 0;
    uint16_t word = 0;
    uint32_t value = 0;
    int32_t varint = 0;
    int16_t a = 0, b = 0, c = 0;
    int result = 0;
    switch (script[i] & 7) {
      case 0: result = ReadCommandByte(&reader, &byte); break;
      case 1: result = ReadCommandWord(&reader, &word); break;
      case 2: result = ReadCommandLong(&reader, &value); break;
      case 3: result = ReadCommandColour(&reader, &value); break;
      case 4: result = ReadCommandGray(&reader, &value); break;
      case 5: result = ReadCommandVarInt(&reader, &varint); break;
      case 6: result = ReadCommandVarTriple(&reader, &a, &b, &c); break;
      default: {
        const size_t length = i + 1 < steps ? script[++i] * 37u : pageSize;
        block.assign(length, 0);
        result = ReadCommandBytes(&reader, block.data(), static_cast<uint32_t>(length));
      }
    }
    // The cursor never leaves the page.
    velfuzz::Check(state->cursor.readPosition <= state->cursor.pageEnd, "read position within the page");
    if (result < 0) {
      velfuzz::Check(reader.endStatus == kReaderEndOfData || reader.endStatus == kReaderReadError, "end status");
      return;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto root = velfuzz::MakeRoot("page_store_reader");
  if (size < 1) return 0;
  const size_t steps = data[0] & 31;
  if (size < 1 + steps) return 0;
  const uint8_t* page = data + 1 + steps;
  const size_t pageSize = size - 1 - steps;
  OutputState state;
  state.mode = kOutputDirect;
  if (CreatePageIndex(&state, 1, kStoredPageInfoSize, 1) != 0) return 0;
  // A page before the one read, so that offsets do not start at 0.
  const uint8_t before[3] = {0x42, 0x41, 0x00};
  if (BeginStoredPage(&state, 1) != 0 || OutputWriteBytes(&state, 3, before) != 3 || EndStoredPage(&state) != 0)
    return 0;
  if (BeginStoredPage(&state, 2) != 0) return 0;
  if (pageSize > 0 && OutputWriteBytes(&state, static_cast<uint32_t>(pageSize), page) != static_cast<int>(pageSize))
    return 0;
  if (EndStoredPage(&state) != 0 || BeginReadStoredPage(&state, 2) != 0) return 0;
  ReadPage(&state, data + 1, steps, pageSize);
  return 0;
}
