#pragma once
// The library handle: the imager job, the device context, a reserved block
// and the three memory blocks every later allocation of a job is carved from.
#include "sif_device.h"

struct RQ_Handle {
  void* job;
  SIF_DeviceContext* device;
  void* reserved;
  void* displayList;
  void* deviceHeap;
  void* renderBuffer;
};

inline constexpr uint32_t RQ_DEFAULT_DISPLAY_LIST = 0x1800000;
inline constexpr uint32_t RQ_DEFAULT_DEVICE_HEAP = 0x800000;
inline constexpr uint32_t RQ_DEFAULT_RENDER_BUFFER = 0x800000;

RQ_API RQ_Handle* RQ_Initialize(const RQ_InitParam* init, const RQ_OutputParam* output, const RQ_SinkSetup* sink,
                                const RQ_ColorParam* color, void* reserved, const RQ_ResourceDllName* resource);
RQ_API int RQ_Finalize(RQ_Handle* handle);
RQ_API int RQ_ErrorFinalize(RQ_Handle* handle);
RQ_API int RQ_GetMemSize(uint16_t first, uint16_t second, int* firstSize, int* secondSize);
RQ_API int RQ_StartJob(RQ_Handle* handle, uint16_t patternMode);
RQ_API int RQ_EndJob(RQ_Handle* handle);
RQ_API int RQ_StartPage(RQ_Handle* handle, RQ_PageInfo* info, const RQ_OutputParam* output, const RQ_PageSetup* setup);
RQ_API int RQ_ShowPage(RQ_Handle* handle);
RQ_API int RQ_EndPage(RQ_Handle* handle, int argument);
RQ_API int RQ_SendJobHeader(RQ_Handle* handle, const RQ_DataBlob* blob);
RQ_API int RQ_SendJobTrailer(RQ_Handle* handle, const RQ_DataBlob* blob);
RQ_API int RQ_SetAxis(RQ_Handle* handle, float a, float b, float c, float d, float tx, float ty);
RQ_API int RQ_SetColorParameter(RQ_Handle* handle, const RQ_ColorParam* color);
