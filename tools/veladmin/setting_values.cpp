// What each machine setting accepts: the value its reader takes, so that a
// value the machine would ignore (and answer its default for) is refused
// when it is set.
#include "setting_values.h"

#include <arpa/inet.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "velwin/bcrypt.h"
#include "velwin/locale.h"
#include "velwin/text.h"

namespace veladmin {

namespace {

// A whole decimal number from `low` to `high`.
std::optional<std::string> Number(std::string_view value, unsigned long long low, unsigned long long high) {
  // As with the other checks here, an empty result means accepted and a text says what is needed.
  // A call used as a condition is therefore true when the value is refused.
  unsigned long long n = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  // from_chars stops at the first character it cannot use, so the end is compared as well: "12abc"
  // yields 12 and is still refused. It takes no sign for an unsigned number, which refuses "-5",
  // and a number too large gives an error instead of wrapping round.
  if (value.empty() || ec != std::errc() || end != value.data() + value.size() || n < low || n > high)
    return "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
  return std::nullopt;
}

// Exactly `digits` hexadecimal digits.
std::optional<std::string> Hex(std::string_view value, size_t digits) {
  // The length decides first: 26 characters where 24 are needed fail whatever they are.
  bool ok = value.size() == digits;
  // The cast matters because isxdigit is undefined for negative values, which a plain char above
  // 0x7F can have.
  for (char c : value) ok = ok && std::isxdigit(static_cast<unsigned char>(c));
  if (!ok) return std::to_string(digits) + " hexadecimal digits";
  return std::nullopt;
}

std::optional<std::string> CodePage(std::string_view value) {
  UINT page = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), page);
  // "1251x" fails because a character is left over, and "99999" because no such page is known.
  // UTF-8 is compared by itself, so it passes without asking IsValidCodePage.
  if (value.empty() || ec != std::errc() || end != value.data() + value.size() ||
      (page != CP_UTF8 && !IsValidCodePage(page)))
    return "a code page the machine knows (1252, 932, 65001, ...)";
  return std::nullopt;
}

// "YYYY-MM-DDTHH:MM:SS[.mmm]Z" in UTC, from the year 1601.
std::optional<std::string> UtcTime(std::string_view value) {
  const std::string text(value);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
  const char* why = "a UTC time YYYY-MM-DDTHH:MM:SS[.mmm]Z from the year 1601";
  // %n does not count towards the six conversions. It records how far the scan came, and 19 is the
  // length up to the seconds: "2026-1-02T10:00:00" fills all six fields but ends at 18 and is
  // refused.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second, &used) !=
          6 ||
      used != 19)
    return why;
  // substr throws when it starts past the end; the test for 19 characters above rules that out.
  std::string_view rest = value.substr(19);
  if (rest.starts_with('.')) {
    // The size is tested before the three digits are cut out. With ".250Z" Number sees "250", and
    // "Z" is left for the test below.
    if (rest.size() < 4 || Number(rest.substr(1, 3), 0, 999)) return why;
    rest.remove_prefix(4);
  }
  // What remains must be exactly "Z", so a time without a zone, such as "2026-12-18T10:00:00", is
  // refused here with an empty rest.
  if (rest != "Z" || year < 1601 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
      second > 59)
    return why;
  return std::nullopt;
}

// inet_pton returns 1 only for a well-formed literal and looks up no names, so "printer.example"
// is refused. The 16 bytes hold an IPv6 address, the larger of the two.
bool IpLiteral(const std::string& text) {
  unsigned char buffer[16];
  return inet_pton(AF_INET, text.c_str(), buffer) == 1 || inet_pton(AF_INET6, text.c_str(), buffer) == 1;
}

