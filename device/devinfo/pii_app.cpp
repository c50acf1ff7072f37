#include "pii_app.h"

namespace devinfo {

namespace {

CPiI_DLLApp theApp;

}  // namespace

CPiI_DLLApp& TheApp() { return theApp; }

BOOL CPiI_DLLApp::InitInstance() {
  CWinApp::InitInstance();
  ClearCurrentTarget();
  return TRUE;
}

}  // namespace devinfo
