/*
 * Makes a stored favourite the current settings and tells whether the settings still match the one
 * last picked. ApplyFavorite first sets the values the customization allows, then runs the
 * resolution's rules and those of opening the sheet, and last shows at most one message. Only an
 * accepted message 59 writes back to the favourite. UpdateFavoriteChanged compares the same
 * feature list, less the skipped features, and leaves its answer in "IsFavoriteChanged". Both read
 * through ApplyStoredValue, so they agree on what the favourite holds.
 */
#include "favorite_apply.h"

#include <algorithm>
#include <iterator>

#include "constraint/message/numbered_more.h"
#include "constraint/rule/cst_info.h"
#include "description/text/string_convert.h"
#include "favorite_command.h"
#include "favorite_data_cache.h"
#include "favorite_import_check.h"
#include "model/datamgr/data_mgr.h"
#include "model/query/option_checks.h"

namespace Qvpf {
namespace {

const char kApplyOpenFeature[] = "DocProp";
const char kApplySelectedName[] = "FavoriteCurrentSelName";
const char kApplyChanged[] = "IsFavoriteChanged";
// The default header-and-footer font's name, which an empty stored font means.
constexpr UINT kDefaultHeaderFooterFont = 20540;

std::u16string ApplyStringModule(IDataMgr* dm) {
  std::u16string strings;
  dm->GetDefaultResourceDlls("String", &strings);
  return strings;
}

// The stored value of a feature as the favourite gives it: a value of its
// own passes the paper and form check first.
std::u16string ApplyStoredValue(CUICmd_Favorite* command, const std::u16string& name, const std::string& feature,
                                bool* isDefault = nullptr) {
  std::u16string value;
  bool fromDefault = false;
  command->ReadValue(name, feature, &value, &fromDefault);
  // The check may rewrite the value, so callers see the corrected text and not the raw stored one.
  // Defaults are passed on unchecked.
  if (!fromDefault) command->ValidateFormEntries(name, feature, &value);
  if (isDefault) *isDefault = fromDefault;
  return value;
}

}  // namespace

bool IsSkippedByChangeCheck(IDataMgr* dm, const std::string& feature) {
  // Settings that follow the job or the printer rather than the favourite.
  static const char* const kSkipped[] = {
      kApplySelectedName,           "OutputBin",          "PJLOutputBin",         "DocPropFileName",
      "SelectedOutputFormCRC", "SelectedFormName",   "SelectedFormType",     "ICMMethod",
      "PrinterPreference",     "MixPageSize_RM",     "ResConversionThreshold", "FontThreshold",
      "DefaultSource",         "SelectedLocalFormWidth", "SelectedLocalFormLength", "Resolution",
      "TTOption",              "ColorMode",          "DeviceCollate"};
  if (std::any_of(std::begin(kSkipped), std::end(kSkipped), [&](const char* s) { return feature == s; })) return true;
  const std::string prefix = "MarginsEntry", suffix = "_SelectedFormName";
  // The exact length leaves room for one character between prefix and suffix, so the index below
  // is in range and must hold a digit from 1 to 6: "MarginsEntry3_SelectedFormName" is skipped,
  // while entry 7 or a two-digit entry is compared.
  if (feature.size() == prefix.size() + 1 + suffix.size() && feature.starts_with(prefix) &&
      feature.ends_with(suffix) && feature[prefix.size()] >= '1' && feature[prefix.size()] <= '6')
    return true;
  std::string pdl;
  return feature == "WarningDisplaying" && dm->GetOption("PDLKind", &pdl) == S_OK && pdl == "PCL";
}

bool UpdateFavoriteChanged(IDataMgr* dm, CUICmd_Favorite* command) {
  // Written first so that every early return leaves "False" behind; the first real difference
  // turns it to "True" and ends the loop.
  dm->SetOption(kApplyChanged, "False");
  std::u16string name;
  if (dm->GetOptionW(kApplySelectedName, &name) != S_OK || name.empty()) return false;
  for (const std::string& feature : command->GetFeatureList()) {
    if (IsSkippedByChangeCheck(dm, feature)) continue;
    const std::u16string current = command->CurrentValue(feature);
    bool isDefault = false;
    const std::u16string stored = ApplyStoredValue(command, name, feature, &isDefault);
    if (current == stored) continue;
    // The current setting may hold the default font's name where the favourite holds nothing, and
    // these count as equal. Any other font is a difference, even when the empty value came from
    // the defaults, because the branch below is then not reached.
    if (feature == "HFFont" && stored.empty()) {
      std::u16string defaultFont;
      dm->LoadString(ApplyStringModule(dm), kDefaultHeaderFooterFont, &defaultFont);
      if (current == defaultFont) continue;
    } else if (isDefault && stored.empty()) {
      // Neither the favourite nor the description gives a value (a count
      // kept by the system, such as the copies): nothing to differ from.
      continue;
    }
    dm->SetOption(kApplyChanged, "True");
    return true;
  }
  return false;
}

FavoriteApplyResult ApplyFavorite(IDataMgr* dm, CUICmd_Favorite* command, const std::u16string& name,
                                  const std::string& feature, HWND owner) {
  FavoriteApplyResult result;
  if (!command->FindStoredName(name)) return result;
  result.applied = true;
  for (const std::string& f : command->GetFeatureList()) {
    const std::u16string value = ApplyStoredValue(command, name, f);
    // A refused value does not stop the loop: the remaining values are still applied, and the
    // refusal is reported once at the end.
    if (CanSelectOptionUnderCustomization(dm, f, WStringToUtf8(value))) {
      if (value != command->CurrentValue(f)) command->ApplyValue(f, value);
    } else {
      result.refused = true;
    }
  }

  // The resolution's own rules first, then those of opening the sheet.
  std::string resolution;
  // These results are set before the opening rules run, so those rules work on the adjusted
  // settings. They are neither listed in the message nor saved to the favourite.
  if (dm->GetOption("DriverResolution", &resolution) == S_OK) {
    CFinalSolutionsInfo first;
    if (dm->ChangeOptionWithLockRules(0, 0, "DriverResolution", resolution, &first))
      for (const auto& record : first.GetSolutions()) dm->SetOption(record->feature, record->option);
  }
  CFinalSolutionsInfo opened;
  // If the rules fail, whatever they had collected is discarded and not applied.
  if (!dm->ChangeOptionWithLockRules(0, 0, kApplyOpenFeature, "OPEN", &opened)) opened.Clear();
  CFavoriteFromReg source(name, dm);
  std::vector<std::string> dropped;
  bool headerFooterTold = false;
  command->CollectHeaderFooterChanges(&source, &opened, &dropped, &headerFooterTold);

  for (const auto& record : opened.GetSolutions()) {
    dm->SetOption(record->feature, record->option);
    if (IsFavoriteChangeTold(dm, record->feature)) result.told.push_back({record->feature, record->option});
  }

  const std::u16string strings = ApplyStringModule(dm);
  // A refusal takes precedence over the other messages. The rules' changes are already in the
  // current settings by now, but the favourite is left as stored.
  if (result.refused) {
    result.message = 112;
    CCstMessage_112(dm, strings, owner).Show();
    return result;
  }
  if (result.told.empty() && !headerFooterTold) return result;
  // A built-in favourite is not rewritten, so message 60 only informs and accepted stays false.
  if (command->ContainsName(name)) {
    result.message = 60;
    CCstMessage_60(dm, strings, owner, feature, name).ShowFor(result.told);
    return result;
  }
  result.message = 59;
  // The answer decides about the stored favourite alone. If "Slides" asks for transparencies with
  // DuplexLongEdge and the rules turn Duplex to None, the current setting is None either way; the
  // favourite gets None on OK and keeps DuplexLongEdge on Cancel.
  result.accepted = CCstMessage_59(dm, strings, owner, feature, name).ShowFor(result.told);
  if (!result.accepted) return result;
  // The favourite is brought in line with what the rules made of it.
  for (const std::string& f : dropped) source.RemoveValue(f);
  // Every change of the opening rules is saved, including those the message did not list.
  // "DocProp" is skipped because it is the trigger that started the rules, and saving comes after
  // the removals so that a value set by the rules survives.
  for (const auto& record : opened.GetSolutions()) {
    if (record->feature == kApplyOpenFeature) continue;
    const std::u16string value = Utf8ToWString(record->option);
    if (record->feature == "PaperSize")
      command->SavePaperSizeValue(name, record->feature, value);
    else
      command->SaveValue(name, record->feature, value);
  }
  return result;
}

}  // namespace Qvpf
