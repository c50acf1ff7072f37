/*
 * Collects what the stream writers put out in one shared buffer, low byte first, so that tests can
 * compare it. Each write that gets as far as Allowed is counted there and may be refused by an
 * armed failure. A refused write adds no bytes and marks the sink failed, which blocks later
 * writes until the mark is cleared. Constructing a Device replaces the sink, so two devices alive
 * at once share the newer one's state.
 */
#include "pclxl/testing/test_sink.h"

#include <cstring>

#include "pclxl/output/stream_writers.h"
#include "pclxl/state/state_operators.h"

namespace xltest {

Sink& TheSink() {
  static Sink sink;
  return sink;
}

Device::Device() {
  TheSink() = Sink{};
  ResetGraphicsStateCache(&dev);
}

// Only the bytes are taken; the write count and any armed failure stay in force.
std::vector<uint8_t> Device::Take() {
  std::vector<uint8_t> out;
  out.swap(TheSink().bytes);
  return out;
}

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) out.push_back(static_cast<uint8_t>(v));
  return out;
}

void AppendU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void AppendU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void AppendF32(std::vector<uint8_t>& out, float v) {
  uint32_t bits;
  // Copies the bit pattern rather than converting the value: 1.0 goes out as 00 00 80 3F.
  std::memcpy(&bits, &v, 4);
  AppendU32(out, bits);
}

namespace {

bool Allowed() {
  Sink& s = TheSink();
  // Refused calls are counted too. If three writes were made and FailOneWrite(2) is called,
  // failingWrite is 5: writes 3 and 4 pass and 5 fails.
  const bool chosen = s.writes++ == s.failingWrite;
  if (s.failed || chosen || s.writesLeft == 0) {
    s.failed = true;
    return false;
  }
  if (s.writesLeft > 0) --s.writesLeft;
  return true;
}

}  // namespace
}  // namespace xltest

using xltest::TheSink;

int PutStreamByte(XlDevData*, BYTE value) {
  if (!xltest::Allowed()) return -1;
  TheSink().bytes.push_back(value);
  return 0;
}

int PutStreamUInt16(XlDevData*, uint16_t value) {
  if (!xltest::Allowed()) return -1;
  xltest::AppendU16(TheSink().bytes, value);
  return 0;
}

int PutStreamUInt32(XlDevData*, uint32_t value) {
  if (!xltest::Allowed()) return -1;
  xltest::AppendU32(TheSink().bytes, value);
  return 0;
}

int PutStreamReal32(XlDevData*, float value) {
  if (!xltest::Allowed()) return -1;
  xltest::AppendF32(TheSink().bytes, value);
  return 0;
}

int XlStreamStatus(XlDevData*) { return TheSink().failed ? -1 : 0; }

void XlClearStreamStatus(XlDevData*) { TheSink().failed = false; }

int PutStreamBlock(OutputState*, DWORD length, const void* data) {
  if (TheSink().failed) return -1;
  // An empty block succeeds without counting as a write, so it never uses up an armed failure.
  if (length == 0) return 0;
  if (data == nullptr) TheSink().failed = true;
  if (data == nullptr || !xltest::Allowed()) return -1;
  const auto* p = static_cast<const uint8_t*>(data);
  TheSink().bytes.insert(TheSink().bytes.end(), p, p + length);
  return static_cast<int>(length);
}
