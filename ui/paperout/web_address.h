#pragma once
// The addresses the printer buttons open: the printer's own web page from
// the address the device query answers (outside input), and the maker's
// site from the description's text. Only plain web addresses pass, so that
// the shell is never handed a path, a program or another scheme.
#include <string>
#include <string_view>

namespace Qvpf {

// "http://" + address + "/" when the address is a host name, an IPv4
// address or a bracketed IPv6 address, each with an optional ":port";
// false (out untouched) for anything else.
bool MakeDeviceWebPageUrl(std::string_view address, std::u16string* url);
// Whether the text is an "http://" or "https://" address with a host and
// no blanks or control characters.
bool IsWebSiteAddress(std::u16string_view text);

}  // namespace Qvpf
