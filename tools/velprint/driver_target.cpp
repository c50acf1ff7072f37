#include "driver_target.h"

namespace velprint {

std::unique_ptr<IPrintTarget> MakeDriverTarget(std::string* why) {
  // GDI on a printer's device context, with the core driver behind it, is
  // not part of the platform layer yet; the host must not pretend to print.
  *why = "printing through the driver is not available yet";
  return nullptr;
}

}  // namespace velprint
