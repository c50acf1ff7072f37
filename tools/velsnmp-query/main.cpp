// velsnmp-query: finds printers and reads their options and input trays
// through velsnmp, loaded by name as the automatic-configuration library
// loads it.
#include <arpa/inet.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "api/option_names.h"
#include "cli/command_line.h"
#include "cli/files.h"
#include "cli/numbers.h"
#include "cli/text_fields.h"
#include "cli/tool_main.h"
#include "psw_binding.h"
#include "user_file.h"
#include "velwin/utf.h"

namespace {

using velcli::Invocation;

// The exit code 3 that the tool's notes promise; change the two together.
constexpr int kLibraryMissing = 3;
// The result code of a table cut off at the library's row limit. The commands take it as a partial
// success: they print what was read and fail only at the end, through Incomplete.
constexpr int kWalkCutOff = -216;

// What the CONNECTION options choose, with the defaults for those left out. An empty community
// means that none is handed to the library, which then keeps its own.
struct Connection {
  int protocol = 1;  // the PSW* numbers: 1 IPv4, 2 IPX, 5 IPv6
  // Stays 0 unless a user file is given, which makes it 2. The address of usm is passed to the
  // library in both cases, all zero when there is no file.
  int version = 0;
  PSWUsmParam usm{};
  uint32_t timeout = 2000;
  uint32_t retries = 1;
  std::string community;
  bool json = false;
  ~Connection() { std::memset(&usm, 0, sizeof usm); }
};

// The match is exact and in lower case, so "IPv4" is refused like any unknown name and ends the
// command as a usage error.
int ProtocolOf(const std::string& name) {
  if (name == "ipv4") return 1;
  if (name == "ipx") return 2;
  if (name == "ipv6") return 5;
  throw velcli::UsageError("unknown protocol '" + name + "' (ipv4, ipv6 or ipx)");
}

// Only the options given overwrite the defaults. Each command calls this before Library(), so a
// wrong option is reported even where velsnmp cannot be loaded.
void ReadConnection(const Invocation& in, Connection* c) {
  if (auto p = in.Value("--protocol")) c->protocol = ProtocolOf(*p);
  if (auto t = in.Value("--timeout")) c->timeout = static_cast<uint32_t>(velcli::ParseWhole(*t, 600000, "--timeout"));
  if (auto r = in.Value("--retries")) c->retries = static_cast<uint32_t>(velcli::ParseWhole(*r, 100, "--retries"));
  if (auto community = in.Value("--community")) {
    // 255 characters still pass, 256 do not.
    if (community->size() > 255) throw velcli::UsageError("--community is longer than 255 characters");
    c->community = *community;
  }
  if (auto file = in.Value("--v3-user")) {
    const std::vector<char> text = velcli::ReadWholeFile(*file, velsnmpquery::kMaxUserFileBytes);
    // ParseUserFile clears the whole of usm before it fills it. The version becomes 2 only once
    // the file has parsed, since any fault in it throws.
    velsnmpquery::ParseUserFile(std::string_view(text.data(), text.size()), *file, &c->usm);
    c->version = 2;
  }
  c->json = in.Has("--json");
}

// The binding is static, so one load serves the whole process and the function pointers outlive
// every Handle. A failed load ends the process here instead of throwing, because the velcli
// exceptions end in other exit codes: 1 for Failure, 2 for UsageError.
PswBinding& Library() {
  static PswBinding binding;
  static bool loaded = false;
  if (!loaded) {
    std::string why;
    if (!binding.Load(u"velsnmp.dll", &why)) {
      std::fprintf(stderr, "velsnmp-query: %s\n", why.c_str());
      std::exit(kLibraryMissing);
    }
    loaded = true;
  }
  return binding;
}

// A velsnmp handle for one command.
class Handle {
 public:
  // When Init fails the constructor throws, so the destructor does not run and UnInit is called
  // only for a handle that Init reported as good.
  explicit Handle(PswBinding& lib) : lib_(lib) {
    if (const int r = lib_.Init(&h_)) throw velcli::Failure("PSWInit failed: " + std::to_string(r));
  }
  ~Handle() { lib_.UnInit(h_); }
  PSWLibrary* get() const { return h_; }

