// The device's installed equipment as option values of the installable
// options.
#include <cstdlib>
#include <functional>
#include <string_view>

#include "adc_information_control.h"

namespace Qvpf {
namespace {

// Turns the device's answers into option names and collects them in values_ under the feature's
// name. MapInstallableOptions looks up a rule for each requested feature. The rules question the
// device through QueryInteger and GetBooleanText, and take option lists, attributes and current
// options from data_. Many rules leave values_ untouched when the device does not answer, but some
// write a default, "None" or "False" instead, so a missing entry and a negative one mean different
// things.
constexpr char kTrue[] = "True";
constexpr char kFalse[] = "False";

// Leading decimal digits (none: 0), as a version part is read.
uint32_t VersionPart(std::string_view text) {
  uint32_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    v = v * 10 + static_cast<uint32_t>(c - '0');
    // Stopping above 0xFFFFFF keeps the next multiplication by ten within 32 bits, however many
    // digits follow.
    if (v > 0xFFFFFF) break;
  }
  return v;
}

}  // namespace

bool CADCInfomationControl::QueryInteger(const char* value, int32_t* out) {
  *out = 0;
  // Without a back end the answer is false and *out stays 0, so callers must test the result and
  // not the number: 0 is also a valid answer.
  return backEnd_ && ADCAnswered(backEnd_->GetValueInteger(device_, value, 0, out));
}

// There are three outcomes: "True" for a nonzero flag, "False" for zero, and an empty string when
// there is no back end or no answer. A comparison with kTrue therefore treats silence like
// "False"; callers that must tell them apart test for empty or for kFalse.
std::string CADCInfomationControl::GetBooleanText(const char* value) {
  int16_t flag = 0;
  if (!backEnd_ || !ADCAnswered(backEnd_->GetValueBoolean(device_, value, 0, &flag))) return {};
  return flag ? kTrue : kFalse;
}

void CADCInfomationControl::MapBoolean(const std::string& feature, const char* value) {
  std::string text = GetBooleanText(value);
  // No answer leaves the feature out of values_ instead of recording it as "False".
  if (!text.empty()) values_[feature] = std::move(text);
}

// Gives the first value of the feature's DefaultOption attribute, or an empty string when it
// cannot be read. Some callers test for empty before storing the result and others store it as it
// is.
std::string CADCInfomationControl::DefaultOption(const std::string& feature) {
  std::vector<std::string> values;
  if (data_->GetFeatureAttribute(feature, "DefaultOption", &values) != S_OK || values.empty()) return {};
  return values.front();
}

// Packs up to three dotted parts into one number that compares in version order: major from bit
// 16, minor from bit 8, revision lowest. "2.10.3" becomes 0x020A03, and "7" becomes 0x070000
// because missing parts stay 0. Text longer than 31 characters gives 0, which GetRomLimit's caller
// takes as no limit.
DWORD CADCInfomationControl::ParseVersion(const std::string& text) {
  if (text.size() > 31) return 0;
  uint32_t parts[3] = {0, 0, 0};
  size_t begin = 0;
  for (int i = 0; i < 3 && begin <= text.size(); ++i) {
    const size_t dot = i < 2 ? text.find('.', begin) : std::string::npos;
    parts[i] = VersionPart(std::string_view(text).substr(begin, dot == std::string::npos ? dot : dot - begin));
    if (dot == std::string::npos) break;
    begin = dot + 1;
  }
  return ((parts[0] & 0xFFFF) << 16) | (parts[1] << 8) | parts[2];
}

// Returns 0 both when the attribute cannot be read and when its text parses to 0, so a real limit
// must be above 0.0.0.
DWORD CADCInfomationControl::GetRomLimit(const std::string& option) {
  std::vector<std::string> values;
  if (data_->GetOptionAttribute("ROMVersion", option, "Tarvel_ROMLimit", &values) != S_OK || values.empty()) return 0;
  return ParseVersion(values.front());
}

