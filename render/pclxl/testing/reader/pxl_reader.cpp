/*
 * Reads a job front to back with one running offset: the PJL header, the stream header line, the
 * operations, then the trailer. The stream header settles the byte order, which both the scanner
 * and the session need, so neither is built before it is read. The scanner then cuts out one
 * operation at a time and the session runs it. The first failure ends the reading with its reason
 * and offset in the Result, which keeps what was gathered until then. Strict mode adds its own
 * checks at each of these stages.
 */
#include "pclxl/testing/reader/pxl_reader.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "cli/png_file.h"
#include "pclxl/testing/session/pxl_session.h"
#include "pclxl/testing/reader/pxl_strict.h"
#include "pclxl/testing/reader/pxl_tags.h"

namespace pxl_testing {
namespace {

constexpr std::string_view kUel = "\x1b%-12345X";
// Counts the bytes before the line feed, a carriage return included. A longer line is reported as
// having no end.
constexpr size_t kMaxLine = 4096;

std::string_view View(std::span<const uint8_t> b) { return {reinterpret_cast<const char*>(b.data()), b.size()}; }

// "@PJL ENTER LANGUAGE = PCLXL" with any spacing and case; strict mode
// takes only the form the job header maker writes.
bool IsPclXlSwitch(std::string_view line, bool strict) {
  if (strict) return line == "@PJL ENTER LANGUAGE=PCLXL";
  // Spaces and tabs are dropped and letters raised, so "@pjl enter language = pclxl" becomes
  // "@PJLENTERLANGUAGE=PCLXL". The cast to unsigned char is needed because toupper is undefined
  // for negative values.
  std::string squeezed;
  for (char c : line)
    if (c != ' ' && c != '\t') squeezed += char(std::toupper(static_cast<unsigned char>(c)));
  return squeezed == "@PJLENTERLANGUAGE=PCLXL";
}

// Serves one Run. It holds only views, references and pointers, so the job, the options, the
// receiver and the result must outlive it. A null receiver means that the pages stay in the
// result.
class Reader {
 public:
  Reader(std::span<const uint8_t> job, const Options& options, const PageReceiver* receiver, Result* result)
      : job_(job), text_(View(job)), options_(options), receiver_(receiver), result_(result) {}

  void Run();

 private:
  // Returns false so that a caller can fail and return in one statement. A second call would
  // replace the first reason, so callers return at once.
  bool Fail(const std::string& why, size_t at) {
    result_->error = why;
    result_->error_offset = at;
    return false;
  }
  bool Strict() const { return options_.mode == Mode::kStrict; }
  bool Line(size_t* at, std::string_view* line);
  bool Header(size_t* at);
  bool StreamHeader(size_t* at, bool* little);
  bool Trailer(size_t at);

