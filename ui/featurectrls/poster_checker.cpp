#include "poster_checker.h"

#include <algorithm>

#include "constraint/message/numbered_more.h"
#include "description/text/string_convert.h"
#include "model/services/paper_info.h"

namespace Qvpf {
namespace {

constexpr const char* kWatchedNames[] = {"PaperSize",        "OutputPaperSize", "ApplicationZoom",
                                         "SpecifyZoomValue", "PageLayout",      "PosterMode"};
// One sheet across and two down: the sheets are turned.
constexpr uint32_t kTurnedGrid = 0x0102;

}  // namespace

bool CCstPosterChecker::IsDqz() {
  std::string pdl;
  return SUCCEEDED(data_->GetOption("PDLKind", &pdl)) && pdl == "DQZ";
}

bool CCstPosterChecker::Setup(const std::string& feature, const std::string& option) {
  if (!IsDqz()) return true;
  list_.clear();
  for (size_t i = 0; i < watched_.size(); ++i) {
    watched_[i].name = kWatchedNames[i];
    list_.push_back(&watched_[i]);
  }
  opening_ = feature == "DocProp" && option == "OPEN";
  for (Watched* record : list_) {
    if (record->name == feature) {
      record->value = option;
    } else if (FAILED(data_->GetOption(record->name, &record->value))) {
      return false;
    }
  }
  return true;
}

std::string CCstPosterChecker::GetWatchedValue(const std::string& name) const {
  for (const Watched& record : watched_)
    if (record.name == name) return record.value;
  return {};
}

bool CCstPosterChecker::GetImageableSize(const std::string& paper, int32_t* width, int32_t* height) {
  std::unique_ptr<CPaperInfo> info = CPaperInfo::Create(data_->GetDeviceModelMgr(), paper);
  if (!info) return false;
  *width = info->imageableWidth;
  *height = info->imageableHeight;
  return true;
}

int CCstPosterChecker::Evaluate() {
  if (!IsDqz()) return kFits;
  std::vector<std::string> map;
  if (FAILED(data_->GetOptionAttribute("PosterMode", GetWatchedValue("PosterMode"), "*DdmMap:", &map)) ||
      map.empty())
    return kUnknown;
  const uint32_t grid = ParseUnsignedAuto(map[0].c_str());
  if (GetWatchedValue("PageLayout") != "Poster") return kFits;
  if (GetWatchedValue("ApplicationZoom") != "On") return kFits;
  const std::string paper = GetWatchedValue("PaperSize");
  std::string output = GetWatchedValue("OutputPaperSize");
  if (output == "SameAsPaperSize") output = paper;
  const int64_t zoom = ParseUnsignedAuto(GetWatchedValue("SpecifyZoomValue").c_str());
  int32_t w = 0, h = 0;
  if (!GetImageableSize(paper, &w, &h) || w <= 0 || h <= 0) return kUnknown;
  int32_t ow = w, oh = h;
  if (output != paper && !GetImageableSize(output, &ow, &oh)) return kUnknown;
  const int64_t across = (grid >> 8) & 0xFF, down = grid & 0xFF;
  // 64 bits: a five-digit zoom times a width in micrometres passes 32.
  const bool turned = grid == kTurnedGrid;
  const int64_t x = 100 * int64_t(turned ? oh : ow) * across - zoom * w;
  const int64_t y = 100 * int64_t(turned ? ow : oh) * down - zoom * h;
  int result = (x < 0 || y < 0) ? kTooLarge : kFits;
  if (turned) {
    if (y > 100 * int64_t(ow)) result = kSheetsEmpty;
  } else if (result != kTooLarge && x >= 100 * int64_t(ow) && y >= 100 * int64_t(oh)) {
    result = kSheetsEmpty;
  }
  return result;
}

void CCstPosterChecker::CheckAndNotify(const std::string& feature, const std::string& option) {
  const int result = Evaluate();
  if (result == kFits) return;
  std::u16string strings;
  data_->GetDefaultResourceDlls("String", &strings);
  std::erase_if(list_, [&](const Watched* record) { return record->name == "PageLayout" || record->name == feature; });
  MessagePairs others;
  for (const Watched* record : list_) others.push_back({record->name, record->value});
  if (result == kTooLarge && !opening_) {
    CCstMessage_25(data_, strings, owner_).ShowWith(4129, 4132, feature.c_str(), option.c_str(), others);
  } else if (result == kTooLarge) {
    CCstMessage_34(data_, strings, owner_).ShowWith(others);
  } else if (result == kSheetsEmpty && opening_) {
    CCstMessage_35(data_, strings, owner_).ShowWith(others);
  } else if (result == kSheetsEmpty) {
    CCstMessage_26(data_, strings, owner_).ShowWith(feature.c_str(), option.c_str(), others);
  }
}

}  // namespace Qvpf