void CADCInfomationControl::MapRomVersion() {
  int32_t major = 0, minor = 0, revision = 0;
  // All three parts must be answered; with one missing, no version is written.
  if (!QueryInteger("PrinterRomVersionMajor", &major) || !QueryInteger("PrinterRomVersionMinor", &minor) ||
      !QueryInteger("PrinterRomVersionRevision", &revision))
    return;
  // Parts that do not fit their place are no version.
  if (major < 0 || major > 0xFFFF || minor < 0 || minor > 0xFF || revision < 0 || revision > 0xFF) return;
  // Same layout as ParseVersion, so that the device's version and the limits compare directly. The
  // range check above keeps one part from spilling into the next.
  const DWORD device =
      (static_cast<DWORD>(major) << 16) | (static_cast<DWORD>(minor) << 8) | static_cast<DWORD>(revision);
  if (device == 0) return;
  std::vector<std::string> options;
  if (data_->EnumOptions("ROMVersion", &options, 0) != S_OK || options.empty()) return;
  // Each option but the last covers the versions below its own limit, so the list must be in
  // rising order. With limits 1.0.0, 1.2.3 and 2.0.0, device 1.2.3 is not below the second limit
  // and takes the third option.
  for (size_t i = 0; i + 1 < options.size(); ++i) {
    const DWORD limit = GetRomLimit(options[i]);
    // An unreadable limit ends the rule with nothing written, since skipping it could pick an
    // option meant for newer versions.
    if (limit == 0) return;
    if (device < limit) {
      values_["ROMVersion"] = options[i];
      return;
    }
  }
  // The last option has no upper limit, and its attribute is never read.
  values_["ROMVersion"] = options.back();
}

void CADCInfomationControl::MapInstalledMemory() {
  int32_t size = 0;
  if (!QueryInteger("MemorySizeInMByte", &size)) return;
  std::vector<std::string> options;
  if (data_->EnumOptions("InstalledMemory", &options, 0) != S_OK) return;
  for (const std::string& option : options) {
    std::vector<std::string> values;
    // An option without a usable DdmMap is passed over, and the search goes on with the next.
    if (data_->GetOptionAttribute("InstalledMemory", option, "DdmMap", &values) != S_OK || values.empty()) continue;
    char* end = nullptr;
    const long mapped = std::strtol(values.front().c_str(), &end, 10);
    // The whole text must be a number, so "512MB" does not match 512. Only an exact size counts:
    // 384 between options for 256 and 512 writes nothing.
    if (end != values.front().c_str() && *end == '\0' && mapped == size) {
      values_["InstalledMemory"] = option;
      return;
    }
  }
}

// Works in one of two ways. On the "Selvor" platform the number of input trays decides; otherwise
// the separate tray flags do. An unreadable platform option is treated as another platform.
void CADCInfomationControl::MapTrayComposition() {
  std::string platform;
  if (data_->GetOption("pfsst_DevicePF", &platform) != S_OK) platform.clear();
  if (platform == "Selvor") {
    int32_t count = 0;
    if (!backEnd_ || !ADCAnswered(backEnd_->GetNumberOfInputTrayInfo(device_, &count))) return;
    static const char* const kByCount[] = {"1Tray", "2Tray", "3Tray", "4Tray"};
    // The count is one higher than the number in the option's name: 2 gives "1Tray" and 5 gives
    // "4Tray". A count outside that range falls back to the default, while an unanswered count has
    // already returned above.
    if (count >= 2 && count <= 5) {
      values_["TrayComposition"] = kByCount[count - 2];
    } else if (std::string fallback = DefaultOption("TrayComposition"); !fallback.empty()) {
      values_["TrayComposition"] = fallback;
    }
    return;
  }
  const bool ex1 = GetBooleanText("InTrayEx1") == kTrue, ex2 = GetBooleanText("InTrayEx2") == kTrue,
             ex2Hcf = GetBooleanText("InTrayEx2HCF") == kTrue, ex3 = GetBooleanText("InTrayEx3") == kTrue,
             ex3Hcf = GetBooleanText("InTrayEx3HCF") == kTrue;
  // Stays false when the option list cannot be read, when "3Tray" is not in it or when it is
  // hidden.
  bool threeTrayShown = false;
  std::vector<std::string> options;
  if (data_->EnumOptions("TrayComposition", &options, 0) == S_OK)
    for (const std::string& option : options)
      threeTrayShown = threeTrayShown || (option == "3Tray" && !IsOptionHidden("TrayComposition", option));
  std::string answer;
  // Tested from the largest equipment down, because several flags can be set together: with
  // InTrayEx1 and InTrayEx3HCF both on, the answer is "4TrayHC".
  if (ex2Hcf || ex3Hcf) {
    answer = "4TrayHC";
  } else if (ex3) {
    answer = "4Tray";
  } else if (ex2) {
    // Where "3Tray" cannot be chosen, the same flag selects "4Tray".
    answer = threeTrayShown ? "3Tray" : "4Tray";
  } else if (ex1) {
    answer = "2Tray";
  } else {
    answer = DefaultOption("TrayComposition");
  }
  values_["TrayComposition"] = answer;
}

