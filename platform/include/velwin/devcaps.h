#pragma once
// DeviceCapabilities: the capability indexes and the answer values an
// application and a core driver's plug-in exchange.
#include "velwin/win_types.h"

#define DC_FIELDS 1
#define DC_PAPERS 2
#define DC_PAPERSIZE 3
#define DC_MINEXTENT 4
#define DC_MAXEXTENT 5
#define DC_BINS 6
#define DC_DUPLEX 7
#define DC_SIZE 8
#define DC_EXTRA 9
#define DC_VERSION 10
#define DC_DRIVER 11
#define DC_BINNAMES 12
#define DC_ENUMRESOLUTIONS 13
#define DC_FILEDEPENDENCIES 14
#define DC_TRUETYPE 15
#define DC_PAPERNAMES 16
#define DC_ORIENTATION 17
#define DC_COPIES 18
#define DC_BINADJUST 19
#define DC_EMF_COMPLIANT 20
#define DC_DATATYPE_PRODUCED 21
#define DC_COLLATE 22
#define DC_MANUFACTURER 23
#define DC_MODEL 24
#define DC_PERSONALITY 25
#define DC_PRINTRATE 26
#define DC_PRINTRATEUNIT 27
#define DC_PRINTERMEM 28
#define DC_MEDIAREADY 29
#define DC_STAPLE 30
#define DC_PRINTRATEPPM 31
#define DC_COLORDEVICE 32
#define DC_NUP 33
#define DC_MEDIATYPENAMES 34
#define DC_MEDIATYPES 35

// DC_TRUETYPE bits.
#define DCTT_BITMAP 0x00000001
#define DCTT_DOWNLOAD 0x00000002
#define DCTT_SUBDEV 0x00000004
#define DCTT_DOWNLOAD_OUTLINE 0x00000008

// Characters of one DC_PAPERNAMES / DC_BINNAMES element, the null included.
inline constexpr int kPaperNameChars = 64;
inline constexpr int kBinNameChars = 24;

// What DeviceCapabilities answers for an error.
inline constexpr DWORD kDevCapsError = 0xFFFFFFFFu;

// Characters of one DC_PERSONALITY element, the null included.
inline constexpr int kPersonalityChars = 32;

struct DEVMODEW;
// DeviceCapabilities as an application calls it on a printer by name: the
// printer's UI core answers, its plug-in first (the port is not looked at).
// DC_PERSONALITY: the PostScript core answers "PostScript". -1 for a printer
// that does not open or a capability nobody answers.
VELWIN_API int WINAPI DeviceCapabilitiesW(LPCWSTR pDevice, LPCWSTR pPort, WORD fwCapability, LPWSTR pOutput,
                                          const DEVMODEW* pDevMode);
