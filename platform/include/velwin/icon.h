#pragma once
// Icons: pictures of one module's RT_GROUP_ICON/RT_ICON resources, of .ico
// files, and the system's standard icons (IDI_*), drawn with a mask or
// their alpha channel. The standard icons are the layer's own drawings
// made at the size asked. Pictures stored as PNG are refused.
#include "velwin/image.h"
#include "velwin/resource.h"

#ifndef IMAGE_ICON
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#endif
#define LR_DEFAULTSIZE 0x00000040u
#define LR_SHARED 0x00008000u

#define IDI_APPLICATION MAKEINTRESOURCEW(32512)
#define IDI_HAND MAKEINTRESOURCEW(32513)
#define IDI_QUESTION MAKEINTRESOURCEW(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCEW(32515)
#define IDI_ASTERISK MAKEINTRESOURCEW(32516)
#define IDI_WINLOGO MAKEINTRESOURCEW(32517)
#define IDI_SHIELD MAKEINTRESOURCEW(32518)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

#define DI_MASK 0x0001u
#define DI_IMAGE 0x0002u
#define DI_NORMAL 0x0003u
#define DI_COMPAT 0x0004u
#define DI_DEFAULTSIZE 0x0008u
#define DI_NOMIRROR 0x0010u

// Icons by LoadImageW (velwin/image.h) with IMAGE_ICON: from the module's
// resources (hInst and a resource name), from an .ico file
// (LR_LOADFROMFILE) or a standard icon (hInst null, an IDI_* name). The
// size: cx, cy; 0 takes SM_CXICON/SM_CYICON with LR_DEFAULTSIZE and the
// picture's own size otherwise (of the group's picture nearest to
// SM_CXICON). The group's picture nearest to the size is chosen, then the
// one of most colours, and scaled when its size differs. LR_SHARED gives
// the same handle again for the same module, name and size, and the icon
// lives as long as the process (DestroyIcon leaves it).

// LoadImageW(hInstance, name, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED).
VELWIN_API HICON WINAPI LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName);
// The picture nearest to cx x cy scaled to that size (a standard icon
// with hinst null); *phico gets a new icon to destroy.
VELWIN_API HRESULT WINAPI LoadIconWithScaleDown(HINSTANCE hinst, LPCWSTR pszName, int cx, int cy, HICON* phico);
VELWIN_API BOOL WINAPI DestroyIcon(HICON hIcon);
// A new icon of the same picture, the caller's to destroy (also of a
// shared icon).
VELWIN_API HICON WINAPI CopyIcon(HICON hIcon);
// Onto a window context or a memory context with a 24- or 32-bit bitmap;
// cxWidth, cyWidth 0: the icon's size (SM_CXICON with DI_DEFAULTSIZE).
// DI_NORMAL draws mask then image (an alpha picture is blended by its
// alpha), DI_MASK only ANDs the mask, DI_IMAGE only copies the picture.
// istepIfAniCur must be 0 and hbrFlickerFreeDraw null.
VELWIN_API BOOL WINAPI DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth,
                                  UINT istepIfAniCur, HBRUSH hbrFlickerFreeDraw, UINT diFlags);
// At SM_CXICON x SM_CYICON.
VELWIN_API BOOL WINAPI DrawIcon(HDC hDC, int X, int Y, HICON hIcon);

// Bitmaps of a module's RT_BITMAP resources: LoadImageW(hInst, name,
// IMAGE_BITMAP, 0, 0, 0 or LR_CREATEDIBSECTION) and LoadBitmapW give a DIB
// section of the resource's bit count with its colour table.
VELWIN_API HBITMAP WINAPI LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName);

namespace velwin::icon {
// The size of an icon (false for a handle that is none).
VELWIN_EXPORT bool IconSize(HICON icon, int* width, int* height);
}  // namespace velwin::icon