// The first tray in table order that answers true wins, so InTrayHCF2 comes before InTrayHCFA3
// when both are present. If none does, "None" is written, even when the device answered nothing.
void CADCInfomationControl::MapHcfTray() {
  static const std::pair<const char*, const char*> kTrays[] = {{"InTrayHCF", "HCF1"},
                                                               {"InTrayHCF2", "HCF2"},
                                                               {"InTrayHCFA3", "HCF1A3"},
                                                               {"InTrayHCFA3_2", "HCF2A3"},
                                                               {"InTrayHCF3_1", "HCF1A3_31"}};
  for (const auto& [value, option] : kTrays) {
    if (GetBooleanText(value) == kTrue) {
      values_["HCFTray"] = option;
      return;
    }
  }
  values_["HCFTray"] = "None";
}

void CADCInfomationControl::MapFinisher() {
  int32_t type = 0;
  if (!QueryInteger("FinisherType", &type)) return;
  std::string folder;
  std::vector<std::string> options;
  // The folder is asked about only if the description offers "DFinisherFold". Otherwise the text
  // stays empty, type 5 becomes "DFinisher" and TriFoldOutputTray is not written here.
  if (data_->EnumOptions("Finisher", &options, 0) == S_OK)
    for (const std::string& option : options)
      if (option == "DFinisherFold") folder = GetBooleanText("FinisherFolder");
  const char* finisher = "None";
  switch (type) {
    case 2:
      finisher = "BFinisher";
      break;
    case 4:
      finisher = "CFinisher";
      break;
    case 5:
      finisher = folder == kTrue ? "DFinisherFold" : "DFinisher";
      break;
    case 6:
    case 8:
      finisher = "AFinisher";
      break;
    case 7:
      finisher = "SBFinisher";
      break;
    // A type without a case, 3 for example, is written as "None". Only an unanswered type writes
    // nothing.
    default:
      break;
  }
  values_["Finisher"] = finisher;
  if (!folder.empty()) values_["TriFoldOutputTray"] = folder;
}

void CADCInfomationControl::MapHolePunch() {
  auto on = [&](const char* value) { return GetBooleanText(value) == kTrue; };
  const bool h2 = on("FinisherPunchHole2"), h3 = on("FinisherPunchHole3"), h4 = on("FinisherPunchHole4"),
             h24 = on("FinisherPunchHole2_4"), h23 = on("FinisherPunchHole2_3");
  const char* answer = "2_Holes";
  // The combined flags go first and override the single ones. Single flags are then combined: 3
  // and 4 without 2 give "3_4Holes", 2 with 4 gives "2_4_Holes", and 2 alone keeps the starting
  // answer. When 2, 3 and 4 are all set without a combined flag, 3 is tested first and the answer
  // is "2_3_Holes".
  if (h24) {
    answer = "2_4_Holes";
  } else if (h23) {
    answer = "2_3_Holes";
  } else if (!h2) {
    answer = h3 && h4 ? "3_4Holes" : h3 ? "3_Holes" : h4 ? "4_Holes" : "None";
  } else if (h3) {
    answer = "2_3_Holes";
  } else if (h4) {
    answer = "2_4_Holes";
  }
  values_["HolePunchingSettings"] = answer;
}

