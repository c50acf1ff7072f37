#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "msgbox/system_messages.h"
#include "text/wide_format.h"
#include "velwin/last_error.h"
#include "velwin/msgbox.h"
#include "velwin/utf.h"
#include "velwin/win_error.h"

namespace velwin::msgbox {
namespace {

struct Token {
  std::u16string text;  // literal text when index is 0
  int index = 0;        // insert number 1..99
  text::Conversion conversion;
};

// A pattern split into literal text and inserts. Every insert's argument
// kind is known before any argument is read, so that a va_list can be
// walked in order and an array is never read beyond the highest insert.
struct Parsed {
  std::vector<Token> tokens;
  std::vector<std::optional<text::ArgKind>> kinds;  // [i] for insert i + 1
};

DWORD Parse(std::u16string_view pattern, bool ignore_inserts, Parsed* parsed) {
  std::u16string literal;
  auto flush = [&] {
    if (!literal.empty()) parsed->tokens.push_back({std::move(literal), 0, {}});
    literal.clear();
  };
  for (size_t i = 0; i < pattern.size();) {
    const char16_t c = pattern[i];
    if (c != u'%') {
      literal.push_back(c);
      ++i;
      continue;
    }
    if (i + 1 >= pattern.size()) break;  // a lone '%' at the end prints nothing
    const char16_t next = pattern[i + 1];
    if (next == u'0') break;  // end of message, no line break after it
    if (next < u'1' || next > u'9') {
      switch (next) {
        case u'n': literal += u"\r\n"; break;
        case u'r': literal += u'\r'; break;
        case u't': literal += u'\t'; break;
        default: literal += next; break;  // %% %. %! "% " and the like
      }
      i += 2;
      continue;
    }
    size_t end = i + 2;
    int index = next - u'0';
    if (end < pattern.size() && pattern[end] >= u'0' && pattern[end] <= u'9') index = index * 10 + (pattern[end++] - u'0');
    if (ignore_inserts) {
      literal.append(pattern.substr(i, end - i));
      i = end;
      continue;
    }
    text::Conversion conversion;
    conversion.type = u's';
    if (end < pattern.size() && pattern[end] == u'!') {
      const size_t close = pattern.find(u'!', end + 1);
      if (close == std::u16string_view::npos) return ERROR_INVALID_PARAMETER;
      const std::u16string_view format = pattern.substr(end + 1, close - end - 1);
      if (format.empty() || text::ParseConversion(format, &conversion) != format.size()) return ERROR_INVALID_PARAMETER;
      end = close + 1;
    }
    flush();
    parsed->tokens.push_back({{}, index, conversion});
    if (parsed->kinds.size() < static_cast<size_t>(index)) parsed->kinds.resize(index);
    if (!parsed->kinds[index - 1]) parsed->kinds[index - 1] = text::KindOf(conversion);
    i = end;
  }
  flush();
  return ERROR_SUCCESS;
}

std::u16string Render(const Parsed& parsed, const std::vector<uint64_t>& values) {
  std::u16string out;
  for (const auto& token : parsed.tokens) {
    if (token.index == 0) out += token.text;
    else text::AppendConverted(&out, token.conversion, values[token.index - 1]);
  }
  return out;
}

// The argument sources: a counted array, an uncounted array, a va_list.
DWORD FetchCounted(const Parsed& parsed, std::span<const DWORD_PTR> args, std::vector<uint64_t>* values) {
  if (parsed.kinds.size() > args.size()) return ERROR_INVALID_PARAMETER;
  values->assign(args.begin(), args.begin() + static_cast<ptrdiff_t>(parsed.kinds.size()));
  return ERROR_SUCCESS;
}

void FetchVaList(const Parsed& parsed, va_list* arguments, std::vector<uint64_t>* values) {
  va_list args;
  va_copy(args, *arguments);
  for (const auto& kind : parsed.kinds) {
    // An argument that no insert names is taken as pointer-sized.
    switch (kind.value_or(text::ArgKind::kPointer)) {
      case text::ArgKind::kInt32: values->push_back(static_cast<uint32_t>(va_arg(args, int))); break;
      case text::ArgKind::kInt64: values->push_back(static_cast<uint64_t>(va_arg(args, long long))); break;
      case text::ArgKind::kPointer: values->push_back(reinterpret_cast<uintptr_t>(va_arg(args, void*))); break;
    }
  }
  va_end(args);
}

bool IsEnglishOrNeutral(DWORD language) {
  const DWORD primary = language & 0x3FF;
  return language <= 0xFFFF && (primary == 0 || primary == 0x09);
}

}  // namespace
}  // namespace velwin::msgbox

