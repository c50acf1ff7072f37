#pragma once
// Internals shared by the spooler's printers, drivers, printer data, jobs
// and forms: the tables, the registry keys, the printer handles and the
// buffer packer.
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/handle_table.h"
#include "registry/registry_internal.h"
#include "store/api_boundary.h"
#include "store/store.h"
#include "velwin/last_error.h"
#include "velwin/spooler.h"
#include "velwin/utf.h"
#include "velwin/win_error.h"

namespace velwin::spooler {

// This thread's connection with the spooler's and the registry's tables in
// place.
store::Db& Database();

// Printer data and forms live in the registry where Windows keeps them,
// below HKEY_LOCAL_MACHINE, because other parts of the system read them
// there directly: a printer's data under ...\Print\Printers\<name>, the
// forms as values of ...\Print\Forms.
inline constexpr std::u16string_view kDriverDataKey = u"PrinterDriverData";

// The levels of printer `name`'s key, followed by `below`.
std::vector<std::u16string_view> PrinterKeyLevels(std::u16string_view name,
                                                  std::span<const std::u16string_view> below = {});
std::vector<std::u16string_view> FormsKeyLevels();

// Folded UTF-8 form of a name, for case-insensitive unique columns.
inline std::string Fold(std::u16string_view name) { return ToUtf8(FoldCase(name)); }

// A job being written through a handle (StartDocPrinter .. EndDocPrinter).
struct OpenDoc {
  DWORD job_id = 0;
  int fd = -1;
  uint64_t size = 0;
  DWORD pages = 0;
};

struct PrinterHandle {
  bool server = false;
  int64_t printer_id = 0;  // 0 for the server
  // A printer of another machine (a print server): its name as this
  // machine reaches it and its root; printer_id is a row of that machine.
  std::u16string server_name;
  std::filesystem::path server_root;
  bool remote() const { return !server_root.empty(); }
  bool admin = false;      // opened with administer rights
  std::u16string datatype; // from PRINTER_DEFAULTSW, else the printer's
  unsigned generation = 0; // system root the handle was opened in
  std::mutex mutex;        // guards doc
  std::optional<OpenDoc> doc;
};

HandleTable<PrinterHandle>& Handles();

// The handle's object, or null with ERROR_INVALID_HANDLE set. A handle from
// before a switch of system root names a printer of another machine and is
// refused too.
std::shared_ptr<PrinterHandle> FindPrinterHandle(HANDLE h);
std::shared_ptr<PrinterHandle> FindPrinterHandleQuietly(HANDLE h);
HANDLE InsertPrinterHandle(std::shared_ptr<PrinterHandle> handle);

// Whether the emulated user is an administrator (machine setting user.admin).
bool UserIsAdmin();
std::u16string CurrentUserName();
std::u16string MachineName();  // "\\NAME"
// Only this machine's own spooler is reached: no name, or its own name.
bool IsLocalServer(const WCHAR* name);

// A print server this machine reaches: its name as the machine setting
// net.print_servers spells it, and the root of that machine.
struct PrintServer {
  std::u16string name;
  std::filesystem::path root;
};
// The server of a name without its leading "\\", or none: then no server of
// that name can be reached.
std::optional<PrintServer> FindPrintServer(std::u16string_view name);

// The database of a print server, with the spooler's tables in place.
store::Db& ServerDatabase(const std::filesystem::path& root);
// The database a handle's printer lives in: this machine's or a server's.
store::Db& HandleDatabase(const PrinterHandle& handle);

// The printer row's existence, for handles whose printer may have gone.
bool PrinterExists(int64_t printer_id);
std::u16string PrinterName(int64_t printer_id);
std::u16string PrinterName(store::Db& db, int64_t printer_id);
std::optional<int64_t> FindPrinterId(std::u16string_view name);

// Ends the document open on a handle (ClosePrinter does it too); the
// caller holds the handle's mutex.
BOOL FinishOpenDoc(PrinterHandle& handle);

// Deletes the printer forms of a printer, rows and registry values.
void DeletePrinterForms(store::Db& db, int64_t printer_id);

// Marks the jobs still spooling whose writer has ended (its lock on the
// spool file is gone) as incomplete: JOB_STATUS_ERROR with the status text
// kIncompleteJobStatus. The spooler does it when it starts in a process.
void MarkInterruptedJobs(store::Db& db);

// Deletes a job's row and spool file.
void RemoveJob(store::Db& db, int64_t job_id);
std::filesystem::path SpoolFilePath(DWORD job_id);

// Size of the DEVMODE block (public part plus driver extra), or 0 when the
// header is not plausible.
size_t DevmodeSize(const DEVMODEW* dm);

// Lays out a spooler information buffer: fixed structures first, then the
// strings and blocks they point to. Run once without a buffer to measure.
class Packer {
 public:
  Packer(BYTE* buffer, size_t fixed_size) : buffer_(buffer), offset_(fixed_size) {}

