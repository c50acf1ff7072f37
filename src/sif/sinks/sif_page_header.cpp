// The page header of the production and first-generation device sinks.
#include "sif_page_header.h"

#include <algorithm>

void SIF_Cmd_PageHeader(SIF_CmdWriter* w, const SIF_PageHeaderValues& v) {
  const SIF_PageFields& p = v.page;
  const bool custom = p.paperIndex == 255;
  // A custom size given landscape turns the page.
  uint8_t orientation = uint8_t(p.orientation);
  if (custom && p.customA > p.customB) orientation = p.orientation == 0 ? 1 : 0;
  SIF_Cmd_Command(w, SIF_CMD_PAGE_START);
  SIF_Cmd_U8(w, 0x91, orientation);
  SIF_Cmd_U8(w, 0x92, uint8_t(p.attr[1]));
  SIF_Cmd_U8(w, 0x93, uint8_t(p.attr[2]));
  SIF_Cmd_U8(w, 0x94, uint8_t(p.paperIndex));
  if (custom)
    SIF_Cmd_Pair16(w, 0x95, SIF_CMD_PAIR16, uint16_t(std::min(p.customA, p.customB)),
                   uint16_t(std::max(p.customA, p.customB)));
  else
    SIF_Cmd_Pair16(w, 0x95, SIF_CMD_PAIR16, 0, 0);
  SIF_Cmd_U8(w, 0x96, uint8_t(p.attr[0]));
  SIF_Cmd_Pair16(w, 0x97, SIF_CMD_PAIR16_B, 0, 0);
  SIF_Cmd_U8(w, 0x98, uint8_t(p.attr[5]));
  SIF_Cmd_U32(w, 0x99, v.pageNumber);
  SIF_Cmd_Pair32(w, 0x9A, v.width, v.lines);
  SIF_Cmd_U8(w, 0x9B, uint8_t(p.attr[3]));
  SIF_Cmd_U8(w, 0x9C, v.coding);
  SIF_Cmd_U8(w, 0x9D, v.colourFormat);
  SIF_Cmd_U8(w, 0x9E, v.planeMode);
  SIF_Cmd_U8(w, 0x9F, v.planeCount);
  SIF_Cmd_U8(w, 0xA0, v.bits);
  SIF_Cmd_U8(w, 0xA1, uint8_t(p.attr[4]));
  SIF_Cmd_Pair32(w, 0xA2, v.width, v.lines);
  SIF_Cmd_Command(w, SIF_CMD_PAGE_HEAD_END);
}
