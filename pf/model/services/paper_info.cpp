/*
 * Turns the attributes of a "PaperSize" option into numbers and computes from them the document
 * area, the output area and the zoom between the two. Create resolves the keyword and loads the
 * sheet, GetImageableSize picks the basic area, and the two area methods then replace or scale it
 * according to the current settings. Settings are read from the manager at each call, so a result
 * holds only for the settings in force at that moment. The regional lookup stands apart and needs
 * just a constant table and the user's locale.
 */
#include "model/services/paper_info.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <vector>

#include "model/manager/device_model_mgr.h"
#include "velwin/locale.h"

namespace Qvpf {
namespace {

// The C library's atoi without its overflow: blanks, a sign, digits up to the
// first other character; out-of-range values saturate.
int32_t AtoI(const std::string& text) {
  // Text without digits, the empty text included, gives 0.
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Stopping at the first value past the limit keeps the 64-bit sum from overflowing on long
    // digit strings. "2147483648" stops at its last digit and is clamped to 2147483647, or with a
    // minus sign is kept as -2147483648.
    if (value > INT32_MAX) break;
  }
  value = negative ? -value : value;
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

bool Is(IDeviceModelMgr* manager, const char* feature, const char* option) {
  return CPaperInfo::IsOptionSelected(manager, feature, option);
}

// If the current paper cannot be read, the placeholder keyword itself is returned and used for the
// lookups that follow.
std::string Resolve(IDeviceModelMgr* manager, const std::string& paper) {
  std::string current;
  if (paper == "SameAsPaperSize" && manager->GetOption("PaperSize", &current) == S_OK) return current;
  return paper;
}

// 1/1200 inch to micrometres, in unsigned 32-bit arithmetic.
int32_t MasterToMicrons(int32_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value) * 254u / 12u); }

// A value of another type counts as missing, and *text keeps its old content on failure.
bool RawText(IDeviceModelMgr* manager, const char* option, const char* attribute, std::string* text) {
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  if (manager->GetOptionAttributeRaw("PaperSize", option, attribute, &type, &data, &size) != S_OK || !data ||
      type != kAttrText)
    return false;
  *text = reinterpret_cast<const char*>(data);
  return true;
}

// Works in tenths of a percent so that adding 5 before the cut rounds half up: 209994 over 215900
// gives 972.6, plus 5 is 977, and 977 / 10 is 97. The document length must not be 0;
// GetFitZoomPercent checks that first.
int Ratio(LONG output, LONG document) {
  const float ratio = static_cast<float>(output) * 1000.0f / static_cast<float>(document) + 5.0f;
  return static_cast<int>(ratio) / 10;
}

