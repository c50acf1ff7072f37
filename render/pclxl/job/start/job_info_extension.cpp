/*
 * Turns the description's option keywords and a few numeric settings into the finishing values of
 * the job information. ReadJobInfoExtension is the entry: it reads the keywords once into one
 * struct, and FinishingPosition and SecondFolding then map a setting's code to a position by those
 * keywords alone. Codes that neither rule knows pass through unchanged.
 */
#include "pclxl/job/start/job_info_extension.h"

#include <string>
#include <string_view>

#include "pclxl/context/xl_devdata.h"
#include "pclxl/job/start/option_keyword.h"
#include "module/placement/setting_or_zero.h"
#include "module/settings/setting_helpers.h"
#include "module/settings/setting_numbers.h"

namespace {

constexpr int32_t kFoldCode774 = 774;
constexpr int32_t kMixedFold1542 = 1542;
constexpr int32_t kMixedFold1799 = 1799;

// What the position rules read of the options.
struct FinishingOptions {
  bool portrait = false;
  bool smallPaper = false;     // the mixed size is none of the big ones
  bool secondFitted = false;   // the second mixed-size pattern with fit to orientation
  bool bindPattern1 = false;
  std::string staple;
  std::string multipleUp;
};

FinishingOptions ReadFinishingOptions(XlDevData* dev) {
  FinishingOptions o;
  o.portrait = OptionKeyword(dev, "Orientation") == "Portrait";
  const std::string mixed = OptionKeyword(dev, "MixPageSize_RM");
  // An option the plug-in does not hold reads as an empty keyword, so a missing mixed size counts
  // as small paper.
  o.smallPaper = mixed != "A3" && mixed != "B4" && mixed != "Tabloid" && mixed != "8KAI" && mixed != "8KAI_GCO";
  o.secondFitted = OptionKeyword(dev, "pfsst_MixSizeSettingPattern") == "Second" && OptionKeyword(dev, "FitToOrientation") == "On";
  o.bindPattern1 = OptionKeyword(dev, "BindPosition") == "Pattern1";
  o.staple = OptionKeyword(dev, "StapleInMenu");
  o.multipleUp = OptionKeyword(dev, "MultipleUp");
  return o;
}

int32_t FinishingPosition(int32_t code, const FinishingOptions& o) {
  if (code == kFoldCode774) {
    // These counts swap the result: portrait with "2Up" gives 515, portrait with "4Up" gives 259,
    // and without portrait it is the other way round.
    const bool turned = o.multipleUp == "2Up" || o.multipleUp == "6Up" || o.multipleUp == "8Up" || o.multipleUp == "32Up";
    return o.portrait != turned ? 259 : 515;
  }
  if (code != kMixedFold1542 && code != kMixedFold1799) return code;
  const bool staple1 = o.staple == "Staple1";
  // The fitted second pattern decides first and for every staple keyword, so "Staple2" on small
  // paper gives 257 here whatever the orientation.
  if (o.secondFitted) {
    if (o.bindPattern1) return o.smallPaper ? (staple1 ? 260 : 257) : (staple1 ? 259 : 771);
    return o.smallPaper ? (staple1 ? 259 : 257) : (staple1 ? 515 : 771);
  }
  if (staple1) return o.portrait ? 259 : 515;
  if (o.staple == "Staple2") return o.smallPaper ? (o.portrait ? 257 : 514) : 771;
  if (o.staple == "Staple4") return o.smallPaper ? (o.portrait ? 2313 : 2570) : 2827;
  return code;
}

int32_t SecondFolding(int32_t code, const FinishingOptions& o) {
  // Unlike FinishingPosition, this rule leaves 1799 as it is.
  if (code != kMixedFold1542) return code;
  if (!o.smallPaper) return 771;
  if (o.secondFitted) return 257;
  return o.portrait ? 257 : 514;
}

}  // namespace

XlJobInfoExtension ReadJobInfoExtension(XlDevData* dev) {
  XlJobInfoExtension e;
  if (dev == nullptr || OptionKeyword(dev, "pfsst_PJLJobInfoCommentExtention") != "On") return e;
  const FinishingOptions options = ReadFinishingOptions(dev);
  e.on = 1;
  e.shortEdge = SettingOrZero(dev, SettingId::kOrientation) == 2 ? 1 : 0;
  e.biFoldMultipleStaple = OptionKeyword(dev, "FoldingType") == "BiFoldAndStapleMultiple" ? 1 : 0;
  e.finishingPosition = FinishingPosition(static_cast<int32_t>(SettingOrZero(dev, SettingId::kStapleEdge)), options);
  // Only the low byte is kept: 0x0102 becomes 2.
  e.value445 = static_cast<int32_t>(SettingOrZero(dev, SettingId::kPunchHoles) & 0xFF);
  e.secondFolding = SecondFolding(static_cast<int32_t>(SettingOrZero(dev, SettingId::kPunchEdge)), options);
  // 1 stands for off here, so 0 is found only when the whole extension is off.
  e.mixedSizePattern = SettingOrZero(dev, SettingId::kMixedSizePattern) != 0 ? (options.secondFitted ? 3 : 2) : 1;
  return e;
}