std::optional<std::string> Addresses(std::string_view value) {
  size_t at = 0;
  while (true) {
    const size_t end = value.find(',', at);
    std::string item(value.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    while (!item.empty() && item.front() == ' ') item.erase(item.begin());
    while (!item.empty() && item.back() == ' ') item.pop_back();
    // Tested before the end of the list is, so the last item is checked too. An empty item is no
    // literal, which refuses an empty value and a trailing comma.
    if (!IpLiteral(item)) return "IPv4 and IPv6 literals separated by commas";
    if (end == std::string_view::npos) return std::nullopt;
    // After a trailing comma this equals value.size(), where substr still works and gives an empty
    // item.
    at = end + 1;
  }
}

std::optional<std::string> UdpPorts(std::string_view value) {
  const char* why = "pairs PORT=PORT of ports 1 to 65535, separated by commas";
  size_t at = 0;
  while (true) {
    const size_t end = value.find(',', at);
    const std::string_view item = value.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    const size_t eq = item.find('=');
    // The missing "=" is tested first, as the two cuts need a real position. In "161=16161,162="
    // the second pair has an empty right side, which Number refuses. Unlike Addresses, blanks are
    // not trimmed, so a space after a comma is refused too.
    if (eq == std::string_view::npos || Number(item.substr(0, eq), 1, 65535) || Number(item.substr(eq + 1), 1, 65535))
      return why;
    if (end == std::string_view::npos) return std::nullopt;
    at = end + 1;
  }
}

std::optional<std::string> PrintServers(std::string_view value) {
  const char* why = "entries NAME=/absolute/root/of/that/machine separated by semicolons";
  size_t at = 0;
  while (true) {
    const size_t end = value.find(';', at);
    const std::string_view item = value.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    const size_t eq = item.find('=');
    // Only the first "=" divides the entry, so a root may contain more of them. An empty name, a
    // relative root such as "SERVER=relative/path" and the empty entry after a trailing semicolon
    // are refused.
    if (eq == 0 || eq == std::string_view::npos || !item.substr(eq + 1).starts_with('/')) return why;
    if (end == std::string_view::npos) return std::nullopt;
    at = end + 1;
  }
}

// An LCID (decimal or 0x hexadecimal, at most 0xFFFF) or a locale name of
// letters and hyphens; which locales exist is the machine's answer.
std::optional<std::string> Locale(std::string_view value) {
  const char* why = "an LCID (0x0411, 1041) or a locale name (ja-JP)";
  if (value.empty()) return why;
  std::string_view digits = value;
  int base = 10;
  // from_chars does not accept a 0x prefix even in base 16, so it is removed by hand: "0x0411" is
  // read as 0411, which is 1041.
  if (digits.starts_with("0x") || digits.starts_with("0X")) {
    digits.remove_prefix(2);
    base = 16;
  }
  unsigned number = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number, base);
  // A value that is a number to its last character is judged as an LCID and nothing else. Others,
  // such as "0x" alone or a number too large for unsigned, fall through to the name test, where
  // their digits are refused.
  if (ec == std::errc() && end == digits.data() + digits.size()) {
    // 0x12345 is 74565 and ends here, before the machine is asked about it.
    if (number > 0xFFFF) return why;
    WCHAR name[86];
    if (GetLocaleInfoW(number, LOCALE_SNAME, name, 86) == 0) return "a locale the machine knows";
    return std::nullopt;
  }
  for (char c : value)
    if (!std::isalpha(static_cast<unsigned char>(c)) && c != '-') return why;
  return std::nullopt;
}

// Has the signature the table needs. A setting that takes free text still requires a row, or
// CheckSettingValue would refuse it.
std::optional<std::string> Anything(std::string_view) { return std::nullopt; }

// A folder of this host, named from its root: a relative one would move
// with the working folder of each program.
std::optional<std::string> AbsoluteFolder(std::string_view value) {
  // Only the leading slash is checked; the folder need not exist when the setting is made.
  if (!value.starts_with('/')) return "an absolute folder of this host (/sys)";
  return std::nullopt;
}

std::optional<std::string> Text(std::string_view value, size_t most) {
  // Counts bytes, not characters, so text outside ASCII reaches the limit sooner. The limit itself
  // is allowed: with 127, a text of 127 bytes passes and one of 128 does not.
  if (value.size() > most) return "a text of at most " + std::to_string(most) + " bytes";
  return std::nullopt;
}

// The devices' RSA public key blob: the job key is wrapped with it, so a
// blob the key import refuses would fail every job that needs a header.
std::optional<std::string> DeviceKey(std::string_view value) {
  const char* why = "566 hexadecimal digits of an RSA public key blob (\"RSA1\", 2048 bits, exponent, modulus)";
  // Goes first because the loop below relies on it: an even count of valid digits means that stoi
  // finds a number in each pair. The 566 digits are 283 bytes: a header of 24, an exponent of 3
  // and a modulus of 256.
  if (Hex(value, 566)) return why;
  std::vector<UCHAR> blob(value.size() / 2);
  for (size_t i = 0; i < blob.size(); ++i)
    blob[i] = static_cast<UCHAR>(std::stoi(std::string(value.substr(2 * i, 2)), nullptr, 16));
  BCRYPT_ALG_HANDLE alg = nullptr;
  BCRYPT_KEY_HANDLE key = nullptr;
  // The && keeps the import from running without a provider. Handles that were never made stay
  // null, and the cleanup below skips them.
  const bool ok = BCryptOpenAlgorithmProvider(&alg, BCRYPT_RSA_ALGORITHM, nullptr, 0) == 0 &&
                  BCryptImportKeyPair(alg, nullptr, BCRYPT_RSAPUBLIC_BLOB, &key, blob.data(),
                                      static_cast<ULONG>(blob.size()), 0) == 0;
  // The key is released before the provider it was imported with, and both before the result is
  // looked at, so a refused blob leaks neither.
  if (key) BCryptDestroyKey(key);
  if (alg) BCryptCloseAlgorithmProvider(alg, 0);
  if (!ok) return why;
  return std::nullopt;
}

