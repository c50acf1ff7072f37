/*
 * Hands out a new GDI target and leaves `why` untouched.
 */
#include "driver_target.h"

#include "gdi_print_target.h"

namespace velprint {

std::unique_ptr<IPrintTarget> MakeDriverTarget(std::string*) { return std::make_unique<GdiPrintTarget>(); }

}  // namespace velprint
