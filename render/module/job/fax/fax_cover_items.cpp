/*
 * Turns one fax destination and the cover-sheet fields into a flat array of positioned texts.
 * MakeFaxCoverTextItemsFrom walks the four tables of the chosen variant in order; RowText gives
 * each row its text, and an empty text leaves the row out. PlaceFaxCoverText then splits, sizes
 * and aligns the text and appends its lines, with one running item count carried from row to row.
 * Widths are counted in bytes of the ANSI code page, not in UTF-16 units, so a double-byte
 * character weighs twice as much as a single-byte one.
 */
#include "module/job/fax/fax_cover_items.h"

#include <algorithm>
#include <cstring>

#include "module/entry/module_services.h"
#include "velwin/memory.h"
#include "velwin/resource.h"
#include "velwin/text.h"

namespace {

constexpr uint16_t kEnd = 11;
constexpr int kCaptionChars = 49;

// Kinds of the rows.
enum : uint16_t {
  kText1805 = 0,
  kCaption = 1,
  kMainText = 2,   // B: the destination or text 1806; C: text 1820
  kChoice1807 = 3,
  kLongText = 4,   // B: the second destination text; C: text 1821
  kChoice1808 = 5,
  kText1822 = 6,
  kNumberCaption = 7,
  kNumberText = 8,  // B: the fax number; C: text 1823
  kHeaderText1 = 9,
  kHeaderText2 = 10,
};

// Fills in what the built-in rows share: style 1 and baseline 0. The third argument is the
// right-alignment flag, not the style, although the descriptor stores the style first.
constexpr FaxCoverItemDescriptor Row(uint16_t kind, uint16_t id, uint16_t right, uint16_t size, uint16_t x,
                                     uint16_t y, uint16_t chars = 0, uint16_t lines = 0, uint16_t pitch = 0) {
  return FaxCoverItemDescriptor{kind, id, 1, right, 0, size, x, y, chars, lines, pitch};
}
// The walk over a table stops only at this kind, so a table without this row would be read past
// its end.
constexpr FaxCoverItemDescriptor kEndRow{kEnd, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

constexpr FaxCoverItemDescriptor kA0[] = {Row(kCaption, 1774, 1, 100, 1750, 518), Row(kText1805, 0, 1, 100, 1397, 518),
                                          kEndRow};
constexpr FaxCoverItemDescriptor kA1[] = {Row(kCaption, 1775, 1, 100, 1750, 518), Row(kText1805, 0, 1, 100, 1715, 518),
                                          kEndRow};
// The long text may take two lines, at 762 and 762 + 40 = 802, which stays above the number row at
// 864.
constexpr FaxCoverItemDescriptor kB0[] = {
    Row(kCaption, 1776, 0, 110, 350, 680),        Row(kMainText, 0, 0, 145, 680, 669, 40, 1),
    Row(kChoice1807, 0, 0, 120, 1708, 676),       Row(kLongText, 0, 0, 90, 680, 762, 40, 2, 40),
    Row(kChoice1808, 0, 1, 90, 1750, 762),        Row(kNumberCaption, 1778, 0, 90, 350, 870),
    Row(kNumberText, 0, 0, 120, 680, 864, 100, 1), kEndRow};
constexpr FaxCoverItemDescriptor kB1[] = {
    Row(kCaption, 1777, 0, 110, 350, 680),        Row(kMainText, 0, 0, 145, 680, 669, 40, 1),
    Row(kLongText, 0, 0, 90, 680, 762, 40, 2, 40), Row(kNumberCaption, 1779, 0, 90, 350, 870),
    Row(kNumberText, 0, 0, 120, 680, 864, 100, 1), kEndRow};
// Five lines of long text run from 1101 to 1101 + 4 * 40 = 1261, short of the next row at 1323.
constexpr FaxCoverItemDescriptor kC0[] = {
    Row(kCaption, 1780, 0, 110, 350, 1021),         Row(kMainText, 0, 0, 145, 680, 1010, 40, 1),
    Row(kLongText, 0, 0, 90, 680, 1101, 40, 5, 40), Row(kCaption, 1782, 0, 90, 350, 1335),
    Row(kText1822, 0, 0, 140, 680, 1323, 30, 1),    Row(kCaption, 1784, 0, 90, 350, 1418),
    Row(kNumberText, 0, 0, 140, 680, 1406, 30, 1),  kEndRow};
constexpr FaxCoverItemDescriptor kC1[] = {
    Row(kCaption, 1781, 0, 110, 350, 1021),         Row(kMainText, 0, 0, 145, 680, 1010, 40, 1),
    Row(kLongText, 0, 0, 90, 680, 1101, 40, 5, 40), Row(kCaption, 1783, 0, 90, 350, 1335),
    Row(kText1822, 0, 0, 140, 680, 1323, 30, 1),    Row(kCaption, 1785, 0, 90, 350, 1418),
    Row(kNumberText, 0, 0, 140, 680, 1406, 30, 1),  kEndRow};
// The last of the sixteen text lines lands at 1744 + 15 * 49 = 2479.
constexpr FaxCoverItemDescriptor kD0[] = {
    Row(kCaption, 1786, 0, 100, 350, 1650),          Row(kHeaderText1, 0, 0, 130, 680, 1640, 40, 1),
    Row(kCaption, 1788, 0, 90, 350, 1744),           Row(kHeaderText2, 0, 0, 110, 680, 1744, 40, 16, 49),
    kEndRow};
constexpr FaxCoverItemDescriptor kD1[] = {
    Row(kCaption, 1787, 0, 100, 350, 1650),          Row(kHeaderText1, 0, 0, 130, 680, 1640, 40, 1),
    Row(kCaption, 1789, 0, 90, 350, 1744),           Row(kHeaderText2, 0, 0, 110, 680, 1744, 40, 16, 49),
    kEndRow};

// Indexed by variant, then by table A to D. Variant 0 with all its lines in use yields 40 items,
// exactly kFaxCoverMaxItems, so one more row there would push the last lines of table D out of the
// array.
constexpr const FaxCoverItemDescriptor* kTables[2][4] = {{kA0, kB0, kC0, kD0}, {kA1, kB1, kC1, kD1}};

// Stops at a zero or at the bound, whichever comes first, so a field filled to its last cell needs
// no terminator. A null text reads as empty.
std::u16string Bounded(const WCHAR* text, std::size_t chars) {
  if (text == nullptr) return {};
  std::size_t n = 0;
  while (n < chars && text[n] != 0) ++n;
  return std::u16string(text, n);
}
template <std::size_t N>
std::u16string Field(const WCHAR (&text)[N]) {
  return Bounded(text, N);
}

// An empty text is answered up front because WideCharToMultiByte treats a length of 0 as an error,
// and here it has to count as converted.
bool AnsiOf(std::u16string_view text, std::string* out) {
  if (out == nullptr) return false;
  out->clear();
  if (text.empty()) return true;
  // The first call only measures. With an explicit length no terminator is counted, so the
  // string's size is the text's byte count.
  const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                    nullptr);
  if (n <= 0) return false;
  out->resize(static_cast<std::size_t>(n));
  return WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out->data(), n, nullptr,
                             nullptr) == n;
}