// Ascending by country code; the lookup takes the first match.
constexpr RegionalDefaults kRegional[] = {
    {1, "Inch", "Taiwan"},      {2, "Inch", "Taiwan"},      {7, "Legal13", "Taiwan"},   {20, "Legal13", "Taiwan"},
    {27, "Legal13", "Taiwan"},  {30, "Legal13", "Taiwan"},  {31, "Legal13", "Taiwan"},  {32, "Legal13", "Taiwan"},
    {33, "Legal13", "Taiwan"},  {34, "Legal13", "Taiwan"},  {36, "Legal13", "Taiwan"},  {39, "Legal13", "Taiwan"},
    {40, "Legal13", "Taiwan"},  {41, "Legal13", "Taiwan"},  {43, "Legal13", "Taiwan"},  {44, "Legal13", "Taiwan"},
    {45, "Legal13", "Taiwan"},  {46, "Legal13", "Taiwan"},  {47, "Legal13", "Taiwan"},  {48, "Legal13", "Taiwan"},
    {49, "Legal13", "Taiwan"},  {51, "Legal", "Taiwan"},    {52, "Legal", "Taiwan"},    {54, "Legal", "Taiwan"},
    {55, "Legal", "Taiwan"},    {56, "Legal", "Taiwan"},    {57, "Legal", "Taiwan"},    {58, "Legal", "Taiwan"},
    {60, "Kai", "Taiwan"},      {61, "Legal13", "Taiwan"},  {62, "Kai", "Taiwan"},      {63, "Kai", "Taiwan"},
    {64, "Legal13", "Taiwan"},  {65, "Kai", "Taiwan"},      {66, "Kai", "Taiwan"},      {81, "Mm", "Taiwan"},
    {82, "Kai", "Taiwan"},      {84, "Kai", "Taiwan"},      {86, "Kai", "GCO"},         {90, "Legal13", "Taiwan"},
    {91, "Legal13", "Taiwan"},  {92, "Legal13", "Taiwan"},  {212, "Legal13", "Taiwan"}, {213, "Legal13", "Taiwan"},
    {216, "Legal13", "Taiwan"}, {254, "Legal13", "Taiwan"}, {263, "Legal13", "Taiwan"}, {351, "Legal13", "Taiwan"},
    {353, "Legal13", "Taiwan"}, {358, "Legal13", "Taiwan"}, {359, "Legal13", "Taiwan"}, {420, "Legal13", "Taiwan"},
    {421, "Legal13", "Taiwan"}, {593, "Legal", "Taiwan"},   {852, "Kai", "GCO"},        {886, "Kai", "Taiwan"},
    {961, "Legal13", "Taiwan"}, {962, "Legal13", "Taiwan"}, {963, "Legal13", "Taiwan"}, {965, "Legal13", "Taiwan"},
    {966, "Legal13", "Taiwan"}, {967, "Legal13", "Taiwan"}, {968, "Legal13", "Taiwan"}, {971, "Legal13", "Taiwan"},
    {972, "Legal13", "Taiwan"}, {973, "Legal13", "Taiwan"}, {974, "Legal13", "Taiwan"}, {981, "Legal13", "Taiwan"},
};
// Adding or removing a row means changing this count too, which catches a row lost in an edit.
static_assert(std::size(kRegional) == 68);

}  // namespace

// The object keeps the manager's pointer, so the manager must outlive it. Both manager and the
// resolved keyword have to be set before LoadGeometry, which reads them.
std::unique_ptr<CPaperInfo> CPaperInfo::Create(IDeviceModelMgr* manager, const std::string& paper) {
  if (!manager) return nullptr;
  auto info = std::make_unique<CPaperInfo>();
  info->manager = manager;
  info->paper = Resolve(manager, paper);
  if (!info->LoadGeometry()) return nullptr;
  return info;
}

// Both lists are read before a number is stored, so a failure leaves the earlier geometry as it
// was.
bool CPaperInfo::LoadGeometry() {
  std::vector<std::string> dims, area;
  if (!manager || manager->GetOptionAttribute("PaperSize", paper, "PaperDimension", &dims) != S_OK || dims.size() < 2)
    return false;
  if (manager->GetOptionAttribute("PaperSize", paper, "ImageableArea", &area) != S_OK || area.size() < 4) return false;
  paperWidth = AtoI(dims[0]);
  paperHeight = AtoI(dims[1]);
  // The list runs upper, lower, right, left. With a sheet of 181991 x 256984 and the area 251904,
  // 4191, 175641, 4191, the imageable size is 171450 x 247713, the right margin 181991 - 175641 =
  // 6350 and the top margin 256984 - 251904 = 5080.
  const int32_t upper = AtoI(area[0]), lower = AtoI(area[1]), right = AtoI(area[2]), left = AtoI(area[3]);
  imageableWidth = right - left;
  imageableHeight = upper - lower;
  leftMargin = left;
  bottomMargin = lower;
  rightMargin = paperWidth - right;
  topMargin = paperHeight - upper;
  return true;
}

// A feature that cannot be read gives false, the same answer as one set to another option.
bool CPaperInfo::IsOptionSelected(IDeviceModelMgr* manager, const char* feature, const char* option) {
  std::string current;
  return manager && feature && option && manager->GetOption(feature, &current) == S_OK && current == option;
}

