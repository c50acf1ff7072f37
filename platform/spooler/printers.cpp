// Printers: open, add, delete, read and change them.
#include <unistd.h>

#include "spooler/spooler_internal.h"
#include "velwin/rpc.h"
#include "velwin/sysroot.h"

namespace velwin::spooler {

namespace {

// One printer in UTF-16, as the API hands it out. It is filled from spl_printers, or by hand for a
// level 4 connection, where most fields keep their defaults.
struct PrinterRow {
  // Counts only in the database the row was read from; a print server's ids mean nothing in this
  // machine's database.
  int64_t id = 0;
  std::u16string server;  // \\NAME for a printer of a print server
  std::u16string name, driver, port, share, comment, location, sep_file, print_processor, datatype, parameters;
  DWORD attributes = 0, priority = 0, default_priority = 0, start_time = 0, until_time = 0, status = 0;
  // Absent when the column is NULL, that is, when the printer has no default of its own.
  std::optional<std::vector<uint8_t>> devmode;
  // Counted from spl_jobs when the row is read, not stored with the printer.
  DWORD jobs = 0;
};

// ReadRow takes these columns by position, so a change of order here must be made there too. The
// text ends in a space because callers append their WHERE or ORDER BY directly.
const char kPrinterColumns[] =
    "SELECT id, name, driver, port, share, comment, location, sep_file, print_processor, datatype, parameters, "
    "attributes, priority, default_priority, start_time, until_time, status, devmode, "
    "(SELECT count(*) FROM spl_jobs WHERE printer_id = spl_printers.id) FROM spl_printers ";

// Column numbers start at 0, whereas Bind counts parameters from 1.
PrinterRow ReadRow(const store::Statement& q) {
  PrinterRow row;
  row.id = q.Int(0);
  std::u16string* texts[] = {&row.name,     &row.driver,          &row.port,     &row.share,     &row.comment,
                             &row.location, &row.print_processor, &row.datatype, &row.parameters};
  // Runs parallel to texts: entry i names the column for text i, so texts[6], the print processor,
  // comes from column 8. Column 7, the separator file, is left out and read on its own below.
  const int columns[] = {1, 2, 3, 4, 5, 6, 8, 9, 10};
  for (size_t i = 0; i < std::size(texts); ++i) *texts[i] = ToUtf16(q.Text(columns[i]));
  row.sep_file = ToUtf16(q.Text(7));
  row.attributes = static_cast<DWORD>(q.Int(11));
  row.priority = static_cast<DWORD>(q.Int(12));
  row.default_priority = static_cast<DWORD>(q.Int(13));
  row.start_time = static_cast<DWORD>(q.Int(14));
  row.until_time = static_cast<DWORD>(q.Int(15));
  row.status = static_cast<DWORD>(q.Int(16));
  if (!q.IsNull(17)) row.devmode = q.Blob(17);
  row.jobs = static_cast<DWORD>(q.Int(18));
  return row;
}

// The caller names the database because the id may belong to a print server. No row gives nullopt,
// which callers report as a deleted printer or pass over.
std::optional<PrinterRow> LoadPrinter(store::Db& db, int64_t id) {
  store::Statement q(db, (std::string(kPrinterColumns) + "WHERE id = ?").c_str());
  q.Bind(1, id);
  if (!q.Step()) return std::nullopt;
  return ReadRow(q);
}

// Reads this machine's printers only. Sorting by the folded name keeps upper and lower case from
// splitting the order.
std::vector<PrinterRow> LoadAllPrinters() {
  store::Statement q(Database(), (std::string(kPrinterColumns) + "ORDER BY name_fold").c_str());
  std::vector<PrinterRow> rows;
  while (q.Step()) rows.push_back(ReadRow(q));
  return rows;
}

// Looks up the default that the current user set at level 9. No row gives nullopt; the printer's
// own default is not used in its place.
std::optional<std::vector<uint8_t>> UserDevmode(store::Db& db, int64_t printer_id) {
  store::Statement q(db, "SELECT devmode FROM spl_user_devmodes WHERE printer_id = ? AND user_fold = ?");
  q.Bind(1, printer_id).Bind(2, Fold(CurrentUserName()));
  if (!q.Step()) return std::nullopt;
  return q.Blob(0);
}

// A missing or an empty devmode becomes a null pointer, so the caller of the API never gets a
// pointer to zero bytes.
LPDEVMODEW PackDevmode(Packer& packer, const std::optional<std::vector<uint8_t>>& devmode) {
  if (!devmode || devmode->empty()) return nullptr;
  return reinterpret_cast<LPDEVMODEW>(packer.Bytes(*devmode));
}

// Size of the fixed structure without its strings. Zero marks an unknown level, and GetPrinterW
// relies on that as its level check, so a level added here must be added to FillPrinter too.
size_t PrinterInfoSize(DWORD level) {
  switch (level) {
    case 1: return sizeof(PRINTER_INFO_1W);
    case 2: return sizeof(PRINTER_INFO_2W);
    case 4: return sizeof(PRINTER_INFO_4W);
    case 5: return sizeof(PRINTER_INFO_5W);
    case 8: return sizeof(PRINTER_INFO_8W);
    case 9: return sizeof(PRINTER_INFO_9W);
    default: return 0;
  }
}

// Fills one structure of the level at `at`; `db` holds the row's printer.
void FillPrinter(store::Db& db, DWORD level, const PrinterRow& row, Packer& packer, BYTE* at) {
  switch (level) {
    case 1: {
      auto* info = reinterpret_cast<PRINTER_INFO_1W*>(at);
      info->Flags = PRINTER_ENUM_ICON8;
      // For example "P,Driver,Room 1"; an empty location leaves a trailing comma.
      info->pDescription = packer.String(row.name + u"," + row.driver + u"," + row.location);
      info->pName = packer.String(row.name);
      info->pComment = packer.String(row.comment);
      break;
    }
    case 2: {
      auto* info = reinterpret_cast<PRINTER_INFO_2W*>(at);
      info->pServerName = packer.OptString(row.server);  // none for a local printer
      info->pPrinterName = packer.String(row.name);
      info->pShareName = packer.String(row.share);
      info->pPortName = packer.String(row.port);
      info->pDriverName = packer.String(row.driver);
      info->pComment = packer.String(row.comment);
      info->pLocation = packer.String(row.location);
      info->pDevMode = PackDevmode(packer, row.devmode);
      info->pSepFile = packer.String(row.sep_file);
      info->pPrintProcessor = packer.String(row.print_processor);
      info->pDatatype = packer.String(row.datatype);
      info->pParameters = packer.String(row.parameters);
      // No security descriptor is kept for a printer, so callers see none.
      info->pSecurityDescriptor = nullptr;
      info->Attributes = row.attributes;
      info->Priority = row.priority;
      info->DefaultPriority = row.default_priority;
      info->StartTime = row.start_time;
      info->UntilTime = row.until_time;
      info->Status = row.status;
      info->cJobs = row.jobs;
      info->AveragePPM = 0;
      break;
    }
    case 4: {
      auto* info = reinterpret_cast<PRINTER_INFO_4W*>(at);
      info->pPrinterName = packer.String(row.name);
      info->pServerName = packer.OptString(row.server);
      info->Attributes = row.attributes;
      break;
    }
    case 5: {
      auto* info = reinterpret_cast<PRINTER_INFO_5W*>(at);
      info->pPrinterName = packer.String(row.name);
      info->pPortName = packer.String(row.port);
      info->Attributes = row.attributes;
      // Fixed values in milliseconds, 15 and 45 seconds; they are not stored per printer.
      info->DeviceNotSelectedTimeout = 15000;
      info->TransmissionRetryTimeout = 45000;
      break;
    }
    case 8:
      // The printer's own default, shared by its users, whereas level 9 below gives the current
      // user's.
      reinterpret_cast<PRINTER_INFO_8W*>(at)->pDevMode = PackDevmode(packer, row.devmode);
      break;
    case 9:
      // This is the one level that goes back to the database, so here `db` and row.id must belong
      // together.
      reinterpret_cast<PRINTER_INFO_9W*>(at)->pDevMode = PackDevmode(packer, UserDevmode(db, row.id));
      break;
  }
}

// A backslash would make the name look like \\SERVER\Printer, and a comma separates name, driver
// and location in the level 1 description. The limit of 220 counts UTF-16 units.
bool ValidPrinterName(std::u16string_view name) {
  return !name.empty() && name.size() <= 220 && name.find_first_of(u"\\,") == std::u16string_view::npos;
}

// Splits \\SERVER\Printer into its two names, neither empty.
bool SplitServerPrinter(std::u16string_view name, std::u16string_view* server, std::u16string_view* printer) {
  // "\\SRV\Laser" loses its two backslashes, is cut at index 3 and gives "SRV" and "Laser". The
  // results are views into `name`, which must outlive them. On failure neither output is touched,
  // and OpenPrinterW relies on that.
  if (name.size() < 2 || name.substr(0, 2) != u"\\\\") return false;
  name.remove_prefix(2);
  const size_t cut = name.find(u'\\');
  // Refuses an empty server (cut is 0), a name without a second part, and one that ends at the
  // separator. Only the first backslash cuts, so later ones stay in the printer part.
  if (cut == 0 || cut == std::u16string_view::npos || cut + 1 == name.size()) return false;
  *server = name.substr(0, cut);
  *printer = name.substr(cut + 1);
  return true;
}

// MachineName carries the two leading backslashes, which a split server name has lost.
bool IsThisMachine(std::u16string_view server) { return EqualNoCase(server, MachineName().substr(2)); }

// A printer of a print server as this machine reaches it.
struct RemotePrinter {
  PrintServer server;
  // The row's id in the server's database; use it with ServerDatabase(server.root), not with
  // Database().
  int64_t id = 0;
  std::u16string name;  // its name on the server
};

// Finds a printer that a server shares, by its printer or share name.
// ERROR_INVALID_PRINTER_NAME when the machine knows no server of that name
// or the server shares no such printer; RPC_S_SERVER_UNAVAILABLE when the
// server's machine cannot be read.
DWORD FindRemotePrinter(std::u16string_view server, std::u16string_view printer, RemotePrinter* found) {
  auto known = FindPrintServer(server);
  if (!known) return ERROR_INVALID_PRINTER_NAME;
  store::Db* db = nullptr;
  // Just the opening of the server's database is caught here, which keeps "server cannot be read"
  // apart from "no such printer". An error in the query below leaves this function as an
  // exception.
  try {
    db = &ServerDatabase(known->root);
  } catch (const store::Error&) {
    return RPC_S_SERVER_UNAVAILABLE;
  }
  // Printers that are not shared are invisible from outside, even by their exact name. The order
  // by id settles the case where one printer's name is another's share name: the lower id wins.
  store::Statement q(*db, "SELECT id, name, share FROM spl_printers WHERE attributes & ? ORDER BY id");
  q.Bind(1, int64_t{PRINTER_ATTRIBUTE_SHARED});
  while (q.Step()) {
    const auto name = ToUtf16(q.Text(1));
    const auto share = ToUtf16(q.Text(2));
    // An empty share name means there is none, so it is not compared.
    if (EqualNoCase(name, printer) || (!share.empty() && EqualNoCase(share, printer))) {
      *found = RemotePrinter{std::move(*known), q.Int(0), name};
      return ERROR_SUCCESS;
    }
  }
  return ERROR_INVALID_PRINTER_NAME;
}

// A server's printer as this machine sees it: named after the server, a
// network printer and not a local one.
void AsConnection(PrinterRow& row, std::u16string_view server) {
  // The order matters: the server gets its backslashes first, and the name is then built on it.
  // SRV and Laser give \\SRV\Laser. Apply this once per row, since a second call would put the
  // server in front again.
  row.server = u"\\\\" + std::u16string(server);
  row.name = row.server + u"\\" + row.name;
  row.attributes = (row.attributes & ~DWORD{PRINTER_ATTRIBUTE_LOCAL}) | PRINTER_ATTRIBUTE_NETWORK;
}

// The current user's printer connections, as the given level shows them.
// Level 4 is answered from this machine alone; the others ask each server,
// and a connection whose server or printer cannot be reached is passed over.
std::vector<PrinterRow> LoadConnections(DWORD level) {
  // The names are collected and the query is closed before the loop starts asking the servers.
  std::vector<std::pair<std::u16string, std::u16string>> names;
  {
    store::Statement q(Database(),
                       "SELECT server, printer FROM spl_connections WHERE user_fold = ? "
                       "ORDER BY server_fold, printer_fold");
    q.Bind(1, Fold(CurrentUserName()));
    while (q.Step()) names.emplace_back(ToUtf16(q.Text(0)), ToUtf16(q.Text(1)));
  }
  std::vector<PrinterRow> rows;
  for (const auto& [server, printer] : names) {
    // The row gets just the three fields that level 4 shows: name, server and attributes. As the
    // attributes start at 0, the network bit is the only one set.
    if (level == 4) {
      PrinterRow row;
      row.name = printer;
      AsConnection(row, server);
      rows.push_back(std::move(row));
      continue;
    }
    RemotePrinter remote;
    if (FindRemotePrinter(server, printer, &remote) != ERROR_SUCCESS) continue;
    // The printer can vanish between the search and this read, so a missing row is passed over as
    // well.
    auto row = LoadPrinter(ServerDatabase(remote.server.root), remote.id);
    if (!row) continue;
    // Uses the server name from the lookup instead of the text stored with the connection.
    AsConnection(*row, remote.server.name);
    rows.push_back(std::move(*row));
  }
  return rows;
}

// The local port monitor's ports, in the order EnumPorts lists them.
const std::vector<std::u16string>& FixedPorts() {
  // Built on the first call and kept, so the returned reference stays valid. The list has 19
  // ports: COM1: to COM4:, FILE:, LPT1: to LPT3:, NUL:, PORTPROMPT: and USB001 to USB009.
  static const std::vector<std::u16string> ports = [] {
    std::vector<std::u16string> list;
    for (char16_t n = u'1'; n <= u'4'; ++n) list.push_back(u"COM" + std::u16string(1, n) + u":");
    list.push_back(u"FILE:");
    for (char16_t n = u'1'; n <= u'3'; ++n) list.push_back(u"LPT" + std::u16string(1, n) + u":");
    list.push_back(u"NUL:");
    list.push_back(u"PORTPROMPT:");
    for (char16_t n = u'1'; n <= u'9'; ++n) list.push_back(u"USB00" + std::u16string(1, n));
    return list;
  }();
  return ports;
}

// A port of the machine: a fixed one, or "IP_" and a host name or address
// (a host name has at most 253 characters).
bool IsMachinePort(std::u16string_view port) {
  for (const auto& fixed : FixedPorts())
    if (EqualNoCase(fixed, port)) return true;
  // Three characters are the prefix alone, so a host must follow; with 253 for the host the
  // longest name is 256. "IP_printer-1" passes, and "IP_a/b" fails at the slash below.
  if (port.size() <= 3 || port.size() > 3 + 253 || !EqualNoCase(port.substr(0, 3), u"IP_")) return false;
  for (char16_t c : port.substr(3))
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'.' ||
          c == u'-' || c == u':' || c == u'_'))
      return false;
  return true;
}

