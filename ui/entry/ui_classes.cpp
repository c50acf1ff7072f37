#include "ui_classes.h"

#include "tab_registration.h"

namespace velui {

void RegisterUiClasses() { Qvpf::RegisterTabClasses(); }

}  // namespace velui
