#pragma once
// A byte sink for the stream layers' tests: the writers append to one
// buffer, and a write can be made to fail.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "pclxl/context/xl_devdata.h"

namespace xltest {

struct Sink {
  std::vector<uint8_t> bytes;
  // Writes (calls of any writer) still allowed before every further one
  // fails; negative: no limit.
  long writesLeft = -1;
  // The one write (counted from 0) that fails while the others go on;
  // negative: none.
  long failingWrite = -1;
  long writes = 0;
  // As on the output state: set by the first failed write, after which
  // every write fails without writing.
  bool failed = false;
};

// The one sink the writers use while a test runs.
Sink& TheSink();

// A device context with a fresh sink and a reset graphics-state cache.
struct Device {
  XlDevData dev;
  Device();
  XlDevData* operator->() { return &dev; }
  operator XlDevData*() { return &dev; }
  std::vector<uint8_t>& bytes() { return TheSink().bytes; }
  // The bytes written since the last call, and forget them.
  std::vector<uint8_t> Take();
  // Arming a failure (or none, with a negative n) starts the stream afresh,
  // as a job's output begins with no failure.
  void FailAfterWrites(long n) {
    TheSink().writesLeft = n;
    TheSink().failed = false;
  }
  // Fails the write n writes from now, and with it every later one.
  void FailOneWrite(long n) {
    TheSink().failingWrite = TheSink().writes + n;
    TheSink().failed = false;
  }
};

std::vector<uint8_t> Bytes(std::initializer_list<int> values);
// Appends the little-endian bytes of a value.
void AppendU16(std::vector<uint8_t>& out, uint16_t v);
void AppendU32(std::vector<uint8_t>& out, uint32_t v);
void AppendF32(std::vector<uint8_t>& out, float v);

}  // namespace xltest
