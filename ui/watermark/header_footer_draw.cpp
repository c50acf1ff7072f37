// Drawing the header and footer items on the page of a Unidrv job: the
// render module's record, the font and colour, items sharing an anchor
// joined into one text.
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "description/query/feature_queries.h"
#include "description/text/string_convert.h"
#include "header_footer_block.h"
#include "velwin/mul_div.h"
#include "velwin/window.h"

namespace Qvpf {
namespace {

constexpr UINT kPageNumberPatternId = 26101;
constexpr UINT kCharSetId = 21090;

struct ColourKeyword {
  const char* keyword;
  COLORREF colour;
};
constexpr ColourKeyword kColours[] = {{"Black", 0x000000}, {"Red", 0x0033FF},    {"Orange", 0x3399FF},
                                      {"Yellow", 0x00CCFF}, {"Green", 0x658963}, {"Blue", 0xCC6633},
                                      {"Purple", 0x93518D}};

struct FaceSearch {
  std::u16string face;
  LOGFONTW found{};
  bool matched = false;
};

int CALLBACK TakeFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM data) {
  auto* search = reinterpret_cast<FaceSearch*>(data);
  if (search->face != font->lfFaceName) return 1;
  search->found = *font;
  search->matched = true;
  return 0;
}

int16_t HeaderFooterBlock::*const kPositions[] = {
    &HeaderFooterBlock::userNamePosition,   &HeaderFooterBlock::userIdPosition, &HeaderFooterBlock::docNamePosition,
    &HeaderFooterBlock::pageNumberPosition, &HeaderFooterBlock::datePosition,   &HeaderFooterBlock::timePosition};

}  // namespace

bool GetHeaderFooterColour(IDeviceModelMgr* manager, const char* feature, COLORREF* out) {
  std::string option;
  if (!manager || manager->GetOption(feature, &option) != S_OK) return false;
  for (const auto& c : kColours) {
    if (option == c.keyword) {
      *out = c.colour;
      return true;
    }
  }
  return false;
}

bool HeaderFooterPrinter::GetHeaderFooterFont(LOGFONTW* out) {
  *out = LOGFONTW{};
  FaceSearch search;
  manager_->GetOptionW("HFFont", &search.face);
  // Listing the installed faces is slow; every page of a job asks for the
  // same face.
  if (!search.face.empty() && search.face == enumeratedFace_) {
    search.matched = enumeratedMatch_;
    search.found = enumerated_;
  } else if (!search.face.empty()) {
    HDC screen = GetDC(GetDesktopWindow());
    if (screen) {
      EnumFontFamiliesW(screen, search.face.c_str(), TakeFace, reinterpret_cast<LPARAM>(&search));
      ReleaseDC(GetDesktopWindow(), screen);
      enumeratedFace_ = search.face;
      enumeratedMatch_ = search.matched;
      enumerated_ = search.found;
    }
  }
  if (search.matched) {
    *out = search.found;
  } else {
    search.face.copy(out->lfFaceName, std::size(out->lfFaceName) - 1);
    std::u16string charset;
    if (strings_ && strings_(kCharSetId, &charset))
      out->lfCharSet = static_cast<BYTE>(std::atoi(WStringToUtf8(charset).c_str()));
    out->lfQuality = 2;
  }
  std::string size;
  manager_->GetOption("HFFontSize", &size);
  const int resolution = devmode_ ? devmode_->dmPrintQuality : 0;
  out->lfHeight = -MulDiv(std::atoi(size.c_str()), resolution, 72);
  out->lfWidth = 0;
  if (IsOn("HFFontBold")) out->lfWeight = FW_BOLD;
  if (IsOn("HFFontItalic")) out->lfItalic = 1;
  return true;
}

std::u16string HeaderFooterPrinter::ItemText(const HeaderFooterBlock& block, int item,
                                             const std::u16string& pagePattern) {
  switch (item) {
    case 0: return block.userName;
    case 1: return block.userId;
    case 2: {
      std::u16string name = block.docName;
      RemoveAppNameFromDocName(manager_, &name);
      return name;
    }
    case 3: {
      const std::u16string page = Utf8ToWString(std::to_string(block.pageNumber));
      return FormatPositional(pagePattern, &page, 1, 512);
    }
    case 4: return block.date;
    default: return block.time;
  }
}

int HeaderFooterPrinter::DrawHeaderFooter(HDC hdc, PageInfoAnswer* info, int32_t endOfDocument) {
  std::u16string pattern;
  if (!strings_ || !strings_(kPageNumberPatternId, &pattern)) pattern = u"Page %d";

  int result = 1;
  HeaderFooterBlock block{};
  if (escape_(hdc, kEscGetHeaderFooter, 0, nullptr, sizeof block, &block) < 1) {
    block = HeaderFooterBlock{};
    if (!FillFromSpoolerJob(hdc, &block)) result = -1;
  }
  // The records of both sides end their texts; a record from outside may not.
  block.userName[std::size(block.userName) - 1] = 0;
  block.userId[std::size(block.userId) - 1] = 0;
  block.docName[std::size(block.docName) - 1] = 0;
  block.date[std::size(block.date) - 1] = 0;
  block.time[std::size(block.time) - 1] = 0;

  const int32_t on = 1;
  DWORD answer = 0;
  if (result == 1 && block.enabled != 0 &&
      escape_(hdc, kEscHeaderMode, sizeof on, &on, sizeof answer, &answer) <= 0)
    result = -1;
  if (result == 1 && block.enabled != 0) {
    COLORREF colour = 0;  // black for a keyword outside the table
    GetHeaderFooterColour(manager_, "HFFontColor", &colour);
    LOGFONTW font;
    GetHeaderFooterFont(&font);
    const bool booklet = IsCurrentOption(manager_, "PageLayout", "Booklet");
    const bool nup = !IsCurrentOption(manager_, "MultipleUp", "None");
    const bool single = booklet && !nup;
    const PclWatermarkContext wm{manager_, devmode_, 1, escape_};
    for (int i = 0; i < 6 && result == 1; ++i) {
      const int16_t position = block.*kPositions[i];
      if (position == kHfNotPrinted) continue;
      std::u16string text = ItemText(block, i, pattern);
      for (int j = i + 1; j < 6; ++j) {
        if (block.*kPositions[j] != position) continue;
        block.*kPositions[j] = kHfNotPrinted;
        const std::u16string more = ItemText(block, j, pattern);
        if (j == 1 && more.empty()) continue;
        text += u" : " + more;
      }
      if (booklet && nup &&
          escape_(hdc, kEscGetPageInfo, sizeof endOfDocument, &endOfDocument, sizeof *info, info) < 1) {
        result = 0;
        break;
      }
      if (!DrawTextOnPage(wm, hdc, *info, static_cast<uint16_t>(position), font, text.c_str(), colour,
                          kPclBorderNone, single))
        result = 0;
    }
  }
  const int32_t off = 0;
  escape_(hdc, kEscHeaderMode, sizeof off, &off, sizeof answer, &answer);
  return result;
}

}  // namespace Qvpf
