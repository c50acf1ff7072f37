#include "booklet_items.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "description/text/string_convert.h"
#include "jobheader/items/word_table.h"
#include "model/manager/device_model_mgr.h"

namespace Qvpf {
namespace {

// A setting that cannot be read counts as the value the booklet items ask for.
bool ReadsOrFails(const std::optional<std::string>& value, std::string_view expected) {
  return !value || *value == expected;
}

}  // namespace

void CPjlItem_BookletPages::Make(std::string& out) {
  if (pdl_ == kPdlPostScript || !IsPrintJob()) return;
  if (!ReadsOrFails(ReadOption("PageLayout"), "Booklet") || !ReadsOrFails(ReadOption("Divide"), "AutoSubsets")) return;
  const auto folding = ReadOption("FoldingType");
  if (!folding || (*folding != "BiFoldMutiple" && *folding != "BiFoldAndStapleMultiple")) return;
  // Only the render side's maker carries the count; without it there is
  // nothing to tell.
  if (!extra_) return;
  WriteJobAttrNumber(out, "BKTP", extra_->bookletPages);
}

namespace {

// Booklet gate: a booklet, or a layout that cannot be read, with finishing
// that is not off (or cannot be read).
bool IsFinishedBooklet(const std::optional<std::string>& layout, const std::optional<std::string>& finishing) {
  return ReadsOrFails(layout, "Booklet") && (!finishing || *finishing != "Off");
}

}  // namespace

void CPjlItem_Booklet::Make(std::string& out) {
  if (pdl_ == kPdlPostScript || !IsPrintJob() || OnSelvorPlatform()) return;
  const auto layout = ReadOption("PageLayout");
  if ((layout && *layout != "Booklet") || OptionEquals("BookletFinishing", "Off")) {
    WriteJobAttr(out, "BKLT", "OFF");
    return;
  }
  static constexpr PjlWord kDivisions[] = {
      {"NoSubsets", "NONEDIVIDE"}, {"AutoSubsets", "AUTODIVIDE"}, {"CustomSubsets", "MANUALDIVIDE"}};
  const auto divide = ReadOption("Divide");
  if (const auto word = divide ? FindPjlWord(kDivisions, *divide) : std::nullopt) WriteJobAttr(out, "BKLT", *word);
}

void CPjlItem_BookletDivide::Make(std::string& out) {
  if (pdl_ == kPdlPostScript || !IsPrintJob()) return;
  if (!IsFinishedBooklet(ReadOption("PageLayout"), ReadOption("BookletFinishing"))) return;
  const auto divide = ReadOption("Divide");
  if (!divide) return;
  if (*divide == "AutoSubsets") {
    // The keyword ends in the number of sheets after its last "_".
    const auto maximum = ReadOption("MaxBookletNumber");
    const size_t underscore = maximum ? maximum->rfind('_') : std::string::npos;
    if (underscore == std::string::npos) return;
    DWORD sheets = 0;
    const std::string digits = maximum->substr(underscore + 1);
    if (!digits.empty() && ParseUnsignedDecimal(digits.c_str(), &sheets)) WriteJobAttrNumber(out, "BKDN", sheets);
    return;
  }
  if (*divide == "CustomSubsets") {
    // The device's field holds two digits: a count outside 1 to 99 is not
    // sent rather than cut.
    int sheets = 0;
    if (manager_->GetOptionInt("SheetsPerSubsets", &sheets) == S_OK && sheets >= 1 && sheets <= 99)
      WriteJobAttrNumber(out, "BKDN", sheets);
  }
}

void CPjlItem_BookletBindEdge::Make(std::string& out) {
  if (pdl_ == kPdlPostScript || !IsPrintJob()) return;
  if (!IsFinishedBooklet(ReadOption("PageLayout"), ReadOption("BookletFinishing"))) return;
  const auto edge = ReadOption("BindEdge");
  if (!edge) return;
  if (*edge == "LeftTop") WriteJobAttr(out, "BKSG", "LEFT");
  if (*edge == "RightBottom") WriteJobAttr(out, "BKSG", "RIGHT");
}

void CPjlItem_BookletTrim::Make(std::string& out) {
  if (!IsPrintJob() || OnSelvorPlatform()) return;
  const auto trim = ReadOption("BookletTrim");
  if (!trim) return;
  if (*trim == "Off") {
    WriteJobAttr(out, "TRMR", "0");
    return;
  }
  const LONG width = GetTrimmedWidth();
  if (width > 0) WriteJobAttrNumber(out, "TRMR", width);
}

LONG CPjlItem_BookletTrim::GetTrimmedWidth() {
  const auto feature = ReadOption("StandardPaperSize");
  const auto paper = feature ? ReadOption(*feature) : std::nullopt;
  if (!paper) return 0;
  std::vector<std::string> dimension;
  if (manager_->GetOptionAttribute("PaperSize", *paper, "PaperDimension", &dimension) != S_OK ||
      dimension.size() < 2)
    return 0;
  LONG width = 0, height = 0;
  if (!ParseSignedDecimal(dimension[0].c_str(), &width) || !ParseSignedDecimal(dimension[1].c_str(), &height))
    return 0;
  int trim = 0;
  if (manager_->GetOptionInt("TrimWidth", &trim) != S_OK) return 0;
  // Micrometres to tenths of a millimetre, rounded; half of the long edge.
  const int64_t longEdge = (static_cast<int64_t>(std::max(width, height)) + 50) / 100;
  const int64_t result = longEdge / 2 - trim;
  return static_cast<LONG>(std::clamp<int64_t>(result, INT32_MIN, INT32_MAX));
}

void CPjlItem_SquareFold::Make(std::string& out) {
  if (!IsPrintJob() || OnSelvorPlatform()) return;
  const auto fold = ReadOption("SquareFold");
  if (!fold) return;
  if (*fold == "Off") {
    WriteJobAttr(out, "SQFD", "OFF");
    return;
  }
  static constexpr PjlWord kLevels[] = {
      {"Stronger", "LEVEL5"}, {"Strong", "LEVEL4"}, {"Normal", "LEVEL3"}, {"Weak", "LEVEL2"}, {"Weaker", "LEVEL1"}};
  const auto strength = ReadOption("Strength");
  if (const auto word = strength ? FindPjlWord(kLevels, *strength) : std::nullopt) WriteJobAttr(out, "SQFD", *word);
}

void CPjlItem_PagesPerSheet::Make(std::string& out) {
  if (pdl_ != kPdlPostScript) {
    const auto layout = ReadOption("PageLayout");
    if (layout && *layout == "Booklet" && OnSelvorPlatform()) {
      WriteJobAttr(out, "NLPP", "N2");
      return;
    }
    if (layout && *layout == "Poster") {
      static constexpr PjlWord kPosters[] = {{"1x2", "P2"}, {"1x3", "P3"}, {"1x4", "P4"},
                                             {"2x2", "P4"}, {"3x3", "P9"}, {"4x4", "P16"}};
      const auto mode = ReadOption("PosterMode");
      if (const auto word = mode ? FindPjlWord(kPosters, *mode) : std::nullopt) WriteJobAttr(out, "NLPP", *word);
      return;
    }
  }
  const WORD count = job_ ? job_->GetWord(kNupCount) : 0;
  if (count <= 1) {
    WriteJobAttr(out, "NLPP", "1");
  } else {
    WriteJobAttr(out, "NLPP", "N" + std::to_string(count));
  }
}

void CPjlItem_MixedSizeRotation::Make(std::string& out) {
  if (GetJobType() == kJobForm || OnSelvorPlatform()) return;
  if (!OptionEquals("pfsst_MixSizeSettingPattern", "Second")) return;
  if (OptionEquals("EnablePerfectBinding", "True")) {
    const auto position = ReadOption("BindingPosition");
    if (!position) return;
    if (*position == "LeftBind" || *position == "TopBind") WriteJobAttr(out, "MSDA", "ROTSEFLAND");
    if (*position == "RightBind") WriteJobAttr(out, "MSDA", "ROTLEFPORT");
    return;
  }
  const auto fit = ReadOption("FitToOrientation");
  const auto mixed = ReadOption("EnableMixSizePrint");
  const auto bind = ReadOption("BindPosition");
  if (!fit || !mixed || !bind) return;
  if (*fit != "On" || *mixed != "True") {
    WriteJobAttr(out, "MSDA", "OFF");
    return;
  }
  if (*bind == "Pattern1") WriteJobAttr(out, "MSDA", "ROTSEFLAND");
  if (*bind == "Pattern2") WriteJobAttr(out, "MSDA", "ROTLEFPORT");
}

}  // namespace Qvpf
