#include "module/output/write_retry.h"

#include "velwin/winsta.h"

namespace {

// A window station nobody sees has nobody to answer its boxes.
bool SomebodyAnswers() {
  USEROBJECTFLAGS flags{};
  return GetUserObjectInformationW(GetProcessWindowStation(), UOI_FLAGS, &flags, sizeof flags, nullptr) &&
         (flags.dwFlags & WSF_VISIBLE) != 0;
}

}  // namespace

bool MayRetryWrite(int retries) {
  if (retries >= kWriteRetryLimit) return false;
  return retries == 0 || SomebodyAnswers();
}
