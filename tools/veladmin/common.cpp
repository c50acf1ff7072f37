#include "common.h"

#include <cstdio>

#include "cli/system_errors.h"
#include "cli/text_fields.h"
#include "velwin/utf.h"

namespace veladmin {

std::u16string W(std::string_view utf8) { return velwin::ToUtf16(utf8); }
std::string U(std::u16string_view wide) { return velwin::ToUtf8(wide); }
std::string U(const WCHAR* wide) { return velwin::ToUtf8(velwin::WideView(wide)); }
std::string Field(const WCHAR* wide) { return velcli::Escaped(U(wide)); }
std::string Field(std::string_view utf8) { return velcli::Escaped(utf8); }

int Fail(std::string_view what, DWORD error) {
  std::fprintf(stderr, "veladmin: %s: %s\n", velcli::Escaped(what).c_str(), velcli::DescribeError(error).c_str());
  return kFailed;
}

}  // namespace veladmin
