#pragma once
// Fonts downloaded into the printer during a page: the list of the page's
// fonts (most recently used first), each font's header sent once,
// character codes given to glyphs in order of first use, each glyph sent
// once, and every font removed when the page ends. TrueType fonts carry
// the engine's outlines; bitmap fonts the engine's glyph bitmaps.
#include <array>
#include <cstdint>
#include <vector>

#include "pclxl/download/truetype_tables.h"
#include "velwin/winddi.h"

struct XlDevData;

inline constexpr BYTE kDownloadTrueType = 1;
inline constexpr BYTE kDownloadBitmap = 2;
inline constexpr uint16_t kFixedCodeTable = 1024;
inline constexpr size_t kDownloadNameCapacity = 95;  // with the terminator
// Character code of the components that follow a composite glyph.
inline constexpr uint16_t kComponentCharCode = 0xFFFF;

struct DownloadedFont {
  DownloadedFont* next = nullptr;
  std::array<char, kDownloadNameCapacity> name{};
  BYTE kind = 0;
  uint16_t characterCount = 0;  // also the next free character code
  std::array<uint16_t, kFixedCodeTable> fixedTable{};
  int32_t large = 0;  // 1: the separate table holds the glyphs
  uint16_t capacity = kFixedCodeTable;
  std::vector<uint16_t> separateTable;
  // The header went out without "hhea"/"hmtx": glyphs carry class 1 metrics.
  bool glyphMetrics = false;
};

// Makes sure the named font is in the list and its header has been sent.
// The font is made again when its code table cannot take the run. 0 or -1.
int EnsureFontHeader(XlDevData* dev, FONTOBJ* fo, STROBJ* so, ULONG runLength, BYTE kind, const char* fontName,
                     uint16_t symbolSet, const TrueTypeTableList* tables);

// Sends the run's glyphs the font lacks and replaces each glyph identifier
// in `codes` by its character code. 0 or -1 (nothing is sent for a glyph
// that cannot be read or does not fit its size field).
int DownloadGlyphs(XlDevData* dev, FONTOBJ* fo, STROBJ* so, ULONG count, const GLYPHPOS* positions, BYTE kind,
                   uint16_t* codes, const char* fontName, const TrueTypeTableList* tables);

// The font file's tables through FONTOBJ_pvTrueTypeFontFile. 0, or -1 when
// the file or a required table is missing or damaged.
int ReadTrueTypeTables(XlDevData* dev, FONTOBJ* fo, const WCHAR* faceName, TrueTypeTableList* tables);

// 1 when every glyph of the run (and every component of its composite
// glyphs) can be read and fits its character size field, so the run can
// go out as TrueType; 0 when it must go out as bitmaps.
int CanDownloadTrueTypeRun(XlDevData* dev, const TrueTypeTableList* tables, ULONG count, const uint16_t* glyphs);

// Finds the font and moves it to the head, or creates it at the head. 0 or -1.
int FindDownloadedFont(XlDevData* dev, BYTE kind, int32_t large, uint16_t capacity, const char* name,
                       int* created);

// The character code of the glyph in the named font; a new glyph takes the
// next code. 0, or -1 when the font is not in the list or its table is full.
int AssignCharacterCode(uint16_t glyph, uint16_t* code, const char* name, int* found, DownloadedFont* list);

// Unlinks and frees the font and sends RemoveFont. 0 or -1 (-1 also when
// the font is not in the list).
int RemoveDownloadedFont(XlDevData* dev, const char* name);

// Removes every font, the oldest first; when there was any, resets the font
// state of the graphics-state cache. 0 or -1 (the list is emptied either way).
int RemoveAllDownloadedFonts(XlDevData* dev);

// The head of the device context's list.
DownloadedFont* DownloadedFontList(XlDevData* dev);
