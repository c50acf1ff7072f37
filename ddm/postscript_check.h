#pragma once
// Whether a printer is driven by a PostScript driver, as the PostScript-only
// initialisers require.
#include <string_view>

namespace Qvps::ddm {

// A user-mode driver (version 3) whose first personality is exactly
// "PostScript"; false for a name of 260 characters or more, or anything
// that cannot be read.
bool IsPostScriptPrinter(std::u16string_view name);

}  // namespace Qvps::ddm
