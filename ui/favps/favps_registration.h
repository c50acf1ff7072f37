#pragma once

namespace Qvpf {

// The PostScript core's save and load dialogs and their controls.
void RegisterFavoritePsClasses();

}  // namespace Qvpf
