#include "output_items.h"

#include <algorithm>
#include <vector>

#include "constraint/rule/cst_info.h"
#include "jobheader/items/word_table.h"
#include "model/manager/device_model_mgr.h"

namespace Qvpf {

void CPjlItem_Duplex::Make(std::string& out) {
  if (pdl_ == kPdlPostScript || !IsPrintJob() || !manager_) return;
  const auto write = [&](const char* duplex, const char* binding) {
    WriteSet(out, "DUPLEX", duplex, false);
    if (binding) WriteSet(out, "BINDING", binding, false);
  };
  if (OptionEquals("pfsst_ManualDuplex", "True") && OptionEquals("ManualDuplex", "True")) return write("OFF", nullptr);
  if (GetJobType() == kJobSaveToMailBox) return write("OFF", "LONGEDGE");
  if (OptionEquals("PageLayout", "Booklet")) return write("ON", "SHORTEDGE");
  // Envelopes and postcards the print-time rules choose are printed on one side.
  CFinalSolutionsInfo solutions;
  if (manager_->PrepareForPrinting(&solutions)) {
    for (const auto& change : solutions.GetSolutions()) {
      if (change->feature == "PaperType" && (change->option == "Envelope" || change->option == "Hagaki"))
        return write("OFF", "LONGEDGE");
    }
  }
  const auto duplex = ReadOption("Duplex");
  if (!duplex) return;
  if (*duplex == "None") return write("OFF", "LONGEDGE");
  std::string binding;
  if (*duplex == "DuplexLongEdge") binding = "LONGEDGE";
  if (*duplex == "DuplexShortEdge") binding = "SHORTEDGE";
  if (binding.empty()) return;
  if (OptionEquals("EnableMixSizePrint", "True")) binding += "ADJ";
  write("ON", binding.c_str());
}

void CPjlItem_ManualDuplex::Make(std::string& out) {
  if (pdl_ == kPdlPostScript || pdl_ == kPdlDqz || !IsPrintJob() || !SelvorOrUnreadable()) return;
  const auto device = ReadOption("pfsst_ManualDuplex");
  if (!device || *device == "False") return;
  const auto manual = ReadOption("ManualDuplex");
  if (!manual) return;
  if (*manual != "True") {
    WriteSet(out, "TEVMANUALDUP", "OFF", false);
    return;
  }
  const char* binding = "LONGEDGE";
  if (const auto duplex = ReadOption("Duplex")) {
    if (*duplex == "DuplexShortEdge") {
      binding = "SHORTEDGE";
    } else if (*duplex != "DuplexLongEdge") {
      return;
    }
  }
  WriteSet(out, "BINDING", binding, false);
  WriteSet(out, "TEVMANUALDUP", "ON", false);
}

void CPjlItem_OCSN::Make(std::string& out) {
  if (!IsPrintJob() || OnSelvorPlatform()) return;
  bool allowed = true;
  // One list gathers what both macros allow.
  std::vector<std::string> allowedHere;
  const auto allows = [&](const std::string& macro, const std::string& option) {
    if (!RunMacro(macro, &allowedHere)) return;
    if (std::find(allowedHere.begin(), allowedHere.end(), option) == allowedHere.end()) allowed = false;
  };
  if (const auto bin = ReadOption("InputBin")) {
    if (const auto media = ReadOption(*bin == "Bypass" ? "BypassPaperType" : "PaperType"))
      allows("@CM_PaperType_CanOffset_OutputMethod", *media);
  }
  if (auto size = ReadOption("OutputPaperSize")) {
    if (*size == "SameAsPaperSize") size = ReadOption("PaperSize");
    if (size) allows("@CM_PaperSize_CanOffset_OutputMethod", *size);
  }
  for (const char* finishing : {"BookletFinishing", "FoldingType"}) {
    const auto value = ReadOption(finishing);
    if (value && *value != "Off") allowed = false;
  }
  if (OptionEquals("OutputBin", "SideTray")) allowed = false;
  if (!allowed) {
    WriteSet(out, "JOBOFFSET", "OFF", false);
    WriteJobAttr(out, "OCSN", "0");
    return;
  }
  // An offset count that cannot be read goes out empty; one that is no
  // number does not go out at all.
  const auto writeCount = [&](const char* feature) {
    if (const auto count = ReadNumberText(feature)) {
      WriteJobAttrNumberText(out, "OCSN", *count);
    } else if (!ReadOption(feature)) {
      WriteJobAttr(out, "OCSN", "");
    }
  };
  const std::string stacking = ReadOption("OffsetStacking").value_or("");
  if (stacking == "OffsetPerPage") {
    WriteSet(out, "JOBOFFSET", "PAGES", false);
    writeCount("PageOffset");
    return;
  }
  if (stacking == "OffsetPerCollate") {
    WriteSet(out, "JOBOFFSET", "COPIES", false);
    writeCount("CollateOffset");
    return;
  }
  if (pdl_ == kPdlPostScript) return;
  if (stacking == "None") {
    WriteSet(out, "JOBOFFSET", "OFF", false);
    WriteJobAttr(out, "OCSN", "0");
  } else if (stacking == "OffsetPerSet") {
    WriteSet(out, "JOBOFFSET", "SET", false);
  } else if (stacking == "OffsetPerJob") {
    WriteSet(out, "JOBOFFSET", "ON", false);
  }
}

void CPjlItem_FACE::Make(std::string& out) {
  if (!IsPrintJob() || OnSelvorPlatform()) return;
  const auto option = ReadOption("OutputOption");
  if (!option) return;
  if (*option == "Auto") return WriteAutoFace(out);
  static constexpr PjlWord kFaces[] = {
      {"FaceUp", "UP"}, {"FaceDown", "DOWN"}, {"FaceUpReverse", "UP_REVERSE"}, {"FaceDownReverse", "DOWN_REVERSE"}};
  if (const auto word = FindPjlWord(kFaces, *option)) WriteJobAttr(out, "FACE", *word);
}

void CPjlItem_FACE::WriteAutoFace(std::string& out) {
  const std::string punch = ReadOption("PunchHoleInMenu").value_or("");
  const bool coil = punch == "CoilPunch" || punch == "CoilPunchTab";
  WriteJobAttr(out, "FACE", coil && NeedsFaceUp() ? "UP" : "OFF");
}

bool CPjlItem_FACE::NeedsFaceUp() {
  bool paperTested = false;
  if ((pdl_ == kPdlPcl || pdl_ == kPdlDqz) && OptionEquals("InputBin", "Bypass")) {
    if (IsTabPaper(ReadOption("BypassPaperType").value_or(""))) return true;
    paperTested = true;
  }
  if (!paperTested) {
    const std::string paper = ReadOption("PaperType").value_or("");
    if (IsTabPaper(paper) || paper == "Coated1" || paper == "Coated1Backside" || paper == "Coated1A" ||
        paper == "Coated1B")
      return true;
  }
  return OptionEquals("SP_CNST_PaperType_Tab", "True") || OptionEquals("SP_CNST_PaperType_Coated", "True");
}

bool CPjlItem_FACE::IsTabPaper(std::string_view paperType) {
  return paperType == "Tab1" || paperType == "Tab2" || paperType == "Tab3" || paperType == "Tab4";
}

void CPjlItem_PODR::Make(std::string& out) {
  if (pdl_ == kPdlPostScript || !IsPrintJob()) return;
  const auto bin = ReadOption("PJLOutputBin");
  if (!bin) return;
  static constexpr std::string_view kBins[] = {
      "MAINTRAY", "MAINTRAY2", "MAINTRAY3", "FOLDERTRAY", "BOOKLETTRAY", "OUTBIN1",   "OUTBIN2",
      "OUTBIN3",  "OUTBIN4",   "OUTBIN5",   "OUTBIN6",    "OUTBIN7",     "OUTBIN8",   "OUTBIN9",
      "OUTBIN10", "OUTBIN101", "OUTBIN104", "OUTBIN107"};
  if (std::find(std::begin(kBins), std::end(kBins), *bin) != std::end(kBins)) {
    WriteSet(out, "OUTBIN", *bin, false);
    WriteJobAttr(out, "PODR", "NORMAL");
  } else if (*bin == "SIDETRAY") {
    WriteSet(out, "OUTBIN", "SIDETRAY", false);
    WriteJobAttr(out, "PODR", OptionEquals("PageOrder", "BackToFront") ? "INVERSE" : "NORMAL");
  }
}

void CPjlItem_SlipSheet::Make(std::string& out) {
  if (pdl_ == kPdlPostScript || !IsPrintJob() || OnSelvorPlatform() || !manager_) return;
  // Any number but one turns slip sheets off, also a count the copies item
  // refuses (0, negative); only no number at all counts as unreadable.
  const auto copies = ReadNumber("Copies");
  if (copies && *copies != 1) {
    WriteSet(out, "SLIPSHEET", "OFF", false);
    return;
  }
  std::optional<std::string> insert;
  if (pdl_ == kPdlDqz) {
    const auto enabled = ReadOption("OHPInsertEnabled");
    if (!enabled) return;
    if (*enabled == "Off") {
      WriteSet(out, "SLIPSHEET", "OFF", false);
      return;
    }
    if (*enabled != "On") return;
    insert = ReadOption("OHPInsertPrint");
  } else if (pdl_ == kPdlPcl) {
    insert = ReadOption("SeparatorOptions");
    if (insert && *insert == "None") {
      WriteSet(out, "SLIPSHEET", "OFF", false);
      return;
    }
  }
  if (!insert) return;
  if (*insert == "Blank") {
    WriteSet(out, "SLIPSHEET", "BLANK", false);
    WriteFeeder(out);
  } else if (*insert == "Printed") {
    WriteSet(out, "SLIPSHEET", "COPY", false);
    WriteFeeder(out);
  }
}

void CPjlItem_SlipSheet::WriteFeeder(std::string& out) {
  static constexpr PjlWord kTrays[] = {
      {"Auto", "AUTO"},       {"Tray1", "TRAY1"},        {"Tray2", "TRAY2"},        {"Tray3", "TRAY3"},
      {"Tray3HC", "TRAY3"},   {"Tray4", "TRAY4"},        {"Tray4HC", "TRAY4"},      {"Tray6", "TRAY6"},
      {"Tray6A3", "TRAY6"},   {"Tray6HCF2", "TRAY6"},    {"Tray6A3HCF35", "TRAY6"}, {"Tray6A3HCF31", "TRAY6"},
      {"Tray7", "TRAY7"},     {"Tray7A3", "TRAY7"},      {"Bypass", "SMH"}};
  const auto tray = ReadOption("OHPPaperTray");
  if (const auto word = tray ? FindPjlWord(kTrays, *tray) : std::nullopt) WriteSet(out, "SLIPSHEETFEEDER", *word, false);
}

void CPjlItem_SPRT::Make(std::string& out) {
  if (pdl_ == kPdlPostScript || !IsPrintJob() || OnSelvorPlatform()) return;
  static constexpr PjlWord kTrays[] = {
      {"NoSeparators", "NONE"}, {"Tray1", "INTRAY1"},        {"Tray2", "INTRAY2"},     {"Tray3", "INTRAY3"},
      {"Tray3HC", "INTRAY3"},   {"Tray4", "INTRAY4"},        {"Tray4HC", "INTRAY4"},   {"Tray5", "INTRAY5"},
      {"Tray6", "INTRAY6"},     {"Tray6A3", "INTRAY6"},      {"Tray6HCF2", "INTRAY6"}, {"Tray6A3HCF35", "INTRAY6"},
      {"Tray6A3HCF31", "INTRAY6"}, {"Tray7", "INTRAY7"},     {"Tray7A3", "INTRAY7"},   {"Tray8", "INTRAY8"}};
  const auto tray = ReadOption("Separators");
  if (const auto word = tray ? FindPjlWord(kTrays, *tray) : std::nullopt) WriteJobAttr(out, "SPRT", *word);
}

void CPjlItem_BANR::Make(std::string& out) {
  if (!HasCapability("CapSupport_BANNERPRINT")) return;
  switch (GetJobType()) {
    case kJobSecure:
    case kJobDelayed:
    case kJobSaveToMailBox:
    case kJobPrivateMailBox:
    case kJobPublicMailBox:
      // Held and stored jobs never announce themselves with a banner.
      WriteJobAttr(out, "BANR", "OFF");
      return;
    case kJobFax:
    case kJobForm:
      return;
    default:
      break;
  }
  static constexpr PjlWord kBanners[] = {{"Printer", "DEVICE"}, {"StartPage", "START"}, {"None", "OFF"}};
  const auto banner = ReadOption("BannerSheet");
  if (const auto word = banner ? FindPjlWord(kBanners, *banner) : std::nullopt) WriteJobAttr(out, "BANR", *word);
}

void CPjlItem_Copies::Make(std::string& out) {
  if (!PassesPostScriptGate() || GetJobType() == kJobForm) return;
  // A count outside what a DEVMODE holds (0, negative, no number) counts as
  // unreadable.
  const auto copies = ReadCopies();
  const auto collate = ReadOption("PJLCollate");
  if (!copies || !collate) return;
  if (*collate == "Off") {
    WriteSetNumberText(out, "COPIES", *copies);
    WriteSetNumber(out, "QTY", 1);
    return;
  }
  bool electronicSort = true;
  if (OnSelvorPlatform()) {
    if (const auto sort = ReadOption("ElectronicSort")) electronicSort = *sort == "On";
  }
  const auto device = ReadOption("DeviceCollate");
  if (!device) return;
  WriteSetNumber(out, "COPIES", 1);
  if (*device == "True" && electronicSort) {
    WriteSetNumberText(out, "QTY", *copies);
  } else {
    WriteSetNumber(out, "QTY", 1);
  }
}

void CPjlItem_MDOC::Make(std::string& out) {
  if (!IsPrintJob() || OnSelvorPlatform()) return;
  if (const auto number = ReadNumberText("NumberInSequence")) WriteJobAttrNumberText(out, "MDOC", *number);
}

}  // namespace Qvpf
