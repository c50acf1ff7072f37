#include "jobheader/testing/pjl_checker.h"

#include <array>

namespace Qvpf::testing {
namespace {

constexpr std::string_view kUel = "\x1B%-12345X";

bool Upper(char c) { return c >= 'A' && c <= 'Z'; }
bool Digit(char c) { return c >= '0' && c <= '9'; }

bool VariableName(std::string_view s) {
  if (s.empty() || !Upper(s[0])) return false;
  for (char c : s)
    if (!Upper(c) && !Digit(c) && c != '_') return false;
  return true;
}

bool Code(std::string_view s) {
  if (s.size() < 2 || s.size() > 8) return false;
  for (char c : s)
    if (!Upper(c) && !Digit(c)) return false;
  return true;
}

bool PlainValue(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!Upper(c) && !Digit(c) && !(c >= 'a' && c <= 'z') && c != '_' && c != '.' && c != '+' && c != '-')
      return false;
  return true;
}

bool NoQuote(std::string_view s) { return s.find('"') == std::string_view::npos; }

// "@CODE=value" with a value free of quotes.
bool AttrBody(std::string_view s) {
  if (s.empty() || s[0] != '@') return false;
  const size_t eq = s.find('=');
  return eq != std::string_view::npos && Code(s.substr(1, eq - 1)) && NoQuote(s.substr(eq + 1));
}

const char* LanguageName(int pdl, bool shortForm) {
  static constexpr std::array<const char*, 4> kLong = {"POSTSCRIPT", "PCLXL", "DQZ", "RQTM"};
  static constexpr std::array<const char*, 4> kShort = {"PostScript", "PCLXL", "DQZ", "RQTM"};
  if (pdl < 0 || pdl > 3) return nullptr;
  return shortForm ? kShort[static_cast<size_t>(pdl)] : kLong[static_cast<size_t>(pdl)];
}

bool IsLanguageLine(std::string_view line) {
  return line.starts_with("@PJL ENTER LANGUAGE") || line.starts_with("@PL>");
}

// One line of the style's forms, not the language switch.
std::string CheckLine(std::string_view line, int style) {
  for (unsigned char b : line)
    if (b < 0x20 || b == 0x7F) return "control byte in line";
  // Job-attribute lines stored by the fax interface are appended as stored,
  // whatever the style.
  if (line.starts_with("@PJL SET JOBATTR=")) {
    const std::string_view v = line.substr(17);
    if (v.size() < 2 || v.front() != '"' || v.back() != '"' || !AttrBody(v.substr(1, v.size() - 2)))
      return "malformed JOBATTR line";
    return {};
  }
  // Comments and job information carry free text to the end of the line.
  for (std::string_view command : {std::string_view("@PJL COMMENT "), std::string_view("@PJL JOBINFO ")}) {
    if (!line.starts_with(command)) continue;
    std::string_view rest = line.substr(command.size());
    // The job summary block: its frame lines, then "key=value" lines.
    if (command.starts_with("@PJL COMMENT") && rest.starts_with("PRINTJOBINFO ")) {
      rest.remove_prefix(13);
      if (rest == "BEGIN" || rest == "END") return {};
    }
    const size_t eq = rest.find('=');
    if (command.starts_with("@PJL COMMENT") && eq == std::string_view::npos) {
      // A plain mark, or a device attribute: NAME "value";
      if (PlainValue(rest)) return {};
      const size_t space = rest.find(' ');
      if (space == std::string_view::npos || !VariableName(rest.substr(0, space))) return "malformed comment";
      const std::string_view quoted = rest.substr(space + 1);
      if (quoted.size() < 3 || quoted.front() != '"' || !quoted.ends_with("\";") ||
          !NoQuote(quoted.substr(1, quoted.size() - 3)))
        return "malformed comment attribute";
      return {};
    }
    if (eq == std::string_view::npos || !VariableName(rest.substr(0, eq))) return "malformed comment";
    // A quote opens a string that must be closed: free text has none. The
    // job information value is unquoted and ends at the first blank.
    if (!NoQuote(rest.substr(eq + 1))) return "quote in free text";
    if (command.starts_with("@PJL JOBINFO") && !PlainValue(rest.substr(eq + 1))) return "job information not plain";
    return {};
  }
  if (line == "@PJL JOB MODE=PRINTER" || line == "@PJL JOB MODE=SENDOVA") {
    return style == 3 ? std::string() : "JOB MODE outside style 3";
  }
  if (style == 1) {
    if (AttrBody(line)) return {};
    return "not a short-form attribute";
  }
  if (!line.starts_with("@PJL SET ")) return "not a SET line";
  const std::string_view rest = line.substr(9);
  const size_t eq = rest.find('=');
  if (eq == std::string_view::npos || !VariableName(rest.substr(0, eq))) return "bad variable name";
  const std::string_view v = rest.substr(eq + 1);
  if (!v.empty() && v.front() == '"') {
    if (v.size() < 2 || v.back() != '"' || !NoQuote(v.substr(1, v.size() - 2))) return "unbalanced quotes";
    return {};
  }
  if (!PlainValue(v)) return "unquoted value outside the plain set";
  return {};
}

}  // namespace

