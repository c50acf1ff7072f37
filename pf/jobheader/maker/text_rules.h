#pragma once
// The length and character rules that job-header items apply to user texts
// (host, owner, document and job names) before they write them.
#include <array>
#include <string>

#include "velwin/win_types.h"

namespace Qvpf {

struct PjlTextRule {
  WORD id;
  DWORD flags;
  WORD minimum;
  WORD maximum;
};

// Flag bits of a rule.
inline constexpr DWORD kRuleEmptyFails = 0x80000;  // code 4, UTF-8 path only
inline constexpr DWORD kRuleBlankFails = 0x40000;  // code 1
inline constexpr DWORD kRuleCut = 0x20000;         // cut to the maximum
inline constexpr DWORD kRuleMaxOnly = 0x10000;     // test the maximum only, code 3
inline constexpr DWORD kRuleDbcsSafe = 0x8;        // never cut half a double-byte character
inline constexpr DWORD kRuleNoLeadBytes = 0x10;    // blank test without lead bytes

// Result codes of a failed check.
inline constexpr int kTextEmptyAnsi = 0;
inline constexpr int kTextBadChar = 1;
inline constexpr int kTextTooShort = 2;
inline constexpr int kTextTooLong = 3;
inline constexpr int kTextEmpty = 4;

// Ids 1 host name, 2 job owner user name, 7 document name attribute, 8 job
// name, 9 document name comment; the last entry (id 0) ends the table.
using PjlTextRules = std::array<PjlTextRule, 6>;
const PjlTextRules& DefaultPjlTextRules();

// 0x10000 when the text holds only ASCII blanks and double-byte blanks
// (0x81 0x40), else 0 (also for an empty text).
int IsBlankString(const std::string& text, DWORD flags);
// 1 passes, 0 fails with *code set. The text may be cut in place.
int ValidateStringA(std::string& text, DWORD flags, WORD minimum, WORD maximum, int* code);
// The same on the ANSI form of a wide text; a character the ANSI code page
// lacks fails with code 1. A passing, cut text is written back.
int ValidateStringW(std::u16string& text, DWORD flags, WORD minimum, WORD maximum, int* code);
// Whether the ANSI form holds only printable characters (true when the text
// has no ANSI form).
bool IsPrintableAnsi(const std::u16string& text);
// The rule check of a UTF-8 job, in UTF-16 units.
bool CheckTextUtf8(std::u16string& text, DWORD flags, WORD minimum, WORD maximum, int* code);

}  // namespace Qvpf
