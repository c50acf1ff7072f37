// Printer drivers: their files live in the driver folder of the root; the
// database keeps the names relative to it.
#include <system_error>

#include "spooler/spooler_internal.h"
#include "velwin/paths.h"
#include "velwin/sysroot.h"

namespace velwin::spooler {

namespace {

// The one environment served. KnownEnvironment accepts it in any letter case, and AddDriver stores
// this spelling whatever the caller wrote.
constexpr std::u16string_view kEnvironment = u"Windows x64";
// Installers copy files into the staging folder GetPrinterDriverDirectory
// names; installed drivers live in its version subfolder: "3" for
// user-mode drivers, "2" for the kernel-mode drivers of older systems.
constexpr std::u16string_view kStagingFolder = u"C:\\Windows\\System32\\spool\\drivers\\x64";
constexpr DWORD kUserModeVersion = 3;
constexpr DWORD kKernelModeVersion = 2;

// Version 2 gives the "2" subfolder and anything else "3", so a stray version still lands in a
// real folder.
std::u16string DriverFolder(DWORD version) {
  return std::u16string(kStagingFolder) + (version == kKernelModeVersion ? u"\\2" : u"\\3");
}

// One installed driver. The file fields hold names relative to the folder of its version, and
// InFolder turns them into full paths; an empty string means the item was not given.
struct DriverRow {
  std::u16string name, environment, driver_path, data_file, config_file, help_file, monitor, default_datatype;
  std::vector<std::u16string> dependent_files;
  DWORD version = kUserModeVersion;
};

// Leaving the environment out is the same as naming the one served.
bool KnownEnvironment(const WCHAR* environment) {
  const auto text = WideView(environment);
  return text.empty() || EqualNoCase(text, kEnvironment);
}

// Empty parts are kept: "a\\b" with a doubled separator gives "a", "" and "b", a trailing
// separator adds a last empty part, and empty text gives one empty part. InstallFile counts on
// this to refuse doubled, leading and trailing separators.
std::vector<std::u16string> Split(std::u16string_view text, char16_t separator) {
  std::vector<std::u16string> parts;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find(separator, start), text.size());
    parts.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Forms the text that ReadDriver splits again at line feeds. An empty list becomes empty text.
std::string JoinLines(const std::vector<std::u16string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out.push_back('\n');
    out += ToUtf8(items[i]);
  }
  return out;
}

// A single leading backslash does not count as absolute. Such a path takes the relative branch of
// InstallFile, where its empty first component is refused.
bool IsAbsolute(std::u16string_view path) {
  return (path.size() >= 2 && path[1] == u':') || path.starts_with(u"\\\\") || path.starts_with(u"/");
}

// Brings one driver file into the driver folder and gives the name to keep:
// a full path is copied in under its file name; a bare or relative name must
// name a file already in the driver folder (or in the staging folder, from
// where it is copied in). Relative names may not climb out of the folder.
DWORD InstallFile(DWORD version, std::u16string_view given, std::u16string* stored) {
  const std::u16string driverFolder = DriverFolder(version);
  // AddDriver relies on this to refuse a request that leaves out a required file.
  if (given.empty()) return ERROR_INVALID_PARAMETER;
  std::error_code ec;
  if (IsAbsolute(given)) {
    // Either separator may end the folder part: "C:\Install\drv.dll" is kept as "drv.dll". A path
    // that ends in a separator leaves no name and is refused below.
    const size_t cut = given.find_last_of(u"\\/");
    const std::u16string name(given.substr(cut == std::u16string_view::npos ? 0 : cut + 1));
    if (name.empty() || name == u"." || name == u"..") return ERROR_INVALID_PARAMETER;
    const auto source = HostPath(given);
    if (!std::filesystem::is_regular_file(source, ec)) return ERROR_FILE_NOT_FOUND;
    const auto folder = HostPath(driverFolder);
    // The result is not looked at here: if the folder cannot be made, copy_file fails below and
    // reports why.
    std::filesystem::create_directories(folder, ec);
    const auto target = folder / ToUtf8(name);
    // A caller may give the full path of the file already in the driver folder. Copying a file
    // onto itself is an error for copy_file, so that case counts as installed.
    if (!std::filesystem::exists(target, ec) || !std::filesystem::equivalent(source, target, ec)) {
      std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing, ec);
      if (ec) return ErrorFromErrno(ec.value());
    }
    *stored = name;
    return ERROR_SUCCESS;
  }
  std::u16string relative;
  // Both separators are split and the components joined with backslashes, so "a/b\c" is stored as
  // "a\b\c".
  for (auto& part : Split(given, u'\\')) {
    for (auto& component : Split(part, u'/')) {
      // Checked per component before the disk is touched, so a ".." in the middle of a name is
      // caught as well as one at the start.
      if (component.empty() || component == u"." || component == u"..") return ERROR_INVALID_PARAMETER;
      if (!relative.empty()) relative += u'\\';
      relative += component;
    }
  }
  // The version folder is tried first, so an upgrade can name files by bare name that were
  // installed earlier and are no longer staged.
  const auto installed = HostPath(driverFolder + u"\\" + relative);
  if (std::filesystem::is_regular_file(installed, ec)) {
    *stored = relative;
    return ERROR_SUCCESS;
  }
  // The staging folder has no version level: x64\drv.dll is copied to x64\3\drv.dll or
  // x64\2\drv.dll.
  const auto staged = HostPath(std::u16string(kStagingFolder) + u"\\" + relative);
  if (!std::filesystem::is_regular_file(staged, ec)) return ERROR_FILE_NOT_FOUND;
  // The name may hold subfolders, as in "sub\a.dll", so the parent of the file is created and not
  // just the version folder.
  std::filesystem::create_directories(installed.parent_path(), ec);
  std::filesystem::copy_file(staged, installed, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) return ErrorFromErrno(ec.value());
  *stored = relative;
  return ERROR_SUCCESS;
}

