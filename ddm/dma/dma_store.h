#pragma once
// Where a DM-access session's data lives: blocks cut into printer-data
// chunks, values of the per-user registry keys, and the lists of named
// records kept one value per record.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dma/dma_record.h"
#include "velwin/registry.h"
#include "velwin/win_types.h"

namespace Qvps::ddm {

// Chunks of printer data hold at most this many bytes, and a block at most
// 99 of them.
inline constexpr size_t kChunkBytes = 768;
inline constexpr size_t kMaxChunks = 99;
inline constexpr size_t kMaxChunkedBlock = kChunkBytes * kMaxChunks;

// Block N of printer data: "N" + "Size" holds its length, "N1", "N2", ...
// its bytes. Nothing for a block that is missing, damaged or too long.
std::optional<std::vector<BYTE>> ReadChunkedBlock(HANDLE printer, const std::string& name);
// The chunks in order, then the size (or the size first); false at the
// first failure.
bool WriteChunkedBlock(HANDLE printer, const std::string& name, std::span<const BYTE> data, bool sizeFirst = false);

// A key under HKEY_CURRENT_USER opened for reading, or created for writing,
// with up to 10 tries 10 ms apart; closed when the holder goes.
class UserKey {
 public:
  static UserKey Open(const std::string& path);
  static UserKey Create(const std::string& path);
  UserKey(UserKey&& other) noexcept : key_(other.key_) { other.key_ = nullptr; }
  UserKey& operator=(UserKey&&) = delete;
  ~UserKey();
  explicit operator bool() const { return key_ != nullptr; }
  HKEY get() const { return key_; }

  std::optional<std::vector<BYTE>> Read(const std::string& name) const;
  bool Write(const std::string& name, DWORD type, std::span<const BYTE> data) const;
  bool Has(const std::string& name) const;
  bool Delete(const std::string& name) const;
  // Every value's name and data, in enumeration order.
  struct Value {
    std::string name;
    std::vector<BYTE> data;
  };
  std::optional<std::vector<Value>> Values() const;

 private:
  explicit UserKey(HKEY key) : key_(key) {}
  HKEY key_;
};

// "PRNID"'s 16 bytes as 32 upper-case hexadecimal digits.
std::string PrinterIdSuffix(std::span<const BYTE> id);

// The records of a list key whose data are exactly `recordSize` bytes, in
// enumeration order; empty when the key does not open.
std::vector<std::vector<BYTE>> LoadListKey(const std::string& path, size_t recordSize);

}  // namespace Qvps::ddm
