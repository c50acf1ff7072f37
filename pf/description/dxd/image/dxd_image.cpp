#include "description/dxd/image/dxd_image.h"

#include <cstring>
#include <deque>
#include <map>
#include <stdexcept>
#include <string>

#include "description/file/qv_file.h"
#include "description/dxd/reader/dxd_tree.h"

namespace Qvpf {

namespace {

// Number of node slots a child list takes: its placeholder (which becomes
// the run's terminator), its entries and, below them, their lists.
uint32_t CountNodes(const CParseNode* head) {
  uint64_t count = 0;
  std::vector<const CParseNode*> lists{head};
  while (!lists.empty()) {
    const CParseNode* list = lists.back();
    lists.pop_back();
    ++count;
    for (const CParseNode* n = list->next; n; n = n->next) {
      ++count;
      if (n->first_child) lists.push_back(n->first_child);
    }
  }
  if (count >= 0xFFFFFFFFu) throw std::length_error("description too large to compile");
  return static_cast<uint32_t>(count);
}

void CollectStrings(const CParseNode* head, std::map<std::string, uint16_t>* numbers) {
  std::vector<const CParseNode*> lists{head};
  while (!lists.empty()) {
    const CParseNode* list = lists.back();
    lists.pop_back();
    for (const CParseNode* n = list->next; n; n = n->next) {
      numbers->try_emplace(n->key, 0);
      numbers->try_emplace(n->value, 0);
      if (n->first_child) lists.push_back(n->first_child);
    }
  }
}

bool IsZeroNode(const DxdImageNode& node) {
  return node.key == 0 && node.value == 0 && node.key_hash == 0 && node.value_hash == 0 && node.first_child == 0;
}

// Everything a reader relies on, checked so that nothing outside the block
// is read: the header's offsets and sizes, node 0, every string offset and
// its terminator, and the node table as the breadth-first layout that the
// builder writes (each run starts where the one before it ended, every
// block's run after its owner), so walks can neither leave the table nor
// loop. Entries must name real, non-empty keys with matching hashes.
bool ValidateImage(const uint8_t* block, uint64_t size) {
  if (size <= kDxdHeaderSize) return false;
  DxdImageHeader h;
  std::memcpy(&h, block, sizeof h);
  if (h.header_size != kDxdHeaderSize || h.node_offset != h.header_size) return false;
  if (h.node_count < 2 || h.string_count < 1) return false;
  const uint64_t index_offset = uint64_t{h.node_offset} + uint64_t{h.node_count} * sizeof(DxdImageNode);
  if (h.string_index_offset != index_offset) return false;
  const uint64_t pool_offset = index_offset + uint64_t{h.string_count} * 4;
  if (h.pool_offset != pool_offset) return false;
  if (uint64_t{h.total_size} != pool_offset + h.pool_size || h.total_size != size) return false;

  const auto* nodes = reinterpret_cast<const DxdImageNode*>(block + h.node_offset);
  const auto* index = reinterpret_cast<const uint32_t*>(block + h.string_index_offset);
  const char* pool = reinterpret_cast<const char*>(block + h.pool_offset);
  if (nodes[0].key || nodes[0].value || nodes[0].key_hash || nodes[0].value_hash) return false;
  if (nodes[0].first_child != h.node_count) return false;
  if ((index[0] & 0xFFFFu) != h.string_count) return false;

  if (h.string_count > 1 && (h.pool_size == 0 || pool[h.pool_size - 1] != 0)) return false;
  std::vector<uint16_t> hashes(h.string_count, 0);
  std::vector<bool> empty(h.string_count, true);
  for (uint32_t k = 1; k < h.string_count; ++k) {
    if (index[k] >= h.pool_size) return false;
    const std::string_view text(pool + index[k]);  // ends within the pool: its last byte is NUL
    hashes[k] = DxdTextHash(text);
    empty[k] = text.empty();
  }

  struct Run {
    uint32_t start;
    int depth;
  };
  std::deque<Run> runs{{1, 1}};
  uint32_t position = 1;
  while (!runs.empty()) {
    const Run run = runs.front();
    runs.pop_front();
    if (run.start != position || run.depth > kDxdMaxBlockDepth) return false;
    for (;; ++position) {
      if (position >= h.node_count) return false;
      const DxdImageNode& node = nodes[position];
      if (node.key == 0) {
        if (!IsZeroNode(node)) return false;
        ++position;
        break;
      }
      if (node.key >= h.string_count || node.value == 0 || node.value >= h.string_count) return false;
      if (empty[node.key] || node.key_hash != hashes[node.key] || node.value_hash != hashes[node.value]) return false;
      if (node.first_child != 0) {
        if (node.first_child <= position) return false;
        runs.push_back({node.first_child, run.depth + 1});
      }
    }
  }
  return position == h.node_count;
}

}  // namespace

DxdImage MakeEmptyDxdImage() {
  DxdImage image;
  image.header_part_ = std::make_unique<DxdImageHeader>();
  std::memset(image.header_part_.get(), 0, sizeof(DxdImageHeader));
  image.header_part_->key = kDxdEmptyImageKey;
  image.header_part_->total_size = kDxdHeaderSize;
  image.header = image.header_part_.get();
  return image;
}

DxdImage CompileDxdImage(const CDxdTree& tree) {
  DxdImage image;
  image.header_part_ = std::make_unique<DxdImageHeader>();
  DxdImageHeader& h = *image.header_part_;
  std::memset(&h, 0, sizeof h);
  std::memcpy(h.magic, "BDXD", 4);
  h.version = kDxdImageVersion;
  h.header_size = kDxdHeaderSize;

  const CParseNode* root = tree.GetRoot();
  h.node_count = CountNodes(root) + 1;
  image.node_part_.assign(h.node_count, DxdImageNode{});

  std::map<std::string, uint16_t> numbers;
  CollectStrings(root, &numbers);
  if (numbers.size() > 0xFFFEu) throw std::length_error("description has too many distinct texts to compile");
  h.string_count = static_cast<uint16_t>(numbers.size() + 1);
  image.index_part_.assign(h.string_count, 0);
  image.index_part_[0] = h.string_count;
  uint16_t number = 0;
  for (auto& [text, k] : numbers) {
    k = ++number;
    image.index_part_[k] = static_cast<uint32_t>(image.pool_part_.size());
    image.pool_part_.insert(image.pool_part_.end(), text.begin(), text.end());
    image.pool_part_.push_back('\0');
  }
  h.pool_size = static_cast<uint32_t>(image.pool_part_.size());

  // Breadth first: each list's entries, then its terminator; the lists of
  // blocks follow in the order their owners were written.
  struct Pending {
    uint32_t owner;
    const CParseNode* first;
  };
  std::deque<Pending> queue{{0, root->next}};
  uint32_t position = 1;
  std::vector<DxdImageNode>& nodes = image.node_part_;
  while (!queue.empty()) {
    const Pending item = queue.front();
    queue.pop_front();
    nodes[item.owner].first_child = position;
    for (const CParseNode* n = item.first; n; n = n->next, ++position) {
      DxdImageNode& out = nodes[position];
      out.key = numbers.at(n->key);
      out.value = numbers.at(n->value);
      out.key_hash = DxdTextHash(n->key);
      out.value_hash = DxdTextHash(n->value);
      out.first_child = 0;
      if (n->first_child) queue.push_back({position, n->first_child->next});
    }
    nodes[position++] = DxdImageNode{};
  }
  nodes[0].first_child = position;

  h.node_offset = kDxdHeaderSize;
  h.string_index_offset = h.node_offset + 12 * h.node_count;
  h.pool_offset = h.string_index_offset + 4u * h.string_count;
  h.total_size = h.pool_offset + h.pool_size;

  image.header = image.header_part_.get();
  image.nodes = nodes.data();
  image.index = image.index_part_.data();
  image.pool = image.pool_part_.data();
  return image;
}

DxdImage LoadDxdImageFromMemory(const void* bytes, size_t size) {
  if (!bytes || size <= kDxdHeaderSize || size > 0xFFFFFFFFu) return MakeEmptyDxdImage();
  auto block = std::make_unique<uint8_t[]>(size);
  std::memcpy(block.get(), bytes, size);
  if (!ValidateImage(block.get(), size)) return MakeEmptyDxdImage();
  DxdImage image;
  image.block_ = std::move(block);
  uint8_t* base = image.block_.get();
  image.header = reinterpret_cast<DxdImageHeader*>(base);
  image.nodes = reinterpret_cast<DxdImageNode*>(base + image.header->node_offset);
  image.index = reinterpret_cast<uint32_t*>(base + image.header->string_index_offset);
  image.pool = reinterpret_cast<char*>(base + image.header->pool_offset);
  return image;
}

DxdImage LoadDxdImage(LPCWSTR path) {
  const DWORD size = GetFileSizeByName(path);
  if (size <= kDxdHeaderSize) return MakeEmptyDxdImage();
  CQvFile file;
  if (!file.Open(path, CQvFile::kRead)) return MakeEmptyDxdImage();
  std::vector<uint8_t> bytes(size);
  if (file.Read(bytes.data(), size) != size) return MakeEmptyDxdImage();
  file.Close();
  return LoadDxdImageFromMemory(bytes.data(), bytes.size());
}

bool SerializeDxdImage(const DxdImage& image, void* destination, DWORD* size) {
  if (!size || !image.header) return false;
  const DxdImageHeader& h = *image.header;
  if (!destination) {
    *size = h.total_size;
    return true;
  }
  // Never more than the caller's room or the total size.
  const uint64_t room = std::min<uint64_t>(*size, h.total_size);
  uint64_t copied = 0;
  auto copy = [&](const void* part, uint64_t length) {
    const uint64_t n = std::min(length, room - copied);
    if (n && part) std::memcpy(static_cast<uint8_t*>(destination) + copied, part, n);
    if (part) copied += n;
  };
  copy(image.header, h.header_size < sizeof h ? h.header_size : sizeof h);
  copy(image.nodes, uint64_t{h.node_count} * sizeof(DxdImageNode));
  copy(image.index, uint64_t{h.string_count} * 4);
  copy(image.pool, h.pool_size);
  *size = static_cast<DWORD>(copied);
  return copied == h.total_size;
}

void FreeDxdImage(DxdImage* image) {
  if (image) *image = DxdImage();
}

}  // namespace Qvpf