bool WideOf(std::string_view text, std::u16string* out) {
  out->clear();
  if (text.empty()) return true;
  const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (n <= 0) return false;
  out->resize(static_cast<std::size_t>(n));
  return MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out->data(), n) == n;
}

// Layout still needs a width when the conversion fails, so the UTF-16 length stands in for it.
std::size_t AnsiLength(std::u16string_view text) {
  std::string ansi;
  return AnsiOf(text, &ansi) ? ansi.size() : text.size();
}

// No library, an ID of 0 or a missing string all give an empty text, and the row then disappears
// from the page.
std::u16string Caption(HMODULE strings, uint16_t id) {
  if (strings == nullptr || id == 0) return {};
  WCHAR buffer[kCaptionChars + 1] = {};
  const int n = LoadStringW(strings, id, buffer, kCaptionChars + 1);
  return n > 0 ? std::u16string(buffer, static_cast<std::size_t>(std::min(n, kCaptionChars))) : std::u16string();
}

// The text a row shows for this destination and these fields; empty adds
// nothing.
std::u16string RowText(HMODULE strings, int table, const FaxCoverItemDescriptor& row,
                       const FaxDestinationRecord& destination, const FaxCoverFields& fields, const WCHAR* prefix5141,
                       const WCHAR* prefix5143) {
  const bool multi = fields.multiDestination == 1;
  // Drops the number row of table B together with its caption, so neither is left standing alone.
  const bool noNumber = destination.Kind() == 1 || multi;
  constexpr int kTableC = 2;
  switch (row.kind) {
    case kCaption:
      return Caption(strings, row.captionId);
    case kText1805:
      return Field(fields.text1805);
    case kMainText:
      if (table == kTableC) return Field(fields.text1820);
      return multi ? Field(fields.text1806) : destination.FirstText();
    case kChoice1807:
      if (multi || (fields.choice1807 != 1 && fields.choice1807 != 2)) return {};
      return Caption(strings, fields.choice1807 == 1 ? 1770 : 1771);
    case kLongText:
      if (table == kTableC) return Field(fields.text1821);
      return multi ? std::u16string() : destination.SecondText();
    case kChoice1808:
      if (multi || (fields.choice1808 != 1 && fields.choice1808 != 2)) return {};
      return Caption(strings, fields.choice1808 == 1 ? 1772 : 1773);
    case kText1822:
      return Field(fields.text1822);
    case kNumberCaption:
      return noNumber ? std::u16string() : Caption(strings, row.captionId);
    case kNumberText: {
      if (table == kTableC) return Field(fields.text1823);
      if (noNumber) return {};
      std::u16string number = destination.FaxNumber();
      if (fields.dialPrefixSwitch == 1) {
        const uint16_t line = destination.LineKind();
        // Line kind 2 takes prefix5141 and kind 1 takes prefix5143; other kinds get none. At most
        // five prefix characters are used: "9" before "555-0001" gives "9555-0001".
        const WCHAR* prefix = line == 2 ? prefix5141 : line == 1 ? prefix5143 : nullptr;
        number = Bounded(prefix, 5) + number;
      }
      return number;
    }
    case kHeaderText1:
      return destination.HeaderText1();
    case kHeaderText2:
      return destination.HeaderText2();
    default:
      return {};
  }
}

}  // namespace

