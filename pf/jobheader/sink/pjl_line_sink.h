#pragma once
// The one way text enters a job header. Settings, user names, document names
// and the texts of helper libraries end up inside PJL lines; a line end, a
// quote or an escape in any of them would let the value start a command of
// its own. Every line is therefore assembled here from a fixed form and a
// value that is checked in the bytes that reach the printer: no control byte
// and no DEL, no double quote inside a quoted value, unquoted values from a
// small safe set, numbers written anew, and a bounded length. A value that
// fails is dropped with its line (or replaced by the caller's fallback) and
// logged by name only, never with its content.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "jobheader/sink/pjl_style.h"
#include "velwin/win_types.h"

namespace Qvpf {

// A value on its way into a line: wide text, or 8-bit text in a named code
// page (the ANSI page, or UTF-8 for a UTF-8 job's record texts).
class PjlText {
 public:
  // Implicit: wide text is the common case.
  PjlText(std::u16string_view wide) : wide_(wide) {}          // NOLINT
  PjlText(const char16_t* wide) : wide_(wide) {}              // NOLINT
  PjlText(const std::u16string& wide) : wide_(wide) {}        // NOLINT
  static PjlText Ansi(std::string_view text) { return PjlText(text, 0); }
  static PjlText Utf8(std::string_view text) { return PjlText(text, 65001); }
  // The text as UTF-16; none when its bytes are not valid in their page.
  std::optional<std::u16string> Decode() const;

 private:
  PjlText(std::string_view narrow, UINT codePage) : narrow_(narrow), codePage_(codePage), isNarrow_(true) {}
  std::u16string_view wide_;
  std::string_view narrow_;
  UINT codePage_ = 0;
  bool isNarrow_ = false;
};

// Why a value was refused.
enum class PjlReject {
  kNone,
  kNotEncodable,   // not valid in its page, or the output page lacks a character
  kControl,        // a byte below 0x20 or DEL
  kQuote,          // a double quote inside a quoted value
  kUnsafeKeyword,  // an unquoted value outside the safe set
  kNotNumber,
  kTooLong,
  kBadName,        // a variable name or attribute code of the wrong form
  kBadRawLine,     // raw text that is not one job-attribute line
};

class CPjlLineSink {
 public:
  // Longest line, line end not counted (the writers' 1,024-byte buffers).
  static constexpr size_t kMaxLineBytes = 1023;

  // Lines are appended to out. utf8: the job's PJL text is UTF-8, else the
  // machine's ANSI code page.
  CPjlLineSink(std::string& out, PjlStyle style, bool utf8, std::string_view lineEnd);

  PjlStyle Style() const { return style_; }
  bool IsUtf8() const { return utf8_; }
  const std::string& LineEnd() const { return lineEnd_; }

  // Each writer answers true when it wrote its line, false when the style
  // has no such line or the line was dropped (LastReject tells which).

  // The universal exit: ESC "%-12345X", no line end; nothing in style 0.
  bool WriteUel();
  // A fixed command of the header's frame ("@PJL EOJ", "@PL>RQTM", ...),
  // given by the code, never by a setting.
  bool WriteCommand(std::string_view command);
  // Every style but 0: "@PJL COMMENT key=value"; no double quote in the
  // value.
  bool WriteComment(std::string_view key, const PjlText& value);
  // Every style but 0: "@PJL COMMENT word", a mark of the code's own (a
  // plain keyword).
  bool WriteCommentWord(std::string_view word);
  // Every style but 0: @PJL COMMENT key "value"; (a device attribute the
  // comment carries).
  bool WriteCommentQuoted(std::string_view key, const PjlText& value);
  // Every style but 0: "@PJL COMMENT PRINTJOBINFO key=value", the job
  // summary's lines (its frame lines are fixed commands).
  bool WriteInfoComment(std::string_view key, const PjlText& value);
  // Every style but 0: "@PJL JOBINFO key=value", the value a plain keyword
  // (IsSafePjlKeyword).
  bool WriteJobInfo(std::string_view key, const PjlText& value);
  // Styles 2 and 3: "@PJL SET name=value", or with the value in quotes.
  bool WriteSet(std::string_view name, const PjlText& value, bool quoted);
  // Styles 2 and 3: "@PJL SET name=<decimal>".
  bool WriteSetNumber(std::string_view name, int64_t value);
  // The same from text: a decimal number (ParsePjlNumber) is written as it
  // was given, leading zeros included, so the device sees the setting's
  // own bytes; any other text is refused.
  bool WriteSetNumberText(std::string_view name, std::string_view text);
  // Styles 2 and 3: @PJL SET JOBNAME="name".
  bool WriteJobName(const PjlText& name);
  // Style 1 "@code=value", style 3 @PJL SET JOBATTR="@code=value". When the
  // value fails and a fallback is given, the fallback is written instead.
  bool WriteJobAttr(std::string_view code, const PjlText& value,
                    std::optional<PjlText> fallback = std::nullopt);
  bool WriteJobAttrNumber(std::string_view code, int64_t value);
  // As WriteSetNumberText, in a job attribute.
  bool WriteJobAttrNumberText(std::string_view code, std::string_view text);
  // Free text of the form "@code=value", one attribute a line; each line
  // goes out as WriteJobAttr would write it. Returns the lines written.
  int WriteJobAttrRaw(std::string_view text);
  // Stored job-attribute lines (the fax user interface's), each ending in a
  // line feed, in the output's code page; only lines of the form
  // @PJL SET JOBATTR="@code=value" pass, in every style. Text after the
  // last line feed is dropped. Returns the lines written.
  int AppendJobAttrLines(std::string_view text);

  PjlReject LastReject() const { return lastReject_; }

 private:
  // The value in the output's page, checked (see CheckValue, and no C1
  // control or Unicode line separator); refused and logged otherwise.
  std::optional<std::string> Value(const PjlText& value, bool quoted, std::string_view what, std::string_view name);
  bool Refuse(PjlReject why, std::string_view what, std::string_view name);
  bool Emit(std::string line, std::string_view what, std::string_view name);
  bool CheckValue(const std::string& bytes, bool quoted, std::string_view what, std::string_view name);
  bool WriteJobAttrEncoded(std::string_view code, const std::string& value);

  std::string& out_;
  PjlStyle style_;
  bool utf8_;
  std::string lineEnd_;
  PjlReject lastReject_ = PjlReject::kNone;
};

// The one reading of a number in a setting: an optional '-' and decimal
// digits, nothing else, within 64 bits.
std::optional<int64_t> ParsePjlNumber(std::string_view text);
// Whether every byte is allowed inside a value (no control byte, no DEL,
// and with quoted no double quote).
bool IsSafePjlValue(std::string_view bytes, bool quoted);
// Letters, digits, '_', '.', '+' and '-', at least one.
bool IsSafePjlKeyword(std::string_view value);
// A variable name: a capital letter, then capitals, digits and '_'.
bool IsPjlVariableName(std::string_view name);
// A job-attribute code: 2 to 8 capitals or digits.
bool IsJobAttrCode(std::string_view code);

}  // namespace Qvpf
