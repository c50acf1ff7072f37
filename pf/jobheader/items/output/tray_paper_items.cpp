/*
 * Turns a job's paper settings into PJL lines, one class for each line or group of lines. Each
 * Make works alone: it first turns away page languages, job types or platforms the line is not
 * meant for, then reads its options and translates them into device words. A missing option, or a
 * value without a word, generally ends in no line, so the output string is left as it was. The
 * bypass and job paper types share one translation, which also takes the device description and
 * the platform into account.
 */
#include "tray_paper_items.h"

#include "paper_type_words.h"
#include "jobheader/items/word_table.h"
#include "model/manager/device_model_mgr.h"

namespace Qvpf {

void CPjlItem_TRCH::Make(std::string& out) {
  if (pdl_ == kPdlPostScript || !IsPrintJob()) return;
  const auto bin = ReadOption("InputBin");
  // Any tray other than "Auto" gives OFF; without the option there is no line.
  if (bin) WriteJobAttr(out, "TRCH", *bin == "Auto" ? "ON" : "OFF");
}

namespace {

// Variants of a tray share its word. "Bypass" is not listed, so a job fed from there gets no INPT
// line.
constexpr PjlWord kInputTrays[] = {
    {"Tray1", "INTRAY1"},     {"Tray2", "INTRAY2"},        {"Tray3", "INTRAY3"},
    {"Tray3HC", "INTRAY3"},   {"Tray4", "INTRAY4"},        {"Tray4HC", "INTRAY4"},
    {"Tray6", "INTRAY6"},     {"Tray6A3", "INTRAY6"},      {"Tray6HCF2", "INTRAY6"},
    {"Tray6A3HCF35", "INTRAY6"}, {"Tray6A3HCF31", "INTRAY6"}, {"Tray7", "INTRAY7"},
    {"Tray7A3", "INTRAY7"}};

}  // namespace

void CPjlItem_INPT::Make(std::string& out) {
  if (pdl_ == kPdlPostScript || !IsPrintJob()) return;
  // The line needs the device type to be "Printer", and a paper type of "None" suppresses it
  // whichever tray is chosen.
  if (!OptionEquals("pfsst_DeviceType", "Printer") || OptionEquals("PaperType", "None")) return;
  const auto bin = ReadOption("InputBin");
  if (!bin || *bin == "Auto") return;
  if (const auto word = FindPjlWord(kInputTrays, *bin)) WriteJobAttr(out, "INPT", *word);
}

void CPjlItem_SPSE::Make(std::string& out) {
  if (pdl_ == kPdlPostScript || !IsPrintJob()) return;
  const auto shift = ReadOption("TabMarginShift");
  // A tab shift settles the matter before the substitution setting is looked at: SPSE is then SMH,
  // even if "SubstituteTray" says otherwise or is absent.
  if (shift && *shift != "NoShift") {
    WriteJobAttr(out, "SPSE", "SMH");
    return;
  }
  auto tray = ReadOption("SubstituteTray");
  // This check comes before the override below, so an RQTM device without the option gets no line
  // either. With it, the value is replaced by "Printer" and the line reads AUTO.
  if (!tray) return;
  // The RQTM device substitutes by itself.
  if (OptionEquals("PDLKind", "RQTM")) tray = "Printer";
  static constexpr PjlWord kWords[] = {
      {"Printer", "AUTO"}, {"Display", "OFF"}, {"BypassTray", "SMH"}, {"Nearest", "NEAR2"}, {"EqualLarger", "BIG1"}};
  if (const auto word = FindPjlWord(kWords, *tray)) WriteJobAttr(out, "SPSE", *word);
}

namespace {

// Words that both paper-type items (bypass and job) give alike, beyond
// those they share with the perfect-binding cover.
constexpr PjlWord kPaperTypes[] = {
    {"Thick2", "THICK2"},
    {"Colored", "COLOR"},
    {"ColoredBackside", "COLORREV"},
    {"Special", "SPECIAL"},
    {"SpecialBackside", "SPECIALREV"},
    {"LetterHeadBackside", "LETTERHEADREV"},
    {"PrePrintedBackside", "PREPRINTEDREV"},
};

// The two tables spell "PunchedBackside" and "Define1Backside" differently. "EnvelopeBackside" is
// known for the bypass tray alone, so as a job's paper type it finds no word here.
constexpr PjlWord kBypassOnly[] = {
    {"EnvelopeBackside", "ENVELOPEREV"}, {"PunchedBackside", "PREPUNCHEDREV"}, {"Define1Backside", "USER1REV"}};
constexpr PjlWord kJobOnly[] = {{"PunchedBackside", "PUNCHEDREV"}, {"Define1Backside", "DEFINE1REV"}};

}  // namespace

std::optional<std::string_view> CPjlPaperTypeItem::PaperTypeWord(std::string_view option, bool bypass,
                                                                  bool selvor) const {
  // The options with more than one spelling are settled first and return at once, so the tables
  // below are not consulted for them. The description's keyword must equal the given word for the
  // alternative spelling to be used.
  if (option == "PlainBackside")
    return DescriptionEquals("*PJLPaperType_PlainBackside:", "NORMALREV") ? "NORMALREV" : "USED";
  if (option == "Recycled") return DescriptionEquals("*PJLPaperType_Recycled:", "RECYCLED") ? "RECYCLED" : "RECYCLE";
  if (option == "Label") return DescriptionEquals("*PJLPaperType_Label:", "LABEL") ? "LABEL" : "LABELPAPER";
  // On that platform the numbers move up by one: "Coated1" is COATEDPAPER2 there, the word that
  // "Coated2" has elsewhere.
  if (option == "Coated1") return selvor ? "COATEDPAPER2" : "COATEDPAPER";
  if (option == "Coated2") {
    // The description's own word goes before the platform's choice.
    if (DescriptionEquals("*PJLPaperType_Coated2:", "COAT2")) return "COAT2";
    return selvor ? "COATEDPAPER3" : "COATEDPAPER2";
  }
  if (const auto word = FindPjlWord(kPjlPaperTypes, option)) return word;
  if (const auto word = FindPjlWord(kPaperTypes, option)) return word;
  // Both tables are made spans because they differ in length; as bare arrays they would decay to
  // pointers and lose it.
  return FindPjlWord(bypass ? std::span<const PjlWord>(kBypassOnly) : std::span<const PjlWord>(kJobOnly), option);
}

void CPjlPaperTypeItem::WritePaperType(std::string& out, std::string_view code, const std::string& feature,
                                       bool bypass) {
  const bool selvor = OnSelvorPlatform();
  const auto option = ReadOption(feature);
  if (!option) return;
  // An option without a word writes nothing, not an empty value.
  if (const auto word = PaperTypeWord(*option, bypass, selvor)) WriteJobAttr(out, code, *word);
}

void CPjlItem_MSIP::Make(std::string& out) {
  if (pdl_ == kPdlPostScript || !IsPrintJob()) return;
  WritePaperType(out, "MSIP", "BypassPaperType", true);
}

void CPjlItem_APSP::Make(std::string& out) {
  if (pdl_ == kPdlPostScript || !IsPrintJob()) return;
  // A job kept in a mailbox is printed later on whatever paper is chosen then.
  if (GetJobType() == kJobSaveToMailBox) {
    // Written without reading the option, so the line appears even when "PaperType" is missing.
    WriteJobAttr(out, "APSP", "OFF");
    return;
  }
  WritePaperType(out, "APSP", "PaperType", false);
}

void CPjlItem_PaperDirection::Make(std::string& out) {
  if (pdl_ == kPdlPostScript || !IsPrintJob()) return;
  // An unreadable feed direction counts as "LR".
  const std::string feed = ReadOption("pfsst_FeedDirection").value_or("LR");
  const auto orientation = ReadOption("BypassFeedOrientation");
  if (!orientation || (*orientation != "Portrait" && *orientation != "Landscape")) return;
  // The device's feed direction decides which edge of a portrait sheet leads.
  const bool sideways = feed == "LR" || feed == "RL";
  const bool portrait = *orientation == "Portrait";
  // LEF results when both are true or both false: "LR" with Portrait gives LEF and with Landscape
  // SEF, and a direction other than "LR" or "RL" reverses the two.
  WriteSet(out, "PAPERDIRECTION", portrait == sideways ? "LEF" : "SEF", false);
}

void CPjlItem_FDRT::Make(std::string& out) {
  // One more page language is turned away here than in the neighbouring items.
  if (pdl_ == kPdlPostScript || pdl_ == kPdlDqz || !IsPrintJob()) return;
  const auto value = ReadOption("SpecifyFeedOrientation");
  if (!value) return;
  if (*value == "On") WriteJobAttr(out, "FDRT", "ON");
  if (*value == "Off") WriteJobAttr(out, "FDRT", "OFF");
}

void CPjlItem_PSMD::Make(std::string& out) {
  if (pdl_ == kPdlPostScript || !IsPrintJob()) return;
  // The OEM matters only in combination with the platform; elsewhere it does not stop the line at
  // this point.
  if (OnSelvorPlatform() && OptionEquals("pfsst_OEM", "Tunmo")) return;
  if (!SelvorOrUnreadable()) return;
  static constexpr PjlWord kWords[] = {{"On", "ON"}, {"Off", "OFF"}, {"A4/Ltr", "ON_EXCEPT_A4_LTR"}};
  const auto value = ReadOption("PaperSizeMismatch");
  if (const auto word = value ? FindPjlWord(kWords, *value) : std::nullopt) WriteJobAttr(out, "PSMD", *word);
}

void CPjlItem_MediumColour::Make(std::string& out) {
  // The lines written here are comments, not attributes, and the short style goes without them.
  if (pdl_ == kPdlPostScript || !IsPrintJob() || style_ == kPjlStyleShort) return;
  static constexpr PjlWord kColours[] = {
      {"White", "White"},       {"Blue", "Blue"},     {"Yellow", "Yellow"},   {"Green", "Green"},
      {"Pink", "Pink"},         {"Clear", "Clear"},   {"Ivory", "Ivory"},     {"Gray", "Gray"},
      {"Buff", "Buff"},         {"Goldenrod", "Goldenrod"}, {"Red", "Red"},   {"Orange", "Orange"},
      {"Other", "Other"},       {"Custom01", "Custom1"}, {"Custom02", "Custom2"}, {"Custom03", "Custom3"},
      {"Custom04", "Custom4"},  {"Custom05", "Custom5"}, {"Auto", "Unspecified"}};
  const auto colour = ReadOption("PaperColor");
  const auto word = colour ? FindPjlWord(kColours, *colour) : std::nullopt;
  if (!word) return;
  // The three lines stand together or not at all.
  std::string lines;
  // The sink fills a local string, and the chain stops at the first write that fails. Appending
  // only after the last one keeps a begin line without its end out of the job.
  CPjlLineSink sink = Sink(lines);
  if (sink.WriteCommentWord("TVTbegin") &&
      sink.WriteCommentQuoted("OID_ATT_DEFAULT_MEDIUM_COLOUR", PjlText::Ansi(*word)) &&
      sink.WriteCommentWord("TVTend"))
    out += lines;
}

void CPjlItem_IEXT::Make(std::string& out) {
  // Form jobs are turned away by type here, where the neighbours ask IsPrintJob.
  if (pdl_ == kPdlPostScript || GetJobType() == kJobForm) return;
  // When "Margins" can be read it decides alone: a value other than the two below writes nothing,
  // and the tab shift is not consulted.
  if (const auto margins = ReadOption("Margins")) {
    if (*margins == "Standard") WriteJobAttr(out, "IEXT", "STANDARD");
    if (*margins == "None") WriteJobAttr(out, "IEXT", "EXTEND");
    return;
  }
  const auto shift = ReadOption("TabMarginShift");
  if (shift) WriteJobAttr(out, "IEXT", *shift == "NoShift" ? "STANDARD" : "EXTEND");
}

void CPjlItem_TABS::Make(std::string& out) {
  // Unlike its neighbours this item does not turn PostScript away.
  if (!IsPrintJob() || OnSelvorPlatform()) return;
  const auto shift = ReadOption("TabMarginShift");
  if (!shift) return;
  if (*shift == "NoShift") {
    WriteJobAttr(out, "TABS", "OFF");
    return;
  }
  int value = 0;
  // A shift that is on but has no readable value leaves TABS out, since neither OFF nor a zero
  // would match the setting.
  if (manager_->GetOptionInt("TabMarginShiftValue", &value) != S_OK) return;
  WriteJobAttrNumber(out, "TABS", value);
}

void CPjlItem_TABD::Make(std::string& out) {
  if (pdl_ == kPdlPostScript || !IsPrintJob() || OnSelvorPlatform()) return;
  const auto value = ReadOption("InterposerPaperType");
  if (!value) return;
  // Values other than these two write no line.
  if (*value == "Others") WriteJobAttr(out, "TABD", "OFF");
  if (*value == "TabStock") WriteJobAttr(out, "TABD", "LEFT");
}

}  // namespace Qvpf
