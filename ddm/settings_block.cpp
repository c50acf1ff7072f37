#include "settings_block.h"

#include <cstring>

namespace Qvps::ddm {
namespace {

Qvpf::DdmSettingsHeader HeaderOf(std::span<const BYTE> block) {
  Qvpf::DdmSettingsHeader header{};
  std::memcpy(&header, block.data(), sizeof header);
  return header;
}

}  // namespace

std::optional<size_t> DdmSettingsBlockSize(std::span<const BYTE> block) {
  if (block.size() < sizeof(Qvpf::DdmSettingsHeader)) return std::nullopt;
  const auto header = HeaderOf(block);
  if (header.valueBytes < 0) return std::nullopt;
  return sizeof header + sizeof(Qvpf::DdmSettingEntry) * header.count + static_cast<size_t>(header.valueBytes);
}

bool IsWholeSettingsBlock(std::span<const BYTE> block) {
  const auto size = DdmSettingsBlockSize(block);
  return size && *size == block.size();
}

WORD SettingCount(std::span<const BYTE> block) {
  return IsWholeSettingsBlock(block) ? HeaderOf(block).count : 0;
}

std::optional<SettingSlot> SettingAt(std::span<const BYTE> block, WORD index) {
  if (index >= SettingCount(block)) return std::nullopt;
  const auto header = HeaderOf(block);
  SettingSlot slot;
  std::memcpy(&slot.entry, block.data() + sizeof header + sizeof(Qvpf::DdmSettingEntry) * index, sizeof slot.entry);
  const size_t area = sizeof header + sizeof(Qvpf::DdmSettingEntry) * header.count;
  const auto& e = slot.entry;
  if (e.size < 0 || e.offset < 0 || static_cast<size_t>(e.offset) + static_cast<size_t>(e.size) >
                                        static_cast<size_t>(header.valueBytes))
    return std::nullopt;
  slot.dataAt = area + static_cast<size_t>(e.offset);
  return slot;
}

}  // namespace Qvps::ddm