// Matches on the folded name, so the case in which a caller writes the driver does not matter.
bool DriverExists(std::u16string_view name) {
  store::Statement q(Database(), "SELECT 1 FROM spl_drivers WHERE name_fold = ?");
  q.Bind(1, Fold(name));
  return q.Step();
}

// Copies the devmode out of the caller's memory. DevmodeSize answers 0 for one that cannot be
// used, and callers turn the nullopt into ERROR_INVALID_PARAMETER.
std::optional<std::vector<uint8_t>> CopyDevmode(const DEVMODEW* dm) {
  const size_t size = DevmodeSize(dm);
  if (!size) return std::nullopt;
  const auto* bytes = reinterpret_cast<const uint8_t*>(dm);
  return std::vector<uint8_t>(bytes, bytes + size);
}

// Only a null pointer takes the fallback; an empty string is a given value and stays empty.
std::u16string Text(const WCHAR* s, std::u16string_view fallback = {}) {
  return s ? std::u16string(WideView(s)) : std::u16string(fallback);
}

// Access a handle receives for the rights asked for; generic rights map as
// the spooler maps them.
ACCESS_MASK MapAccess(ACCESS_MASK desired, bool server) {
  // Generic rights add specific ones, and the generic bits stay set. GENERIC_ALL on a printer
  // brings in PRINTER_ACCESS_ADMINISTER, which makes OpenPrinterW ask for an administrator;
  // GENERIC_READ does not.
  if (desired & GENERIC_ALL) desired |= server ? SERVER_ALL_ACCESS : PRINTER_ALL_ACCESS;
  if (desired & (GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE))
    desired |= server ? SERVER_READ : PRINTER_READ;
  // Runs last, so the default right applies only when the caller asked for nothing at all.
  if (desired == 0) desired = server ? SERVER_ACCESS_ENUMERATE : PRINTER_ACCESS_USE;
  return desired;
}

