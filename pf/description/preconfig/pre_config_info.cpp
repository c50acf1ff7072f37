/*
 * Turns an administrator's INI file of printer settings into description text. The constructor
 * reads one section into lines, swaps preset lines for the entries they stand for, and sorts the
 * parsed entries into three maps: display, default and enforced. A value passes through two tables
 * on its way: kValueTable turns a word into a number, then a second table turns the number into
 * the name the description uses. The getters, MakeDxdText and WriteDxdFile work from the filled
 * maps. The two free functions at the end compare a file value with the option a data manager
 * reports as current.
 */
#include "description/preconfig/pre_config_info.h"

#include <iterator>

#include "description/driver/driver_files.h"
#include "description/file/qv_file.h"
#include "description/text/string_convert.h"
#include "interface/data_mgr_interface.h"
#include "velwin/files.h"
#include "velwin/ini.h"

namespace Qvpf {

namespace {

using Pair = CPreConfigInfo::Pair;

// The words an administrator may write for a value, for every feature.
constexpr Pair kValueTable[] = {
    {"on", "1"}, {"off", "0"}, {"true", "1"}, {"false", "0"},
    {"auto_color", "0"}, {"gray", "1"}, {"color", "2"},
    {"hide", "0"}, {"dimout", "1"}, {"show", "2"},
    {"normal_print", "0"}, {"secure_print", "1"}, {"sample_print", "2"}, {"box_print", "3"},
    {"delay_print", "4"}, {"svfax_print", "5"},
    {"use_setting", "0"}, {"start_page", "1"}, {"none", "2"},
    {"none_duplex", "0"}, {"duplex_long", "1"}, {"duplex_short", "2"},
    {"ab13in_series", "0"}, {"ab_series", "1"}, {"ab8k16k_series", "2"}, {"ab13in14in_series", "3"},
    {"inch_series", "4"},
    {"trad", "0"}, {"simp", "1"},
    {"LightFinisher", "1"}, {"FinisherA", "10"}, {"FinisherB", "2"}, {"FinisherC", "3"}, {"FinisherD", "4"},
    {"FinisherC_Booklet", "5"}, {"FinisherD_CZFold", "6"}, {"FinisherSB", "7"},
    {"option0", "0"}, {"option1", "1"}, {"option2", "2"}, {"option3", "3"}, {"option4", "4"},
    {"option5", "5"}, {"option6", "6"}, {"option7", "7"}, {"option8", "8"}, {"option9", "9"},
    {"hole_none", "0"}, {"hole2", "1"}, {"hole2or4", "2"}, {"hole3", "3"}, {"hole2or3", "4"},
    {"tray1", "0"}, {"tray2", "1"}, {"tray3", "2"}, {"tray4", "3"}, {"tray4hc", "4"},
    {"hcf_none", "0"}, {"hcf1", "1"}, {"hcf2", "2"}, {"hcf1a3", "3"}, {"hcf2a3", "4"},
};

// Second step for the "display" kind, whatever the feature: "dimout" has become "1" by now and
// becomes "DIMOUT" here. IsDisplayShow compares with "SHOW" exactly, so the upper case matters.
constexpr Pair kDisplayTable[] = {{"0", "HIDE"}, {"1", "DIMOUT"}, {"2", "SHOW"}};

// This table and the ones after it, up to kFinisher, are the second step for "default" and
// "enforced". They also bound what a feature accepts, since a number without a row makes
// SplitEntry refuse the line: "Duplex.default=7" is dropped because kDuplex ends at 2.
constexpr Pair kJobType[] = {{"0", "NormalPrint"}, {"1", "SecurePrint"}, {"2", "SamplePrint"},
                             {"3", "SaveToMailBox"}, {"4", "DelayedPrint"}, {"5", "Fax"}};
constexpr Pair kFalseTrue[] = {{"0", "False"}, {"1", "True"}};
constexpr Pair kOffOn[] = {{"0", "Off"}, {"1", "On"}};
// The shared word "none" becomes "2", which fits this table, where None is 2. In kDuplex, kHcfTray
// and kHolePunch None is 0 and is reached by "none_duplex", "hcf_none" and "hole_none".
constexpr Pair kBannerSheet[] = {{"0", "Printer"}, {"1", "StartPage"}, {"2", "None"}};
constexpr Pair kOutputColor[] = {{"0", "Auto"}, {"1", "Gray"}, {"2", "Color"}};
constexpr Pair kDuplex[] = {{"0", "None"}, {"1", "DuplexLongEdge"}, {"2", "DuplexShortEdge"}};
constexpr Pair kCoverType[] = {{"0", "Off"}, {"1", "PrintedCovers"}, {"2", "BlankCovers"}};
constexpr Pair kTrueTypeFont[] = {
    {"0", "UseTrueTypeFontReplacePrinterFont"}, {"1", "UseTrueTypeFont"}, {"2", "UsePrinterFont"}};
constexpr Pair kAccountMode[] = {{"0", "Administrator"}, {"1", "User"}};
constexpr Pair kHcfTray[] = {{"0", "None"}, {"1", "HCF1"}, {"2", "HCF2"}, {"3", "HCF1A3"}, {"4", "HCF2A3"}};
constexpr Pair kHolePunch[] = {{"0", "None"}, {"1", "2_Holes"}, {"2", "2_4_Holes"}, {"3", "3_Holes"}, {"4", "2_3_Holes"}};
constexpr Pair kRegionalPaper[] = {{"0", "Legal13"}, {"1", "Mm"}, {"2", "Kai"}, {"3", "Legal"}, {"4", "Inch"}};
constexpr Pair kSwitchPaper[] = {{"0", "Taiwan"}, {"1", "GCO"}};
// The number is one less than the tray count, so "Option_Intray.default=2" gives 3Tray, as the
// word "tray3" does.
constexpr Pair kTrays[] = {{"0", "1Tray"}, {"1", "2Tray"}, {"2", "3Tray"}, {"3", "4Tray"}, {"4", "4TrayHC"}};
// Keys are compared as whole strings, so "1" cannot match "10" and the row order does not matter.
// "FinisherA" becomes "10" and then "AFinisher".
constexpr Pair kFinisher[] = {{"0", "None"},      {"1", "Light"},       {"10", "AFinisher"},
                              {"2", "BFinisher"}, {"3", "CFinisher"},   {"4", "DFinisher"},
                              {"5", "CFinisherBooklet"}, {"6", "DFinisherFold"}, {"7", "SBFinisher"}};

struct FeatureRow {
  std::string_view name;     // as the file writes it
  std::string_view feature;  // the description's feature keyword
  const Pair* values;        // null: a size in megabytes
  size_t count;
};

// Takes the table by array reference so that N is deduced and count cannot drift from the table's
// real length.
template <size_t N>
constexpr FeatureRow Row(std::string_view name, std::string_view feature, const Pair (&values)[N]) {
  return {name, feature, values, N};
}

// SplitEntry searches this from the top for the whole name, ignoring case. Similar names can lead
// to different features: "Banner" sets CoverType, "BannerSheet" sets BannerSheet.
// Option_MemorySelect is written without Row because it has no table to pass.
constexpr FeatureRow kFeatureTable[] = {
    Row("JobType", "JobType", kJobType),
    Row("Option_HardDisk", "HardDisk", kFalseTrue),
    Row("BannerSheet", "BannerSheet", kBannerSheet),
    Row("ColorMode", "OutputColor", kOutputColor),
    Row("Option_Duplex", "DuplexOption", kFalseTrue),
    Row("Duplex", "Duplex", kDuplex),
    Row("Banner", "CoverType", kCoverType),
    Row("Fonttype", "UseTrueTypeFontReplaceBitmapFont", kOffOn),
    Row("Font_subst", "TrueTypeFont", kTrueTypeFont),
    Row("AccountMode", "AccountMode", kAccountMode),
    Row("Popup_admin", "AccountPopup_Admin", kOffOn),
    Row("Popup_user", "AccountPopup_User", kOffOn),
    Row("Option_HiCapacityTray", "HCFTray", kHcfTray),
    Row("Option_SideTray", "SideOutputTray", kFalseTrue),
    Row("Option_FoldedPaperTray", "TriFoldOutputTray", kFalseTrue),
    Row("Option_BookletTray", "BookletTray", kFalseTrue),
    Row("Option_Interposer", "SeparatorsCoversTray", kFalseTrue),
    Row("Punch_Hole", "HolePunchingSettings", kHolePunch),
    Row("Option_OCT", "OffsetCatchTray", kFalseTrue),
    {"Option_MemorySelect", "InstalledMemory", nullptr, 0},
    Row("Option_MailBox", "MailboxTray", kFalseTrue),
    Row("Option_Tolkit", "Tolkit2", kFalseTrue),
    Row("Paper_Setting", "RegionalPaperSetting", kRegionalPaper),
    Row("Paper_Switch_8K16K", "SwitchPaperSize", kSwitchPaper),
    Row("Option_Glossy", "SpeedModeSetting", kFalseTrue),
    Row("Option_Exit2", "InnerOutputTray", kFalseTrue),
    Row("Option_PBExp", "PhonebookExpansion", kFalseTrue),
    Row("Option_Intray", "TrayComposition", kTrays),
    Row("Option_Finisher", "Finisher", kFinisher),
    Row("Option_HCS", "Stacker", kFalseTrue),
    Row("Option_GBCPuncher", "CoilPunch", kFalseTrue),
    Row("Option_TrimmerSquareFold", "TrimmerSquareFold", kFalseTrue),
    Row("Option_EnvelopeTray", "EnvelopeTraySetting", kFalseTrue),
    Row("IndependentScaling", "IndependentScaling", kOffOn),
    Row("ImageableAreaSetting", "ImageableAreaSetting", kOffOn),
};

struct Preset {
  std::string_view name;
  // Lines in the same "name.kind=value" form as the file's. They go through SplitEntry like the
  // rest, so a misspelled one would be dropped without notice.
  std::vector<std::string_view> entries;
};

// Values may be words or numbers here too: "BannerSheet.enforced=1" passes the word table
// unchanged and becomes StartPage.
const Preset kPresets[] = {
    {"SECURE_PRINT",
     {"JobType.display=dimout", "JobType.enforced=secure_print", "Option_HardDisk.display=dimout",
      "Option_HardDisk.enforced=on"}},
    {"MONOCOLOR_PRINT", {"ColorMode.display=dimout", "ColorMode.enforced=gray"}},
    {"BANNER_PRINT", {"BannerSheet.display=dimout", "BannerSheet.enforced=1"}},
    {"DUPLEX_PRINT_LONG",
     {"Duplex.display=dimout", "Duplex.enforced=1", "Option_Duplex.display=dimout", "Option_Duplex.enforced=on"}},
    {"DUPLEX_PRINT_SHORT",
     {"Duplex.display=dimout", "Duplex.enforced=2", "Option_Duplex.display=dimout", "Option_Duplex.enforced=on"}},
};

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Folds A to Z only, so the result does not depend on the locale and other bytes must match
  // exactly.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; };
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

bool AllDigits(std::string_view text) {
  // Refuses "Option_MemorySelect.default=", which would otherwise yield a bare "MB".
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

bool Lookup(const CPreConfigInfo::ValueMap& map, std::string_view feature, std::string* value) {
  // The map compares std::string keys, so the view is copied for the search. Unlike names in the
  // file, feature names must match in case here.
  const auto it = map.find(std::string(feature));
  if (it == map.end()) return false;
  // A null value asks only whether the feature is present; a miss leaves the caller's string
  // untouched.
  if (value) *value = it->second;
  return true;
}

}  // namespace

// printer_ is set before the body runs, which ReadConfigFile relies on for the file search and the
// section name.
CPreConfigInfo::CPreConfigInfo(HANDLE printer, LPCWSTR path) : printer_(printer) { ReadConfigFile(path); }

CPreConfigInfo::~CPreConfigInfo() = default;

void CPreConfigInfo::ReadConfigFile(LPCWSTR path) {
  // Only a null path starts the search for the driver's file; an empty path ends the read on the
  // next line.
  const std::u16string file = path ? std::u16string(path) : FindDependentFile(printer_, u".cfg");
  if (file.empty()) return;
  const DWORD size = GetFileSizeByName(file.c_str());
  if (size == 0) return;
  // The section can never be longer than the file that holds it.
  std::string buffer(size, '\0');
  const std::string file_utf8 = WStringToUtf8(file);
  DWORD read = GetPrivateProfileSectionA(GetConfigSection().c_str(), buffer.data(), size, file_utf8.c_str());
  // DEFAULT is tried only when the driver's section yields nothing. The two are never merged, so a
  // driver section with a single entry hides everything in DEFAULT.
  if (read == 0) read = GetPrivateProfileSectionA("DEFAULT", buffer.data(), size, file_utf8.c_str());
  if (read == 0) return;
  std::vector<std::string> entries;
  // The section arrives as strings that each end in a null, with one more null after the last. For
  // "a=1\0b=2\0\0" the entries start at 0 and 4, and the null at 8 ends the loop.
  for (size_t at = 0; at < buffer.size() && buffer[at] != '\0';) {
    size_t end = buffer.find('\0', at);
    // Without a closing null the entry runs to the end of the buffer, and the next start lies past
    // it, which ends the loop.
    if (end == std::string::npos) end = buffer.size();
    entries.push_back(buffer.substr(at, end - at));
    at = end + 1;
  }
  if (entries.empty()) return;
  // Presets must be expanded before parsing, because ParseEntries keeps the first entry it meets
  // for a feature.
  ParseEntries(ExpandPresets(entries));
}

std::string CPreConfigInfo::GetConfigSection() const {
  std::string section = WStringToUtf8(GetDriverName(printer_));
  // These are ASCII characters, which never occur inside a multi-byte UTF-8 character, so
  // replacing single bytes cannot damage the name.
  for (char& c : section)
    if (c == ' ' || c == '/' || c == '-') c = '_';
  return section;
}

std::vector<std::string> CPreConfigInfo::ExpandPresets(const std::vector<std::string>& entries) {
  std::vector<std::string> expanded, rest;
  for (const auto& entry : entries) {
    const size_t equals = entry.find('=');
    const Preset* preset = nullptr;
    // A line without "=" is never taken for a preset; it stays in rest and SplitEntry drops it
    // later.
    if (equals != std::string::npos) {
      const std::string_view name = std::string_view(entry).substr(0, equals);
      for (const auto& p : kPresets)
        if (EqualNoCase(name, p.name)) preset = &p;
    }
    if (!preset) {
      rest.push_back(entry);
      continue;
    }
    const std::string_view value = std::string_view(entry).substr(equals + 1);
    // With any other value the preset line is consumed and adds nothing. The word table is not
    // consulted here, so "true" does not switch a preset on.
    if (EqualNoCase(value, "on") || EqualNoCase(value, "1"))
      for (const auto& line : preset->entries) expanded.emplace_back(line);
  }
  // Putting rest last gives presets precedence: with "JobType.enforced=normal_print" and
  // "SECURE_PRINT=on", in either order, SecurePrint is met first and stays. Among presets the file
  // order decides, so if both duplex presets are on, the one written first sets Duplex.
  expanded.insert(expanded.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
  return expanded;
}

void CPreConfigInfo::ParseEntries(const std::vector<std::string>& entries) {
  for (const auto& entry : entries) {
    std::string feature, kind, value;
    if (!SplitEntry(entry, &feature, &kind, &value)) continue;
    // The kind comes back as the file spells it, hence the comparison without case. SplitEntry
    // lets three kinds through, so what is neither enforced nor default is display.
    ValueMap& map = EqualNoCase(kind, "enforced") ? enforced_ : EqualNoCase(kind, "default") ? default_ : display_;
    map.emplace(std::move(feature), std::move(value));  // the first entry of a feature wins
  }
}

bool CPreConfigInfo::SplitEntry(std::string_view entry, std::string* feature, std::string* kind, std::string* value) {
  const size_t dot = entry.find('.');
  const size_t equals = entry.find('=');
  // The first dot and the first "=" cut the line. In "JobType.enforced=secure_print" they sit at 7
  // and 16, so the kind is the 8 characters from 8. "a=b.c" is refused because its "=" comes
  // first.
  if (dot == std::string_view::npos || equals == std::string_view::npos || equals < dot) return false;
  const std::string_view name = entry.substr(0, dot);
  std::string k(entry.substr(dot + 1, equals - dot - 1));
  std::string v(entry.substr(equals + 1));
  // A miss is fine here, as a value already written as a number stays as it is. Since the words
  // are shared, "Duplex.enforced=none" becomes "2" and then DuplexShortEdge.
  MapValue(v, kValueTable, std::size(kValueTable));

  const FeatureRow* row = nullptr;
  for (const auto& r : kFeatureTable)
    if (EqualNoCase(name, r.name)) {
      row = &r;
      break;
    }
  if (!row) return false;

  if (EqualNoCase(k, "display")) {
    if (!MapValue(v, kDisplayTable, std::size(kDisplayTable))) return false;
  } else if (EqualNoCase(k, "enforced") || EqualNoCase(k, "default")) {
    if (row->values) {
      if (!MapValue(v, row->values, row->count)) return false;
    } else {
      // The value goes into description text: only a number of megabytes
      // may, so that a line of the file cannot add entries of its own.
      if (!AllDigits(v)) return false;
      // The word table has already run, so "on" arrives as "1" and gives "1MB", while "512" gives
      // "512MB".
      v += "MB";
    }
  } else {
    // A refused line leaves the three outputs untouched, because they are assigned only after the
    // checks have passed.
    return false;
  }
  *feature = row->feature;
  *kind = std::move(k);
  *value = std::move(v);
  return true;
}

bool CPreConfigInfo::MapValue(std::string& text, const Pair* table, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (EqualNoCase(text, table[i].key)) {
      // Stops after one replacement, so a result is not looked up again in the same table.
      text = table[i].value;
      return true;
    }
  return false;
}

bool CPreConfigInfo::GetEnforcedValue(std::string_view feature, std::string* value) const {
  return Lookup(enforced_, feature, value);
}

bool CPreConfigInfo::GetDefaultValue(std::string_view feature, std::string* value) const {
  return Lookup(default_, feature, value);
}

bool CPreConfigInfo::IsDisplayShow(std::string_view feature) const {
  std::string value;
  // A feature without a display entry gives false, just like one set to HIDE or DIMOUT.
  return Lookup(display_, feature, &value) && value == "SHOW";
}

std::string CPreConfigInfo::MakeDxdText() const {
  // Names and values go in unescaped. They come from the tables above or are digits followed by
  // "MB", and a new kind of value must be held to the same limits. Each map iterates in key order,
  // so the order of lines in the file does not show.
  std::string text;
  for (const auto& [f, v] : display_) {
    text += "*ForcedConstraintsArray: PreConfig_" + f + "_display_" + v + "\n{\n";
    text += "*Constraint: LIST(" + f + ", " + v + ", NONE)\n}\n";
  }
  for (const auto& [f, v] : default_) text += "*Feature: " + f + "\n{\n*DefaultOption: " + v + "\n}\n";
  // A feature with both a default and an enforced value gets two *Feature blocks, the enforced one
  // later.
  for (const auto& [f, v] : enforced_) {
    text += "*Feature: " + f + "\n{\n*DefaultOption: " + v + "\n}\n";
    text += "*ForcedConstraintsArray: PreConfig_" + f + "_enforced_" + v + "\n{\n";
    text += "*Constraint: LIST(" + f + ".!" + v + ", SILENTCHANGE, " + f + "." + v + ")\n";
    text += "*Constraint: LIST(AllProp:OPEN, SILENTCHANGE, " + f + "." + v + ")\n";
    text += "*Constraint: LIST(Printing:START, SILENTCHANGE, " + f + "." + v + ")\n}\n";
    text += "*ConstraintsArray: PreConfig_" + f + "_dimout_" + v + "\n{\n";
    text += "*Constraint: LIST(" + f + ".!" + v + ", DIMOUT, NONE)\n}\n";
  }
  return text;
}

bool CPreConfigInfo::WriteDxdFile(std::u16string* path) {
  const std::string text = MakeDxdText();
  // Tested before a temporary name is requested, so an empty configuration creates no file.
  if (text.empty()) return false;
  WCHAR folder[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH, folder);
  // GetTempPathW returns the size it needs when the buffer is too small, so a large result means
  // that folder holds no usable path.
  if (length == 0 || length >= MAX_PATH) return false;
  WCHAR name[MAX_PATH + 1] = {};
  // The 0 makes the system choose a unique name and create the file at once.
  if (GetTempFileNameW(folder, u"DXD", 0, name) == 0) return false;
  bool written = false;
  {
    // The inner block ends the file object's life before DeleteFileW may run on the same name.
    CQvFile file;
    if (file.Open(name, CQvFile::kWrite))
      written = file.Write(text.data(), static_cast<DWORD>(text.size())) == text.size();
  }
  if (!written) {
    // The name was created for us; leave no empty or partial file behind.
    DeleteFileW(name);
    return false;
  }
  if (path) *path = name;
  return true;
}

namespace {

bool IsCurrentAndFileValue(bool found, const std::string& fileValue, const std::string& feature,
                           const std::string& option, IDataMgr* data) {
  std::string current;
  // The null test must come first, as it guards the GetOption call. found is needed because
  // fileValue stays empty for a feature the file does not mention, and an empty option could then
  // match it. Comparisons are exact, including case.
  return data != nullptr && data->GetOption(feature, &current) == S_OK && found && option == fileValue &&
         option == current;
}

}  // namespace

bool IsPreConfigDefaultCurrent(const CPreConfigInfo& info, const std::string& feature, const std::string& option,
                               IDataMgr* data) {
  std::string value;
  const bool found = info.GetDefaultValue(feature, &value);
  return IsCurrentAndFileValue(found, value, feature, option, data);
}

bool IsPreConfigEnforcedCurrent(const CPreConfigInfo& info, const std::string& feature, const std::string& option,
                                IDataMgr* data) {
  std::string value;
  // Looks in the enforced map alone, so a value given only as a default does not count here.
  const bool found = info.GetEnforcedValue(feature, &value);
  return IsCurrentAndFileValue(found, value, feature, option, data);
}

}  // namespace Qvpf
