#pragma once
// What the device context asks of the device layer: resource tables of the
// resource library (owned by it), the SQ21 rate table and the colour
// defaults.
#include <cstdint>

struct SIF_DeviceContext;

inline constexpr int32_t SIF_DEVICE_RATE_TABLE_BYTES = 816;  // four entries of 204 bytes
inline constexpr int32_t SIF_DEVICE_RATE_ENTRY_BYTES = 204;

// The resource library's colour tables; null when it has none or no
// library is bound. which 0: the output curves (table 103, 4000); which 1:
// grey curve n (table 103, 4500 + n); any other which: null.
void* SIF_Device_GetScreenTable(SIF_DeviceContext* device, int32_t n, int32_t which);
void* SIF_Device_GetResource101(SIF_DeviceContext* device, int32_t id);  // colour table
int32_t SIF_Device_GetNumber109(SIF_DeviceContext* device, int32_t id);  // colour-table number of a colour mode
void* SIF_Device_GetResource107(SIF_DeviceContext* device);              // tone levels

// The SQ21 rate-control table (kind 2) of plane set A (n != 0) or B (n 0),
// copied from table 100, id 1000 + n, into the device context; with plane
// streams the second word of every entry becomes the page ratio. Answers
// entry index (0 .. 3), or null for no device, another kind, an index
// outside the table or a library without the table.
void* SIF_Device_GetRateTable(SIF_DeviceContext* device, int32_t kind, int32_t n, int32_t index);

// The page byte budget of table 100, id `index`, in bytes (the table gives
// megabytes); 0 means no limit (also for no device or a negative entry).
int64_t SIF_Device_GetPageBudget(SIF_DeviceContext* device, int32_t index);

// The page's own size in pixels, across and down the raster, before the
// lines were rounded up to whole words (at most the raster's size).
// -1 without a device or a page.
int32_t SIF_Device_GetPageSize(const SIF_DeviceContext* device, int32_t* across, int32_t* down);

// Colour defaults: a default colour block (14392 bytes; nothing for null),
// the tone ramps (eight ramps of 33 bytes: 0, 8, ..., 248, 255) with the
// 24-byte adjustment block (all 6), and a channel word cleared.
void SIF_Color_SetDefaults(void* block);
int32_t SIF_Color_SetToneRamps(uint8_t ramps[4][66], uint8_t block24[24]);
void SIF_Color_ClearWord(void* bytes);
