#include "module/devicedata/device_data_records.h"

#include <memory>

namespace {

// Every reader below returns 0, 1 (read failure), 2 or 4 like the file's
// primitives; Try runs the next step only while all went well.
#define TRY(expr)                         \
  do {                                    \
    const int tryResult = (expr);         \
    if (tryResult != kDdOk) return tryResult; \
  } while (0)

// An array: its byte length, a 16-bit count, then the elements, which
// must end inside the length.
template <typename ReadElement>
int ReadArray(DeviceDataFile* reader, ReadElement readElement) {
  uint32_t length = 0;
  uint16_t count = 0;
  TRY(ReadU32(reader, &length));
  const uint64_t end = uint64_t{reader->position} + length;
  if (end > reader->Size()) return kDdFailed;
  TRY(ReadU16(reader, &count));
  for (uint16_t i = 0; i < count; ++i) TRY(readElement());
  if (reader->position > end) return kDdFailed;
  reader->position = static_cast<uint32_t>(end);
  return kDdOk;
}

int ReadU16Array(DeviceDataFile* reader, std::vector<uint16_t>* values) {
  return ReadArray(reader, [&] {
    uint16_t value = 0;
    TRY(ReadU16(reader, &value));
    values->push_back(value);
    return kDdOk;
  });
}

// A name list: a count, that many lengths, then the strings one after the
// other.
int ReadNameList(DeviceDataFile* reader, std::vector<std::optional<std::u16string>>* names) {
  uint16_t count = 0;
  TRY(ReadU16(reader, &count));
  if (count > kDdMaxFontNames) return kDdFailed;
  std::vector<uint16_t> lengths(count);
  for (uint16_t& length : lengths) TRY(ReadU16(reader, &length));
  for (uint16_t length : lengths) {
    std::optional<std::u16string> name;
    TRY(ReadDeviceDataString(reader, length, &name));
    names->push_back(std::move(name));
  }
  return kDdOk;
}

int ParseSize(DeviceDataFile* reader, SizeRecord* record) {
  TRY(ReadU16(reader, &record->first.a));
  TRY(ReadU16(reader, &record->first.b));
  TRY(ReadU16(reader, &record->second.a));
  return ReadU16(reader, &record->second.b);
}

int ParseSource(DeviceDataFile* reader, PaperSourceRecord* record) {
  TRY(ReadLengthPrefixedString(reader, &record->name));
  TRY(ReadU16(reader, &record->sizeRef));
  TRY(ReadU16(reader, &record->kept));
  TRY(ReadU16Array(reader, &record->keys));
  TRY(ReadU16Array(reader, &record->values));
  if (reader->formatVersion >= 0x200) {
    uint8_t attribute = 0;
    TRY(ReadU8(reader, &attribute));
    record->attribute = attribute;
  }
  if (reader->formatVersion >= 0x400) {
    TRY(ReadLengthPrefixedString(reader, &record->secondString));
    record->hasSecondString = true;
  }
  return kDdOk;
}

int ParsePaper(DeviceDataFile* reader, PaperSizeRecord* record) {
  TRY(ReadLengthPrefixedString(reader, &record->name));
  TRY(ReadU8(reader, &record->keptByte));
  for (int i = 0; i < 3; ++i) TRY(ReadU16(reader, &record->sizeRefs[i]));
  TRY(ReadU16(reader, &record->selector));
  TRY(ReadU16(reader, &record->kept));
  if (reader->formatVersion >= 0x200) {
    TRY(ReadU8(reader, &record->rangeMode));
    TRY(ReadU16(reader, &record->sizeRefs[3]));
  }
  if (reader->formatVersion >= 0x500) TRY(ReadU16(reader, &record->kept500));
  return kDdOk;
}

int ParseFont(DeviceDataFile* reader, FontRecord* record, bool full) {
  TRY(ReadLengthPrefixedString(reader, &record->name));
  TRY(ReadLengthPrefixedString(reader, &record->secondName));
  TRY(ReadNameList(reader, &record->aliases));
  TRY(ReadNameList(reader, &record->secondNames));
  uint16_t skipped = 0;
  TRY(ReadU16(reader, &skipped));
  TRY(SkipBytes(reader, skipped));
  TRY(ReadU32(reader, &record->fontDataSize));
  if (full && record->fontDataSize != 0) {
    if (record->fontDataSize > reader->Size() - reader->position) return kDdFailed;
    record->fontData.resize(record->fontDataSize);
    TRY(ReadBytes(reader, record->fontData.data(), record->fontDataSize));
  } else {
    TRY(SkipBytes(reader, record->fontDataSize));
  }
  TRY(ReadU16(reader, &record->kept));
  if (reader->formatVersion >= 0x400) {
    uint16_t count = 0;
    TRY(ReadU16(reader, &count));
    for (uint16_t i = 0; i < count; ++i) {
      DeviceDataTypedValue value;
      TRY(ReadTypedValue(reader, &value));
      record->values.push_back(std::move(value));
    }
  }
  return kDdOk;
}

int ParseValueMap(DeviceDataFile* reader, ValueMapRecord* record) {
  TRY(ReadU16(reader, &record->kept1));
  TRY(ReadU16(reader, &record->kept2));
  TRY(ReadU8(reader, &record->type));
  TRY(ReadU16(reader, &record->size));
  if (record->type == 1) record->size = 4;
  TRY(ReadU8(reader, &record->keptByte));
  TRY(ReadU16(reader, &record->kept3));
  TRY(ReadU16(reader, &record->kept4));
  TRY(ReadArray(reader, [&] {
    std::optional<std::u16string> text;
    TRY(ReadLengthPrefixedString(reader, &text));
    record->strings.push_back(std::move(text));
    return kDdOk;
  }));
  return ReadArray(reader, [&] {
    DeviceDataTypedValue value;
    TRY(ReadTypedValue(reader, &value));
    record->values.push_back(std::move(value));
    return kDdOk;
  });
}

std::unique_ptr<DeviceDataRecord> NewRecord(uint16_t kind) {
  switch (kind) {
    case kDdSourceKind:
    case kDdSecondSourceKind:
      return std::make_unique<PaperSourceRecord>();
    case kDdPaperKind:
      return std::make_unique<PaperSizeRecord>();
    case kDdFontKind:
      return std::make_unique<FontRecord>();
    case kDdSizeKind:
      return std::make_unique<SizeRecord>();
    case kDdValueMapKind:
      return std::make_unique<ValueMapRecord>();
    default:
      return nullptr;
  }
}

// The two pairs of a size record of the same pair of files.
int ResolveSize(DeviceDataFile* main, DeviceDataFile* companion, uint16_t id, SizePair pairs[2]) {
  DeviceDataRecord* loaded = nullptr;
  TRY(LoadDeviceDataRecord(false, main, companion, kDdSizeKind, id, &loaded));
  const auto* size = static_cast<SizeRecord*>(loaded);
  pairs[0] = size->first;
  pairs[1] = size->second;
  return FreeDeviceDataRecord(&loaded, kDdSizeKind);
}

int LoadRecord(bool full, DeviceDataFile* main, DeviceDataFile* companion, uint16_t kind, uint16_t key, bool byId,
               DeviceDataRecord** out) {
  if (out == nullptr) return kDdFailed;
  *out = nullptr;
  if (main == nullptr || companion == nullptr) return kDdFailed;
  auto record = NewRecord(kind);
  if (!record) return kDdFailed;
  DeviceDataFile* holder = nullptr;
  uint16_t location = 0;
  TRY(SeekDeviceDataEntry(main, companion, kind, key, byId, &holder, &location));
  record->kind = kind;
  record->file = holder;
  TRY(SkipBytes(holder, 4));
  TRY(ReadU16(holder, &record->id));
  try {
    switch (kind) {
      case kDdSizeKind:
        TRY(ParseSize(holder, static_cast<SizeRecord*>(record.get())));
        break;
      case kDdSourceKind:
      case kDdSecondSourceKind: {
        auto* source = static_cast<PaperSourceRecord*>(record.get());
        TRY(ParseSource(holder, source));
        SizePair pairs[2];
        TRY(ResolveSize(main, companion, source->sizeRef, pairs));
        source->smallest = pairs[0];
        source->largest = pairs[1];
        break;
      }
      case kDdPaperKind: {
        auto* paper = static_cast<PaperSizeRecord*>(record.get());
        TRY(ParsePaper(holder, paper));
        for (int i = 0; i < 4; ++i)
          if (i < 3 || paper->sizeRefs[3] != 0) TRY(ResolveSize(main, companion, paper->sizeRefs[i], paper->pairs[i]));
        break;
      }
      case kDdFontKind:
        TRY(ParseFont(holder, static_cast<FontRecord*>(record.get()), full));
        break;
      case kDdValueMapKind:
        TRY(ParseValueMap(holder, static_cast<ValueMapRecord*>(record.get())));
        break;
    }
  } catch (const std::bad_alloc&) {
    return kDdNoMemory;
  }
  record->location = location;
  *out = record.release();
  return kDdOk;
}

}  // namespace

