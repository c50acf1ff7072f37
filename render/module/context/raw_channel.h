#pragma once
// A further raw job on the same printer, and writes to a printer handle in
// pieces the spooler takes.
#include "velwin/win_types.h"

inline constexpr DWORD kRawWritePiece = 1000000;

// A new printer handle with a started raw document and page, or null on
// any failure (the caller's handle is never given back).
HANDLE OpenRawPrinterJob(HANDLE printer, void* unused, const WCHAR* documentName);

// Writes in pieces of at most 1,000,000 bytes; every piece, the last one
// included, must be written whole. Nonzero with *written the total, or 0
// with *written 0 (null data with a length leaves *written untouched).
BOOL WritePrinterChunked(HANDLE printer, const void* data, DWORD length, DWORD* written);
