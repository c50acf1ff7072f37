#pragma once
// The Defaults command of the special-pages dialogs: the dialog's settings
// back to their defaults, with the dialogs' own exceptions (the dialogs'
// open switches are never reset, the edited elements' page lists are kept
// while several elements are edited at once).
#include "default_command.h"

namespace Qvpf {

class CUICmd_Default_SP : public CUICmd_Default {
 public:
  CUICmd_Default_SP(IDataMgr* data, int origin, const std::string& layout) : CUICmd_Default(data, origin, 0, layout) {}
  int Execute() override;
};

}  // namespace Qvpf
