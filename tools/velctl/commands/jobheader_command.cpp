/*
 * Builds the PJL header or footer of a job from a printer's settings and writes it to standard
 * output, to a file or to the printer as a raw job. JobHeader checks the options, applies the
 * job's choices to the session, fills a JobInfoRecord and hands it with the device model to
 * CPjlMaker. Text from the command line passes through the user's locale to UTF-16 and then into
 * the job's code page, and is refused if either step fails. Buffers that may hold a passcode are
 * overwritten after use.
 */
#include "commands/jobheader_command.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "cli/files.h"
#include "cli/numbers.h"
#include "cli/text_fields.h"
#include "description/textcheck/check_string_code.h"
#include "job_keys.h"
#include "passcode_file.h"
#include "jobheader/maker/pjl_maker.h"
#include "printer_session.h"
#include "user_changes.h"
#include "velwin/spooler.h"
#include "velwin/text.h"
#include "velwin/utf.h"

namespace velctl {
namespace {

const velcli::Option kOptions[] = {
    {"--pdl", "PS|PCL|DQZ|RQTM"},   {"--style", "N"},  {"--job-type", "T"},
    {.name = "--field", .value = "N=TEXT", .repeatable = true},
    {.name = "--passcode-file", .value = "FILE", .host_path = true},
    {.name = "--test-keys", .value = "DIR", .host_path = true}, {"--footer"},
    {.name = "--out", .value = "FILE", .host_path = true},      {"--spool"},
};

// The names accepted by --job-type, compared exactly and with case. The usage message in JobHeader
// repeats them, so both must be changed together.
constexpr const char* kJobTypes[] = {"NormalPrint", "SecurePrint", "SamplePrint",    "DelayedPrint", "Fax",
                                     "SaveToMailBox", "Form",      "PrivateMailBox", "PublicMailBox"};

// The code set of the user's locale (LC_ALL, LC_CTYPE, LANG). The C
// locale's ASCII counts as UTF-8, which every tool of the machine writes.
std::string UserCodeSet() {
  std::string codeSet = "UTF-8";
  // An empty locale name makes newlocale read the environment. If that locale cannot be made, the
  // code set stays UTF-8.
  if (locale_t locale = newlocale(LC_CTYPE_MASK, "", locale_t{})) {
    const char* name = nl_langinfo_l(CODESET, locale);
    // The name returned belongs to the locale object, so it is copied into the string before
    // freelocale. "ANSI_X3.4-1968" is the C library's name for plain ASCII.
    if (name && *name && std::strcmp(name, "ANSI_X3.4-1968") != 0) codeSet = name;
    freelocale(locale);
  }
  return codeSet;
}

// Command-line text in the user's locale as UTF-16; none when its bytes are
// not valid there (nothing is replaced).
std::optional<std::u16string> FromUserLocale(const std::string& text) {
  if (text.empty()) return std::u16string();
  // Naming the byte order keeps iconv from putting a byte order mark in front of the text.
  iconv_t cd = iconv_open("UTF-16LE", UserCodeSet().c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string in = text;
  // Four bytes of output for each byte of input, plus four spare: 3 bytes of input get a buffer of
  // 16.
  std::string out(text.size() * 4 + 4, '\0');
  char* inAt = in.data();
  char* outAt = out.data();
  size_t inLeft = in.size(), outLeft = out.size();
  // Success needs all input consumed, so a character cut off at the end fails. The second call,
  // without input, flushes what a stateful code set may still hold back.
  const bool ok = iconv(cd, &inAt, &inLeft, &outAt, &outLeft) != static_cast<size_t>(-1) && inLeft == 0 &&
                  iconv(cd, nullptr, nullptr, &outAt, &outLeft) != static_cast<size_t>(-1);
  iconv_close(cd);
  if (!ok) return std::nullopt;
  // What is left of the buffer gives the length: with 16 bytes and 10 left, 6 were written, which
  // makes 3 units.
  std::u16string wide((out.size() - outLeft) / 2, u'\0');
  for (size_t i = 0; i < wide.size(); ++i)
    wide[i] = static_cast<char16_t>(static_cast<unsigned char>(out[2 * i]) | static_cast<unsigned char>(out[2 * i + 1]) << 8);
  return wide;
}

// Text of the user's locale into a text field of the job, in the job's code
// page: a text that is not valid in the locale, or that the job's page
// cannot hold as it is, is refused rather than stored with "?".
void SetText(Qvpf::JobInfoRecord& job, DWORD field, const std::string& text, const std::string& what) {
  const auto wide = FromUserLocale(text);
  if (!wide) throw velcli::UsageError(what + " is not valid text in the user's locale (" + UserCodeSet() + ")");
  const bool stored = wide->empty() ? job.SetStringA(field, "") : job.SetStringW(field, *wide);
  if (!stored)
    throw Failure(what + " does not fit its field, or has characters the job's code page (" +
                  (job.IsUtf8() ? std::string("UTF-8") : "ANSI " + std::to_string(GetACP())) + ") cannot hold");
}

void SetField(Qvpf::JobInfoRecord& job, const std::string& entry) {
  // Splits at the first "=", so the text itself may contain more of them.
  const size_t eq = entry.find('=');
  if (eq == std::string::npos)
    throw velcli::UsageError("--field takes N=TEXT with N from 1 to 33, not \"" + velcli::Escaped(entry) + "\"");
  const auto field = static_cast<DWORD>(velcli::ParseWhole(entry.substr(0, eq), Qvpf::kJobInfoFieldCount, "--field's N"));
  if (field == 0) throw velcli::UsageError("--field's N is from 1 to 33");
  const std::string text = entry.substr(eq + 1);
  bool stored = false;
  // The field's type decides how the text is read: strings go through the locale conversion,
  // numbers are parsed within the range of their size, and other types are refused.
  switch (job.GetFieldType(field)) {
    case Qvpf::kJobInfoString:
      SetText(job, field, text, "field " + std::to_string(field));
      return;
    case Qvpf::kJobInfoWord:
    case Qvpf::kJobInfoDword: {
      const DWORD size = job.GetFieldType(field) == Qvpf::kJobInfoWord ? 2 : 4;
      const auto value = static_cast<DWORD>(
          velcli::ParseWhole(text, size == 2 ? 0xFFFF : 0xFFFFFFFF, "field " + std::to_string(field)));
      // For a 2-byte field the first two bytes of the DWORD are stored, which on a little-endian
      // machine are its low half; the limit of 0xFFFF means nothing is cut off.
      stored = job.SetBytes(field, &value, size);
      break;
    }
    default:
      throw velcli::UsageError("field " + std::to_string(field) + " (the account block) cannot be given as text");
  }
  if (!stored) throw Failure("field " + std::to_string(field) + " does not hold that text (too long)");
}

// A whole job: the header, no page data, the footer.
void Spool(HANDLE printer, const std::string& bytes) {
  std::u16string name = u"velctl job header", type = u"RAW";
  // The structure takes writable pointers, hence the non-const strings. The null in the middle is
  // the output file: the job goes to the printer's port.
  DOC_INFO_1W info{name.data(), nullptr, type.data()};
  const DWORD job = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&info));
  if (job == 0) throw Failure("the job cannot be started on the printer");
  DWORD written = 0;
  std::string copy = bytes;
  // Fewer bytes written than given counts as a failure too.
  const bool ok = WritePrinter(printer, copy.data(), static_cast<DWORD>(copy.size()), &written) &&
                  written == copy.size();
  std::fill(copy.begin(), copy.end(), '\0');
  // EndDocPrinter stands first in the condition so that the started job is ended even after a
  // failed write.
  if (!EndDocPrinter(printer) || !ok) throw Failure("the job could not be written to the printer");
  std::printf("spooled job %u (%zu bytes)\n", job, bytes.size());
}

}  // namespace

