#include "jobheader/jobinfo/job_info_record.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "description/text/string_convert.h"
#include "velwin/sysinfo.h"
#include "velwin/text.h"

namespace Qvpf {
namespace {

constexpr JobInfoFieldRow kFieldTable[kJobInfoFieldCount] = {
    {1, kJobInfoDword, 4},      {2, kJobInfoString, 1045},   {3, kJobInfoString, 1025},
    {4, kJobInfoString, 1029},  {5, kJobInfoString, 61},     {6, kJobInfoString, 161},
    {7, kJobInfoString, 1041},  {8, kJobInfoWord, 2},        {9, kJobInfoWord, 2},
    {10, kJobInfoString, 513},  {11, kJobInfoString, 325},   {12, kJobInfoString, 257},
    {13, kJobInfoString, 257},  {14, kJobInfoString, 257},   {15, kJobInfoString, 257},
    {16, kJobInfoAccount, 1160}, {17, kJobInfoString, 257},  {18, kJobInfoString, 257},
    {19, kJobInfoString, 257},  {20, kJobInfoString, 257},   {21, kJobInfoString, 513},
    {22, kJobInfoString, 102848}, {23, kJobInfoString, 129}, {24, kJobInfoString, 129},
    {25, kJobInfoString, 325},  {26, kJobInfoWord, 2},       {27, kJobInfoString, 257},
    {28, kJobInfoString, 257},  {29, kJobInfoString, 257},   {30, kJobInfoString, 257},
    {31, kJobInfoString, 257},  {32, kJobInfoString, 1041},  {33, kJobInfoString, 1041},
};

constexpr DWORD SumCapacities() {
  DWORD sum = 0;
  for (const auto& row : kFieldTable) sum += row.capacity;
  return sum;
}
static_assert(SumCapacities() == 115737);

// Size of the record's head: the total-size word and 34 descriptors.
constexpr DWORD kHeadSize = 4 + (kJobInfoFieldCount + 1) * 20;

void PutDword(BYTE* p, DWORD v) {
  p[0] = static_cast<BYTE>(v);
  p[1] = static_cast<BYTE>(v >> 8);
  p[2] = static_cast<BYTE>(v >> 16);
  p[3] = static_cast<BYTE>(v >> 24);
}

DWORD GetDword(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
         static_cast<DWORD>(p[3]) << 24;
}

// Text in a code page and back without a character replaced: invalid bytes
// or a character the page lacks make the conversion fail, so that a value
// is dropped instead of stored or read as "?" or U+FFFD.
std::optional<std::u16string> DecodeExact(std::string_view text, UINT codePage) {
  if (text.empty()) return std::u16string();
  const int n = static_cast<int>(text.size());
  const int needed = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), n, nullptr, 0);
  if (needed <= 0) return std::nullopt;
  std::u16string wide(static_cast<size_t>(needed), u'\0');
  if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), n, wide.data(), needed) != needed)
    return std::nullopt;
  return wide;
}

std::optional<std::string> EncodeExact(std::u16string_view text, UINT codePage) {
  if (text.empty()) return std::string();
  const int n = static_cast<int>(text.size());
  const bool utf8 = codePage == CP_UTF8;
  const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  LPBOOL used = utf8 ? nullptr : &usedDefault;
  const int needed = WideCharToMultiByte(codePage, flags, text.data(), n, nullptr, 0, nullptr, used);
  if (needed <= 0 || usedDefault) return std::nullopt;
  std::string bytes(static_cast<size_t>(needed), '\0');
  if (WideCharToMultiByte(codePage, flags, text.data(), n, bytes.data(), needed, nullptr, used) != needed ||
      usedDefault)
    return std::nullopt;
  return bytes;
}

// The gate bit of each override field in field 26, and whether a credential
// tool's account block closes it.
struct PasswordGate {
  DWORD field;
  WORD bit;
  bool needsOwnAccount;
};
constexpr PasswordGate kPasswordGates[] = {
    {27, 0x01, true}, {28, 0x02, true}, {29, 0x04, true}, {30, 0x08, true},
    {31, 0x10, true}, {32, 0x20, false}, {33, 0x40, false},
};

}  // namespace

std::span<const JobInfoFieldRow> JobInfoFieldTable() { return kFieldTable; }
DWORD JobInfoDataSize() { return SumCapacities(); }

JobInfoRecord::JobInfoRecord() : totalSize_(kHeadSize + SumCapacities()), data_(SumCapacities()) { Init(); }

