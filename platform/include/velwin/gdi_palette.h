#pragma once
// Logical palettes.
//
// CreatePalette keeps the entries; SelectPalette puts one into a device
// context (each starts with the stock DEFAULT_PALETTE, the 20 static
// colours) and answers the one it had; RealizePalette on a memory context
// whose selected DIB section has a colour table writes the palette's
// colours into that table and answers how many entries it set. Every other
// context is a true-colour device without a settable palette: nothing is
// mapped and the answer is 0. Palettes cannot be selected with SelectObject.
#include "velwin/gdi.h"
#include "velwin/winddi_types.h"  // HPALETTE, shared with the driver interface

#define DEFAULT_PALETTE 15

#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04

struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};

struct LOGPALETTE {
  WORD palVersion;  // 0x300
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[1];
};

VELWIN_API HPALETTE WINAPI CreatePalette(const LOGPALETTE* plpal);
VELWIN_API HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd);
VELWIN_API UINT WINAPI RealizePalette(HDC hdc);
VELWIN_API UINT WINAPI GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, PALETTEENTRY* pPalEntries);
