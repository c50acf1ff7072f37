#pragma once

namespace Qvpf {

// Registers the form pages' and the sender name's controls with the
// control factory; once a process.
void RegisterFormControls();

}  // namespace Qvpf