 private:
  PswBinding& lib_;
  PSWLibrary* h_ = nullptr;
};

// The library takes IPv4 and IPv6 addresses in numeric form only and fails
// any other text as "a system call failed": name the fault instead. IPX
// addresses are left to the library.
void CheckAddress(const std::string& address, int protocol) {
  if (protocol != 1 && protocol != 5) return;
  // An address of the other family is the library's to refuse (its own code).
  unsigned char parsed[16];
  if (inet_pton(AF_INET, address.c_str(), parsed) == 1 || inet_pton(AF_INET6, address.c_str(), parsed) == 1) return;
  throw velcli::UsageError("'" + velcli::Escaped(address) + "' is not an " + (protocol == 1 ? "IPv4" : "IPv6") +
                           " address in numeric form");
}

// Throws every time, so code after a call to it may take the step as done. With "discovery" and
// -203 the message is "discovery: -203 (no answer (time-out))".
[[noreturn]] void Fail(const char* step, int result) {
  throw velcli::Failure(std::string(step) + ": " + std::to_string(result) + " (" + PswResultText(result) + ")");
}

// Filters and community are set on the handle first, then one discovery call collects the printers
// inside the library, and the loop takes them out one by one. Rows go to standard output and the
// message about an empty result to the error stream, so JSON output stays parseable.
int Find(const Invocation& in) {
  Connection c;
  ReadConnection(in, &c);
  PswBinding& lib = Library();
  Handle h(lib);
  for (const std::string& prefix : in.Values("--filter"))
    if (lib.FindAddFilter(h.get(), prefix.c_str()) != 0) throw velcli::UsageError("filter '" + prefix + "' is too long");
  // Discovery and option reading have separate community commands; find gives the text to both.
  if (!c.community.empty() && lib.CommandString(h.get(), "CmdSetCommunityFind", c.community.c_str()) != 0)
    throw velcli::UsageError("community refused");
  if (!c.community.empty()) lib.CommandString(h.get(), "CmdSetCommunityGetOption", c.community.c_str());
  // Without an argument the library gets a null address, which makes it search the network instead
  // of asking one printer.
  const std::optional<std::string> address =
      in.Args().empty() ? std::nullopt : std::optional<std::string>(in.Arg(0));
  if (address) CheckAddress(*address, c.protocol);
  int count = 0;
  const int r = lib.FindDeviceSNMPGeneric(h.get(), address ? address->c_str() : nullptr, c.protocol, c.version,
                                          &c.usm, c.timeout, c.retries, &count, 0);
  // Silence is not an error here: a search that nothing answers returns 0 and is dealt with below
  // by the count of rows. A code such as -214, a printer that refuses the SNMPv3 user, does end
  // the command.
  if (r != 0) Fail("discovery", r);
  // Sets the library's reading position back before the first GetDeviceNext, which moves it on
  // with each call.
  lib.FindResetPosition(h.get());
  // GetDeviceNext is told no sizes, so these must be as large as the longest text the library
  // writes. They are reused for each printer and must be copied out before the next call.
  char found_address[256], name[256], oid[256];
  uint8_t flag[256];
  std::string json = "[";
  int listed = 0;
  while (lib.GetDeviceNext(h.get(), found_address, name, flag, oid)) {
    ++listed;
    if (c.json) {
      // A size above 1 means that something follows the opening bracket, so this entry needs a
      // comma before it.
      json += std::string(json.size() > 1 ? "," : "") + "\n  {\"address\": " + velcli::JsonQuoted(found_address) +
              ", \"sysName\": " + velcli::JsonQuoted(name) + ", \"sysObjectID\": " + velcli::JsonQuoted(oid) + "}";
    } else {
      std::printf("%s\t%s\t%s\n", velcli::Escaped(found_address).c_str(), velcli::Escaped(name).c_str(),
                  velcli::Escaped(oid).c_str());
    }
  }
  // With no printers this prints an opening and a closing bracket, still a valid empty array.
  if (c.json) std::printf("%s\n]\n", json.c_str());
  if (listed == 0) {
    // Nothing listed is said; a printer at an address that nothing answers
    // could not be found.
    const bool filtered = !in.Values("--filter").empty();
    const std::string where = address ? " at " + velcli::Escaped(*address) : "";
    std::fprintf(stderr, "no printer answered%s%s\n", where.c_str(), filtered ? " that matches the filters" : "");
    // Only a named address with no filter makes an empty result a failure. With a filter the
    // printer may have answered and been left out, and a network search may rightly find nothing,
    // so both end with 0.
    return address && !filtered ? velcli::kFailed : velcli::kOk;
  }
  return velcli::kOk;
}

// Ties the handle to one printer; the reads that follow name only the handle. The address is
// checked first, so that malformed text is reported as a usage error, and the community is set
// before the binding call.
void Bind(PswBinding& lib, const Handle& h, const std::string& address, const Connection& c) {
  CheckAddress(address, c.protocol);
  if (!c.community.empty() && lib.CommandString(h.get(), "CmdSetCommunityGetOption", c.community.c_str()) != 0)
    throw velcli::UsageError("community refused");
  const int r = lib.InitDeviceGeneric(h.get(), address.c_str(), c.protocol, c.version, &c.usm, 1, c.timeout, c.retries);
  if (r != 0) Fail(("binding " + address).c_str(), r);
}

// What was read is printed; a table cut off at the library's row limit is
// then said on the error stream and fails the command.
int Incomplete(const char* step, int result) {
  // Every other code counts as done, so callers must have failed on real errors before they come
  // here. Trays --ex can arrive with -1, no input tray, which is a good result there.
  if (result != kWalkCutOff) return velcli::kOk;
  std::fprintf(stderr, "velsnmp-query: %s: %d (%s)\n", step, result, PswResultText(result).c_str());
  return velcli::kFailed;
}

std::string ErrorText(int r) { return "error " + std::to_string(r) + " (" + PswResultText(r) + ")"; }

// One refresh comes first, then each known option is asked for by name. An option that fails does
// not stop the command: its result code is listed in place of its value. Output is gathered and
// printed at the end, before a cut-off table is reported.
int Options(const Invocation& in) {
  Connection c;
  ReadConnection(in, &c);
  PswBinding& lib = Library();
  Handle h(lib);
  Bind(lib, h, in.Arg(0), c);
  const int refreshed = lib.RefreshOptions(h.get());
  // A cut-off table still leaves options worth printing, so -216 is kept for the return at the
  // end.
  if (refreshed != 0 && refreshed != kWalkCutOff) Fail("refresh", refreshed);
  int32_t trays = 0;
  // The result is not looked at: if the count cannot be read and trays stays 0, the per-tray names
  // are left out.
  lib.GetOptionValueInteger(h.get(), "NumberOfInputTray", 0, &trays);
  std::vector<std::pair<std::string, std::string>> lines;  // name, text value
  std::string json;
  // Records one option for both forms of output. For "SysName" with result -7 the text line holds
  // "error -7 (no value in the answer)" and the JSON member is {"error": -7}.
  const auto add = [&](const std::string& name, int r, const std::string& text, const std::string& json_value) {
    lines.emplace_back(name, r == 0 ? text : ErrorText(r));
    json += std::string(json.empty() ? "" : ",") + "\n  " + velcli::JsonQuoted(name) + ": " +
            (r == 0 ? json_value : "{\"error\": " + std::to_string(r) + "}");
  };
  const auto text_option = [&](std::string_view n, uint16_t i, const std::string& label) {
    // Zeroed because the buffer is turned into text before add looks at the result; after a failed
    // call it must still be a terminated string.
    char buffer[256] = {};
    // The name goes through std::string because a string_view need not end in a null character and
    // the library takes a C string.
    const int r = lib.GetOptionValueString(h.get(), std::string(n).c_str(), i, buffer);
    add(label, r, velcli::Escaped(buffer), velcli::JsonQuoted(buffer));
  };
  const auto integer_option = [&](std::string_view n, uint16_t i, const std::string& label) {
    int32_t value = 0;
    const int r = lib.GetOptionValueInteger(h.get(), std::string(n).c_str(), i, &value);
    add(label, r, std::to_string(value), std::to_string(value));
  };
  for (std::string_view n : kPSWTextOptions) text_option(n, 0, std::string(n));
  for (std::string_view n : kPSWIntegerOptions) integer_option(n, 0, std::string(n));
  for (std::string_view n : kPSWBooleanOptions) {
    // Any value other than zero counts as true.
    int16_t value = 0;
    const int r = lib.GetOptionValueBoolean(h.get(), std::string(n).c_str(), 0, &value);
    add(std::string(n), r, value ? "true" : "false", value ? "true" : "false");
  }
  // Tray indexes start at 0, in the library and in the labels: the printer's second tray is listed
  // as InputTrayName[1].
  for (int32_t t = 0; t < trays; ++t) {
    const auto index = static_cast<uint16_t>(t);
    for (std::string_view n : kPSWTextTrayOptions) text_option(n, index, std::string(n) + "[" + std::to_string(t) + "]");
    for (std::string_view n : kPSWIntegerTrayOptions)
      integer_option(n, index, std::string(n) + "[" + std::to_string(t) + "]");
  }
  if (c.json) {
    std::printf("{%s\n}\n", json.c_str());
  } else {
    for (const auto& [name, value] : lines) std::printf("%s\t%s\n", name.c_str(), value.c_str());
  }
  return Incomplete("refresh", refreshed);
}

// Reads the number of trays first, then each record by its index. With --ex both steps use the Ex
// functions, which add propMediaSize to the same basic record.
int Trays(const Invocation& in) {
  Connection c;
  ReadConnection(in, &c);
  const bool ex = in.Has("--ex");
  PswBinding& lib = Library();
  Handle h(lib);
  Bind(lib, h, in.Arg(0), c);
  int count = 0;
  const int r = ex ? lib.GetNumberOfInputTrayInfoEx(h.get(), &count) : lib.GetNumberOfInputTrayInfo(h.get(), &count);
  // With --ex a printer without trays gives an empty list and exit code 0; without it the same -1
  // fails the command.
  if (r == -1 && ex) count = 0;
  else if (r != 0 && r != kWalkCutOff) Fail("reading the input trays", r);
  std::string json = "[";
  for (int i = 0; i < count; ++i) {
    // The extended record contains the basic one as info, so both calls can fill the same variable
    // and the code below reads info either way. It is made anew and zeroed for each tray.
    PSWInputTrayInfoEx record{};
    const int got = ex ? lib.GetInputTrayInfoEx(h.get(), static_cast<uint32_t>(i), &record)
                       : lib.GetInputTrayInfo(h.get(), static_cast<uint32_t>(i), &record.info);
    if (got != 0) Fail("reading a tray", got);
    const PSWInputTrayInfo& t = record.info;
    // Numbers are kept apart from texts because they go into JSON bare, while texts must be quoted
    // there and escaped in plain output.
    std::vector<std::pair<std::string, std::string>> fields = {
        {"prtInputType", std::to_string(t.prtInputType)},
        {"prtInputDimUnit", std::to_string(t.prtInputDimUnit)},
        {"prtInputMediaDimFeedDirDeclared", std::to_string(t.prtInputMediaDimFeedDirDeclared)},
        {"prtInputMediaDimXFeedDirDeclared", std::to_string(t.prtInputMediaDimXFeedDirDeclared)},
        {"prtInputMediaDimFeedDirChosen", std::to_string(t.prtInputMediaDimFeedDirChosen)},
        {"prtInputMediaDimXFeedDirChosen", std::to_string(t.prtInputMediaDimXFeedDirChosen)},
        {"prtInputCapacityUnit", std::to_string(t.prtInputCapacityUnit)},
        {"prtInputMaxCapacity", std::to_string(t.prtInputMaxCapacity)},
        {"prtInputCurrentLevel", std::to_string(t.prtInputCurrentLevel)},
        {"prtInputStatus", std::to_string(t.prtInputStatus)}};
    // These pointers lead into record and are good only for this round of the loop.
    const std::vector<std::pair<std::string, const char*>> texts = {{"prtInputMediaName", t.prtInputMediaName},
                                                                    {"prtInputName", t.prtInputName},
                                                                    {"prtInputDescription", t.prtInputDescription},
                                                                    {"prtInputMediaType", t.prtInputMediaType},
                                                                    {"prtInputMediaColor", t.prtInputMediaColor}};
    if (c.json) {
      json += std::string(i ? "," : "") + "\n  {\"index\": " + std::to_string(i);
      for (const auto& [k, v] : fields) json += ", \"" + k + "\": " + v;
      for (const auto& [k, v] : texts) json += ", \"" + k + "\": " + velcli::JsonQuoted(v);
      if (ex) json += ", \"propMediaSize\": " + std::to_string(record.propMediaSize);
      json += "}";
    } else {
      std::printf("tray %d\n", i);
      for (const auto& [k, v] : fields) std::printf("  %s\t%s\n", k.c_str(), v.c_str());
      for (const auto& [k, v] : texts) std::printf("  %s\t%s\n", k.c_str(), velcli::Escaped(v).c_str());
      if (ex) std::printf("  propMediaSize\t%d\n", record.propMediaSize);
    }
  }
  if (c.json) std::printf("%s\n]\n", json.c_str());
  return Incomplete("reading the input trays", r);
}

// A macro, so that the shared entries can be spliced into each command's own array ahead of the
// options only that command has.
#define CONNECTION_OPTIONS                                                                              \
  {"--protocol", "ipv4|ipv6|ipx"}, {"--community", "TEXT"}, {"--v3-user", "FILE", false, true},        \
      {"--timeout", "MS"}, {"--retries", "N"}, {"--json"}

const velcli::Option kFindOptions[] = {CONNECTION_OPTIONS, {"--filter", "PREFIX", true}};
const velcli::Option kOptionsOptions[] = {CONNECTION_OPTIONS};
const velcli::Option kTraysOptions[] = {CONNECTION_OPTIONS, {"--ex"}};

// The argument limits carry a precondition: options and trays read Arg(0) unchecked because
// min_args is 1, while find, which has no minimum, looks at Args() first.
const velcli::Command kCommands[] = {
    {.name = "find", .synopsis = "[ADDR] [--filter PREFIX]... [CONNECTION]",
     .summary = "find the supported printers by broadcast (IPv4, IPX) or multicast (IPv6), or at ADDR;\n"
                "one line each: address, sysName, sysObjectID",
     .options = kFindOptions, .max_args = 1, .run = Find},
    {.name = "options", .synopsis = "ADDR [CONNECTION]",
     .summary = "bind the printer at ADDR, read all its options and print every option name with\n"
                "its value or its result code (per-tray names for every tray)",
     .options = kOptionsOptions, .min_args = 1, .max_args = 1, .run = Options},
    {.name = "trays", .synopsis = "ADDR [--ex] [CONNECTION]",
     .summary = "bind the printer at ADDR and print its input-tray records (--ex: with the maker's\n"
                "media size)",
     .options = kTraysOptions, .min_args = 1, .max_args = 1, .run = Trays},
};

const velcli::Option kToolOptions[] = {velcli::kRootOption};

// The notes repeat the defaults held in Connection and the exit codes used above, so a change to
// either has to be made here too.
const velcli::Tool kTool{
    .name = "velsnmp-query",
    .synopsis = "[--root DIR] COMMAND ...",
    .options = kToolOptions,
    .commands = kCommands,
    .notes = "CONNECTION: --protocol ipv4|ipv6|ipx (default ipv4), --community TEXT (default public),\n"
             "--v3-user FILE (SNMPv3; lines \"user NAME\", \"level noAuthNoPriv|authNoPriv|authPriv\",\n"
             "\"auth none|MD5|SHA\", \"priv none|DES|AES\", \"auth-passphrase TEXT\", \"priv-passphrase TEXT\",\n"
             "\"context TEXT\"; what a file leaves out is the built-in user's, whose pass phrases are the\n"
             "machine settings snmp.v3.auth_passphrase and snmp.v3.priv_passphrase), --timeout MS\n"
             "(default 2000), --retries N (default 1), --json for JSON output.\n"
             "Exit codes: 0 done, 1 the printer could not be found, bound or read (or a table of it was\n"
             "longer than velsnmp reads: what was read is printed, the cut on the error stream), 2 the\n"
             "command line is wrong, 3 velsnmp or one of its functions is missing.",
    .needs_machine = true,
};

}  // namespace

int main(int argc, char** argv) { return velcli::RunMachineTool("velsnmp-query", kTool, argc, argv); }
