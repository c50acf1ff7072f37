// The growing spool buffer of the writing back ends.
#include "xspooler.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace Qvpf {

namespace {

constexpr uint32_t kFirstCapacity = 1024;
constexpr size_t kSpare = 4;  // behind the data area: room for the zero after a full area

XSpoolBuffer* Allocate(uint32_t capacity) {
  void* block = std::malloc(sizeof(XSpoolBuffer) + size_t(capacity) + kSpare);
  if (!block) return nullptr;
  auto* buffer = static_cast<XSpoolBuffer*>(block);
  buffer->length = 0;
  buffer->capacity = capacity;
  buffer->Data()[0] = 0;
  return buffer;
}

}  // namespace

CXSpooler::~CXSpooler() { Free(buffer); }

bool CXSpooler::Open(XSpoolBuffer*& buffer) {
  if (buffer) return true;
  buffer = Allocate(kFirstCapacity);
  return buffer != nullptr;
}

bool CXSpooler::Append(XSpoolBuffer*& buffer, const void* bytes, uint32_t length) {
  if (length == 0) return true;
  if (!buffer || !bytes) return false;
  if (buffer->capacity - buffer->length <= length) {
    // n rounded down to whole kilobytes plus one more: the free space then
    // always exceeds n, so the terminating zero stays inside the area.
    const uint64_t grown = uint64_t(buffer->capacity) + ((uint64_t(length >> 10) + 1) << 10);
    if (grown > std::numeric_limits<uint32_t>::max()) return false;
    XSpoolBuffer* larger = Allocate(uint32_t(grown));
    if (!larger) return false;
    larger->length = buffer->length;
    std::memcpy(larger->Data(), buffer->Data(), buffer->length);
    std::free(buffer);
    buffer = larger;
  }
  std::memcpy(buffer->Data() + buffer->length, bytes, length);
  buffer->length += length;
  buffer->Data()[buffer->length] = 0;
  return true;
}

void CXSpooler::Free(XSpoolBuffer*& buffer) {
  if (!buffer) return;
  buffer->length = 0;
  buffer->Data()[0] = 0;
  std::free(buffer);
  buffer = nullptr;
}

}  // namespace Qvpf
