#include "sif_device.h"

#include <cstring>

namespace {

void* HeapAlloc(void* context, uint32_t size) { return SIF_Memory_Alloc(static_cast<SIF_MemoryContext*>(context), size); }
void HeapFree(void* context, void* block) { SIF_Memory_Free(static_cast<SIF_MemoryContext*>(context), block); }

// Undoes whatever creation has bound so far, in the reverse order of
// binding; a context half made is released the same way as a whole one.
int32_t Release(SIF_DeviceContext* device) {
  SIF_Device_UnbindOutput(device);
  if (device->edgeSinkSet) {
    if (velgfx::Stages().edgeSink.destroy(device->edgeSinkSet) != 0) return -1;
    device->edgeSinkSet = nullptr;
  }
  if (device->writer) SIF_Device_CloseStreams(device);
  CST_Destroy(device->color);
  device->color = nullptr;
  SIF_Device_UnbindResources(device);
  SIF_Memory_Free(device->memory, device->trailer);
  SIF_Memory_Free(device->memory, device);
  return 0;
}

}  // namespace

SIF_DeviceContext* SIF_Device_Create(SIF_MemoryContext* memory, const RQ_InitParam* init, const RQ_OutputParam* output,
                                     const RQ_SinkSetup* sink, const RQ_ColorParam* color, void*,
                                     const RQ_ResourceDllName* resource) {
  if (!memory || !init || !output || !sink || !color || !resource) return nullptr;
  const ES_EdgeSink2Stage& stage = velgfx::Stages().edgeSink;
  if (!stage.create) return nullptr;
  auto* device = static_cast<SIF_DeviceContext*>(SIF_Memory_Alloc(memory, sizeof(SIF_DeviceContext)));
  if (!device) return nullptr;
  std::memset(static_cast<void*>(device), 0, sizeof *device);
  device->memory = memory;
  device->colorMode = init->colorMode;
  device->outputResolutionX = init->outputResolutionX;
  device->outputResolutionY = init->outputResolutionY;
  device->inputResolutionX = init->inputResolutionX;
  device->inputResolutionY = init->inputResolutionY;
  // The sink set sizes its lines from the page size (a fax line may be
  // wider than the page).
  device->maxPageWidth = init->maxPageWidth;
  device->maxPageHeight = init->maxPageHeight;

  SIF_Device_ParseSinkSetup(device, sink);

  device->output = *output;
  int descriptor = -1;
  const SIF_OutputMode mode =
      SIF_Device_BindOutput(device, &device->output, &device->outputLibrary, &device->writeCallback, &descriptor);
  if (mode == SIF_OUTPUT_NONE) {
    Release(device);
    return nullptr;
  }
  device->libraryOutput = mode == SIF_OUTPUT_LIBRARY;
  device->fileOutput = mode == SIF_OUTPUT_FILE;
  device->perPageOutput = mode == SIF_OUTPUT_PER_PAGE;
  if (device->fileOutput) device->output.outputHandle = static_cast<uint64_t>(descriptor);
  // Per page, the copy's handle names the open page file (none yet).
  if (device->perPageOutput) device->output.outputHandle = static_cast<uint64_t>(-1);
  device->location.handle = device->perPageOutput ? static_cast<uint64_t>(-1) : device->output.outputHandle;
  device->location.second = -1;

  const bool described = device->sinkConfig.encoderType == 0x2001 || device->sinkConfig.encoderType == 0x2002;
  if (SIF_Device_OpenStreams(device, device->writeCallback, &device->sinkConfig,
                             described ? device->encoderTable : nullptr) != 0) {
    Release(device);
    return nullptr;
  }

  const ES_EdgeSink2Args args{init->maxPageWidth,
                              init->maxPageHeight,
                              4,
                              init->outputResolutionX,
                              init->outputResolutionY,
                              &device->sinkConfig,
                              &device->formatterConfig,
                              described ? device->encoderTable : nullptr,
                              device->writeA,
                              device->readA,
                              device->writeB,
                              device->readB,
                              nullptr,
                              device->writer,
                              memory,
                              device};
  device->edgeSinkSet = stage.create(&args);
  if (!device->edgeSinkSet) {
    Release(device);
    return nullptr;
  }

  device->colorMemory = CST_MemoryServices{memory, HeapAlloc, HeapFree};
  RQ_ColorParam built;
  std::memcpy(&built, color, sizeof built);
  SIF_Device_BuildColorParameter(device, &built, true);
  device->color = CST_Create(&built, &device->colorMemory, device);
  device->pages = 0;

  if (SIF_Device_BindResources(device, resource) != 0) {
    Release(device);
    return nullptr;
  }

  device->formatterKind = device->formatterType;
  return device;
}

int32_t SIF_Device_Finalize(SIF_DeviceContext* device) {
  if (!device) return -1;
  SIF_MemoryContext* memory = device->memory;
  if (Release(device) != 0) return -1;
  SIF_Memory_Destroy(memory);
  return 0;
}

int32_t SIF_Device_StartJob(SIF_DeviceContext* device, int32_t patternMode) {
  const GfxStages& stages = velgfx::Stages();
  const int32_t result = stages.edgeSink.startJob(device->edgeSinkSet, &device->location, 0);
  if (result != 0) return result;
  return stages.imager.startJob(device->job, patternMode);
}

int32_t SIF_Device_EndJob(SIF_DeviceContext* device) {
  const GfxStages& stages = velgfx::Stages();
  const int32_t result = stages.edgeSink.endJob(device->edgeSinkSet, 0);
  if (result != 0) return result;
  const int32_t ended = stages.imager.endJob(device->job);
  if (!device->trailer) return ended;
  SIF_WriteRecord record{device->trailer, static_cast<uint32_t>(device->trailerLength)};
  return device->writer->ops->control(device->writer, SIF_WRITER_WRITE, &record);
}

int32_t SIF_Device_SendJobHeader(SIF_DeviceContext* device, const RQ_DataBlob* blob) {
  if (!blob || blob->length < 0) return -1;
  SIF_WriteRecord record{blob + 1, static_cast<uint32_t>(blob->length)};
  return device->writer->ops->control(device->writer, SIF_WRITER_WRITE, &record);
}

int32_t SIF_Device_SendJobTrailer(SIF_DeviceContext* device, const RQ_DataBlob* blob) {
  if (!blob || blob->length < 0) return -1;
  auto* copy = static_cast<uint8_t*>(SIF_Memory_Alloc(device->memory, static_cast<uint32_t>(blob->length)));
  if (!copy) return -1;
  std::memcpy(copy, blob + 1, static_cast<size_t>(blob->length));
  SIF_Memory_Free(device->memory, device->trailer);
  device->trailer = copy;
  device->trailerLength = blob->length;
  return 0;
}

void* SIF_Device_GetEdgeSinkSet(SIF_DeviceContext* device) {
  if (!device || !device->edgeSinkSet) return nullptr;
  const ES_EdgeSink2Stage& stage = velgfx::Stages().edgeSink;
  return stage.distributor ? stage.distributor(device->edgeSinkSet) : nullptr;
}

RQ_ColorParam* SIF_Device_GetColorParameter(SIF_DeviceContext* device) { return device ? device->color : nullptr; }

int32_t SIF_Device_SetJob(SIF_DeviceContext* device, void* job) {
  if (!device || !job) return -1;
  device->job = job;
  return 0;
}
