/*
 * Builds the PJL lines of a perfect-bound book. Make lets ReadSizes load the size classes, edge
 * lengths, cut method and binding position into members, then runs three writers that read those
 * members and append to one string. Nothing is appended before ReadSizes has succeeded, so a book
 * with one of these unreadable yields no lines at all, while an unreadable adjustment later on
 * costs just the lines that depend on it. The binding position decides which shifts are swapped or
 * negated, and the order of the calls is the order of the lines.
 */
#include "perfect_binding_item.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "description/paper/paper_helpers.h"
#include "paper_type_words.h"
#include "jobheader/items/word_table.h"
#include "model/manager/device_model_mgr.h"

namespace Qvpf {
namespace {

// The cover's words where they are not those of the trays' paper types.
constexpr PjlWord kCoverPaperTypes[] = {
    {"PlainBackside", "USED"},
    {"Recycled", "RECYCLE"},
    {"Thick2", "SUPERTHICK"},
    {"Label", "LABELPAPER"},
    {"Coated1", "COATEDPAPER"},
    {"Coated2", "COATEDPAPER2"},
};

// The custom names lose their zero ("Custom05" becomes "CUSTOM5") and "Auto" becomes
// "UNSPECIFIED". A colour not listed here gets no PBCC line.
constexpr PjlWord kCoverPaperColours[] = {
    {"White", "WHITE"},       {"Blue", "BLUE"},         {"Yellow", "YELLOW"},     {"Green", "GREEN"},
    {"Pink", "PINK"},         {"Clear", "CLEAR"},       {"Ivory", "IVORY"},       {"Gray", "GRAY"},
    {"Buff", "BUFF"},         {"Goldenrod", "GOLDENROD"}, {"Red", "RED"},         {"Orange", "ORANGE"},
    {"Custom01", "CUSTOM1"},  {"Custom02", "CUSTOM2"},  {"Custom03", "CUSTOM3"},  {"Custom04", "CUSTOM4"},
    {"Custom05", "CUSTOM5"},  {"Other", "OTHER"},       {"Auto", "UNSPECIFIED"}};

std::optional<std::string_view> CoverPaperTypeWord(std::string_view option) {
  // The cover's own word wins over the shared one, so this table has to be asked first: "Thick2"
  // gives SUPERTHICK here, while "Coated", absent above, falls through to the shared table.
  if (const auto word = FindPjlWord(kCoverPaperTypes, option)) return word;
  return FindPjlWord(kPjlPaperTypes, option);
}

// The lengths are 32-bit: negated in 64 bits, none overflows.
int64_t Negated(int64_t value) { return -value; }

}  // namespace

CPjlItem_PerfectBinding::CPjlItem_PerfectBinding(CDeviceModelMgr* manager, JobInfoRecord* job)
    : CPjlItem(manager, job) {}

CPjlItem_PerfectBinding::~CPjlItem_PerfectBinding() = default;

void CPjlItem_PerfectBinding::Make(std::string& out) {
  if (!IsPrintJob() || OnSelvorPlatform()) return;
  // The sizes are read last, once the job is known to want the binding. The writers rely on the
  // members filled here, so they must not run after a false return.
  if (!OptionEquals("EnablePerfectBinding", "True") || !ReadSizes()) return;
  WriteBodyAndFinishing(out);
  WriteCover(out);
  WriteShifts(out);
}

// On false the members may be half filled, for instance the classes set but the edges still zero
// or left from before.
bool CPjlItem_PerfectBinding::ReadSizes() {
  if (!GetSizeClass("FinishingSize", "@CM_PaperSize_Fixed_PerfectBinding_FinishingPaper", &finishingClass_) ||
      !GetSizeClass("BodyPaperSize", "@CM_PaperSize_Fixed_PerfectBinding_BodyPaper", &bodyClass_) ||
      !GetSizeClass("CoverPaperSize", "@CM_PaperSize_Fixed_PerfectBinding_CoverPaper", &coverClass_))
    return false;
  const std::pair<const char*, LONG*> sizes[] = {
      {"FinishingSize", finishingSize_}, {"BodyPaperSize", bodySize_}, {"CoverPaperSize", coverSize_}};
  for (const auto& [feature, size] : sizes) {
    std::pair<DWORD, DWORD> edges;
    if (!GetPaperDimension(manager_, feature, &edges)) return false;
    // An edge above INT32_MAX would turn negative as a LONG, so it is capped before the cast.
    size[0] = static_cast<LONG>(std::min<DWORD>(edges.first, INT32_MAX));
    size[1] = static_cast<LONG>(std::min<DWORD>(edges.second, INT32_MAX));
  }
  const auto cut = ReadOption("CutMethod");
  const auto position = ReadOption("BindingPosition");
  if (!cut || !position) return false;
  cutMethod_ = *cut;
  bindingPosition_ = *position;
  return true;
}

bool CPjlItem_PerfectBinding::GetSizeClass(const std::string& feature, const std::string& macro,
                                           std::string* sizeClass) {
  *sizeClass = "FORMALSIZE";
  const auto paper = ReadOption(feature);
  if (!paper) return false;
  std::vector<std::string> fixed;
  if (!RunMacro(macro, &fixed)) return false;
  // An empty list is a valid answer and makes the paper CUSTOM, whatever it is; a macro that
  // cannot be run has already returned false above.
  if (std::find(fixed.begin(), fixed.end(), *paper) == fixed.end()) *sizeClass = "CUSTOM";
  return true;
}

void CPjlItem_PerfectBinding::WriteBodyAndFinishing(std::string& out) {
  static constexpr PjlWord kEdges[] = {{"LeftBind", "LEFT"}, {"TopBind", "TOP"}, {"RightBind", "RIGHT"}};
  // An unlisted position still gets its PBRE line, with an empty value.
  WriteJobAttr(out, "PBRE", FindPjlWord(kEdges, bindingPosition_).value_or(""));
  // A cut chosen by name goes through the table, and an unlisted name gives PBTC an empty value.
  // "Auto" derives the word from body and finishing size instead, and leaves PBTC out when
  // GetPrintAreaMode returns false.
  if (cutMethod_ != "Auto") {
    static constexpr PjlWord kCuts[] = {{"CutMinForeEdge", "FACE"}, {"CutMinThreeEdges", "FULLBLEED"}};
    WriteJobAttr(out, "PBTC", FindPjlWord(kCuts, cutMethod_).value_or(""));
  } else {
    std::string mode;
    // The edges were capped to the positive LONG range in ReadSizes, so turning them back into
    // DWORD keeps their values.
    const std::pair<DWORD, DWORD> finishing(finishingSize_[0], finishingSize_[1]), body(bodySize_[0], bodySize_[1]);
    if (GetPrintAreaMode(body, finishing, &mode)) WriteJobAttr(out, "PBTC", mode);
  }
  WriteJobAttr(out, "PBBP", bodyClass_);
  WriteJobAttrNumber(out, "PBBW", bodySize_[0]);
  WriteJobAttrNumber(out, "PBBH", bodySize_[1]);
  WriteJobAttr(out, "PBTP", finishingClass_);
  WriteJobAttrNumber(out, "PBTW", finishingSize_[0]);
  WriteJobAttrNumber(out, "PBTH", finishingSize_[1]);
}

void CPjlItem_PerfectBinding::WriteCover(std::string& out) {
  WriteCoverPrinting(out);
  WriteJobAttr(out, "PBCP", coverClass_);
  // The cover's pair is the other way round: its height is the shorter edge.
  WriteJobAttrNumber(out, "PBCH", coverSize_[0]);
  WriteJobAttrNumber(out, "PBCW", coverSize_[1]);
  const auto type = ReadOption("CoverPaperType");
  if (const auto word = type ? CoverPaperTypeWord(*type) : std::nullopt) WriteJobAttr(out, "PBCQ", *word);
  const auto colour = ReadOption("CoverPaperColor");
  if (const auto word = colour ? FindPjlWord(kCoverPaperColours, *colour) : std::nullopt)
    WriteJobAttr(out, "PBCC", *word);
  WriteCoverTray(out);
}

void CPjlItem_PerfectBinding::WriteCoverPrinting(std::string& out) {
  static constexpr PjlWord kSides[] = {
      {"None", "OFF"}, {"FrontOnly", "OUTSIDE"}, {"BackOnly", "INSIDE"}, {"Both", "BOTH"}};
  const auto printing = ReadOption("CoverPaperPrintingOptions");
  // A missing or unlisted printing option leaves PBCI out.
  if (const auto word = printing ? FindPjlWord(kSides, *printing) : std::nullopt) WriteJobAttr(out, "PBCI", *word);
}

void CPjlItem_PerfectBinding::WriteCoverTray(std::string& out) {
  // Variants of one tray share its word, as "Tray3" and "Tray3HC" do. "Bypass" takes INTRAY5, and
  // "Tray5" itself is not listed.
  static constexpr PjlWord kTrays[] = {
      {"Auto", "AUTO"},         {"Tray1", "INTRAY1"},        {"Tray2", "INTRAY2"},
      {"Tray3", "INTRAY3"},     {"Tray3HC", "INTRAY3"},      {"Tray4", "INTRAY4"},
      {"Tray4HC", "INTRAY4"},   {"Bypass", "INTRAY5"},       {"Tray6", "INTRAY6"},
      {"Tray6A3", "INTRAY6"},   {"Tray6HCF2", "INTRAY6"},    {"Tray6A3HCF35", "INTRAY6"},
      {"Tray6A3HCF31", "INTRAY6"}, {"Tray7", "INTRAY7"},     {"Tray7A3", "INTRAY7"},
      {"PerfectBindingTray", "INTRAY9"}};
  // Without the option there is no line, but an unlisted tray writes PBCT with an empty value,
  // unlike the paper type and colour, which are then dropped.
  if (const auto tray = ReadOption("CoverPaperTray")) WriteJobAttr(out, "PBCT", FindPjlWord(kTrays, *tray).value_or(""));
}

void CPjlItem_PerfectBinding::WriteShifts(std::string& out) {
  WriteFinishingSizeShift(out);
  LONG xFront = 0, xBack = 0, yFront = 0, yBack = 0;
  // The four image lines go out together or not at all. They are written even with the image shift
  // switched off, because the cut allowance can move the image by itself.
  if (GetImagePositionShift(&xFront, &xBack, &yFront, &yBack)) {
    WriteJobAttrNumber(out, "ISXO", xFront);
    WriteJobAttrNumber(out, "ISXT", xBack);
    WriteJobAttrNumber(out, "ISYO", yFront);
    WriteJobAttrNumber(out, "ISYT", yBack);
  }
  WriteTrimAngleShift(out);
  WriteTrimPositionShift(out);
  WriteCoverPositionShift(out);
}

// The adjustments the device takes as they are set go out as their text;
// a setting that is no number leaves its own line out, not its neighbour.
void CPjlItem_PerfectBinding::WriteFinishingSizeShift(std::string& out) {
  if (!OptionEquals("EnableFinishingSizeShift", "True")) return;
  if (const auto headTail = ReadNumberText("FinishingSizeShift_HeadTail"))
    WriteJobAttrNumberText(out, "PBAH", *headTail);
  if (const auto fore = ReadNumberText("FinishingSizeShift_Fore")) WriteJobAttrNumberText(out, "PBAW", *fore);
}

bool CPjlItem_PerfectBinding::GetImagePositionShift(LONG* xFront, LONG* xBack, LONG* yFront, LONG* yBack) {
  // With the "Auto" cut the image moves by half of what the body is wider than the finished book:
  // 2100 and 1820 give 140. A finished width of 3300 gives -600. The difference is taken in 64
  // bits and the half is truncated toward zero.
  const int64_t allowance = cutMethod_ == "Auto" ? (static_cast<int64_t>(bodySize_[0]) - finishingSize_[0]) / 2 : 0;
  int64_t height = 0, width = 0;
  if (OptionEquals("EnableImagePositionShift", "True")) {
    const auto h = ReadNumber("ImagePositionShift_Height");
    const auto w = ReadNumber("ImagePositionShift_Width");
    // The outputs are still untouched here, so the caller must not use them after false.
    if (!h || !w) return false;
    height = *h;
    width = *w;
  }
  int64_t x = 0, y = 0;
  // With height 20, width -30 and allowance 140, RightBind gives x 110 and y 20, LeftBind x -170
  // and y 20. The last branch, for TopBind and unlisted positions, swaps the axes: x -120, y -30.
  if (bindingPosition_ == "RightBind") {
    x = width + allowance;
    y = height;
  } else if (bindingPosition_ == "LeftBind") {
    x = width - allowance;
    y = height;
  } else {
    x = height - allowance;
    y = width;
  }
  // A 32-bit shift plus the allowance can leave the LONG range, so the results are clamped. The
  // back side gets x with its sign reversed and y unchanged.
  const auto clamp = [](int64_t value) { return static_cast<LONG>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); };
  *xFront = clamp(x);
  *xBack = clamp(Negated(x));
  *yFront = clamp(y);
  *yBack = clamp(y);
  return true;
}

