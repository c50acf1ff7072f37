#pragma once
// Device contexts without a display: a window's (or the screen's) device
// context answers the capabilities a driver's user interface asks for. The
// screen's resolution is the machine setting "display.dpi" (default 96,
// both axes).
//
// Text: fonts (matched by Fontconfig, rendered by FreeType), their metrics,
// glyph outlines and bitmaps, and TextOut into device-independent bitmaps
// selected into memory device contexts. Structures keep their Windows (x64)
// layouts. Only MM_TEXT is supported; text is always drawn transparently
// with the reference point at the cell's top left (TA_TOP | TA_LEFT).
#include "velwin/export.h"
#include "velwin/win_types.h"

#include "velwin/devmode.h"  // LOGFONTW, LF_FACESIZE
#include "velwin/win_error.h"

// GetDeviceCaps indexes.
#define LOGPIXELSX 88
#define LOGPIXELSY 90

// The device context of a window's client area; null for the whole screen.
// An invalid window gives null (ERROR_INVALID_WINDOW_HANDLE).
VELWIN_API HDC WINAPI GetDC(HWND hWnd);
// 1 when the device context was released, 0 for one GetDC did not give for
// that window.
VELWIN_API int WINAPI ReleaseDC(HWND hWnd, HDC hDC);
// The capability at the index; 0 for an unknown device context or index.
VELWIN_API int WINAPI GetDeviceCaps(HDC hdc, int index);

// ---- Objects and device contexts ----
using HGDIOBJ = void*;
VEL_DECLARE_HANDLE(HFONT);
VEL_DECLARE_HANDLE(HBITMAP);

#define MM_TEXT 1
// Text alignment: where the reference point of a string lies.
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
#define GDI_ERROR 0xFFFFFFFFu
#define HGDI_ERROR (reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(-1)))
#define CLR_INVALID 0xFFFFFFFFu
#define RGB(r, g, b) \
  (static_cast<COLORREF>(static_cast<BYTE>(r) | (static_cast<WORD>(static_cast<BYTE>(g)) << 8) | \
                         (static_cast<DWORD>(static_cast<BYTE>(b)) << 16)))

// lpszDriver "DISPLAY" (any case); the other arguments must be null.
VELWIN_API HDC WINAPI CreateDCA(LPCSTR lpszDriver, LPCSTR lpszDevice, LPCSTR lpszOutput, const void* lpInitData);
// A memory device context (a 1 x 1 monochrome bitmap and the system font
// selected); hdc null means the screen.
VELWIN_API HDC WINAPI CreateCompatibleDC(HDC hdc);
// For CreateDCA and CreateCompatibleDC contexts only.
VELWIN_API BOOL WINAPI DeleteDC(HDC hdc);
// The previous mode; 0 for an unknown device context or a mode other than
// MM_TEXT (ERROR_INVALID_PARAMETER).
VELWIN_API int WINAPI SetMapMode(HDC hdc, int iMode);
VELWIN_API COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color);
// Fonts and bitmaps: the object it replaces; null for a bad argument.
VELWIN_API HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h);
// Fails (FALSE) for an unknown object and for one still selected into a
// device context; stock objects are never deleted (TRUE).
VELWIN_API BOOL WINAPI DeleteObject(HGDIOBJ ho);

// ---- Fonts ----
#define LF_FULLFACESIZE 64

#define FW_DONTCARE 0
#define FW_NORMAL 400
#define FW_BOLD 700

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define SHIFTJIS_CHARSET 128

#define TMPF_FIXED_PITCH 0x01  // set for variable pitch, as in Windows
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04
// Pitch (low bits) and family (high nibble) of a pitch-and-family byte.
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

#pragma pack(push, 8)

struct LOGFONTA {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  CHAR lfFaceName[LF_FACESIZE];
};

struct TEXTMETRICA {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};
struct TEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};

struct PANOSE {
  BYTE bFamilyType;
  BYTE bSerifStyle;
  BYTE bWeight;
  BYTE bProportion;
  BYTE bContrast;
  BYTE bStrokeVariation;
  BYTE bArmStyle;
  BYTE bLetterform;
  BYTE bMidline;
  BYTE bXHeight;
};

