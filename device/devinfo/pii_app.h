#pragma once
// The library's application object: made when the library is loaded,
// started by its attach and destroyed when it is unloaded.
#include "velwin/afx.h"

namespace devinfo {

class CPiI_DLLApp : public CWinApp {
 public:
  CPiI_DLLApp() = default;
  // The base's start, then no current target.
  BOOL InitInstance() override;
};

CPiI_DLLApp& TheApp();

// No printer is the current target (the exports answer for none).
void ClearCurrentTarget();

}  // namespace devinfo
