// veladmin job list|dump|delete|submit: spooled jobs of a printer.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "commands.h"
#include "velwin/module.h"
#include "velwin/spooler.h"

namespace veladmin {

namespace {

int NoSuchJob(const char* what, const std::string& printer, DWORD id) {
  std::fprintf(stderr, "veladmin: %s: printer \"%s\" has no job %u\n", what, printer.c_str(), id);
  return kFailed;
}

int List(Args& args) {
  const auto& pos = args.Positional();
  if (pos.size() != 1) throw UsageError{"job list PRINTER"};
  PrinterHandle printer{OpenPrinterFor(pos[0], PRINTER_ACCESS_USE)};
  if (!printer.h) return kFailed;
  DWORD error = 0, count = 0;
  auto buffer = QueryBuffer(
      [&](LPBYTE data, DWORD size, DWORD* needed) { return EnumJobsW(printer.h, 0, 0xFFFFFFFF, 1, data, size, needed, &count); },
      &error);
  if (!buffer) return Fail("job list " + pos[0], error);
  if (count == 0) std::printf("no jobs\n");
  const auto* jobs = reinterpret_cast<const JOB_INFO_1W*>(buffer->data());
  for (DWORD i = 0; i < count; ++i) {
    const auto& j = jobs[i];
    std::printf("%u\t%s\t%s\t%s\tpages %u\t%04u-%02u-%02u %02u:%02u:%02u\n", j.JobId, U(j.pDocument).c_str(),
                U(j.pUserName).c_str(), U(j.pDatatype).c_str(), j.TotalPages, j.Submitted.wYear, j.Submitted.wMonth,
                j.Submitted.wDay, j.Submitted.wHour, j.Submitted.wMinute, j.Submitted.wSecond);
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

int Dump(Args& args) {
  const auto out = args.Option("out");
  const auto& pos = args.Positional();
  if (pos.size() != 2) throw UsageError{"job dump PRINTER ID [--out FILE]"};
  const DWORD id = static_cast<DWORD>(ParseDword(pos[1], "job id"));
  PrinterHandle printer{OpenPrinterFor(pos[0], PRINTER_ACCESS_USE)};
  if (!printer.h) return kFailed;
  const auto job = velwin::spooler::ReadJobData(W(pos[0]), id);
  if (!job) return NoSuchJob("job dump", pos[0], id);
  const std::vector<BYTE>& data = *job;
  if (out) {
    std::ofstream file(*out, std::ios::binary);
    file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    if (!file) return Fail("job dump: write " + *out, ERROR_WRITE_FAULT);
    std::printf("%zu bytes written to %s\n", data.size(), out->c_str());
  } else {
    HexDump(data);
  }
  return kOk;
}

int Delete(Args& args) {
  const auto& pos = args.Positional();
  if (pos.size() != 2) throw UsageError{"job delete PRINTER ID"};
  const DWORD id = static_cast<DWORD>(ParseDword(pos[1], "job id"));
  PrinterHandle printer{OpenPrinterFor(pos[0], PRINTER_ALL_ACCESS)};
  if (!printer.h) return kFailed;
  if (!velwin::spooler::DeleteJob(W(pos[0]), id)) return NoSuchJob("job delete", pos[0], id);
  std::printf("job %u deleted\n", id);
  return kOk;
}

// Spools a file as a raw job through the package's spool writer, as the
// graphics library hands its output over.
int Submit(Args& args) {
  const std::string document = args.Option("document").value_or("");
  const auto& pos = args.Positional();
  if (pos.size() != 2) throw UsageError{"job submit PRINTER FILE [--document NAME]"};
  std::ifstream in(pos[1], std::ios::binary);
  if (!in) throw UsageError{"cannot read " + pos[1]};
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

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
  PrinterHandle printer{OpenPrinterFor(pos[0], PRINTER_ACCESS_USE)};
  if (!printer.h) {
    FreeLibrary(writer);
    return kFailed;
  }
  const std::u16string name = W(document.empty() ? pos[1] : document);
  DOC_INFO_1W doc{const_cast<LPWSTR>(name.c_str()), nullptr, const_cast<LPWSTR>(u"RAW")};
  const DWORD job = StartDocPrinterW(printer.h, 1, reinterpret_cast<LPBYTE>(&doc));
  if (job == 0) {
    result = Fail("job submit: start", GetLastError());
  } else {
    DWORD written = 0;
    StartPagePrinter(printer.h);
    if (!write(printer.h, bytes.data(), static_cast<DWORD>(bytes.size()), &written) || written != bytes.size()) {
      result = Fail("job submit: write", GetLastError());
      AbortPrinter(printer.h);
    } else {
      EndPagePrinter(printer.h);
      if (!EndDocPrinter(printer.h)) result = Fail("job submit: end", GetLastError());
      else std::printf("job %u: %u bytes spooled to \"%s\"\n", job, written, pos[0].c_str());
    }
  }
  FreeLibrary(writer);
  return result;
}

}  // namespace

int JobCommand(Args args) {
  const auto& pos = args.Positional();
  if (pos.empty()) throw UsageError{"job list|dump|delete|submit"};
  const std::string verb = pos[0];
  Args rest(std::vector<std::string>(pos.begin() + 1, pos.end()));
  if (verb == "list") return List(rest);
  if (verb == "dump") return Dump(rest);
  if (verb == "delete") return Delete(rest);
  if (verb == "submit") return Submit(rest);
  throw UsageError{"unknown job command: " + verb};
}

}  // namespace veladmin