// Gives printer `old_name`'s registry key the new name, as the rename of the
// printer does on Windows.
BOOL RenamePrinterKey(store::Db& db, std::u16string_view old_name, std::u16string_view name) {
  const int64_t key = registry::FindMachineKey(db, PrinterKeyLevels(old_name));
  if (!key) return TRUE;  // nothing kept for the printer yet
  // A key of the new name without a printer behind it is a leftover.
  if (!EqualNoCase(old_name, name)) {
    if (const int64_t stale = registry::FindMachineKey(db, PrinterKeyLevels(name))) registry::DeleteTree(db, stale);
  }
  // On FALSE the caller returns without committing, so the removal of the leftover key is undone
  // as well.
  return registry::RenameKey(db, key, name) ? TRUE : Fail(ERROR_PRINTER_ALREADY_EXISTS, FALSE);
}

// Changes the printer from a level 2 structure. A null string pointer keeps the stored value,
// whereas an empty string replaces it. Status, job count and security descriptor in the structure
// are ignored.
BOOL SetPrinterLevel2(PrinterHandle& handle, const PRINTER_INFO_2W* info) {
  auto& db = Database();
  // The checks and the update share one transaction. Each early return leaves before Commit, so a
  // refused change alters nothing.
  store::Transaction tx(db);
  auto row = LoadPrinter(db, handle.printer_id);
  if (!row) return Fail(ERROR_PRINTER_DELETED, FALSE);
  std::u16string name = info->pPrinterName ? Text(info->pPrinterName) : row->name;
  if (!ValidPrinterName(name)) return Fail(ERROR_INVALID_PRINTER_NAME, FALSE);
  // Comparing folded names lets a printer change the case of its own name; otherwise FindPrinterId
  // would find the printer itself and report a duplicate.
  if (Fold(name) != Fold(row->name) && FindPrinterId(name)) return Fail(ERROR_PRINTER_ALREADY_EXISTS, FALSE);
  std::u16string driver = info->pDriverName ? Text(info->pDriverName) : row->driver;
  // Driver and port are checked even when they are kept, so an update needs both to be valid
  // still.
  if (!DriverExists(driver)) return Fail(ERROR_UNKNOWN_PRINTER_DRIVER, FALSE);
  std::u16string port = info->pPortName ? Text(info->pPortName) : row->port;
  if (!IsMachinePort(port)) return Fail(ERROR_UNKNOWN_PORT, FALSE);
  // Starts from the stored devmode, so a null pDevMode keeps it. Removing the default takes level
  // 8.
  auto devmode = row->devmode;
  if (info->pDevMode) {
    devmode = CopyDevmode(info->pDevMode);
    if (!devmode) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  }
  if (info->Priority > MAX_PRIORITY || info->DefaultPriority > MAX_PRIORITY) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  store::Statement update(db,
                          "UPDATE spl_printers SET name = ?, name_fold = ?, driver = ?, port = ?, share = ?, "
                          "comment = ?, location = ?, sep_file = ?, print_processor = ?, datatype = ?, "
                          "parameters = ?, attributes = ?, priority = ?, default_priority = ?, start_time = ?, "
                          "until_time = ?, devmode = ? WHERE id = ?");
  update.Bind(1, ToUtf8(name)).Bind(2, Fold(name)).Bind(3, ToUtf8(driver)).Bind(4, ToUtf8(port));
  auto keep = [](const WCHAR* given, const std::u16string& old) { return ToUtf8(given ? WideView(given) : old); };
  // Numbers have no null, so they follow other rules than the strings. A priority of 0 keeps the
  // old one, while the default priority, the times and the attributes are stored as given. The
  // local bit is added whatever the caller passed.
  update.Bind(5, keep(info->pShareName, row->share))
      .Bind(6, keep(info->pComment, row->comment))
      .Bind(7, keep(info->pLocation, row->location))
      .Bind(8, keep(info->pSepFile, row->sep_file))
      .Bind(9, keep(info->pPrintProcessor, row->print_processor))
      .Bind(10, keep(info->pDatatype, row->datatype))
      .Bind(11, keep(info->pParameters, row->parameters))
      .Bind(12, int64_t{info->Attributes | PRINTER_ATTRIBUTE_LOCAL})
      .Bind(13, int64_t{info->Priority ? info->Priority : row->priority})
      .Bind(14, int64_t{info->DefaultPriority})
      .Bind(15, int64_t{info->StartTime})
      .Bind(16, int64_t{info->UntilTime});
  if (devmode) update.BindBlob(17, *devmode); else update.BindNull(17);
  update.Bind(18, handle.printer_id).Run();
  // Compares the exact names, unlike the duplicate check, because a change of case must reach the
  // registry key too. Returning here skips Commit, so the row keeps its old name as well.
  if (name != row->name && !RenamePrinterKey(db, row->name, name)) return FALSE;
  tx.Commit();
  return TRUE;
}

