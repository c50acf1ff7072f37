/*
 * Turns the text of a user file into the SNMPv3 parameters handed to velsnmp. The parser clears
 * the structure, then takes one line at a time, splits it at the first space and stores the value
 * under its key. The first fault throws with file name and line number, so a structure is complete
 * only if the call returns; a key given twice keeps its last value.
 */
#include "user_file.h"

#include <cstring>
#include <initializer_list>

#include "cli/command_line.h"

namespace velsnmpquery {

namespace {

void CopyField(char* field, size_t size, const std::string& value, const std::string& where, const std::string& key) {
  // The terminator needs a byte too: a field of 64 takes 63 characters.
  if (value.size() >= size)
    throw velcli::Failure(where + key + " is longer than " + std::to_string(size - 1) + " characters");
  std::memcpy(field, value.c_str(), value.size() + 1);
}

// Net-SNMP derives no key from a pass phrase under 8 characters.
void CopyPassPhrase(char* field, size_t size, const std::string& value, const std::string& where,
                    const std::string& key) {
  if (value.size() < 8) throw velcli::Failure(where + key + " has fewer than 8 characters");
  CopyField(field, size, value, where, key);
}

}  // namespace

void ParseUserFile(std::string_view text, const std::string& name, PSWUsmParam* usm) {
  std::memset(usm, 0, sizeof *usm);
  // -1 marks a choice as not given, because 0 is a real one: noAuthNoPriv or none. Texts not given
  // stay empty.
  usm->securityLevel = usm->authProtocol = usm->privProtocol = -1;
  int number = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(at, end - at));
    // After a last line without a newline this lies past the end of the text, which ends the loop.
    at = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::string where = name + ":" + std::to_string(number) + ": ";
    // This also refuses null characters, which would cut a value short once it is read as a C
    // string.
    for (char c : line)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) throw velcli::Failure(where + "a control character");
    const size_t space = line.find(' ');
    const std::string key = line.substr(0, space);
    // Later spaces belong to the value, so a pass phrase may hold several words. A key alone has
    // an empty value.
    const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
    // The position in the list is the number stored, so the order matters: "authPriv" gives 2.
    const auto choose = [&](std::initializer_list<const char*> names) {
      int i = 0;
      for (const char* n : names) {
        if (value == n) return i;
        ++i;
      }
      throw velcli::Failure(where + "unknown " + key + " '" + value + "'");
    };
    if (key == "user")
      CopyField(usm->userName, sizeof usm->userName, value, where, "user");
    else if (key == "level")
      usm->securityLevel = choose({"noAuthNoPriv", "authNoPriv", "authPriv"});
    else if (key == "auth")
      usm->authProtocol = choose({"none", "MD5", "SHA"});
    else if (key == "priv")
      usm->privProtocol = choose({"none", "DES", "AES"});
    else if (key == "auth-passphrase")
      CopyPassPhrase(usm->authPassphrase, sizeof usm->authPassphrase, value, where, "auth-passphrase");
    else if (key == "priv-passphrase")
      CopyPassPhrase(usm->privPassphrase, sizeof usm->privPassphrase, value, where, "priv-passphrase");
    else if (key == "context")
      CopyField(usm->contextName, sizeof usm->contextName, value, where, "context");
    else
      throw velcli::Failure(where + "unknown key '" + key + "'");
  }
}

}  // namespace velsnmpquery
