#pragma once
// The page header of the production and first-generation device sinks:
// "C", the attributes 0x91 .. 0xA2 in rising order, "Q".
#include <cstdint>

#include "sif_cmd_stream.h"
#include "sif_page_fields.h"

struct SIF_PageHeaderValues {
  SIF_PageFields page;
  uint32_t pageNumber;
  uint32_t width;  // as announced (limits applied by the caller)
  uint32_t lines;
  uint8_t coding;        // 0x9C
  uint8_t colourFormat;  // 0x9D
  uint8_t planeMode;     // 0x9E
  uint8_t planeCount;    // 0x9F
  uint8_t bits;          // 0xA0
};

void SIF_Cmd_PageHeader(SIF_CmdWriter* w, const SIF_PageHeaderValues& v);
