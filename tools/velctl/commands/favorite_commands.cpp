/*
 * Lists, saves, loads, deletes, exports and imports a user's favourites for one printer. Favorite
 * opens a session, loads the printing preferences into it and then opens the favourite store on
 * the session's data, so the store sees the user's current values. Each action then works on that
 * session and store. A FavoriteEntry carries a favourite between the store and an INI file, and
 * StoreEntry is the shared last step of saving and importing. Failures are thrown as exceptions.
 */
#include "commands/favorite_commands.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/files.h"
#include "cli/system_errors.h"
#include "cli/text_fields.h"
#include "favorite_command.h"
#include "favorite_import_check.h"
#include "favorite_ini_file.h"
#include "printer_session.h"
#include "commands/settings_commands.h"
#include "user_changes.h"
#include "velwin/ini.h"
#include "velwin/last_error.h"
#include "velwin/paths.h"
#include "velwin/utf.h"

namespace velctl {

const velcli::Option kFavoriteOptions[2] = {{"--comment", "TEXT"}, {"--as", "NAME"}};

namespace {

using Usage = velcli::UsageError;

// The limit counts UTF-16 units after conversion, so a character that needs a surrogate pair
// counts as two.
std::u16string Name(const std::string& text) {
  const std::u16string name = velwin::ToUtf16(text);
  if (name.empty() || name.size() > 63) throw Failure("a favourite's name has 1 to 63 characters");
  return name;
}

// Collects a favourite from the store for export. Only the features actually stored for it are
// read, and whether a value is a default is not kept.
Qvpf::FavoriteEntry StoredEntry(Qvpf::CUICmd_Favorite& store, const std::u16string& name) {
  Qvpf::FavoriteEntry entry;
  entry.storedName = entry.currentName = name;
  store.GetComment(name, &entry.comment);
  std::vector<std::string> features;
  store.GetStoredFeatures(name, &features);
  for (const auto& feature : features) {
    std::u16string value;
    bool isDefault = false;
    store.ReadValue(name, feature, &value, &isDefault);
    entry.features[feature] = value;
  }
  return entry;
}

// Stores an entry as a new favourite: its comment makes it complete.
void StoreEntry(Qvpf::CUICmd_Favorite& store, const Qvpf::FavoriteEntry& entry) {
  // The order matters: the entry must exist before its comment and values can be stored under its
  // name. The first step that fails ends the work with an exception.
  if (!store.AddEntry(entry.currentName)) throw Failure("the favourite could not be made");
  if (!store.SetComment(entry.currentName, entry.comment)) throw Failure("the favourite's comment was not stored");
  for (const auto& [feature, value] : entry.features)
    if (!store.SaveValue(entry.currentName, feature, value)) throw Failure("the value of " + feature + " was not stored");
}

int List(Qvpf::CUICmd_Favorite& store) {
  std::vector<std::u16string> names;
  store.ReadOrderedNames(&names);
  for (const auto& name : names) {
    // Empty names in the ordered list stand for no favourite and are skipped.
    if (name.empty()) continue;
    std::u16string comment;
    const bool builtIn = store.ContainsName(name);
    // A user's entry that is not complete is left out; built-in ones are listed without that test.
    if (!builtIn && !store.IsCompleteEntry(name)) continue;
    store.GetComment(name, &comment);
    std::printf("%s%s%s%s\n", velcli::Escaped(velwin::ToUtf8(name)).c_str(), builtIn ? " (built in)" : "",
                comment.empty() ? "" : ": ", velcli::Escaped(velwin::ToUtf8(comment)).c_str());
  }
  return 0;
}

int Save(PrinterSession& session, Qvpf::CUICmd_Favorite& store, const std::u16string& name,
         const std::u16string& comment, const Changes& changes) {
  Qvpf::CDataMgr& data = session.Data();
  CheckNames(data, changes);
  // The changes go into the session's data, so the values collected below include them. A refused
  // change throws before any stored favourite is touched. Save does not write the changes to the
  // printing preferences.
  for (const auto& [feature, option] : changes)
    if (!data.ApplyOptionFor(feature, option, &session.Handler(), nullptr))
      throw Failure(feature + "=" + option + " is refused by the printer's constraints");
  if (store.ContainsName(name)) throw Failure("a built-in favourite is not overwritten");
  // Saving under an existing name replaces that favourite: the old entry is deleted first, so none
  // of its values remain beside the new ones.
  if (store.FindStoredName(name) && !store.DeleteEntry(name)) throw Failure("the old favourite could not be replaced");
  Qvpf::FavoriteEntry entry;
  entry.currentName = name;
  entry.comment = comment;
  // Takes the current value of each feature the store handles, not just of the ones named on the
  // command line.
  for (const auto& feature : store.GetFeatureList()) entry.features[feature] = store.CurrentValue(feature);
  StoreEntry(store, entry);
  std::printf("saved favourite %s\n", velwin::ToUtf8(name).c_str());
  return 0;
}

// Applies a stored favourite to the session's data, prints what changed and saves the result as
// the user's preferences.
int Load(PrinterSession& session, Qvpf::CUICmd_Favorite& store, const std::u16string& name) {
  if (!store.FindStoredName(name)) throw Failure("no favourite " + velcli::Escaped(velwin::ToUtf8(name)));
  Qvpf::CDataMgr& data = session.Data();
  // Binary settings are shown by whether they changed, not byte by byte.
  auto current = [&] {
    auto options = CurrentOptions(data);
    for (auto& [feature, value] : options)
      if (store.IsByteArrayFeature(feature)) value = "(" + std::to_string(value.size() / 2) + " bytes, " +
                                                     std::to_string(std::hash<std::string>{}(value) % 100000) + ")";
    return options;
  };
  // Must be taken before the first ApplyValue; the comparison below needs the options as they
  // were.
  const auto before = current();
  // The favourite's values over the defaults of the rest.
  for (const auto& feature : store.GetFeatureList()) {
    std::u16string value;
    bool isDefault = false;
    store.ReadValue(name, feature, &value, &isDefault);
    // A value that cannot be applied is reported and the loop goes on. If it was only a default,
    // and not part of the favourite, nothing is printed.
    if (!store.ApplyValue(feature, value) && !isDefault)
      std::printf("%s=%s: not taken\n", feature.c_str(), Shown(data, feature, velwin::ToUtf8(value)).c_str());
  }
  PrintDifferences(data, before, current());
  // Comes last, so that all values are in the session's data when the preferences are written.
  SaveSettings(session, SaveTarget{"preferences", ""});
  return 0;
}

int Export(PrinterSession& session, Qvpf::CUICmd_Favorite& store, const std::u16string& name,
           const std::string& file) {
  if (!store.FindStoredName(name)) throw Failure("no favourite " + velcli::Escaped(velwin::ToUtf8(name)));
  // The writer replaces its target: only a file (or nothing) is replaced.
  std::error_code ec;
  // symlink_status does not follow links, so a symbolic link is refused even if it leads to a
  // regular file. A path where nothing exists passes.
  const auto status = std::filesystem::symlink_status(file, ec);
  if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    throw Failure(velcli::Escaped(file) + " is not a regular file: a favourite is exported only to a file");
  Qvpf::CFavoriteINIFileInfo ini(velwin::WindowsPath(file), &session.Data());
  if (!ini.WriteFavoriteIniFile(StoredEntry(store, name))) {
    // The error code is fetched before the removal, since file operations may overwrite it.
    const DWORD error = GetLastError();
    std::filesystem::remove(file, ec);  // nothing half-written stays
    throw Failure("cannot write " + velcli::Escaped(file) + ": " + velcli::DescribeError(error));
  }
  std::printf("exported %s to %s\n", velwin::ToUtf8(name).c_str(), file.c_str());
  return 0;
}

// An exported favourite is a few kilobytes: its settings, a comment and a
// font or two in hexadecimal.
constexpr size_t kMaxFavoriteFileBytes = size_t{256} << 10;

int Import(PrinterSession& session, Qvpf::CUICmd_Favorite& store, const std::string& file,
           const std::optional<std::string>& as) {
  // Read once within the limit before the profile calls read it again; a
  // device or a pipe would answer them differently.
  velcli::ReadWholeFile(file, kMaxFavoriteFileBytes);
  if (!std::filesystem::is_regular_file(file)) throw Failure(velcli::Escaped(file) + " is not a regular file");
  Qvpf::CFavoriteINIFileInfo ini(velwin::WindowsPath(file), &session.Data());
  WCHAR model[2] = {};
  // Only the presence of a value matters, so two characters of buffer are enough: one for text and
  // one for the terminator. The call returns 0 if the key is missing or empty.
  if (GetPrivateProfileStringW(u"Header", u"Model Name", u"", model, 2, velwin::WindowsPath(file).c_str()) == 0)
    throw Failure(velcli::Escaped(file) + " is not an exported favourite (it has no [Header] with a Model Name)");
  if (!ini.IsCompatible()) throw Failure("the file holds a favourite of another printer model or customization");
  Qvpf::FavoriteEntry entry;
  if (!ini.ReadFavoriteIniFile(&entry)) throw Failure("the file holds no favourite");
  // The name from --as replaces the file's own name before the checks for an empty and an already
  // used name, so it can resolve both.
  if (as) entry.currentName = Name(*as);
  if (entry.currentName.empty()) throw Failure("the file's favourite has no name; give one with --as");
  // Unlike saving, importing never replaces a favourite of the same name, be it the user's or a
  // built-in one.
  if (store.FindStoredName(entry.currentName) || store.ContainsName(entry.currentName))
    throw Failure("a favourite " + velcli::Escaped(velwin::ToUtf8(entry.currentName)) +
                  " exists; give another name with --as");
  std::vector<std::string> why;
  // The two lists run in parallel: why[i] is the reason for dropped[i].
  const std::vector<std::string> dropped = ini.CheckImportedValues(&entry, &why);
  for (size_t i = 0; i < dropped.size(); ++i)
    std::printf("%s: not taken (%s)\n", velcli::Escaped(dropped[i]).c_str(), why[i].c_str());
  // Runs on the entry as the value check left it. A refusal by the customization is only reported;
  // the entry is stored in either case.
  const Qvpf::FavoriteImportCheck check = Qvpf::CheckImportedFavorite(&session.Data(), &entry);
  if (!check.allowed) {
    std::printf("the printer's customization does not allow some of its values; taken unchanged\n");
  } else {
    for (const auto& change : check.changes)
      std::printf("%s: changed to %s (the printer's rules)\n", change.feature.c_str(), change.option.c_str());
  }
  StoreEntry(store, entry);
  std::printf("imported favourite %s\n", velwin::ToUtf8(entry.currentName).c_str());
  return 0;
}

}  // namespace

int Favorite(const velcli::Invocation& in) {
  const std::string& action = in.Arg(1);
  // Needs at least two words on the command line, the printer and the action; what follows them
  // belongs to the action.
  const std::vector<std::string> rest(in.Args().begin() + 2, in.Args().end());
  PrinterSession session(in.Arg(0));
  OpenPreferences(session);
  Qvpf::CUICmd_Favorite store(&session.Data());
  if (!store.IsOpen()) throw Failure("the printer keeps no favourites (it has no identity)");
  // Checks the number of words after the action; the text names what the action expects and ends
  // up in the usage error.
  auto need = [&](size_t min, size_t max, const char* what) {
    if (rest.size() < min || rest.size() > max) throw Usage(std::string("favorite ") + action + " takes " + what);
  };
  if (action == "list") {
    need(0, 0, "no more words");
    return List(store);
  }
  if (action == "save") {
    if (rest.empty()) throw Usage("favorite save takes NAME [FEATURE=OPTION...]");
    return Save(session, store, Name(rest[0]), velwin::ToUtf16(in.Value("--comment").value_or("")),
                ParseChanges({rest.begin() + 1, rest.end()}));
  }
  if (action == "load") {
    need(1, 1, "NAME");
    return Load(session, store, Name(rest[0]));
  }
  if (action == "delete") {
    need(1, 1, "NAME");
    const std::u16string name = Name(rest[0]);
    // Built-in names are tested first, so that they get their own message and DeleteEntry is not
    // called for them.
    if (store.ContainsName(name)) throw Failure("a built-in favourite cannot be deleted");
    if (!store.DeleteEntry(name)) throw Failure("no favourite " + velcli::Escaped(rest[0]));
    std::printf("deleted favourite %s\n", rest[0].c_str());
    return 0;
  }
  if (action == "export") {
    need(2, 2, "NAME FILE");
    return Export(session, store, Name(rest[0]), rest[1]);
  }
  if (action == "import") {
    need(1, 1, "FILE");
    return Import(session, store, rest[0], in.Value("--as"));
  }
  throw Usage("favorite takes list, save, load, delete, export or import, not " + action);
}

}  // namespace velctl
