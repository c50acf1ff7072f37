#pragma once
// The texts of a PC-fax cover page: a fixed layout of captions and filled
// in texts (the destination, the sender's entries of the cover sheet and
// the job's two common texts), turned into positioned text items.
#include <cstdint>
#include <string>
#include <vector>

#include "module/job/fax/fax_destination.h"
#include "velwin/win_types.h"

inline constexpr int kFaxCoverMaxItems = 40;
inline constexpr int kFaxCoverItemChars = 128;

struct FaxCoverTextItem {
  int16_t x = 0;     // 0.1 mm from the left
  int16_t y = 0;     // 0.1 mm from the top
  int16_t size = 0;  // 0.1 point
  uint16_t style = 0;
  WCHAR text[kFaxCoverItemChars + 1] = {};
};
static_assert(sizeof(FaxCoverTextItem) == 266);

// One row of the built-in layout tables (lengths in 0.1 mm, sizes in
// 0.1 point). Kind 11 ends a table.
struct FaxCoverItemDescriptor {
  uint16_t kind;
  uint16_t captionId;
  uint16_t style;
  uint16_t rightAlign;  // 1: x is the right end of the text
  uint16_t baseline;    // 2: y moves up by 0.86 of the size
  uint16_t size;
  uint16_t x;
  uint16_t y;
  uint16_t charsPerLine;
  uint16_t lines;
  uint16_t linePitch;
};

// The cover-sheet settings the page shows.
struct FaxCoverFields {
  uint16_t variant = 0;           // setting 1804: table variant 1 when not 0
  WCHAR text1805[5] = {};
  uint16_t multiDestination = 0;  // setting 379 with two or more destinations
  WCHAR text1806[29] = {};
  uint16_t choice1807 = 0;
  uint16_t choice1808 = 0;
  uint16_t dialPrefixSwitch = 0;  // setting 1809
  WCHAR text1820[41] = {};
  WCHAR text1821[209] = {};
  WCHAR text1822[31] = {};
  WCHAR text1823[31] = {};
};

// The four tables (A to D) of a variant, rows ended by kind 11.
const FaxCoverItemDescriptor* FaxCoverTable(int variant, int table);

// Cuts a text into at most maxLines lines of at most charsPerLine bytes in
// the ANSI code page (CR LF ends a line; a double-byte character stays
// whole). false when the text cannot be converted.
bool SplitCoverText(std::u16string_view text, int charsPerLine, int maxLines, std::vector<std::u16string>* lines);

// Adds the lines of one text at its row's place. The count never passes
// kFaxCoverMaxItems.
void PlaceFaxCoverText(const FaxCoverItemDescriptor& row, std::u16string_view text, FaxCoverTextItem* items,
                       int* count);

// The items of one destination's cover page, captions from the string
// library `strings` (none: no captions). The array comes from GlobalAlloc
// (kFaxCoverMaxItems items, zero-filled); the caller frees it. 1, or 0
// when it cannot be allocated.
int MakeFaxCoverTextItemsFrom(HMODULE strings, const FaxDestinationRecord& destination, const FaxCoverFields& fields,
                              const WCHAR* prefix5141, const WCHAR* prefix5143, FaxCoverTextItem** items, int* count);
// The same with the module's string resource library.
int MakeFaxCoverTextItems(const FaxDestinationRecord& destination, const FaxCoverFields& fields,
                          const WCHAR* prefix5141, const WCHAR* prefix5143, FaxCoverTextItem** items, int* count);

// The text in the ANSI code page; false when it cannot be converted.
bool CoverTextToAnsi(std::u16string_view text, std::string* out);

// Conversions in the ANSI code page into zero-terminated GlobalAlloc
// blocks (*length without the terminator): 1, or 0 with nothing left
// allocated.
int ToAnsiText(const WCHAR* text, char** out, int* length);
int ToWideText(const char* text, WCHAR** out, int* length);