// The four name fields hold byte offsets from the structure's start to the
// names that follow it (family, face = full name, style, and in
// otmpFullName the font's unique name, as Windows gives them).
struct OUTLINETEXTMETRICA {
  UINT otmSize;
  TEXTMETRICA otmTextMetrics;
  BYTE otmFiller;
  PANOSE otmPanoseNumber;
  UINT otmfsSelection;
  UINT otmfsType;
  int otmsCharSlopeRise;
  int otmsCharSlopeRun;
  int otmItalicAngle;
  UINT otmEMSquare;
  int otmAscent;
  int otmDescent;
  UINT otmLineGap;
  UINT otmsCapEmHeight;
  UINT otmsXHeight;
  RECT otmrcFontBox;
  int otmMacAscent;
  int otmMacDescent;
  UINT otmMacLineGap;
  UINT otmusMinimumPPEM;
  POINT otmptSubscriptSize;
  POINT otmptSubscriptOffset;
  POINT otmptSuperscriptSize;
  POINT otmptSuperscriptOffset;
  UINT otmsStrikeoutSize;
  int otmsStrikeoutPosition;
  int otmsUnderscoreSize;
  int otmsUnderscorePosition;
  char* otmpFamilyName;
  char* otmpFaceName;
  char* otmpStyleName;
  char* otmpFullName;
};
struct OUTLINETEXTMETRICW {
  UINT otmSize;
  TEXTMETRICW otmTextMetrics;
  BYTE otmFiller;
  PANOSE otmPanoseNumber;
  UINT otmfsSelection;
  UINT otmfsType;
  int otmsCharSlopeRise;
  int otmsCharSlopeRun;
  int otmItalicAngle;
  UINT otmEMSquare;
  int otmAscent;
  int otmDescent;
  UINT otmLineGap;
  UINT otmsCapEmHeight;
  UINT otmsXHeight;
  RECT otmrcFontBox;
  int otmMacAscent;
  int otmMacDescent;
  UINT otmMacLineGap;
  UINT otmusMinimumPPEM;
  POINT otmptSubscriptSize;
  POINT otmptSubscriptOffset;
  POINT otmptSuperscriptSize;
  POINT otmptSuperscriptOffset;
  UINT otmsStrikeoutSize;
  int otmsStrikeoutPosition;
  int otmsUnderscoreSize;
  int otmsUnderscorePosition;
  char* otmpFamilyName;
  char* otmpFaceName;
  char* otmpStyleName;
  char* otmpFullName;
};

// ---- Font enumeration ----
#define RASTER_FONTTYPE 0x0001u
#define DEVICE_FONTTYPE 0x0002u
#define TRUETYPE_FONTTYPE 0x0004u

#define NTM_ITALIC 0x00000001u
#define NTM_BOLD 0x00000020u
#define NTM_REGULAR 0x00000040u
#define NTM_PS_OPENTYPE 0x00020000u
#define NTM_TT_OPENTYPE 0x00040000u

struct ENUMLOGFONTW {
  LOGFONTW elfLogFont;
  WCHAR elfFullName[LF_FULLFACESIZE];
  WCHAR elfStyle[LF_FACESIZE];
};
struct NEWTEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
  DWORD ntmFlags;
  UINT ntmSizeEM;
  UINT ntmCellHeight;
  UINT ntmAvgWidth;
};
// Code-page (fsCsb) and Unicode-range (fsUsb) bits of a font.
struct FONTSIGNATURE {
  DWORD fsUsb[4];
  DWORD fsCsb[2];
};
struct NEWTEXTMETRICEXW {
  NEWTEXTMETRICW ntmTm;
  FONTSIGNATURE ntmFontSig;
};
struct CHARSETINFO {
  UINT ciCharset;
  UINT ciACP;
  FONTSIGNATURE fs;
};
using LPCHARSETINFO = CHARSETINFO*;

// ---- Glyph outlines ----
struct FIXED {
  WORD fract;
  short value;
};
struct MAT2 {
  FIXED eM11;
  FIXED eM12;
  FIXED eM21;
  FIXED eM22;
};
struct GLYPHMETRICS {
  UINT gmBlackBoxX;
  UINT gmBlackBoxY;
  POINT gmptGlyphOrigin;
  short gmCellIncX;
  short gmCellIncY;
};
struct POINTFX {
  FIXED x;
  FIXED y;
};
struct TTPOLYGONHEADER {
  DWORD cb;  // bytes of the header and its curves
  DWORD dwType;
  POINTFX pfxStart;
};
struct TTPOLYCURVE {
  WORD wType;
  WORD cpfx;
  POINTFX apfx[1];
};

// ---- Device-independent bitmaps ----
#define BI_RGB 0
#define DIB_RGB_COLORS 0

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

#pragma pack(pop)

// Windows x64 sizes.
static_assert(sizeof(LOGFONTA) == 60 && sizeof(LOGFONTW) == 92);
static_assert(sizeof(TEXTMETRICA) == 56 && sizeof(TEXTMETRICW) == 60);
static_assert(sizeof(PANOSE) == 10);
static_assert(sizeof(OUTLINETEXTMETRICA) == 232 && sizeof(OUTLINETEXTMETRICW) == 232);
static_assert(sizeof(FIXED) == 4 && sizeof(MAT2) == 16 && sizeof(POINTFX) == 8);
static_assert(sizeof(GLYPHMETRICS) == 20 && sizeof(TTPOLYGONHEADER) == 16 && sizeof(TTPOLYCURVE) == 12);
static_assert(sizeof(ENUMLOGFONTW) == 284 && offsetof(ENUMLOGFONTW, elfStyle) == 220);
static_assert(sizeof(NEWTEXTMETRICW) == 76 && offsetof(NEWTEXTMETRICW, ntmFlags) == 60);
static_assert(sizeof(FONTSIGNATURE) == 24 && sizeof(NEWTEXTMETRICEXW) == 100 && sizeof(CHARSETINFO) == 32);
static_assert(sizeof(BITMAPINFOHEADER) == 40 && sizeof(RGBQUAD) == 4 && sizeof(BITMAPINFO) == 44);

