#include "adc_exports.h"

#include "adc_closing.h"
#include "adc_device.h"
#include "adc_library.h"
#include "velwin/module.h"
#include "velwin/handle.h"
#include "velwin/sync.h"
#include "velwin/thread.h"

namespace {

adc::CAdcDevice* Device(QvzAdcDevice* device) { return reinterpret_cast<adc::CAdcDevice*>(device); }

// The device dies on its own thread: kept workers may still be in a long
// request, and the caller must not wait for them.
DWORD WINAPI CloseOnThread(LPVOID device) {
  delete static_cast<adc::CAdcDevice*>(device);
  adc::ClosingDone();
  if (HMODULE self = adc::LibraryModule()) FreeLibraryAndExitThread(self, 0);
  return 0;
}

}  // namespace

VEL_EXPORT_C BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) return adc::AttachLibrary(instance) ? TRUE : FALSE;
  if (reason == DLL_PROCESS_DETACH) adc::DetachLibrary();
  return TRUE;
}

QvzAdcDevice* QVZADC_OpenDevice(const char* resolver_name, const char* query_name) {
  if (!resolver_name || !query_name) return nullptr;
  auto* device = new adc::CAdcDevice(resolver_name, query_name);
  if (!device) return nullptr;
  // Callers free this library after every call: the device keeps it loaded.
  // Code linked into a program has no module of its own to hold.
  if (adc::LibraryModule()) LoadLibraryA(adc::LibraryFileName().c_str());
  return reinterpret_cast<QvzAdcDevice*>(device);
}

uint32_t QVZADC_CloseDevice(QvzAdcDevice* device) {
  if (!device) return adc::kAdcArgument;
  adc::ClosingStarted();
  if (HANDLE thread = CreateThread(nullptr, 0, CloseOnThread, Device(device), 0, nullptr)) {
    CloseHandle(thread);
    adc::WaitAtExit();
    return adc::kAdcOk;
  }
  adc::ClosingDone();
  delete Device(device);
  if (HMODULE self = adc::LibraryModule()) FreeLibrary(self);
  return adc::kAdcOk;
}

uint32_t QVZADC_SelectDevice(QvzAdcDevice* device, HWND parent, const char* port, const char* display_name,
                             const char* prefix) {
  if (!device || !display_name || !prefix) return adc::kAdcArgument;
  return Device(device)->Select(parent, port, display_name, prefix);
}

uint32_t QVZADC_SetAttribute(QvzAdcDevice* device, const char* name, const void* value) {
  if (!device || !name || !value) return adc::kAdcArgument;
  return Device(device)->SetAttribute(name, value);
}

uint32_t QVZADC_GetValueBoolean(QvzAdcDevice* device, const char* name, uint16_t index, int16_t* out) {
  if (!device || !name || !out) return adc::kAdcArgument;
  return Device(device)->GetValueBoolean(name, index, out);
}

uint32_t QVZADC_GetValueInteger(QvzAdcDevice* device, const char* name, uint16_t index, int32_t* out) {
  if (!device || !name || !out) return adc::kAdcArgument;
  return Device(device)->GetValueInteger(name, index, out);
}

uint32_t QVZADC_GetValueUInteger(QvzAdcDevice* device, const char* name, uint16_t index, uint32_t* out) {
  if (!device || !name || !out) return adc::kAdcArgument;
  return Device(device)->GetValueUInteger(name, index, out);
}

uint32_t QVZADC_GetValueString(QvzAdcDevice* device, const char* name, uint16_t index, char* out) {
  if (!device || !name || !out) return adc::kAdcArgument;
  return Device(device)->GetValueString(name, index, out);
}

uint32_t QVZADC_GetNumberOfInputTrayInfo(QvzAdcDevice* device, int* count) {
  if (!device || !count) return adc::kAdcArgument;
  return Device(device)->GetNumberOfInputTrayInfo(count);
}

uint32_t QVZADC_GetInputTrayInfo(QvzAdcDevice* device, uint16_t index, PSWInputTrayInfo* out) {
  if (!device || !out) return adc::kAdcArgument;
  return Device(device)->GetInputTrayInfo(index, out);
}

uint32_t QVZADC_GetNumberOfInputTrayInfoEx(QvzAdcDevice* device, int* count) {
  if (!device || !count) return adc::kAdcArgument;
  return Device(device)->GetNumberOfInputTrayInfoEx(count);
}

uint32_t QVZADC_GetInputTrayInfoEx(QvzAdcDevice* device, uint16_t index, PSWInputTrayInfoEx* out) {
  if (!device || !out) return adc::kAdcArgument;
  return Device(device)->GetInputTrayInfoEx(index, out);
}

uint32_t QVZADC_GetCharSet(QvzAdcDevice* device, uint32_t which, int* out) {
  if (!device || !out) return adc::kAdcArgument;
  return Device(device)->GetCharSet(which, out);
}
