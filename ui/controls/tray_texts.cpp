// The tray texts: each reads one per-tray setting that the device query
// fills and answers its text in the model's words.
#include "tray_texts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "constraint/rule/cst_info.h"
#include "ctrl_base.h"
#include "description/paper/paper_helpers.h"
#include "description/text/string_convert.h"
#include "model/datamgr/data_mgr.h"

namespace Qvpf {
namespace {

// Turns the settings of a tray into display texts. The getters read the current option through
// CurrentOption, where an empty string means no usable value, and then look up or format a text
// for it. CollectSharedTrayPaperSizes runs over all shown trays and produces the "|name|" list
// that a caller hands to GetTrayPaperSizeText, where ChooseTraySizeName searches it. Names are
// stripped of brackets before they are counted and before they are searched for.
bool StartsWith(const std::string& text, const char* head) { return text.rfind(head, 0) == 0; }

std::string CurrentOption(IDataMgr* data, const std::string& feature) {
  std::string value;
  if (data->GetOption(feature, &value) != S_OK) value.clear();
  return value;
}

// A decimal number that fills the whole piece; false for anything else.
bool ParseMicrometres(const std::string& piece, long* out) {
  // Nine digits at most keep the number within a 32-bit long, so strtol can't overflow. Signs and
  // blanks fail the digit check below.
  if (piece.empty() || piece.size() > 9) return false;
  for (char c : piece)
    if (c < '0' || c > '9') return false;
  *out = std::strtol(piece.c_str(), nullptr, 10);
  return true;
}

}  // namespace

bool GetSizeBaseName(IDataMgr* data, const std::string& option, std::u16string* out) {
  DWORD type = 0, size = 0;
  const BYTE* value = nullptr;
  if (data->GetOptionAttributeRaw("PaperSize", option.c_str(), "DisplayNameBase", &type, &value, &size) != S_OK ||
      !value || type != kAttrWide)
    return false;
  const auto* text = reinterpret_cast<const char16_t*>(value);
  // The size is in bytes. The text ends at the first NUL or at the end of the value, so a value
  // without a terminator isn't read past its end.
  const size_t chars = size / sizeof(char16_t);
  *out = std::u16string(text, std::find(text, text + chars, u'\0'));
  return true;
}

// The remainder limits the suffix to two digits: tray 12 gives "PaperSize_Tray12".
std::string TrayFeatureName(const char* name, DWORD tray) { return name + std::to_string(tray % 100); }

std::vector<std::string> OptionsInConstraintState(IDataMgr* data, const std::string& feature, int state) {
  std::vector<std::string> options;
  CCstOptionsInfo info;
  // A failed query gives the same empty list as no match, so the caller then treats no option as
  // hidden.
  if (!data->GetOptionsInfo(0, 0, feature, &info)) return options;
  for (const auto& entry : info.GetList())
    if (entry.code == state) options.push_back(entry.option);
  return options;
}

std::u16string CutBracketedPart(const std::u16string& name, char16_t open, char16_t close) {
  const size_t from = name.rfind(open), to = name.rfind(close);
  // Equal positions occur when both brackets are the same character; the name then stays whole, as
  // it does when the closing one comes first.
  if (from == std::u16string::npos || to == std::u16string::npos || from >= to) return name;
  std::u16string head = name.substr(0, from);
  if (!head.empty() && head.back() == u' ') head.pop_back();
  return head + name.substr(to + 1);
}

void StripBracketedText(std::u16string* name, UINT id, IDataMgr* data) {
  std::u16string pair;
  // The string holds the opening bracket, then the closing one. If it is missing or too short, the
  // name is left as it is.
  if (!data->GetDescriptionResourceString(id, &pair) || pair.size() < 2) return;
  *name = CutBracketedPart(*name, pair[0], pair[1]);
}

std::u16string ChooseTraySizeName(const std::u16string& full, const std::u16string& shared, IDataMgr* data) {
  std::u16string stripped = full;
  StripBracketedText(&stripped, kTextSizeBrackets, data);
  // The bars on both sides force a match of the whole name: "A4" is found in "|Letter||A4|" but
  // not in "|A4 (210 x 297 mm)|".
  return shared.find(u"|" + stripped + u"|") != std::u16string::npos ? full : stripped;
}

bool ParseCustomSizeText(const std::string& value, long* width, long* length) {
  if (!StartsWith(value, "*Size:")) return false;
  const size_t colon = value.find(':'), comma = value.find(',');
  if (colon == std::string::npos || comma == std::string::npos || comma < colon) return false;
  // The width may already be written when the length is rejected, so callers must use neither
  // value on false. A second comma ends up in the length piece and fails there.
  return ParseMicrometres(value.substr(colon + 1, comma - colon - 1), width) &&
         ParseMicrometres(value.substr(comma + 1), length);
}

std::string FormatCustomSize(long width, long length, bool inches) {
  char text[64];
  // For 210000 micrometres, 210000 × 10 / 254 gives 8267 thousandths, shown as 8.2. The product is
  // formed in long long because nine digits times ten exceed a 32-bit long.
  if (inches) {
    // Thousandths of an inch, shown with one truncated decimal.
    const long w = long(static_cast<long long>(width) * 10 / 254), l = long(static_cast<long long>(length) * 10 / 254);
    std::snprintf(text, sizeof text, "%ld.%ldx%ld.%ld\"", w / 1000, (w % 1000) / 100, l / 1000, (l % 1000) / 100);
  } else {
    std::snprintf(text, sizeof text, "%ldx%ldmm", width / 1000, length / 1000);
  }
  return text;
}

bool FormatCustomSizeText(IDataMgr* data, long width, long length, std::u16string* out) {
  std::vector<std::string> unit;
  // This reads the default of "Units", not its current option. Any default other than "Inches"
  // gives millimetres.
  if (data->GetFeatureAttribute("Units", "DefaultOption", &unit) != S_OK || unit.empty()) return false;
  *out = AnsiToWString(FormatCustomSize(width, length, unit.front() == "Inches"));
  return true;
}

bool GetTrayPaperSizeText(const std::string& feature, std::u16string* out, IDataMgr* data,
                          const std::u16string& shared) {
  const std::string value = CurrentOption(data, feature);
  if (value.empty()) return false;
  // A custom size carries its measures in the option itself, so it needs no name lookup and
  // ignores the shared names.
  if (StartsWith(value, "*Size:")) {
    long width = 0, length = 0;
    return ParseCustomSizeText(value, &width, &length) && FormatCustomSizeText(data, width, length, out);
  }
  std::u16string name;
  if (!GetSizeBaseName(data, value, &name) || name == u"unknown") return false;
  *out = ChooseTraySizeName(name, shared, data);
  return true;
}

bool GetTrayFeedDirectionText(const std::string& feature, std::u16string* out, IDataMgr* data) {
  const std::string direction = CurrentOption(data, feature);
  // With "FB" the two texts trade places: "LEF" then takes kTextShortEdgeFeed.
  const bool swapped = CurrentOption(data, "pfsst_FeedDirection") == "FB";
  UINT id = 0;
  if (direction == "LEF")
    id = swapped ? kTextShortEdgeFeed : kTextLongEdgeFeed;
  else if (direction == "SEF")
    id = swapped ? kTextLongEdgeFeed : kTextShortEdgeFeed;
  else
    return false;
  // The string is loaded into a local so that a failed load leaves out untouched.
  std::u16string text;
  if (!data->GetDescriptionResourceString(id, &text)) return false;
  *out = text;
  return true;
}

bool GetPaperOptionText(IDataMgr* data, const std::string& feature, const std::string& option, UINT brackets,
                        std::u16string* out) {
  // A user-given name returns before the stripping below, so brackets in it survive. Without one,
  // the keyword goes through the display name lookup like any other.
  if (StartsWith(option, "Custom") && GetCustomNameValue(data, option, out)) return true;
  std::u16string name;
  if (!data->GetOptionDisplayName(feature, option, &name) || name.empty() || name == u"unknown") return false;
  if (brackets) StripBracketedText(&name, brackets, data);
  *out = name;
  return true;
}

bool GetTrayPaperTypeText(const std::string& feature, std::u16string* out, IDataMgr* data) {
  const std::string value = CurrentOption(data, feature);
  return !value.empty() && GetPaperOptionText(data, "PaperType", value, kTextTypeBrackets, out);
}

bool GetTrayPaperColorText(const std::string& feature, std::u16string* out, IDataMgr* data) {
  const std::string value = CurrentOption(data, feature);
  // The value comes from the tray's feature, but its name is looked up under "PaperColor". Bracket
  // id 0 keeps the name whole.
  return !value.empty() && GetPaperOptionText(data, "PaperColor", value, 0, out);
}

void CollectSharedTrayPaperSizes(std::u16string* out, IDataMgr* data) {
  // Clearing first means that a failed enumeration leaves an empty list and not the previous one.
  out->clear();
  std::vector<std::string> bins;
  if (data->EnumOptions("InputBin", &bins, 0) != S_OK) return;
  const std::vector<std::string> hidden = OptionsInConstraintState(data, "InputBin", kCstHide);
  std::map<std::u16string, int> counted;
  // Counts shown bins only. Automatic and hidden bins take no number, while "Bypass" takes one
  // without being read: after a single shown tray it is number 2.
  DWORD n = 1;
  for (const std::string& bin : bins) {
    if (bin == "Auto" || bin == "Auto_Type_Color" ||
        std::find(hidden.begin(), hidden.end(), bin) != hidden.end())
      continue;
    if (bin != "Bypass") {
      const std::string value = CurrentOption(data, TrayFeatureName("PaperSize_Tray", AdjustTrayNumber(data, n)));
      std::u16string name;
      if (!value.empty() && !StartsWith(value, "*Size:") && data->GetOptionDisplayName("PaperSize", value, &name) &&
          name != u"unknown") {
        // Stripping before counting lets "A4 (210 x 297 mm)" count as "A4".
        StripBracketedText(&name, kTextSizeBrackets, data);
        ++counted[name];
      }
    }
    ++n;
  }
  for (const auto& [name, count] : counted)
    if (count > 1) *out += u"|" + name + u"|";
}

}  // namespace Qvpf
