#include <algorithm>
#include <cstring>

#include "module/devicedata/device_data_set.h"
#include "module/context/spooler_queries.h"
#include "module/entry/module_locks.h"
#include "module/entry/module_services.h"
#include "module/trace/trace_log.h"
#include "velwin/files.h"
#include "velwin/handle.h"
#include "velwin/memory.h"
#include "velwin/spooler.h"

namespace {

uint32_t g_lastFormatVersion = 0;

std::u16string Upper(std::u16string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; });
  return text;
}

// Maps the file read-only and copies its data area.
int MapAndCopy(const std::u16string& path, DeviceDataFile* reader) {
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return kDdFailed;
  DWORD high = 0;
  const DWORD size = GetFileSize(file, &high);
  if (size == INVALID_FILE_SIZE || high != 0 || size == 0) {
    CloseHandle(file);
    return kDdFailed;
  }
  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  CloseHandle(file);
  if (mapping == nullptr) return kDdFailed;
  const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  if (view == nullptr) {
    CloseHandle(mapping);
    return kDdFailed;
  }
  const auto area = FindDataArea(std::span(static_cast<const uint8_t*>(view), size));
  int result = kDdOk;
  if (!area) {
    result = kDdFailed;
  } else {
    try {
      reader->data.assign(area->begin(), area->end());
      reader->elementMark = {};
    } catch (const std::bad_alloc&) {
      result = kDdNoMemory;
    }
  }
  UnmapViewOfFile(view);
  CloseHandle(mapping);
  if (result == kDdOk) {
    reader->position = 0;
    reader->open = true;
  }
  return result;
}

}  // namespace

int ReadDeviceDataFile(const std::u16string& path, DeviceDataFile* reader, DeviceDataFile* main) {
  if (reader == nullptr) return kDdFailed;
  reader->main = main;
  if (main != nullptr) {
    reader->shared = main->shared;
  } else {
    reader->ownedShared = std::make_unique<DeviceDataShared>();
    reader->shared = reader->ownedShared.get();
  }
  int result;
  {
    ModuleLockScope lock(0);
    result = MapAndCopy(path, reader);
  }
  if (result != kDdOk) CloseDeviceDataFile(reader);
  return result;
}

int CloseDeviceDataFile(DeviceDataFile* reader) {
  if (reader == nullptr) return kDdFailed;
  const int result = reader->open ? kDdOk : kDdFailed;
  reader->open = false;
  reader->data = {};
  reader->elementMark = {};
  reader->position = 0;
  reader->ownedShared.reset();
  reader->shared = nullptr;
  reader->main = nullptr;
  reader->fileName.clear();
  return result;
}

int OpenDeviceDataFiles(const std::u16string& path, DeviceDataFile* main, DeviceDataFile* companion) {
  const std::size_t dot = path.rfind(u'.');
  if (dot == std::u16string::npos || Upper(path.substr(dot + 1)) != u"DDD") return kDdFailed;
  int result = ReadDeviceDataFile(path, main, nullptr);
  if (result == kDdOk) result = CheckDeviceDataHeader(main);
  if (result == kDdOk) main->position = 160;
  const std::u16string companionPath = path.substr(0, dot) + u".cdd";
  if (result == kDdOk) result = ReadDeviceDataFile(companionPath, companion, main);
  if (result == kDdOk) result = CheckDeviceDataHeader(companion);
  if (result != kDdOk) {
    CloseDeviceDataFile(companion);
    CloseDeviceDataFile(main);
    return result;
  }
  const std::size_t slash = companionPath.rfind(u'\\');
  const std::u16string name = slash == std::u16string::npos ? companionPath : companionPath.substr(slash + 1);
  main->fileName = name;
  companion->fileName = name;
  ModuleLockScope lock(0);
  g_lastFormatVersion = main->formatVersion;
  return kDdOk;
}

uint32_t GetLastDeviceDataFormatVersion() {
  ModuleLockScope lock(0);
  return g_lastFormatVersion;
}

std::u16string FindDeviceDataPath(HANDLE printer) {
  auto* info = static_cast<DRIVER_INFO_3W*>(GetPrinterDriverInfo(printer, 3));
  if (info == nullptr) return {};
  std::u16string found;
  for (const WCHAR* file = info->pDependentFiles; file != nullptr && *file != 0 && found.empty();) {
    const std::u16string name(file);
    const std::size_t dot = name.rfind(u'.');
    if (dot != std::u16string::npos && Upper(name.substr(dot)) == u".DDD") found = name;
    file += name.size() + 1;
  }
  GlobalFree(info);
  return found;
}

DeviceDataSet* OpenDeviceData(HANDLE printer) {
  const std::u16string path = FindDeviceDataPath(printer);
  if (path.empty()) return nullptr;
  auto* set = new (std::nothrow) DeviceDataSet;
  if (set == nullptr) return nullptr;
  if (OpenDeviceDataFiles(path, &set->main, &set->companion) != kDdOk) {
    delete set;
    return nullptr;
  }
  // The model's ".cfg" beside the module switches the trace log.
  WCHAR folder[kModulePathChars] = {};
  if (GetDriverFolder(folder, kModulePathChars)) {
    std::u16string config(folder);
    const std::size_t dot = set->main.fileName.rfind(u'.');
    if (dot != std::u16string::npos) {
      config += set->main.fileName.substr(0, dot + 1) + u"cfg";
      if (GetFileAttributesW(config.c_str()) != INVALID_FILE_ATTRIBUTES) ReadLogSettings();
    }
  }
  return set;
}

int CloseDeviceData(DeviceDataSet* set) {
  if (set == nullptr) return 0;
  const bool companion = CloseDeviceDataFile(&set->companion) == kDdOk;
  const bool main = CloseDeviceDataFile(&set->main) == kDdOk;
  delete set;
  return companion && main ? 1 : 0;
}
