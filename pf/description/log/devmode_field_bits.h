#pragma once
// The bits of a DEVMODE's field mask by the names the driver's logs give
// them (spelled as the logs spell them), in the order the logs list them.
#include <cstdint>

namespace Qvpf {

struct DevmodeFieldBit {
  uint32_t bit;
  const char* name;
};

inline constexpr DevmodeFieldBit kDevmodeFieldBits[] = {
    {0x1, "dmOrientation"},          {0x2, "dmPaperSize"},         {0x4, "dmPaperLength"},
    {0x8, "dmPaperWidth"},           {0x10, "dmScale"},            {0x20, "dmPosition"},
    {0x40, "dmNup"},                 {0x80, "dmDisplayOrientation"}, {0x100, "dmCopies"},
    {0x200, "dmDefaultSource"},      {0x400, "dmPrintQuality"},    {0x800, "dmColor"},
    {0x1000, "dmDuplex"},            {0x2000, "dmYResolution"},    {0x4000, "dmTTOption"},
    {0x8000, "dmCollate"},           {0x10000, "dmFormName"},      {0x20000, "dmLogPixels"},
    {0x40000, "dmBitsPerPel"},       {0x80000, "dmPelsWidth"},     {0x100000, "dmPelsheight"},
    {0x200000, "dmDisplayFlags"},    {0x400000, "dmDisplayFrequen"}, {0x800000, "dmICMMetHod"},
    {0x1000000, "dmICMintent"},      {0x2000000, "dmMediaType"},   {0x4000000, "dmDitherType"},
    {0x10000000, "dmPanningHeight"}, {0x20000000, "dmDisplayFixedOutPut"},
};

}  // namespace Qvpf
