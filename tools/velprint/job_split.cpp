#include "job_split.h"

#include <cctype>
#include <string_view>

namespace velprint {
namespace {

constexpr std::string_view kUel = "\x1b%-12345X";

std::string_view View(std::span<const uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Skips spaces and tabs.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool StartsWithWord(std::string_view* s, std::string_view word) {
  const std::string_view t = Trimmed(*s);
  if (t.size() < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(t[i])) != word[i]) return false;
  *s = t.substr(word.size());
  return true;
}

// The language of a switch line ("@PJL ENTER LANGUAGE = X" with any
// spacing and case, or "@PL>X"), or nothing for another line.
std::optional<std::string> LanguageOf(std::string_view line) {
  if (line.starts_with("@PL>") && line.size() > 4) return std::string(line.substr(4));
  if (!line.starts_with("@PJL")) return std::nullopt;
  std::string_view rest = line.substr(4);
  if (!StartsWithWord(&rest, "ENTER") || !StartsWithWord(&rest, "LANGUAGE") || !StartsWithWord(&rest, "="))
    return std::nullopt;
  rest = Trimmed(rest);
  if (rest.empty()) return std::nullopt;
  return std::string(rest);
}

// Whole lines that each start with "@" (nothing at all is fine too).
bool PjlLinesOnly(std::string_view s) {
  while (!s.empty()) {
    const size_t end = s.find('\n');
    if (end == std::string_view::npos || s.front() != '@') return false;
    s.remove_prefix(end + 1);
  }
  return true;
}

}  // namespace

JobParts SplitJob(std::span<const uint8_t> job, const std::string& name) {
  auto fail = [&](const std::string& what) { throw InputError(name, 0, what); };
  const std::string_view text = View(job);
  JobParts parts;
  size_t at = 0;
  if (text.starts_with("<?xml")) {
    at = text.find(kUel);
    if (at == std::string_view::npos) fail("the job ticket is not followed by a PJL header");
    parts.ticketBytes = at;
  }
  if (text.substr(at, kUel.size()) != kUel)
    fail("the job does not start with a PJL header (the universal exit \\x1b%-12345X)");
  at += kUel.size();
  // The header's lines, up to and with the language switch.
  while (parts.language.empty()) {
    const size_t end = text.find('\n', at);
    if (end == std::string_view::npos || end - at > 4096) fail("the PJL header has no language switch");
    std::string_view line = text.substr(at, end - at);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!line.starts_with("@")) fail("line " + std::to_string(parts.header.size() + 1) + " of the PJL header is not a PJL command");
    parts.header.emplace_back(line);
    if (auto language = LanguageOf(line)) parts.language = *language;
    if (line == "@PJL SET RENDERMODE=COLOR") parts.colour = true;
    if (line == "@PJL SET RENDERMODE=GRAYSCALE") parts.colour = false;
    at = end + 1;
  }
  // The trailer: the last universal exit followed by PJL lines (the job's
  // summary comments) up to an end of job.
  size_t trailer = std::string_view::npos;
  for (std::string_view eoj : {std::string_view("@PJL EOJ"), std::string_view("@EOJO")}) {
    const size_t end = text.rfind(eoj);
    if (end == std::string_view::npos || end < at + kUel.size()) continue;
    const size_t found = text.rfind(kUel, end - kUel.size());
    if (found == std::string_view::npos || found < at) continue;
    if (!PjlLinesOnly(text.substr(found + kUel.size(), end - found - kUel.size()))) continue;
    if (trailer == std::string_view::npos || found > trailer) trailer = found;
  }
  if (trailer == std::string_view::npos) fail("the job has no trailer (the end of job after its pages): it was not ended");
  // The render modules end the trailer with the end-of-job line; a trailer
  // may also close with one more universal exit.
  if (!text.ends_with(kUel) && !text.ends_with('\n'))
    fail("the job's trailer ends neither with a line nor with the universal exit");
  parts.stream = job.subspan(at, trailer - at);
  parts.trailerBytes = text.size() - trailer;
  return parts;
}

}  // namespace velprint
