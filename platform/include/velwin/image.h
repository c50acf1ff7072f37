#pragma once
// Bitmap files and the pixels of device-independent bitmaps.
//
// LoadImageW reads Windows bitmap files into DIB sections. Files are outside
// input: 1, 4, 8, 16, 24 and 32 bits per pixel; BI_RGB, BI_BITFIELDS (16
// and 32 bits, each mask one run of bits, inside the pixel, apart from the
// others), BI_RLE8 and BI_RLE4 (bottom-up, at most 2^25 pixels, runs
// inside the picture, ended by the end-of-bitmap mark); a BITMAPINFOHEADER or a longer header (52,
// 56, V4 108, V5 124 bytes); rows either way; width and height from 1 to
// 32768, at most 2^bits colour entries, and pixel data at least as long as
// the rows need; anything else is refused (ERROR_INVALID_DATA). Coded rows
// are expanded (8 or 4 bits), 16 bits and bit fields become 32-bit BI_RGB.
#include "velwin/gdi.h"

#ifndef IMAGE_BITMAP
#define IMAGE_BITMAP 0
#endif
#define LR_DEFAULTCOLOR 0x00000000u
#define LR_LOADFROMFILE 0x00000010u
#define LR_CREATEDIBSECTION 0x00002000u

#define BI_RLE8 1
#define BI_RLE4 2
#define BI_BITFIELDS 3

struct CIEXYZ {
  LONG ciexyzX;
  LONG ciexyzY;
  LONG ciexyzZ;
};
struct CIEXYZTRIPLE {
  CIEXYZ ciexyzRed;
  CIEXYZ ciexyzGreen;
  CIEXYZ ciexyzBlue;
};
struct BITMAPV4HEADER {
  DWORD bV4Size;
  LONG bV4Width;
  LONG bV4Height;
  WORD bV4Planes;
  WORD bV4BitCount;
  DWORD bV4V4Compression;
  DWORD bV4SizeImage;
  LONG bV4XPelsPerMeter;
  LONG bV4YPelsPerMeter;
  DWORD bV4ClrUsed;
  DWORD bV4ClrImportant;
  DWORD bV4RedMask;
  DWORD bV4GreenMask;
  DWORD bV4BlueMask;
  DWORD bV4AlphaMask;
  DWORD bV4CSType;
  CIEXYZTRIPLE bV4Endpoints;
  DWORD bV4GammaRed;
  DWORD bV4GammaGreen;
  DWORD bV4GammaBlue;
};
struct BITMAPV5HEADER {
  DWORD bV5Size;
  LONG bV5Width;
  LONG bV5Height;
  WORD bV5Planes;
  WORD bV5BitCount;
  DWORD bV5Compression;
  DWORD bV5SizeImage;
  LONG bV5XPelsPerMeter;
  LONG bV5YPelsPerMeter;
  DWORD bV5ClrUsed;
  DWORD bV5ClrImportant;
  DWORD bV5RedMask;
  DWORD bV5GreenMask;
  DWORD bV5BlueMask;
  DWORD bV5AlphaMask;
  DWORD bV5CSType;
  CIEXYZTRIPLE bV5Endpoints;
  DWORD bV5GammaRed;
  DWORD bV5GammaGreen;
  DWORD bV5GammaBlue;
  DWORD bV5Intent;
  DWORD bV5ProfileData;
  DWORD bV5ProfileSize;
  DWORD bV5Reserved;
};
static_assert(sizeof(BITMAPV4HEADER) == 108);
static_assert(sizeof(BITMAPV5HEADER) == 124);

#pragma pack(push, 2)
struct BITMAPFILEHEADER {
  WORD bfType;
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);

// IMAGE_BITMAP from a file (hInst null, LR_LOADFROMFILE) or from a
// module's RT_BITMAP resource, at its own size (cx, cy 0): a DIB section of
// the bit count with its colour table (with or without LR_CREATEDIBSECTION).
// IMAGE_ICON: see velwin/icon.h; IMAGE_CURSOR: the standard cursors only
// (velwin/cursor.h). Flags known: LR_DEFAULTCOLOR, LR_LOADFROMFILE,
// LR_CREATEDIBSECTION, LR_DEFAULTSIZE, LR_SHARED (not with a file). Other
// requests fail with ERROR_NOT_SUPPORTED, a missing file with
// ERROR_FILE_NOT_FOUND, a missing resource with the resource errors.
VELWIN_API HANDLE WINAPI LoadImageW(HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT fuLoad);

// The rows of a bitmap of any form (bottom-up numbering from uStartScan) as
// a 24-bit BI_RGB picture described by lpbmi (its width and height must be
// the bitmap's; a negative height gives the rows top first, numbered from
// the top). lpvBits null: only biSizeImage is set. The rows
// copied, 0 on failure.
VELWIN_API int WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, void* lpvBits, BITMAPINFO* lpbmi,
                                UINT usage);

// Sets rows of a bitmap from a picture in any of the forms LoadImageW takes
// (the structure as long as its header says; run-length coded bits must
// state biSizeImage). lpBits holds cLines rows from row start of the
// picture (bottom-up pictures count from their last row); each lands on
// the bitmap's row of the same place, converted to the bitmap's colours
// (the nearest table entry for 8 bits or fewer); run-length coded pictures
// are set whole (start 0). The rows set, 0 on failure: ERROR_INVALID_HANDLE
// for a bitmap that is not one, ERROR_INVALID_PARAMETER for a bad picture
// or DIB_PAL_COLORS.
VELWIN_API int WINAPI SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits,
                                const BITMAPINFO* lpbmi, UINT ColorUse);

// ---- Stretching modes ----
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE HALFTONE

// How StretchBlt and StretchDIBits shrink onto the context: HALFTONE
// averages the source pixels each target pixel covers; the others take the
// one source pixel it falls on (COLORONCOLOR deletes the rest, as
// BLACKONWHITE and WHITEONBLACK do here too). A printer's driver is told
// HALFTONE, or COLORONCOLOR for the others. The previous mode, 0 on failure
// (ERROR_INVALID_HANDLE, ERROR_INVALID_PARAMETER for another mode).
VELWIN_API int WINAPI SetStretchBltMode(HDC hdc, int mode);
VELWIN_API int WINAPI GetStretchBltMode(HDC hdc);
