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
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
#define DT_RASPRINTER 2

// The device context of a window's client area; null for the whole screen.
// An invalid window gives null (ERROR_INVALID_WINDOW_HANDLE).
VELWIN_API HDC WINAPI GetDC(HWND hWnd);
// 1 when the device context was released, 0 for one GetDC did not give for
// that window.
VELWIN_API int WINAPI ReleaseDC(HWND hWnd, HDC hDC);
// The capability at the index; 0 for an unknown device context or index.
// A printer's device context answers from the capabilities its driver gave
// when it was enabled.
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
#define GetRValue(rgb) (static_cast<BYTE>(rgb))
#define GetGValue(rgb) (static_cast<BYTE>(static_cast<WORD>(rgb) >> 8))
#define GetBValue(rgb) (static_cast<BYTE>((rgb) >> 16))

// lpszDriver "DISPLAY" (any case) with the other arguments null: the
// display's context. Otherwise lpszDevice names a printer (lpszDriver null
// or "WINSPOOL"), converted through the ANSI code page and opened as
// CreateDCW opens it; an ANSI DEVMODE is not taken (ERROR_NOT_SUPPORTED).
VELWIN_API HDC WINAPI CreateDCA(LPCSTR lpszDriver, LPCSTR lpszDevice, LPCSTR lpszOutput, const void* lpInitData);
// A memory device context (a 1 x 1 monochrome bitmap and the system font
// selected); hdc null means the screen.
VELWIN_API HDC WINAPI CreateCompatibleDC(HDC hdc);
// For CreateDCA, CreateDCW and CreateCompatibleDC contexts only. A
// printer's device context with a document still open aborts the document.
VELWIN_API BOOL WINAPI DeleteDC(HDC hdc);
// The previous mode; 0 for an unknown device context or a mode other than
// MM_TEXT (ERROR_INVALID_PARAMETER).
VELWIN_API int WINAPI SetMapMode(HDC hdc, int iMode);
// Contexts keep text at the top left of its point, and their window and
// viewport origins at (0, 0): setting those answers the previous value (0
// or (0, 0)); asking for anything else fails with ERROR_NOT_SUPPORTED.
VELWIN_API UINT WINAPI SetTextAlign(HDC hdc, UINT align);
VELWIN_API BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
VELWIN_API BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
VELWIN_API BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT lppt);
VELWIN_API BOOL WINAPI GetWindowOrgEx(HDC hdc, LPPOINT lppt);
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
#pragma pack(push, 8)
struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};
#pragma pack(pop)
static_assert(sizeof(void*) != 8 || sizeof(BITMAP) == 32);

// A font's LOGFONTW or a bitmap's BITMAP (at most c bytes; a null pv
// answers the size; bmBits is null: the bits are the layer's); other kinds
// of object answer 0 with ERROR_NOT_SUPPORTED.
VELWIN_API int WINAPI GetObjectW(HANDLE h, int c, LPVOID pv);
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
// 1, 4, 8, 16, 24 and 32 bits per pixel, BI_RGB or BI_BITFIELDS (16 and 32
// bits), any header length LoadImageW takes (velwin/image.h), rows either
// way, DIB_RGB_COLORS; the bits start cleared and keep the caller's form.
// Anything else (run-length coding among it) fails with
// ERROR_INVALID_PARAMETER. hSection must be null.
// Device-dependent bitmaps: of 1 bit (black and white) or 32 bits, rows of
// lpBits aligned to 16 bits; a size of 0 gives the 1 x 1 monochrome bitmap.
// A compatible bitmap has 32 bits for a window or screen context, and for
// a memory context the kind of its selected bitmap (1 bit for the first
// one); printer contexts answer ERROR_NOT_SUPPORTED. A 1-bit one blitted
// onto colour takes the target's text colour for 0 and background colour
// for 1; colour blitted onto 1 bit gives 1 where the source context's
// background colour is.
VELWIN_API HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits);
VELWIN_API HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy);
VELWIN_API HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits,
                                           HANDLE hSection, DWORD offset);
