#include "velwin/afx.h"

#include <algorithm>
#include <mutex>

#include "velwin/module.h"

namespace {

struct Apps {
  std::mutex lock;
  std::vector<CWinApp*> live;
};

Apps& TheApps() {
  static Apps* apps = new Apps;  // outlives the modules' static objects
  return *apps;
}

}  // namespace

CObject::~CObject() = default;

BOOL CWinThread::InitInstance() { return FALSE; }
int CWinThread::ExitInstance() { return 0; }

CWinApp::CWinApp(LPCWSTR lpszAppName) {
  if (lpszAppName) m_strAppName = lpszAppName;
  Apps& apps = TheApps();
  std::lock_guard hold(apps.lock);
  apps.live.push_back(this);
}

CWinApp::~CWinApp() {
  Apps& apps = TheApps();
  std::lock_guard hold(apps.lock);
  apps.live.erase(std::remove(apps.live.begin(), apps.live.end(), this), apps.live.end());
}

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return 0; }

BOOL CWinApp::StartInModule(HINSTANCE instance) {
  m_hInstance = instance;
  if (m_strAppName.empty()) {
    WCHAR path[260] = {};
    const DWORD length = GetModuleFileNameW(instance, path, 260);
    std::u16string name(path, length < 260 ? length : 0);
    name = name.substr(name.find_last_of(u"\\/") + 1);
    m_strAppName = name.substr(0, name.find_last_of(u'.'));
  }
  m_started = InitInstance() != FALSE;
  return m_started ? TRUE : FALSE;
}

void CWinApp::EndInModule() {
  if (m_started) ExitInstance();
  m_started = false;
}

CWinApp* AfxGetApp() {
  Apps& apps = TheApps();
  std::lock_guard hold(apps.lock);
  return apps.live.empty() ? nullptr : apps.live.back();
}

namespace velwin::afx {

std::vector<CWinApp*> LiveApps() {
  Apps& apps = TheApps();
  std::lock_guard hold(apps.lock);
  return apps.live;
}

}  // namespace velwin::afx
