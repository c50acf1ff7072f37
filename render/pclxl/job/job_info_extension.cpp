#include "job/job_info_extension.h"

#include <string>
#include <string_view>

#include "context/xl_devdata.h"
#include "settings/setting_helpers.h"

namespace {

constexpr int32_t kFoldCode774 = 774;
constexpr int32_t kMixedFold1542 = 1542;
constexpr int32_t kMixedFold1799 = 1799;

int64_t Value(XlDevData* dev, uint16_t id) {
  int64_t value = 0;
  return ReadSettingNumber(dev, id, &value) ? value : 0;
}

std::string Option(XlDevData* dev, const char* feature) {
  char buffer[128] = {};
  return ReadOptionString(dev, feature, buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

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
  o.portrait = Option(dev, "Orientation") == "Portrait";
  const std::string mixed = Option(dev, "MixPageSize_RM");
  o.smallPaper = mixed != "A3" && mixed != "B4" && mixed != "Tabloid" && mixed != "8KAI" && mixed != "8KAI_GCO";
  o.secondFitted = Option(dev, "pfsst_MixSizeSettingPattern") == "Second" && Option(dev, "FitToOrientation") == "On";
  o.bindPattern1 = Option(dev, "BindPosition") == "Pattern1";
  o.staple = Option(dev, "StapleInMenu");
  o.multipleUp = Option(dev, "MultipleUp");
  return o;
}

int32_t FinishingPosition(int32_t code, const FinishingOptions& o) {
  if (code == kFoldCode774) {
    const bool turned = o.multipleUp == "2Up" || o.multipleUp == "6Up" || o.multipleUp == "8Up" || o.multipleUp == "32Up";
    return o.portrait != turned ? 259 : 515;
  }
  if (code != kMixedFold1542 && code != kMixedFold1799) return code;
  const bool staple1 = o.staple == "Staple1";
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
  if (code != kMixedFold1542) return code;
  if (!o.smallPaper) return 771;
  if (o.secondFitted) return 257;
  return o.portrait ? 257 : 514;
}

}  // namespace

XlJobInfoExtension ReadJobInfoExtension(XlDevData* dev) {
  XlJobInfoExtension e;
  if (dev == nullptr || Option(dev, "pfsst_PJLJobInfoCommentExtention") != "On") return e;
  const FinishingOptions options = ReadFinishingOptions(dev);
  e.on = 1;
  e.shortEdge = Value(dev, 7) == 2 ? 1 : 0;
  e.biFoldMultipleStaple = Option(dev, "FoldingType") == "BiFoldAndStapleMultiple" ? 1 : 0;
  e.finishingPosition = FinishingPosition(static_cast<int32_t>(Value(dev, 326)), options);
  e.value445 = static_cast<int32_t>(Value(dev, 445) & 0xFF);
  e.secondFolding = SecondFolding(static_cast<int32_t>(Value(dev, 344)), options);
  e.mixedSizePattern = Value(dev, 1330) != 0 ? (options.secondFitted ? 3 : 2) : 1;
  return e;
}
