// veladmin job list|dump|delete|clean|submit: spooled jobs of a printer.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/files.h"
#include "cli/numbers.h"
#include "commands.h"
#include "velwin/module.h"
#include "velwin/utf.h"

namespace veladmin {

// The command handlers and their table, apart from those of the other groups.
namespace job_command {
namespace {

DWORD JobId(const std::string& text) { return static_cast<DWORD>(velcli::ParseWhole(text, 0xFFFFFFFF, "a job id")); }

int NoSuchJob(const char* what, const std::string& printer, DWORD id) {
  std::fprintf(stderr, "veladmin: %s: printer \"%s\" has no job %u\n", what, Field(printer).c_str(), id);
  return kFailed;
}

// A job's state in a word: its status text when it has one (an incomplete
// job's says so), else from its status bits.
std::string State(const JOB_INFO_1W& job) {
  if (job.pStatus && *job.pStatus) return Field(job.pStatus);
  if (job.Status & JOB_STATUS_SPOOLING) return "spooling";
  if (job.Status & JOB_STATUS_ERROR) return "error";
  if (job.Status & JOB_STATUS_PAUSED) return "paused";
  return "ready";
}

// Its program ended before the end of the document.
bool IsIncomplete(const JOB_INFO_1W& job) {
  return (job.Status & JOB_STATUS_ERROR) && velwin::WideView(job.pStatus) == velwin::spooler::kIncompleteJobStatus;
}

// The printer's jobs at level 1, in the buffer that holds their strings;
// none, with the error, when they cannot be read.
struct Jobs {
  std::optional<std::vector<BYTE>> buffer;
  DWORD count = 0;
  DWORD error = 0;
  std::span<const JOB_INFO_1W> All() const {
    if (!buffer) return {};
    return {reinterpret_cast<const JOB_INFO_1W*>(buffer->data()), count};
  }
};

Jobs ReadJobs(HANDLE printer) {
  Jobs jobs;
  jobs.buffer = QueryBuffer(
      [&](LPBYTE data, DWORD size, DWORD* needed) { return EnumJobsW(printer, 0, 0xFFFFFFFF, 1, data, size, needed, &jobs.count); },
      &jobs.error);
  return jobs;
}

int List(const Invocation& in) {
  PrinterHandle printer{OpenPrinterFor(in.Arg(0), PRINTER_ACCESS_USE)};
  if (!printer.h) return kFailed;
  const Jobs jobs = ReadJobs(printer.h);
  if (!jobs.buffer) return Fail("job list " + in.Arg(0), jobs.error);
  if (jobs.count == 0) std::fprintf(stderr, "no jobs\n");
  for (const JOB_INFO_1W& j : jobs.All()) {
    // Only pages drawn through the print system are counted; a raw file's are not known.
    const std::string pages = j.TotalPages ? std::to_string(j.TotalPages) : "unknown";
    std::printf("%u\t%s\t%s\t%s\t%s\tpages %s\t%04u-%02u-%02u %02u:%02u:%02u\n", j.JobId, State(j).c_str(),
                Field(j.pDocument).c_str(), Field(j.pUserName).c_str(), Field(j.pDatatype).c_str(), pages.c_str(),
                j.Submitted.wYear, j.Submitted.wMonth, j.Submitted.wDay, j.Submitted.wHour, j.Submitted.wMinute,
                j.Submitted.wSecond);
  }
  return kOk;
}

void HexDump(const std::vector<BYTE>& data) {
  for (size_t row = 0; row < data.size(); row += 16) {
    std::printf("%08zx ", row);
    for (size_t i = row; i < row + 16; ++i) {
      if (i < data.size()) std::printf(" %02x", data[i]);
      else std::printf("   ");
    }
    std::printf("  ");
    for (size_t i = row; i < row + 16 && i < data.size(); ++i)
      std::putchar(data[i] >= 0x20 && data[i] < 0x7f ? data[i] : '.');
    std::putchar('\n');
  }
}

int Dump(const Invocation& in) {
  const auto out = in.Value("--out");
  const DWORD id = JobId(in.Arg(1));
  PrinterHandle printer{OpenPrinterFor(in.Arg(0), PRINTER_ACCESS_USE)};
  if (!printer.h) return kFailed;
  DWORD error = 0;
  auto info = QueryBuffer(
      [&](LPBYTE data, DWORD size, DWORD* needed) { return GetJobW(printer.h, id, 1, data, size, needed); }, &error);
  if (!info) return NoSuchJob("job dump", in.Arg(0), id);
  const auto& job = *reinterpret_cast<const JOB_INFO_1W*>(info->data());
  // Half a job would pass for a whole one.
  if (job.Status & JOB_STATUS_SPOOLING)
    throw Failure("job dump: job " + std::to_string(id) + " is still being spooled");
  if (job.Status & JOB_STATUS_ERROR)
    throw Failure("job dump: job " + std::to_string(id) + " is " + State(job) +
                  (IsIncomplete(job) ? ": the program spooling it ended before the end of the document" : ""));
  const auto data = velwin::spooler::ReadJobData(W(in.Arg(0)), id);
  if (!data) return NoSuchJob("job dump", in.Arg(0), id);
  if (out) {
    velcli::WriteWholeFile(*out, {reinterpret_cast<const char*>(data->data()), data->size()});
    std::printf("%zu bytes written to %s\n", data->size(), Field(*out).c_str());
  } else {
    HexDump(*data);
  }
  return kOk;
}

int Delete(const Invocation& in) {
  const DWORD id = JobId(in.Arg(1));
  PrinterHandle printer{OpenPrinterFor(in.Arg(0), PRINTER_ALL_ACCESS)};
  if (!printer.h) return kFailed;
  if (!velwin::spooler::DeleteJob(W(in.Arg(0)), id)) return NoSuchJob("job delete", in.Arg(0), id);
  std::printf("job %u deleted\n", id);
  return kOk;
}

// Removes the jobs whose program ended before the end of the document (a
// job being spooled is not one of them: its writer still holds it).
int Clean(const Invocation& in) {
  PrinterHandle printer{OpenPrinterFor(in.Arg(0), PRINTER_ALL_ACCESS)};
  if (!printer.h) return kFailed;
  const Jobs jobs = ReadJobs(printer.h);
  if (!jobs.buffer) return Fail("job clean " + in.Arg(0), jobs.error);
  int removed = 0, result = kOk;
  for (const JOB_INFO_1W& job : jobs.All()) {
    if (!IsIncomplete(job)) continue;
    if (velwin::spooler::DeleteJob(W(in.Arg(0)), job.JobId)) {
      std::printf("job %u removed (incomplete)\n", job.JobId);
      ++removed;
    } else {
      result = Fail("job clean: job " + std::to_string(job.JobId), GetLastError());
    }
  }
  std::printf("%d incomplete job%s removed\n", removed, removed == 1 ? "" : "s");
  return result;
}

// A job's size is a 32-bit count; the file is handed over a MiB at a time.
constexpr uint64_t kLargestJob = 0xFFFFFFFFu;
constexpr size_t kSubmitPiece = 1 << 20;

// Spools a file as a raw job through the package's spool writer, as the
// graphics library hands its output over.
int Submit(const Invocation& in) {
  const std::string& printer_name = in.Arg(0);
  const std::string& file = in.Arg(1);
  // The file goes to the spooler a piece at a time, however large it is.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw Failure("job submit: cannot read " + Field(file) + ": " + std::strerror(errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};

  HMODULE writer = LoadLibraryW(u"velspool.dll");
  if (!writer) return Fail("load velspool.dll", GetLastError());
  using WriteSpool = BOOL(WINAPI*)(HANDLE, LPVOID, DWORD, LPDWORD);
  auto write = velwin::ProcAs<WriteSpool>(GetProcAddress(writer, "SO_WriteSpool"));
  if (!write) {
    const DWORD e = GetLastError();
    FreeLibrary(writer);
    return Fail("velspool.dll: SO_WriteSpool", e);
  }

  int result = kOk;
  PrinterHandle printer{OpenPrinterFor(printer_name, PRINTER_ACCESS_USE)};
  if (!printer.h) {
    FreeLibrary(writer);
    return kFailed;
  }
  // A host path need not be UTF-8; the document name shown is.
  const std::u16string name = velwin::ToUtf16(in.Value("--document").value_or(file));
  DOC_INFO_1W doc{const_cast<LPWSTR>(name.c_str()), nullptr, const_cast<LPWSTR>(u"RAW")};
  const DWORD job = StartDocPrinterW(printer.h, 1, reinterpret_cast<LPBYTE>(&doc));
  if (job == 0) {
    result = Fail("job submit: start", GetLastError());
  } else {
    // A raw file's pages are not known: no page is claimed for it.
    std::vector<char> piece(kSubmitPiece);
    uint64_t total = 0;
    std::string failure;
    while (failure.empty()) {
      const ssize_t n = ::read(fd, piece.data(), piece.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        failure = "job submit: cannot read " + Field(file) + ": " + std::strerror(errno);
        break;
      }
      if (n == 0) break;
      if (total + static_cast<uint64_t>(n) > kLargestJob) {
        failure = "job submit: " + Field(file) + " is larger than a job can be (4 GiB)";
        break;
      }
      DWORD written = 0;
      if (!write(printer.h, piece.data(), static_cast<DWORD>(n), &written) || written != static_cast<DWORD>(n)) {
        result = Fail("job submit: write", GetLastError());
        break;
      }
      total += static_cast<uint64_t>(n);
    }
    if (!failure.empty()) {
      std::fprintf(stderr, "veladmin: %s\n", failure.c_str());
      result = kFailed;
    }
    if (result != kOk) {
      AbortPrinter(printer.h);
    } else {
      if (!EndDocPrinter(printer.h)) result = Fail("job submit: end", GetLastError());
      else
        std::printf("job %u: %llu bytes spooled to \"%s\"\n", job, static_cast<unsigned long long>(total),
                    Field(printer_name).c_str());
    }
  }
  FreeLibrary(writer);
  return result;
}

const velcli::Option kOut[] = {{"--out", "FILE", false, true}};
const velcli::Option kDocument[] = {{"--document", "NAME"}};

const velcli::Command kCommands[] = {
    {.name = "list", .synopsis = "PRINTER",
     .summary = "the printer's jobs, tab-separated: id, state (ready, spooling, incomplete, ...),\n"
                "document, user, data type, pages, time submitted",
     .min_args = 1, .max_args = 1, .run = List},
    {.name = "dump", .synopsis = "PRINTER ID [--out FILE]",
     .summary = "a finished job's bytes, as hex or into FILE", .options = kOut, .min_args = 2, .max_args = 2,
     .run = Dump},
    {.name = "delete", .synopsis = "PRINTER ID", .summary = "delete a job", .min_args = 2, .max_args = 2,
     .run = Delete},
    {.name = "clean", .synopsis = "PRINTER",
     .summary = "remove the printer's incomplete jobs: those whose program ended (was killed) before\n"
                "the end of its document",
     .min_args = 1, .max_args = 1, .run = Clean},
    {.name = "submit", .synopsis = "PRINTER FILE [--document NAME]",
     .summary = "spool a file as a raw job through the package's spool writer", .options = kDocument,
     .min_args = 2, .max_args = 2, .run = Submit, .host_path_arg = 1},
};

}  // namespace
}  // namespace job_command

std::span<const velcli::Command> JobCommands() { return job_command::kCommands; }

}  // namespace veladmin
