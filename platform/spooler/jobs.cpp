// Raw print jobs: the bytes of a document go to a spool file in the root's
// spool folder; the job's row in the database describes it.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>

#include "spooler/spooler_internal.h"
#include "velwin/win_time.h"

namespace velwin::spooler {

namespace {

// Data types the print processor takes.
bool KnownDatatype(std::u16string_view type) {
  // Compared without regard to letter case, so "raw" passes. The job keeps the spelling it was
  // given.
  static constexpr std::u16string_view kTypes[] = {u"RAW",          u"RAW [FF appended]", u"RAW [FF auto]",
                                                   u"NT EMF 1.003", u"NT EMF 1.006",      u"NT EMF 1.007",
                                                   u"NT EMF 1.008", u"TEXT",              u"XPS2GDI"};
  for (auto known : kTypes)
    if (EqualNoCase(type, known)) return true;
  return false;
}

// The gate that every call on jobs below goes through. It sets the error for the handles it
// refuses, so callers just return. The shared pointer keeps the handle's data alive until the call
// is over, even if another thread closes it.
std::shared_ptr<PrinterHandle> FindJobHandle(HANDLE h) {
  auto handle = FindPrinterHandle(h);
  if (handle && handle->server) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Jobs go to this machine's own printers only: printing to a server's
  // queue is not provided.
  if (handle && handle->remote()) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  return handle;
}

// Brings the job's row up to date with the open document. WritePrinter changes the size in memory
// only, so between these updates the row lags behind the spool file.
void UpdateProgress(const OpenDoc& doc) {
  store::Statement update(Database(), "UPDATE spl_jobs SET size = ?, pages = ? WHERE id = ?");
  update.Bind(1, static_cast<int64_t>(doc.size)).Bind(2, int64_t{doc.pages}).Bind(3, int64_t{doc.job_id}).Run();
}

// One job as shown to callers. The position is not stored but worked out by LoadJobs, and the
// submit time is a FILETIME held as one 64-bit number.
struct JobRow {
  DWORD id = 0;
  std::u16string printer, machine, user, document, datatype, status_text;
  DWORD status = 0, priority = 0, position = 0, pages = 0;
  uint64_t submitted = 0;
};

// Reads all jobs of the printer, lowest id first. Callers that want one job still load the whole
// list, since its position depends on the jobs ahead of it.
std::vector<JobRow> LoadJobs(int64_t printer_id) {
  store::Statement q(Database(),
                     "SELECT j.id, p.name, j.machine, j.user, j.document, j.datatype, j.status_text, j.status, "
                     "j.priority, j.pages, j.submitted FROM spl_jobs j JOIN spl_printers p ON p.id = j.printer_id "
                     "WHERE j.printer_id = ? ORDER BY j.id");
  q.Bind(1, printer_id);
  std::vector<JobRow> jobs;
  while (q.Step()) {
    JobRow job;
    job.id = static_cast<DWORD>(q.Int(0));
    // Same order as columns 1 to 6 of the query; a new text column must be added in both places.
    std::u16string* texts[] = {&job.printer, &job.machine, &job.user, &job.document, &job.datatype, &job.status_text};
    for (int i = 0; i < 6; ++i) *texts[i] = ToUtf16(q.Text(i + 1));
    job.status = static_cast<DWORD>(q.Int(7));
    job.priority = static_cast<DWORD>(q.Int(8));
    job.pages = static_cast<DWORD>(q.Int(9));
    job.submitted = static_cast<uint64_t>(q.Int(10));
    // Counted before the job is added, so the first job gets position 1.
    job.position = static_cast<DWORD>(jobs.size() + 1);
    jobs.push_back(std::move(job));
  }
  return jobs;
}

void FillJob1(const JobRow& job, Packer& packer, BYTE* at) {
  auto* info = reinterpret_cast<JOB_INFO_1W*>(at);
  info->JobId = job.id;
  info->pPrinterName = packer.String(job.printer);
  info->pMachineName = packer.String(job.machine);
  info->pUserName = packer.String(job.user);
  info->pDocument = packer.String(job.document);
  info->pDatatype = packer.String(job.datatype);
  // A job without a status text gets a null pointer here, while the other texts are written even
  // if empty.
  info->pStatus = packer.OptString(job.status_text);
  info->Status = job.status;
  info->Priority = job.priority;
  info->Position = job.position;
  info->TotalPages = job.pages;
  // No count of printed pages is kept.
  info->PagesPrinted = 0;
  // Takes apart what StartDocPrinterW put together: 0x100000002 gives a low half of 2 and a high
  // half of 1. The time stays in UTC.
  FILETIME ft{static_cast<DWORD>(job.submitted), static_cast<DWORD>(job.submitted >> 32)};
  FileTimeToSystemTime(&ft, &info->Submitted);
}

// Tells which printer owns a job, so that ReadJobData and DeleteJob can refuse a job id that
// belongs to another printer.
std::optional<int64_t> JobPrinter(int64_t job_id) {
  store::Statement q(Database(), "SELECT printer_id FROM spl_jobs WHERE id = ?");
  q.Bind(1, job_id);
  if (!q.Step()) return std::nullopt;
  return q.Int(0);
}

// Applies the level 1 fields first and the command second, in one transaction. The failing returns
// all come before the commit, so an unknown command does not keep the field changes made just
// before it.
BOOL ControlJob(PrinterHandle& handle, DWORD job_id, DWORD level, const JOB_INFO_1W* info, DWORD command) {
  auto& db = Database();
  store::Transaction tx(db);
  // The printer is part of the condition, so the id of another printer's job counts as not found.
  store::Statement q(db, "SELECT user, status FROM spl_jobs WHERE id = ? AND printer_id = ?");
  q.Bind(1, int64_t{job_id}).Bind(2, handle.printer_id);
  if (!q.Step()) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  // Users manage their own jobs; others' need administer rights.
  if (!handle.admin && Fold(ToUtf16(q.Text(0))) != Fold(CurrentUserName())) return Fail(ERROR_ACCESS_DENIED, FALSE);
  DWORD status = static_cast<DWORD>(q.Int(1));
  if (level == 1) {
    // Level 1 sets the priority each time, so a caller who wants to change just the document name
    // must still pass one within range.
    if (info->Priority < MIN_PRIORITY || info->Priority > MAX_PRIORITY) return Fail(ERROR_INVALID_PRIORITY, FALSE);
    if (info->Position != JOB_POSITION_UNSPECIFIED) {
      // Jobs keep their arrival order; only their present place is accepted.
      const auto jobs = LoadJobs(handle.printer_id);
      auto it = std::find_if(jobs.begin(), jobs.end(), [&](const JobRow& j) { return j.id == job_id; });
      // With jobs 4, 7 and 9 waiting, job 7 stands at position 2: asking for 2 passes, asking for
      // 1 is refused.
      if (it == jobs.end() || it->position != info->Position) return Fail(ERROR_NOT_SUPPORTED, FALSE);
    }
    // A null parameter makes coalesce keep the column's present value, so fields the caller left
    // null do not change.
    store::Statement update(db,
                            "UPDATE spl_jobs SET priority = ?, document = coalesce(?, document), "
                            "user = coalesce(?, user), datatype = coalesce(?, datatype), "
                            "status_text = coalesce(?, status_text) WHERE id = ?");
    update.Bind(1, int64_t{info->Priority});
    const WCHAR* texts[] = {info->pDocument, info->pUserName, info->pDatatype, info->pStatus};
    // Parameters 2 to 5 take the texts in this order, which must match the statement; 1 is the
    // priority and 6 the job id.
    for (int i = 0; i < 4; ++i) {
      if (texts[i]) update.Bind(i + 2, ToUtf8(WideView(texts[i])));
      else update.BindNull(i + 2);
    }
    update.Bind(6, int64_t{job_id}).Run();
  }
  switch (command) {
    case 0: break;
    // Pausing and resuming touch this one bit, so a job that is still being spooled keeps its
    // spooling mark.
    case JOB_CONTROL_PAUSE: status |= JOB_STATUS_PAUSED; break;
    case JOB_CONTROL_RESUME: status &= ~DWORD{JOB_STATUS_PAUSED}; break;
    case JOB_CONTROL_CANCEL:
    case JOB_CONTROL_DELETE:
      // Commits and returns at once, as there is no row left for the status update below.
      RemoveJob(db, job_id);
      tx.Commit();
      return TRUE;
    default: return Fail(ERROR_INVALID_PARAMETER, FALSE);
  }
  store::Statement update(db, "UPDATE spl_jobs SET status = ? WHERE id = ?");
  update.Bind(1, int64_t{status}).Bind(2, int64_t{job_id}).Run();
  tx.Commit();
  return TRUE;
}

}  // namespace

// Ends the handle's document, which must be open; EndDocPrinter calls this with the handle's mutex
// held. The document is taken out of the handle first, so whatever fails afterwards, the
// descriptor is not closed twice and a new document can be started.
BOOL FinishOpenDoc(PrinterHandle& handle) {
  OpenDoc doc = *handle.doc;
  handle.doc.reset();
  const bool closed = ::close(doc.fd) == 0;
  return Guarded(FALSE, [&]() -> BOOL {
    store::Statement update(Database(), "UPDATE spl_jobs SET size = ?, pages = ?, status = status & ? WHERE id = ?");
    update.Bind(1, static_cast<int64_t>(doc.size)).Bind(2, int64_t{doc.pages});
    // Clears the spooling bit inside the statement, so a pause set by someone else while the job
    // was written is kept.
    update.Bind(3, int64_t{~DWORD{JOB_STATUS_SPOOLING}}).Bind(4, int64_t{doc.job_id}).Run();
    // A failed close can mean lost data, so it is reported, but after the row has been completed.
    return closed ? TRUE : Fail(ERROR_WRITE_FAULT, FALSE);
  });
}

// Finds jobs still marked as spooling whose writer has ended, and turns them into failed jobs with
// a status text. The lock on the spool file tells the two kinds apart.
void MarkInterruptedJobs(store::Db& db) {
  // The ids are collected first, so that the reading statement is finished before the loop updates
  // the same table.
  std::vector<int64_t> spooling;
  {
    store::Statement q(db, "SELECT id FROM spl_jobs WHERE status & ? != 0");
    q.Bind(1, int64_t{JOB_STATUS_SPOOLING});
    while (q.Step()) spooling.push_back(q.Int(0));
  }
  for (const int64_t id : spooling) {
    const int fd = ::open(SpoolFilePath(static_cast<DWORD>(id)).c_str(), O_RDONLY | O_CLOEXEC);
    // StartDocPrinterW commits the row after creating the file, so a visible job without a file
    // has no writer. Any other open error proves nothing, and the job is left alone.
    bool writer_gone = fd < 0 && errno == ENOENT;
    if (fd >= 0) {
      // A shared lock is refused while the writer holds its exclusive one, and LOCK_NB keeps this
      // from waiting for it. Closing the file gives the lock back.
      writer_gone = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
      ::close(fd);
    }
    if (!writer_gone) continue;
    // The condition tests the spooling bit again because the job may have been finished since the
    // ids were read.
    store::Statement mark(db,
                          "UPDATE spl_jobs SET status = (status & ?) | ?, status_text = ? "
                          "WHERE id = ? AND status & ? != 0");
    mark.Bind(1, int64_t{~DWORD{JOB_STATUS_SPOOLING}}).Bind(2, int64_t{JOB_STATUS_ERROR});
    mark.Bind(3, ToUtf8(kIncompleteJobStatus)).Bind(4, id).Bind(5, int64_t{JOB_STATUS_SPOOLING}).Run();
  }
}

// Gives nothing for an unknown printer, a job of another printer, a file that cannot be opened or
// a database error. An empty spool file gives an empty vector instead.
std::optional<std::vector<uint8_t>> ReadJobData(std::u16string_view printer, DWORD job_id) {
  try {
    auto id = FindPrinterId(printer);
    // The printer must be tested first: with neither printer nor job found, both values would be
    // empty and compare as equal.
    if (!id || JobPrinter(job_id) != id) return std::nullopt;
    std::ifstream in(SpoolFilePath(job_id), std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const store::Error&) {
    return std::nullopt;
  }
}

bool DeleteJob(std::u16string_view printer, DWORD job_id) {
  try {
    auto id = FindPrinterId(printer);
    if (!id || JobPrinter(job_id) != id) return false;
    RemoveJob(Database(), job_id);
    return true;
  } catch (const store::Error&) {
    return false;
  }
}

}  // namespace velwin::spooler

using namespace velwin;
using namespace velwin::spooler;

// Opens a job and gives its id, or 0 on failure. The document then belongs to the handle until
// EndDocPrinter or AbortPrinter takes it away.
DWORD WINAPI StartDocPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pDocInfo) {
  auto handle = FindJobHandle(hPrinter);
  if (!handle) return 0;
  if (Level != 1) return Fail(ERROR_INVALID_LEVEL, 0u);
  if (!pDocInfo) return Fail(ERROR_INVALID_PARAMETER, 0u);
  const auto* info = reinterpret_cast<const DOC_INFO_1W*>(pDocInfo);
  // Guards the open document, which every page, write and end call on this handle shares.
  std::lock_guard lock(handle->mutex);
  // A handle writes one document at a time.
  if (handle->doc) return Fail(ERROR_INVALID_PRINTER_STATE, 0u);
  return Guarded<DWORD>(0, [&]() -> DWORD {
    auto& db = Database();
    // The row stays uncommitted until the spool file is open and locked, so a failure on the way
    // leaves no job behind.
    store::Transaction tx(db);
    store::Statement printer(db, "SELECT datatype FROM spl_printers WHERE id = ?");
    printer.Bind(1, handle->printer_id);
    if (!printer.Step()) return Fail(ERROR_PRINTER_DELETED, 0u);
    // The first type that is not empty wins: the document's, then the handle's, then the
    // printer's. Whichever it is must pass the check below.
    std::u16string datatype(WideView(info->pDatatype));
    if (datatype.empty()) datatype = handle->datatype;
    if (datatype.empty()) datatype = ToUtf16(printer.Text(0));
    if (!KnownDatatype(datatype)) return Fail(ERROR_INVALID_DATATYPE, 0u);
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    store::Statement insert(db,
                            "INSERT INTO spl_jobs(printer_id, document, user, machine, datatype, status_text, status, "
                            "priority, pages, size, submitted) VALUES(?, ?, ?, ?, ?, '', ?, ?, 0, 0, ?)");
    insert.Bind(1, handle->printer_id).Bind(2, ToUtf8(WideView(info->pDocName)));
    insert.Bind(3, ToUtf8(CurrentUserName())).Bind(4, ToUtf8(MachineName())).Bind(5, ToUtf8(datatype));
    insert.Bind(6, int64_t{JOB_STATUS_SPOOLING}).Bind(7, int64_t{DEF_PRIORITY});
    insert.Bind(8, static_cast<int64_t>((uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime)).Run();
    // The spool file is named after the row's id, so the row has to be inserted before the file
    // can be opened.
    const auto job_id = static_cast<DWORD>(db.LastInsertRowId());
    // O_TRUNC drops the content of a leftover file of that name. O_CLOEXEC matters for the lock
    // too: a program started meanwhile would otherwise inherit the descriptor and hold the lock
    // after the writer has ended.
    const int fd = ::open(SpoolFilePath(job_id).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(ErrorFromErrno(errno), 0u);
    // Held while the job is written and released by the system when the
    // writer ends in any way: a spooling job whose file is not locked has
    // lost its writer. Taken before the job is visible to others.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      // Saved because close may change errno.
      const int error = errno;
      ::close(fd);
      return Fail(ErrorFromErrno(error), 0u);
    }
    tx.Commit();
    handle->doc = OpenDoc{job_id, fd, 0, 0};
    return job_id;
  });
}

BOOL WINAPI StartPagePrinter(HANDLE hPrinter) {
  auto handle = FindJobHandle(hPrinter);
  if (!handle) return FALSE;
  std::lock_guard lock(handle->mutex);
  if (!handle->doc) return Fail(ERROR_SPL_NO_STARTDOC, FALSE);
  // Pages are counted when they start, so a page that is never ended is counted too.
  handle->doc->pages++;
  return Guarded(FALSE, [&] {
    UpdateProgress(*handle->doc);
    return TRUE;
  });
}

BOOL WINAPI WritePrinter(HANDLE hPrinter, LPVOID pBuf, DWORD cbBuf, LPDWORD pcWritten) {
  auto handle = FindJobHandle(hPrinter);
  if (!handle) return FALSE;
  // A null buffer is accepted when there are no bytes to write.
  if (!pcWritten || (!pBuf && cbBuf)) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  *pcWritten = 0;
  std::lock_guard lock(handle->mutex);
  if (!handle->doc) return Fail(ERROR_SPL_NO_STARTDOC, FALSE);
  auto& doc = *handle->doc;
  const auto* bytes = static_cast<const uint8_t*>(pBuf);
  DWORD done = 0;
  // One write may take less than asked: of 100 bytes it may take 60, and the next round then
  // offers the remaining 40.
  while (done < cbBuf) {
    const ssize_t n = ::write(doc.fd, bytes + done, cbBuf - done);
    if (n < 0) {
      // Interrupted by a signal before anything was written, so the same bytes are tried again.
      if (errno == EINTR) continue;
      *pcWritten = done;
      // Bytes that reached the file before the error still count, both in the size and in what the
      // caller is told.
      doc.size += done;
      return Fail(ErrorFromErrno(errno), FALSE);
    }
    done += static_cast<DWORD>(n);
  }
  doc.size += done;
  *pcWritten = done;
  return TRUE;
}

// The page was counted by StartPagePrinter, so this just stores the progress. It asks for an open
// document, not for an open page.
BOOL WINAPI EndPagePrinter(HANDLE hPrinter) {
  auto handle = FindJobHandle(hPrinter);
  if (!handle) return FALSE;
  std::lock_guard lock(handle->mutex);
  if (!handle->doc) return Fail(ERROR_SPL_NO_STARTDOC, FALSE);
  return Guarded(FALSE, [&] {
    UpdateProgress(*handle->doc);
    return TRUE;
  });
}

BOOL WINAPI EndDocPrinter(HANDLE hPrinter) {
  auto handle = FindJobHandle(hPrinter);
  if (!handle) return FALSE;
  std::lock_guard lock(handle->mutex);
  if (!handle->doc) return Fail(ERROR_SPL_NO_STARTDOC, FALSE);
  return FinishOpenDoc(*handle);
}

BOOL WINAPI AbortPrinter(HANDLE hPrinter) {
  auto handle = FindJobHandle(hPrinter);
  if (!handle) return FALSE;
  std::lock_guard lock(handle->mutex);
  if (!handle->doc) return Fail(ERROR_SPL_NO_STARTDOC, FALSE);
  const OpenDoc doc = *handle->doc;
  // The handle lets go of the document before the job is removed, so it can start another even if
  // the removal fails.
  handle->doc.reset();
  ::close(doc.fd);
  return Guarded(FALSE, [&] {
    RemoveJob(Database(), doc.job_id);
    return TRUE;
  });
}

BOOL WINAPI GetJobW(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE pJob, DWORD cbBuf, LPDWORD pcbNeeded) {
  auto handle = FindJobHandle(hPrinter);
  if (!handle) return FALSE;
  if (!pcbNeeded) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (Level != 1) return Fail(ERROR_INVALID_LEVEL, FALSE);
  return Guarded(FALSE, [&]() -> BOOL {
    const auto jobs = LoadJobs(handle->printer_id);
    auto it = std::find_if(jobs.begin(), jobs.end(), [&](const JobRow& j) { return j.id == JobId; });
    // A job that has been removed ends up here too, as it is missing from the list.
    if (it == jobs.end()) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    return PackResult(sizeof(JOB_INFO_1W), pJob, cbBuf, pcbNeeded,
                      [&](Packer& packer, BYTE* at) { FillJob1(*it, packer, at); });
  });
}

// Level 0 carries a command alone and its job pointer is not read; level 1 also changes the job's
// fields.
BOOL WINAPI SetJobW(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE pJob, DWORD Command) {
  auto handle = FindJobHandle(hPrinter);
  if (!handle) return FALSE;
  if (Level != 0 && Level != 1) return Fail(ERROR_INVALID_LEVEL, FALSE);
  if (Level == 1 && !pJob) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  return Guarded(FALSE, [&] {
    return ControlJob(*handle, JobId, Level, reinterpret_cast<const JOB_INFO_1W*>(pJob), Command);
  });
}

BOOL WINAPI EnumJobsW(HANDLE hPrinter, DWORD FirstJob, DWORD NoJobs, DWORD Level, LPBYTE pJob, DWORD cbBuf,
                      LPDWORD pcbNeeded, LPDWORD pcReturned) {
  auto handle = FindJobHandle(hPrinter);
  if (!handle) return FALSE;
  if (!pcbNeeded || !pcReturned) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  *pcReturned = 0;
  if (Level != 1) return Fail(ERROR_INVALID_LEVEL, FALSE);
  return Guarded(FALSE, [&]() -> BOOL {
    auto jobs = LoadJobs(handle->printer_id);
    // FirstJob counts from zero. With 5 jobs, starting at 3 and asking for 10 gives 2 jobs;
    // starting at 9 is cut to 5 and gives none. Cutting it first also keeps the subtraction below
    // from wrapping around.
    const size_t first = std::min<size_t>(FirstJob, jobs.size());
    const size_t count = std::min<size_t>(NoJobs, jobs.size() - first);
    const size_t fixed = sizeof(JOB_INFO_1W);
    const BOOL ok = PackResult(fixed * count, pJob, cbBuf, pcbNeeded, [&](Packer& packer, BYTE* at) {
      for (size_t i = 0; i < count; ++i) FillJob1(jobs[first + i], packer, at + i * fixed);
    });
    // On failure the count stays at zero, so a caller does not walk a buffer that was not filled.
    if (ok) *pcReturned = static_cast<DWORD>(count);
    return ok;
  });
}
