// The network back end: every operation goes to the automatic-configuration
// library, loaded from the process's one library path for the call.
#include <algorithm>
#include <cstring>

#include "adc_back_ends.h"
#include "velwin/module.h"

namespace Qvpf {
namespace {

constexpr size_t kPathChars = 260;

// The library path, and the loader functions bound once from the system
// library; written by the first call, read afterwards.
struct AdcClient {
  char path[kPathChars] = {};
  decltype(&LoadLibraryExA) load = nullptr;
  decltype(&FreeLibrary) free = nullptr;
  decltype(&GetProcAddress) proc = nullptr;
};

AdcClient& Client() {
  static AdcClient client;
  return client;
}

bool BindLoader(AdcClient& client) {
  if (client.load && client.free && client.proc) return true;
  HMODULE kernel = GetModuleHandleA("KERNEL32");
  if (kernel) {
    client.load = velwin::ProcAs<decltype(&LoadLibraryExA)>(GetProcAddress(kernel, "LoadLibraryExA"));
    client.free = velwin::ProcAs<decltype(&FreeLibrary)>(GetProcAddress(kernel, "FreeLibrary"));
    client.proc = velwin::ProcAs<decltype(&GetProcAddress)>(GetProcAddress(kernel, "GetProcAddress"));
  }
  if (client.load && client.free && client.proc) return true;
  client.load = nullptr;
  client.free = nullptr;
  client.proc = nullptr;
  return false;
}

// Loads the library, calls the export with the arguments and frees the
// library again; `failure` when any step fails.
template <typename Fn, typename Result, typename... Args>
Result CallExport(const char* name, Result failure, Args... args) {
  AdcClient& client = Client();
  if (!BindLoader(client) || client.path[0] == '\0') return failure;
  HMODULE module = client.load(client.path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) return failure;
  auto fn = velwin::ProcAs<Fn>(client.proc(module, name));
  if (!fn) {
    client.free(module);
    return failure;
  }
  Result result = fn(args...);
  client.free(module);
  return result;
}

// The library's exports, as it declares them.
using OpenFn = void* (*)(const char*, const char*);
using CloseFn = uint32_t (*)(void*);
using SelectFn = uint32_t (*)(void*, HWND, const char*, const char*, const char*);
using SetFn = uint32_t (*)(void*, const char*, const void*);
using BooleanFn = uint32_t (*)(void*, const char*, uint16_t, int16_t*);
using IntegerFn = uint32_t (*)(void*, const char*, uint16_t, int32_t*);
using UIntegerFn = uint32_t (*)(void*, const char*, uint16_t, uint32_t*);
using StringFn = uint32_t (*)(void*, const char*, uint16_t, char*);
using CountFn = uint32_t (*)(void*, int32_t*);
using TrayFn = uint32_t (*)(void*, uint16_t, ADCInputTrayInfo*);
using TrayExFn = uint32_t (*)(void*, uint16_t, ADCInputTrayInfoEx*);

}  // namespace

int SetAdcDllPath(const char* path) {
  if (!path) return 0;
  AdcClient& client = Client();
  if (client.path[0] != '\0') return std::strcmp(client.path, path) == 0 ? 1 : 0;
  std::strncpy(client.path, path, kPathChars - 1);
  client.path[kPathChars - 1] = '\0';
  return 1;
}

int CADCIFNet::SetDllPath(const char* path) { return SetAdcDllPath(path); }

void* CADCIFNet::OpenDevice(const char* addressLibrary, const char* queryLibrary) {
  return CallExport<OpenFn, void*>("QVZADC_OpenDevice", nullptr, addressLibrary, queryLibrary);
}

uint32_t CADCIFNet::CloseDevice(void* device) {
  return CallExport<CloseFn>("QVZADC_CloseDevice", kADCFailed, device);
}

uint32_t CADCIFNet::SelectDevice(void* device, HWND owner, const char* port, const char* driver,
                                 const char* objectPrefix) {
  return CallExport<SelectFn>("QVZADC_SelectDevice", kADCFailed, device, owner, port, driver, objectPrefix);
}

uint32_t CADCIFNet::SetAttribute(void* device, const char* name, const void* value) {
  return CallExport<SetFn>("QVZADC_SetAttribute", kADCFailed, device, name, value);
}

uint32_t CADCIFNet::GetValueBoolean(void* device, const char* name, uint16_t index, int16_t* out) {
  return CallExport<BooleanFn>("QVZADC_GetValueBoolean", kADCFailed, device, name, index, out);
}

uint32_t CADCIFNet::GetValueInteger(void* device, const char* name, uint16_t index, int32_t* out) {
  return CallExport<IntegerFn>("QVZADC_GetValueInteger", kADCFailed, device, name, index, out);
}

uint32_t CADCIFNet::GetValueUInteger(void* device, const char* name, uint16_t index, uint32_t* out) {
  return CallExport<UIntegerFn>("QVZADC_GetValueUInteger", kADCFailed, device, name, index, out);
}

uint32_t CADCIFNet::GetValueString(void* device, const char* name, uint16_t index, char* text, uint32_t capacity) {
  // The library writes at most 255 characters and a zero, and takes no
  // capacity: it writes into a buffer of its size, the caller gets what fits.
  char buffer[256] = {};
  const uint32_t result = CallExport<StringFn>("QVZADC_GetValueString", kADCFailed, device, name, index, buffer);
  buffer[sizeof buffer - 1] = '\0';
  if (text && capacity > 0) {
    const size_t n = std::min<size_t>(std::strlen(buffer), capacity - 1);
    std::memcpy(text, buffer, n);
    text[n] = '\0';
  }
  return result;
}

uint32_t CADCIFNet::GetNumberOfInputTrayInfo(void* device, int32_t* count) {
  return CallExport<CountFn>("QVZADC_GetNumberOfInputTrayInfo", kADCFailed, device, count);
}

uint32_t CADCIFNet::GetNumberOfInputTrayInfoEx(void* device, int32_t* count) {
  return CallExport<CountFn>("QVZADC_GetNumberOfInputTrayInfoEx", kADCFailed, device, count);
}

uint32_t CADCIFNet::GetInputTrayInfo(void* device, uint16_t index, ADCInputTrayInfo* out) {
  return CallExport<TrayFn>("QVZADC_GetInputTrayInfo", kADCFailed, device, index, out);
}

uint32_t CADCIFNet::GetInputTrayInfoEx(void* device, uint16_t index, ADCInputTrayInfoEx* out) {
  return CallExport<TrayExFn>("QVZADC_GetInputTrayInfoEx", kADCFailed, device, index, out);
}

}  // namespace Qvpf
