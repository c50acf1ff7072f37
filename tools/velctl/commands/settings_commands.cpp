/*
 * Saves a run's settings by operation kind and reports which changed features were kept. The words
 * of --save become a target, the target picks the kind, the manager writes the stores, and the
 * save code of each kind and store decides what counts as kept. The store index ties this
 * together: it selects the store, its save code and its printed name. A command that works on the
 * printing preferences calls OpenPreferences before it reads or changes values, because that loads
 * the settings for this kind.
 */
#include "commands/settings_commands.h"

#include <cstdio>
#include <map>
#include <stdexcept>

#include "cli/command_line.h"
#include "description/text/string_convert.h"
#include "model/devicemodel/device_model_plugin.h"
#include "storage/preservation/preservation.h"
#include "storage/settings/operation_kind.h"
#include "storage/settings/printer_driver_settings.h"
#include "storage/userreg/favorite_reg_info.h"
#include "storage/userreg/printer_user_keys.h"
#include "velwin/sysroot.h"
#include "velwin/utf.h"

namespace velctl {
namespace {

// Indexed by store number, so the order must follow the stores' and each index below kStoreCount
// needs an entry.
const char* const kStoreNames[] = {"devmode",          "printer data",     "user document",
                                   "user printer",     "user print-time",  "outside the devmode",
                                   "memory",           "device options",   "device communication"};

// Null when the container's first model is not a plug-in model. The callers differ on that:
// OpenPreferences does nothing, Stores throws, and SaveSettings goes on as if no feature had a
// store.
Qvpf::CPrinterDriverSettings* SettingsOf(PrinterSession& session) {
  auto* model = dynamic_cast<Qvpf::CDeviceModel_PlugIn*>(session.Manager().Container().GetModel(0));
  return model ? model->Settings() : nullptr;
}

}  // namespace

SaveTarget SaveTargetOf(const std::vector<std::string>& values) {
  SaveTarget target;
  if (values.empty()) return target;
  target.what = values[0];
  // "favorite" without a name fails this test and then meets the error below, as it is neither of
  // the other two words.
  if (target.what == "favorite" && values.size() == 2) {
    target.name = values[1];
  } else if (target.what != "preferences" && target.what != "device") {
    throw velcli::UsageError("--save takes preferences, device or favorite NAME, not " + target.what);
  }
  return target;
}

std::vector<std::string> SaveSettings(PrinterSession& session, const SaveTarget& target,
                                      const std::vector<std::string>& changed) {
  // Without a target nothing counts as lost either, so a caller that tests the answer for
  // emptiness reports success.
  if (target.what.empty()) return {};
  Qvpf::CDeviceModelMgr& manager = session.Manager();
  DWORD kind = Qvpf::kOpPreferences;
  if (target.what == "device") {
    kind = Qvpf::kOpDeviceSheet;
  } else if (target.what == "favorite") {
    kind = Qvpf::kOpFavorite;
    const std::u16string name = velwin::ToUtf16(target.name);
    if (!Qvpf::IsListableFavoriteName(name)) throw Failure("a favourite's name has 1 to 63 characters");
    // The manager's save takes only a printer and a kind, so the favourite's name has to be set as
    // an option before it.
    if (manager.SetOption("SettingName", target.name) != S_OK)
      throw Failure("the printer's model keeps no favourites");
  }
  if (manager.SaveSettings(session.Printer(), kind) != S_OK) {
    // Lack of rights is given as the reason only for the device sheet and a user who is no
    // administrator; other failures get the general message.
    if (kind == Qvpf::kOpDeviceSheet && !velwin::EmulatedUserIsAdmin())
      throw Failure("the printer's device settings were not saved: that needs an administrator");
    throw Failure("the settings were not saved: a store could not be written");
  }
  // The printing preferences are the user's default DEVMODE.
  if (kind == Qvpf::kOpPreferences && !session.Devmode().Save(session.Printer()))
    throw Failure("the user's default settings of the printer could not be saved");
  std::printf("saved (%s%s%s)\n", target.what.c_str(), target.name.empty() ? "" : " ", target.name.c_str());

  // Each changed feature is kept only when the kind saves its store; a
  // feature of no store lives in the DEVMODE's core part.
  std::map<std::string, DWORD> storeOf;
  if (Qvpf::CPrinterDriverSettings* settings = SettingsOf(session)) {
    // emplace keeps the first entry, so a keyword present in stores 2 and 4 is reported under
    // store 2.
    for (DWORD index = 0; index < Qvpf::CPrinterDriverSettings::kStoreCount; ++index)
      for (const auto& entry : settings->Store(index)->Features()) storeOf.emplace(entry.first, index);
  }
  std::vector<std::string> lost;
  for (const std::string& feature : changed) {
    const auto found = storeOf.find(feature);
    const DWORD index = found == storeOf.end() ? 0 : found->second;
    const DWORD code = Qvpf::CPrinterDriverSettings::SaveCode(kind, index);
    // Tested before the code: a preferences save has already written the whole DEVMODE as the
    // user's default, so store 0 is kept whatever its code says.
    if (index == 0 && kind == Qvpf::kOpPreferences) {
      std::printf("  %s: kept (the user's default devmode)\n", feature.c_str());
    } else if (code == Qvpf::kAccessNone) {
      std::printf("  %s: not kept (a %s save leaves it in %s)\n", feature.c_str(), target.what.c_str(),
                  index == 0 ? "this run's devmode" : "memory");
      lost.push_back(feature);
    } else {
      std::printf("  %s: kept (%s)\n", feature.c_str(),
                  Qvpf::CPrinterDriverSettings::DescribeCode(index, code));
    }
  }
  // Query turns a list that is not empty into exit code 3.
  return lost;
}

void OpenPreferences(PrinterSession& session) {
  Qvpf::CPrinterDriverSettings* settings = SettingsOf(session);
  if (!settings) return;
  // As the preferences sheet's OK marks its DEVMODE: saved as the user's
  // default, every job made from it reads the user's own non-devmode values
  // (the special pages) as this session does. A model without the setting
  // keeps the mark for this session only.
  session.Data().SetOption("PrinterPreference", "True");
  // SetOption's result is ignored above; this direct write puts the mark into store 5 even when
  // the model has no such setting.
  settings->Store(5)->SetNamedValue(u"PrinterPreference", u"True");
  session.Manager().LoadSettings(session.Printer(), Qvpf::kOpPreferences, false, false);
}

int Stores(const std::string& printer) {
  PrinterSession session(printer);
  Qvpf::CPrinterDriverSettings* settings = SettingsOf(session);
  if (!settings) throw Failure("the printer's settings cannot be read");
  for (DWORD index = 0; index < Qvpf::CPrinterDriverSettings::kStoreCount; ++index) {
    Qvpf::CPreservation* store = settings->Store(index);
    const DWORD code = Qvpf::CPrinterDriverSettings::SaveCode(Qvpf::kOpPreferences, index);
    const DWORD device = Qvpf::CPrinterDriverSettings::SaveCode(Qvpf::kOpDeviceSheet, index);
    std::printf("store %u, %s: saved by preferences to %s, by device settings to %s\n", index, kStoreNames[index],
                Qvpf::CPrinterDriverSettings::DescribeCode(index, code),
                Qvpf::CPrinterDriverSettings::DescribeCode(index, device));
    for (const auto& [keyword, feature] : store->Features()) {
      const char* text = nullptr;
      const bool read = settings->GetValue(nullptr, 0, keyword.c_str(), &text) == S_OK;
      std::string shown = read && text ? text : "(unreadable)";
      // The value of an encrypted feature is not printed, only that there is one. An empty value
      // stays as it is, which shows that nothing is set.
      if (feature->IsEncrypted() && read && text && *text) shown = "(set, kept encrypted)";
      static const char* const kStates[] = {"default", "stored", "changed", "not read"};
      // States 0 to 3 have a word; a higher number prints "?" instead of indexing past the table.
      const DWORD state = settings->GetFeatureState(index, keyword.c_str());
      std::printf("  %s = %s  [%s]\n", keyword.c_str(), shown.c_str(), state < 4 ? kStates[state] : "?");
    }
  }
  Qvpf::CFavoriteRegInfo favorites(session.Printer());
  std::printf("favourites:");
  for (DWORD i = 0; i < favorites.GetCount(); ++i) std::printf(" %s", velwin::ToUtf8(favorites.GetName(i)).c_str());
  std::printf("\n");
  return 0;
}

}  // namespace velctl
