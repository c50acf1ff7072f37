// Screen resolution of the mini-GDI.
#include "gdi_info.h"

#include "velwin/gdi.h"

namespace Qvpf {

GDIInfo::GDIInfo() {
  HDC screen = GetDC(nullptr);
  if (!screen) return;
  logPixelsX = GetDeviceCaps(screen, LOGPIXELSX);
  logPixelsY = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
}

}  // namespace Qvpf