// Draws into the bitmap selected into a memory device context; turned by
// the font's escapement. A one-bit bitmap takes the palette entry nearest
// the text colour. The display context has no surface: FALSE.
VELWIN_API BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c);
VELWIN_API BOOL WINAPI TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c);
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004
#define ETO_GLYPH_INDEX 0x0010
// Drawn only on a printer's context, whose driver takes the text.
VELWIN_API BOOL WINAPI ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString, UINT c,
                                   const INT* lpDx);

// ---- Printer device contexts (platform/gdi/printer/printer_dc.cpp) ----
// A printer's device context runs its driver: the Unidrv core stand-in
// loads the rendering plug-in the driver's files name and enables a device
// for the DEVMODE (null: the printer's stored one, else the defaults). Its
// document calls make a spooler job on the printer and pass the driver its
// id; its drawing calls reach the plug-in as display-driver calls.
#define SP_ERROR (-1)
#define QUERYESCSUPPORT 8
#define SETCOPYCOUNT 17
#define PASSTHROUGH 19

#pragma pack(push, 8)
struct DOCINFOW {
  int cbSize;
  LPCWSTR lpszDocName;
  LPCWSTR lpszOutput;
  LPCWSTR lpszDatatype;
  DWORD fwType;
};
#pragma pack(pop)
static_assert(sizeof(DOCINFOW) == 40);

// lpszDriver "DISPLAY" with no device: the display's context, as CreateDCA.
// Otherwise lpszDevice names a printer (lpszDriver null or "WINSPOOL"); the
// DEVMODE is read up to its dmSize + dmDriverExtra. Null with the last
// error of the failing step.
VELWIN_API HDC WINAPI CreateDCW(LPCWSTR lpszDriver, LPCWSTR lpszDevice, LPCWSTR lpszOutput, const DEVMODEW* lpInitData);
// A new device for the DEVMODE, the running job carried over by the
// driver's ResetPDEV; refused inside a page. The device context, or null
// (the old device stays).
VELWIN_API HDC WINAPI ResetDCW(HDC hdc, const DEVMODEW* lpInitData);
// The job id (above 0), or SP_ERROR: the job is removed when the driver
// refuses the document.
VELWIN_API int WINAPI StartDocW(HDC hdc, const DOCINFOW* lpdi);
VELWIN_API int WINAPI StartPage(HDC hdc);
VELWIN_API int WINAPI EndPage(HDC hdc);
// A document the driver fails to end is removed from the spooler (SP_ERROR).
VELWIN_API int WINAPI EndDoc(HDC hdc);
// The driver is told (ED_ABORTDOC) and the job removed.
VELWIN_API int WINAPI AbortDoc(HDC hdc);
// The driver's DrvEscape answer: above 0 done, 0 not supported, below 0 an
// error (-1 for negative sizes or a missing buffer).
VELWIN_API int WINAPI ExtEscape(HDC hdc, int iEscape, int cjInput, LPCSTR lpInData, int cjOutput, LPSTR lpOutData);

// ---- Drawing on a printer's device context (platform/gdi/printer/printer_draw.cpp,
// printer_state.cpp) ----
// Coordinates are device pixels from the printable area's top left
// (MM_TEXT). Each call becomes the display-driver call of the driver's
// device: paths go to DrvFillPath, DrvStrokePath or DrvStrokeAndFillPath,
// blits to DrvBitBlt, DrvCopyBits, DrvStretchBlt or DrvStretchBltROP, with
// the clip, brush, line attributes and colour translation they need; a call
// the driver does not hook goes to the engine's fallback. Other device
// contexts do not draw these (FALSE, ERROR_NOT_SUPPORTED).
VEL_DECLARE_HANDLE(HPEN);
VEL_DECLARE_HANDLE(HRGN);