bool CoverTextToAnsi(std::u16string_view text, std::string* out) { return AnsiOf(text, out); }

const FaxCoverItemDescriptor* FaxCoverTable(int variant, int table) {
  if (table < 0 || table > 3) return nullptr;
  return kTables[variant != 0 ? 1 : 0][table];
}

// Cuts in bytes and converts the pieces back, so the limit holds for the code page. On failure
// lines is left empty; a maxLines of 0 or less gives true with no lines. Text beyond the last
// allowed line is dropped.
bool SplitCoverText(std::u16string_view text, int charsPerLine, int maxLines, std::vector<std::u16string>* lines) {
  if (lines == nullptr) return false;
  lines->clear();
  std::string ansi;
  if (!AnsiOf(text, &ansi)) return false;
  const std::size_t limit = static_cast<std::size_t>(std::max(charsPerLine, 0));
  std::vector<std::string> parts;
  std::string line;
  std::size_t i = 0;
  const auto endLine = [&] {
    parts.push_back(line);
    line.clear();
    return static_cast<int>(parts.size()) >= maxLines;
  };
  bool full = maxLines <= 0;
  while (!full && i < ansi.size()) {
    const auto byte = static_cast<BYTE>(ansi[i]);
    // Tested before the width, so a line of exactly charsPerLine bytes followed by CR LF ends once
    // and leaves no empty line behind it.
    if (byte == '\r' && i + 1 < ansi.size() && ansi[i + 1] == '\n') {
      i += 2;
      full = endLine();
      continue;
    }
    // A lead byte at the very end has no partner and is taken as a single byte, which keeps the
    // read inside the text.
    const std::size_t width = IsDBCSLeadByte(byte) && i + 1 < ansi.size() ? 2 : 1;
    if (line.size() + width > limit) {
      // An empty line that cannot take the character would never move on.
      if (line.empty()) return false;
      // The index stays put, so the character that did not fit opens the next line: 41 bytes at a
      // limit of 40 become 40 and 1.
      full = endLine();
      continue;
    }
    line.append(ansi, i, width);
    i += width;
  }
  // A break at the end of the text has already closed its line, so "a" with CR LF gives one line,
  // not two.
  if (!full && !line.empty()) parts.push_back(line);
  for (const std::string& part : parts) {
    std::u16string wide;
    if (!WideOf(part, &wide)) {
      lines->clear();
      return false;
    }
    lines->push_back(std::move(wide));
  }
  return true;
}

