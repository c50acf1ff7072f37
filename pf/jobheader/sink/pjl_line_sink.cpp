/*
 * Builds PJL lines from untrusted texts and appends them to the caller's string. Apart from
 * WriteUel, a public writer, itself or through the writer it calls, resets lastReject_ and tests
 * the style first, so failure with kNone means that the style has no such line. Values then pass
 * through Value, which converts them to the output page and checks them, and finished lines go
 * through Emit. Refuse records and logs a rejection. AppendJobAttrLines differs in that it tests
 * stored bytes and passes them on without converting them.
 */
#include "jobheader/sink/pjl_line_sink.h"

#include <charconv>
#include <climits>

#include "description/log/log.h"
#include "velwin/text.h"

namespace Qvpf {
namespace {

// The hex escape ends at '%', which is no hex digit, so the first byte is a single ESC.
constexpr std::string_view kUel = "\x1B%-12345X";
// Ends with the opening quote and the '@', so the attribute code follows directly and the line
// still needs a closing quote.
constexpr std::string_view kJobAttrPrefix = "@PJL SET JOBATTR=\"@";

bool IsUpperOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// A high surrogate must be followed by a low one, and the pair is then skipped as a unit.
// EncodeStrict needs this test because the UTF-8 conversion with flags 0 replaces a lone surrogate
// instead of failing.
bool HasLoneSurrogate(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return true;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return true;
    }
  }
  return false;
}

std::optional<std::u16string> DecodeStrict(std::string_view text, UINT codePage) {
  // The conversion call rejects a length of zero, so without this line an empty text would look
  // like invalid bytes.
  if (text.empty()) return std::u16string();
  if (text.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
  const int n = static_cast<int>(text.size());
  // The first call only measures and the second fills the buffer. MB_ERR_INVALID_CHARS makes a
  // malformed byte sequence fail rather than turn into a replacement character.
  const int needed = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), n, nullptr, 0);
  if (needed <= 0) return std::nullopt;
  std::u16string out(static_cast<size_t>(needed), u'\0');
  if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), n, out.data(), needed) != needed)
    return std::nullopt;
  return out;
}

// Wide text in the output's page; none when a character cannot be written
// as itself (the page would substitute its default character).
std::optional<std::string> EncodeStrict(std::u16string_view text, UINT codePage) {
  if (text.empty()) return std::string();
  if (HasLoneSurrogate(text) || text.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
  const int n = static_cast<int>(text.size());
  BOOL usedDefault = FALSE;
  // For CP_UTF8 the call requires this pointer to be null; usedDefault then stays FALSE and the
  // surrogate test does the work.
  LPBOOL used = codePage == CP_UTF8 ? nullptr : &usedDefault;
  const int needed = WideCharToMultiByte(codePage, 0, text.data(), n, nullptr, 0, nullptr, used);
  if (needed <= 0 || usedDefault) return std::nullopt;
  std::string out(static_cast<size_t>(needed), '\0');
  if (WideCharToMultiByte(codePage, 0, text.data(), n, out.data(), needed, nullptr, used) != needed ||
      usedDefault)
    return std::nullopt;
  return out;
}

const char* Reason(PjlReject why) {
  switch (why) {
    case PjlReject::kNone: return "none";
    case PjlReject::kNotEncodable: return "not representable in the job's code page";
    case PjlReject::kControl: return "control character";
    case PjlReject::kQuote: return "double quote";
    case PjlReject::kUnsafeKeyword: return "not a plain keyword";
    case PjlReject::kNotNumber: return "not a number";
    case PjlReject::kTooLong: return "line too long";
    case PjlReject::kBadName: return "bad name";
    case PjlReject::kBadRawLine: return "not a job attribute line";
  }
  return "?";
}

// Splits at line feeds; with keepLast false the text after the last line
// feed is dropped. A carriage return before a line feed belongs to the
// line end.
template <typename View, typename Fn>
void ForEachLine(View text, bool keepLast, Fn fn) {
  // "a\r\n\r\nb" gives "a", an empty line and, with keepLast, "b". Text that ends in a line feed
  // gives no extra empty line, since start has then reached the size.
  size_t start = 0;
  while (start < text.size()) {
    const size_t lf = text.find(static_cast<typename View::value_type>('\n'), start);
    if (lf == View::npos) {
      // A carriage return at the end of this unfinished line is not removed, so the caller sees it
      // as part of the text.
      if (keepLast) fn(text.substr(start));
      return;
    }
    View line = text.substr(start, lf - start);
    if (!line.empty() && line.back() == static_cast<typename View::value_type>('\r'))
      line.remove_suffix(1);
    fn(line);
    start = lf + 1;
  }
}

}  // namespace

