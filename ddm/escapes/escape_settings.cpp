// The typed settings of an escape session: answered from the cached
// settings block and the record, without a round trip to the driver.
#include <cstring>

#include "escapes/escape_request.h"
#include "escapes/escape_session.h"
#include "settings_block.h"

namespace Qvps::ddm {
namespace {

constexpr SHORT kSupportList = 14;
constexpr LONG kIdListAll = 1;
constexpr size_t kRecordIdCount = kLastRecordId - kFirstRecordId + 1;

LONG MismatchOf(SHORT entryType) {
  switch (entryType) {
    case kTypeValue: return kIsValue;
    case kTypeString: return kIsString;
    default: return kIsFont;
  }
}

bool IsKnownType(SHORT type) { return type == kTypeValue || type == kTypeString || type == kTypeFont; }

// The walk both the read and the write make: the first entry with the ID
// and the asked type, or the mismatch of the first one with another type.
struct Found {
  LONG result = kNoSuchId;
  SettingSlot slot;
};

Found Walk(std::span<const BYTE> block, WORD id, SHORT type) {
  const WORD count = SettingCount(block);
  for (WORD i = 0; i < count; ++i) {
    const auto slot = SettingAt(block, i);
    if (!slot) return Found{kFailed, {}};
    if (static_cast<WORD>(slot->entry.id) != id || !IsKnownType(slot->entry.type)) continue;
    if (slot->entry.type != type) return Found{MismatchOf(slot->entry.type), {}};
    return Found{kOk, *slot};
  }
  return Found{};
}

#pragma pack(push, 1)
struct AttributeRecord {
  WORD id;
  WORD untouched;
  DWORD type;
  DWORD size;
};
#pragma pack(pop)
static_assert(sizeof(AttributeRecord) == 12);

DWORD AttributeOf(SHORT type) {
  return type == kTypeValue ? kAttributeValue : type == kTypeString ? kAttributeString : kAttributeFont;
}

void FillRecord(AttributeRecord* record, WORD id, DWORD type, DWORD size) {
  // The second word stays as the caller left it.
  std::memcpy(&record->id, &id, sizeof id);
  std::memcpy(&record->type, &type, sizeof type);
  std::memcpy(&record->size, &size, sizeof size);
}

}  // namespace

LONG EscapeSession::FindSetting(WORD id, void* buffer, LONG* size, SHORT type) const {
  if (IsRecordId(id)) {
    if (type == kTypeString) return kIsString;
    if (type == kTypeFont) return kIsFont;
    if (!buffer) return kFailed;
    const LONG value = record_.values[RecordSlot(id)];
    std::memcpy(buffer, &value, sizeof value);
    return kOk;
  }
  const Found found = Walk(block_, id, type);
  if (found.result != kOk) return found.result;
  const LONG capacity = found.slot.entry.size;
  if (!size) return kFailed;
  if (!buffer) {
    if (*size != 0) return kFailed;
    *size = capacity;
    return kTooSmall;
  }
  if (*size < capacity) return kTooSmall;
  std::memcpy(buffer, block_.data() + found.slot.dataAt, static_cast<size_t>(capacity));
  return kOk;
}

LONG EscapeSession::SetSetting(WORD id, const void* data, LONG size, SHORT type) {
  if (IsRecordId(id)) {
    if (type == kTypeString) return kIsString;
    if (type == kTypeFont) return kIsFont;
    if (!data) return kFailed;
    LONG value = 0;
    std::memcpy(&value, data, sizeof value);
    record_.values[RecordSlot(id)] = static_cast<WORD>(value & 0xFFFF);
    return kOk;
  }
  const Found found = Walk(block_, id, type);
  if (found.result != kOk) return found.result;
  const LONG capacity = found.slot.entry.size;
  if (size > capacity) return kTooLong;
  if (size < 0 || (size > 0 && !data)) return kFailed;
  BYTE* slot = block_.data() + found.slot.dataAt;
  std::memset(slot, 0, static_cast<size_t>(capacity));
  if (size > 0) std::memcpy(slot, data, static_cast<size_t>(size));
  return kOk;
}

LONG EscapeSession::IndividualCapacity(WORD id, SHORT type, LONG* capacity) const {
  const Found found = Walk(block_, id, type);
  if (found.result != kOk) return found.result;
  *capacity = found.slot.entry.size;
  return kOk;
}

LONG EscapeSession::QueryAttributes(WORD* count, const WORD* ids, void* records) const {
  if (!count) return kFailed;
  const WORD entries = SettingCount(block_);
  auto* out = static_cast<AttributeRecord*>(records);
  if (!ids) {
    const size_t all = entries + kRecordIdCount;
    if (!records) {
      *count = static_cast<WORD>(all);
      return kTooSmall;
    }
    if (*count != all) return kFailed;
    for (WORD i = 0; i < entries; ++i) {
      const auto slot = SettingAt(block_, i);
      if (!slot) return kFailed;
      FillRecord(&out[i], static_cast<WORD>(slot->entry.id), AttributeOf(slot->entry.type),
                 static_cast<DWORD>(slot->entry.size));
    }
    for (size_t k = 0; k < kRecordIdCount; ++k)
      FillRecord(&out[entries + k], static_cast<WORD>(kFirstRecordId + k), kAttributeValue, sizeof(LONG));
    return kOk;
  }
  if (!records) return kFailed;
  for (WORD i = 0; i < *count; ++i) {
    const WORD id = ids[i];
    if (IsRecordId(id)) {
      FillRecord(&out[i], id, kAttributeValue, sizeof(LONG));
      continue;
    }
    bool found = false;
    for (WORD e = 0; e < entries && !found; ++e) {
      const auto slot = SettingAt(block_, e);
      if (!slot) return kFailed;
      if (static_cast<WORD>(slot->entry.id) != id) continue;
      FillRecord(&out[i], id, AttributeOf(slot->entry.type), static_cast<DWORD>(slot->entry.size));
      found = true;
    }
    if (!found) return kNoSuchId;
  }
  return kOk;
}

LONG EscapeSession::SupportIdList(LONG kind, LONG* size, WORD* count, WORD* ids) {
  if (!size || !count) return kFailed;
  if (kind == kIdListAll) {
    const WORD entries = SettingCount(block_);
    const LONG needed = 2 * static_cast<LONG>(entries) + 8;
    if (!ids || *size < needed) {
      *size = needed;
      return kTooSmall;
    }
    for (WORD i = 0; i < entries; ++i) {
      const auto slot = SettingAt(block_, i);
      if (!slot) return kFailed;
      ids[i] = static_cast<WORD>(slot->entry.id);
    }
    for (size_t k = 0; k < kRecordIdCount; ++k) ids[entries + k] = static_cast<WORD>(kFirstRecordId + k);
    *count = static_cast<WORD>(entries + kRecordIdCount);
    return kOk;
  }
  if (kind != kKindWatermark && kind != kKindMargin) return kWrongDataKind;
  if (ids && *size >= 2 * static_cast<LONG>(*count)) return SendRead(record_.dc, kSupportList, kind, ids, *size);
  LONG answer = 0;
  const LONG result = SendQuery(record_.dc, kSupportList, kind, &answer);
  if (result != kOk) return result;
  *size = answer;
  *count = static_cast<WORD>(answer / 2);
  return kTooSmall;
}

LONG EscapeSession::GetSettingsBlock(LONG* size, void* buffer) const {
  if (!size) return kFailed;
  const LONG needed = static_cast<LONG>(block_.size());
  if (!buffer && *size == 0) {
    *size = needed;
    return kTooSmall;
  }
  if (!buffer || *size < needed) return kFailed;
  std::memcpy(buffer, block_.data(), block_.size());
  return kOk;
}

LONG EscapeSession::SetSettingsBlock(LONG size, const void* data) {
  if (!data) return kFailed;
  if (size != static_cast<LONG>(block_.size())) return kFailed;
  const auto* bytes = static_cast<const BYTE*>(data);
  std::vector<BYTE> block(bytes, bytes + size);
  // The block is sent whole by its stated size later: it must state its own.
  if (!IsWholeSettingsBlock(block)) return kFailed;
  SetBlock(std::move(block));
  return kOk;
}

LONG EscapeSession::ExtractRecord(LONG* size, void* buffer) const {
  if (!size) return kFailed;
  constexpr LONG kSize = sizeof(EscapeRecord);
  if (!buffer) {
    if (*size != 0) return kFailed;
    *size = kSize;
    return kTooSmall;
  }
  if (*size < kSize) return kTooSmall;
  std::memcpy(buffer, &record_, sizeof record_);
  return kOk;
}

LONG EscapeSession::ReplaceRecord(LONG size, const void* record) {
  if (size != static_cast<LONG>(sizeof(EscapeRecord))) return kWrongSize;
  if (!record) return kFailed;
  EscapeRecord given;
  std::memcpy(&given, record, sizeof given);
  if (given.mark != kEscapeMark) return kNotThisSession;
  // Only the record's data fields are taken: the device context, the block
  // and the names stay the session's own, whatever the copy held.
  std::memcpy(record_.values, given.values, sizeof record_.values);
  return kOk;
}

}  // namespace Qvps::ddm
