#pragma once
// The spool buffer of the writing back ends: one growing block whose
// content is always followed by a zero byte, so PostScript text can be read
// as a C string (PCL XL bytes may hold zeros; their readers use length).
#include <cstdint>

namespace Qvpf {

struct XSpoolBuffer {
  uint32_t length;    // bytes written
  uint32_t capacity;  // bytes the data area holds before it must grow
  // capacity + 4 bytes follow the two counts.
  uint8_t* Data() { return reinterpret_cast<uint8_t*>(this + 1); }
  const uint8_t* Data() const { return reinterpret_cast<const uint8_t*>(this + 1); }
  const char* Text() const { return reinterpret_cast<const char*>(Data()); }
};
static_assert(sizeof(XSpoolBuffer) == 8);

// Holds one buffer (none until opened) and frees it when destroyed.
class CXSpooler {
 public:
  CXSpooler() = default;
  CXSpooler(const CXSpooler&) = delete;
  CXSpooler& operator=(const CXSpooler&) = delete;
  virtual ~CXSpooler();

  // A fresh buffer of 1024 bytes when the holder has none; one that exists
  // is kept with its content. False only when no memory could be had.
  static bool Open(XSpoolBuffer*& buffer);
  // Appends the bytes; the holder may point to a new, larger block after.
  // False (nothing appended) when the buffer is missing, the size would
  // pass 32 bits or no memory could be had; no caller acts on it.
  static bool Append(XSpoolBuffer*& buffer, const void* bytes, uint32_t length);
  // Empties and frees a buffer of a caller's own.
  static void Free(XSpoolBuffer*& buffer);

  XSpoolBuffer* buffer = nullptr;
};

}  // namespace Qvpf