// Reads by position, so this must change together with kDriverColumns: texts in columns 0 to 7,
// dependent files in 8, version in 9.
DriverRow ReadDriver(const store::Statement& q) {
  DriverRow row;
  std::u16string* texts[] = {&row.name,      &row.environment, &row.driver_path, &row.data_file,
                             &row.config_file, &row.help_file, &row.monitor,     &row.default_datatype};
  for (int i = 0; i < 8; ++i) *texts[i] = ToUtf16(q.Text(i));
  const auto files = ToUtf16(q.Text(8));
  // Split would turn empty text into one empty name, which would show up as a dependent file.
  if (!files.empty()) row.dependent_files = Split(files, u'\n');
  row.version = q.Int(9) == kKernelModeVersion ? kKernelModeVersion : kUserModeVersion;
  return row;
}

// Ends in a space so that callers can append their WHERE or ORDER BY clause.
const char kDriverColumns[] =
    "SELECT name, environment, driver_path, data_file, config_file, help_file, monitor, default_datatype, "
    "dependent_files, version FROM spl_drivers ";

// Finds the driver by its folded name, so letter case does not matter. The caller reports a
// missing one.
std::optional<DriverRow> LoadDriver(std::u16string_view name) {
  store::Statement q(Database(), (std::string(kDriverColumns) + "WHERE name_fold = ?").c_str());
  q.Bind(1, Fold(name));
  if (!q.Step()) return std::nullopt;
  return ReadDriver(q);
}

// An empty name must stay empty. With the folder put before it, a driver without a help file would
// report the folder itself as one.
std::u16string InFolder(const DriverRow& row, std::u16string_view file) {
  return file.empty() ? std::u16string() : DriverFolder(row.version) + u"\\" + std::u16string(file);
}

// Size of the fixed structure of one driver, without its strings. Zero marks a level that is not
// served, which callers turn into ERROR_INVALID_LEVEL.
size_t DriverInfoSize(DWORD level) {
  switch (level) {
    case 1: return sizeof(DRIVER_INFO_1W);
    case 2: return sizeof(DRIVER_INFO_2W);
    case 3: return sizeof(DRIVER_INFO_3W);
    default: return 0;
  }
}

