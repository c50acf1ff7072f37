#pragma once
// The activation context of this module's own manifest, active for the
// lifetime of one object around dialog and common-control calls.
#include "velwin/win_types.h"

namespace Qvpf {

// The module that holds this code (the plug-in): its manifest, its texts.
HMODULE ThisModule();

class CModuleContextScope {
 public:
  CModuleContextScope();
  ~CModuleContextScope();
  CModuleContextScope(const CModuleContextScope&) = delete;
  CModuleContextScope& operator=(const CModuleContextScope&) = delete;

  // False when the module has a manifest whose context could not be
  // made active; a module without one runs in the caller's context.
  bool Active() const { return ok_; }

 private:
  ULONG_PTR cookie_ = 0;
  bool activated_ = false;
  bool ok_ = true;
};

}  // namespace Qvpf
