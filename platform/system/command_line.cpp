// The process's command line in its Windows form, and its splitting.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "velwin/last_error.h"
#include "velwin/module.h"
#include "velwin/msgbox.h"
#include "velwin/process.h"
#include "velwin/process_start.h"
#include "velwin/utf.h"

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// Empty when the path does not fit: a returned length equal to the buffer size means it was cut
// off.
std::u16string ProgramPath() {
  WCHAR path[MAX_PATH * 4];
  const DWORD n = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
  return std::u16string(path, n < std::size(path) ? n : 0);
}

}  // namespace

// Quotes an argument so that Split below reads it back unchanged. An empty argument becomes "",
// since it would vanish otherwise; backslashes alone need no quotes, so a\b stays as it is.
std::u16string velwin::QuoteArgument(std::u16string_view arg) {
  if (!arg.empty() && arg.find_first_of(u" \t\"") == std::u16string_view::npos) return std::u16string(arg);
  std::u16string out = u"\"";
  size_t slashes = 0;
  for (char16_t c : arg) {
    if (c == u'\\') {
      ++slashes;
      continue;
    }
    // Backslashes matter only before a quote: there they are doubled and one more escapes the
    // quote, so a\" becomes a\\\" inside the quotes. Before other characters they are written as
    // counted.
    out.append(c == u'"' ? slashes * 2 + 1 : slashes, u'\\');
    slashes = 0;
    out += c;
  }
  out.append(slashes * 2, u'\\');
  return out + u"\"";
}

namespace {

std::u16string BuildCommandLine() {
  const std::u16string program = ProgramPath();
  // Only plain quotes here, as Split reads no escapes in the program name.
  std::u16string line = program.find_first_of(u" \t") == std::u16string::npos ? program : u"\"" + program + u"\"";
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  for (size_t at = 0; at < raw.size();) {
    const size_t end = raw.find('\0', at);
    args.push_back(raw.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  // Starts at 1 because the program's Windows path already stands in for argv[0].
  for (size_t i = 1; i < args.size(); ++i) {
    line += u' ';
    line += velwin::QuoteArgument(velwin::ToUtf16(args[i]));
  }
  return line;
}

std::vector<std::u16string> Split(std::u16string_view line) {
  std::vector<std::u16string> args;
  size_t i = 0;
  // The program name: no escapes, quotes only group.
  std::u16string first;
  if (i < line.size() && line[i] == u'"') {
    const size_t close = line.find(u'"', i + 1);
    first = line.substr(i + 1, close == std::u16string_view::npos ? std::u16string_view::npos : close - i - 1);
    i = close == std::u16string_view::npos ? line.size() : close + 1;
  } else {
    while (i < line.size() && !IsBlank(line[i])) first += line[i++];
  }
  args.push_back(first);
  for (;;) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size()) break;
    std::u16string arg;
    bool quoted = false;
    while (i < line.size() && (quoted || !IsBlank(line[i]))) {
      if (line[i] == u'\\') {
        size_t slashes = 0;
        // A run of backslashes before a quote is halved: three give one backslash and a literal
        // quote, two give one backslash and leave the quote to open or close quoting on the next
        // turn.
        for (; i < line.size() && line[i] == u'\\'; ++i) ++slashes;
        if (i < line.size() && line[i] == u'"') {
          arg.append(slashes / 2, u'\\');
          if (slashes % 2) {
            arg += u'"';
            ++i;
          }
        } else {
          arg.append(slashes, u'\\');
        }
      } else if (line[i] == u'"') {
        if (quoted && i + 1 < line.size() && line[i + 1] == u'"') {
          arg += u'"';  // "" inside quotes is one quote
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        arg += line[i++];
      }
    }
    // Reached for "" as well, which gives an empty argument.
    args.push_back(std::move(arg));
  }
  return args;
}

}  // namespace

LPWSTR WINAPI GetCommandLineW() {
  // Built once and kept until exit, so each call returns the same writable buffer, including
  // anything a caller has changed in it.
  static std::u16string* line = new std::u16string(BuildCommandLine());
  return line->data();
}

LPWSTR* WINAPI CommandLineToArgvW(LPCWSTR lpCmdLine, int* pNumArgs) {
  if (!pNumArgs) return velwin::Fail(ERROR_INVALID_PARAMETER, static_cast<LPWSTR*>(nullptr));
  // An empty or null line means the program itself.
  const std::vector<std::u16string> args =
      lpCmdLine && *lpCmdLine ? Split(velwin::WideView(lpCmdLine)) : std::vector<std::u16string>{ProgramPath()};
  size_t chars = 0;
  for (const auto& a : args) chars += a.size() + 1;
  // The pointers, with a null one at the end, come first and the texts follow in the same block,
  // so one LocalFree releases everything.
  const size_t pointers = (args.size() + 1) * sizeof(LPWSTR);
  auto* block = static_cast<BYTE*>(LocalAlloc(LMEM_FIXED, pointers + chars * sizeof(WCHAR)));
  if (!block) return nullptr;
  auto* argv = reinterpret_cast<LPWSTR*>(block);
  auto* text = reinterpret_cast<WCHAR*>(block + pointers);
  for (size_t k = 0; k < args.size(); ++k) {
    argv[k] = text;
    args[k].copy(text, args[k].size());
    text[args[k].size()] = 0;
    text += args[k].size() + 1;
  }
  argv[args.size()] = nullptr;
  *pNumArgs = static_cast<int>(args.size());
  return argv;
}
