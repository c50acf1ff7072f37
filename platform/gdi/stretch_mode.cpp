// The stretching mode of a device context, which the stretches read.
#include <mutex>

#include "gdi/gdi_state.h"
#include "velwin/image.h"
#include "velwin/last_error.h"

int WINAPI SetStretchBltMode(HDC hdc, int mode) {
  auto& state = velwin::gdi::Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  velwin::gdi::Dc* dc = velwin::gdi::FindDc(state, hdc);
  if (!dc) return velwin::Fail(ERROR_INVALID_HANDLE, 0);
  // The modes run without a gap from BLACKONWHITE, which is 1, to HALFTONE, which is 4. A refused
  // mode leaves the old one in force, and the 0 returned on failure is never a mode.
  if (mode < BLACKONWHITE || mode > HALFTONE) return velwin::Fail(ERROR_INVALID_PARAMETER, 0);
  const int previous = dc->stretchMode;
  dc->stretchMode = mode;
  return previous;
}

int WINAPI GetStretchBltMode(HDC hdc) {
  auto& state = velwin::gdi::Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  const velwin::gdi::Dc* dc = velwin::gdi::FindDc(state, hdc);
  // Unknown handles answer 0, which SetStretchBltMode never stores.
  if (!dc) return velwin::Fail(ERROR_INVALID_HANDLE, 0);
  return dc->stretchMode;
}
