// The device resource library and the tables the device layer reads from it.
#include "sif_device.h"
#include "velwin/module.h"

int32_t SIF_Device_BindResources(SIF_DeviceContext* device, const RQ_ResourceDllName* resource) {
  char path[RQ_PATH_CAPACITY + 1];
  RQ_CopyField(path, resource->path);
  HMODULE module = LoadLibraryA(path);
  if (!module) return -1;
  auto get_buffer = velwin::ProcAs<RES_GetBufferFn>(GetProcAddress(module, "RES_GetBuffer"));
  auto get_number = velwin::ProcAs<RES_GetNumberFn>(GetProcAddress(module, "RES_GetNumber"));
  if (!get_buffer || !get_number) {
    FreeLibrary(module);
    return -1;
  }
  device->resourceLibrary = module;
  device->getBuffer = get_buffer;
  device->getNumber = get_number;
  return 0;
}

void SIF_Device_UnbindResources(SIF_DeviceContext* device) {
  if (device->resourceLibrary) FreeLibrary(static_cast<HMODULE>(device->resourceLibrary));
  device->resourceLibrary = nullptr;
  device->getBuffer = nullptr;
  device->getNumber = nullptr;
}

void* SIF_Device_GetFilterResource(int32_t index, SIF_DeviceContext* device, int32_t code) {
  if (!device || !device->getBuffer) return nullptr;
  switch (code) {
    case 8: return device->getBuffer(102, 3000 + index, 0, device);
    case 0x3001: return device->getBuffer(104, index, 0, device);
    case 0x3002: return device->getBuffer(105, index, 0, device);
    case 0x3004: return device->getBuffer(106, index, 0, device);
    case 0x3005: return device->getBuffer(102, 3000 + index, 1, device);
    default: return nullptr;
  }
}

SIF_FaxPaper* SIF_Device_GetFaxPaper(SIF_FaxPaper* out, SIF_DeviceContext* device) {
  *out = SIF_FaxPaper{};
  if (!device || !device->getBuffer) return out;
  const auto* table = static_cast<const SIF_FaxPaper*>(device->getBuffer(108, 0, 0, device));
  // Page start refuses indexes outside the table; a table that went away
  // since answers nothing.
  if (!table) return out;
  const SIF_FaxPaper& entry = table[device->faxPaperIndex];
  if (entry.code != 255) {
    *out = entry;
    return out;
  }
  const int32_t rx = device->outputResolutionX;
  const int32_t ry = device->outputResolutionY;
  float e = device->extentX;
  const float f = ry ? device->extentY * static_cast<float>(rx) / static_cast<float>(ry) : 0.0f;
  const auto scaled = [rx](int32_t width) { return static_cast<float>(static_cast<int64_t>(width) * rx / 200); };
  const float g = scaled(table[2].lineWidth);
  const float p = scaled(table[5].lineWidth);
  const float q = scaled(table[10].lineWidth);
  int32_t turn = 0;
  if ((g <= f && f <= p && (e < g || e > p)) || (e < g && f < g)) {
    e = f;
    turn = 1;
  }
  if (e <= g)
    *out = SIF_FaxPaper{2, {}, 1728, turn};
  else if (e <= q)
    *out = SIF_FaxPaper{10, {}, 2048, turn};
  else
    *out = SIF_FaxPaper{5, {}, 2432, turn};
  return out;
}
