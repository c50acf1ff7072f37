/*
 * Turns print options into PJL lines for colour handling and for processing done by the device.
 * Each Make first checks whether its line applies, by page language, job type, platform or imager,
 * then reads its option and translates the value into the PJL word. When a check fails, or a value
 * has no word and no fallback, it leaves the output text as it was. The items keep no state
 * between them, but their gates and their treatment of unknown values differ, so one cannot stand
 * as the pattern for the next.
 */
#include "colour_mode_items.h"

#include <iterator>

#include "image_option_lists.h"
#include "jobheader/items/word_table.h"
#include "model/manager/device_model_mgr.h"

namespace Qvpf {

void CPjlItem_PrintAsGray::Make(std::string& out) {
  if (pdl_ == kPdlPostScript || !IsPrintJob()) return;
  const auto value = ReadOption("PrintAsGray");
  if (!value) return;
  if (*value == "Off") WriteJobAttr(out, "PBLK", "OFF");
  // A device without the feature gets an explicit OFF even when the option is On. A value other
  // than On or Off writes nothing.
  if (*value == "On") WriteJobAttr(out, "PBLK", IsFeatureAvailable("PrintAsGray") ? "ON" : "OFF");
}

void CPjlItem_RenderMode::Make(std::string& out) {
  if (!PassesPostScriptGate() || !IsPrintJob()) return;
  static constexpr PjlWord kModes[] = {
      {"Auto", "COLOR"},          {"DualColorRed", "COLOR"},     {"DualColorGreen", "COLOR"},
      {"DualColorBlue", "COLOR"}, {"DualColorCyan", "COLOR"},    {"DualColorMagenta", "COLOR"},
      {"DualColorYellow", "COLOR"}, {"Gray", "GRAYSCALE"}};
  const auto value = ReadOption("OutputColor");
  // An unreadable option falls back to GRAYSCALE, while a readable value outside the list, such as
  // Color, gives no word and so no line.
  const auto word = value ? FindPjlWord(kModes, *value) : std::optional<std::string_view>("GRAYSCALE");
  if (word) WriteSet(out, "RENDERMODE", *word, false);
}

void CPjlItem_AdjustColorBalance::Make(std::string& out) {
  if (!PassesPostScriptGate() || !IsPrintJob()) return;
  static constexpr PjlWord kRows[] = {
      {"HighDensity_Cyan", "AJCH"},    {"MiddleDensity_Cyan", "AJCM"},    {"LowDensity_Cyan", "AJCL"},
      {"HighDensity_Magenta", "AJMH"}, {"MiddleDensity_Magenta", "AJMM"}, {"LowDensity_Magenta", "AJML"},
      {"HighDensity_Yellow", "AJYH"},  {"MiddleDensity_Yellow", "AJYM"},  {"LowDensity_Yellow", "AJYL"},
      {"HighDensity_Black", "AJKH"},   {"MiddleDensity_Black", "AJKM"},   {"LowDensity_Black", "AJKL"}};
  // A monochrome device adjusts black only.
  const size_t first = OptionEquals("ColorSwitch", "Mono") ? 9 : 0;
  if (!OptionEquals("AdjustColorBalance", "On")) return;
  for (size_t row = first; row < std::size(kRows); ++row) {
    // Reset for each row, so an adjustment that cannot be read counts as 0 and is written as 3.
    int value = 0;
    manager_->GetOptionInt(std::string(kRows[row].option), &value);
    // An out-of-range value ends the whole item, but the lines of the earlier rows stay in the
    // output.
    if (value < -3 || value > 3) return;
    // The shift maps -3..3 to 0..6, so no negative number is written.
    WriteJobAttrNumber(out, kRows[row].word, value + 3);
  }
}

void CPjlItem_ComplementaryColor::Make(std::string& out) {
  if (GetJobType() == kJobForm || !SelvorOrUnreadable()) return;
  if (!OptionEquals("pfsst_ImagerType", "ColorSelvorLM1")) return;
  const auto mode = ReadOption("ColorMode");
  // Only a readable mode other than Color stops the item; an unreadable one passes.
  if (mode && *mode != "Color") return;
  const auto adjustment = ReadOption("ImageAdjustmentMode");
  if (!adjustment) return;
  if (*adjustment == "ComplementaryColorConversion" ||
      (*adjustment == "Recommended" && OptionEquals("ImageType", "Off")))
    WriteJobAttr(out, "FCMS", "ON");
}

void CPjlItem_MonochromeDocumentFaster::Make(std::string& out) {
  if (pdl_ == kPdlPostScript || pdl_ == kPdlDqz || !IsPrintJob() || !SelvorOrUnreadable()) return;
  if (OptionEquals("pfsst_ImagerType", "Mono") || OptionEquals("OutputColor", "Gray")) return;
  const auto value = ReadOption("MonochromeDocumentFaster");
  // Every readable value but False turns it on.
  if (value) WriteJobAttr(out, "BSPM", *value == "False" ? "OFF" : "ON");
}

void CPjlItem_TransparentProcessing::Make(std::string& out) {
  // Forms alone are excluded by job type, so a fax job still gets the line.
  if (pdl_ == kPdlPostScript || GetJobType() == kJobForm || OnSelvorPlatform()) return;
  static constexpr PjlWord kModes[] = {{"Standard", "NORMAL"}, {"ROP", "ROP"}, {"Automatic", "BOTH"}};
  const auto value = ReadOption("TransparentProcessing");
  if (const auto word = value ? FindPjlWord(kModes, *value) : std::nullopt) WriteJobAttr(out, "FSCM", *word);
}

void CPjlItem_PeelingPrevention::Make(std::string& out) {
  if (pdl_ == kPdlPostScript || !IsPrintJob()) return;
  const auto platform = ReadOption("pfsst_DevicePF");
  // An unreadable platform passes without a look at pfsst_OEM; a readable one must be Selvor and
  // not the Tunmo variant.
  if (platform && (*platform != "Selvor" || OptionEquals("pfsst_OEM", "Tunmo"))) return;
  const auto value = ReadOption("PrintingPeelingPreventionMode");
  if (const auto word = value ? FindPjlWord(kOnOffWords, *value) : std::nullopt) WriteJobAttr(out, "UNPP", *word);
}

void CPjlItem_SkipBlankPages::Make(std::string& out) {
  if (GetJobType() == kJobForm) return;
  // The PostScript gate counts on the Selvor platform only. Elsewhere plain PostScript jobs get
  // the line too.
  if (OnSelvorPlatform() && !PassesPostScriptGate()) return;
  const auto value = ReadOption("SkipBlankPages");
  // Any readable value other than On is written as OFF, so Yes gives OFF.
  if (value) WriteJobAttr(out, "SBKP", *value == "On" ? "ON" : "OFF");
}

void CPjlItem_BarcodeMode::Make(std::string& out) {
  if (pdl_ == kPdlPostScript || !IsPrintJob()) return;
  const auto value = ReadOption("BarcodeMode");
  if (const auto word = value ? FindPjlWord(kOnOffWords, *value) : std::nullopt) WriteJobAttr(out, "AOTB", *word);
}

void CPjlItem_EcoPrint::Make(std::string& out) {
  // The page language is the only gate here, so fax jobs pass as well.
  if (pdl_ != kPdlDqz) return;
  const auto value = ReadOption("Verdalprint");
  if (const auto word = value ? FindPjlWord(kOnOffWords, *value) : std::nullopt) WriteJobAttr(out, "EMOD", *word);
}

void CPjlItem_LetterheadDuplex::Make(std::string& out) {
  if (pdl_ == kPdlDqz || !IsPrintJob() || !SelvorOrUnreadable()) return;
  auto value = ReadOption("LetterheadDuplex");
  // This must come before the override below: an unreadable option writes nothing, even on RQTM.
  if (!value) return;
  // The RQTM device decides for itself.
  if (OptionEquals("PDLKind", "RQTM")) value = "Auto";
  static constexpr PjlWord kModes[] = {{"Auto", "AUTO"}, {"Enable", "ON"}, {"Disable", "OFF"}};
  if (const auto word = FindPjlWord(kModes, *value)) WriteJobAttr(out, "DDPM", *word);
}

}  // namespace Qvpf
