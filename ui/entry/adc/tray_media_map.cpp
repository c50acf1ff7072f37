// The paper in each input tray as per-tray features.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "adc_information_control.h"
#include "description/textcheck/check_string_code.h"
#include "velwin/text.h"

namespace Qvpf {
namespace {

// The answer for a size, type or colour that no rule can map.
constexpr char kUndefined[] = "*Undefined";
constexpr char kSelvor[] = "Selvor";
// Two dimensions match within this many device units.
constexpr long kTolerance = 1000;
// The constraint engine's state of an option the user cannot see.
constexpr int kHiddenState = 10;

// One row from the device's text to the option's name. Several device texts may share an option:
// heavyWeight3 and roughSurface both give Thick3.
struct Pair {
  const char* device;
  const char* option;
};

// Looked up in order; the first row is the empty text.
constexpr Pair kMediaTypes[] = {
    {"", "None"}, {"fineQuality", "Bond"}, {"fineQuality(reverse)", "BondBackside"},
    {"fineQuality(heavyWeight2)", "FineThick2"}, {"stationery", "Plain"}, {"stationeryS1", "PlainS1"},
    {"reverse", "PlainBackside"}, {"stationeryS1(reverse)", "PlainBacksideS1"}, {"recycled", "Recycled"},
    {"recycledS1", "RecycledS1"}, {"recycled(reverse)", "RecycledBackside"}, {"lightWeight", "Thin"},
    {"heavyWeight", "Thick1"}, {"heavyWeight(reverse)", "Thick1Backside"}, {"heavyWeightS1", "Thick1S1"},
    {"heavyWeightA", "Thick1A"}, {"heavyWeightA(reverse)", "Thick1ABackside"}, {"heavyWeightB", "Thick1B"},
    {"heavyWeightB(reverse)", "Thick1BBackside"}, {"heavyWeightC", "Thick1C"},
    {"heavyWeightC(reverse)", "Thick1CBackside"}, {"heavyWeightS", "Thick1S"},
    {"heavyWeightS(reverse)", "Thick1SBackside"}, {"heavyWeight2", "Thick2"},
    {"heavyWeight2(reverse)", "Thick2Backside"}, {"heavyWeight2S1", "Thick2S1"}, {"heavyWeight2A", "Thick2A"},
    {"heavyWeight2A(reverse)", "Thick2ABackside"}, {"heavyWeight2B", "Thick2B"},
    {"heavyWeight2B(reverse)", "Thick2BBackside"}, {"heavyWeight2C", "Thick2C"},
    {"heavyWeight2C(reverse)", "Thick2CBackside"}, {"heavyWeight2D", "Thick2D"},
    {"heavyWeight2D(reverse)", "Thick2DBackside"}, {"heavyWeight2S", "Thick2S"},
    {"heavyWeight2S(reverse)", "Thick2SBackside"}, {"heavyWeight3", "Thick3"}, {"roughSurface", "Thick3"},
    {"heavyWeight3(reverse)", "Thick3Backside"}, {"heavyWeight1F", "Thick_F"}, {"heavyWeightFA", "Thick_FA"},
    {"heavyWeightFB", "Thick_FB"}, {"heavyWeightFC", "Thick_FC"}, {"heavyWeightFS", "Thick_FS"},
    {"transparency", "OHP"}, {"pre-punched", "Punched"}, {"letterhead", "LetterHead"},
    {"stationery(letterhead)", "LetterHead"}, {"preprinted", "PrePrinted"}, {"labels", "Label"},
    {"labels1", "Label1"}, {"labels2", "Label2"}, {"labels3", "Label3"}, {"tabHeavyWeight1", "Tab1"},
    {"tabHeavyWeight2", "Tab2"}, {"coated", "Coated1"}, {"coated(reverse)", "Coated1Backside"},
    {"coatedA", "Coated1A"}, {"coatedB", "Coated1B"}, {"coated2", "Coated2"}, {"coated2(reverse)", "Coated2Backside"},
    {"coated3", "Coated3"}, {"coated3(reverse)", "Coated3Backside"}, {"coated1F", "Coated_F"},
    {"tackFilm", "TackFilm"}, {"envelope", "Envelope"}, {"postCard", "Hagaki"},
    {"postCard(reverse)", "HagakiBackside"}, {"xxxxx", "Glossy"}, {"stationery(color)", "Colored"},
    {"stationery(color reverse)", "ColoredBackside"}, {"special", "Special"},
    {"special(reverse)", "SpecialBackside"}, {"letterhead(reverse)", "LetterHeadBackside"},
    {"preprinted(reverse)", "PrePrintedBackside"}, {"punched(reverse)", "PunchedBackside"},
    {"define1(reverse)", "Define1Backside"}, {"customPaper", "Custom_PaperType01"},
    {"customPaper2", "Custom_PaperType02"}, {"customPaper3", "Custom_PaperType03"},
    {"customPaper4", "Custom_PaperType04"}, {"customPaper5", "Custom_PaperType05"},
    {"preprintedS1", "PlainS1_PrePrinted"}, {"preprintedLightWeight", "Thin_PrePrinted"},
    {"preprintedHeavyWeight1", "Thick1_PrePrinted"}, {"preprintedHeavyWeight2", "Thick2_PrePrinted"},
    {"preprintedHeavyWeight1S1", "Thick1S1_PrePrinted"}, {"preprintedHeavyWeight2S1", "Thick2S1_PrePrinted"},
    {"other", "Other"},
};
// The count has to be changed together with the table, so a row lost or added by accident stops
// the build.
static_assert(std::size(kMediaTypes) == 89);

// Consulted before the main table on that platform only.
constexpr Pair kSelvorMediaTypes[] = {
    {"stationery(reverse)", "PlainBackside"}, {"coated2", "Coated1"}, {"coated3", "Coated2"}};

// Unlike the media types there is no row for the empty text, so an empty colour goes on to the
// description's own names and normally ends as *Undefined.
constexpr Pair kMediaColors[] = {
    {"white", "White"},     {"blue", "Blue"},         {"yellow", "Yellow"},     {"green", "Green"},
    {"pink", "Pink"},       {"transparent", "Clear"}, {"ivory", "Ivory"},       {"gray", "Gray"},
    {"buff", "Buff"},       {"goldenrod", "Goldenrod"}, {"red", "Red"},         {"orange", "Orange"},
    {"custom1", "Custom01"}, {"custom2", "Custom02"}, {"custom3", "Custom03"},   {"custom4", "Custom04"},
    {"custom5", "Custom05"}, {"other", "Other"},      {"xxxxx", "Auto"},
};
static_assert(std::size(kMediaColors) == 19);

// Has to list each option under which MapMedia can store a name: the five custom colours and the
// five custom paper types. A feature left out would keep the name from an earlier reading.
constexpr const char* kCustomNameFeatures[] = {
    "Custom01_CustomName",           "Custom02_CustomName",           "Custom03_CustomName",
    "Custom04_CustomName",           "Custom05_CustomName",           "Custom_PaperType01_CustomName",
    "Custom_PaperType02_CustomName", "Custom_PaperType03_CustomName", "Custom_PaperType04_CustomName",
    "Custom_PaperType05_CustomName"};

template <size_t N>
const char* Lookup(const Pair (&table)[N], const std::string& text) {
  // The comparison is exact and case-sensitive, and the first matching row wins. The returned
  // pointer refers to a string literal, so it stays valid.
  for (const Pair& row : table)
    if (text == row.device) return row.option;
  return nullptr;
}

// A field of a device record: at most its size, stopped at the first NUL.
template <size_t N>
std::string Field(const char (&field)[N]) {
  // A field filled to its last byte has no terminating NUL, so the length is bounded by the array
  // size.
  return std::string(field, strnlen(field, N));
}

// A decimal number that is the whole text.
bool Decimal(const std::string& text, long* out) {
  // strtol would answer 0 for an empty text with end at the NUL, which the check below would take
  // for a number.
  if (text.empty()) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but does not reset it on success, so an older ERANGE would
  // reject a good number.
  errno = 0;
  const long v = std::strtol(text.c_str(), &end, 10);
  // Anything left after the digits rejects the text: "12" passes, "12mm" does not. An overflowing
  // number is clamped by strtol and is recognised only by ERANGE.
  if (errno == ERANGE || !end || *end != '\0') return false;
  *out = v;
  return true;
}

long Distance(long a, long b) { return a > b ? a - b : b - a; }

// The feature number of a tray number; with the 4TrayHC composition the
// large-capacity trays take two numbers.
int FeatureNumber(int tray, bool fourTrayHc) {
  // Without 4TrayHC trays 1 to 4 keep their number and later ones move up by one, so 5 becomes 6.
  // With it, 3 becomes 5, 4 becomes 6 and 5 also becomes 6; features 3 and 4 are then not used.
  if (tray <= 0) return 1;
  if (fourTrayHc) return tray <= 2 ? tray : (tray <= 4 ? tray + 2 : tray + 1);
  return tray <= 4 ? tray : tray + 1;
}

}  // namespace

// Works by writing empty text to each feature. MapTrayMedia calls it before mapping, so that
// afterwards only names found in the current reading are set.
void CADCInfomationControl::ClearCustomNames() {
  for (const char* feature : kCustomNameFeatures) data_->SetOptionW(feature, u"");
}

bool CADCInfomationControl::IsOptionHidden(const std::string& feature, const std::string& option) {
  CCstOptionsInfo info;
  // When the states cannot be read, or the option is not among them, it counts as visible and
  // stays eligible.
  if (!data_->GetOptionsInfo(0, 0, feature, &info)) return false;
  for (const auto& entry : info.GetList())
    if (entry.option == option) return entry.code == kHiddenState;
  return false;
}

bool CADCInfomationControl::FindOptionByTarvelName(const std::string& feature, const std::string& text,
                                                   std::string* option) {
  std::vector<std::string> options;
  // Used for texts the built-in tables do not know. Options are tried in the order EnumOptions
  // gives, and only the first TarvelName value of each is compared; the output is written only on
  // a match.
  if (data_->EnumOptions(feature, &options, 0) != S_OK) return false;
  for (const std::string& candidate : options) {
    std::vector<std::string> values;
    if (data_->GetOptionAttribute(feature, candidate, "TarvelName", &values) == S_OK && !values.empty() &&
        values.front() == text) {
      *option = candidate;
      return true;
    }
  }
  return false;
}

// Returns the first visible option that fits, else "*Size:" with the shorter and the longer side.
// Dimensions below 1 give *Undefined before the code is even looked at.
std::string CADCInfomationControl::FindPaperSizeOption(long feed, long acrossFeed, long mediaSizeCode) {
  if (feed < 1 || acrossFeed < 1) return kUndefined;
  std::vector<std::string> options;
  if (data_->EnumOptions("PaperSize", &options, 0) != S_OK) return kUndefined;
  // Sorting makes the match independent of how the paper lies: 297000 by 210000 is compared as
  // 210000 and 297000. The option's own pair is not sorted, so PaperDimension has to give the
  // shorter side first.
  const long small = std::min(feed, acrossFeed), large = std::max(feed, acrossFeed);
  for (const std::string& option : options) {
    // SpecifySize is never the answer, even if its dimensions fit. A negative code rules out every
    // option, so the result is the "*Size:" text.
    if (option == "SpecifySize" || mediaSizeCode < 0) continue;
    bool matches = false;
    std::vector<std::string> values;
    // Code 0 means there is only the size to go by. Both sides must be within the tolerance, limit
    // included: a width of 216900 still fits an option of 215900, 216901 does not.
    if (mediaSizeCode == 0) {
      long width = 0, length = 0;
      matches = data_->GetOptionAttribute("PaperSize", option, "PaperDimension", &values) == S_OK &&
                values.size() >= 2 && Decimal(values[0], &width) && Decimal(values[1], &length) &&
                Distance(small, width) <= kTolerance && Distance(large, length) <= kTolerance;
    } else {
      // With a positive code the dimensions play no part in the match, and an option without a
      // numeric pfvMediumSize is passed over.
      long code = 0;
      matches = data_->GetOptionAttribute("PaperSize", option, "pfvMediumSize", &values) == S_OK &&
                !values.empty() && Decimal(values.front(), &code) && code == mediaSizeCode;
    }
    // A hidden match does not end the search; a later visible option can still be chosen.
    if (matches && !IsOptionHidden("PaperSize", option)) return option;
  }
  // Large enough for any two positive values: with a 64-bit long the text needs 6 + 19 + 1 + 19
  // characters and the NUL, 46 in all.
  char text[48];
  std::snprintf(text, sizeof text, "*Size:%ld,%ld", small, large);
  return text;
}

void CADCInfomationControl::StoreCustomName(const std::string& option, const std::string& name) {
  // The device's text is in its own code page.
  const UINT codePage = GetDeviceCodePage(data_->GetDeviceModelMgr());
  std::u16string wide;
  // MultiByteToWideChar reports an error for a length of 0, so an empty name skips the conversion
  // and is stored as empty text.
  if (!name.empty()) {
    // The first call only measures, the second fills the buffer. The explicit length means that no
    // terminating NUL is counted.
    const int chars = MultiByteToWideChar(codePage, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
    // A name that cannot be converted is not stored, which leaves the feature as ClearCustomNames
    // set it.
    if (chars <= 0) return;
    wide.resize(static_cast<size_t>(chars));
    MultiByteToWideChar(codePage, 0, name.data(), static_cast<int>(name.size()), wide.data(), chars);
  }
  data_->SetOptionW(option + "_CustomName", wide);
}

// Splits off a custom name, then tries the platform's table, the main table and finally the
// description's TarvelName values. For "custom5(Sky)" with the prefix "custom" it looks up
// custom5, stores Sky under Custom05_CustomName and returns Custom05.
std::string CADCInfomationControl::MapMedia(std::string text, const char* customPrefix, const char* feature,
                                            bool paperType) {
  std::string customName;
  bool named = false;
  // Only texts that start with the prefix are split. Others, such as "coated(reverse)", keep their
  // parentheses because these are part of the table key.
  if (text.rfind(customPrefix, 0) == 0) {
    const size_t open = text.find('(');
    if (open != std::string::npos) {
      const size_t close = text.rfind(')');
      // The last closing parenthesis ends the name, so the name may itself contain parentheses.
      // Without one the rest of the text is the name.
      const size_t end = close != std::string::npos && close > open ? close : text.size();
      customName = text.substr(open + 1, end - open - 1);
      named = !customName.empty();
      // Cut even when the name is empty: "customPaper4()" must still be looked up as customPaper4.
      text.resize(open);
    }
  }
  // This return comes before the name is stored; none of the platform's rows is a custom type, so
  // no name is passed over.
  if (paperType && platform_ == kSelvor)
    if (const char* option = Lookup(kSelvorMediaTypes, text)) return option;
  const char* option = paperType ? Lookup(kMediaTypes, text) : Lookup(kMediaColors, text);
  if (option) {
    // The feature name is built from the option, not from the device's text: customPaper3 stores
    // under Custom_PaperType03_CustomName.
    if (named) StoreCustomName(option, customName);
    return option;
  }
  std::string found;
  return FindOptionByTarvelName(feature, text, &found) ? found : kUndefined;
}

// Depends on platform_, which MapTrayMedia reads before it maps any tray.
std::string CADCInfomationControl::MapPaperType(const std::string& mediaType) {
  return MapMedia(mediaType, "customPaper", "PaperType", true);
}

std::string CADCInfomationControl::MapPaperColor(const std::string& mediaColor) {
  return MapMedia(mediaColor, "custom", "PaperColor", false);
}

// On success the whole map is replaced. If the tray count cannot be read the caller's map is left
// as it was; if a tray record cannot be read it is emptied.
HRESULT CADCInfomationControl::MapTrayMedia(ValueMap* out) {
  if (!out || !backEnd_) return E_FAIL;
  if (data_->GetOption("pfsst_DevicePF", &platform_) != S_OK) platform_.clear();
  const bool selvor = platform_ == kSelvor;
  ClearCustomNames();
  std::string composition;
  // A non-empty value already held in values_ takes precedence over the stored option.
  if (auto it = values_.find("TrayComposition"); it != values_.end() && !it->second.empty()) {
    composition = it->second;
  } else if (data_->GetOption("TrayComposition", &composition) != S_OK) {
    composition.clear();
  }
  const bool fourTrayHc = composition == "4TrayHC";

  int32_t count = 0;
  // The extended call is tried first, and its result decides which record call the loop uses. Both
  // backend calls report success as 0.
  const bool extended = backEnd_->GetNumberOfInputTrayInfoEx(device_, &count) == 0;
  if (!extended && backEnd_->GetNumberOfInputTrayInfo(device_, &count) != 0) return E_FAIL;
  const auto trays = static_cast<int16_t>(count);
  // Filled on the side, so that a failure halfway through never hands out a partial set of trays.
  ValueMap mapped;
  int counter = 1;
  for (int j = 0; j < trays; ++j) {
    // The record at index 4 is not even read here, so a failure to read it cannot spoil the
    // others. Later trays keep their position: index 5 is tray 6.
    if (!selvor && j == 4) continue;
    ADCInputTrayInfoEx record{};
    // Zeroed for each tray, since the plain call is given only the info part to fill.
    const uint32_t read = extended ? backEnd_->GetInputTrayInfoEx(device_, static_cast<uint16_t>(j), &record)
                                   : backEnd_->GetInputTrayInfo(device_, static_cast<uint16_t>(j), &record.info);
    if (read != 0) {
      out->clear();
      return E_FAIL;
    }
    const long code = extended ? record.mediaSizeCode : 0;
    int tray = j + 1;
    if (selvor) {
      // The type 5 tray is number 5 wherever it is listed; the others count 1 to 4 and go on at 6.
      // Types 4, 5, 4 thus become trays 1, 5 and 2, and without 4TrayHC features 1, 6 and 2.
      if (record.info.type == 5) {
        tray = 5;
      } else {
        tray = counter++;
        if (counter == 5) counter = 6;
      }
    }
    const std::string number = std::to_string(FeatureNumber(tray, fourTrayHc));
    const long feed = record.info.feedDimensionDeclared, across = record.info.acrossFeedDimensionDeclared;
    const std::string size = FindPaperSizeOption(feed, across, code);
    // Near-square paper counts as SEF only if no option matched: 150000 by 150500 is SEF although
    // the feed side is shorter. For a matched size the plain comparison decides, so 148000 by
    // 210000 is LEF.
    const bool square = size.rfind("*Size:", 0) == 0 && Distance(feed, across) <= kTolerance;
    const char* direction = square || feed >= across ? "SEF" : "LEF";
    // When two trays share a feature number, as 4 and 5 do with 4TrayHC, the one read later
    // overwrites the earlier.
    mapped["PaperSize_Tray" + number] = size;
    mapped["PaperDirection_Tray" + number] = direction;
    mapped["PaperType_Tray" + number] = MapPaperType(Field(record.info.mediaType));
    mapped["PaperColor_Tray" + number] = MapPaperColor(Field(record.info.mediaColor));
    // Width and length are the device's declared figures, unsorted, and are given even when the
    // size is *Undefined.
    mapped["PaperWidth_Tray" + number] = std::to_string(feed);
    mapped["PaperLength_Tray" + number] = std::to_string(across);
  }
  *out = std::move(mapped);
  return S_OK;
}

}  // namespace Qvpf
