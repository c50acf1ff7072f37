#include "velwin/afx.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class CountingApp : public CWinApp {
 public:
  using CWinApp::CWinApp;
  BOOL InitInstance() override {
    ++starts;
    return CWinApp::InitInstance();
  }
  int ExitInstance() override {
    ++ends;
    return 0;
  }
  int starts = 0, ends = 0;
};

bool Live(CWinApp* app) {
  const auto apps = velwin::afx::LiveApps();
  return std::find(apps.begin(), apps.end(), app) != apps.end();
}

// An application object is listed from its construction to its
// destruction; the module's attach runs InitInstance, the detach
// ExitInstance, once each.
TEST(AfxApp, LivesFromConstructionToDestruction) {
  CWinApp* seen = nullptr;
  {
    CountingApp app(u"counting");
    seen = &app;
    EXPECT_TRUE(Live(&app));
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_TRUE(app.StartInModule(nullptr));
    EXPECT_EQ(app.starts, 1);
    EXPECT_EQ(app.m_strAppName, u"counting");
    app.EndInModule();
    app.EndInModule();
    EXPECT_EQ(app.ends, 1);
  }
  EXPECT_FALSE(Live(seen));
  // A plain thread object has nothing to start.
  CWinThread thread;
  EXPECT_FALSE(thread.InitInstance());
}

}  // namespace
