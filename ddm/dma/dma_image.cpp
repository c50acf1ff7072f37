// The settings image of a DM-access session: every family's settings as
// the module reports them, item by item, with the TMB and SP blocks.
#include <cstring>
#include <optional>

#include "dma/dma_calls.h"

namespace Qvps::ddm::dma {
namespace {

constexpr WORD kImageHeaderSize = 280;
constexpr size_t kImageNameAt = 2;
constexpr size_t kImageNameBytes = 262;
constexpr size_t kImageStampAt = 264;
constexpr size_t kImageVersionAt = 268;
constexpr size_t kImageCountAt = 272;
constexpr size_t kImageTotalAt = 276;
constexpr size_t kItemHeaderSize = 6;
constexpr size_t kSettingRecordSize = 12;
constexpr WORD kFamilyDevmode = 1;
constexpr WORD kFamilyTmb = 100;
constexpr WORD kFamilySp = 101;
constexpr WORD kFamilies[] = {2, 3, 7, 4, 5, 1, 100, 101};
constexpr DWORD kFlagString = 1;
constexpr DWORD kFlagFont = 2;
constexpr size_t kMaxCarried = 0xFFFF;

struct IdItem {
  WORD id;
  WORD zero;
  DWORD flags;
};
static_assert(sizeof(IdItem) == 8);

// Pieces go into the caller's buffer while they fit; without a buffer
// they are only counted.
class ImageWriter {
 public:
  ImageWriter(BYTE* buffer, size_t capacity) : buffer_(buffer), capacity_(capacity) {}
  bool Put(const void* data, size_t size) {
    if (buffer_) {
      if (size > capacity_ - total_) return false;
      if (size) std::memcpy(buffer_ + total_, data, size);
    }
    total_ += size;
    return true;
  }
  template <typename T>
  bool PutValue(T value) {
    return Put(&value, sizeof value);
  }
  size_t Total() const { return total_; }
  BYTE* At(size_t offset) { return buffer_ + offset; }

 private:
  BYTE* buffer_;
  size_t capacity_;
  size_t total_ = 0;
};

// A setting record's header {ID, 0, flags, length, 0}.
bool PutSettingRecord(ImageWriter& w, WORD id, DWORD flags, size_t length) {
  return w.PutValue<WORD>(id) && w.PutValue<WORD>(0) && w.PutValue<DWORD>(flags) &&
         w.PutValue<WORD>(static_cast<WORD>(length)) && w.PutValue<WORD>(0);
}

// Sequential reading of the image; every read stays inside the data.
class ImageReader {
 public:
  ImageReader(const BYTE* data, size_t size) : data_(data), size_(size) {}
  bool Take(void* out, size_t n) {
    if (n > size_ - at_) return false;
    if (n) std::memcpy(out, data_ + at_, n);
    at_ += n;
    return true;
  }
  template <typename T>
  bool TakeValue(T* out) {
    return Take(out, sizeof *out);
  }
  bool Skip(size_t n, const BYTE** where) {
    if (n > size_ - at_) return false;
    *where = data_ + at_;
    at_ += n;
    return true;
  }

