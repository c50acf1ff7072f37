// The RQ_* life cycle and the job and page calls, which go to the device
// context.
#include "rq_handle.h"

#include <cstdlib>

namespace {

void FreeBlocks(RQ_Handle* handle) {
  std::free(handle->reserved);
  std::free(handle->displayList);
  std::free(handle->deviceHeap);
  std::free(handle->renderBuffer);
  std::free(handle);
}

}  // namespace

RQ_Handle* RQ_Initialize(const RQ_InitParam* init_param, const RQ_OutputParam* output, const RQ_SinkSetup* sink,
                         const RQ_ColorParam* color, void* reserved, const RQ_ResourceDllName* resource) {
  if (!init_param) return nullptr;
  RQ_InitParam init = *init_param;
  if (init.displayListSize == 0) init.displayListSize = RQ_DEFAULT_DISPLAY_LIST;
  if (init.deviceHeapSize == 0) init.deviceHeapSize = RQ_DEFAULT_DEVICE_HEAP;
  if (init.renderBufferSize == 0) init.renderBufferSize = RQ_DEFAULT_RENDER_BUFFER;
  char folder[RQ_PATH_CAPACITY + 1];
  RQ_CopyField(folder, init.tempLocation);

  auto* handle = static_cast<RQ_Handle*>(std::calloc(1, sizeof(RQ_Handle)));
  if (!handle) return nullptr;
  handle->displayList = std::malloc(init.displayListSize);
  handle->deviceHeap = std::malloc(init.deviceHeapSize);
  handle->renderBuffer = std::malloc(init.renderBufferSize);
  if (!handle->displayList || !handle->deviceHeap || !handle->renderBuffer) {
    FreeBlocks(handle);
    return nullptr;
  }

  SIF_MemoryContext* memory = SIF_Memory_Create(handle->deviceHeap, init.deviceHeapSize, 1, folder);
  if (!memory) {
    FreeBlocks(handle);
    return nullptr;
  }
  handle->device = SIF_Device_Create(memory, &init, output, sink, color, reserved, resource);
  if (!handle->device) {
    SIF_Memory_Destroy(memory);
    FreeBlocks(handle);
    return nullptr;
  }
  // From here on a failure shuts the device context down, so its output,
  // streams and resource library go with the blocks.
  void* edge_sink_set = SIF_Device_GetEdgeSinkSet(handle->device);
  RQ_ColorParam* color_object = SIF_Device_GetColorParameter(handle->device);
  const IMG_JobStage& imager = velgfx::Stages().imager;
  if (edge_sink_set && imager.create) {
    const IMG_JobArgs args{handle->displayList,     init.displayListSize,    handle->renderBuffer,
                           init.renderBufferSize,   init.outputResolutionX,  init.outputResolutionY,
                           init.inputResolutionX,   init.inputResolutionY,   init.imageResolutionX,
                           init.imageResolutionY,   init.maxPageWidth,       init.maxPageHeight,
                           folder,                  edge_sink_set,           color_object};
    handle->job = imager.create(&args);
  }
  if (!handle->job || SIF_Device_SetJob(handle->device, handle->job) != 0) {
    if (handle->job && imager.destroy) imager.destroy(handle->job);
    SIF_Device_Finalize(handle->device);
    FreeBlocks(handle);
    return nullptr;
  }
  return handle;
}

int RQ_Finalize(RQ_Handle* handle) {
  if (!handle) return -1;
  SIF_Device_Finalize(handle->device);
  const IMG_JobStage& imager = velgfx::Stages().imager;
  if (handle->job && imager.destroy) imager.destroy(handle->job);
  FreeBlocks(handle);
  return 0;
}

int RQ_ErrorFinalize(RQ_Handle* handle) { return RQ_Finalize(handle); }

int RQ_GetMemSize(uint16_t, uint16_t, int* first, int* second) {
  if (!first || !second) return -1;
  *first = 0xFF0000;
  *second = 0x500000;
  return 0;
}

int RQ_StartJob(RQ_Handle* handle, uint16_t patternMode) {
  return handle ? SIF_Device_StartJob(handle->device, patternMode) : -1;
}
int RQ_EndJob(RQ_Handle* handle) { return handle ? SIF_Device_EndJob(handle->device) : -1; }
int RQ_StartPage(RQ_Handle* handle, RQ_PageInfo* info, const RQ_OutputParam* output, const RQ_PageSetup* setup) {
  return handle ? SIF_Device_StartPage(handle->device, info, output, setup) : -1;
}
int RQ_ShowPage(RQ_Handle* handle) { return handle ? SIF_Device_ShowPage(handle->device) : -1; }
int RQ_EndPage(RQ_Handle* handle, int argument) { return handle ? SIF_Device_EndPage(handle->device, argument) : -1; }
int RQ_SendJobHeader(RQ_Handle* handle, const RQ_DataBlob* blob) {
  return handle ? SIF_Device_SendJobHeader(handle->device, blob) : -1;
}
int RQ_SendJobTrailer(RQ_Handle* handle, const RQ_DataBlob* blob) {
  return handle ? SIF_Device_SendJobTrailer(handle->device, blob) : -1;
}
int RQ_SetAxis(RQ_Handle* handle, float a, float b, float c, float d, float tx, float ty) {
  return handle ? SIF_Device_SetAxis(handle->device, a, b, c, d, tx, ty) : -1;
}
int RQ_SetColorParameter(RQ_Handle* handle, const RQ_ColorParam* color) {
  return handle ? SIF_Device_SetColorParameter(handle->device, color) : -1;
}
