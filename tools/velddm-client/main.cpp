// velddm-client: reads and changes a printer's settings through velddm,
// loaded by name as an outside management program loads it. The library
// reaches the driver through a device context this process creates.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/files.h"
#include "cli/text_fields.h"
#include "cli/tool_main.h"
#include "ddm_binding.h"
#include "velwin/files.h"
#include "velwin/gdi.h"
#include "velwin/handle.h"
#include "velwin/process.h"
#include "velwin/text.h"
#include "velwin/utf.h"

namespace {

using velcli::Invocation;

constexpr int kLibraryMissing = 3;
constexpr LONG kOk = 1;
constexpr LONG kTooSmall = -5;
constexpr LONG kNotPostScript = -12;
constexpr LONG kBusy = -25;
constexpr DWORD kAttributeValue = 0;
constexpr DWORD kAttributeString = 1;
// A settings image holds one DEVMODE and the settings blocks: far under this.
constexpr size_t kMaxImageBytes = size_t{16} << 20;
// A customization file names a few features: far under this.
constexpr size_t kMaxCustomizeBytes = size_t{1} << 20;

#pragma pack(push, 1)
struct Attribute {
  WORD id;
  WORD unused;
  DWORD type;
  DWORD size;
};
#pragma pack(pop)

std::string AnsiToUtf8(const std::string& text) {
  if (text.empty()) return {};
  const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::u16string wide(static_cast<size_t>(n > 0 ? n : 0), u'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return velwin::ToUtf8(wide);
}

std::string Utf8ToAnsi(const std::string& text) {
  const std::u16string wide = velwin::ToUtf16(text);
  if (wide.empty()) return {};
  const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0)
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// A setting ID: decimal, or hexadecimal after "0x".
WORD ParseId(const std::string& text) {
  char* end = nullptr;
  const unsigned long id = std::strtoul(text.c_str(), &end, 0);
  if (text.empty() || *end != 0 || id == 0 || id > 0xFFFF) throw velcli::UsageError("not a setting ID: " + text);
  return static_cast<WORD>(id);
}

// One session, closed on every way out.
class Session {
 public:
  Session(const DdmBinding& lib, const Invocation& in) : lib_(lib) {
    const std::string& printer = in.Arg(0);
    const std::string name = Utf8ToAnsi(printer);
    const WORD mode = in.Has("--user") ? 1 : 0;
    if (!in.Has("--postscript")) {
      handle_ = lib.InitializeEx(name.c_str(), mode);
      if (!handle_) throw velcli::Failure("no session on " + printer + ": the printer or its driver did not answer");
      return;
    }
    LONG result = 0;
    handle_ = lib.InitializeExSpecialOne(name.c_str(), mode, &result);
    if (handle_) return;
    if (result == kNotPostScript) throw velcli::Failure(printer + " is not a PostScript printer");
    if (result == kBusy) throw velcli::Failure("another program is opening " + printer + " now: try again");
    throw velcli::Failure("no session on " + printer + ": the printer or its driver did not answer");
  }
  ~Session() { lib_.Termination(handle_); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  DdmSession get() const { return handle_; }

 private:
  const DdmBinding& lib_;
  DdmSession handle_ = nullptr;
};

std::vector<Attribute> AllAttributes(const DdmBinding& lib, DdmSession s) {
  WORD count = 0;
  if (lib.QueryAttributes(s, &count, nullptr, nullptr) != kTooSmall) throw velcli::Failure("no setting list");
  std::vector<Attribute> records(count);
  const LONG result = lib.QueryAttributes(s, &count, nullptr, records.data());
  if (result != kOk) throw velcli::Failure("the setting list cannot be read (" + std::to_string(result) + ")");
  return records;
}

Attribute AttributeOf(const DdmBinding& lib, DdmSession s, WORD id) {
  WORD count = 1;
  Attribute record{};
  const LONG result = lib.QueryAttributes(s, &count, &id, &record);
  if (result != kOk) throw velcli::Failure("the printer has no setting " + std::to_string(id));
  return record;
}

// The value as text, or the call's result code.
LONG ValueText(const DdmBinding& lib, DdmSession s, const Attribute& a, std::string* text) {
  if (a.type == kAttributeValue) {
    LONG value = 0;
    const LONG result = lib.GetValue(s, a.id, &value);
    if (result == kOk) *text = std::to_string(value);
    return result;
  }
  LONG size = static_cast<LONG>(a.size);
  std::vector<char> bytes(a.size + 1, 0);
  const bool string = a.type == kAttributeString;
  const LONG result = string ? lib.GetStringData(s, a.id, bytes.data(), &size)
                             : lib.GetLogFontData(s, a.id, bytes.data(), &size);
  if (result != kOk) return result;
  if (string) {
    *text = "\"" + velcli::Escaped(AnsiToUtf8(std::string(bytes.data(), strnlen(bytes.data(), a.size)))) + "\"";
    return result;
  }
  LOGFONTA font{};
  std::memcpy(&font, bytes.data(), std::min<size_t>(sizeof font, a.size));
  *text = "font(" + std::to_string(font.lfHeight) + "," + std::to_string(font.lfWeight) + ",\"" +
          velcli::Escaped(AnsiToUtf8(std::string(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE)))) + "\")";
  return result;
}

DdmBinding& Library() {
  static DdmBinding lib;
  static const bool loaded = [] {
    std::string why;
    if (lib.Load(u"velddm.dll", &why)) return true;
    std::fprintf(stderr, "velddm-client: %s\n", why.c_str());
    std::exit(kLibraryMissing);
  }();
  (void)loaded;
  return lib;
}

int Get(const Invocation& in) {
  const DdmBinding& lib = Library();
  Session session(lib, in);
  std::vector<Attribute> asked;
  if (in.Args().size() == 1) asked = AllAttributes(lib, session.get());
  for (size_t i = 1; i < in.Args().size(); ++i) asked.push_back(AttributeOf(lib, session.get(), ParseId(in.Arg(i))));
  int exit = velcli::kOk;
  for (const Attribute& a : asked) {
    std::string text;
    const LONG result = ValueText(lib, session.get(), a, &text);
    if (result == kOk) std::printf("%u %s\n", a.id, text.c_str());
    else {
      std::printf("%u - %ld\n", a.id, static_cast<long>(result));
      exit = velcli::kFailed;
    }
  }
  return exit;
}

LONG Save(const DdmBinding& lib, DdmSession s, bool user) { return user ? lib.SaveDataForUser(s) : lib.SaveData(s); }

int Finish(LONG saved) {
  if (saved != kOk) throw velcli::Failure("the settings were not saved (" + std::to_string(saved) + ")");
  std::printf("saved %ld\n", static_cast<long>(saved));
  return velcli::kOk;
}

void SetAll(const DdmBinding& lib, const Session& session, const Invocation& in,
            std::vector<std::pair<WORD, LONG>>* numbers) {
  for (size_t i = 1; i < in.Args().size(); ++i) {
    const std::string& item = in.Arg(i);
    const size_t eq = item.find('=');
    if (eq == std::string::npos) throw velcli::UsageError("set takes ID=VALUE: " + item);
    const WORD id = ParseId(item.substr(0, eq));
    const std::string text = item.substr(eq + 1);
    const Attribute a = AttributeOf(lib, session.get(), id);
    LONG result = 0;
    if (a.type == kAttributeValue) {
      char* end = nullptr;
      errno = 0;
      const long long value = std::strtoll(text.c_str(), &end, 0);
      if (text.empty() || *end != 0) throw velcli::UsageError("setting " + std::to_string(id) + " takes a number");
      if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        throw velcli::Failure("setting " + std::to_string(id) + " refused: " + text +
                              " is outside the 32-bit numbers a setting holds");
      result = lib.SetValue(session.get(), id, static_cast<LONG>(value));
      numbers->emplace_back(id, static_cast<LONG>(value));
    } else if (a.type == kAttributeString) {
      const std::string ansi = Utf8ToAnsi(text);
      result = lib.SetStringData(session.get(), id, ansi.c_str(), static_cast<LONG>(ansi.size() + 1));
    } else {
      throw velcli::UsageError("setting " + std::to_string(id) + " is a font: fonts are not set from text");
    }
    if (result != kOk)
      throw velcli::Failure("setting " + std::to_string(id) + " refused: the driver answered " + std::to_string(result) +
                            (a.type == kAttributeString ? " (too long, or characters it does not take)"
                                                        : " (not a value of this setting)"));
  }
  const LONG saved = Save(lib, session.get(), in.Has("--user"));
  if (saved != kOk) throw velcli::Failure("the settings were not saved (" + std::to_string(saved) + ")");
}

int Set(const Invocation& in) {
  const DdmBinding& lib = Library();
  std::vector<std::pair<WORD, LONG>> numbers;
  {
    Session session(lib, in);
    SetAll(lib, session, in, &numbers);
  }
  // The driver takes a value it cannot keep and saves the old one: what a
  // fresh session reads is what was saved. (A user session's values are
  // the user's own and not read back.)
  if (in.Has("--user")) return Finish(kOk);
  Session again(lib, in);
  for (const auto& [id, value] : numbers) {
    LONG now = 0;
    if (lib.GetValue(again.get(), id, &now) == kOk && now != value)
      throw velcli::Failure("setting " + std::to_string(id) + " refused: " + std::to_string(value) +
                            " is not a value of this setting (it holds " + std::to_string(now) + ")");
  }
  return Finish(kOk);
}

int SaveCommand(const Invocation& in) {
  const DdmBinding& lib = Library();
  Session session(lib, in);
  return Finish(Save(lib, session.get(), in.Has("--user")));
}

int Image(const Invocation& in) {
  const DdmBinding& lib = Library();
  Session session(lib, in);
  const std::string& path = in.Arg(1);
  if (in.Has("--apply")) {
    const std::vector<char> image = velcli::ReadWholeFile(path, kMaxImageBytes);
    const LONG result = lib.SetDDMSetting(session.get(), static_cast<LONG>(image.size()), image.data());
    if (result != kOk) throw velcli::Failure("the image was refused (" + std::to_string(result) + ")");
    return Finish(Save(lib, session.get(), in.Has("--user")));
  }
  LONG size = 0;
  if (lib.GetDDMSetting(session.get(), &size, nullptr) != kTooSmall || size <= 0)
    throw velcli::Failure("the settings image has no size");
  std::vector<char> image(static_cast<size_t>(size));
  const LONG result = lib.GetDDMSetting(session.get(), &size, image.data());
  if (result != kOk) throw velcli::Failure("the settings image cannot be read (" + std::to_string(result) + ")");
  std::ofstream file(path, std::ios::binary);
  if (!file.write(image.data(), static_cast<std::streamsize>(image.size())) || !file.flush())
    throw velcli::Failure("cannot write " + path);
  std::printf("%zu bytes\n", image.size());
  return velcli::kOk;
}

// A distributor's customization file is handed to the driver by a name of
// the machine: the file is copied into the machine's temporary folder for
// the call and removed again.
int Customize(const Invocation& in) {
  const std::vector<char> text = velcli::ReadWholeFile(in.Arg(1), kMaxCustomizeBytes);
  char16_t folder[MAX_PATH] = {};
  const DWORD length = GetTempPathW(MAX_PATH, folder);
  if (length == 0 || length >= MAX_PATH) throw velcli::Failure("the machine has no temporary folder");
  std::u16string path(folder, length);
  if (path.back() != u'\\') path += u'\\';
  path += u"velddm-customize-" + velwin::ToUtf16(std::to_string(GetCurrentProcessId())) + u".dxd";
  const LPCWSTR name = path.c_str();
  HANDLE file = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw velcli::Failure("cannot copy " + in.Arg(1) + " into the machine");
  DWORD written = 0;
  const bool copied = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                      written == text.size();
  CloseHandle(file);
  if (!copied) {
    DeleteFileW(name);
    throw velcli::Failure("cannot copy " + in.Arg(1) + " into the machine");
  }
  LONG result = 0;
  try {
    const DdmBinding& lib = Library();
    Session session(lib, in);
    result = lib.SetCustomizeFile(session.get(), name);
  } catch (...) {
    DeleteFileW(name);
    throw;
  }
  DeleteFileW(name);
  if (result != kOk) throw velcli::Failure("the customization was refused (" + std::to_string(result) + ")");
  return Finish(kOk);
}

const velcli::Option kUserOption[] = {{"--user"}, {"--postscript"}};
const velcli::Option kImageOptions[] = {{"--user"}, {"--apply"}, {"--postscript"}};
const velcli::Option kPostScriptOption[] = {{"--postscript"}};

const velcli::Command kCommands[] = {
    {.name = "get", .synopsis = "PRINTER [ID]... [--user] [--postscript]",
     .summary = "print the settings (all, or those of the IDs) as \"ID VALUE\" lines: numbers, quoted\n"
                "texts, font(HEIGHT,WEIGHT,\"FACE\")",
     .options = kUserOption, .min_args = 1, .max_args = velcli::kAnyNumber, .run = Get},
    {.name = "set", .synopsis = "PRINTER ID=VALUE... [--user] [--postscript]",
     .summary = "change the settings and save them for the printer (--user: for the current user)",
     .options = kUserOption, .min_args = 2, .max_args = velcli::kAnyNumber, .run = Set},
    {.name = "save", .synopsis = "PRINTER [--user] [--postscript]",
     .summary = "store the current settings again for the printer (--user: for the current user)",
     .options = kUserOption, .min_args = 1, .max_args = 1, .run = SaveCommand},
    {.name = "image", .synopsis = "PRINTER FILE [--apply] [--user] [--postscript]",
     .summary = "write the whole settings image to FILE; --apply: load it from FILE and save",
     .options = kImageOptions, .min_args = 2, .max_args = 2, .run = Image, .host_path_arg = 1},
    {.name = "customize", .synopsis = "PRINTER FILE [--postscript]",
     .summary = "install a distributor's customization file (a description file) on the printer",
     .options = kPostScriptOption, .min_args = 2, .max_args = 2, .run = Customize, .host_path_arg = 1},
};

const velcli::Option kToolOptions[] = {velcli::kRootOption};

const velcli::Tool kTool{
    .name = "velddm-client",
    .synopsis = "[--root DIR] COMMAND ...",
    .options = kToolOptions,
    .commands = kCommands,
    .notes = "Sessions work on the printer's shared settings unless --user is given. --postscript opens\n"
             "the session of a PostScript printer (it fails at once while another program opens one).\n"
             "Exit codes: 0 done, 1 the printer or a setting refused what was asked, 2 the command line\n"
             "is wrong, 3 velddm or one of its exports is missing.",
    .needs_machine = true,
};

}  // namespace

int main(int argc, char** argv) { return velcli::RunMachineTool("velddm-client", kTool, argc, argv); }
