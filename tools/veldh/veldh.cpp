// The job-owner library: "@JOWN=LOGIN" for the login name, "@JOWN=" and
// the name given (ASCII, others as '?'), "@HADR=LOCAL" for the host
// address; job-attribute texts, as the job header takes them from the
// library. Each is written only when it fits the caller's size with its
// terminator.
#include <cstdint>
#include <cstring>
#include <string>

#include "velwin/export.h"

namespace {

int Put(const std::string& text, char* out, const uint16_t* size) {
  if (!out || !size || text.size() + 1 > *size) return 0;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return 1;
}

}  // namespace

VEL_EXPORT_C int DHIsValidJobOwnerStringCodeAndLengthW(const char16_t*, uint16_t) { return 1; }

VEL_EXPORT_C int DHGetVJCLStringOfJobOwnerStringFromUserHostName(uint16_t, uint16_t, void*, char* out, uint16_t* size,
                                                                 uint16_t*) {
  return Put("@JOWN=LOGIN", out, size);
}

VEL_EXPORT_C int DHGetVJCLStringOfJobOwnerFromInputW(uint16_t, const char16_t* name, uint16_t, void*, char* out,
                                                     uint16_t* size, uint16_t*) {
  std::string text = "@JOWN=";
  for (const char16_t* c = name; c && *c; ++c) text += *c < 0x80 ? static_cast<char>(*c) : '?';
  return Put(text, out, size);
}

VEL_EXPORT_C int DHGetVJCLStringOfHostAddress(char* out, uint16_t* size, uint16_t*) {
  return Put("@HADR=LOCAL", out, size);
}

VEL_EXPORT_C int DHGetVJCLStringOfNup(uint16_t, char*, uint16_t*) { return 0; }
