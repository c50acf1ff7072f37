// Stand-in of the address-resolution library that lies outside the package:
// a standard TCP/IP port "IP_<address>" resolves to its address, a typed
// address literal or host name to itself; other ports ("FILE:", "LPT1:",
// "USB001") have no address.
#include <cctype>
#include <cstring>
#include <string>

#include "velwin/export.h"

namespace {

constexpr size_t kOutChars = 47;  // the callers' smallest buffer holds 48 bytes

bool Plain(const std::string& text) {
  if (text.empty() || text.size() > kOutChars) return false;
  for (char c : text)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '%' || c == '_'))
      return false;
  return true;
}

int Resolve(const char* port, char* out) {
  if (!port || !out) return -1;
  std::string text = port;
  if (text.rfind("IP_", 0) == 0) text.erase(0, 3);
  // Port names such as "FILE:", "LPT1:" or "COM2:" end in a colon; no
  // address does.
  else if (!text.empty() && text.back() == ':') return -1;
  else if (text.find(':') == std::string::npos && text.find('.') == std::string::npos && text != "localhost")
    return -1;  // a local or file port
  if (!Plain(text)) return -1;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return text.find(':') != std::string::npos && text.find(':') == text.rfind(':') ? 1 : 0;
}

}  // namespace

VEL_EXPORT_C int GetAddressFromPort(const char* port, char* out) { return Resolve(port, out); }

VEL_EXPORT_C int GetIPAddressFromPort(const char* port, char* out) {
  const int answer = Resolve(port, out);
  return answer == 0 ? 0 : -1;
}

VEL_EXPORT_C void WaitForRunningThreads() {}