  LPWSTR String(std::u16string_view text) {
    Align(alignof(WCHAR));
    auto* at = Place((text.size() + 1) * sizeof(WCHAR));
    if (!at) return nullptr;
    std::memcpy(at, text.data(), text.size() * sizeof(WCHAR));
    std::memset(at + text.size() * sizeof(WCHAR), 0, sizeof(WCHAR));
    return reinterpret_cast<LPWSTR>(at);
  }
  // Null for an empty text, as the spooler reports absent strings.
  LPWSTR OptString(std::u16string_view text) { return text.empty() ? nullptr : String(text); }

  // Zero-terminated strings closed by one more zero; null for an empty list.
  LPWSTR MultiString(const std::vector<std::u16string>& items) {
    if (items.empty()) return nullptr;
    std::u16string joined;
    for (const auto& item : items) {
      joined += item;
      joined.push_back(u'\0');
    }
    return String(joined);
  }

  BYTE* Bytes(std::span<const uint8_t> bytes, size_t align = 8) {
    Align(align);
    auto* at = Place(bytes.size());
    if (at && !bytes.empty()) std::memcpy(at, bytes.data(), bytes.size());
    return at;
  }

  size_t size() const { return offset_; }

 private:
  void Align(size_t a) { offset_ = (offset_ + a - 1) / a * a; }
  BYTE* Place(size_t n) {
    BYTE* at = buffer_ ? buffer_ + offset_ : nullptr;
    offset_ += n;
    return at;
  }
  BYTE* buffer_;
  size_t offset_;
};

// The size-query protocol of the Get/Enum functions: fill(packer, fixed)
// writes the fixed structures at `fixed` and their data through the packer.
// Too small a buffer gives ERROR_INSUFFICIENT_BUFFER with *needed set.
template <typename Fill>
BOOL PackResult(size_t fixed_size, LPBYTE out, DWORD cb, LPDWORD needed, Fill&& fill) {
  std::vector<BYTE> scratch(fixed_size);
  Packer measure(nullptr, fixed_size);
  fill(measure, scratch.data());
  const size_t total = measure.size();
  if (total > 0xFFFFFFFFu) return Fail(ERROR_NOT_ENOUGH_MEMORY, FALSE);
  if (needed) *needed = static_cast<DWORD>(total);
  if (cb < total || (!out && total > 0)) return Fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
  if (total == 0) return TRUE;
  std::memset(out, 0, fixed_size);
  Packer packer(out, fixed_size);
  fill(packer, out);
  return TRUE;
}

// The spooler's answers for failures raised inside it.
inline constexpr FailureCodes kSpoolerFailures{ERROR_CAN_NOT_COMPLETE, ERROR_NOT_ENOUGH_MEMORY};

// Runs an entry point's body at the platform's error boundary: the
// BOOL/HANDLE forms set the last error, the DWORD forms of the printer-data
// calls return it.
template <typename R, typename Body>
R Guarded(R failed, Body&& body) {
  R result = failed;
  const DWORD status = StatusAtEdge(kSpoolerFailures, [&]() -> DWORD {
    result = body();
    return ERROR_SUCCESS;
  });
  return status == ERROR_SUCCESS ? result : Fail(status, failed);
}

template <typename Body>
DWORD GuardedStatus(Body&& body) {
  return StatusAtEdge(kSpoolerFailures, [&]() -> DWORD { return body(); });
}

}  // namespace velwin::spooler
