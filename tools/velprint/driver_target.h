#pragma once
// The print target over GDI on the printer's device context, which loads the
// core driver and the rendering plug-in as the print system does.
#include <memory>
#include <string>

#include "print_target.h"

namespace velprint {

// The target for printing through the printer's driver; null, with the
// reason in `why`, when this host cannot print through it.
std::unique_ptr<IPrintTarget> MakeDriverTarget(std::string* why);

}  // namespace velprint
