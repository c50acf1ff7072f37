#include "jobheader/maker/text_rules.h"

#include "description/text/string_convert.h"
#include "description/text/text_helpers.h"
#include "velwin/text.h"

namespace Qvpf {
namespace {

bool IsShiftJisLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The ANSI form of a wide text; false when a character had to become the
// default character or the conversion failed.
bool ToAnsiExact(const std::u16string& text, std::string* out) {
  if (text.empty()) {
    out->clear();
    return true;
  }
  const int n = static_cast<int>(text.size());
  BOOL usedDefault = FALSE;
  const int needed =
      WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), n, nullptr, 0, nullptr, &usedDefault);
  if (needed <= 0 || usedDefault) return false;
  out->assign(static_cast<size_t>(needed), '\0');
  return WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), n, out->data(), needed, nullptr,
                             &usedDefault) == needed &&
         !usedDefault;
}

}  // namespace

const PjlTextRules& DefaultPjlTextRules() {
  static constexpr PjlTextRules kRules = {{
      {1, 0x8000F, 0, 32},
      {2, 0xC000F, 0, 32},
      {7, 0xE000F, 0, 64},
      {8, 0xE000F, 0, 64},
      {9, 0xE000F, 0, 260},
      {0, 0, 0, 0},
  }};
  return kRules;
}

int IsBlankString(const std::string& text, DWORD flags) {
  if (text.empty()) return 0;
  const bool leadBytes = !(flags & kRuleNoLeadBytes);
  for (size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (leadBytes && IsShiftJisLead(b)) {
      if (i + 1 >= text.size()) return 0;
      if (b != 0x81 || static_cast<unsigned char>(text[i + 1]) != 0x40) return 0;
      ++i;
    } else if (b != 0x20) {
      return 0;
    }
  }
  return 0x10000;
}

int ValidateStringA(std::string& text, DWORD flags, WORD minimum, WORD maximum, int* code) {
  int ignored = 0;
  if (!code) code = &ignored;
  *code = kTextEmptyAnsi;
  if (text.empty()) return 0;
  if (flags & kRuleMaxOnly) {
    if (text.size() <= maximum) return 1;
    *code = kTextTooLong;
    return 0;
  }
  if (flags & kRuleCut) {
    if (text.size() > maximum) text.resize(maximum);
    if ((flags & kRuleDbcsSafe) && maximum >= 1) {
      bool lastWasLead = false;
      for (size_t i = 0; i < text.size(); ++i) {
        lastWasLead = IsShiftJisLead(static_cast<unsigned char>(text[i]));
        if (lastWasLead) {
          if (i + 1 < text.size()) {
            ++i;
            lastWasLead = false;
          }
        }
      }
      if (lastWasLead) text.pop_back();
    }
    if (text.empty()) return 0;
  }
  if (maximum >= 1 && text.size() > maximum) {
    *code = kTextTooLong;
    return 0;
  }
  if ((flags & 0xFFFF) && (flags & kRuleBlankFails) && IsBlankString(text, flags)) {
    *code = kTextBadChar;
    return 0;
  }
  if (minimum >= 1 && text.size() < minimum) {
    *code = kTextTooShort;
    return 0;
  }
  return 1;
}

int ValidateStringW(std::u16string& text, DWORD flags, WORD minimum, WORD maximum, int* code) {
  int ignored = 0;
  if (!code) code = &ignored;
  std::string narrow;
  if (!ToAnsiExact(text, &narrow)) {
    *code = kTextBadChar;
    return 0;
  }
  const int result = ValidateStringA(narrow, flags, minimum, maximum, code);
  if (result) {
    std::u16string back = AnsiToWString(narrow);
    if (back.size() <= text.size()) text = std::move(back);
  }
  return result;
}

bool IsPrintableAnsi(const std::u16string& text) {
  if (text.empty()) return true;
  const int n = static_cast<int>(text.size());
  const int needed = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), n, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return true;
  std::string narrow(static_cast<size_t>(needed), '\0');
  if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), n, narrow.data(), needed, nullptr, nullptr) !=
      needed)
    return true;
  for (size_t i = 0; i < narrow.size(); ++i) {
    const auto b = static_cast<unsigned char>(narrow[i]);
    if (IsDBCSLeadByte(b)) {
      ++i;
      continue;
    }
    if (!((b >= 0x20 && b <= 0x7E) || b >= 0xA1)) return false;
  }
  return true;
}

bool CheckTextUtf8(std::u16string& text, DWORD flags, WORD minimum, WORD maximum, int* code) {
  int ignored = 0;
  if (!code) code = &ignored;
  *code = 0;
  if ((flags & kRuleEmptyFails) && text.empty()) {
    *code = kTextEmpty;
    return false;
  }
  if (flags & kRuleMaxOnly) {
    if (text.size() <= maximum) return true;
    *code = kTextTooLong;
    return false;
  }
  if (flags & kRuleCut) {
    if (text.size() > maximum) TruncateAtCharBoundary(text, maximum, true);
    if (text.empty()) {
      *code = kTextEmpty;
      return false;
    }
  }
  if (!IsPrintableAnsi(text)) {
    *code = kTextBadChar;
    return false;
  }
  if ((flags & kRuleBlankFails) && IsBlankText(text)) {
    *code = kTextBadChar;
    return false;
  }
  if (minimum >= 1 && text.size() < minimum) {
    *code = kTextTooShort;
    return false;
  }
  return true;
}

}  // namespace Qvpf