// Outside PostScript the sheet size comes from info, while paper only selects the origin, so the
// two may name different papers.
bool CPaperInfo::GetImageableSize(IDeviceModelMgr* manager, const std::string& paper, const CPaperInfo& info,
                                  SIZE* size) {
  if (!manager || !size) return false;
  // PostScript returns from this branch, so the "Margins" test at the end does not apply to it.
  if (Is(manager, "PDLKind", "PS")) {
    std::vector<std::string> area;
    if (manager->GetOptionAttribute("PaperSize", paper, "ImageableArea", &area) != S_OK || area.size() < 4)
      return false;
    size->cx = AtoI(area[2]) - AtoI(area[3]);
    size->cy = AtoI(area[0]) - AtoI(area[1]);
    return true;
  }
  int32_t x = 0, y = 0;
  // User-defined papers are known by prefix and share the origin of "SpecifySize". compare is fine
  // with names shorter than four characters; they simply do not match.
  const bool custom = paper.compare(0, 4, "QVC_") == 0 || paper.compare(0, 4, "QVL_") == 0 || paper == "SpecifySize";
  if (custom) {
    if (!GetCustomOriginValue(manager, "*CustPrintableOriginX:", &x)) x = 0;
    if (!GetCustomOriginValue(manager, "*CustPrintableOriginY:", &y)) y = 0;
  } else if (!GetPrintableOrigin(manager, paper, &x, &y)) {
    x = y = 0;
  }
  // The origin is taken off on both opposite sides, whatever the real far margin is: 181991 - 2 *
  // 4191 = 173609, not the imageable 171450. An origin that could not be read is 0 and leaves the
  // full sheet.
  size->cx = info.paperWidth - 2 * x;
  size->cy = info.paperHeight - 2 * y;
  if (Is(manager, "Margins", "None")) {
    size->cx = info.paperWidth;
    size->cy = info.paperHeight;
  }
  return true;
}

// Reads a text such as "PAIR(198, 198)" and converts each number: 198 * 254 / 12 = 4191
// micrometres. x and y are written only once the whole form has been found.
bool CPaperInfo::GetPrintableOrigin(IDeviceModelMgr* manager, const std::string& paper, int32_t* x, int32_t* y) {
  if (!manager || !x || !y) return false;
  std::string text;
  if (!RawText(manager, Resolve(manager, paper).c_str(), "*PrintableOrigin:", &text)) return false;
  const size_t open = text.find('(');
  // A failed search passes npos on to the next one, so the single test of close covers all three
  // characters.
  const size_t comma = open == std::string::npos ? std::string::npos : text.find(',', open + 1);
  const size_t close = comma == std::string::npos ? std::string::npos : text.find(')', comma + 1);
  if (close == std::string::npos) return false;
  *x = MasterToMicrons(AtoI(text.substr(open + 1, comma - open - 1)));
  *y = MasterToMicrons(AtoI(text.substr(comma + 1, close - comma - 1)));
  return true;
}

// The attribute is read from "SpecifySize" whichever custom paper is in use; 236 becomes 236 * 254
// / 12 = 4995, cut down from 4995.33.
bool CPaperInfo::GetCustomOriginValue(IDeviceModelMgr* manager, const char* attribute, int32_t* value) {
  std::string text;
  if (!manager || !value || !RawText(manager, "SpecifySize", attribute, &text)) return false;
  *value = MasterToMicrons(AtoI(text));
  return true;
}

bool CPaperInfo::GetDocumentAreaSize(IDeviceModelMgr* manager, const std::string& paper, SIZE* size) {
  const auto info = Create(manager, paper);
  if (!info || !size) return false;
  GetImageableSize(manager, paper, *info, size);
  // Only with all four settings do the real margins of each side count, in place of the origin
  // taken twice. Margins of 5000 and 7000 on a 181991 sheet leave 169991.
  if (Is(manager, "ImageableAreaSetting", "On") && Is(manager, "SpecifyMargins", "On") &&
      Is(manager, "PDLKind", "DQZ") && Is(manager, "Margins", "Standard")) {
    size->cx = info->paperWidth - info->leftMargin - info->rightMargin;
    size->cy = info->paperHeight - info->topMargin - info->bottomMargin;
  }
  return true;
}

