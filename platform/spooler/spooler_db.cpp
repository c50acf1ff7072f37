// The spooler's tables in the machine database and the state shared by its
// entry points.
#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "spooler/spooler_internal.h"
#include "velwin/paths.h"
#include "velwin/sysroot.h"

namespace velwin::spooler {

namespace {

// Names are stored as given and once more folded, so that lookups ignore
// case as the Windows spooler does. Printer data is kept in the registry;
// the tables it had here before are dropped.
const char kSchema[] = R"sql(
CREATE TABLE IF NOT EXISTS spl_drivers (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  name_fold TEXT NOT NULL UNIQUE,
  environment TEXT NOT NULL,
  version INTEGER NOT NULL,
  driver_path TEXT NOT NULL,
  data_file TEXT NOT NULL,
  config_file TEXT NOT NULL,
  help_file TEXT NOT NULL,
  dependent_files TEXT NOT NULL,
  monitor TEXT NOT NULL,
  default_datatype TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS spl_printers (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  name_fold TEXT NOT NULL UNIQUE,
  driver TEXT NOT NULL,
  port TEXT NOT NULL,
  share TEXT NOT NULL,
  comment TEXT NOT NULL,
  location TEXT NOT NULL,
  sep_file TEXT NOT NULL,
  print_processor TEXT NOT NULL,
  datatype TEXT NOT NULL,
  parameters TEXT NOT NULL,
  attributes INTEGER NOT NULL,
  priority INTEGER NOT NULL,
  default_priority INTEGER NOT NULL,
  start_time INTEGER NOT NULL,
  until_time INTEGER NOT NULL,
  status INTEGER NOT NULL,
  devmode BLOB);
CREATE TABLE IF NOT EXISTS spl_user_devmodes (
  printer_id INTEGER NOT NULL REFERENCES spl_printers(id) ON DELETE CASCADE,
  user_fold TEXT NOT NULL,
  devmode BLOB NOT NULL,
  PRIMARY KEY (printer_id, user_fold));
DROP TABLE IF EXISTS spl_keys;
DROP TABLE IF EXISTS spl_values;
CREATE TABLE IF NOT EXISTS spl_jobs (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  printer_id INTEGER NOT NULL REFERENCES spl_printers(id) ON DELETE CASCADE,
  document TEXT NOT NULL,
  user TEXT NOT NULL,
  machine TEXT NOT NULL,
  datatype TEXT NOT NULL,
  status_text TEXT NOT NULL,
  status INTEGER NOT NULL,
  priority INTEGER NOT NULL,
  pages INTEGER NOT NULL,
  size INTEGER NOT NULL,
  submitted INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS spl_connections (
  user_fold TEXT NOT NULL,
  server TEXT NOT NULL,
  server_fold TEXT NOT NULL,
  printer TEXT NOT NULL,
  printer_fold TEXT NOT NULL,
  PRIMARY KEY (user_fold, server_fold, printer_fold));
CREATE TABLE IF NOT EXISTS spl_forms (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL,
  name_fold TEXT NOT NULL UNIQUE,
  flags INTEGER NOT NULL,
  printer_id INTEGER REFERENCES spl_printers(id) ON DELETE CASCADE,
  cx INTEGER NOT NULL, cy INTEGER NOT NULL,
  area_left INTEGER NOT NULL, area_top INTEGER NOT NULL,
  area_right INTEGER NOT NULL, area_bottom INTEGER NOT NULL);
)sql";

}  // namespace

namespace {

// The spooler starts once per process and machine.
std::atomic<unsigned> g_started_generation{0};
std::atomic<pid_t> g_started_pid{0};

void Start(store::Db& db) {
  const unsigned generation = RootGeneration();
  const pid_t pid = getpid();
  if (g_started_generation.exchange(generation) == generation && g_started_pid.exchange(pid) == pid) return;
  g_started_pid = pid;
  try {
    MarkInterruptedJobs(db);
  } catch (const store::Error&) {
    // A machine that cannot be written (a read-only root) keeps them as
    // they are.
  }
}

}  // namespace

store::Db& Database() {
  auto& db = registry::Database();
  db.EnsureSchema("spooler", kSchema);
  Start(db);
  return db;
}

store::Db& ServerDatabase(const std::filesystem::path& root) {
  auto& db = registry::DatabaseAt(root);
  db.EnsureSchema("spooler", kSchema);
  return db;
}

store::Db& HandleDatabase(const PrinterHandle& handle) {
  return handle.remote() ? ServerDatabase(handle.server_root) : Database();
}

std::optional<PrintServer> FindPrintServer(std::u16string_view name) {
  // "NAME=/root/of/that/machine;NAME2=..."; this machine is never one of
  // them, and a server is reached by its absolute root only.
  const std::u16string list = ToUtf16(GetMachineSetting("net.print_servers", ""));
  if (name.empty() || EqualNoCase(name, MachineName().substr(2))) return std::nullopt;
  std::u16string_view rest = list;
  while (!rest.empty()) {
    const size_t end = rest.find(u';');
    const auto entry = rest.substr(0, end);
    rest = end == std::u16string_view::npos ? std::u16string_view() : rest.substr(end + 1);
    const size_t eq = entry.find(u'=');
    if (eq == std::u16string_view::npos || !EqualNoCase(entry.substr(0, eq), name)) continue;
    std::filesystem::path root(ToUtf8(entry.substr(eq + 1)));
    if (!root.is_absolute()) return std::nullopt;
    return PrintServer{std::u16string(entry.substr(0, eq)), root};
  }
  return std::nullopt;
}

namespace {
constexpr std::u16string_view kPrintKey[] = {u"SYSTEM", u"CurrentControlSet", u"Control", u"Print"};
}  // namespace

std::vector<std::u16string_view> PrinterKeyLevels(std::u16string_view name,
                                                  std::span<const std::u16string_view> below) {
  std::vector<std::u16string_view> levels(std::begin(kPrintKey), std::end(kPrintKey));
  levels.push_back(u"Printers");
  levels.push_back(name);
  levels.insert(levels.end(), below.begin(), below.end());
  return levels;
}

std::vector<std::u16string_view> FormsKeyLevels() {
  std::vector<std::u16string_view> levels(std::begin(kPrintKey), std::end(kPrintKey));
  levels.push_back(u"Forms");
  return levels;
}

HandleTable<PrinterHandle>& Handles() {
  static HandleTable<PrinterHandle> table;
  return table;
}

std::shared_ptr<PrinterHandle> FindPrinterHandleQuietly(HANDLE h) {
  auto handle = Handles().Find(h);
  if (handle && handle->generation != RootGeneration()) return nullptr;
  return handle;
}

std::shared_ptr<PrinterHandle> FindPrinterHandle(HANDLE h) {
  auto handle = FindPrinterHandleQuietly(h);
  if (!handle) SetLastError(ERROR_INVALID_HANDLE);
  return handle;
}

HANDLE InsertPrinterHandle(std::shared_ptr<PrinterHandle> handle) {
  handle->generation = RootGeneration();
  return Handles().Insert<HANDLE>(std::move(handle));
}

bool UserIsAdmin() { return EmulatedUserIsAdmin(); }

std::u16string CurrentUserName() { return ToUtf16(EmulatedUserName()); }

std::u16string MachineName() { return u"\\\\" + ToUtf16(EmulatedComputerName()); }

bool IsLocalServer(const WCHAR* name) {
  const auto text = WideView(name);
  return text.empty() || EqualNoCase(text, MachineName());
}

bool PrinterExists(int64_t printer_id) {
  store::Statement query(Database(), "SELECT 1 FROM spl_printers WHERE id = ?");
  query.Bind(1, printer_id);
  return query.Step();
}

std::u16string PrinterName(int64_t printer_id) { return PrinterName(Database(), printer_id); }

std::u16string PrinterName(store::Db& db, int64_t printer_id) {
  store::Statement query(db, "SELECT name FROM spl_printers WHERE id = ?");
  query.Bind(1, printer_id);
  return query.Step() ? ToUtf16(query.Text(0)) : std::u16string();
}

std::optional<int64_t> FindPrinterId(std::u16string_view name) {
  store::Statement query(Database(), "SELECT id FROM spl_printers WHERE name_fold = ?");
  query.Bind(1, Fold(name));
  if (!query.Step()) return std::nullopt;
  return query.Int(0);
}

std::filesystem::path SpoolFilePath(DWORD job_id) {
  char name[32];
  std::snprintf(name, sizeof name, "%05u.SPL", job_id);
  auto folder = HostPath(u"C:\\Windows\\System32\\spool\\PRINTERS");
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return folder / name;
}

void RemoveJob(store::Db& db, int64_t job_id) {
  store::Statement erase(db, "DELETE FROM spl_jobs WHERE id = ?");
  erase.Bind(1, job_id).Run();
  std::error_code ec;
  std::filesystem::remove(SpoolFilePath(static_cast<DWORD>(job_id)), ec);
}

size_t DevmodeSize(const DEVMODEW* dm) {
  if (!dm || dm->dmSize < offsetof(DEVMODEW, dmFields) + sizeof(DWORD)) return 0;
  return size_t{dm->dmSize} + dm->dmDriverExtra;
}

}  // namespace velwin::spooler
