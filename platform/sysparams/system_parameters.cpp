// SystemParametersInfoW: the readings the user interface asks for.
#include <cstddef>
#include <cstring>

#include "velwin/last_error.h"
#include "velwin/scroll.h"
#include "velwin/sysparams.h"
#include "velwin/win_error.h"

namespace {

// Windows 10's interface font.
LOGFONTW InterfaceFont() {
  // Zeroed first, so fields not set below, such as width, italic and underline, are 0.
  LOGFONTW lf{};
  // Negative means the height of the characters without internal leading; 12 pixels is 9 points at
  // 96 dots per inch.
  lf.lfHeight = -12;
  lf.lfWeight = 400;
  lf.lfCharSet = 1;  // DEFAULT_CHARSET
  lf.lfQuality = 5;  // CLEARTYPE_QUALITY
  const char16_t face[] = u"Segoe UI";
  std::memcpy(lf.lfFaceName, face, sizeof face);
  return lf;
}

// The structure's size without its last field: 500 bytes against 504.
constexpr UINT kOldNonClientSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);

// Accepts either of the two sizes, and only when uiParam agrees with cbSize, which the caller must
// set beforehand. The answer is built in a full local structure and then cut to the caller's size.
BOOL NonClientMetrics(UINT size, void* out) {
  auto* ncm = static_cast<NONCLIENTMETRICSW*>(out);
  if (!ncm || (ncm->cbSize != sizeof(NONCLIENTMETRICSW) && ncm->cbSize != kOldNonClientSize) ||
      size != ncm->cbSize)
    return velwin::Fail(ERROR_INVALID_PARAMETER, FALSE);
  NONCLIENTMETRICSW m{};
  // The final copy covers cbSize too, so the caller's own value has to be carried over.
  m.cbSize = ncm->cbSize;
  m.iBorderWidth = 1;
  m.iScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
  m.iScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
  m.iCaptionWidth = GetSystemMetrics(SM_CXSIZE);
  m.iCaptionHeight = GetSystemMetrics(SM_CYSIZE);
  m.lfCaptionFont = InterfaceFont();
  m.iSmCaptionWidth = GetSystemMetrics(SM_CXSMSIZE);
  m.iSmCaptionHeight = GetSystemMetrics(SM_CYSMSIZE);
  m.lfSmCaptionFont = InterfaceFont();
  m.iMenuWidth = GetSystemMetrics(SM_CXMENUSIZE);
  m.iMenuHeight = GetSystemMetrics(SM_CYMENUSIZE);
  m.lfMenuFont = InterfaceFont();
  m.lfStatusFont = InterfaceFont();
  m.lfMessageFont = InterfaceFont();
  m.iPaddedBorderWidth = GetSystemMetrics(SM_CXPADDEDBORDER);
  std::memcpy(ncm, &m, ncm->cbSize);  // an old caller's structure ends before the padded border
  return TRUE;
}

}  // namespace

// A served action returns TRUE from its case; a bad argument or an unknown action breaks out to
// the one failure at the end. fWinIni is ignored, as nothing here is stored.
BOOL WINAPI SystemParametersInfoW(UINT uiAction, UINT uiParam, PVOID pvParam, UINT /*fWinIni*/) {
  switch (uiAction) {
    case SPI_GETNONCLIENTMETRICS:
      return NonClientMetrics(uiParam, pvParam);
    case SPI_GETICONTITLELOGFONT:
      if (!pvParam || uiParam != sizeof(LOGFONTW)) break;
      *static_cast<LOGFONTW*>(pvParam) = InterfaceFont();
      return TRUE;
    // The work area is the whole screen, 1920 by 1080, with nothing taken off for a taskbar.
    case SPI_GETWORKAREA:
      if (!pvParam) break;
      *static_cast<RECT*>(pvParam) = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
      return TRUE;
    case SPI_GETBORDER:
    case SPI_GETFOCUSBORDERWIDTH:
    case SPI_GETFOCUSBORDERHEIGHT:
      if (!pvParam) break;
      *static_cast<UINT*>(pvParam) = 1;
      return TRUE;
    case SPI_GETMOUSEHOVERWIDTH:
    case SPI_GETMOUSEHOVERHEIGHT:
    case SPI_GETMOUSEHOVERTIME:
      // The time is in milliseconds, the width and height in pixels.
      if (!pvParam) break;
      *static_cast<UINT*>(pvParam) = uiAction == SPI_GETMOUSEHOVERTIME ? 400 : 4;
      return TRUE;
    case SPI_GETWHEELSCROLLLINES:  // three lines a notch
      if (!pvParam) break;
      *static_cast<UINT*>(pvParam) = 3;
      return TRUE;
    case SPI_GETMENUDROPALIGNMENT:
    case SPI_GETKEYBOARDCUES:  // access-key underlines show only once Alt is pressed
      if (!pvParam) break;
      *static_cast<BOOL*>(pvParam) = FALSE;
      return TRUE;
    default:
      break;
  }
  return velwin::Fail(ERROR_INVALID_PARAMETER, FALSE);
}
