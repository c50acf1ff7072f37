#include "user_changes.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "cli/command_line.h"
#include "cli/text_fields.h"
#include "description/textcheck/check_string_code.h"
#include "printer_session.h"
#include "specialpages/summary_parser.h"
#include "storage/modify/modify_devmode.h"
#include "velwin/msgbox.h"
#include "velwin/utf.h"

namespace velctl {

Changes ParseChanges(const std::vector<std::string>& words) {
  Changes pairs;
  for (const auto& change : words) {
    const size_t eq = change.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == change.size())
      throw velcli::UsageError("a change is FEATURE=OPTION, not \"" + velcli::Escaped(change) + "\"");
    // The value is not repeated: it is the secret.
    if (change.substr(0, eq) == kPasscodeFeature)
      throw velcli::UsageError(std::string(kPasscodeFeature) +
                               " is a passcode: it is never given on the command line, which every user of the "
                               "machine can see (print and jobheader read it with --passcode-file FILE, - for "
                               "standard input)");
    pairs.emplace_back(change.substr(0, eq), change.substr(eq + 1));
  }
  return pairs;
}

namespace {

// The first value of a feature's keyword, empty when it has none.
std::string FirstValue(Qvpf::CDataMgr& data, const std::string& feature, const char* keyword) {
  std::vector<std::string> values;
  if (data.GetFeatureAttribute(feature, keyword, &values) != S_OK || values.empty()) return {};
  return values.front();
}

// A bound of a number feature; none when the description gives none or an
// unreadable one.
std::optional<long long> Bound(Qvpf::CDataMgr& data, const std::string& feature, const char* keyword) {
  const std::string text = FirstValue(data, feature, keyword);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A typed text: at most "*MaxLength:" characters, and only what the
// feature's text check lets the device receive.
void CheckTextValue(Qvpf::CDataMgr& data, const std::string& feature, const std::string& value) {
  const std::u16string wide = velwin::ToUtf16(value);
  // A tab or line break would end the job header's line early: the header
  // leaves such a value out, so it is refused here instead.
  for (char16_t c : wide)
    if (c < 0x20 || c == 0x7F)
      throw Failure(velcli::Escaped(feature) + " cannot hold \"" + Shown(data, feature, value) +
                    "\": it has control characters");
  const std::string max = FirstValue(data, feature, "*MaxLength:");
  if (!max.empty() && wide.size() > static_cast<size_t>(std::max(0, std::atoi(max.c_str()))))
    throw Failure(velcli::Escaped(feature) + " takes at most " + max + " characters");
  Qvpf::IDeviceModelMgr* manager = data.GetDeviceModelMgr();
  if (manager && !wide.empty() && !Qvpf::CCheckStringCode(manager, feature).CheckText(wide.c_str(), false))
    throw Failure(velcli::Escaped(feature) + " cannot hold \"" + Shown(data, feature, value) +
                  "\": it has characters the device does not accept there");
}

// A typed number: a whole number within "*MinValue:" and "*MaxValue:".
void CheckNumberValue(Qvpf::CDataMgr& data, const std::string& feature, const std::string& value) {
  long long number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (error != std::errc() || end != value.data() + value.size())
    throw Failure(velcli::Escaped(feature) + " takes a whole number, not \"" + velcli::Escaped(value) + "\"");
  const auto min = Bound(data, feature, "*MinValue:"), max = Bound(data, feature, "*MaxValue:");
  if ((min && number < *min) || (max && number > *max))
    throw Failure(velcli::Escaped(feature) + " takes a number from " + (min ? std::to_string(*min) : "any") +
                  " to " + (max ? std::to_string(*max) : "any") + ", not " + value);
}

}  // namespace

void CheckNames(Qvpf::CDataMgr& data, const Changes& pairs) {
  std::vector<std::string> features;
  data.EnumFeatures(&features);
  for (const auto& [feature, option] : pairs) {
    if (std::find(features.begin(), features.end(), feature) == features.end())
      throw Failure("no feature " + velcli::Escaped(feature));
    switch (data.GetInputType(feature)) {
      case kTextInput:
        CheckTextValue(data, feature, option);
        continue;
      case kNumberInput:
        CheckNumberValue(data, feature, option);
        continue;
      default:
        break;
    }
    std::vector<std::string> options;
    data.EnumOptions(feature, &options, 0);
    if (std::find(options.begin(), options.end(), option) == options.end())
      throw Failure(velcli::Escaped(feature) + " has no option " + velcli::Escaped(option));
  }
}

std::map<std::string, std::string> CurrentOptions(Qvpf::CDataMgr& data) {
  std::map<std::string, std::string> options;
  std::vector<std::string> features;
  data.EnumFeatures(&features);
  for (const auto& feature : features) {
    std::string option;
    if (data.GetOption(feature, &option) == S_OK) options[feature] = option;
  }
  return options;
}

namespace {

// The special-pages summary, a binary setting shown as hexadecimal text of
// some 16,000 digits, read as its entries: "front-cover, insert 3 (1 sheet),
// exception 5-9". Null when the text is not a summary the parser reads.
std::optional<std::string> DescribedSummary(const std::string& hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::vector<BYTE> bytes(hex.size() / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char* at = hex.data() + 2 * i;
    if (std::from_chars(at, at + 2, bytes[i], 16).ptr != at + 2) return std::nullopt;
  }
  Qvpf::SummaryEntryList list;
  const DWORD count = Qvpf::ParseSpecialPagesSummary(&list, bytes.data(), static_cast<DWORD>(bytes.size()));
  if (count == 0) {
    // An empty list parses to nothing as a damaged one does: told apart by
    // its end mark right after the header.
    if (bytes.size() > 4 && bytes[4] == Qvpf::kSummaryEnd) return "no special pages";
    return std::nullopt;
  }
  std::string text;
  for (const Qvpf::SummaryEntry* e = list.Next(); e && e->type != Qvpf::kSummaryEnd; e = list.Next()) {
    if (!text.empty()) text += ", ";
    switch (e->type) {
      case Qvpf::kSummaryFrontCover: text += "front-cover"; break;
      case Qvpf::kSummaryBackCover: text += "back-cover"; break;
      case Qvpf::kSummaryInsert:
        text += "insert " + (e->page == 0 ? std::string("before the first page") : std::to_string(e->page)) + " (" +
                std::to_string(e->quantity) + (e->quantity == 1 ? " sheet)" : " sheets)");
        break;
      default: text += "exception " + std::to_string(e->fromPage) + "-" + std::to_string(e->toPage);
    }
  }
  return text;
}

}  // namespace

std::string Shown(Qvpf::CDataMgr& data, const std::string& feature, const std::string& value) {
  if (!value.empty() && FirstValue(data, feature, "*Security:") == "Encrypt") return "(set, kept encrypted)";
  if (feature == Qvpf::kSpecialPagesSummaryFeature)
    if (const auto described = DescribedSummary(value)) return *described;
  return velcli::Escaped(value);
}

void PrintDifferences(Qvpf::CDataMgr& data, const std::map<std::string, std::string>& before,
                      const std::map<std::string, std::string>& after) {
  for (const auto& [name, value] : after) {
    auto was = before.find(name);
    if (was == before.end() || was->second != value)
      std::printf("  %s: %s -> %s\n", velcli::Escaped(name).c_str(),
                  was == before.end() ? "(unset)" : Shown(data, name, was->second).c_str(),
                  Shown(data, name, value).c_str());
  }
}

void PrintMessages() {
  for (const auto& box : velwin::msgbox::Records()) {
    std::printf("  message \"%s\" (answered %s):\n", velwin::ToUtf8(box.caption).c_str(),
                box.answer == IDOK || box.answer == IDYES ? "yes" : "no");
    std::string text = velwin::ToUtf8(box.text);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    for (size_t at = 0; at <= text.size();) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(at, end - at);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::printf(line.empty() ? "\n" : "    %s\n", line.c_str());
      at = end + 1;
    }
  }
  velwin::msgbox::ClearRecords();
}

void PutCustomSizeOnThePaper(PrinterSession& session) {
  std::string paper;
  if (session.Manager().GetOption("PaperSize", &paper) == S_OK && paper == "SpecifySize")
    Qvpf::CModifyDevmode(&session.Manager(), session.CoreKind()).RefreshPaperSize();
}

}  // namespace velctl
