// Which preview the layout settings call for: a code built from the
// current options, looked up in the N-up, booklet or poster table, or the
// position in the table of booklets laid out several pages a sheet.
#include <algorithm>
#include <array>
#include <iterator>

#include "bitmap_nup_booklet.h"
#include "description/finishing/finishing_positions.h"
#include "description/query/feature_queries.h"

namespace Qvpf {
namespace {

// Booklets with the booklet-creation dialog open but no booklet layout
// show their finishing alone.
constexpr int kFoldOnly = 40284, kFoldAndStaple = 40285;
// Booklets of several pages a sheet: 2-up has no vertical orders.
constexpr int kBookletNupFirst = 14000, kBookletNupRest = 14024;

// The option's position in the list; 0 when it is not there.
template <size_t N>
int IndexIn(const std::string& option, const std::array<const char*, N>& options) {
  for (size_t i = 0; i < N; ++i)
    if (option == options[i]) return int(i);
  // An option that is unreadable or not in the list counts as the first entry, so
  // GetBookletNupPictureId picks that entry's picture instead of returning 0.
  return 0;
}

}  // namespace

std::string CBitmapCtrl_NupBooklet::Current(const char* feature) {
  std::string option;
  // A failed read may leave text behind; once cleared, it matches none of the option names the
  // callers test.
  if (FAILED(data_->GetOption(feature, &option))) option.clear();
  return option;
}

// "Auto" alone gives C; an option that cannot be read gives M.
std::string CBitmapCtrl_NupBooklet::ColourLetter() { return Current("OutputColor") == "Auto" ? "C" : "M"; }

// The core model names the orientations by its own keywords ("PORTRAIT",
// "LANDSCAPE_CC90"): "Portrait" or "Landscape", empty when unreadable.
std::string CBitmapCtrl_NupBooklet::Orientation() {
  const std::string orientation = Current("Orientation");
  // Left empty instead of being classed as one of the two, so a rotation option of either name
  // finds no match in RotationLetter.
  if (orientation.empty()) return orientation;
  return IsPortraitOrientation(orientation) ? "Portrait" : "Landscape";
}

std::string CBitmapCtrl_NupBooklet::OrientationLetter() { return Orientation() == "Portrait" ? "P" : "L"; }

std::string CBitmapCtrl_NupBooklet::RotationLetter() {
  const std::string rotation = Current("ImageRotation");
  // "Landscape" gives R while the page is landscape and N in portrait. The empty test keeps two
  // unreadable options from comparing equal.
  return !rotation.empty() && (rotation == Orientation() || rotation == "All") ? "R" : "N";
}

int CBitmapCtrl_NupBooklet::GetBitmapId() {
  const std::string layout = Current("PageLayout");
  if (layout == "None") return GetNupPictureId();
  if (layout == "Booklet") {
    const std::string pages = Current("MultipleUp");
    // A booklet with another count, such as "9Up", gets the ordinary booklet code, which carries
    // no page count.
    if (pages == "2Up" || pages == "4Up" || pages == "6Up" || pages == "8Up") return GetBookletNupPictureId();
    return GetBookletPictureId();
  }
  return GetPosterPictureId();
}

int CBitmapCtrl_NupBooklet::GetNupPictureId() {
  // Tested before the page settings, so 4Up with fold and staple gives 40285 whatever the colour
  // or orientation. A finishing of "Off" falls through to the N-up code.
  if (Current("IsOpenBookletCreationDialog") == "True" && Current("BookletLayout") == "Off") {
    const std::string finishing = Current("BookletFinishing");
    if (finishing == "Fold") return kFoldOnly;
    if (finishing == "FoldAndStaple") return kFoldAndStaple;
  }
  static const std::array<std::pair<const char*, const char*>, 8> kCounts = {{{"None", "1"},
                                                                            {"2Up", "2"},
                                                                            {"4Up", "4"},
                                                                            {"6Up", "6"},
                                                                            {"8Up", "8"},
                                                                            {"9Up", "9"},
                                                                            {"16Up", "A"},
                                                                            {"32Up", "C"}}};
  const std::string pages = Current("MultipleUp");
  // Stays empty for a count outside the list, unless the one-page test below sets it. The code is
  // then one letter short, matches no entry and yields 0.
  std::string count;
  for (const auto& [option, letter] : kCounts)
    if (pages == option) count = letter;
  const bool single = IsOnePageASheet(data_);
  // This also covers "1Up", which kCounts lacks. Order and outlines are skipped because one-page
  // codes exist only with "NN".
  if (single) count = "1";
  std::string pair = "NN";
  if (!single) {
    const std::string order = Current("ImageOrder");
    char letter = 'N';
    // The 2-up codes know only N and R, so Regular_Vert becomes N (C2PNNN, 40304); a C would find
    // no entry.
    if (pages == "2Up") {
      letter = order == "Converse_Horz" ? 'R' : 'N';
    } else if (order == "Regular_Vert") {
      letter = 'C';
    } else if (order == "Converse_Horz") {
      letter = 'R';
    } else if (order == "Converse_Vert") {
      letter = 'Q';
    }
    pair = std::string{letter, Current("DrawOutlines") == "On" ? 'B' : 'N'};
  }
  // Auto, 4Up, portrait and Regular_Vert build C4PCNN. The 4-up block starts at 40320 and each
  // order takes four ids, hence 40324.
  return LayoutCodeId(ColourLetter() + count + OrientationLetter() + pair + RotationLetter());
}

int CBitmapCtrl_NupBooklet::GetBookletPictureId() {
  const std::string finishing = Current("BookletFinishing");
  // The letters must keep the nesting order of AddBookletCodes. Fold in an otherwise plain booklet
  // turns CBPLCNN into CHPLCNN, 32 ids further on: 40028 + 32 = 40060.
  std::string code = ColourLetter() + (finishing == "Off" ? "B" : "H") + OrientationLetter() +
                     (Current("BindEdge") == "LeftTop" ? "L" : "R") + (Current("Divide") == "NoSubsets" ? "C" : "S") +
                     (finishing == "FoldAndStaple" ? "H" : "N") + RotationLetter();
  if (Current("DrawOutlines") == "On") code += "B";
  return LayoutCodeId(code);
}

int CBitmapCtrl_NupBooklet::GetPosterPictureId() {
  const std::string mode = Current("PosterMode");
  const char* tiles = mode == "1x2" ? "12" : mode == "1x3" ? "13" : mode == "1x4" ? "14" : mode == "2x2" ? "2"
                      : mode == "3x3"   ? "3"
                                        : "4";
  const std::string code = std::string(ColourLetter() == "C" ? "CP" : "MB") + OrientationLetter() + tiles +
                           (Current("PosterCropMarks") == "On" ? "C" : "N") + RotationLetter();
  // Crop marks with 1x3 or 1x4 build codes such as CPP13CN, which the table leaves out, so the
  // result is 0.
  return PosterCodeId(code);
}

int CBitmapCtrl_NupBooklet::GetBookletNupPictureId() {
  const int pages = IndexIn(Current("MultipleUp"), std::array{"2Up", "4Up", "6Up", "8Up"});
  const int order = IndexIn(Current("ImageOrder"), std::array{"Regular_Horz", "Regular_Vert", "Converse_Horz",
                                                              "Converse_Vert"});
  const int orientation = IndexIn(Orientation(), std::array{"Portrait", "Landscape"});
  const int finishing = IndexIn(Current("BookletFinishing"), std::array{"Off", "FoldAndStaple", "Fold"});
  const int outline = IndexIn(Current("DrawOutlines"), std::array{"Off", "On"});
  if (pages == 0) {
    // Two pages a sheet lie side by side: no vertical order.
    if (order == 1 || order == 3) return 0;
    const int horizontal = order == 0 ? 0 : 1;
    // Two outlines, three finishings and two orientations make 12 ids an order. Converse_Horz with
    // outlines gives 14000 + 12 + 1 = 14013, and the block ends at 14023.
    return kBookletNupFirst + 12 * horizontal + 6 * orientation + 2 * finishing + outline;
  }
  // Four orders of 12 ids make 48 a page count, with 4Up as block 0. The last id, for 8Up, is
  // 14024 + 143 = 14167.
  return kBookletNupRest + 48 * (pages - 1) + 12 * order + 6 * orientation + 2 * finishing + outline;
}

}  // namespace Qvpf
