/*
 * Answers paper questions by turning the option chosen for a paper feature into numbers taken from
 * that option's attributes. The ID methods fetch the current option name, settle the special names
 * themselves and leave the rest to PaperIdOf. The size search walks the paper options and measures
 * them through GetPaperDimension. The margin methods pick a settings prefix, from which
 * ReadMarginEntry gathers four sides into one record.
 */
#include "cw_paper_utility.h"

#include <cstdlib>
#include <vector>

#include "description/text/string_convert.h"

namespace Qvpf {
namespace {

// Takes only text that strtol consumes to its end: "210" gives 210, while "210mm" and an empty
// text fail and leave *out alone.
bool Decimal(const std::string& text, int* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0') return false;
  *out = static_cast<int>(value);
  return true;
}

}  // namespace

bool CCWPaperUtility::FirstAttribute(const std::string& feature, const std::string& option,
                                     const std::string& attribute, std::string* out) {
  std::vector<std::string> values;
  if (!model_ || model_->GetOptionAttribute(feature, option, attribute, &values) != S_OK || values.empty())
    return false;
  *out = values.front();
  return true;
}

// An option without the attribute counts as user-defined (256), but an attribute that does not
// parse gives 0.
WORD CCWPaperUtility::PaperIdOf(const std::string& option) {
  std::string map;
  if (!FirstAttribute("PaperSize", option, "*DdmMap:", &map)) return kPaperIdUserDefined;
  DWORD id = 0;
  return ParseHexOrDecimal(map.c_str(), &id) ? static_cast<WORD>(id) : 0;
}

WORD CCWPaperUtility::GetInputPaperId() {
  std::string option;
  if (!model_ || model_->GetOption("PaperSize", &option) != S_OK) return 0;
  if (option == "SpecifySize") return kPaperIdUserDefined;
  return PaperIdOf(option);
}

WORD CCWPaperUtility::GetOutputPaperId() {
  std::string option;
  if (!model_ || model_->GetOption("OutputPaperSize", &option) != S_OK) return 0;
  if (option == "INITIAL") return kPaperIdInitial;
  if (option == "SpecifySize") return kPaperIdUserDefined;
  return PaperIdOf(option);
}

// Both sides must differ by less than 1000 units, so 999 off still matches and 1000 does not. The
// first match in enumeration order wins, not the closest one.
WORD CCWPaperUtility::GetPaperIdFromSize(int width, int height) {
  std::vector<std::string> options;
  if (!model_ || model_->EnumOptions("PaperSize", &options, 0) != S_OK) return 0;
  for (const auto& option : options) {
    int w = 0, h = 0;
    if (!GetPaperDimension("PaperSize", option, &w, &h)) continue;
    if (std::abs(width - w) >= 1000 || std::abs(height - h) >= 1000) continue;
    std::string map;
    DWORD id = 0;
    // A paper of the right size without an ID of its own does not end the search; a later option
    // may still supply one.
    if (FirstAttribute("PaperSize", option, "*DdmMap:", &map) && ParseHexOrDecimal(map.c_str(), &id) && id != 0 &&
        id != kPaperIdUserDefined)
      return static_cast<WORD>(id);
  }
  return 0;
}

bool CCWPaperUtility::ReadMarginEntry(const std::string& prefix, SHORT paperCode, SHORT paperId,
                                      MarginRecord* record) {
  int values[4] = {};
  const char* sides[] = {"Left", "Right", "Top", "Bottom"};
  for (int i = 0; i < 4; ++i) {
    // One missing side voids the whole record, codes included, so partly filled margins are not
    // handed back.
    if (model_->GetOptionInt(prefix + sides[i], &values[i]) != S_OK) {
      *record = MarginRecord{};
      return false;
    }
  }
  *record = MarginRecord{paperCode, paperId, static_cast<SHORT>(values[0]), static_cast<SHORT>(values[1]),
                         static_cast<SHORT>(values[2]), static_cast<SHORT>(values[3])};
  return true;
}

bool CCWPaperUtility::GetMarginInfo(SHORT paperCode, SHORT paperId, const std::string& option,
                                    MarginRecord* record) {
  std::string perPaper;
  if (model_->GetOption("SpecifyMarginsPaperSize", &perPaper) == S_OK && perPaper == "On") {
    // The first entry naming this paper decides: if its margins cannot be read the call fails and
    // does not fall back to the general ones.
    for (int n = 1; n <= 6; ++n) {
      const std::string prefix = "MarginsEntry" + std::to_string(n) + "_";
      std::string paper;
      if (model_->GetOption(prefix + "PaperSize", &paper) == S_OK && paper != "NotDefined" && paper == option)
        return ReadMarginEntry(prefix, paperCode, paperId, record);
    }
  }
  // The general margins are recorded under 256, not under the paper ID passed in.
  return ReadMarginEntry("Margins_", paperCode, static_cast<SHORT>(kPaperIdUserDefined), record);
}

bool CCWPaperUtility::GetInputMarginInfo(MarginRecord* record) {
  int code = 0;
  // A missing code is tolerated as 0, whereas a missing paper option fails the call.
  if (model_->GetOptionInt("dmPaperSize", &code) != S_OK) code = 0;
  std::string option;
  if (model_->GetOption("PaperSize", &option) != S_OK) return false;
  return GetMarginInfo(static_cast<SHORT>(code), static_cast<SHORT>(GetInputPaperId()), option, record);
}

std::u16string CCWPaperUtility::GetPaperFormName(const std::string& option) {
  std::string type, name;
  int kind = -1;
  if (!FirstAttribute("PaperSize", option, "FormType", &type) || !Decimal(type, &kind) || (kind != 0 && kind != 1))
    return {};
  if (!FirstAttribute("PaperSize", option, "FormName", &name)) return {};
  return Utf8ToWString(name);
}

bool CCWPaperUtility::GetPaperDimension(const std::string& feature, const std::string& option, int* width,
                                        int* height) {
  std::vector<std::string> values;
  if (!model_ || model_->GetOptionAttribute(feature, option, "PaperDimension", &values) != S_OK ||
      values.size() < 2)
    return false;
  // A width that parses is stored even when the height then fails, so the outputs count only on
  // true.
  return Decimal(values[0], width) && Decimal(values[1], height);
}

bool CCWPaperUtility::GetOutputPaperDimension(const std::string& option, int* width, int* height) {
  return GetPaperDimension("OutputPaperSize", option, width, height) ||
         GetPaperDimension("PaperSize", option, width, height);
}

}  // namespace Qvpf
