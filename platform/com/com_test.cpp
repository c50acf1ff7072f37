#include "velwin/com.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "com/testcom.h"
#include "velwin/testing/temp_root.h"

namespace velwin {
namespace {

// {0F3B9C1E-2D4A-4B6C-8E7F-112233445566}: registered nowhere.
constexpr CLSID kUnknownClass = {0x0F3B9C1E, 0x2D4A, 0x4B6C, {0x8E, 0x7F, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66}};

// A class object registered by the test itself; its objects answer 11.
class LocalFactory final : public IClassFactory {
 public:
  class Thing final : public ITestThing {
   public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
      if (riid == IID_IUnknown || riid == IID_ITestThing) {
        *ppv = this;
        AddRef();
        return S_OK;
      }
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
    STDMETHODIMP_(ULONG) Release() override {
      const ULONG left = --refs_;
      if (left == 0) delete this;
      return left;
    }
    STDMETHODIMP_(int) Answer() override { return 11; }

   private:
    ULONG refs_ = 1;
  };

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
      *ppv = this;
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
  STDMETHODIMP_(ULONG) Release() override { return --refs; }  // lives on the test's stack
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    last_outer = outer;
    auto* thing = new Thing;
    const HRESULT hr = thing->QueryInterface(riid, ppv);
    thing->Release();
    return hr;
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }

  ULONG refs = 1;
  IUnknown* last_outer = nullptr;
};

class ComTest : public testing::SysRootTest {
 protected:
  void SetUp() override { ASSERT_EQ(CoInitialize(nullptr), S_OK); }
  void TearDown() override { CoUninitialize(); }

  // Creates the test class and asks it for its answer; 0 on failure.
  static int CreateAndAsk(REFCLSID clsid, HRESULT* result) {
    ITestThing* thing = nullptr;
    *result = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_ITestThing, reinterpret_cast<void**>(&thing));
    if (FAILED(*result)) return thing == nullptr ? 0 : -1;
    const int answer = thing->Answer();
    thing->Release();
    return answer;
  }
};

TEST_F(ComTest, InitialisationCountsPerThread) {
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
  EXPECT_EQ(CoInitialize(reinterpret_cast<void*>(1)), E_INVALIDARG);
  CoUninitialize();

  std::thread other([] {
    IUnknown* object = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_TestThing, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
    CoUninitialize();
    CoUninitialize();
  });
  other.join();

  // Still initialised once on this thread; after the last CoUninitialize
  // nothing can be created.
  HRESULT hr;
  CreateAndAsk(kUnknownClass, &hr);
  EXPECT_EQ(hr, REGDB_E_CLASSNOTREG);
  CoUninitialize();
  CreateAndAsk(kUnknownClass, &hr);
  EXPECT_EQ(hr, CO_E_NOTINITIALIZED);
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
}

TEST_F(ComTest, ClassObjectRegisteredInTheProcess) {
  LocalFactory factory;
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(CLSID_TestThing, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
  EXPECT_NE(cookie, 0u);
  EXPECT_EQ(factory.refs, 2u);

  HRESULT hr;
  EXPECT_EQ(CreateAndAsk(CLSID_TestThing, &hr), 11);
  EXPECT_EQ(hr, S_OK);

  IClassFactory* got = nullptr;
  ASSERT_EQ(CoGetClassObject(CLSID_TestThing, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             reinterpret_cast<void**>(&got)),
            S_OK);
  EXPECT_EQ(got, &factory);
  got->Release();

  // The class object is asked for the interface; the object for its own.
  IUnknown* object = nullptr;
  EXPECT_EQ(CoGetClassObject(CLSID_TestThing, CLSCTX_INPROC_SERVER, nullptr, IID_ITestThing,
                             reinterpret_cast<void**>(&object)),
            E_NOINTERFACE);
  EXPECT_EQ(CoCreateInstance(CLSID_TestThing, nullptr, CLSCTX_INPROC_SERVER, IID_IClassFactory,
                             reinterpret_cast<void**>(&object)),
            E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);

  // A registration for another context is not used.
  EXPECT_EQ(CoGetClassObject(CLSID_TestThing, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory,
                             reinterpret_cast<void**>(&got)),
            REGDB_E_CLASSNOTREG);

  EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
  EXPECT_EQ(factory.refs, 1u);
  EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_OBJNOTREG);
  CreateAndAsk(CLSID_TestThing, &hr);
  EXPECT_EQ(hr, REGDB_E_CLASSNOTREG);

  EXPECT_EQ(CoRegisterClassObject(CLSID_TestThing, nullptr, CLSCTX_INPROC_SERVER, 0, &cookie), E_INVALIDARG);
  EXPECT_EQ(CoRegisterClassObject(CLSID_TestThing, &factory, CLSCTX_INPROC_SERVER, 0, nullptr), E_INVALIDARG);
}