// Levels 8 and 9 differ just in where the devmode goes: into the printer's row or into the current
// user's. A null `dm` removes the default, and a devmode that cannot be used is refused before the
// database is touched.
BOOL SetDevmode(PrinterHandle& handle, DWORD level, const DEVMODEW* dm) {
  std::optional<std::vector<uint8_t>> devmode;
  if (dm) {
    devmode = CopyDevmode(dm);
    if (!devmode) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  }
  auto& db = Database();
  // An UPDATE or DELETE that matches no row still succeeds, so a deleted printer has to be noticed
  // beforehand.
  if (!PrinterExists(handle.printer_id)) return Fail(ERROR_PRINTER_DELETED, FALSE);
  if (level == 8) {
    store::Statement update(db, "UPDATE spl_printers SET devmode = ? WHERE id = ?");
    if (devmode) update.BindBlob(1, *devmode); else update.BindNull(1);
    update.Bind(2, handle.printer_id).Run();
    return TRUE;
  }
  // Level 9: the current user's own default; none removes it.
  if (devmode) {
    // One row per printer and user: setting the default again overwrites the first.
    store::Statement put(db,
                         "INSERT INTO spl_user_devmodes(printer_id, user_fold, devmode) VALUES(?, ?, ?) "
                         "ON CONFLICT(printer_id, user_fold) DO UPDATE SET devmode = excluded.devmode");
    put.Bind(1, handle.printer_id).Bind(2, Fold(CurrentUserName())).BindBlob(3, *devmode).Run();
  } else {
    // Removing a default that was never set also counts as success.
    store::Statement erase(db, "DELETE FROM spl_user_devmodes WHERE printer_id = ? AND user_fold = ?");
    erase.Bind(1, handle.printer_id).Bind(2, Fold(CurrentUserName())).Run();
  }
  return TRUE;
}

}  // namespace

}  // namespace velwin::spooler