  std::span<const uint8_t> job_;
  // The same bytes as job_, seen as characters; an offset into one is valid in the other.
  std::string_view text_;
  const Options& options_;
  const PageReceiver* receiver_;
  Result* result_;
};

// Moves the offset past the line feed only on success, so a failure is reported at the line's
// start. The line handed back is a view into the job, without "\n" or "\r\n".
bool Reader::Line(size_t* at, std::string_view* line) {
  const size_t end = text_.find('\n', *at);
  if (end == std::string_view::npos || end - *at > kMaxLine) return Fail("a line of the PJL header or trailer has no end", *at);
  *line = text_.substr(*at, end - *at);
  if (line->ends_with('\r')) line->remove_suffix(1);
  *at = end + 1;
  return true;
}

bool Reader::Header(size_t* at) {
  if (text_.substr(0, kUel.size()) != kUel) return Fail("the job does not begin with the universal exit", 0);
  *at = kUel.size();
  for (;;) {
    // Line moves the offset on, so the start is kept for the error reports below.
    const size_t start = *at;
    std::string_view line;
    if (!Line(at, &line)) return false;
    if (Strict() && !line.starts_with("@PJL")) return Fail("a line of the PJL header that is not a PJL command", start);
    result_->pjl.emplace_back(line);
    if (IsPclXlSwitch(line, Strict())) return true;
    if (!Strict() && line.find("LANGUAGE") != std::string_view::npos && line.find("ENTER") != std::string_view::npos)
      return Fail("the PJL header switches to another language than PCL XL", start);
  }
}

bool Reader::StreamHeader(size_t* at, bool* little) {
  const size_t start = *at;
  const size_t end = text_.find('\n', start);
  if (end == std::string_view::npos || end - start > kMaxLine) return Fail("the stream header line has no end", start);
  std::string_view line = text_.substr(start, end - start);
  *at = end + 1;
  // Stored before the checks, so a refused header can still be looked at in the result.
  result_->stream_header = std::string(line);
  if (line.empty() || (line[0] != ')' && line[0] != '(' && line[0] != '`'))
    return Fail("the stream header names no binding", start);
  if (line[0] == '`') return Fail("the ASCII binding is not read here", start);
  *little = line[0] == ')';
  if (!line.substr(1).starts_with(" HP-PCL XL;")) return Fail("the stream header is not a PCL XL stream header", start);
  // Protocol class and revision, then an optional comment after ';'.
  std::string_view rest = line.substr(12);
  // With no comment after the revision, a carriage return would otherwise count as part of that
  // number and fail the digit test.
  if (rest.ends_with('\r')) rest.remove_suffix(1);
  const size_t semi = rest.find(';');
  // The end of the revision is the second ';' or, without one, the end of the line. For "2;1;x"
  // semi is 1 and this is 3, giving "2" and "1"; for "2;1" it is 3 as well.
  const size_t end_of_class = std::min(rest.find(';', semi == std::string_view::npos ? rest.size() : semi + 1), rest.size());
  auto digits = [](std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  };
  if (semi == std::string_view::npos || !digits(rest.substr(0, semi)) || !digits(rest.substr(semi + 1, end_of_class - semi - 1)))
    return Fail("the stream header's protocol class is not two numbers", start);
  if (Strict()) {
    if (!*little) return Fail("the stream is not in the little-endian binding", start);
    // The second ';' is required too: "2;1;" passes and "2;1" alone does not.
    if (rest.substr(0, end_of_class) != "2;1" || end_of_class == rest.size()) return Fail("the stream header declares another protocol class than 2.1", start);
  }
  return true;
}

// After the universal exit: PJL lines up to the end of job, and maybe one
// more universal exit.
bool Reader::Trailer(size_t at) {
  if (text_.substr(at, kUel.size()) != kUel) return Fail("an escape that is not the universal exit", at);
  at += kUel.size();
  // Format mode ignores whatever follows the universal exit.
  if (!Strict()) return true;
  bool eoj = false;
  while (at < text_.size()) {
    // Tested before Line is called, because the closing universal exit has no line feed and would
    // fail there.
    if (text_.substr(at) == kUel) return eoj || Fail("the trailer has no end of job", at);
    if (eoj) return Fail("bytes after the trailer's end of job", at);
    const size_t start = at;
    std::string_view line;
    if (!Line(&at, &line)) return false;
    if (!line.starts_with("@PJL")) return Fail("a line of the trailer that is not a PJL command", start);
    eoj = line == "@PJL EOJ" || line.starts_with("@PJL EOJ ");
  }
  // Reached when the text ends without a second universal exit, which is accepted once the end of
  // job has been seen.
  return eoj || Fail("the trailer has no end of job", at);
}

void Reader::Run() {
  size_t at = 0;
  if (options_.framed && !Header(&at)) return;
  bool little = true;
  if (!StreamHeader(&at, &little)) return;
  Session session(options_, little, result_);
  if (!options_.framed) session.AssumeOpenPage();
  if (Strict()) session.SetCheck(CheckStrictOperation);
  session.SetPageReceiver(receiver_);
  // Without a receiver the operations are kept; with one, only on request.
  const bool keep = !receiver_ || receiver_->keep_operations;
  Scanner scanner(job_, at, little);
  for (;;) {
    Operation op;
    const size_t before = scanner.Position();
    const Scanner::Step step = scanner.Next(&op);
    if (step == Scanner::Step::kError) {
      Fail(scanner.Error(), scanner.ErrorOffset());
      return;
    }
    // Comes before the end is handled, so whitespace ahead of the trailer is refused as well.
    if (Strict() && scanner.WhitespaceBytes() > 0) {
      Fail("whitespace between the stream's tokens", before);
      return;
    }
    if (step == Scanner::Step::kEnd || step == Scanner::Step::kEscape) {
      if (options_.framed && step == Scanner::Step::kEnd && Strict()) {
        Fail("the job ends without a trailer", scanner.Position());
        return;
      }
      // The session is closed before the trailer is looked at; if that fails, the trailer is not
      // read.
      if (!session.Finish(scanner.Position())) return;
      if (step == Scanner::Step::kEscape) Trailer(scanner.Position());
      return;
    }
    // Checked before the session runs it, so a refused operation is neither run nor kept.
    if (Strict()) {
      if (const std::string why = CheckStrictOperation(op); !why.empty()) {
        Fail(why, op.offset);
        return;
      }
    }
    if (!session.Run(op)) return;
    // Moved from only after the session has run it; each turn of the loop starts with a new one.
    if (keep) result_->operations.push_back(std::move(op));
  }
}

}  // namespace

std::string Result::Describe() const {
  return error.empty() ? "read whole" : "offset " + std::to_string(error_offset) + ": " + error;
}

Result ReadPclXl(std::span<const uint8_t> job, const Options& options) {
  Result result;
  Reader(job, options, nullptr, &result).Run();
  return result;
}

Result ReadPclXl(std::span<const uint8_t> job, const Options& options, const PageReceiver& receiver) {
  Result result;
  Reader(job, options, &receiver, &result).Run();
  return result;
}

bool WritePagePng(const Page& page, const std::filesystem::path& path) {
  // Must precede the casts below, which would turn a negative size into a huge count.
  if (page.width <= 0 || page.height <= 0) return false;
  const size_t count = size_t(page.width) * size_t(page.height);
  if (page.pixels.size() < count) return false;
  // Cairo's RGB24 pixels (0x00RRGGBB) as the PNG writer's bytes.
  std::vector<uint8_t> rgb(count * 3);
  uint8_t* out = rgb.data();
  for (size_t i = 0; i < count; ++i, out += 3) {
    // The top byte is dropped: 0x00FF8000 is written as FF 80 00.
    const uint32_t p = page.pixels[i];
    out[0] = uint8_t(p >> 16);
    out[1] = uint8_t(p >> 8);
    out[2] = uint8_t(p);
  }
  return velcli::WriteRgbPng(path.string(), page.width, page.height, rgb);
}

}  // namespace pxl_testing