// Splits text into lines that all end in lineEnd; fails on a stray piece.
bool SplitPjlLines(std::string_view text, std::string_view lineEnd, PjlCheck& result) {
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find(lineEnd, at);
    if (end == std::string_view::npos) {
      result.error = "text after the last line end";
      return false;
    }
    const std::string_view line = text.substr(at, end - at);
    // The other line end inside a line means two line ends in one job.
    if (line.find('\r') != std::string_view::npos || line.find('\n') != std::string_view::npos) {
      result.error = "line " + std::to_string(result.lines.size() + 1) + ": mixed line ends";
      return false;
    }
    result.lines.emplace_back(line);
    at = end + lineEnd.size();
  }
  return true;
}

PjlCheck CheckPjlLines(std::string_view text, int style, std::string_view lineEnd) {
  PjlCheck result;
  if (!SplitPjlLines(text, lineEnd, result)) return result;
  for (size_t i = 0; i < result.lines.size(); ++i) {
    std::string why = IsLanguageLine(result.lines[i]) ? "language switch" : CheckLine(result.lines[i], style);
    if (!why.empty()) {
      result.error = "line " + std::to_string(i + 1) + ": " + why;
      return result;
    }
  }
  result.ok = true;
  return result;
}

bool SplitPjlText(std::string_view text, int style, int pdl, PjlCheck& result) {
  if (style == 0) {
    result.ok = text.empty();
    if (!result.ok) result.error = "style 0 writes nothing";
    return false;
  }
  if (!text.starts_with(kUel)) {
    result.error = "no universal exit at the start";
    return false;
  }
  return SplitPjlLines(text.substr(kUel.size()), pdl == 0 ? "\r\n" : "\n", result);
}

PjlCheck CheckPjlHeader(std::string_view text, int style, int pdl) {
  PjlCheck result;
  if (!SplitPjlText(text, style, pdl, result)) return result;
  if (result.lines.empty()) {
    result.error = "no language switch";
    return result;
  }
  const char* language = LanguageName(pdl, style == 1);
  if (!language) {
    result.error = "unknown PDL";
    return result;
  }
  const std::string expected = style == 1 ? std::string("@PL>") + language
                                          : std::string("@PJL ENTER LANGUAGE=") + language;
  if (result.lines.back() != expected) {
    result.error = "last line is not " + expected;
    return result;
  }
  for (size_t i = 0; i + 1 < result.lines.size(); ++i) {
    std::string why = IsLanguageLine(result.lines[i]) ? "language switch before the end"
                                                      : CheckLine(result.lines[i], style);
    if (!why.empty()) {
      result.error = "line " + std::to_string(i + 1) + ": " + why;
      return result;
    }
  }
  result.ok = true;
  return result;
}

PjlCheck CheckPjlFooter(std::string_view text, int style, int pdl) {
  PjlCheck result;
  std::string expected;
  if (style != 0) {
    expected = std::string(kUel) + (style == 1 ? "@EOJO" : "@PJL EOJ") + (pdl == 0 ? "\r\n" : "\n");
  }
  result.ok = text == expected;
  if (!result.ok) result.error = "footer differs";
  return result;
}

}  // namespace Qvpf::testing
