#pragma once
// velctl specialpages: the covers, inserts and exception pages of a
// printer's printing preferences, added and removed as the special-pages
// dialogs do, stored in "SpecialPagesSummary" and checked by the rules.
#include "cli/command_line.h"

namespace velctl {

int SpecialPages(const velcli::Invocation& in);

}  // namespace velctl