void CADCInfomationControl::MapCreepSize(const char* feature, const char* value) {
  std::string trimmer;
  int32_t shift = 0;
  // The device's shift counts only while the current TrimmerSquareFold option is "True". That
  // option comes from data_, not from values_, so a value mapped earlier in the same run is not
  // consulted here.
  if (data_->GetOption("TrimmerSquareFold", &trimmer) == S_OK && trimmer == kTrue && QueryInteger(value, &shift)) {
    values_[feature] = std::to_string(shift);
  } else {
    values_[feature] = DefaultOption(feature);
  }
}

void CADCInfomationControl::MapNormalPaperCreepSize() {
  MapCreepSize("NormalPaperCreepSize", "TrimmingShiftValueStationaryPaper");
}

void CADCInfomationControl::MapThickPaperCreepSize() {
  MapCreepSize("ThickPaperCreepSize", "TrimmingShiftValueThickPaper");
}

// Has no entry in the rule table below, so callers run it directly. Only bit 0x02 of the answer
// matters: 0x102 is "On", 0x201 is "Off".
void CADCInfomationControl::MapDualColorPrint() {
  int32_t setting = 0;
  if (QueryInteger("PrintLimitedColorSetting", &setting)) {
    values_["DualColorPrint"] = (setting & 0x02) ? "On" : "Off";
  } else if (std::string fallback = DefaultOption("DualColorPrint"); !fallback.empty()) {
    values_["DualColorPrint"] = fallback;
  }
}

