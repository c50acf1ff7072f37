// Strings of the device-data files: resource references into the file's
// string libraries, and texts stored through the format's byte transform.
#include <algorithm>
#include <cstring>

#include "module/devicedata/device_data_file.h"
#include "module/entry/module_services.h"
#include "velwin/module.h"
#include "velwin/resource.h"
#include "velwin/text.h"

namespace {

// The format's text transform: every byte, the terminator included, is
// rotated left by three bits and XOR-ed with 0xA7, so a stored text never
// ends in a zero byte (0 is stored as 0xA7).
constexpr uint8_t kTextMask = 0xA7;

// One of the pair's four reusable buffers, held for one string.
class ScratchBuffer {
 public:
  ScratchBuffer(DeviceDataShared* shared, std::size_t size) {
    for (auto& slot : shared->slots) {
      if (slot.inUse) continue;
      if (slot.buffer.size() < size) slot.buffer.resize(std::max(size, kDdScratchMinimum));
      slot.inUse = true;
      slot_ = &slot;
      return;
    }
  }
  ~ScratchBuffer() {
    if (slot_ != nullptr) slot_->inUse = false;
  }
  ScratchBuffer(const ScratchBuffer&) = delete;
  ScratchBuffer& operator=(const ScratchBuffer&) = delete;
  uint8_t* data() const { return slot_ != nullptr ? slot_->buffer.data() : nullptr; }

 private:
  DeviceDataShared::ScratchSlot* slot_ = nullptr;
};

// A string of a library as a new text; an ID the library lacks gives the
// empty text.
std::u16string LoadLibraryString(HMODULE library, uint16_t id) {
  WCHAR buffer[513] = {};
  const int length = LoadStringW(library, id, buffer, 513);
  return std::u16string(buffer, static_cast<std::size_t>(std::max(length, 0)));
}

// A library named by the file, loaded by bare name from the driver folder.
HMODULE LoadNamedLibrary(const std::u16string& name) {
  WCHAR folder[kModulePathChars] = {};
  if (!GetDriverFolder(folder, kModulePathChars)) return nullptr;
  const std::size_t folderLength = BoundedWideLength(folder, kModulePathChars);
  if (folderLength + name.size() >= kModulePathChars) return nullptr;
  return velwin::LoadLibraryFromFolder(std::u16string_view(folder, folderLength), name,
                                       DONT_RESOLVE_DLL_REFERENCES | LOAD_WITH_ALTERED_SEARCH_PATH);
}

// Element n of item 35 of a file, its position kept.
std::optional<std::u16string> LibraryName(DeviceDataFile* file, uint32_t element) {
  const uint32_t saved = file->position;
  auto name = GetPropertyString(file, 35, element);
  file->position = saved;
  return name;
}

bool LoadDeviceDataResourceLibrary(DeviceDataFile* reader) {
  DeviceDataShared* shared = reader->shared;
  if (shared->resourceLibrary == nullptr) {
    DeviceDataFile* main = reader->main != nullptr ? reader->main : reader;
    if (auto name = LibraryName(main, 0)) shared->resourceLibrary = LoadNamedLibrary(*name);
  }
  if (shared->resourceLibrary == nullptr) shared->resourceUsable = false;
  return shared->resourceLibrary != nullptr;
}

// A resource reference as text; nullopt when the bytes are no reference
// or its library cannot be had.
std::optional<std::u16string> ResolveResourceString(DeviceDataFile* reader, const uint8_t* bytes, uint16_t length) {
  if (length < 6 || bytes[length - 1] != 0) return std::nullopt;
  const uint16_t selector = static_cast<uint16_t>(bytes[length - 5] | bytes[length - 4] << 8);
  const uint16_t id = static_cast<uint16_t>(bytes[length - 3] | bytes[length - 2] << 8);
  if (selector == 0 || id == 0) return std::nullopt;
  if (selector == 1) {
    if (!LoadDeviceDataResourceLibrary(reader)) return std::nullopt;
    return LoadLibraryString(reader->shared->resourceLibrary, id);
  }
  auto name = LibraryName(reader, selector - 1u);
  if (!name) return std::nullopt;
  HMODULE library = LoadNamedLibrary(*name);
  if (library == nullptr) return std::nullopt;
  std::u16string text = LoadLibraryString(library, id);
  FreeLibrary(library);
  return text;
}

}  // namespace

uint8_t EncodeDeviceDataTextByte(uint8_t plain) {
  return static_cast<uint8_t>(((plain << 3) | (plain >> 5)) ^ kTextMask);
}

uint8_t DecodeDeviceDataTextByte(uint8_t stored) {
  const uint8_t x = stored ^ kTextMask;
  return static_cast<uint8_t>((x >> 3) | (x << 5));
}

std::u16string DeviceDataTextToWide(std::string_view text) {
  if (text.empty()) return {};
  const int characters = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (characters <= 0) return {};
  std::u16string wide(static_cast<std::size_t>(characters), u'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), characters);
  return wide;
}

int ReadDeviceDataString(DeviceDataFile* reader, uint16_t length, std::optional<std::u16string>* text,
                         bool resolveResources) {
  if (reader == nullptr || text == nullptr || !reader->open || reader->shared == nullptr) return kDdFailed;
  text->reset();
  if (length == 0) return kDdOk;
  ScratchBuffer scratch(reader->shared, length);
  if (scratch.data() == nullptr) return kDdNoMemory;
  if (ReadBytes(reader, scratch.data(), length) != kDdOk) return kDdFailed;
  if (resolveResources && reader->shared->resourceUsable) {
    if (auto resolved = ResolveResourceString(reader, scratch.data(), length)) {
      *text = std::move(*resolved);
      return kDdOk;
    }
  }
  uint8_t* bytes = scratch.data();
  for (uint16_t i = 0; i < length; ++i) bytes[i] = DecodeDeviceDataTextByte(bytes[i]);
  const auto* zero = static_cast<const uint8_t*>(std::memchr(bytes, 0, length));
  // A text must end inside its field.
  if (zero == nullptr) return kDdFailed;
  *text = DeviceDataTextToWide(std::string_view(reinterpret_cast<const char*>(bytes),
                                                static_cast<std::size_t>(zero - bytes)));
  return kDdOk;
}

int ReadLengthPrefixedStringAs(DeviceDataFile* reader, std::optional<std::u16string>* text, bool resolveResources) {
  uint16_t length = 0;
  if (ReadU16(reader, &length) != kDdOk) return kDdFailed;
  return ReadDeviceDataString(reader, length, text, resolveResources);
}

int ReadLengthPrefixedString(DeviceDataFile* reader, std::optional<std::u16string>* text) {
  return ReadLengthPrefixedStringAs(reader, text, true);
}