 private:
  const BYTE* data_;
  size_t size_;
  size_t at_ = 0;
};

// The family's IDs and flags, as the module lists them.
std::optional<std::vector<IdItem>> FamilyIds(DmaSession& s, WORD family) {
  WORD n = 0;
  if (s.Entries().enumIds(s.Handle(), family, &n, nullptr) != kTooSmall || n == 0) return std::nullopt;
  std::vector<IdItem> items(n);
  WORD got = n;
  if (s.Entries().enumIds(s.Handle(), family, &got, items.data()) != kOk) return std::nullopt;
  items.resize(std::min(got, n));
  return items;
}

// One setting's bytes through the module; nothing on failure.
std::optional<std::vector<BYTE>> SettingData(DmaSession& s, const IdItem& item) {
  const DmaEntries& e = s.Entries();
  if (!(item.flags & (kFlagString | kFlagFont))) {
    LONG value = 0;
    if (e.getValue(s.Handle(), item.id, &value) != kOk) return std::nullopt;
    std::vector<BYTE> data(sizeof value);
    std::memcpy(data.data(), &value, sizeof value);
    return data;
  }
  DmaGetDataFn get = (item.flags & kFlagString) ? e.getStringLength : e.getFont;
  LONG size = 0;
  if (get(s.Handle(), item.id, nullptr, &size) != kTooSmall || size < 0 || static_cast<size_t>(size) > kMaxCarried)
    return std::nullopt;
  std::vector<BYTE> data(static_cast<size_t>(size));
  if (size > 0 && get(s.Handle(), item.id, data.data(), &size) != kOk) return std::nullopt;
  return data;
}

}  // namespace

LONG GetSettingsImage(DmaSession& s, LONG* size, void* buffer) {
  const DmaEntries& e = s.Entries();
  if (!e.getFaxAddressNum || !e.enumIds || !e.accessibleData || !e.getStringLength) return kNotSupported;
  if (!size || (!buffer && *size != 0) || *size < 0) return kFailed;
  DmaRecord& r = s.Record();
  ImageWriter w(static_cast<BYTE*>(buffer), static_cast<size_t>(*size));

  BYTE header[kImageHeaderSize] = {};
  std::memcpy(header, &kImageHeaderSize, sizeof(WORD));
  std::memcpy(header + kImageNameAt, r.driverName, std::min(sizeof r.driverName, kImageNameBytes - 1));
  const DWORD stamp = r.devmodeStamp, version = kInterfaceVersion;
  std::memcpy(header + kImageStampAt, &stamp, sizeof stamp);
  std::memcpy(header + kImageVersionAt, &version, sizeof version);
  if (!w.Put(header, sizeof header)) return kTooSmall;

  const size_t bufferSize = r.devmodeSize + s.Payload().size();
  const std::vector<BYTE> saved(r.devmode, r.devmode + bufferSize);
  WORD items = 0;
  for (WORD family : kFamilies) {
    if (family == kFamilyTmb || family == kFamilySp) {
      const BYTE* block = family == kFamilyTmb ? r.tmb : r.spInfo;
      const DWORD length = family == kFamilyTmb ? r.tmbSize : r.spInfoSize;
      if (!block || length == 0) continue;
      if (length > kMaxCarried) return kFailed;
      if (!w.PutValue<WORD>(family) || !w.PutValue<WORD>(0) || !w.PutValue<WORD>(0) ||
          !PutSettingRecord(w, 0, 0, length) || !w.Put(block, length))
        return kTooSmall;
      ++items;
      continue;
    }
    // The family's items: the DEVMODE, the fax addresses by position, or
    // the named records of a list.
    std::vector<std::string> names;
    LONG faxCount = 0;
    size_t count = 1;
    if (family == kListFaxAddresses) {
      if (e.getFaxAddressNum(r.faxHeader, &faxCount) != kOk || faxCount < 0) faxCount = 0;
      count = static_cast<size_t>(faxCount);
    } else if (family != kFamilyDevmode) {
      if (!e.getNameFromInfo || !ListNames(s, family, &names)) return kFailed;
      count = names.size();
    }
    if (count == 0) continue;
    auto ids = FamilyIds(s, family);
    if (!ids) return kFailed;
    for (size_t i = 0; i < count; ++i) {
      WORD position = static_cast<WORD>(i + 1);
      LONG selected = kOk;
      std::string_view name;
      if (family == kFamilyDevmode) {
        std::memcpy(r.devmode, saved.data(), saved.size());
      } else if (family == kListFaxAddresses) {
        selected = e.accessibleData(s.Handle(), family, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(position)));
      } else {
        name = names[i];
        selected = e.accessibleData(s.Handle(), family, names[i].c_str());
      }
      if (selected != kOk) return kFailed;
      const WORD nameLength = family == kFamilyDevmode      ? 0
                              : family == kListFaxAddresses ? sizeof(WORD)
                                                            : static_cast<WORD>(name.size() + 1);
      if (!w.PutValue<WORD>(family) || !w.PutValue<WORD>(static_cast<WORD>(ids->size())) ||
          !w.PutValue<WORD>(nameLength))
        return kTooSmall;
      if (family == kListFaxAddresses ? !w.PutValue<WORD>(position)
                                      : nameLength && !w.Put(std::string(name).c_str(), nameLength))
        return kTooSmall;
      for (const IdItem& item : *ids) {
        auto data = SettingData(s, item);
        if (!data) return kFailed;
        if (!PutSettingRecord(w, item.id, item.flags, data->size()) || !w.Put(data->data(), data->size()))
          return kTooSmall;
      }
      ++items;
    }
  }
  if (!buffer) {
    *size = static_cast<LONG>(w.Total());
    return kTooSmall;
  }
  const DWORD total = static_cast<DWORD>(w.Total());
  std::memcpy(w.At(kImageCountAt), &items, sizeof items);
  std::memcpy(w.At(kImageTotalAt), &total, sizeof total);
  return kOk;
}

