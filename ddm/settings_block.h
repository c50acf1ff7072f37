#pragma once
// The settings block the driver hands out at open and takes back whole: a
// header {count, zero, data size}, count entries {ID, type, capacity,
// offset into the data area}, then the data area.
#include <cstddef>
#include <optional>
#include <span>

#include "ddm/server/ddm_request.h"
#include "velwin/win_types.h"

namespace Qvps::ddm {

// 8 + 12 x count + data size as the block's header states it; nullopt for a
// block too short for its header or one whose stated size is negative.
std::optional<size_t> DdmSettingsBlockSize(std::span<const BYTE> block);

// The block's header states exactly its length.
bool IsWholeSettingsBlock(std::span<const BYTE> block);

// Entry i (below the block's count) and where its data lies in the block;
// nullopt when the entry's slot does not lie inside the data area.
struct SettingSlot {
  Qvpf::DdmSettingEntry entry;
  size_t dataAt = 0;  // from the start of the block
};
WORD SettingCount(std::span<const BYTE> block);
std::optional<SettingSlot> SettingAt(std::span<const BYTE> block, WORD index);

}  // namespace Qvps::ddm
