#pragma once
// Failure reports of the page manager and its parts: "ERR:<path>,<line>" on
// the standard output and through the imager's message hook.
#include <cstdint>

struct IMG_MemoryContext;

// The module source paths the reports carry.
inline constexpr const char* PM_PATH_PAGE_MANAGER = "..\\..\\..\\..\\Library\\Decomposer\\PageManager\\src\\PM_PageManager";
inline constexpr const char* PM_PATH_CLIP_MANAGER = "..\\..\\..\\..\\Library\\Decomposer\\PageManager\\src\\PM_ClipManager";
inline constexpr const char* PM_PATH_DL_GENERATOR = "..\\..\\..\\..\\Library\\Decomposer\\PageManager\\src\\PM_DLGenerator";
inline constexpr const char* PM_PATH_DL_RASTER_MANAGER =
    "..\\..\\..\\..\\Library\\Decomposer\\PageManager\\src\\PM_DLRasterManager";

inline constexpr const char* PM_PATH_VB_GENERATOR = "..\\..\\..\\..\\Library\\Decomposer\\PageManager\\src\\PM_VBGenerator";
inline constexpr const char* PM_PATH_VB_RASTER_MANAGER =
    "..\\..\\..\\..\\Library\\Decomposer\\PageManager\\src\\PM_VBRasterManager";

// Writes the report and answers 1, the failure result.
int32_t PM_ReportFailure(IMG_MemoryContext* memory, const char* path, int line);
