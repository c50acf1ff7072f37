#pragma once
// What the paths, shapes and the pen use of the rest of the imager: the
// drawing-object protocol, the graphics state, the page interface and the
// geometry helpers (img_protocol.h), and allocation from the imager heap.
#include <cstdint>

#include "Imager/img_protocol.h"
#include "Imager/src/memory/img_memory.h"

inline bool IMG_IsPlainCopy(const IMG_GraphicsContext* gc) { return IMG_IsPlainCopy(gc->ropKind, gc->ropCode); }

inline void* IMG_Alloc(IMG_Context* context, uint32_t size) { return IMG_Memory_Alloc(context->memory, size); }
inline void IMG_Free(IMG_Context* context, void* block) { IMG_Memory_Free(context->memory, block); }