JobInfoRecord::~JobInfoRecord() {
  // Key material must not outlive the job in freed memory.
  std::fill(reinterpret_cast<volatile BYTE*>(&encryption_),
            reinterpret_cast<volatile BYTE*>(&encryption_) + sizeof(encryption_), BYTE{0});
}

void JobInfoRecord::Init() {
  std::fill(data_.begin(), data_.end(), BYTE{0});
  descriptors_[0] = Descriptor{};
  DWORD offset = 0;
  for (const auto& row : kFieldTable) {
    descriptors_[row.number] = Descriptor{row.number, row.type, row.capacity, offset, 0};
    offset += row.capacity;
  }
  const std::array<BYTE, kAccountBlockSize> zero{};
  SetBytes(kAccountBlock, zero.data(), kAccountBlockSize);
  SetStringA(kUserName, "UnknownUser");
  SetStringA(kHostName, "UnknownHost");
  WCHAR name[257] = {};
  DWORD size = 257;
  if (GetUserNameW(name, &size)) SetStringW(kUserName, name);
  WCHAR computer[16] = {};
  size = 16;
  if (GetComputerNameW(computer, &size)) SetStringW(kHostName, computer);
}

const JobInfoRecord::Descriptor* JobInfoRecord::Find(DWORD field) const {
  if (field < 1 || field > kJobInfoFieldCount) return nullptr;
  return &descriptors_[field];
}

bool JobInfoRecord::IsFieldSet(DWORD field) const {
  const Descriptor* d = Find(field);
  return d && d->set;
}

DWORD JobInfoRecord::GetFieldType(DWORD field) const {
  const Descriptor* d = Find(field);
  return d ? d->type : 0;
}

DWORD JobInfoRecord::GetFieldSize(DWORD field) const {
  const Descriptor* d = Find(field);
  if (!d || !d->set) return 0;
  if (d->type != kJobInfoString) return d->capacity;
  // SetBytes keeps a NUL inside every stored text, so this stays in the slot.
  const auto* slot = reinterpret_cast<const char*>(Slot(*d));
  return static_cast<DWORD>(strnlen(slot, d->capacity)) + 1;
}

bool JobInfoRecord::SetBytes(DWORD field, const void* data, DWORD size) {
  const Descriptor* found = Find(field);
  if (!found || !data || size > found->capacity) return false;
  // A text without its NUL would run into the next field when read.
  if (found->type == kJobInfoString && !std::memchr(data, 0, size)) return false;
  Descriptor& d = descriptors_[field];
  std::memcpy(Slot(d), data, size);
  d.set = 1;
  return true;
}

bool JobInfoRecord::SetStringW(DWORD field, std::u16string_view text) {
  const Descriptor* d = Find(field);
  if (!d || d->type != kJobInfoString) return false;
  const auto converted = EncodeExact(text, utf8_ ? CP_UTF8 : CP_ACP);
  if (!converted || converted->empty() || converted->find('\0') != std::string::npos || converted->size() + 1 > d->capacity) return false;
  return SetBytes(field, converted->c_str(), static_cast<DWORD>(converted->size() + 1));
}

