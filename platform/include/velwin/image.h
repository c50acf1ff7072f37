#pragma once
// Bitmap files and the pixels of device-independent bitmaps.
//
// LoadImageW reads Windows bitmap files into DIB sections. Files are outside
// input: only 1, 4, 8 and 24 bits per pixel with BI_RGB, a BITMAPINFOHEADER
// (or a larger V4/V5 header), bottom-up rows, width and height from 1 to
// 32768, at most 2^bits colour entries, and pixel data at least as long as
// the rows need; anything else is refused (ERROR_INVALID_DATA).
#include "velwin/gdi.h"

#ifndef IMAGE_BITMAP
#define IMAGE_BITMAP 0
#endif
#define LR_DEFAULTCOLOR 0x00000000u
#define LR_LOADFROMFILE 0x00000010u
#define LR_CREATEDIBSECTION 0x00002000u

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

// The rows of a DIB section (bottom-up numbering from uStartScan) as a
// 24-bit bottom-up BI_RGB picture described by lpbmi (its width and height
// must be the bitmap's). lpvBits null: only biSizeImage is set. The rows
// copied, 0 on failure.
VELWIN_API int WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, void* lpvBits, BITMAPINFO* lpbmi,
                                UINT usage);