#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define PS_USERSTYLE 7
#define PS_ALTERNATE 8
#define PS_STYLE_MASK 0x0000000F
#define PS_ENDCAP_ROUND 0x00000000
#define PS_ENDCAP_SQUARE 0x00000100
#define PS_ENDCAP_FLAT 0x00000200
#define PS_ENDCAP_MASK 0x00000F00
#define PS_JOIN_ROUND 0x00000000
#define PS_JOIN_BEVEL 0x00001000
#define PS_JOIN_MITER 0x00002000
#define PS_JOIN_MASK 0x0000F000
#define PS_COSMETIC 0x00000000
#define PS_GEOMETRIC 0x00010000
#define PS_TYPE_MASK 0x000F0000

#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3

#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

#define ALTERNATE 1
#define WINDING 2

#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5
#define RGN_ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3

#define SRCCOPY 0x00CC0020u
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define NOTSRCCOPY 0x00330008u
#define MERGECOPY 0x00C000CAu
#define MERGEPAINT 0x00BB0226u
#define SRCERASE 0x00440328u
#define NOTSRCERASE 0x001100A6u
#define PATCOPY 0x00F00021u
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u

#define DIB_PAL_COLORS 1

#pragma pack(push, 8)
struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  ULONG_PTR lbHatch;
};
#pragma pack(pop)
static_assert(sizeof(LOGBRUSH) == 16);

// PS_NULL, the styles PS_SOLID..PS_DASHDOTDOT and PS_INSIDEFRAME; width 0
// is one pixel.
VELWIN_API HPEN WINAPI CreatePen(int iStyle, int cWidth, COLORREF color);
// Cosmetic pens one pixel wide with a solid brush; geometric pens with a
// solid brush, their end cap and join, and PS_USERSTYLE dashes (at most 16).
VELWIN_API HPEN WINAPI ExtCreatePen(DWORD iPenStyle, DWORD cWidth, const LOGBRUSH* plbrush, DWORD cStyle,
                                    const DWORD* pstyle);
VELWIN_API HBRUSH WINAPI CreateSolidBrush(COLORREF color);
VELWIN_API HBRUSH WINAPI CreateHatchBrush(int iHatch, COLORREF color);
// A copy of a device-independent bitmap (CreateDIBSection).
VELWIN_API HBRUSH WINAPI CreatePatternBrush(HBITMAP hbm);
VELWIN_API HRGN WINAPI CreateRectRgn(int x1, int y1, int x2, int y2);

// Memory and window contexts only copy the pen (R2_COPYPEN); another mode
// fails there with ERROR_NOT_SUPPORTED.
VELWIN_API int WINAPI SetROP2(HDC hdc, int rop2);
VELWIN_API int WINAPI SetPolyFillMode(HDC hdc, int mode);
// The colour between a hatch brush's lines.
VELWIN_API COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color);

VELWIN_API BOOL WINAPI BeginPath(HDC hdc);
VELWIN_API BOOL WINAPI EndPath(HDC hdc);
VELWIN_API BOOL WINAPI CloseFigure(HDC hdc);
VELWIN_API BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT lppt);
// Inside a path bracket these add to the path; outside they draw at once
// with the selected pen (and brush for closed shapes).
VELWIN_API BOOL WINAPI LineTo(HDC hdc, int x, int y);
VELWIN_API BOOL WINAPI PolyBezierTo(HDC hdc, const POINT* apt, DWORD cpt);
VELWIN_API BOOL WINAPI Polygon(HDC hdc, const POINT* apt, int cpt);
VELWIN_API BOOL WINAPI Polyline(HDC hdc, const POINT* apt, int cpt);
VELWIN_API BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom);
VELWIN_API BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom);
// The closed path (after EndPath), which is used up.
VELWIN_API BOOL WINAPI FillPath(HDC hdc);
VELWIN_API BOOL WINAPI StrokePath(HDC hdc);
VELWIN_API BOOL WINAPI StrokeAndFillPath(HDC hdc);