// Writes one structure at the given place and puts its strings through the packer, so several
// drivers can share one buffer.
void FillDriver(DWORD level, const DriverRow& row, Packer& packer, BYTE* at) {
  if (level == 1) {
    reinterpret_cast<DRIVER_INFO_1W*>(at)->pName = packer.String(row.name);
    return;
  }
  // Level 2 is the head of level 3.
  auto* info = reinterpret_cast<DRIVER_INFO_3W*>(at);
  info->cVersion = row.version;
  info->pName = packer.String(row.name);
  info->pEnvironment = packer.String(row.environment);
  info->pDriverPath = packer.String(InFolder(row, row.driver_path));
  info->pDataFile = packer.String(InFolder(row, row.data_file));
  info->pConfigFile = packer.String(InFolder(row, row.config_file));
  // Must return here: for level 2 just the size of DRIVER_INFO_2W was set aside, and the fields
  // below lie beyond it.
  if (level == 2) return;
  info->pHelpFile = packer.OptString(InFolder(row, row.help_file));
  std::vector<std::u16string> files;
  for (const auto& file : row.dependent_files) files.push_back(InFolder(row, file));
  info->pDependentFiles = packer.MultiString(files);
  info->pMonitorName = packer.OptString(row.monitor);
  info->pDefaultDataType = packer.OptString(row.default_datatype);
}

// Rights are checked before the content of the request, and the database row is written last, so a
// file that cannot be installed leaves the existing record as it was.
BOOL AddDriver(LPWSTR pName, DWORD Level, LPBYTE pDriverInfo) {
  if (!IsLocalServer(pName)) return Fail(ERROR_INVALID_NAME, FALSE);
  if (Level != 2 && Level != 3) return Fail(ERROR_INVALID_LEVEL, FALSE);
  if (!pDriverInfo) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (!UserIsAdmin()) return Fail(ERROR_ACCESS_DENIED, FALSE);
  // A level 2 request is read through the larger structure because the two begin alike. The fields
  // past that common head may be read at level 3 only.
  const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(pDriverInfo);
  if (!KnownEnvironment(info->pEnvironment)) return Fail(ERROR_INVALID_ENVIRONMENT, FALSE);
  DriverRow row;
  row.name = WideView(info->pName);
  // Checked before any file is copied.
  if (row.name.empty() || row.name.find_first_of(u"\\,") != std::u16string::npos)
    return Fail(ERROR_INVALID_PARAMETER, FALSE);
  row.environment = kEnvironment;
  // Version 2 asks for a kernel-mode driver of older systems; any other
  // value installs the user-mode driver every caller here gets.
  row.version = info->cVersion == kKernelModeVersion ? kKernelModeVersion : kUserModeVersion;
  struct Required {
    const WCHAR* given;
    std::u16string* stored;
  } required[] = {{info->pDriverPath, &row.driver_path},
                  {info->pDataFile, &row.data_file},
                  {info->pConfigFile, &row.config_file}};
  // The three files are required at both levels, and the first that fails ends the call with its
  // error.
  for (auto& file : required)
    if (DWORD error = InstallFile(row.version, WideView(file.given), file.stored)) return Fail(error, FALSE);
  // At level 2 these fields stay empty and are stored so. Adding a known driver again at level 2
  // therefore clears its help file, dependent files, monitor and default data type.
  if (Level == 3) {
    if (info->pHelpFile && *info->pHelpFile)
      if (DWORD error = InstallFile(row.version, WideView(info->pHelpFile), &row.help_file)) return Fail(error, FALSE);
    // The list is a run of zero-terminated names closed by an empty one. For "data.dxd\0\0" the
    // first step moves 8 + 1 units, to the second zero, and the loop ends.
    for (const WCHAR* p = info->pDependentFiles; p && *p; p += WideLength(p) + 1) {
      std::u16string stored;
      if (DWORD error = InstallFile(row.version, WideView(p), &stored)) return Fail(error, FALSE);
      row.dependent_files.push_back(std::move(stored));
    }
    row.monitor = WideView(info->pMonitorName);
    row.default_datatype = WideView(info->pDefaultDataType);
  }
  // Adding a driver of a known name replaces (upgrades) it.
  store::Statement put(Database(),
                       "INSERT INTO spl_drivers(name, name_fold, environment, version, driver_path, data_file, "
                       "config_file, help_file, dependent_files, monitor, default_datatype) "
                       "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(name_fold) DO UPDATE SET "
                       "name = excluded.name, version = excluded.version, driver_path = excluded.driver_path, data_file = excluded.data_file, "
                       "config_file = excluded.config_file, help_file = excluded.help_file, "
                       "dependent_files = excluded.dependent_files, monitor = excluded.monitor, "
                       "default_datatype = excluded.default_datatype");
  // The numbers follow the column list of the INSERT. The folded name is the conflict key, so
  // adding "COPIED" replaces "Copied" and takes over the new spelling.
  put.Bind(1, ToUtf8(row.name)).Bind(2, Fold(row.name)).Bind(3, ToUtf8(row.environment));
  put.Bind(4, static_cast<int64_t>(row.version));
  put.Bind(5, ToUtf8(row.driver_path)).Bind(6, ToUtf8(row.data_file)).Bind(7, ToUtf8(row.config_file));
  put.Bind(8, ToUtf8(row.help_file)).Bind(9, JoinLines(row.dependent_files));
  put.Bind(10, ToUtf8(row.monitor)).Bind(11, ToUtf8(row.default_datatype)).Run();
  return TRUE;
}

}  // namespace

}  // namespace velwin::spooler