using namespace velwin;
using namespace velwin::spooler;

BOOL WINAPI OpenPrinterW(LPWSTR pPrinterName, LPHANDLE phPrinter, LPPRINTER_DEFAULTSW pDefault) {
  if (!phPrinter) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  *phPrinter = nullptr;
  return Guarded(FALSE, [&]() -> BOOL {
    auto handle = std::make_shared<PrinterHandle>();
    const auto name = WideView(pPrinterName);
    // An empty name or this machine's own name opens the print server instead of a printer;
    // printer_id is then left alone.
    handle->server = name.empty() || EqualNoCase(name, MachineName());
    // `printer` starts as the whole name. A plain "Laser" fails the split and stays as it is,
    // while "\\THIS\Laser" with this machine's name is cut to "Laser"; both then go to the local
    // search.
    std::u16string_view server, printer = name;
    if (!handle->server && SplitServerPrinter(name, &server, &printer) && !IsThisMachine(server)) {
      RemotePrinter remote;
      if (DWORD error = FindRemotePrinter(server, printer, &remote)) return Fail(error, FALSE);
      // The id belongs to the server's database, so the root must be kept with it: later calls
      // need both to reach the row.
      handle->printer_id = remote.id;
      handle->server_name = remote.server.name;
      handle->server_root = remote.server.root;
    } else if (!handle->server) {
      // A local printer, also when named after this machine.
      auto id = FindPrinterId(printer);
      if (!id) return Fail(ERROR_INVALID_PRINTER_NAME, FALSE);
      handle->printer_id = *id;
    }
    const ACCESS_MASK access = MapAccess(pDefault ? pDefault->DesiredAccess : 0, handle->server);
    // The rights are settled when the handle is opened. DeletePrinter and SetPrinterW look at this
    // flag and do not ask about the user again.
    handle->admin = (access & (SERVER_ACCESS_ADMINISTER | PRINTER_ACCESS_ADMINISTER)) != 0;
    if (handle->admin && !UserIsAdmin()) return Fail(ERROR_ACCESS_DENIED, FALSE);
    if (pDefault && pDefault->pDatatype) handle->datatype = WideView(pDefault->pDatatype);
    *phPrinter = InsertPrinterHandle(std::move(handle));
    return TRUE;
  });
}

BOOL WINAPI ClosePrinter(HANDLE hPrinter) {
  // Taken out of the table first, so that later calls cannot find the handle. A call already under
  // way may still hold it, and the lock waits for one that is using it under the mutex.
  auto handle = Handles().Remove(hPrinter);
  if (!handle) return Fail(ERROR_INVALID_HANDLE, FALSE);
  std::lock_guard lock(handle->mutex);
  if (!handle->doc) return TRUE;
  // The generation tells whether the root is still the one the handle was opened under. If not,
  // the document's records are not in the current database, and just the file descriptor is
  // released.
  if (handle->generation == RootGeneration()) {
    FinishOpenDoc(*handle);  // an unfinished document is ended, not lost
  } else {
    ::close(handle->doc->fd);  // its machine is gone
  }
  return TRUE;
}

