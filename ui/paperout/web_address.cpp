// The address checks, written out by hand: the device's answer is any
// bytes it chose to send.
#include "web_address.h"

#include <vector>

namespace Qvpf {
namespace {

// Checks by hand, character by character, whether a text is a plain web address, and builds the
// device's page URL from one that passes. The device side runs from the bottom of the namespace
// up: IsDeviceAddress parts host and port and hands each piece to the IPv4, host name, IPv6 or
// port check, which rest on Split, IsDecimal and the character tests. The web site check stands
// apart and uses none of these. No state is kept between calls.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Keeps empty parts, so "1..2" split at '.' gives "1", "" and "2", and an empty text gives one
// empty part. The callers refuse doubled or trailing separators by finding those empty parts. The
// parts are views into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char at) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == at) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  return parts;
}

bool IsDecimal(std::string_view text, size_t maxDigits, unsigned long maximum) {
  // The length limit comes before the arithmetic, so the value cannot overflow: five digits reach
  // 99999 at most.
  if (text.empty() || text.size() > maxDigits) return false;
  unsigned long value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return false;
    value = value * 10 + unsigned(c - '0');
  }
  return value <= maximum;
}

bool IsIpv4(std::string_view text) {
  const std::vector<std::string_view> parts = Split(text, '.');
  if (parts.size() != 4) return false;
  for (std::string_view part : parts)
    if (!IsDecimal(part, 3, 255)) return false;
  return true;
}

// Labels of letters, digits and inner hyphens; a name whose last label is
// all digits would be read as an IPv4 address and is not one.
bool IsHostName(std::string_view text) {
  if (text.empty() || text.size() > 253) return false;
  const std::vector<std::string_view> labels = Split(text, '.');
  for (std::string_view label : labels) {
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (char c : label)
      if (!IsLetter(c) && !IsDigit(c) && c != '-') return false;
  }
  // Split returns at least one part, so back() is valid here.
  const std::string_view last = labels.back();
  for (char c : last)
    if (!IsDigit(c)) return true;
  return false;
}

// Counts the groups on one side of a "::", or in the whole address without one. An empty side is
// valid with 0 groups, which lets "::1" pass.
bool IsIpv6Groups(std::string_view text, size_t* groups) {
  *groups = 0;
  if (text.empty()) return true;
  const std::vector<std::string_view> parts = Split(text, ':');
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    // The last group may be an IPv4 address, counting as two.
    if (i + 1 == parts.size() && part.find('.') != std::string_view::npos) {
      if (!IsIpv4(part)) return false;
      *groups += 2;
      continue;
    }
    if (part.empty() || part.size() > 4) return false;
    for (char c : part)
      if (!IsHex(c)) return false;
    ++*groups;
  }
  return true;
}

bool IsIpv6(std::string_view text) {
  const size_t gap = text.find("::");
  size_t before = 0, after = 0;
  if (gap == std::string_view::npos) return IsIpv6Groups(text, &before) && before == 8;
  // Searching from gap + 1 also finds an overlapping pair, so ":::" is refused like "1::2::3".
  if (text.find("::", gap + 1) != std::string_view::npos) return false;
  return IsIpv6Groups(text.substr(0, gap), &before) && IsIpv6Groups(text.substr(gap + 2), &after) &&
         before + after <= 7;
}

bool IsPort(std::string_view text) { return IsDecimal(text, 5, 65535) && text != "0"; }

bool IsDeviceAddress(std::string_view address) {
  if (!address.empty() && address.front() == '[') {
    const size_t close = address.find(']');
    // The bracket at index 0 puts close at 1 or more, so close - 1 cannot wrap.
    if (close == std::string_view::npos || !IsIpv6(address.substr(1, close - 1))) return false;
    const std::string_view rest = address.substr(close + 1);
    return rest.empty() || (rest.front() == ':' && IsPort(rest.substr(1)));
  }
  const size_t colon = address.find(':');
  // Without a colon the host is the whole address. An unbracketed "fe80::1" is cut at its first
  // colon, and ":1" then fails as a port.
  const std::string_view host = address.substr(0, colon);
  if (colon != std::string_view::npos && !IsPort(address.substr(colon + 1))) return false;
  return IsIpv4(host) || IsHostName(host);
}

}  // namespace

bool MakeDeviceWebPageUrl(std::string_view address, std::u16string* url) {
  if (!IsDeviceAddress(address)) return false;
  // Only ASCII passed the check: each byte is one UTF-16 unit.
  *url = u"http://" + std::u16string(address.begin(), address.end()) + u"/";
  return true;
}

bool IsWebSiteAddress(std::u16string_view text) {
  size_t host = 0;
  if (text.substr(0, 7) == u"http://")
    host = 7;
  else if (text.substr(0, 8) == u"https://")
    host = 8;
  else
    return false;
  if (host >= text.size() || text[host] == u'/') return false;
  for (char16_t c : text)
    if (c <= u' ' || c == 0x7F || c == u'"') return false;
  return true;
}

}  // namespace Qvpf