using namespace velwin;

namespace velwin {

bool FormatMessageArgs(std::u16string_view pattern, std::span<const DWORD_PTR> args, std::u16string* out) {
  msgbox::Parsed parsed;
  std::vector<uint64_t> values;
  DWORD error = msgbox::Parse(pattern, false, &parsed);
  if (!error) error = msgbox::FetchCounted(parsed, args, &values);
  if (error) return Fail(error, false);
  *out = msgbox::Render(parsed, values);
  return true;
}

}  // namespace velwin

DWORD WINAPI FormatMessageW(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId, LPWSTR lpBuffer,
                            DWORD nSize, va_list* Arguments) {
  if (!lpBuffer) return Fail(ERROR_INVALID_PARAMETER, 0);
  const bool allocate = (dwFlags & FORMAT_MESSAGE_ALLOCATE_BUFFER) != 0;
  // With ALLOCATE_BUFFER lpBuffer is where the new buffer's address goes.
  auto* allocated = reinterpret_cast<LPWSTR*>(lpBuffer);
  if (allocate) *allocated = nullptr;

  constexpr DWORD kKnown = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_STRING |
                           FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ARGUMENT_ARRAY;
  if (dwFlags & ~kKnown) return Fail(ERROR_INVALID_FLAGS, 0);

  std::u16string_view pattern;
  if (dwFlags & FORMAT_MESSAGE_FROM_STRING) {
    if ((dwFlags & (FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_FROM_SYSTEM)) || !lpSource)
      return Fail(ERROR_INVALID_PARAMETER, 0);
    pattern = WideView(static_cast<LPCWSTR>(lpSource));
  } else if (dwFlags & (FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_FROM_SYSTEM)) {
    // Our modules carry no message tables; only the system's texts exist.
    if (!(dwFlags & FORMAT_MESSAGE_FROM_SYSTEM)) return Fail(ERROR_RESOURCE_TYPE_NOT_FOUND, 0);
    if (!msgbox::IsEnglishOrNeutral(dwLanguageId)) return Fail(ERROR_RESOURCE_LANG_NOT_FOUND, 0);
    DWORD code = dwMessageId;
    if ((code & 0xFFFF0000u) == 0x80070000u) code &= 0xFFFF;  // HRESULT_FROM_WIN32
    const char16_t* text = msgbox::SystemMessage(code);
    if (!text) return Fail(ERROR_MR_MID_NOT_FOUND, 0);
    pattern = text;
  } else {
    return Fail(ERROR_INVALID_PARAMETER, 0);
  }

  msgbox::Parsed parsed;
  if (const DWORD error = msgbox::Parse(pattern, (dwFlags & FORMAT_MESSAGE_IGNORE_INSERTS) != 0, &parsed))
    return Fail(error, 0);
  std::vector<uint64_t> values;
  if (!parsed.kinds.empty()) {
    if (!Arguments) return Fail(ERROR_INVALID_PARAMETER, 0);
    if (dwFlags & FORMAT_MESSAGE_ARGUMENT_ARRAY) {
      const auto* array = reinterpret_cast<const DWORD_PTR*>(Arguments);
      values.assign(array, array + parsed.kinds.size());
    } else {
      msgbox::FetchVaList(parsed, Arguments, &values);
    }
  }
  const std::u16string out = msgbox::Render(parsed, values);
  if (out.size() >= 0x7FFFFFFF) return Fail(ERROR_NOT_ENOUGH_MEMORY, 0);

  if (allocate) {
    if (out.empty()) return Fail(ERROR_SUCCESS, 0);  // nothing to free
    const size_t chars = std::max<size_t>(nSize, out.size() + 1);
    auto* buffer = static_cast<LPWSTR>(LocalAlloc(LMEM_FIXED, chars * sizeof(WCHAR)));
    if (!buffer) return Fail(ERROR_NOT_ENOUGH_MEMORY, 0);
    std::copy(out.begin(), out.end(), buffer);
    buffer[out.size()] = 0;
    *allocated = buffer;
  } else {
    if (out.size() + 1 > nSize) return Fail(ERROR_INSUFFICIENT_BUFFER, 0);
    std::copy(out.begin(), out.end(), lpBuffer);
    lpBuffer[out.size()] = 0;
  }
  return static_cast<DWORD>(out.size());
}
