#pragma once
// The colour-balance and image-settings dialogs' controls by their layout
// names.

namespace Qvpf {

void RegisterColourDialogClasses();

}  // namespace Qvpf