// Handles the features in the caller's order and skips unknown names. A later rule may overwrite
// an earlier entry, as Finisher and TriFoldOutputTray can both write the latter.
void CADCInfomationControl::MapInstallableOptions(const std::vector<std::string>& features) {
  // An integer answer turned into an option text; nothing written when the
  // device does not answer or the answer has no option.
  auto integer = [&](const std::string& feature, const char* value, const std::function<std::string(int32_t)>& map) {
    int32_t v = 0;
    if (!QueryInteger(value, &v)) return;
    std::string text = map(v);
    if (!text.empty()) values_[feature] = std::move(text);
  };
  auto flag = [](bool set) { return std::string(set ? kTrue : kFalse); };
  using Rule = std::function<void(const std::string&)>;
  // The value name is captured by copy because the parameter is gone once the rule has been
  // returned. The other captures are references, so the rules must not outlive this call.
  auto boolean = [&](const char* value) -> Rule { return [&, value](const std::string& f) { MapBoolean(f, value); }; };
  const std::pair<const char*, Rule> rules[] = {
      {"ROMVersion", [&](const std::string&) { MapRomVersion(); }},
      {"HardDisk", boolean("HardDisk")},
      {"RamDisk", boolean("RamDisk")},
      {"EnvelopeTraySetting",
       [&](const std::string& f) { integer(f, "EnvelopeTraySetting", [&](int32_t v) { return flag(v == 1); }); }},
      {"EnvelopeFuser",
       [&](const std::string& f) { integer(f, "UseEnvelopeAsPaperType", [&](int32_t v) { return flag(v == 1); }); }},
      {"SmallSizeFeederSetting",
       [&](const std::string& f) { integer(f, "SmallTraySetting", [&](int32_t v) { return flag(v == 1); }); }},
      {"DuplexOption", boolean("DuplexModule")},
      {"InstalledMemory", [&](const std::string&) { MapInstalledMemory(); }},
      {"SeparatorsCoversTray", boolean("FinisherInterposer")},
      {"TrayComposition", [&](const std::string&) { MapTrayComposition(); }},
      {"OffsetCatchTray",
       [&](const std::string& f) {
         // Needs an explicit "False" for Finisher: an unanswered finisher question makes the tray
         // "False", and an entry is written in either case.
         values_[f] = flag(GetBooleanText("OffsetCatch") == kTrue && GetBooleanText("Finisher") == kFalse);
       }},
      {"HCFTray", [&](const std::string&) { MapHcfTray(); }},
      {"SideOutputTray", boolean("OutTraySide")},
      {"Finisher", [&](const std::string&) { MapFinisher(); }},
      {"HolePunchingSettings", [&](const std::string&) { MapHolePunch(); }},
      {"BookletTray", boolean("FinisherBooklet")},
      {"TriFoldOutputTray", boolean("FinisherFolder")},
      {"TrimmerSquareFold", boolean("TrimmerSquareFold")},
      {"CoilPunch", boolean("GBCPuncher")},
      // Bounded to the option names' three digits: a larger answer is no option.
      {"MaxBookletNumber",
       [&](const std::string& f) {
         integer(f, "FinisherBookletImpression",
                 [](int32_t v) { return v >= 0 && v <= 999 ? "MaxBookletNum_" + std::to_string(v) : std::string(); });
       }},
      {"InnerOutputTray", boolean("OutTrayCenter2")},
      {"MailboxTray", boolean("OutTrayMailBox")},
      {"FaxModule", boolean("FAXUnit")},
      {"Tolkit2", boolean("FAXUnit")},
      {"PhonebookExpansion",
       [&](const std::string& f) { integer(f, "FAXMaxSpeedDial", [&](int32_t v) { return flag(v >= 999); }); }},
      {"Stacker", boolean("OutTrayHCS")},
      {"CancelGlossLimitation",
       [&](const std::string& f) { integer(f, "PrintLimitedOffCoating1", [&](int32_t v) { return flag(v != 0); }); }},
      {"RegionalPaperSetting",
       [&](const std::string& f) {
         integer(f, "PaperSizeGroupSetting", [](int32_t v) {
           static const char* const kGroups[] = {"Mm", "Inch", "Legal13", "Kai", "Legal"};
           // Answers 1 to 5 index the table from 0, so 4 gives "Kai"; 0 and 6 have no group and
           // write nothing.
           return v >= 1 && v <= 5 ? std::string(kGroups[v - 1]) : std::string();
         });
       }},
      {"SwitchPaperSize",
       [&](const std::string& f) {
         integer(f, "PaperSize8KSetting", [](int32_t v) { return std::string(v == 1 ? "Taiwan" : "GCO"); });
       }},
      {"SpeedModeSetting",
       [&](const std::string& f) { integer(f, "SpeedModeSetting", [&](int32_t v) { return flag(v != 0); }); }},
      // Two digits at most.
      {"MinDigitPasscode",
       [&](const std::string& f) {
         integer(f, "MinPasswordLength",
                 [](int32_t v) { return v >= 0 && v <= 99 ? std::to_string(v) : std::string(); });
       }},
      {"SelectAccountingID",
       [&](const std::string& f) {
         integer(f, "UserPromptSetting", [](int32_t v) {
           // Any answer other than 0, 1 or 2 gives "Both", so 7 does as well.
           return std::string(v == 0 ? "None" : v == 1 ? "UserID" : v == 2 ? "AccountID" : "Both");
         });
       }},
      {"NormalPaperCreepSize", [&](const std::string&) { MapNormalPaperCreepSize(); }},
      {"ThickPaperCreepSize", [&](const std::string&) { MapThickPaperCreepSize(); }},
      {"PerfectBinder", boolean("PerfectBinder")},
  };
  for (const std::string& feature : features) {
    bool done = false;
    for (const auto& [name, rule] : rules) {
      if (feature != name) continue;
      rule(feature);
      done = true;
      break;
    }
    if (done) continue;
    // "PermissionMailbox1" to "PermissionMailbox10": one bit each.
    constexpr std::string_view kMailbox = "PermissionMailbox";
    if (feature.size() > kMailbox.size() && feature.starts_with(kMailbox)) {
      const std::string digits = feature.substr(kMailbox.size());
      const int n = std::atoi(digits.c_str());
      // Comparing the number's text with the digits rejects "01" and "1x", which atoi reads as 1.
      if (n < 1 || n > 10 || std::to_string(n) != digits) continue;
      // Mailbox n uses bit n - 1, and a set bit means "False". An answer of 5 (binary 101) makes
      // mailboxes 1 and 3 "False" and the others "True".
      integer(feature, "MonopolyMailboxBin",
              [&](int32_t v) { return flag(!(static_cast<uint32_t>(v) & (1u << (n - 1)))); });
    }
  }
}

}  // namespace Qvpf
