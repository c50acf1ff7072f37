#pragma once
// velctl favorite: the current user's favourites of a printer, saved from
// and loaded into the printing preferences, and moved through INI files.
#include "cli/command_line.h"

namespace velctl {

extern const velcli::Option kFavoriteOptions[2];
int Favorite(const velcli::Invocation& in);

}  // namespace velctl