#define GGO_METRICS 0
#define GGO_BITMAP 1
#define GGO_NATIVE 2
#define GGO_GLYPH_INDEX 0x0080
#define GGO_UNHINTED 0x0100
#define TT_POLYGON_TYPE 24
#define TT_PRIM_LINE 1
#define TT_PRIM_QSPLINE 2
#define TT_PRIM_CSPLINE 3

// The face name is cut to 31 characters plus the terminator when it fills
// the field without one. Null for a null argument.
VELWIN_API HFONT WINAPI CreateFontIndirectA(const LOGFONTA* lplf);
VELWIN_API HFONT WINAPI CreateFontIndirectW(const LOGFONTW* lplf);
// The installed scalable fonts (Fontconfig's), grouped into families by
// their Windows family name: with no family name one call per family (its
// regular face first), else one per face of that family; a family of fonts
// covering Japanese also as its vertical "@" family. The callback gets an
// ENUMLOGFONTW, a NEWTEXTMETRICEXW (metrics at a cell height of 16 pixels)
// and the font type: TRUETYPE_FONTTYPE for TrueType outlines, 0 for
// PostScript outlines (NTM_PS_OPENTYPE). A callback answering 0 stops the
// enumeration. The callback's last answer, 1 when it was never called; 0
// with ERROR_INVALID_HANDLE for an unknown device context.
using FONTENUMPROCW = int(CALLBACK*)(const LOGFONTW* lpelfe, const TEXTMETRICW* lpntme, DWORD FontType,
                                     LPARAM lParam);
VELWIN_API int WINAPI EnumFontFamiliesW(HDC hdc, LPCWSTR lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam);

#define TCI_SRCCHARSET 1u
#define TCI_SRCCODEPAGE 2u
#define TCI_SRCFONTSIG 3u
// The character set, code page and code-page bit of a character set
// (TCI_SRCCHARSET: lpSrc is the value itself), a code page
// (TCI_SRCCODEPAGE: the same) or the lowest code-page bit of fsCsb
// (TCI_SRCFONTSIG: lpSrc points at fsCsb[2]). fs.fsUsb stays 0. FALSE for
// one Windows does not list (DEFAULT_CHARSET, OEM_CHARSET, ...) or another
// flag.
VELWIN_API BOOL WINAPI TranslateCharsetInfo(DWORD* lpSrc, LPCHARSETINFO lpCs, DWORD dwFlags);
VELWIN_API BOOL WINAPI GetTextMetricsA(HDC hdc, TEXTMETRICA* lptm);
VELWIN_API BOOL WINAPI GetTextMetricsW(HDC hdc, TEXTMETRICW* lptm);
// With lpotm null: the bytes needed (structure and names). Otherwise copies
// at most cbData bytes and answers the bytes copied; 0 on failure.
VELWIN_API UINT WINAPI GetOutlineTextMetricsA(HDC hdc, UINT cbData, OUTLINETEXTMETRICA* lpotm);
VELWIN_API UINT WINAPI GetOutlineTextMetricsW(HDC hdc, UINT cbData, OUTLINETEXTMETRICW* lpotm);
// The A calls read their bytes in the code page of the selected font's
// character set (932 for SHIFTJIS_CHARSET, 1252 for ANSI_CHARSET).
VELWIN_API BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, SIZE* lpsz);
VELWIN_API BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, SIZE* lpsz);
// GGO_METRICS, GGO_BITMAP (rows aligned to 32 bits, top row first) and
// GGO_NATIVE (polygon headers and curves, 16.16 fixed point, y up), each
// optionally with GGO_GLYPH_INDEX and GGO_UNHINTED. With no buffer: the
// bytes needed. A buffer too small, a missing matrix or another format:
// GDI_ERROR. For the A call a double-byte character is lead * 256 + trail.
VELWIN_API DWORD WINAPI GetGlyphOutlineA(HDC hdc, UINT uChar, UINT fuFormat, GLYPHMETRICS* lpgm, DWORD cjBuffer,
                                         void* pvBuffer, const MAT2* lpmat2);
VELWIN_API DWORD WINAPI GetGlyphOutlineW(HDC hdc, UINT uChar, UINT fuFormat, GLYPHMETRICS* lpgm, DWORD cjBuffer,
                                         void* pvBuffer, const MAT2* lpmat2);
// 1 and 24 bits per pixel, BI_RGB, DIB_RGB_COLORS; the bits start cleared.
// hSection must be null.
VELWIN_API HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits,
                                           HANDLE hSection, DWORD offset);
// Draws into the bitmap selected into a memory device context; turned by
// the font's escapement. A one-bit bitmap takes the palette entry nearest
// the text colour. The display context has no surface: FALSE.
VELWIN_API BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c);
VELWIN_API BOOL WINAPI TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c);
