#pragma once
// The accounting, user-details and CAC password dialogs and their controls,
// registered with the host and control factories by their names.

namespace Qvpf {

void RegisterAccountingClasses();

}  // namespace Qvpf
