#pragma once
// One encoded SNMP message in a buffer. The encoder writes backwards from
// the buffer's end, so the message starts at the cursor.
#include <cstddef>
#include <cstdint>

class PmcRawPacket {
 public:
  // Who frees an attached buffer.
  static constexpr int kFramework = 1;
  static constexpr int kRuntime = 2;

  PmcRawPacket() = default;
  ~PmcRawPacket() { FreeBuffer(); }
  PmcRawPacket(const PmcRawPacket&) = delete;
  PmcRawPacket& operator=(const PmcRawPacket&) = delete;

  void Destroy() { delete this; }
  void Attach(uint8_t* buffer, size_t size, int kind);
  void Detach(uint8_t** buffer, size_t* size);
  void FreeBuffer();
  uint8_t* Buffer() { return buffer_; }
  const uint8_t* Buffer() const { return buffer_; }
  size_t Size() const { return size_; }
  bool Allocate(size_t n);
  uint8_t* Cursor() const { return cursor_; }
  void SetCursor(size_t n) { cursor_ = buffer_ + n; }
  size_t MessageLength() const { return size_ - static_cast<size_t>(cursor_ - buffer_); }

 private:
  uint8_t* buffer_ = nullptr;
  uint8_t* cursor_ = nullptr;
  size_t size_ = 0;
  int kind_ = 0;
};