HANDLE WINAPI AddPrinterW(LPWSTR pName, DWORD Level, LPBYTE pPrinter) {
  return Guarded<HANDLE>(nullptr, [&]() -> HANDLE {
    // Arguments and rights are checked before the transaction begins, so most bad calls do not
    // touch the printer tables.
    if (!IsLocalServer(pName)) return Fail<HANDLE>(ERROR_INVALID_NAME, nullptr);
    if (Level != 2) return Fail<HANDLE>(ERROR_INVALID_LEVEL, nullptr);
    if (!pPrinter) return Fail<HANDLE>(ERROR_INVALID_PARAMETER, nullptr);
    if (!UserIsAdmin()) return Fail<HANDLE>(ERROR_ACCESS_DENIED, nullptr);
    const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(pPrinter);
    const auto name = WideView(info->pPrinterName);
    if (!ValidPrinterName(name)) return Fail<HANDLE>(ERROR_INVALID_PRINTER_NAME, nullptr);
    if (!IsMachinePort(WideView(info->pPortName))) return Fail<HANDLE>(ERROR_UNKNOWN_PORT, nullptr);
    if (info->Priority > MAX_PRIORITY || info->DefaultPriority > MAX_PRIORITY)
      return Fail<HANDLE>(ERROR_INVALID_PARAMETER, nullptr);
    std::optional<std::vector<uint8_t>> devmode;
    if (info->pDevMode) {
      // Copied and checked up front, so that a bad devmode fails before anything is inserted.
      devmode = CopyDevmode(info->pDevMode);
      if (!devmode) return Fail<HANDLE>(ERROR_INVALID_PARAMETER, nullptr);
    }
    auto& db = Database();
    // Covers the search for the name as well as the insert, so that both see the same state and a
    // later failure leaves neither row nor keys behind.
    store::Transaction tx(db);
    if (FindPrinterId(name)) return Fail<HANDLE>(ERROR_PRINTER_ALREADY_EXISTS, nullptr);
    if (!DriverExists(WideView(info->pDriverName))) return Fail<HANDLE>(ERROR_UNKNOWN_PRINTER_DRIVER, nullptr);
    // The status is the literal 0 in the text, so devmode is the 18th column but parameter 17.
    store::Statement insert(db,
                            "INSERT INTO spl_printers(name, name_fold, driver, port, share, comment, location, "
                            "sep_file, print_processor, datatype, parameters, attributes, priority, "
                            "default_priority, start_time, until_time, status, devmode) "
                            "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)");
    insert.Bind(1, ToUtf8(name)).Bind(2, Fold(name));
    insert.Bind(3, ToUtf8(WideView(info->pDriverName))).Bind(4, ToUtf8(WideView(info->pPortName)));
    // Print processor and data type become winprint and RAW when their pointers are null. A
    // priority of 0 becomes DEF_PRIORITY, since the column has no other mark for "not given".
    insert.Bind(5, ToUtf8(WideView(info->pShareName)))
        .Bind(6, ToUtf8(WideView(info->pComment)))
        .Bind(7, ToUtf8(WideView(info->pLocation)))
        .Bind(8, ToUtf8(WideView(info->pSepFile)))
        .Bind(9, ToUtf8(Text(info->pPrintProcessor, u"winprint")))
        .Bind(10, ToUtf8(Text(info->pDatatype, u"RAW")))
        .Bind(11, ToUtf8(WideView(info->pParameters)))
        .Bind(12, int64_t{info->Attributes | PRINTER_ATTRIBUTE_LOCAL})
        .Bind(13, int64_t{info->Priority ? info->Priority : DEF_PRIORITY})
        .Bind(14, int64_t{info->DefaultPriority})
        .Bind(15, int64_t{info->StartTime})
        .Bind(16, int64_t{info->UntilTime});
    if (devmode) insert.BindBlob(17, *devmode); else insert.BindNull(17);
    insert.Run();
    // Read straight after the insert: the registry calls below use the same connection, and a row
    // inserted there would change this value.
    const int64_t id = db.LastInsertRowId();
    // Every printer starts with an empty driver data key; a key of its name
    // without a printer behind it is a leftover and goes.
    if (const int64_t stale = registry::FindMachineKey(db, PrinterKeyLevels(name))) registry::DeleteTree(db, stale);
    const std::u16string_view driver_data[] = {kDriverDataKey};
    registry::CreateMachineKey(db, PrinterKeyLevels(name, driver_data));
    // The forms key is there on every machine with printers: drivers read
    // its last-write time.
    registry::CreateMachineKey(db, FormsKeyLevels());
    tx.Commit();
    // The handle is made after the commit, so it cannot refer to a printer that was rolled back.
    // It needs no further rights check because the caller was found to be an administrator above.
    // The caller closes it with ClosePrinter.
    auto handle = std::make_shared<PrinterHandle>();
    handle->printer_id = id;
    handle->admin = true;
    return InsertPrinterHandle(std::move(handle));
  });
}

