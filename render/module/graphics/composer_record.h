#pragma once
// What the composer operations share: which way the output mode sends an
// operation, the library call through the session, and a command record
// written on the commands channel with its operands.
#include <cmath>
#include <cstdint>

#include "module/graphics/graphics_session.h"
#include "module/graphics/page_composer.h"
#include "module/output/output_state.h"

namespace composer {

// How the current mode handles a drawing operation.
struct Route {
  OutputState* state = nullptr;
  GraphicsSessionBlock* session = nullptr;
  bool call = false;    // modes 1 and 4
  bool record = false;  // modes 2, 3 and 4
  bool valid = false;   // false: no output state, or a call without a library
  // Modes 0 and 5: the operation does nothing and succeeds.
  bool Idle() const { return !call && !record; }
  const RQFunctionTable& Rq() const { return *session->functions; }
  RQ_Handle* Handle() const { return session->handle; }
};

inline Route RouteOf(PageComposer* composer) {
  Route route;
  if (composer == nullptr || composer->output == nullptr) return route;
  route.state = composer->output;
  route.session = route.state->session;
  const int16_t mode = route.state->mode;
  route.call = mode == kOutputDirect || mode == kOutputDirectAndDump;
  route.record = mode == kOutputRecord || mode == kOutputDump || mode == kOutputDirectAndDump;
  route.valid = !route.call || (route.session != nullptr && route.session->functions != nullptr &&
                                route.session->handle != nullptr);
  return route;
}

// A command record: the opcode, then the operands, all on the commands
// channel so that mode 4 keeps them out of the printer's stream.
class Record {
 public:
  Record(OutputState* state, uint16_t opcode) : state_(state) {
    SetOutputChannel(state_, OutputChannel::kCommands);
    Word(opcode);
  }
  ~Record() { SetOutputChannel(state_, OutputChannel::kRaw); }
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;

  Record& Word(uint32_t value) { return Check(OutputWriteWord(state_, value) == 0); }
  Record& Byte(uint32_t value) { return Check(OutputWriteByte(state_, value) == 0); }
  Record& Long(int32_t value) { return Check(OutputWriteLong(state_, value) == 0); }
  Record& Real(float value) { return Check(OutputWriteReal(state_, value) == 0); }
  Record& Bytes(uint32_t length, const void* data) {
    return Check(OutputWriteBytes(state_, length, data) == static_cast<int>(length));
  }
  // One grey byte for colour space 3, else R, G, B.
  Record& Colour(uint8_t space, const uint8_t rgb[3]) {
    return space == 3 ? Byte(rgb[0]) : Byte(rgb[0]).Byte(rgb[1]).Byte(rgb[2]);
  }
  int Result() const { return ok_ ? 0 : -1; }

 private:
  Record& Check(bool ok) {
    ok_ = ok_ && ok;
    return *this;
  }
  OutputState* state_;
  bool ok_ = true;
};

// Opcodes: the two letters as a 16-bit number.
constexpr uint16_t Op(char group, char letter) {
  return static_cast<uint16_t>(static_cast<uint8_t>(group) << 8 | static_cast<uint8_t>(letter));
}

// A whole number within a 16-bit word.
inline bool FitsWord(float value) { return std::nearbyint(value) == value && value >= -32768.0f && value <= 32767.0f; }
inline bool FitsWord(int32_t value) { return value >= -32768 && value <= 32767; }
// A 28.4 value with no fraction whose pixel value fits a word.
inline bool FixFitsWord(int32_t value) { return (value & 0xF) == 0 && value >= -0x80000 && value <= 0x7FFFF; }
inline float FixToReal(int32_t value) { return static_cast<float>(value) / 16.0f; }

// The colour bytes of a 0x00RRGGBB value in a colour space.
inline void ColourBytes(int32_t colour, uint8_t out[3]) {
  out[0] = static_cast<uint8_t>(colour >> 16);
  out[1] = static_cast<uint8_t>(colour >> 8);
  out[2] = static_cast<uint8_t>(colour);
}

// The operation's library call (when the mode calls) and then its record
// (when the mode records); a failed call writes no record.
template <typename Call, typename Write>
int Send(const Route& route, Call call, Write write) {
  if (!route.valid) return -1;
  if (route.call && call() != 0) return -1;
  if (route.record && write() != 0) return -1;
  return 0;
}

}  // namespace composer
