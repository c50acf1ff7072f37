/*
 * Chooses the OutputBin option that fits the finisher, the finishing and the output method, and
 * proposes it as a solution. ChangeOption first takes a snapshot of the settings as small codes,
 * then ChooseOutputBin decides in steps: stored jobs, an explicit output method, and only without
 * one the rules of each finisher. Most of the decision works on the snapshot, but some branches
 * still ask the manager for the job type, model attributes or paper. Nothing is written to the
 * manager here; the result leaves through the solutions info.
 */
#include "constraint/outputbin/cst_handler_output_bin.h"

#include <algorithm>
#include <string_view>

#include "description/finishing/finishing_positions.h"
#include "description/query/model_queries.h"
#include "interface/device_model_interface.h"

namespace Qvpf {
namespace {

struct Code {
  std::string_view option;
  BYTE code;
};

// A linear search that compares whole option names: "MailBin3" gives 5 in the output methods. An
// option not in the table, including the empty one of a failed read, gives the caller's other
// value.
template <size_t N>
BYTE CodeOf(const Code (&codes)[N], const std::string& option, BYTE other) {
  for (const Code& c : codes)
    if (c.option == option) return c.code;
  return other;
}

constexpr Code kFinishers[] = {
    {"None", 0},          {"Light", 1},      {"BFinisher", 2},
    {"CFinisher", 3},     {"DFinisher", 4},  {"CFinisherBooklet", 5},
    {"DFinisherFold", 6}, {"SBFinisher", 7}, {"AFinisher", 10},
};
constexpr Code kOutputMethods[] = {
    {"None", 0},       {"LargeStack", 1}, {"FaceUp", 2},   {"MailBin1", 3}, {"MailBin2", 4},  {"MailBin3", 5},
    {"MailBin4", 6},   {"MailBin5", 7},   {"MailBin6", 8}, {"MailBin7", 9}, {"MailBin8", 10}, {"MailBin9", 11},
    {"MailBin10", 12}, {"FaceDown", 13},  {"Top", 14},     {"HCStack", 18},
};

// These values repeat the codes in kFinishers and have to change together with them, because the
// switches below compare against them.
enum : BYTE { kNoFinisher = 0, kLight = 1, kB = 2, kC = 3, kD = 4, kCBooklet = 5, kDFold = 6, kSB = 7, kA = 10 };

constexpr char kPaperMacro[] = "@CM_PaperSize_All_CanOutput_OutputBin_AFinisher";

}  // namespace

std::string CCstHandler_OutputBin::Read(const char* feature) {
  std::string option;
  // Clears whatever a failed call may have left, so a failure reads as an empty option.
  if (manager_->GetOption(feature, &option) != S_OK) option.clear();
  return option;
}

FinishingState CCstHandler_OutputBin::ReadFinishingState() {
  FinishingState s;
  // 15 is the code of no listed finisher. It differs from kNoFinisher, so the method "Top" still
  // leads to TopTray, while the finisher rules leave the default bin.
  s.finisher = CodeOf(kFinishers, Read("Finisher"), 15);
  // Tested against "False", so any other state counts as a stacker being there. The offset
  // stacking below works the same way with "None".
  s.stacker = Holds("Stacker", "False") ? 0 : 1;
  s.outputMethod = CodeOf(kOutputMethods, Read("OutputMethod"), 0);
  s.offsetCatchTray = Holds("OffsetCatchTray", "True") ? 1 : 0;
  s.offsetStacking = Holds("OffsetStacking", "None") ? 0 : 1;
  s.stapleCode = GetStaplePosition(manager_);
  const std::string layout = Read("PageLayout");
  // Three groups: 0 for none, 1 for a poster, 2 for the rest, which includes an option that could
  // not be read. Only group 2 can count as a booklet layout later.
  s.pageLayout = layout == "None" ? 0 : layout == "Poster" ? 1 : 2;
  s.foldAndStaple = Holds("BookletFinishing", "FoldAndStaple") ? 1 : 0;
  s.punchCode = GetPunchPosition(manager_);
  s.foldCode = GetFoldingPosition(manager_);
  s.innerOutputTray = Holds("InnerOutputTray", "True") ? 1 : 0;
  // The first source that holds ends the reads.
  s.interposer = (Holds("AddFrontCover", "On") && Holds("FrontCoverTray", "Interposer")) ||
                         (Holds("AddBackCover", "On") && Holds("BackCoverTray", "Interposer")) ||
                         ((Holds("InsertSeparators", "On") || Holds("InsertSeparators", "True")) &&
                          Holds("SeparatorTray", "Interposer")) ||
                         Holds("Separators", "Tray8") || Holds("SP_CNST_6868", "True")
                     ? 1
                     : 0;
  const std::string punch = Read("PunchHoleInMenu");
  s.coilPunch = punch == "CoilPunch" || punch == "CoilPunchTab" ? 1 : 0;
  s.perfectBinding = Holds("EnablePerfectBinding", "True") ? 1 : 0;
  return s;
}

std::string CCstHandler_OutputBin::ChooseOutputBin(const FinishingState& s) {
  std::string bin = "CenterTray";
  // Comes before the output method, which therefore has no effect on a stored job. Finishers not
  // named here keep CenterTray.
  if (Holds("JobType", "SaveToMailBox")) {
    // Stored jobs leave nothing on the finisher's staple tray.
    if (s.finisher == kB || s.finisher == kC || s.finisher == kCBooklet || s.finisher == kSB)
      bin = "CenterTrayALT";
    else if (s.finisher == kA)
      bin = "FinisherTray";
    return bin;
  }
  switch (s.outputMethod) {
    // No explicit method, or one the table does not know: the finisher decides.
    case 0:
      ChooseByFinisher(s, &bin);
      break;
    case 1:
      bin = "FinisherTray";
      break;
    case 2:
      bin = "SideTray";
      break;
    case 13:
      // Face down needs a special bin only without a finisher and with the inner tray; otherwise
      // CenterTray stays.
      if (s.finisher == kNoFinisher && s.innerOutputTray == 1) bin = "CenterTrayUpper";
      break;
    case 14:
      if (s.finisher != kNoFinisher) bin = "TopTray";
      break;
    case 18:
      bin = "HCSTray";
      break;
    default:
      // The codes 3 to 12 stand for the bins 1 to 10, so code 5 gives "MainBin3".
      if (s.outputMethod >= 3 && s.outputMethod <= 12) bin = "MainBin" + std::to_string(s.outputMethod - 2);
      break;
  }
  return bin;
}

// The bin comes in holding the default, and a case that assigns nothing keeps it. Within a case a
// later assignment overrides an earlier one, so the order of the tests is their priority.
void CCstHandler_OutputBin::ChooseByFinisher(const FinishingState& s, std::string* bin) {
  // Saddle stapling is kept apart because it makes a booklet, which goes to a tray of its own on
  // the larger finishers.
  const bool stapled = s.stapleCode != kStapleNone && s.stapleCode != kStapleSaddle;
  const bool bookletLayout = s.pageLayout == 2 && s.foldAndStaple == 1;
  const bool biFold = s.foldCode == kFoldBiSingle || s.foldCode == kFoldBiMultiple;
  const bool booklet = s.stapleCode == kStapleSaddle || bookletLayout || biFold;
  // An offset catch tray takes over the offset, so the finisher is not needed for it. The C and D
  // finishers look at the offset setting alone.
  const bool offsetOnFinisher = s.offsetStacking == 1 && s.offsetCatchTray == 0;

  switch (s.finisher) {
    case kNoFinisher:
      if (s.stacker == 1)
        *bin = s.perfectBinding == 1 ? "PerfectBindingTray" : "HCSTopTray";
      else if (s.innerOutputTray == 1)
        *bin = "CenterTrayLower";
      break;
    case kLight:
      if (stapled || offsetOnFinisher) *bin = "FinisherTray";
      break;
    case kB:
      *bin = "CenterTrayALT";
      if (stapled || offsetOnFinisher) *bin = "FinisherTray";
      break;
    // Priority from low to high: the model's default, punching, booklet, stapling. A punched set
    // with offset first gets FinisherTray, but saddle stapling then moves it to BookletTray.
    case kC:
    case kCBooklet:
      *bin = IsModelAttributeTrue(manager_, "*CapSupport_CFIN_DEFAULTOUTBIN_CENTER:") ? "CenterTrayALT" : "TopTray";
      if (s.punchCode != kPunchNone) *bin = s.offsetStacking == 1 ? "FinisherTray" : "TopTray";
      if (stapled)
        *bin = "FinisherTray";
      else if (booklet)
        *bin = "BookletTray";
      break;
    case kD:
    case kDFold:
      // Perfect binding leaves the switch at once, so staples, folds and offset can't change its
      // tray.
      if (s.perfectBinding == 1) {
        *bin = "PerfectBindingTray";
        break;
      }
      // The stacker takes plain and coil-punched sets that need no
      // half-sheet Z-fold and no sheets from the interposer.
      *bin = s.stacker == 1 && (s.punchCode == kPunchNone || s.coilPunch == 1) && s.foldCode != kFoldZHalf &&
                     s.interposer == 0
                 ? "HCSTopTray"
                 : "TopTray";
      // A single chain, so the first match wins: a stapled set with a Z-fold goes to FinisherTray,
      // not FoldTray.
      if (stapled)
        *bin = "FinisherTray";
      else if (booklet)
        *bin = "BookletTray";
      else if (s.foldCode == kFoldZ || s.foldCode == kFoldC)
        *bin = "FoldTray";
      else if (s.offsetStacking == 1)
        *bin = "FinisherTray";
      break;
    case kSB:
      *bin = "CenterTrayALT";
      // Here any staple counts, saddle included, since this finisher has no separate booklet tray
      // in these rules.
      if (s.punchCode != kPunchNone || s.stapleCode != kStapleNone || bookletLayout || biFold) {
        *bin = "FinisherTray";
      } else if (s.offsetStacking == 1) {
        std::string type;
        // A model of the type USEFOROFFSET takes offset sets on the finisher even with an offset
        // catch tray; other types do so only without one.
        if ((manager_->GetDescriptionString("*SBFinisherType:", &type) == S_OK && type == "USEFOROFFSET") ||
            s.offsetCatchTray == 0)
          *bin = "FinisherTray";
      }
      break;
    case kA:
      *bin = ChooseAFinisherBin();
      break;
    default:
      break;
  }
}

std::string CCstHandler_OutputBin::ChooseAFinisherBin() {
  // Unless the side tray is set to "False", the paper size decides below.
  if (Holds("SideOutputTray", "False")) return "FinisherTray";
  // The paper that reaches the finisher: the output paper when the job is
  // fitted to another size.
  std::string paperFeature, value;
  const std::string pdl = Read("PDLKind");
  // The kinds of PDL express fitting through different features, so each is asked in its own way.
  // With FitToNewPage "On" the output size counts; for "DQZ" any output size but "SameAsPaperSize"
  // does.
  if (pdl == "PCL" || pdl == "RQTM") {
    if (manager_->GetOption("FitToNewPage", &value) == S_OK)
      paperFeature = value == "On" ? "OutputPaperSize" : "PaperSize";
  } else if (pdl == "DQZ") {
    if (manager_->GetOption("OutputPaperSize", &value) == S_OK)
      paperFeature = value == "SameAsPaperSize" ? "PaperSize" : "OutputPaperSize";
  }
  std::vector<std::string> sizes;
  // The macro gives the paper sizes that may go to the finisher. When the list or the paper can't
  // be had, the finisher tray is the fallback; a paper that is known but not listed goes to
  // SideTray.
  if (!ExpandMacro(kPaperMacro, paperFeature, &sizes)) return "FinisherTray";
  std::string paper;
  if (manager_->GetOption(paperFeature, &paper) != S_OK) return "FinisherTray";
  return std::find(sizes.begin(), sizes.end(), paper) != sizes.end() ? "FinisherTray" : "SideTray";
}

bool CCstHandler_OutputBin::ChangeOption(int, int, const std::string&, const std::string&, CFinalSolutionsInfo* final) {
  const FinishingState state = ReadFinishingState();
  const std::string current = Read("OutputBin");
  const std::string bin = ChooseOutputBin(state);
  // A solution is set only when the bin really changes, and the info pointer may be null. The
  // result is true in each case, so it does not tell whether something was proposed.
  if (bin != current && final) final->SetSolution("OutputBin", bin);
  return true;
}

OutputBinHandlerMaker& GetOutputBinHandlerMaker() {
  // Created on the first call and returned by reference, so every caller shares the one maker, and
  // assigning to it replaces it for all of them.
  static OutputBinHandlerMaker maker = [](ICstHandler* inner,
                                          IDeviceModelMgr* manager) -> std::unique_ptr<ICstHandler> {
    return std::make_unique<CCstHandler_OutputBin>(inner, manager);
  };
  return maker;
}

}  // namespace Qvpf
