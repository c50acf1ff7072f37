/*
 * Translates image-quality options into PJL lines, one item for each printer setting. Each Make
 * first leaves early for PDLs, job types or platforms it does not serve, then reads its option and
 * maps the keyword to the printer's word. Leaving early, or finding no value to write, appends
 * nothing to out, so the printer receives no line for that setting. The items keep no results for
 * one another; where settings interact, an item reads the other option itself.
 */
#include "image_quality_items.h"

#include <algorithm>

#include "image_option_lists.h"
#include "jobheader/items/word_table.h"

namespace Qvpf {

// The smoothing, MTF and sharpness items serve the other platforms; the
// Selvor platform takes the sharpness adjustment instead.
void CPjlItem_TextSmoothing::Make(std::string& out) {
  if (pdl_ == kPdlPostScript || !IsPrintJob() || OnSelvorPlatform()) return;
  const auto value = ReadOption("TextSmoothing");
  // A missing option and an unlisted keyword both end as nullopt, so neither writes a line. The
  // test of value comes first because *value may not be read when it is empty.
  if (const auto word = value ? FindPjlWord(kOnOffWords, *value) : std::nullopt) WriteJobAttr(out, "TGRT", *word);
}

void CPjlItem_LineSmoothing::Make(std::string& out) {
  if (pdl_ == kPdlPostScript || !IsPrintJob() || OnSelvorPlatform()) return;
  const auto value = ReadOption("LineSmoothing");
  if (const auto word = value ? FindPjlWord(kOnOffWords, *value) : std::nullopt) WriteJobAttr(out, "GGRT", *word);
}

void CPjlItem_BitmapSmoothing::Make(std::string& out) {
  if (pdl_ == kPdlPostScript || !IsPrintJob() || OnSelvorPlatform()) return;
  const auto value = ReadOption("BitmapSmoothing");
  if (!value) return;
  // Has no word table, so any readable value other than "On" becomes OFF. "On" also becomes OFF
  // when the feature is unavailable.
  WriteJobAttr(out, "IREC", *value == "On" && IsFeatureAvailable("BitmapSmoothing") ? "ON" : "OFF");
}

void CPjlItem_MTFCorrection::Make(std::string& out) {
  if (pdl_ == kPdlPostScript || !IsPrintJob() || OnSelvorPlatform()) return;
  const auto value = ReadOption("MTFCorrection");
  if (const auto word = value ? FindPjlWord(kOnOffWords, *value) : std::nullopt) WriteJobAttr(out, "DSHP", *word);
}

void CPjlItem_Sharpness::Make(std::string& out) {
  if (pdl_ == kPdlPostScript || !IsPrintJob() || OnSelvorPlatform()) return;
  // The scale starts at 1, so "None" is still written, as IDFT=1.
  static constexpr PjlWord kLevels[] = {{"None", "1"}, {"Low", "2"}, {"Medium", "3"}, {"High", "4"}};
  const auto value = ReadOption("Sharpness");
  if (const auto word = value ? FindPjlWord(kLevels, *value) : std::nullopt) WriteJobAttr(out, "IDFT", *word);
}

void CPjlItem_LineWidth::Make(std::string& out) {
  // Only fax jobs are turned away, so form jobs get the line too. There is no platform check
  // either.
  if (pdl_ == kPdlPostScript || GetJobType() == kJobFax) return;
  // The printer's switch has two states, so "Normal" and "Thicker" both map to OFF.
  static constexpr PjlWord kWidths[] = {{"Normal", "OFF"}, {"Thicker", "OFF"}, {"Thinner", "ON"}};
  const auto value = ReadOption("LineWidth");
  if (const auto word = value ? FindPjlWord(kWidths, *value) : std::nullopt) WriteJobAttr(out, "FLMD", *word);
}

void CPjlItem_ImageEnhancement::Make(std::string& out) {
  // PassesPostScriptGate is looser than a plain PDL test: a decomposing PostScript job gets
  // through.
  if (!PassesPostScriptGate() || !IsPrintJob()) return;
  const auto value = ReadOption("ImageEnhancement");
  if (!value) return;
  if (*value == "Off") WriteSet(out, "RET", "OFF", false);
  if (*value == "On") WriteSet(out, "RET", IsFeatureAvailable("ImageEnhancement") ? "ON" : "OFF", false);
}

void CPjlItem_TonerSave::Make(std::string& out) {
  if (!PassesPostScriptGate() || !IsPrintJob()) return;
  static constexpr PjlWord kModes[] = {
      {"On", "ON"}, {"Off", "OFF"}, {"Light", "MODE1"}, {"Lighter", "MODE2"}, {"Lightest", "MODE3"}};
  const auto value = ReadOption("TonerSave");
  if (const auto word = value ? FindPjlWord(kModes, *value) : std::nullopt) WriteSet(out, "ECONOMODE", *word, false);
}

void CPjlItem_SharpnessAdjustment::Make(std::string& out) {
  if (pdl_ == kPdlPostScript || pdl_ == kPdlDqz || !IsPrintJob() || !SelvorOrUnreadable()) return;
  const auto value = ReadOption("SharpnessAdjustment");
  if (!value) return;
  static constexpr PjlWord kLevels[] = {{"Low", "1"}, {"Mid", "2"}, {"High", "3"}};
  std::optional<std::string_view> level;
  // Availability is checked before the keyword, so an unavailable feature writes 0 even for a
  // keyword missing from kLevels.
  if (*value == "Off" || !IsFeatureAvailable("SharpnessAdjustment")) {
    level = "0";
  } else {
    level = FindPjlWord(kLevels, *value);
  }
  if (!level) return;
  // One choice drives three codes: "Mid" writes TDFT=2, GDFT=2 and IDFT=2.
  for (const char* code : {"TDFT", "GDFT", "IDFT"}) WriteJobAttr(out, code, *level);
}

void CPjlItem_Trapping::Make(std::string& out) {
  if (!PassesPostScriptGate() || !IsPrintJob() || OptionEquals("PDLKind", "RQTM")) return;
  const auto value = ReadOption("Trapping");
  if (!value) return;
  // Handled before the Selvor exceptions, so an explicit "Off" is written for gray and
  // high-resolution output too.
  if (*value == "Off") {
    WriteJobAttr(out, "TRAP", "OFF");
    return;
  }
  if (*value != "On") return;
  // Gray and high-resolution output of the Selvor platform are never trapped.
  if (OnSelvorPlatform() && (OptionEquals("OutputColor", "Gray") || OptionEquals("ImageQuality", "HighResolution")))
    return;
  WriteJobAttr(out, "TRAP", "ON");
}

void CPjlItem_GrayGuaranteed::Make(std::string& out) {
  if (!PassesPostScriptGate() || !IsPrintJob()) return;
  // Not const, because the rules below may replace the user's choice with "Off".
  auto value = ReadOption("GrayGuaranteed");
  if (!value) return;
  const auto imager = ReadOption("pfsst_ImagerType");
  static constexpr std::string_view kImagers[] = {"Pyrel", "PyrelV2", "ZERO", "ZARLED", "ColorSelvorLM1", "SelvorPMR"};
  // An unreadable imager is treated like an unlisted one: no line.
  if (!imager || std::find(std::begin(kImagers), std::end(kImagers), *imager) == std::end(kImagers)) return;
  // ZARLED keeps the user's choice at "Standard" quality only if the guarantee is not "Off";
  // "HighQuality" forces OFF whatever the guarantee.
  if (*imager == "ZARLED" &&
      ((OptionEquals("ImageQuality", "Standard") && OptionEquals("GuaranteePrint", "Off")) ||
       OptionEquals("ImageQuality", "HighQuality")))
    value = "Off";
  // Runs before the keyword lookup, so even an unlisted choice is written as OFF for gray output
  // or RQTM.
  if (OptionEquals("OutputColor", "Gray") || OptionEquals("PDLKind", "RQTM")) value = "Off";
  static constexpr PjlWord kWords[] = {{"Off", "OFF"},
                                       {"TextOnly", "TEXT"},
                                       {"GraphicOnly", "GRAPHICS"},
                                       {"TextGraphic", "TEXTGRAPHICS"},
                                       {"On", "TEXTGRAPHICS"}};
  if (const auto word = FindPjlWord(kWords, *value)) WriteJobAttr(out, "GRGU", *word);
}

void CPjlItem_GradationCorrection::Make(std::string& out) {
  if (pdl_ == kPdlPostScript || GetJobType() == kJobForm) return;
  const auto imager = ReadOption("pfsst_ImagerType");
  // An unreadable imager passes; only a readable one that is neither Pyrel nor PyrelV2 stops the
  // item.
  if (imager && *imager != "Pyrel" && *imager != "PyrelV2") return;
  // Decided before the user's setting is read, so OFF is written even when GradationCorrection
  // itself is missing.
  if (OptionEquals("GuaranteePrint", "On") || OptionEquals("ImageQuality", "HighResolution")) {
    WriteJobAttr(out, "GREN", "OFF");
    return;
  }
  const auto value = ReadOption("GradationCorrection");
  if (value) WriteJobAttr(out, "GREN", *value == "On" ? "ON" : "OFF");
}

}  // namespace Qvpf
