#include "render_send_data.h"

#include <cstring>

namespace {

constexpr int32_t kHeaderRecord = -2;
constexpr int32_t kEndRecord = -1;
constexpr DWORD kHeaderDataSize = 12;
constexpr DWORD kContainerVersion = 0x10000;

void Put(std::vector<BYTE>& out, uint32_t value) {
  const BYTE bytes[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
                         static_cast<BYTE>(value >> 24)};
  out.insert(out.end(), bytes, bytes + 4);
}

}  // namespace

DWORD CRenderSendData::AddItem(int id, DWORD size, const void* data) {
  if (size == 0 || !data) return 0;
  const DWORD padded = (size + 3) & ~DWORD{3};
  Item item{id, size, std::vector<BYTE>(padded, 0)};
  std::memcpy(item.data.data(), data, size);
  items_.push_back(std::move(item));
  payloadSize_ += padded;
  changed_ = true;
  return size;
}

DWORD CRenderSendData::Build(DWORD* size, const BYTE** block) {
  if (!size || !block || items_.empty()) return 0;
  if (changed_ || built_.empty()) {
    const DWORD records = 8 * static_cast<DWORD>(items_.size()) + payloadSize_;
    std::vector<BYTE> out;
    out.reserve(28 + records);
    Put(out, static_cast<uint32_t>(kHeaderRecord));
    Put(out, kHeaderDataSize);
    Put(out, kContainerVersion);
    Put(out, static_cast<uint32_t>(items_.size()));
    Put(out, records);
    for (const Item& item : items_) {
      Put(out, static_cast<uint32_t>(item.id));
      Put(out, item.size);
      out.insert(out.end(), item.data.begin(), item.data.end());
    }
    Put(out, static_cast<uint32_t>(kEndRecord));
    Put(out, 0);
    built_ = std::move(out);
    changed_ = false;
  }
  *size = static_cast<DWORD>(built_.size());
  *block = built_.data();
  return *size;
}