int LoadDeviceDataRecord(bool full, DeviceDataFile* main, DeviceDataFile* companion, uint16_t kind, uint16_t id,
                         DeviceDataRecord** record) {
  return LoadRecord(full, main, companion, kind, id, true, record);
}

int LookupDeviceDataItem(bool full, DeviceDataFile* main, DeviceDataFile* companion, uint16_t kind, uint16_t entry,
                         DeviceDataRecord** record) {
  if (record != nullptr) *record = nullptr;
  if (entry == 0) return kDdFailed;
  return LoadRecord(full, main, companion, kind, entry, false, record);
}

int QueryDeviceDataValue(bool full, DeviceDataFile* main, DeviceDataFile* companion, uint16_t queryId,
                         const uint16_t* recordId, uint16_t* kind, DeviceDataRecord** record) {
  if (record == nullptr) return kDdFailed;
  *record = nullptr;
  if (main == nullptr || companion == nullptr) return kDdFailed;
  uint16_t wanted = 0;
  switch (queryId) {
    case kDdQueryPaper:
      wanted = kDdPaperKind;
      break;
    case kDdQuerySource:
      wanted = kDdSourceKind;
      break;
    case kDdQuerySecondSource:
      wanted = kDdSecondSourceKind;
      break;
    default:
      return kDdFailed;
  }
  if (kind != nullptr) *kind = wanted;
  return LoadDeviceDataRecord(full, main, companion, wanted, recordId != nullptr ? *recordId : 0, record);
}