// Region results: RGN_ERROR, NULLREGION, SIMPLEREGION or COMPLEXREGION.
VELWIN_API int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
// A copy of the region; null removes the clip. Memory and window contexts
// have no clip region: null answers NULLREGION, a region fails with
// ERROR_NOT_SUPPORTED.
VELWIN_API int WINAPI SelectClipRgn(HDC hdc, HRGN hrgn);
// Combines the closed path, filled by the fill mode, with the clip; the path is used up.
VELWIN_API BOOL WINAPI SelectClipPath(HDC hdc, int mode);
// The saved state's level (from 1), 0 on failure. Memory and window
// contexts save their selections, text and background colours.
VELWIN_API int WINAPI SaveDC(HDC hdc);
// A level from 1, or a negative count back from the current one.
VELWIN_API BOOL WINAPI RestoreDC(HDC hdc, int nSavedDC);

VELWIN_API BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
// The source is a memory device context with a bitmap selected, or null
// for raster operations without a source.
VELWIN_API BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
// Onto window contexts only (from a memory or window context), each target
// pixel taking the source pixel it falls on; negative sizes (mirroring)
// and other targets answer ERROR_NOT_SUPPORTED.
VELWIN_API BOOL WINAPI StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
                                  int ySrc, int wSrc, int hSrc, DWORD rop);
// 1, 4, 8, 24 and 32 bits a pixel, BI_RGB, DIB_RGB_COLORS; the scan lines
// drawn, 0 on failure. Same sizes and SRCCOPY: DrvCopyBits; other sizes:
// DrvStretchBlt (SRCCOPY) or DrvStretchBltROP.
VELWIN_API int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc,
                                    int SrcWidth, int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi,
                                    UINT iUsage, DWORD rop);
// The source rectangle onto the parallelogram of the three points (upper
// left, upper right, lower left), through the engine's EngPlgBlt.
VELWIN_API BOOL WINAPI PlgBlt(HDC hdcDest, const POINT* lpPoint, HDC hdcSrc, int xSrc, int ySrc, int width,
                              int height, HBITMAP hbmMask, int xMask, int yMask);

#define AC_SRC_OVER 0x00
#define AC_SRC_ALPHA 0x01
struct BLENDFUNCTION {
  BYTE BlendOp;
  BYTE BlendFlags;
  BYTE SourceConstantAlpha;
  BYTE AlphaFormat;
};
using PBLENDFUNCTION = BLENDFUNCTION*;
// The source rectangle of a memory context's bitmap into the destination
// rectangle (stretched), leaving out the source pixels of the colour
// crTransparent: DrvTransparentBlt, or the engine's EngTransparentBlt.
// Sizes must be positive and the source rectangle inside the bitmap.
VELWIN_API BOOL WINAPI TransparentBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
                                      int ySrc, int wSrc, int hSrc, UINT crTransparent);
// The source rectangle blended over the destination rectangle (stretched)
// by the constant alpha and, with AC_SRC_ALPHA, the 32-bit source's own
// premultiplied alpha: DrvAlphaBlend, or the engine's EngAlphaBlend.
VELWIN_API BOOL WINAPI AlphaBlend(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
                                  int ySrc, int wSrc, int hSrc, BLENDFUNCTION blend);
// Onto a printer's context: the source where the 1-bit mask holds 1 by the
// foreground code and where it holds 0 by the background code of
// MAKEROP4(fore, back), through DrvBitBlt (or the engine's EngBitBlt) with
// the mask. Without a mask, BitBlt with the foreground code.
VELWIN_API BOOL WINAPI MaskBlt(HDC hdcDest, int xDest, int yDest, int width, int height, HDC hdcSrc, int xSrc,
                               int ySrc, HBITMAP hbmMask, int xMask, int yMask, DWORD rop);
#ifndef MAKEROP4
#define MAKEROP4(fore, back) static_cast<DWORD>((((back) << 8) & 0xFF000000) | (fore))
#endif