bool JobInfoRecord::SetStringA(DWORD field, std::string_view text) {
  const Descriptor* d = Find(field);
  if (!d || d->type != kJobInfoString) return false;
  const size_t nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  std::string value(text);
  if (utf8_ && !value.empty()) {
    const auto wide = DecodeExact(value, CP_ACP);
    const auto converted = wide ? EncodeExact(*wide, CP_UTF8) : std::nullopt;
    if (!converted) return false;
    value = *converted;
  }
  if (value.size() + 1 > d->capacity) return false;
  return SetBytes(field, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

const char* JobInfoRecord::GetStringA(DWORD field) const {
  const Descriptor* d = Find(field);
  if (!d || !d->set || d->type != kJobInfoString) return "";
  return reinterpret_cast<const char*>(Slot(*d));
}

WORD JobInfoRecord::GetWord(DWORD field) const {
  const Descriptor* d = Find(field);
  if (!d || !d->set || d->type != kJobInfoWord) return 0;
  WORD value = 0;
  std::memcpy(&value, Slot(*d), sizeof value);
  return value;
}

bool JobInfoRecord::GetStringW(DWORD field, WCHAR* buffer, DWORD bufferBytes) const {
  const Descriptor* d = Find(field);
  if (!buffer || !d || !d->set || d->type != kJobInfoString) return false;
  const char* text = GetStringA(field);
  const DWORD units = bufferBytes / 2;
  if (!utf8_ && 2 * GetFieldSize(field) > bufferBytes) return false;
  const auto wide = DecodeExact(text, utf8_ ? CP_UTF8 : CP_ACP);
  if (!wide || wide->size() + 1 > units) return false;
  std::copy(wide->begin(), wide->end(), buffer);
  buffer[wide->size()] = u'\0';
  return true;
}

bool JobInfoRecord::GetAccountBlock(BYTE* out) const {
  const Descriptor* d = Find(kAccountBlock);
  if (!out) return false;
  std::memcpy(out, Slot(*d), kAccountBlockSize);
  return true;
}

bool JobInfoRecord::GetPasswordField(DWORD field, WCHAR* buffer, DWORD bufferBytes) const {
  const auto account = static_cast<LONG>(GetDword(Slot(descriptors_[kAccountBlock])));
  const BYTE* flagSlot = Slot(descriptors_[kPasswordFlags]);
  const WORD flags = static_cast<WORD>(flagSlot[0] | flagSlot[1] << 8);
  if (flags == 0) return false;
  const auto gate = std::find_if(std::begin(kPasswordGates), std::end(kPasswordGates),
                                 [field](const PasswordGate& g) { return g.field == field; });
  if (gate == std::end(kPasswordGates)) return false;
  if (!(flags & gate->bit) || (gate->needsOwnAccount && account < 0)) return false;
  // Whether the copy fitted does not change the answer; the caller's
  // cleared buffer stays as it was.
  GetStringW(field, buffer, bufferBytes);
  return true;
}

std::span<BYTE> JobInfoRecord::GetEncryptionBlockField(std::string_view name) {
  if (name == "SECRET") return encryption_.secret;
  if (name == "SALT") return encryption_.salt;
  if (name == "IV") return encryption_.iv;
  if (name == "HASHKEY") return encryption_.hashKey;
  if (name == "RSAENCRYPTEDKEY") return encryption_.rsaEncryptedKey;
  return {};
}

std::span<const BYTE> JobInfoRecord::GetEncryptionBlockField(std::string_view name) const {
  return const_cast<JobInfoRecord*>(this)->GetEncryptionBlockField(name);
}

DWORD JobInfoRecord::GetSerializedSize() const {
  DWORD total = kJobInfoStreamHeaderSize;
  for (DWORD field = 1; field <= kJobInfoFieldCount; ++field) {
    const DWORD size = GetFieldSize(field);
    if (size) total += 12 + size;
  }
  return total;
}

DWORD JobInfoRecord::Serialize(BYTE* buffer, DWORD size) const {
  const DWORD total = GetSerializedSize();
  if (!buffer || size < total) return 0;
  PutDword(buffer, kJobInfoStreamMagic);
  PutDword(buffer + 4, kJobInfoStreamVersion);
  PutDword(buffer + 12, total - kJobInfoStreamHeaderSize);
  DWORD count = 0;
  BYTE* p = buffer + kJobInfoStreamHeaderSize;
  for (DWORD field = 1; field <= kJobInfoFieldCount; ++field) {
    const DWORD n = GetFieldSize(field);
    if (!n) continue;
    PutDword(p, field);
    PutDword(p + 4, descriptors_[field].type);
    PutDword(p + 8, n);
    std::memcpy(p + 12, Slot(descriptors_[field]), n);
    p += 12 + n;
    ++count;
  }
  PutDword(buffer + 8, count);
  return total;
}

bool ReadJobInfoBlob(JobInfoRecord& record, std::span<const BYTE> blob) {
  if (blob.size() < kJobInfoStreamHeaderSize) return false;
  if (GetDword(blob.data()) != kJobInfoStreamMagic || GetDword(blob.data() + 4) != kJobInfoStreamVersion)
    return false;
  const auto count = static_cast<LONG>(GetDword(blob.data() + 8));
  if (count < 0) return false;
  // Walk the entries once to see that every one lies inside the blob, so a
  // cut stream changes nothing.
  size_t at = kJobInfoStreamHeaderSize;
  for (LONG i = 0; i < count; ++i) {
    if (blob.size() - at < 12) return false;
    const DWORD n = GetDword(blob.data() + at + 8);
    if (blob.size() - at - 12 < n) return false;
    at += 12 + static_cast<size_t>(n);
  }
  at = kJobInfoStreamHeaderSize;
  for (LONG i = 0; i < count; ++i) {
    const DWORD field = GetDword(blob.data() + at);
    const DWORD n = GetDword(blob.data() + at + 8);
    record.SetBytes(field, blob.data() + at + 12, n);
    at += 12 + static_cast<size_t>(n);
  }
  return true;
}

}  // namespace Qvpf