int FreeDeviceDataRecord(DeviceDataRecord** record, int kind) {
  if (record == nullptr || *record == nullptr) return kDdFailed;
  const int own = (*record)->kind;
  const int asked = kind == -1 ? own : kind;
  switch (asked) {
    case kDdHeaderKind:
    case kDdSourceKind:
    case kDdSecondSourceKind:
    case kDdPaperKind:
    case kDdFontKind:
    case kDdValueMapKind:
      if (own != asked) return kDdFailed;
      break;
    default:
      break;
  }
  delete *record;
  *record = nullptr;
  return kDdOk;
}

int GetSourceSizeRange(const DeviceDataRecord* record, SizePair* smallest, SizePair* largest) {
  if (record == nullptr || (record->kind != kDdSourceKind && record->kind != kDdSecondSourceKind)) return kDdFailed;
  const auto* source = static_cast<const PaperSourceRecord*>(record);
  if (smallest != nullptr) *smallest = source->smallest;
  if (largest != nullptr) *largest = source->largest;
  return kDdOk;
}

namespace {

int SourceElement(const DeviceDataRecord* record, uint32_t n, uint16_t* out, bool keys) {
  if (record == nullptr || out == nullptr || n == 0 ||
      (record->kind != kDdSourceKind && record->kind != kDdSecondSourceKind))
    return kDdFailed;
  const auto* source = static_cast<const PaperSourceRecord*>(record);
  const std::vector<uint16_t>& list = keys ? source->keys : source->values;
  if (n > list.size()) return kDdNotFound;
  *out = list[n - 1];
  return kDdOk;
}

}  // namespace

int GetSourceKey(const DeviceDataRecord* record, uint32_t n, uint16_t* key) { return SourceElement(record, n, key, true); }

int GetSourceValue(const DeviceDataRecord* record, uint32_t n, uint16_t* value) {
  return SourceElement(record, n, value, false);
}

int GetPaperSizePairs(const DeviceDataRecord* record, const SizePair** first, const SizePair** second) {
  if (first != nullptr) *first = nullptr;
  if (second != nullptr) *second = nullptr;
  if (record == nullptr || record->kind != kDdPaperKind) return kDdFailed;
  const auto* paper = static_cast<const PaperSizeRecord*>(record);
  if (first != nullptr) *first = &paper->pairs[2][0];
  if (second != nullptr) *second = &paper->pairs[2][1];
  return kDdOk;
}
