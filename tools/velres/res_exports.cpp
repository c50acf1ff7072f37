// The two entry points the graphics library binds by name.
#include "res_tables.h"
#include "velwin/export.h"

VEL_EXPORT_C void* RES_GetBuffer(int32_t table, int32_t number, int32_t flag, void* /*device*/) {
  const auto block = velres::Buffer(table, number, flag);
  return block.empty() ? nullptr : const_cast<uint8_t*>(block.data());
}

VEL_EXPORT_C int32_t RES_GetNumber(int32_t table, int32_t number) { return velres::Number(table, number); }