void PlaceFaxCoverText(const FaxCoverItemDescriptor& row, std::u16string_view text, FaxCoverTextItem* items,
                       int* count) {
  // An empty text adds no item, whereas an empty line inside a split text does, which keeps the
  // lines after it at their height.
  if (items == nullptr || count == nullptr || text.empty()) return;
  std::vector<std::u16string> lines;
  // Rows of fewer than two lines keep the text whole, line breaks included; only the item's 128
  // characters limit it.
  if (row.lines < 2) {
    lines.emplace_back(text);
  } else if (!SplitCoverText(text, row.charsPerLine, row.lines, &lines)) {
    return;
  }
  int size = row.size;
  if (row.kind == kNumberText) {
    const std::size_t length = AnsiLength(text);
    // Long numbers are fitted into 107 mm at half an em per byte.
    if (length >= 52) size = static_cast<int>(107.0 / static_cast<double>(length) * 2 / 0.35277777777777775 * 10);
  }
  const double em = row.size / 10.0 * 25.4 / 72;  // millimetres
  for (std::size_t i = 0; i < lines.size() && *count < kFaxCoverMaxItems; ++i) {
    const std::u16string& line = lines[i];
    int x = row.x;
    // Each line is aligned by its own width. Five bytes at size 100: em is 3.528 mm, the width
    // 8.82 mm, so x moves left by 88.
    if (row.rightAlign == 1) x -= static_cast<int>(em * (static_cast<double>(AnsiLength(line)) * 0.5) * 10);
    int y = row.y + static_cast<int>(i) * row.linePitch;
    // At size 100 this lifts the text by 30. Rows made by Row() have baseline 0 and keep their y.
    if (row.baseline == 2) y -= static_cast<int>(em * 860 / 1000 * 10);
    FaxCoverTextItem& item = items[*count];
    item = FaxCoverTextItem{};
    item.x = static_cast<int16_t>(x);
    item.y = static_cast<int16_t>(y);
    item.size = static_cast<int16_t>(size);
    item.style = row.style;
    // Longer lines are cut to 128 characters, which leaves the last cell for the terminator.
    const std::size_t n = std::min<std::size_t>(line.size(), kFaxCoverItemChars);
    std::copy_n(line.begin(), n, item.text);
    item.text[n] = 0;
    ++*count;
  }
}

int MakeFaxCoverTextItemsFrom(HMODULE strings, const FaxDestinationRecord& destination, const FaxCoverFields& fields,
                              const WCHAR* prefix5141, const WCHAR* prefix5143, FaxCoverTextItem** items, int* count) {
  if (items == nullptr || count == nullptr) return 0;
  *items = nullptr;
  *count = 0;
  // Sized for the full item limit before any text is known, so placing rows never has to grow it.
  // Ownership passes to the caller on success.
  auto* array = static_cast<FaxCoverTextItem*>(GlobalAlloc(GPTR, sizeof(FaxCoverTextItem) * kFaxCoverMaxItems));
  if (array == nullptr) return 0;
  int n = 0;
  for (int table = 0; table < 4; ++table) {
    for (const FaxCoverItemDescriptor* row = FaxCoverTable(fields.variant, table); row->kind != kEnd; ++row) {
      const std::u16string text = RowText(strings, table, *row, destination, fields, prefix5141, prefix5143);
      PlaceFaxCoverText(*row, text, array, &n);
    }
  }
  *items = array;
  *count = n;
  return 1;
}

int MakeFaxCoverTextItems(const FaxDestinationRecord& destination, const FaxCoverFields& fields,
                          const WCHAR* prefix5141, const WCHAR* prefix5143, FaxCoverTextItem** items, int* count) {
  return MakeFaxCoverTextItemsFrom(GetResourceDllHandle(), destination, fields, prefix5141, prefix5143, items, count);
}

int ToAnsiText(const WCHAR* text, char** out, int* length) {
  if (text == nullptr || out == nullptr || length == nullptr) return 0;
  std::string ansi;
  if (!AnsiOf(Bounded(text, SIZE_MAX / 4), &ansi)) return 0;
  // GPTR zero-fills the block, so the extra byte is already the terminator. The outputs are
  // written only once nothing more can fail.
  auto* block = static_cast<char*>(GlobalAlloc(GPTR, ansi.size() + 1));
  if (block == nullptr) return 0;
  std::memcpy(block, ansi.data(), ansi.size());
  *out = block;
  *length = static_cast<int>(ansi.size());
  return 1;
}

int ToWideText(const char* text, WCHAR** out, int* length) {
  if (text == nullptr || out == nullptr || length == nullptr) return 0;
  std::u16string wide;
  if (!WideOf(text, &wide)) return 0;
  auto* block = static_cast<WCHAR*>(GlobalAlloc(GPTR, (wide.size() + 1) * sizeof(WCHAR)));
  if (block == nullptr) return 0;
  std::copy(wide.begin(), wide.end(), block);
  *out = block;
  *length = static_cast<int>(wide.size());
  return 1;
}