TEST_F(ComTest, AggregationIsRefusedOrPassedToTheFactory) {
  LocalFactory factory;
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(CLSID_TestThing, &factory, CLSCTX_INPROC_SERVER, 0, &cookie), S_OK);
  LocalFactory outer;
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(CoCreateInstance(CLSID_TestThing, &outer, CLSCTX_INPROC_SERVER, IID_ITestThing, &object),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(factory.last_outer, nullptr);

  // Asking for the inner IUnknown, the factory decides.
  ASSERT_EQ(CoCreateInstance(CLSID_TestThing, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), S_OK);
  EXPECT_EQ(factory.last_outer, &outer);
  static_cast<IUnknown*>(object)->Release();
  EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);

  // The module's factory refuses to be aggregated.
  ASSERT_EQ(com::RegisterInprocServer(CLSID_TestThing, u"velwin_testcom.dll"), S_OK);
  EXPECT_EQ(CoCreateInstance(CLSID_TestThing, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(object, nullptr);
}

TEST_F(ComTest, ClassServedByARegisteredModule) {
  HRESULT hr;
  CreateAndAsk(CLSID_TestThing, &hr);
  EXPECT_EQ(hr, REGDB_E_CLASSNOTREG);

  ASSERT_EQ(com::RegisterInprocServer(CLSID_TestThing, u"velwin_testcom.dll"), S_OK);
  EXPECT_EQ(CreateAndAsk(CLSID_TestThing, &hr), 7);
  EXPECT_EQ(hr, S_OK);
  // A registration in the process comes first.
  LocalFactory factory;
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(CLSID_TestThing, &factory, CLSCTX_INPROC_SERVER, 0, &cookie), S_OK);
  EXPECT_EQ(CreateAndAsk(CLSID_TestThing, &hr), 11);
  ASSERT_EQ(CoRevokeClassObject(cookie), S_OK);
  EXPECT_EQ(CreateAndAsk(CLSID_TestThing, &hr), 7);

  const struct {
    const char16_t* module;
    HRESULT result;
  } cases[] = {
      {u"velwin_testcom.dll", CLASS_E_CLASSNOTAVAILABLE},  // the module serves another class
      {u"velwin_nosuch.dll", HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND)},
      {u"velwin_testmod.dll", CO_E_ERRORINDLL},  // no DllGetClassObject
  };
  for (const auto& c : cases) {
    ASSERT_EQ(com::RegisterInprocServer(kUnknownClass, c.module), S_OK);
    EXPECT_EQ(CreateAndAsk(kUnknownClass, &hr), 0);
    EXPECT_EQ(hr, c.result);
  }
  EXPECT_EQ(com::RegisterInprocServer(kUnknownClass, u""), E_INVALIDARG);

  IUnknown* object = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_TestThing, nullptr, CLSCTX_INPROC_SERVER, IID_IClassFactory,
                             reinterpret_cast<void**>(&object)),
            E_NOINTERFACE);
  EXPECT_EQ(CoCreateInstance(CLSID_TestThing, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr), E_POINTER);
  EXPECT_EQ(CoGetClassObject(CLSID_TestThing, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, nullptr), E_INVALIDARG);
}

// Runs fn in a child process; its result is the child's exit code.
template <typename Fn>
int InChild(Fn fn) {
  const pid_t pid = fork();
  if (pid == 0) _exit(fn());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

TEST_F(ComTest, ModuleRegistrationIsSharedByTheMachinesProcesses) {
  // Registered by one process, created by another.
  EXPECT_EQ(InChild([] { return com::RegisterInprocServer(CLSID_TestThing, u"velwin_testcom.dll") == S_OK ? 0 : 1; }),
            0);
  HRESULT hr;
  EXPECT_EQ(CreateAndAsk(CLSID_TestThing, &hr), 7);

  constexpr CLSID kOther = {0x0F3B9C1F, 0x2D4A, 0x4B6C, {0x8E, 0x7F, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66}};
  ASSERT_EQ(com::RegisterInprocServer(kOther, u"velwin_testmod.dll"), S_OK);
  EXPECT_EQ(InChild([&] {
              HRESULT child_hr;
              CreateAndAsk(kOther, &child_hr);
              return child_hr == CO_E_ERRORINDLL ? 0 : 1;
            }),
            0);
}

TEST(ComMemory, TaskMemoryAndGuids) {
  void* block = CoTaskMemAlloc(0);
  EXPECT_NE(block, nullptr);
  CoTaskMemFree(block);
  auto* bytes = static_cast<unsigned char*>(CoTaskMemAlloc(100));
  ASSERT_NE(bytes, nullptr);
  std::memset(bytes, 0xAB, 100);
  CoTaskMemFree(bytes);
  CoTaskMemFree(nullptr);

  GUID a, b;
  ASSERT_EQ(CoCreateGuid(&a), S_OK);
  ASSERT_EQ(CoCreateGuid(&b), S_OK);
  EXPECT_FALSE(a == b);
  EXPECT_EQ(a.Data3 >> 12, 4);          // version 4: random
  EXPECT_EQ(a.Data4[0] & 0xC0, 0x80);   // RFC 4122 variant
  EXPECT_EQ(CoCreateGuid(nullptr), E_INVALIDARG);
}

}  // namespace
}  // namespace velwin