BOOL WINAPI DeletePrinter(HANDLE hPrinter) {
  auto handle = FindPrinterHandle(hPrinter);
  if (!handle) return FALSE;
  // A server handle has no printer_id to delete by, so it must be turned away before the id is
  // used.
  if (handle->server) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (handle->remote()) return Fail(ERROR_NOT_SUPPORTED, FALSE);  // a server's printers are its own to delete
  if (!handle->admin) return Fail(ERROR_ACCESS_DENIED, FALSE);
  return Guarded(FALSE, [&]() -> BOOL {
    auto& db = Database();
    // Declared outside the transaction's block because the spool files are removed after it ends.
    std::vector<int64_t> jobs;
    {
      // The row, its registry tree and its forms go in one transaction, so
      // a failure midway leaves the printer whole.
      store::Transaction tx(db);
      // The name is read before the row goes, since the registry key is found by it. Printer names
      // cannot be empty, so an empty result means that the printer no longer exists.
      const auto name = PrinterName(handle->printer_id);
      if (name.empty()) return Fail(ERROR_PRINTER_DELETED, FALSE);
      // The job ids must be collected first: they vanish with the printer's row, and the spool
      // file paths are made from them.
      store::Statement list(db, "SELECT id FROM spl_jobs WHERE printer_id = ?");
      list.Bind(1, handle->printer_id);
      while (list.Step()) jobs.push_back(list.Int(0));
      DeletePrinterForms(db, handle->printer_id);
      if (const int64_t key = registry::FindMachineKey(db, PrinterKeyLevels(name))) registry::DeleteTree(db, key);
      // Jobs and per-user defaults go with the row.
      store::Statement erase(db, "DELETE FROM spl_printers WHERE id = ?");
      erase.Bind(1, handle->printer_id).Run();
      tx.Commit();
    }
    // Spool files only once the jobs are gone for good.
    for (int64_t job : jobs) {
      // With an error code, remove does not throw. A file that is missing or cannot be removed
      // must not turn a finished delete into a failure.
      std::error_code ec;
      std::filesystem::remove(SpoolFilePath(static_cast<DWORD>(job)), ec);
    }
    return TRUE;
  });
}

BOOL WINAPI GetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD cbBuf, LPDWORD pcbNeeded) {
  auto handle = FindPrinterHandle(hPrinter);
  if (!handle) return FALSE;
  if (!pcbNeeded) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (handle->server) return Fail(ERROR_INVALID_HANDLE, FALSE);
  // An unknown level is refused here, before the database is read.
  const size_t fixed = PrinterInfoSize(Level);
  if (!fixed) return Fail(ERROR_INVALID_LEVEL, FALSE);
  return Guarded(FALSE, [&]() -> BOOL {
    // The server's database for a connection, this machine's otherwise; the id fits no other.
    auto& db = HandleDatabase(*handle);
    auto row = LoadPrinter(db, handle->printer_id);
    if (!row) return Fail(ERROR_PRINTER_DELETED, FALSE);
    // The server stores its printer under the plain local name, so the row is turned into
    // \\SERVER\Printer form before it is packed.
    if (handle->remote()) AsConnection(*row, handle->server_name);
    return PackResult(fixed, pPrinter, cbBuf, pcbNeeded,
                      [&](Packer& packer, BYTE* at) { FillPrinter(db, Level, *row, packer, at); });
  });
}

BOOL WINAPI SetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD Command) {
  auto handle = FindPrinterHandle(hPrinter);
  if (!handle) return FALSE;
  if (handle->server) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (handle->remote()) return Fail(ERROR_NOT_SUPPORTED, FALSE);  // changed on the server only
  if (Command != 0) return Fail(ERROR_NOT_SUPPORTED, FALSE);  // pause, resume and purge are not provided
  if (Level != 2 && Level != 8 && Level != 9) return Fail(ERROR_INVALID_LEVEL, FALSE);
  if (!pPrinter) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  // The per-user default is the user's own; the rest needs administer rights.
  if (Level != 9 && !handle->admin) return Fail(ERROR_ACCESS_DENIED, FALSE);
  return Guarded(FALSE, [&]() -> BOOL {
    if (Level == 2) return SetPrinterLevel2(*handle, reinterpret_cast<const PRINTER_INFO_2W*>(pPrinter));
    // The level 8 and level 9 structures both consist of a single pDevMode pointer, so one cast
    // reads either.
    return SetDevmode(*handle, Level, reinterpret_cast<const PRINTER_INFO_9W*>(pPrinter)->pDevMode);
  });
}

BOOL WINAPI EnumPrintersW(DWORD Flags, LPWSTR Name, DWORD Level, LPBYTE pPrinterEnum, DWORD cbBuf,
                          LPDWORD pcbNeeded, LPDWORD pcReturned) {
  if (!pcbNeeded || !pcReturned) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  *pcReturned = 0;
  // Levels 8 and 9 are valid for GetPrinterW but not for a listing.
  if (Level != 1 && Level != 2 && Level != 4 && Level != 5) return Fail(ERROR_INVALID_LEVEL, FALSE);
  if ((Flags & PRINTER_ENUM_NAME) && !IsLocalServer(Name)) return Fail(ERROR_INVALID_NAME, FALSE);
  return Guarded(FALSE, [&]() -> BOOL {
    // This machine's printers, then the user's connections to printers of
    // print servers.
    std::vector<PrinterRow> rows;
    // Both flags mean the same list here, so giving them together does not list a printer twice.
    if (Flags & (PRINTER_ENUM_LOCAL | PRINTER_ENUM_NAME)) rows = LoadAllPrinters();
    if (Flags & PRINTER_ENUM_CONNECTIONS) {
      // The level goes along because level 4 is answered without asking the servers, so an
      // unreachable server does not drop a connection from that list.
      auto connections = LoadConnections(Level);
      rows.insert(rows.end(), std::make_move_iterator(connections.begin()), std::make_move_iterator(connections.end()));
    }
    // Only level 9 reads the database while filling, and it is not listed.
    auto& db = Database();
    const size_t fixed = PrinterInfoSize(Level);
    // The structures stand side by side at the front: with three rows, the third begins at 2 *
    // fixed. Callers can therefore walk the buffer as an array.
    const BOOL ok = PackResult(fixed * rows.size(), pPrinterEnum, cbBuf, pcbNeeded, [&](Packer& packer, BYTE* at) {
      for (size_t i = 0; i < rows.size(); ++i) FillPrinter(db, Level, rows[i], packer, at + i * fixed);
    });

    // A call that fails for lack of room leaves the count at the 0 set above.
    if (ok) *pcReturned = static_cast<DWORD>(rows.size());
    return ok;
  });
}

