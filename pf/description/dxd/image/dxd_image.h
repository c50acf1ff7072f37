#pragma once
// The compiled description image: one block with a 44-byte header, a table
// of 12-byte nodes laid out breadth first, a string index and a pool of
// NUL-terminated texts. It is a file format (cache files, the printer's
// customization block): every number is little-endian and the layout binds
// byte for byte.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "velwin/win_types.h"

namespace Qvpf {

class CDxdTree;

static_assert(std::endian::native == std::endian::little, "the image is used in place and is little-endian");

#pragma pack(push, 1)
struct DxdImageHeader {
  uint16_t marker;  // 0: a text file never starts with two zero bytes
  uint16_t reserved;
  char magic[4];  // "BDXD" built, "CDXD" in a cache file
  uint32_t key;
  uint16_t version;
  uint16_t header_size;
  uint32_t total_size;
  uint32_t node_count;
  uint16_t string_count;
  uint16_t reserved2;
  uint32_t pool_size;
  uint32_t node_offset;
  uint32_t string_index_offset;
  uint32_t pool_offset;
};

struct DxdImageNode {
  uint16_t key;  // string numbers; 0 only in node 0 and in run terminators
  uint16_t value;
  uint16_t key_hash;
  uint16_t value_hash;
  uint32_t first_child;  // first node of this node's run; 0 without a block
};
#pragma pack(pop)
static_assert(sizeof(DxdImageHeader) == 44);
static_assert(offsetof(DxdImageHeader, pool_offset) == 40);
static_assert(sizeof(DxdImageNode) == 12);

inline constexpr uint16_t kDxdImageVersion = 1;
inline constexpr uint16_t kDxdHeaderSize = 44;
inline constexpr uint32_t kDxdEmptyImageKey = 0xFFFFFFFFu;
// Deepest nesting of blocks that a loaded image may have and that merging
// follows; real descriptions stay far below it.
inline constexpr int kDxdMaxBlockDepth = 256;

// 16-bit hash of a text: h = h * 137 + b over the bytes taken as signed.
inline uint16_t DxdTextHash(std::string_view text) {
  uint16_t h = 0;
  for (char c : text) h = static_cast<uint16_t>(h * 137u + static_cast<uint16_t>(static_cast<int8_t>(c)));
  return h;
}

// One image in memory. A built image keeps header, nodes, index and pool
// as four allocations; a loaded one points them all into one block.
class DxdImage {
 public:
  DxdImage() = default;
  DxdImage(DxdImage&&) noexcept = default;
  DxdImage& operator=(DxdImage&&) noexcept = default;
  DxdImage(const DxdImage&) = delete;
  DxdImage& operator=(const DxdImage&) = delete;

  DxdImageHeader* header = nullptr;
  DxdImageNode* nodes = nullptr;   // node 0 first
  uint32_t* index = nullptr;       // entry 0 holds the string count
  char* pool = nullptr;

  // True for the image that a failed load gives: a header only.
  bool IsEmpty() const { return nodes == nullptr; }
  uint32_t NodeCount() const { return nodes ? header->node_count : 0; }
  // Text of string number k (k >= 1). The image must be valid.
  const char* Text(uint16_t k) const { return pool + index[k]; }

 private:
  friend DxdImage CompileDxdImage(const CDxdTree& tree);
  friend DxdImage MakeEmptyDxdImage();
  friend DxdImage LoadDxdImageFromMemory(const void* bytes, size_t size);
  friend void FreeDxdImage(DxdImage* image);

  std::unique_ptr<uint8_t[]> block_;  // loaded form
  std::unique_ptr<DxdImageHeader> header_part_;
  std::vector<DxdImageNode> node_part_;
  std::vector<uint32_t> index_part_;
  std::vector<char> pool_part_;
};

// Builds the image of a parse tree (magic "BDXD", key 0). Throws
// std::length_error when the tree holds more distinct texts than 16-bit
// string numbers can count.
DxdImage CompileDxdImage(const CDxdTree& tree);

// Reads and validates an image; anything that is not a well-formed image
// (short, truncated, forged offsets, out-of-range nodes or strings) gives
// the empty image.
DxdImage LoadDxdImage(LPCWSTR path);
DxdImage LoadDxdImageFromMemory(const void* bytes, size_t size);

// The empty image: key 0xFFFFFFFF, total size 44, nothing else.
DxdImage MakeEmptyDxdImage();

// With a destination, copies the image into it (at most *size bytes) and
// sets *size to the bytes copied; true when they make the total size.
// Without one, sets *size to the total size.
bool SerializeDxdImage(const DxdImage& image, void* destination, DWORD* size);

void FreeDxdImage(DxdImage* image);

}  // namespace Qvpf