const std::span<const velcli::Option> kJobHeaderOptions = kOptions;

int JobHeader(const velcli::Invocation& in) {
  if (in.Has("--out") && in.Has("--spool")) throw velcli::UsageError("--out and --spool exclude each other");
  // Styles above 3 are refused, and 3 is used if none is given.
  const auto style = in.Has("--style") ? velcli::ParseWhole(*in.Value("--style"), 3, "--style") : 3;
  const auto jobType = in.Value("--job-type");
  if (jobType && std::find_if(std::begin(kJobTypes), std::end(kJobTypes), [&](const char* t) { return *jobType == t; }) ==
                     std::end(kJobTypes))
    throw velcli::UsageError("--job-type takes NormalPrint, SecurePrint, SamplePrint, DelayedPrint, Fax, "
                             "SaveToMailBox, Form, PrivateMailBox or PublicMailBox");
  const auto pdl = in.Value("--pdl");
  if (pdl && *pdl != "PS" && *pdl != "PCL" && *pdl != "DQZ" && *pdl != "RQTM")
    throw velcli::UsageError("--pdl takes PS, PCL, DQZ or RQTM");

  // Parsed before the session is opened, so a malformed FEATURE=OPTION fails without touching the
  // printer.
  const Changes changes = ParseChanges({in.Args().begin() + 1, in.Args().end()});

  PrinterSession session(in.Arg(0));
  Qvpf::CDeviceModelMgr& manager = session.Manager();
  if (pdl && manager.SetOption("PDLKind", *pdl) != S_OK) throw Failure("the printer does not print " + *pdl);
  // The user's choices for this one job, made as a print job's settings are
  // made: through the constraint rules, kept nowhere.
  CheckNames(session.Data(), changes);
  for (const auto& [feature, option] : changes)
    if (!session.Data().ApplyOptionSilently(feature, option, &session.Handler()))
      throw Failure(velcli::Escaped(feature) + "=" + velcli::Escaped(option) +
                    " is refused with the printer's current settings");

  Qvpf::JobInfoRecord job;
  // The code page must be settled before any text is stored, because SetText converts into it and
  // names it in its message.
  job.Init();
  job.SetModel(&manager);
  job.SetUtf8(Qvpf::IsPjlUtf8Supported(&manager));
  // Without --job-type the job's own "JobType" setting, a change given
  // included, is the job type, as a print job's is.
  std::string type = jobType.value_or("");
  // An option that cannot be read or is empty falls back to "NormalPrint"; an explicit --job-type
  // skips the lookup.
  if (!jobType && (manager.GetOption("JobType", &type) != S_OK || type.empty())) type = "NormalPrint";
  if (!job.SetStringA(Qvpf::kJobType, type)) throw Failure("the job type cannot be stored");
  for (const auto& entry : in.Values("--field")) SetField(job, entry);
  if (auto file = in.Value("--passcode-file")) {
    std::string passcode = ReadPasscodeFile(*file);
    SetText(job, Qvpf::kSecurePrintPasscode, passcode, "the passcode");
    // The clear text is overwritten as soon as the job record has it.
    std::fill(passcode.begin(), passcode.end(), '\0');
  }
  // Without key material a job that carries a PIN fails, as it must.
  if (auto folder = in.Value("--test-keys")) StoreTestKeys(job, *folder);

  Qvpf::CPjlMaker maker(&manager, &job);
  maker.SetStyle(static_cast<Qvpf::PjlStyle>(style));
  std::string bytes;
  const bool header = !in.Has("--footer");
  // With --spool both parts are made, whether or not --footer is given. Otherwise it is the header
  // by default and the footer alone with --footer.
  if (header || in.Has("--spool")) {
    if (!maker.MakeHeader(bytes))
      throw Failure("the job header cannot be made: a PIN or password of the job cannot be sent safely "
                    "(no key material, a failed encryption, a passcode in style 1, or a secure-print job "
                    "without its passcode); the job fails");
  }
  if (!header || in.Has("--spool")) maker.MakeFooter(bytes);

  if (in.Has("--spool")) {
    Spool(session.Printer(), bytes);
  } else if (auto out = in.Value("--out")) {
    velcli::WriteWholeFile(*out, bytes);
  } else {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  }
  // The header may carry the job's secrets, so the buffer is overwritten once it has been written
  // out.
  std::fill(bytes.begin(), bytes.end(), '\0');
  return 0;
}

}  // namespace velctl