BOOL WINAPI EnumPortsW(LPWSTR pName, DWORD Level, LPBYTE pPort, DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned) {
  if (!IsLocalServer(pName)) return Fail(ERROR_INVALID_NAME, FALSE);
  if (!pcbNeeded || !pcReturned) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  *pcReturned = 0;
  if (Level != 1) return Fail(ERROR_INVALID_LEVEL, FALSE);
  // Just the fixed ports are listed. IP_ ports are accepted by name when a printer is added or
  // changed, but they do not appear here.
  const auto& ports = FixedPorts();
  const size_t fixed = sizeof(PORT_INFO_1W);
  const BOOL ok = PackResult(fixed * ports.size(), pPort, cbBuf, pcbNeeded, [&](Packer& packer, BYTE* at) {
    for (size_t i = 0; i < ports.size(); ++i)
      reinterpret_cast<PORT_INFO_1W*>(at + i * fixed)->pName = packer.String(ports[i]);
  });
  if (ok) *pcReturned = static_cast<DWORD>(ports.size());
  return ok;
}

BOOL WINAPI AddPrinterConnectionW(LPWSTR pName) {
  return Guarded(FALSE, [&]() -> BOOL {
    std::u16string_view server, printer;
    // A connection needs the full \\SERVER\Printer form, and this machine's own printers cannot be
    // connected to.
    if (!SplitServerPrinter(WideView(pName), &server, &printer) || IsThisMachine(server))
      return Fail(ERROR_INVALID_PRINTER_NAME, FALSE);
    RemotePrinter remote;
    if (DWORD error = FindRemotePrinter(server, printer, &remote)) return Fail(error, FALSE);
    // The printer is driven by this machine's copy of its driver; drivers
    // are not fetched from the server.
    std::u16string driver;
    {
      store::Statement q(ServerDatabase(remote.server.root), "SELECT driver FROM spl_printers WHERE id = ?");
      q.Bind(1, remote.id);
      // The printer may have been deleted since the search; the caller gets the same error as for
      // an unknown one.
      if (!q.Step()) return Fail(ERROR_INVALID_PRINTER_NAME, FALSE);
      driver = ToUtf16(q.Text(0));
    }
    // Checked before the insert, so a connection is not recorded for a printer that this machine
    // cannot drive.
    if (!DriverExists(driver)) return Fail(ERROR_UNKNOWN_PRINTER_DRIVER, FALSE);
    // Kept under the printer's name on the server, however it was named;
    // a connection made again stays one.
    store::Statement insert(Database(),
                            "INSERT INTO spl_connections(user_fold, server, server_fold, printer, printer_fold) "
                            "VALUES(?, ?, ?, ?, ?) ON CONFLICT DO NOTHING");
    // The folded columns serve for matching and sorting, the others keep the server's spelling.
    // Rows belong to the current user, so other users do not see the connection.
    insert.Bind(1, Fold(CurrentUserName()))
        .Bind(2, ToUtf8(remote.server.name))
        .Bind(3, Fold(remote.server.name))
        .Bind(4, ToUtf8(remote.name))
        .Bind(5, Fold(remote.name))
        .Run();
    return TRUE;
  });
}

BOOL WINAPI DeletePrinterConnectionW(LPWSTR pName) {
  return Guarded(FALSE, [&]() -> BOOL {
    std::u16string_view server, printer;
    if (!SplitServerPrinter(WideView(pName), &server, &printer)) return Fail(ERROR_INVALID_PRINTER_NAME, FALSE);
    // Tells by the number of changed rows whether the current user had such a connection; a DELETE
    // that matches nothing is no error by itself.
    auto erase = [&](std::u16string_view name) {
      store::Statement q(Database(),
                         "DELETE FROM spl_connections WHERE user_fold = ? AND server_fold = ? AND printer_fold = ?");
      q.Bind(1, Fold(CurrentUserName())).Bind(2, Fold(server)).Bind(3, Fold(name)).Run();
      return Database().Changes() > 0;
    };
    // Tried without the server first, so a connection can be removed by printer name even when its
    // server cannot be reached.
    if (erase(printer)) return TRUE;
    // Named by its share name: the server tells which printer that is.
    RemotePrinter remote;
    // A connection to Laser, shared as LJ, is stored as Laser: erasing "LJ" finds nothing, the
    // server resolves it to Laser, and the second try succeeds. If the server cannot be read, the
    // caller gets ERROR_INVALID_PRINTER_NAME, not the server error.
    if (FindRemotePrinter(server, printer, &remote) == ERROR_SUCCESS && erase(remote.name)) return TRUE;
    return Fail(ERROR_INVALID_PRINTER_NAME, FALSE);
  });
}
