#pragma once
// Registers the header and footer dialog's controls with the control
// factory.

namespace Qvpf {

void RegisterHeaderFooterClasses();

}  // namespace Qvpf