using namespace velwin;
using namespace velwin::spooler;

BOOL WINAPI AddPrinterDriverW(LPWSTR pName, DWORD Level, LPBYTE pDriverInfo) {
  return Guarded(FALSE, [&] { return AddDriver(pName, Level, pDriverInfo); });
}

BOOL WINAPI AddPrinterDriverExW(LPWSTR pName, DWORD Level, LPBYTE pDriverInfo, DWORD /*dwFileCopyFlags*/) {
  // The files are always copied in; there is no older version to keep.
  return Guarded(FALSE, [&] { return AddDriver(pName, Level, pDriverInfo); });
}

// Removes the driver's record; its files stay in the driver folder.
BOOL WINAPI DeletePrinterDriverW(LPWSTR pName, LPWSTR pEnvironment, LPWSTR pDriverName) {
  if (!IsLocalServer(pName)) return Fail(ERROR_INVALID_NAME, FALSE);
  if (!KnownEnvironment(pEnvironment)) return Fail(ERROR_INVALID_ENVIRONMENT, FALSE);
  if (!pDriverName || !*pDriverName) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (!UserIsAdmin()) return Fail(ERROR_ACCESS_DENIED, FALSE);
  return Guarded(FALSE, [&]() -> BOOL {
    auto& db = Database();
    // Covers both the search for users and the deletion. The failing returns leave before the
    // commit.
    store::Transaction tx(db);
    const auto folded = Fold(WideView(pDriverName));
    // Printers name their driver as given; compare folded to be exact.
    store::Statement users(db, "SELECT driver FROM spl_printers");
    while (users.Step())
      if (Fold(ToUtf16(users.Text(0))) == folded) return Fail(ERROR_PRINTER_DRIVER_IN_USE, FALSE);
    store::Statement erase(db, "DELETE FROM spl_drivers WHERE name_fold = ?");
    erase.Bind(1, folded).Run();
    // No row deleted means no driver had that name. This must be asked before another statement
    // changes the count.
    if (db.Changes() == 0) return Fail(ERROR_UNKNOWN_PRINTER_DRIVER, FALSE);
    tx.Commit();
    return TRUE;
  });
}

