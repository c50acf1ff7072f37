#pragma once
// The special-pages controls and dialogs handed to the factories by name.

namespace Qvpf {

void RegisterSpecialPagesClasses();

}  // namespace Qvpf