std::optional<std::u16string> PjlText::Decode() const {
  // Wide text is returned as it stands; broken surrogates in it are found only in EncodeStrict.
  if (!isNarrow_) return std::u16string(wide_);
  return DecodeStrict(narrow_, codePage_);
}

bool IsSafePjlValue(std::string_view bytes, bool quoted) {
  for (const char ch : bytes) {
    // Where char is signed, a byte from 0x80 up would be negative and fall below 0x20, so all
    // non-ASCII text would be refused without this cast.
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x20 || b == 0x7F) return false;
    if (quoted && b == '"') return false;
  }
  return true;
}

// The digit test comes first because from_chars would stop quietly at the first foreign character.
// "007" gives 7, while "-", "+5" and " 5" fail. 9223372036854775808 passes the digit test but
// overflows, so ec refuses it.
std::optional<int64_t> ParsePjlNumber(std::string_view text) {
  const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool IsSafePjlKeyword(std::string_view value) {
  if (value.empty()) return false;
  for (const char c : value) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '.' || c == '+' || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool IsPjlVariableName(std::string_view name) {
  // The 64-byte limit is tested along with the first letter: "A_1" passes, "1A" and "_A" do not.
  if (name.empty() || name.size() > 64 || name[0] < 'A' || name[0] > 'Z') return false;
  for (const char c : name) {
    if (!IsUpperOrDigit(c) && c != '_') return false;
  }
  return true;
}

bool IsJobAttrCode(std::string_view code) {
  // Unlike a variable name, a code may start with a digit but may not hold an underscore.
  if (code.size() < 2 || code.size() > 8) return false;
  for (const char c : code) {
    if (!IsUpperOrDigit(c)) return false;
  }
  return true;
}

// The sink keeps a reference to out, which must outlive it, but its own copy of the line end.
CPjlLineSink::CPjlLineSink(std::string& out, PjlStyle style, bool utf8, std::string_view lineEnd)
    : out_(out), style_(style), utf8_(utf8), lineEnd_(lineEnd) {}

// Returns false in every case so that a bool writer can end with "return Refuse(...)". The name is
// tested before it is logged because some callers pass one that would otherwise bring control
// bytes into the log.
bool CPjlLineSink::Refuse(PjlReject why, std::string_view what, std::string_view name) {
  lastReject_ = why;
  // Names only: the value may be a password or a PIN.
  CLog log;
  log << "Job header: " << what << ' ' << (IsSafePjlValue(name, true) ? name : "?") << " dropped ("
      << Reason(why) << ")\n";
  return false;
}

bool CPjlLineSink::Emit(std::string line, std::string_view what, std::string_view name) {
  // The limit is tested before anything is appended, so a refused line leaves the output
  // untouched. 1,023 bytes pass and 1,024 fail, with the fixed parts of the line counted.
  if (line.size() > kMaxLineBytes) return Refuse(PjlReject::kTooLong, what, name);
  out_ += line;
  out_ += lineEnd_;
  // Needed when a fallback succeeds after a refused first value: the earlier reason must not
  // remain.
  lastReject_ = PjlReject::kNone;
  return true;
}

std::optional<std::string> CPjlLineSink::Value(const PjlText& value, bool quoted, std::string_view what,
                                               std::string_view name) {
  const auto wide = value.Decode();
  // Bytes that are invalid in their own page and characters that the output page lacks both end as
  // kNotEncodable. The detour through UTF-16 also lets ANSI text enter a UTF-8 job correctly.
  auto bytes = wide ? EncodeStrict(*wide, utf8_ ? CP_UTF8 : CP_ACP) : std::nullopt;
  if (!bytes) {
    Refuse(PjlReject::kNotEncodable, what, name);
    return std::nullopt;
  }
  // C1 controls (NEL among them) and the Unicode line and paragraph
  // separators end a line for some readers, as a line feed does.
  for (const char16_t c : *wide) {
    // These must be caught in UTF-16. In UTF-8, U+0085 becomes C2 85 and U+2028 becomes E2 80 A8,
    // all bytes that the check below lets through.
    if ((c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029) {
      Refuse(PjlReject::kControl, what, name);
      return std::nullopt;
    }
  }
  if (!CheckValue(*bytes, quoted, what, name)) return std::nullopt;
  return bytes;
}

// Applies the limits of IsSafePjlValue but reports which one was broken. It runs on the encoded
// bytes, since those are what goes out.
bool CPjlLineSink::CheckValue(const std::string& bytes, bool quoted, std::string_view what, std::string_view name) {
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x20 || b == 0x7F) return Refuse(PjlReject::kControl, what, name);
    if (quoted && b == '"') return Refuse(PjlReject::kQuote, what, name);
  }
  return true;
}

// Bypasses Emit, so no line end follows and lastReject_ keeps its earlier value.
bool CPjlLineSink::WriteUel() {
  if (style_ == kPjlStyleNone) return false;
  out_ += kUel;
  return true;
}

bool CPjlLineSink::WriteCommand(std::string_view command) {
  lastReject_ = PjlReject::kNone;
  if (style_ == kPjlStyleNone) return false;
  if (command.empty() || !IsSafePjlValue(command, true)) return Refuse(PjlReject::kBadName, "command", "");
  for (const char c : command) {
    // A command does not go through Value and is never converted. Plain ASCII has the same bytes
    // in a UTF-8 job as in an ANSI one.
    if (static_cast<unsigned char>(c) > 0x7E) return Refuse(PjlReject::kBadName, "command", "");
  }
  return Emit(std::string(command), "command", "");
}

bool CPjlLineSink::WriteComment(std::string_view key, const PjlText& value) {
  lastReject_ = PjlReject::kNone;
  if (style_ == kPjlStyleNone) return false;
  if (!IsPjlVariableName(key)) return Refuse(PjlReject::kBadName, "comment", "");
  // The rest of a comment line is free text, but strict readers take a
  // double quote in it for the start of a string that never ends.
  const auto bytes = Value(value, true, "comment", key);
  if (!bytes) return false;
  return Emit("@PJL COMMENT " + std::string(key) + "=" + *bytes, "comment", key);
}

bool CPjlLineSink::WriteCommentWord(std::string_view word) {
  lastReject_ = PjlReject::kNone;
  if (style_ == kPjlStyleNone) return false;
  if (!IsSafePjlKeyword(word)) return Refuse(PjlReject::kBadName, "comment", "");
  return Emit("@PJL COMMENT " + std::string(word), "comment", word);
}

bool CPjlLineSink::WriteCommentQuoted(std::string_view key, const PjlText& value) {
  lastReject_ = PjlReject::kNone;
  if (style_ == kPjlStyleNone) return false;
  if (!IsPjlVariableName(key)) return Refuse(PjlReject::kBadName, "comment", "");
  const auto bytes = Value(value, true, "comment", key);
  if (!bytes) return false;
  return Emit("@PJL COMMENT " + std::string(key) + " \"" + *bytes + "\";", "comment", key);
}

bool CPjlLineSink::WriteInfoComment(std::string_view key, const PjlText& value) {
  lastReject_ = PjlReject::kNone;
  if (style_ == kPjlStyleNone) return false;
  if (!IsPjlVariableName(key)) return Refuse(PjlReject::kBadName, "job summary", "");
  // No quotes are written round this value; passing true only makes a double quote in it a reason
  // to refuse.
  const auto bytes = Value(value, true, "job summary", key);
  if (!bytes) return false;
  return Emit("@PJL COMMENT PRINTJOBINFO " + std::string(key) + "=" + *bytes, "job summary", key);
}

bool CPjlLineSink::WriteJobInfo(std::string_view key, const PjlText& value) {
  lastReject_ = PjlReject::kNone;
  if (style_ == kPjlStyleNone) return false;
  if (!IsPjlVariableName(key)) return Refuse(PjlReject::kBadName, "job information", "");
  // An empty value gets through here but fails the keyword test that follows, so JOBINFO never has
  // an empty value.
  const auto bytes = Value(value, true, "job information", key);
  if (!bytes) return false;
  // The value is not quoted: it ends at the first blank for a reader.
  if (!IsSafePjlKeyword(*bytes)) return Refuse(PjlReject::kUnsafeKeyword, "job information", key);
  return Emit("@PJL JOBINFO " + std::string(key) + "=" + *bytes, "job information", key);
}

bool CPjlLineSink::WriteSet(std::string_view name, const PjlText& value, bool quoted) {
  lastReject_ = PjlReject::kNone;
  if (style_ != kPjlStyleSet && style_ != kPjlStyleJobAttr) return false;
  if (!IsPjlVariableName(name)) return Refuse(PjlReject::kBadName, "variable", "");
  const auto bytes = Value(value, quoted, "variable", name);
  if (!bytes) return false;
  // Value was told that the text is unquoted and let double quotes pass; they are stopped here, as
  // are blanks and an empty value. With quotes, an empty value is allowed and gives NAME="".
  if (!quoted && !IsSafePjlKeyword(*bytes)) return Refuse(PjlReject::kUnsafeKeyword, "variable", name);
  std::string line = "@PJL SET ";
  line += name;
  line += '=';
  if (quoted) line += '"';
  line += *bytes;
  if (quoted) line += '"';
  return Emit(std::move(line), "variable", name);
}

bool CPjlLineSink::WriteSetNumber(std::string_view name, int64_t value) {
  // PjlText holds only a view. The temporary string lives until the end of the full expression, so
  // it outlasts the call; a PjlText stored in a variable first would dangle.
  return WriteSet(name, PjlText::Ansi(std::to_string(value)), false);
}

bool CPjlLineSink::WriteSetNumberText(std::string_view name, std::string_view text) {
  lastReject_ = PjlReject::kNone;
  if (style_ != kPjlStyleSet && style_ != kPjlStyleJobAttr) return false;
  // The number is tested before WriteSet has looked at the name, so a malformed name is left out
  // of the log here.
  if (!ParsePjlNumber(text)) return Refuse(PjlReject::kNotNumber, "variable", IsPjlVariableName(name) ? name : "");
  return WriteSet(name, PjlText::Ansi(text), false);
}

bool CPjlLineSink::WriteJobName(const PjlText& name) {
  lastReject_ = PjlReject::kNone;
  if (style_ != kPjlStyleSet && style_ != kPjlStyleJobAttr) return false;
  const auto bytes = Value(name, true, "variable", "JOBNAME");
  if (!bytes) return false;
  return Emit("@PJL SET JOBNAME=\"" + *bytes + "\"", "variable", "JOBNAME");
}

// Expects a value that Value has already checked. The form costs length: with a four-byte code,
// style 3 adds 25 bytes and leaves 998 for the value, while the short style adds 6 and leaves
// 1,017.
bool CPjlLineSink::WriteJobAttrEncoded(std::string_view code, const std::string& value) {
  std::string line = style_ == kPjlStyleShort ? "@" : std::string(kJobAttrPrefix);
  line += code;
  line += '=';
  line += value;
  if (style_ != kPjlStyleShort) line += '"';
  return Emit(std::move(line), "job attribute", code);
}

bool CPjlLineSink::WriteJobAttr(std::string_view code, const PjlText& value, std::optional<PjlText> fallback) {
  lastReject_ = PjlReject::kNone;
  if (style_ != kPjlStyleShort && style_ != kPjlStyleJobAttr) return false;
  if (!IsJobAttrCode(code)) return Refuse(PjlReject::kBadName, "job attribute", "");
  // The fallback is tried when the value fails its checks and also when its line is too long, but
  // not when the code itself is bad. Each refusal is logged; if both fail, LastReject gives the
  // reason of the last one tried.
  const PjlText* candidates[] = {&value, fallback ? &*fallback : nullptr};
  for (const PjlText* candidate : candidates) {
    if (!candidate) break;
    const auto bytes = Value(*candidate, true, "job attribute", code);
    if (!bytes) continue;
    if (WriteJobAttrEncoded(code, *bytes)) return true;
  }
  return false;
}

bool CPjlLineSink::WriteJobAttrNumber(std::string_view code, int64_t value) {
  return WriteJobAttr(code, PjlText::Ansi(std::to_string(value)));
}

bool CPjlLineSink::WriteJobAttrNumberText(std::string_view code, std::string_view text) {
  lastReject_ = PjlReject::kNone;
  if (style_ != kPjlStyleShort && style_ != kPjlStyleJobAttr) return false;
  if (!ParsePjlNumber(text)) return Refuse(PjlReject::kNotNumber, "job attribute", IsJobAttrCode(code) ? code : "");
  return WriteJobAttr(code, PjlText::Ansi(text));
}

int CPjlLineSink::WriteJobAttrRaw(std::string_view text) {
  lastReject_ = PjlReject::kNone;
  if (style_ != kPjlStyleShort && style_ != kPjlStyleJobAttr) return 0;
  // The helper library's text is in the job's page.
  const auto wide = (utf8_ ? PjlText::Utf8(text) : PjlText::Ansi(text)).Decode();
  if (!wide) {
    Refuse(PjlReject::kNotEncodable, "attribute text", "");
    return 0;
  }
  int written = 0;
  ForEachLine(std::u16string_view(*wide), true, [&](std::u16string_view line) {
    if (line.empty()) return;
    const size_t eq = line.find(u'=');
    std::string code;
    if (line[0] == u'@' && eq != std::u16string_view::npos) {
      // For "@AB=1" eq is 3 and the code is the two units after the '@'. The '@' in front keeps eq
      // at 1 or more, so eq - 1 cannot wrap. A non-ASCII unit becomes '?', which the code test
      // then refuses.
      for (const char16_t c : line.substr(1, eq - 1)) code += c < 0x80 ? static_cast<char>(c) : '?';
    }
    if (!IsJobAttrCode(code)) {
      Refuse(PjlReject::kBadRawLine, "attribute text", "");
      return;
    }
    // Only the first '=' separates, so the value may hold more of them or be empty. A bad line
    // does not stop the rest, and LastReject afterwards speaks only for the last line that was not
    // empty.
    if (WriteJobAttr(code, line.substr(eq + 1))) ++written;
  });
  return written;
}

int CPjlLineSink::AppendJobAttrLines(std::string_view text) {
  lastReject_ = PjlReject::kNone;
  if (style_ == kPjlStyleNone) return 0;
  int written = 0;
  ForEachLine(text, false, [&](std::string_view line) {
    const auto bad = [&] { Refuse(PjlReject::kBadRawLine, "attribute line", ""); };
    // The prefix has 19 bytes, and the size test keeps the subtraction below from wrapping. The
    // shortest line that passes every test has 23: a two-byte code, '=', an empty value and the
    // closing quote. An empty line is refused here, not skipped.
    if (line.size() < kJobAttrPrefix.size() + 3 || line.substr(0, kJobAttrPrefix.size()) != kJobAttrPrefix ||
        line.back() != '"')
      return bad();
    // Takes off the prefix and the closing quote: @PJL SET JOBATTR="@AB=x" has 24 bytes, which
    // leaves the 4 bytes AB=x.
    const std::string_view body = line.substr(kJobAttrPrefix.size(), line.size() - kJobAttrPrefix.size() - 1);
    const size_t eq = body.find('=');
    if (eq == std::string_view::npos || !IsJobAttrCode(body.substr(0, eq))) return bad();
    const std::string_view code = body.substr(0, eq);
    const std::string_view value = body.substr(eq + 1);
    // A quote inside the value would close the attribute string early, so only the final one,
    // already removed, is accepted.
    if (!IsSafePjlValue(value, true)) return bad();
    // Stored in the job's page already; it must also be valid there.
    if (!DecodeStrict(value, utf8_ ? CP_UTF8 : CP_ACP)) {
      Refuse(PjlReject::kNotEncodable, "attribute line", code);
      return;
    }
    // The stored line end was removed in the split, and Emit adds the sink's own. The long JOBATTR
    // form stays even in the short style.
    if (Emit(std::string(line), "attribute line", code)) ++written;
  });
  return written;
}

}  // namespace Qvpf