BOOL WINAPI GetPrinterDriverW(HANDLE hPrinter, LPWSTR pEnvironment, DWORD Level, LPBYTE pDriverInfo, DWORD cbBuf,
                              LPDWORD pcbNeeded) {
  auto handle = FindPrinterHandle(hPrinter);
  if (!handle) return FALSE;
  if (handle->server) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (!pcbNeeded) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (!KnownEnvironment(pEnvironment)) return Fail(ERROR_INVALID_ENVIRONMENT, FALSE);
  const size_t fixed = DriverInfoSize(Level);
  if (!fixed) return Fail(ERROR_INVALID_LEVEL, FALSE);
  return Guarded(FALSE, [&]() -> BOOL {
    // A server's printer is driven by this machine's copy of its driver,
    // installed when the connection was made.
    store::Statement q(HandleDatabase(*handle), "SELECT driver FROM spl_printers WHERE id = ?");
    q.Bind(1, handle->printer_id);
    if (!q.Step()) return Fail(ERROR_PRINTER_DELETED, FALSE);
    const std::u16string driver = ToUtf16(q.Text(0));
    // The name was converted into a string of its own above, so the row is no longer needed.
    q.Reset();
    auto row = LoadDriver(driver);
    if (!row) return Fail(ERROR_UNKNOWN_PRINTER_DRIVER, FALSE);
    return PackResult(fixed, pDriverInfo, cbBuf, pcbNeeded,
                      [&](Packer& packer, BYTE* at) { FillDriver(Level, *row, packer, at); });
  });
}

BOOL WINAPI EnumPrinterDriversW(LPWSTR pName, LPWSTR pEnvironment, DWORD Level, LPBYTE pDriverInfo, DWORD cbBuf,
                                LPDWORD pcbNeeded, LPDWORD pcReturned) {
  if (!pcbNeeded || !pcReturned) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  *pcReturned = 0;
  if (!IsLocalServer(pName)) return Fail(ERROR_INVALID_NAME, FALSE);
  if (!KnownEnvironment(pEnvironment)) return Fail(ERROR_INVALID_ENVIRONMENT, FALSE);
  const size_t fixed = DriverInfoSize(Level);
  if (!fixed) return Fail(ERROR_INVALID_LEVEL, FALSE);
  return Guarded(FALSE, [&]() -> BOOL {
    // All rows are read before packing because the fixed part needs their number: three drivers
    // take three structures, followed by the strings.
    std::vector<DriverRow> rows;
    store::Statement q(Database(), (std::string(kDriverColumns) + "ORDER BY name_fold").c_str());
    while (q.Step()) rows.push_back(ReadDriver(q));
    const BOOL ok = PackResult(fixed * rows.size(), pDriverInfo, cbBuf, pcbNeeded, [&](Packer& packer, BYTE* at) {
      // The structures stand back to back, as callers index them like an array, while the one
      // packer places the strings of all of them.
      for (size_t i = 0; i < rows.size(); ++i) FillDriver(Level, rows[i], packer, at + i * fixed);
    });
    // A call that fails, as with a buffer too small, leaves the count at the zero set above.
    if (ok) *pcReturned = static_cast<DWORD>(rows.size());
    return ok;
  });
}

BOOL WINAPI GetPrinterDriverDirectoryW(LPWSTR pName, LPWSTR pEnvironment, DWORD Level, LPBYTE pDriverDirectory,
                                       DWORD cbBuf, LPDWORD pcbNeeded) {
  if (!pcbNeeded) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (!IsLocalServer(pName)) return Fail(ERROR_INVALID_NAME, FALSE);
  if (!KnownEnvironment(pEnvironment)) return Fail(ERROR_INVALID_ENVIRONMENT, FALSE);
  if (Level != 1) return Fail(ERROR_INVALID_LEVEL, FALSE);
  std::error_code ec;
  // Installers copy into this folder right after asking for it, so it is made to exist. The path
  // is returned even if that fails.
  std::filesystem::create_directories(HostPath(kStagingFolder), ec);
  // There is no structure here, hence a fixed size of 0: the buffer holds just the string.
  return PackResult(0, pDriverDirectory, cbBuf, pcbNeeded,
                    [&](Packer& packer, BYTE*) { packer.String(kStagingFolder); });
}