// The order matters: the basic area first, then the margin shift, which replaces one length, and
// the poster last, because it multiplies the shifted result.
bool CPaperInfo::GetOutputAreaSize(IDeviceModelMgr* manager, const std::string& paper, SIZE* size) {
  const auto info = Create(manager, paper);
  if (!info || !size) return false;
  // These values stand if GetImageableSize cannot set a size, since its result is not checked
  // here.
  size->cx = info->imageableWidth;
  size->cy = info->imageableHeight;
  GetImageableSize(manager, Resolve(manager, paper), *info, size);

  std::string position;
  if (Is(manager, "MarginShiftAutoFit", "On") && manager->GetOption("MarginShiftPosition", &position) == S_OK &&
      position != "NoShift" && !Is(manager, "PDLKind", "PS")) {
    int side = 0;
    if (manager->GetOptionInt("MarginShiftSide1", &side) != S_OK) side = 0;
    const int32_t s = side * 100;  // the option counts tenths of a millimetre
    // Landscape positions are mapped to the edges of the upright sheet, so Landscape_Left is the
    // lower edge. A margin already as wide as the shift changes nothing. For Portrait_Left with a
    // left margin of 4191 and a shift of 10000, the width becomes 181991 - 6350 - 10000 = 165641.
    if (position == "Landscape_Left" || position == "Portrait_Bottom") {
      if (info->bottomMargin < s) size->cy = info->paperHeight - info->topMargin - s;
    } else if (position == "Landscape_Right" || position == "Portrait_Top") {
      if (info->topMargin < s) size->cy = info->paperHeight - info->bottomMargin - s;
    } else if (position == "Portrait_Left" || position == "Landscape_Top") {
      if (info->leftMargin < s) size->cx = info->paperWidth - info->rightMargin - s;
    } else if (position == "Portrait_Right" || position == "Landscape_Bottom") {
      if (info->rightMargin < s) size->cx = info->paperWidth - info->leftMargin - s;
    }
  }

  int16_t columns = 0, rows = 0;
  // Without a readable grid the area stays that of one sheet.
  if (Is(manager, "PageLayout", "Poster") && GetPosterGrid(manager, &columns, &rows)) {
    if (columns == 1 && rows == 2) {
      *size = SIZE{size->cy, 2 * size->cx};  // two sheets side by side, turned
    } else {
      *size = SIZE{size->cx * columns, size->cy * rows};
    }
  }
  return true;
}

// "3x1" gives 3 columns and 1 row; "2x" is refused because nothing follows the x, and "22" because
// it has none.
bool CPaperInfo::GetPosterGrid(IDeviceModelMgr* manager, int16_t* columns, int16_t* rows) {
  std::string mode;
  if (!manager || !columns || !rows || manager->GetOption("PosterMode", &mode) != S_OK) return false;
  const size_t x = mode.find('x');
  if (x == std::string::npos || x + 1 >= mode.size()) return false;
  *columns = static_cast<int16_t>(AtoI(mode.substr(0, x)));
  *rows = static_cast<int16_t>(AtoI(mode.substr(x + 1)));
  return true;
}

int CPaperInfo::GetFitZoomPercent(IDeviceModelMgr* manager, const std::string& documentPaper,
                                  const std::string& outputPaper) {
  SIZE document{}, output{};
  if (!GetDocumentAreaSize(manager, documentPaper, &document) || !GetOutputAreaSize(manager, outputPaper, &output))
    return 0;
  // A degenerate document area has no ratio to fit.
  if (document.cx <= 0 || document.cy <= 0) return 0;
  // The smaller ratio makes the document fit in both directions: 70 across and 71 down give 70.
  return std::min(Ratio(output.cx, document.cx), Ratio(output.cy, document.cy));
}

// The result points into the constant table, so it stays valid and must not be freed.
const RegionalDefaults* FindRegionalDefaults(int32_t countryCode) {
  for (const auto& row : kRegional)
    if (row.countryCode == countryCode) return &row;
  return nullptr;
}

const RegionalDefaults* GetRegionalDefaults() {
  DWORD country = 0;
  // LOCALE_RETURN_NUMBER makes the call write a DWORD instead of text, but the buffer size is
  // still counted in WCHARs, hence the division. A return of 0 is failure.
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY | LOCALE_RETURN_NUMBER, reinterpret_cast<LPWSTR>(&country),
                     sizeof(country) / sizeof(WCHAR)) == 0)
    return nullptr;
  return FindRegionalDefaults(static_cast<int32_t>(country));
}

}  // namespace Qvpf
