#include "status_data.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace devinfo {

namespace {
constexpr size_t kNameChars = 259;
}

int32_t ReadDecimal(const std::string& text) {
  errno = 0;
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

void CParseData::AddField(const std::u16string& name, int32_t offset, int32_t size, int32_t unit) {
  _STS_DATA field;
  field.name = name.substr(0, kNameChars);
  field.offset = offset;
  field.size = size;
  field.unit = unit;
  fields_[field.name] = field;
}

void CParseData::ComputeValues() {
  const uint64_t available_bits = static_cast<uint64_t>(bytes_.size()) * 8;
  for (auto& [name, f] : fields_) {
    f.has_bytes = false;
    f.has_value = false;
    f.value = 0;
    if (f.offset < 0 || f.size < 0) continue;
    const uint64_t offset = static_cast<uint64_t>(f.offset);
    const uint64_t size = static_cast<uint64_t>(f.size);
    if (f.unit == 8) {
      if (offset + size > bytes_.size()) continue;
      f.has_bytes = true;
      if (size > 4) continue;
      uint32_t value = 0;
      for (uint64_t i = 0; i < size; ++i) value = value << 8 | bytes_[offset + i];
      f.value = static_cast<int32_t>(value);
      f.has_value = true;
    } else {
      // Any other unit counts unit x size bits from bit offset, the first
      // bit the most significant of byte 0.
      if (f.unit < 0) continue;
      const uint64_t width = static_cast<uint64_t>(f.unit) * size;
      if (width > 32 || offset + width > available_bits) continue;
      uint64_t value = 0;
      for (uint64_t bit = offset; bit < offset + width; ++bit)
        value = value << 1 | ((bytes_[bit / 8] >> (7 - bit % 8)) & 1u);
      f.value = static_cast<int32_t>(static_cast<uint32_t>(value));
      f.has_value = true;
    }
  }
}

int CParseData::GetValue(const std::u16string& name, int32_t* value) const {
  auto found = fields_.find(name);
  if (found == fields_.end() || !found->second.has_value) return 0;
  *value = found->second.value;
  return 1;
}

bool CParseData::FieldBytes(const std::u16string& name, std::vector<uint8_t>* out) const {
  auto found = fields_.find(name);
  if (found == fields_.end() || found->second.unit != 8 || !found->second.has_bytes) return false;
  const auto begin = bytes_.begin() + found->second.offset;
  out->assign(begin, begin + found->second.size);
  return true;
}

CParseData* CParseDataList::Find(const std::u16string& name) const {
  auto found = groups_.find(name);
  return found == groups_.end() ? nullptr : found->second.get();
}

int CParseDataList::ApplyStatus(const std::vector<uint8_t>& block) {
  CParseData* sts = Find(u"STS");
  if (!sts) return 0;
  sts->SetBytes(block);
  sts->ComputeValues();
  for (auto& [name, group] : groups_) {
    if (group.get() == sts) continue;
    if (!sts->HasField(name)) continue;
    // A field outside the block hands on no bytes: the group's fields then
    // read as not found rather than keep an older block's values.
    std::vector<uint8_t> bytes;
    sts->FieldBytes(name, &bytes);
    group->SetBytes(std::move(bytes));
    group->ComputeValues();
  }
  return 1;
}

}  // namespace devinfo
