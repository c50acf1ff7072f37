#pragma once
// The few classes of the Windows class library (MFC) that a regular DLL's
// application object stands on: no message maps, documents or windows, only
// the object's life. Each CWinApp is kept in a process-wide list while it
// lives, so that AfxGetApp answers and hosts can see it.
#include <string>
#include <vector>

#include "velwin/export.h"
#include "velwin/win_types.h"

class VELWIN_EXPORT CObject {
 public:
  virtual ~CObject();
};

class VELWIN_EXPORT CCmdTarget : public CObject {};

class VELWIN_EXPORT CWinThread : public CCmdTarget {
 public:
  // The base answers FALSE: a thread with nothing to start does not run.
  virtual BOOL InitInstance();
  virtual int ExitInstance();
};

class VELWIN_EXPORT CWinApp : public CWinThread {
 public:
  // The application's name; null takes the module's file name without its
  // extension when the module starts it.
  explicit CWinApp(LPCWSTR lpszAppName = nullptr);
  ~CWinApp() override;
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // The base answers TRUE.
  BOOL InitInstance() override;
  int ExitInstance() override;

  // What a DLL's attach does for its application object: the module and
  // its name are kept, then InitInstance; FALSE when InitInstance refused.
  BOOL StartInModule(HINSTANCE instance);
  // The detach: ExitInstance.
  void EndInModule();

  std::u16string m_strAppName;
  HINSTANCE m_hInstance = nullptr;
  bool m_started = false;
};

// The application object made last and still alive, or null.
VELWIN_EXPORT CWinApp* AfxGetApp();

namespace velwin::afx {

// The live application objects, oldest first.
VELWIN_EXPORT std::vector<CWinApp*> LiveApps();

}  // namespace velwin::afx
