#include "dma/dma_store.h"

#include <cstdio>

#include "ansi_text.h"
#include "velwin/spooler.h"
#include "velwin/win_time.h"

namespace Qvps::ddm {
namespace {

constexpr int kKeyTries = 10;
constexpr DWORD kKeyRetryMs = 10;
constexpr DWORD kValueNameChars = 256;

std::u16string ChunkName(const std::string& name, size_t index) {
  return Wide(name + std::to_string(index));
}

template <typename Attempt>
HKEY WithRetries(Attempt attempt) {
  for (int i = 0; i < kKeyTries; ++i) {
    if (i > 0) Sleep(kKeyRetryMs);
    HKEY key = nullptr;
    if (attempt(&key) == ERROR_SUCCESS) return key;
  }
  return nullptr;
}

}  // namespace

std::optional<std::vector<BYTE>> ReadChunkedBlock(HANDLE printer, const std::string& name) {
  DWORD type = 0, length = 0, needed = 0;
  std::u16string sizeName = Wide(name + "Size");
  if (GetPrinterDataW(printer, sizeName.data(), &type, reinterpret_cast<BYTE*>(&length), sizeof length, &needed) !=
          ERROR_SUCCESS ||
      needed != sizeof length)
    return std::nullopt;
  if ((length + kChunkBytes - 1) / kChunkBytes > kMaxChunks) return std::nullopt;
  std::vector<BYTE> block(length);
  for (size_t at = 0, index = 1; at < length; at += kChunkBytes, ++index) {
    const DWORD part = static_cast<DWORD>(std::min(kChunkBytes, length - at));
    std::u16string chunk = ChunkName(name, index);
    if (GetPrinterDataW(printer, chunk.data(), &type, block.data() + at, part, &needed) != ERROR_SUCCESS ||
        needed != part)
      return std::nullopt;
  }
  return block;
}

bool WriteChunkedBlock(HANDLE printer, const std::string& name, std::span<const BYTE> data, bool sizeFirst) {
  if ((data.size() + kChunkBytes - 1) / kChunkBytes > kMaxChunks) return false;
  auto writeSize = [&] {
    DWORD length = static_cast<DWORD>(data.size());
    std::u16string sizeName = Wide(name + "Size");
    return SetPrinterDataW(printer, sizeName.data(), REG_DWORD, reinterpret_cast<BYTE*>(&length), sizeof length) ==
           ERROR_SUCCESS;
  };
  if (sizeFirst && !writeSize()) return false;
  for (size_t at = 0, index = 1; at < data.size(); at += kChunkBytes, ++index) {
    const DWORD part = static_cast<DWORD>(std::min(kChunkBytes, data.size() - at));
    std::u16string chunk = ChunkName(name, index);
    if (SetPrinterDataW(printer, chunk.data(), REG_BINARY, const_cast<BYTE*>(data.data() + at), part) !=
        ERROR_SUCCESS)
      return false;
  }
  return sizeFirst || writeSize();
}

UserKey UserKey::Open(const std::string& path) {
  const std::u16string wide = Wide(path);
  return UserKey(WithRetries([&](HKEY* key) { return RegOpenKeyExW(HKEY_CURRENT_USER, wide.c_str(), 0, KEY_READ, key); }));
}

UserKey UserKey::Create(const std::string& path) {
  const std::u16string wide = Wide(path);
  return UserKey(WithRetries([&](HKEY* key) {
    return RegCreateKeyExW(HKEY_CURRENT_USER, wide.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                           KEY_CREATE_SUB_KEY | KEY_SET_VALUE | KEY_QUERY_VALUE, nullptr, key, nullptr);
  }));
}

UserKey::~UserKey() {
  if (key_) RegCloseKey(key_);
}

std::optional<std::vector<BYTE>> UserKey::Read(const std::string& name) const {
  const std::u16string wide = Wide(name);
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(key_, wide.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
  std::vector<BYTE> data(size);
  if (RegQueryValueExW(key_, wide.c_str(), nullptr, &type, data.data(), &size) != ERROR_SUCCESS) return std::nullopt;
  data.resize(size);
  return data;
}

bool UserKey::Has(const std::string& name) const {
  const std::u16string wide = Wide(name);
  return RegQueryValueExW(key_, wide.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool UserKey::Write(const std::string& name, DWORD type, std::span<const BYTE> data) const {
  const std::u16string wide = Wide(name);
  return RegSetValueExW(key_, name.empty() ? nullptr : wide.c_str(), 0, type, data.data(),
                        static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
}

bool UserKey::Delete(const std::string& name) const {
  const std::u16string wide = Wide(name);
  return RegDeleteValueW(key_, wide.c_str()) == ERROR_SUCCESS;
}

std::optional<std::vector<UserKey::Value>> UserKey::Values() const {
  DWORD count = 0;
  if (RegQueryInfoKeyW(key_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                       nullptr) != ERROR_SUCCESS)
    return std::nullopt;
  std::vector<Value> values;
  for (DWORD i = 0; i < count; ++i) {
    WCHAR name[kValueNameChars + 1] = {};
    DWORD chars = kValueNameChars + 1, type = 0, size = 0;
    if (RegEnumValueW(key_, i, name, &chars, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) continue;
    std::vector<BYTE> data(size);
    chars = kValueNameChars + 1;
    if (RegEnumValueW(key_, i, name, &chars, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) continue;
    data.resize(size);
    values.push_back({Ansi(std::u16string_view(name, chars)), std::move(data)});
  }
  return values;
}

std::string PrinterIdSuffix(std::span<const BYTE> id) {
  std::string hex;
  char digits[3];
  for (BYTE b : id) {
    std::snprintf(digits, sizeof digits, "%02X", b);
    hex += digits;
  }
  return hex;
}

std::vector<std::vector<BYTE>> LoadListKey(const std::string& path, size_t recordSize) {
  std::vector<std::vector<BYTE>> records;
  if (recordSize == 0) return records;
  UserKey key = UserKey::Open(path);
  if (!key) return records;
  auto values = key.Values();
  if (!values) return records;
  for (auto& value : *values)
    if (value.data.size() == recordSize) records.push_back(std::move(value.data));
  return records;
}

}  // namespace Qvps::ddm