LONG SetSettingsImage(DmaSession& s, LONG size, const void* data) {
  const DmaEntries& e = s.Entries();
  if (!e.applyData || !e.setStringLength) return kNotSupported;
  if (!data || size < static_cast<LONG>(kImageHeaderSize)) return kFailed;
  DmaRecord& r = s.Record();
  const auto* bytes = static_cast<const BYTE*>(data);
  WORD headerSize = 0, items = 0;
  DWORD stamp = 0;
  std::memcpy(&headerSize, bytes, sizeof headerSize);
  std::memcpy(&stamp, bytes + kImageStampAt, sizeof stamp);
  std::memcpy(&items, bytes + kImageCountAt, sizeof items);
  char driver[kImageNameBytes + 1] = {};
  std::memcpy(driver, bytes + kImageNameAt, kImageNameBytes);
  if (headerSize != kImageHeaderSize || std::strcmp(driver, r.driverName) != 0 || stamp != r.devmodeStamp)
    return kOtherPrinter;
  if (DeleteAllData(s, kListFaxAddresses) != kOk) return kFailed;

  ImageReader in(bytes + kImageHeaderSize, static_cast<size_t>(size) - kImageHeaderSize);
  for (WORD item = 0; item < items; ++item) {
    WORD family = 0, records = 0, nameLength = 0;
    if (!in.TakeValue(&family) || !in.TakeValue(&records) || !in.TakeValue(&nameLength)) return kFailed;
    std::vector<char> name(size_t{nameLength} + 1, 0);
    if (!in.Take(name.data(), nameLength)) return kFailed;
    if (family == kFamilyTmb || family == kFamilySp) {
      BYTE record[kSettingRecordSize];
      WORD length = 0;
      const BYTE* block = nullptr;
      if (!in.Take(record, sizeof record)) return kFailed;
      std::memcpy(&length, record + 8, sizeof length);
      if (!in.Skip(length, &block)) return kFailed;
      const bool stored = family == kFamilyTmb ? StoreBuffer(&r.tmb, &r.tmbSize, {block, length})
                                               : StoreBuffer(&r.spInfo, &r.spInfoSize, {block, length});
      if (!stored) return kFailed;
      continue;
    }
    for (WORD i = 0; i < records; ++i) {
      WORD id = 0, zero = 0, length = 0, pad = 0;
      DWORD flags = 0;
      const BYTE* value = nullptr;
      if (!in.TakeValue(&id) || !in.TakeValue(&zero) || !in.TakeValue(&flags) || !in.TakeValue(&length) ||
          !in.TakeValue(&pad) || !in.Skip(length, &value))
        return kFailed;
      LONG answer = kFailed;
      if (flags & kFlagString) {
        answer = e.setStringLength(s.Handle(), id, value, length);
      } else if (flags & kFlagFont) {
        answer = e.setFont(s.Handle(), id, value, length);
      } else if (length >= sizeof(LONG)) {
        LONG v = 0;
        std::memcpy(&v, value, sizeof v);
        answer = e.setValue(s.Handle(), id, v);
      }
      if (answer != kOk) return kFailed;
    }
    if (nameLength != 0) {
      // A fax address is appended; a named record is applied by its name.
      const LONG applied = family == kListFaxAddresses ? ApplyData(s, family, nullptr)
                                                       : ApplyData(s, family, name.data());
      if (applied != kOk) return applied;
    }
  }
  return kOk;
}

}  // namespace Qvps::ddm::dma