// Net-SNMP derives no key from a pass phrase under 8 characters, and the
// user structure holds 63.
std::optional<std::string> PassPhrase(std::string_view value) {
  // Both ends are allowed: "eight888" with 8 passes, "seven77" with 7 does not.
  if (value.size() < 8 || value.size() > 63) return "a pass phrase of 8 to 63 characters";
  return std::nullopt;
}

// check is a plain function pointer, so a lambda in the table may not capture anything. That
// suffices to give Number, Hex and Text their limits and lets the table be constexpr.
struct Rule {
  std::string_view name;
  std::optional<std::string> (*check)(std::string_view);
};

// The names must be spelled as the machine's known settings are. A known setting without a row can
// be read and deleted but not set. The lengths for Hex count digits, so 64 stands for 32 bytes and
// 24 for 12.
constexpr Rule kRules[] = {
    {"clock.utc", UtcTime},
    {"crypt.device.public_key", DeviceKey},
    {"crypt.pin.value", [](std::string_view v) { return Hex(v, 64); }},
    {"crypt.string.key", [](std::string_view v) { return Hex(v, 64); }},
    {"crypt.string.nonce", [](std::string_view v) { return Hex(v, 24); }},
    {"display.dpi", [](std::string_view v) { return Number(v, 24, 1200); }},
    {"locale.lcid", Locale},
    {"locale.uilanguage", Locale},
    {"machine.created", Anything},
    {"machine.name", Anything},
    {"net.addresses", Addresses},
    {"net.print_servers", PrintServers},
    {"net.udp_ports", UdpPorts},
    {"snmp.v3.auth_passphrase", PassPhrase},
    {"snmp.v3.priv_passphrase", PassPhrase},
    {"text.acp", CodePage},
    {"text.oemcp", CodePage},
    {"usb.dev_root", AbsoluteFolder},
    {"usb.sysfs_root", AbsoluteFolder},
    {"user.admin", [](std::string_view v) { return Number(v, 0, 1); }},
    {"user.name", Anything},
    {"version.build", [](std::string_view v) { return Number(v, 0, 0xFFFFFFFF); }},
    {"version.csd", [](std::string_view v) { return Text(v, 127); }},
    {"version.major", [](std::string_view v) { return Number(v, 0, 0xFFFFFFFF); }},
    {"version.minor", [](std::string_view v) { return Number(v, 0, 0xFFFFFFFF); }},
    {"version.platform", [](std::string_view v) { return Number(v, 0, 0xFFFFFFFF); }},
    {"version.product_type", [](std::string_view v) { return Number(v, 0, 0xFF); }},
    {"version.sp.major", [](std::string_view v) { return Number(v, 0, 0xFFFF); }},
    {"version.sp.minor", [](std::string_view v) { return Number(v, 0, 0xFFFF); }},
    {"version.suite_mask", [](std::string_view v) { return Number(v, 0, 0xFFFF); }},
};

}  // namespace

// The returned text continues the sentence "NAME takes ...", as in "display.dpi takes a whole
// number from 24 to 1200", so a new rule should word its answer to fit.
std::optional<std::string> CheckSettingValue(std::string_view name, std::string_view value) {
  for (const Rule& rule : kRules)
    if (rule.name == name) return rule.check(value);
  // A name without a row is refused rather than let through unchecked. The test looks for "no
  // rule" in this text, so the wording matters there.
  return "a value no rule names";
}

// Looks in the same table by exact name, so it agrees with CheckSettingValue on what has a rule
// without needing a value to try.
bool HasSettingRule(std::string_view name) {
  for (const Rule& rule : kRules)
    if (rule.name == name) return true;
  return false;
}

}  // namespace veladmin