void CPjlItem_PerfectBinding::WriteTrimAngleShift(std::string& out) {
  const bool right = bindingPosition_ == "RightBind";
  if (OptionEquals("EnableTrimAngleShift_HeadTail", "True")) {
    const auto head = ReadNumberText("TrimAngleShift_Head");
    const auto tail = ReadNumberText("TrimAngleShift_Tail");
    // For RightBind head and tail change places: head 1 and tail 2 give PBAT 2 and PBAB 1. Each
    // line depends on its own setting, so an unreadable tail drops PBAB, or PBAT when bound right.
    if (const auto& top = right ? tail : head) WriteJobAttrNumberText(out, "PBAT", *top);
    if (const auto& bottom = right ? head : tail) WriteJobAttrNumberText(out, "PBAB", *bottom);
  }
  if (OptionEquals("EnableTrimAngleShift_Fore", "True")) {
    // Read as a number and not as text, since RightBind needs the sign reversed: 3 goes out as -3.
    if (const auto fore = ReadNumber("TrimAngleShift_Fore"))
      WriteJobAttrNumber(out, "PBAF", right ? Negated(*fore) : *fore);
  }
}

void CPjlItem_PerfectBinding::WriteTrimPositionShift(std::string& out) {
  if (!OptionEquals("EnableTrimPositionShift", "True")) return;
  if (const auto shift = ReadNumber("TrimPositionShift_HeadTail"))
    WriteJobAttrNumber(out, "PBAV", bindingPosition_ == "RightBind" ? Negated(*shift) : *shift);
}

void CPjlItem_PerfectBinding::WriteCoverPositionShift(std::string& out) {
  if (!OptionEquals("EnableCoverPositionShift", "True")) return;
  const auto v = ReadNumber("CoverPositionShift_Vertical");
  const auto h = ReadNumber("CoverPositionShift_Horizontal");
  // Both values are needed, as TopBind swaps them between the axes; one unreadable value drops
  // PBAX and PBAY together.
  if (!v || !h) return;
  int64_t x = 0, y = 0;
  // Vertical 6 and horizontal -8 give x -8, y -6 for LeftBind, x -6, y 8 for TopBind and x 8, y 6
  // otherwise. Unlisted positions share the RightBind branch here, whereas the image shift treats
  // them like TopBind.
  if (bindingPosition_ == "LeftBind") {
    x = *h;
    y = Negated(*v);
  } else if (bindingPosition_ == "TopBind") {
    x = Negated(*v);
    y = Negated(*h);
  } else {
    x = Negated(*h);
    y = *v;
  }
  WriteJobAttrNumber(out, "PBAX", x);
  WriteJobAttrNumber(out, "PBAY", y);
}

}  // namespace Qvpf
