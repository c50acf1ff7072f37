/*
 * Turns the finishing options of a print job into PJL: SET lines for the finisher, staple and
 * punch position, and job attributes for the punch holes and the fold. Each Make first checks the
 * page language, the job type and, except for the punch holes, the platform, then writes at most
 * one line. Staple and punch take their position from the position features, or under mixed sizes
 * from the paper size, the pattern and the orientation. The items share no state; they agree only
 * because they read the same options.
 */
#include "finishing_items.h"

#include "description/finishing/finishing_positions.h"
#include "jobheader/items/word_table.h"

namespace Qvpf {
namespace {

// Compared as whole keywords, which is why 8KAI and 8KAI_GCO are both listed. Staple and punch
// both use this list, so a size added here moves both to the left edge under mixed sizes.
constexpr std::string_view kLargeMixedSizes[] = {"A3", "B4", "Tabloid", "8KAI", "8KAI_GCO"};

bool IsLargeMixedSize(std::string_view size) {
  for (const std::string_view large : kLargeMixedSizes) {
    if (size == large) return true;
  }
  return false;
}

}  // namespace

void CPjlItem_Finisher::Make(std::string& out) {
  if (pdl_ == kPdlPostScript || !IsPrintJob() || OnSelvorPlatform()) return;
  const auto finisher = ReadOption("Finisher");
  // An unreadable finisher gives no line at all, unlike the value None, which is told as NONE.
  if (!finisher) return;
  if (*finisher == "None") {
    WriteSet(out, "FINISH", "NONE", false);
    return;
  }
  // A menu that cannot be read counts as at rest, and the punch menu rests at None where the
  // others rest at Off. A finisher with nothing in use is therefore told as NONE, while Staple2
  // alone makes it ON.
  const bool used = ReadOption("StapleInMenu").value_or("Off") != "Off" ||
                    ReadOption("PunchHoleInMenu").value_or("None") != "None" ||
                    ReadOption("FoldingType").value_or("Off") != "Off" ||
                    ReadOption("ZFoldHalfSheet").value_or("Off") != "Off";
  WriteSet(out, "FINISH", used ? "ON" : "NONE", false);
}

void CPjlItem_Staple::Make(std::string& out) {
  if (pdl_ == kPdlPostScript || !IsPrintJob() || OnSelvorPlatform()) return;
  // Must come before the staple menu is read: this fold brings its own saddle stitch, so SADDLE is
  // written even when StapleInMenu is Off.
  if (OptionEquals("FoldingType", "BiFoldAndStapleMultiple")) {
    WriteSet(out, "STAPLE", "SADDLE", false);
    return;
  }
  const auto staple = ReadOption("StapleInMenu");
  if (!staple) return;
  if (*staple == "Off") {
    WriteSet(out, "STAPLE", "NONE", false);
    return;
  }
  if (OptionEquals("EnableMixSizePrint", "True")) {
    const auto pattern = ReadOption("pfsst_MixSizeSettingPattern");
    const auto fit = ReadOption("FitToOrientation");
    // Needs both settings readable. If either is missing, the ordinary mixed-size rules below
    // apply.
    if (pattern && fit && *pattern == "Second" && *fit == "On") return WriteMixedSecondPattern(out, *staple);
    // The three values exclude each other, so at most one writer runs, and another value such as
    // Staple3 writes nothing. The return after them keeps mixed sizes away from the position
    // features, even when no word was found.
    if (*staple == "Staple1") WriteSingleMixed(out);
    if (*staple == "Staple2") WriteDualMixed(out);
    if (*staple == "Staple4") WriteQuadMixed(out);
    return;
  }
  if (*staple == "Staple1") WriteSingle(out);
  if (*staple == "Staple2") WriteDual(out);
  if (*staple == "Staple4") WriteQuad(out);
}

bool CPjlItem_Staple::IsPortraitAfterNup() {
  const auto orientation = ReadOption("Orientation");
  // An orientation that cannot be read counts as portrait here, whereas the mixed-size writers
  // then stay silent.
  bool portrait = !orientation || IsPortraitOrientation(*orientation);
  // These layouts turn the sheet.
  const auto nup = ReadOption("MultipleUp");
  // Landscape with 2Up becomes portrait, and portrait with 32Up becomes landscape; 4Up leaves the
  // orientation as it is.
  if (nup && (*nup == "2Up" || *nup == "6Up" || *nup == "8Up" || *nup == "32Up")) portrait = !portrait;
  return portrait;
}

bool CPjlItem_Staple::IsLargeMixedPaper() {
  const auto size = ReadOption("MixPageSize_RM");
  // An unreadable size counts as not large, so the callers go on with the rules for small paper.
  return size && IsLargeMixedSize(*size);
}

void CPjlItem_Staple::WriteSingleMixed(std::string& out) {
  const auto orientation = ReadOption("Orientation");
  // Uses the orientation as set, without the N-up turn of WriteSingle, and pays no heed to the
  // paper size.
  if (orientation) WriteSet(out, "STAPLE", IsPortraitOrientation(*orientation) ? "TOPLEFT" : "BOTTOMLEFT", false);
}

void CPjlItem_Staple::WriteDualMixed(std::string& out) {
  // Checked before the orientation, because large paper is stapled on the left either way: A3
  // gives LEFTDUAL even when the orientation cannot be read.
  if (IsLargeMixedPaper()) {
    WriteSet(out, "STAPLE", "LEFTDUAL", false);
    return;
  }
  const auto orientation = ReadOption("Orientation");
  if (orientation) WriteSet(out, "STAPLE", IsPortraitOrientation(*orientation) ? "TOPDUAL" : "BOTTOMDUAL", false);
}

void CPjlItem_Staple::WriteQuadMixed(std::string& out) {
  if (IsLargeMixedPaper()) {
    WriteSet(out, "STAPLE", "LEFTQUAD", false);
    return;
  }
  const auto orientation = ReadOption("Orientation");
  if (orientation) WriteSet(out, "STAPLE", IsPortraitOrientation(*orientation) ? "TOPQUAD" : "BOTTOMQUAD", false);
}

void CPjlItem_Staple::WriteSingle(std::string& out) {
  const auto position = ReadOption("1Staple");
  if (!position) return;
  // The one position whose word depends on the sheet after N-up; the other four are fixed and come
  // from the table.
  if (*position == "P_TL_L_TL") {
    WriteSet(out, "STAPLE", IsPortraitAfterNup() ? "TOPLEFT" : "BOTTOMLEFT", false);
    return;
  }
  static constexpr PjlWord kPositions[] = {
      {"P_TL_L_TR", "TOPLEFT"}, {"P_BL_L_TL", "BOTTOMLEFT"}, {"P_TR_L_BR", "TOPRIGHT"}, {"P_BR_L_BL", "BOTTOMRIGHT"}};
  if (const auto word = FindPjlWord(kPositions, *position)) WriteSet(out, "STAPLE", *word, false);
}

// Two and four staples share the two-staple position feature.
void CPjlItem_Staple::WriteDual(std::string& out) {
  static constexpr PjlWord kPositions[] = {
      {"P_L_L_T", "LEFTDUAL"}, {"P_T_L_R", "TOPDUAL"}, {"P_B_L_L", "BOTTOMDUAL"}, {"P_R_L_B", "RIGHTDUAL"}};
  const auto position = ReadOption("2Staple");
  // The position is looked up only when it was read. An unreadable and an unlisted position both
  // end as nullopt and write nothing.
  if (const auto word = position ? FindPjlWord(kPositions, *position) : std::nullopt)
    WriteSet(out, "STAPLE", *word, false);
}

void CPjlItem_Staple::WriteQuad(std::string& out) {
  // The keys are those of WriteDual and have to stay in step with them: P_R_L_B is RIGHTDUAL for
  // two staples and RIGHTQUAD for four.
  static constexpr PjlWord kPositions[] = {
      {"P_L_L_T", "LEFTQUAD"}, {"P_T_L_R", "TOPQUAD"}, {"P_B_L_L", "BOTTOMQUAD"}, {"P_R_L_B", "RIGHTQUAD"}};
  const auto position = ReadOption("2Staple");
  if (const auto word = position ? FindPjlWord(kPositions, *position) : std::nullopt)
    WriteSet(out, "STAPLE", *word, false);
}

// Fitted to the orientation, four staples become two.
void CPjlItem_Staple::WriteMixedSecondPattern(std::string& out, const std::string& staple) {
  const bool pattern1 = OptionEquals("BindPosition", "Pattern1");
  const bool large = IsLargeMixedPaper();
  // Both branches below set the word, so the null never reaches WriteSet.
  const char* word = nullptr;
  if (staple == "Staple1") {
    // Here the corner depends on the bind pattern and the size, not on the orientation. With
    // Pattern1, Tabloid gives TOPLEFT and a small size TOPRIGHT.
    word = pattern1 ? (large ? "TOPLEFT" : "TOPRIGHT") : (large ? "BOTTOMLEFT" : "TOPLEFT");
  } else {
    word = large ? "LEFTDUAL" : "TOPDUAL";
  }
  WriteSet(out, "STAPLE", word, false);
}

void CPjlItem_Punch::Make(std::string& out) {
  if (pdl_ == kPdlPostScript || !IsPrintJob() || OnSelvorPlatform()) return;
  if (OptionEquals("EnableMixSizePrint", "True")) {
    // Each step whose setting cannot be read falls through to the general path.
    if (const auto punch = ReadOption("PunchHoleInMenu")) {
      // Has to precede the size check, or an unpunched job on large paper would be told as LEFT.
      if (*punch == "None") {
        WriteSet(out, "PUNCH", "NONE", false);
        return;
      }
      if (const auto size = ReadOption("MixPageSize_RM")) {
        // Large paper wins over the pattern and the orientation, as it does for two and four
        // staples.
        if (IsLargeMixedSize(*size)) {
          WriteSet(out, "PUNCH", "LEFT", false);
          return;
        }
        const auto pattern = ReadOption("pfsst_MixSizeSettingPattern");
        const auto fit = ReadOption("FitToOrientation");
        if (pattern && fit && *pattern == "Second" && *fit == "On") {
          WriteSet(out, "PUNCH", "TOP", false);
          return;
        }
        if (const auto orientation = ReadOption("Orientation")) {
          WriteSet(out, "PUNCH", IsPortraitOrientation(*orientation) ? "TOP" : "BOTTOM", false);
          return;
        }
      }
    }
  }
  // Reached without mixed sizes and also after a fall-through, so the menu is read again. With
  // mixed sizes on and the orientation unreadable, for example, 2Staple decides the edge.
  const auto punch = ReadOption("PunchHoleInMenu");
  if (!punch) return;
  // The table below looks only at the position, not at the number of holes, so None must be caught
  // before it.
  if (*punch == "None") {
    WriteSet(out, "PUNCH", "NONE", false);
    return;
  }
  // The punch shares the two-staple position feature.
  static constexpr PjlWord kPositions[] = {
      {"P_L_L_T", "LEFT"}, {"P_T_L_R", "TOP"}, {"P_B_L_L", "BOTTOM"}, {"P_R_L_B", "RIGHT"}};
  const auto position = ReadOption("2Staple");
  if (const auto word = position ? FindPjlWord(kPositions, *position) : std::nullopt)
    WriteSet(out, "PUNCH", *word, false);
}

void CPjlItem_PunchHoles::Make(std::string& out) {
  // The punch holes are told on every platform.
  if (pdl_ == kPdlPostScript || !IsPrintJob()) return;
  // None is not listed, so an unpunched job gets no PNHN line, although its PUNCH line says NONE.
  static constexpr PjlWord kHoles[] = {
      {"2Hole", "TWO"}, {"3Hole", "THREE"}, {"4Hole", "FOUR"}, {"CoilPunch", "COIL"}, {"CoilPunchTab", "COIL"}};
  const auto punch = ReadOption("PunchHoleInMenu");
  if (const auto word = punch ? FindPjlWord(kHoles, *punch) : std::nullopt) WriteJobAttr(out, "PNHN", *word);
}

void CPjlItem_Fold::Make(std::string& out) {
  if (pdl_ == kPdlPostScript || !IsPrintJob() || OnSelvorPlatform()) return;
  const auto half = ReadOption("ZFoldHalfSheet");
  const auto side = ReadOption("ZFoldHalfSheetOrientation");
  // The half-sheet Z-fold takes precedence over FoldingType, but only for the two sides handled
  // here. With TopBind and BiFoldSingleInside the code goes on to the table and writes
  // BIFOLDINSIDE.
  if (half && side && *half == "On") {
    if (*side == "LeftBind") {
      WriteJobAttr(out, "FOLD", "ZFOLDLEFT");
      return;
    }
    if (*side == "RightBind") {
      WriteJobAttr(out, "FOLD", "ZFOLDRIGHT");
      return;
    }
  }
  // The keys are matched letter for letter. The two folds over several sheets share a word, since
  // the saddle stitch of the second is told by the STAPLE line.
  static constexpr PjlWord kFolds[] = {{"Off", "OFF"},
                                       {"BiFoldSingleInside", "BIFOLDINSIDE"},
                                       {"BiFoldSingleOutside", "BIFOLDOUTSIDE"},
                                       {"BiFoldMutiple", "BIFOLDMULTIOUTSIDE"},
                                       {"BiFoldAndStapleMultiple", "BIFOLDMULTIOUTSIDE"},
                                       {"CTriFoldSingleInside", "LETTERCFOLDINSIDE"},
                                       {"CTriFoldSingleOutside", "LETTERCFOLDOUTSIDE"},
                                       {"ZTriFoldSingleInside", "LETTERZFOLDINSIDE"},
                                       {"ZTriFoldSingleOutside", "LETTERZFOLDOUTSIDE"}};
  const auto fold = ReadOption("FoldingType");
  if (const auto word = fold ? FindPjlWord(kFolds, *fold) : std::nullopt) WriteJobAttr(out, "FOLD", *word);
}

}  // namespace Qvpf
