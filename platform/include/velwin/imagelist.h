#pragma once
// Image lists: pictures of one size, kept as copies of the icons added and
// drawn with their masks, for the list view's small images. Bitmaps,
// overlays, dragging and merging are not served.
#include "velwin/gdi.h"
#include "velwin/icon.h"

struct _IMAGELIST;
using HIMAGELIST = _IMAGELIST*;

#define ILC_MASK 0x00000001u
#define ILC_COLOR 0x00000000u
#define ILC_COLOR4 0x00000004u
#define ILC_COLOR8 0x00000008u
#define ILC_COLOR16 0x00000010u
#define ILC_COLOR24 0x00000018u
#define ILC_COLOR32 0x00000020u

#define ILD_NORMAL 0x00000000u
#define ILD_TRANSPARENT 0x00000001u

// Null with ERROR_INVALID_PARAMETER for a size below 1 or above 256.
VELWIN_API HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow);
VELWIN_API BOOL WINAPI ImageList_Destroy(HIMAGELIST himl);
VELWIN_API int WINAPI ImageList_GetImageCount(HIMAGELIST himl);
VELWIN_API BOOL WINAPI ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
// i -1 appends; the index of the image, -1 for a bad list, index or icon.
VELWIN_API int WINAPI ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon);
#define ImageList_AddIcon(himl, hicon) ImageList_ReplaceIcon(himl, -1, hicon)
// i -1 removes every image.
VELWIN_API BOOL WINAPI ImageList_Remove(HIMAGELIST himl, int i);
// At the list's size; ILD_NORMAL and ILD_TRANSPARENT both draw the mask.
VELWIN_API BOOL WINAPI ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle);
