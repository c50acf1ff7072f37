// The plug-in object as the core driver meets it: class factory, module
// unloading, GetInfo, DriverDMS, GetPDEVAdjustment and the hook table.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "oem_uni3.h"
#include "velwin/last_error.h"

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* out);
extern "C" HRESULT WINAPI DllCanUnloadNow();

namespace Qvpf {
namespace {

IPrintOemUni3* MakePlugIn() {
  IClassFactory* factory = nullptr;
  EXPECT_EQ(DllGetClassObject(CLSID_OEMRENDER, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  if (!factory) return nullptr;
  IPrintOemUni3* plugIn = nullptr;
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IPrintOemUni3, reinterpret_cast<void**>(&plugIn)), S_OK);
  factory->Release();
  return plugIn;
}

TEST(PlugInObject, ClassFactoryAndUnloading) {
  EXPECT_EQ(DllGetClassObject(CLSID_OEMRENDER, IID_IClassFactory, nullptr), E_POINTER);
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(DllGetClassObject(IID_IPrintOemUni3, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(DllCanUnloadNow(), S_OK) << "no object made, no lock held";
  IClassFactory* factory = nullptr;
  ASSERT_EQ(DllGetClassObject(CLSID_OEMRENDER, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
  void* object = reinterpret_cast<void*>(1);
  // Any outer object is refused before it is used.
  EXPECT_EQ(factory->CreateInstance(reinterpret_cast<IUnknown*>(factory), IID_IUnknown, &object),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, &object), E_NOINTERFACE);
  factory->Release();
  // Once an object was made the module stays for the rest of the process.
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
}

TEST(PlugInObject, GetInfoAnswersByMode) {
  IPrintOemUni3* plugIn = MakePlugIn();
  ASSERT_NE(plugIn, nullptr);
  struct Case {
    DWORD mode;
    DWORD size;
    HRESULT result;
    DWORD needed;
    DWORD value;
    DWORD error;
  };
  const Case kCases[] = {
      {OEMGI_GETSIGNATURE, 4, S_OK, 4, 0x51565046, 0},
      {OEMGI_GETVERSION, 4, S_OK, 4, 0x6D000000, 0},
      {OEMGI_GETREQUESTED_HELPER_INTERFACES, 4, S_OK, 4, 1, 0},
      {OEMGI_GETSIGNATURE, 3, E_FAIL, 4, 0, ERROR_INSUFFICIENT_BUFFER},
      {OEMGI_GETPUBLISHERINFO, 4, E_FAIL, 0, 0, ERROR_NOT_SUPPORTED},
      {OEMGI_GETINTERFACEVERSION, 4, E_FAIL, 99, 0, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : kCases) {
    DWORD value = 0, needed = 99;
    SetLastError(0);
    EXPECT_EQ(plugIn->GetInfo(c.mode, &value, c.size, &needed), c.result) << c.mode;
    EXPECT_EQ(needed, c.needed) << c.mode;
    EXPECT_EQ(value, c.value) << c.mode;
    EXPECT_EQ(GetLastError(), c.error) << c.mode;
  }
  DWORD value = 0;
  EXPECT_EQ(plugIn->GetInfo(OEMGI_GETSIGNATURE, &value, 4, nullptr), E_FAIL);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  plugIn->Release();
}

TEST(PlugInObject, HooksAndAdjustments) {
  IPrintOemUni3* plugIn = MakePlugIn();
  ASSERT_NE(plugIn, nullptr);
  DWORD hooks = 0, needed = 0;
  EXPECT_EQ(plugIn->DriverDMS(nullptr, &hooks, 3, &needed), E_NOTIMPL);
  EXPECT_EQ(needed, 4u);
  EXPECT_EQ(plugIn->DriverDMS(nullptr, &hooks, 4, &needed), S_OK);
  EXPECT_EQ(hooks, 0x24EBu);

  DRVENABLEDATA ded{};
  ASSERT_EQ(plugIn->EnableDriver(0x00010000, sizeof ded, &ded), S_OK);
  EXPECT_EQ(ded.iDriverVersion, 0x00010000u);
  ASSERT_EQ(ded.c, 21u);
  const ULONG kIndexes[] = {71, 18, 19, 15, 37, 53, 26, 28, 27, 12, 20, 69, 16, 14, 23, 74, 35, 34, 33, 32, 24};
  for (ULONG i = 0; i < ded.c; ++i) {
    EXPECT_EQ(ded.pdrvfn[i].iFunc, kIndexes[i]) << i;
    EXPECT_NE(ded.pdrvfn[i].pfn, nullptr) << i;
  }

  DEVOBJ devobj{};
  PDEV_ADJUST_IMAGEABLE_ORIGIN_AREA area{};
  BOOL done = FALSE;
  EXPECT_EQ(plugIn->GetPDEVAdjustment(nullptr, 8, &area, sizeof area, &done), S_FALSE);
  EXPECT_EQ(plugIn->GetPDEVAdjustment(&devobj, 8, nullptr, sizeof area, &done), S_FALSE);
  EXPECT_EQ(plugIn->GetPDEVAdjustment(&devobj, 8, &area, sizeof area, nullptr), S_FALSE);
  EXPECT_EQ(plugIn->GetPDEVAdjustment(&devobj, PDEV_ADJUST_PAPER_MARGIN_TYPE, &area, sizeof area, &done), S_FALSE);
  EXPECT_EQ(plugIn->GetPDEVAdjustment(&devobj, 8, &area, sizeof area - 1, &done), S_FALSE) << "a short record";

  INT result = 5;
  EXPECT_EQ(plugIn->CommandCallback(nullptr, 0, 0, nullptr, &result), S_OK);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(plugIn->GetImplementedMethod(const_cast<PSTR>("ImageProcessing")), S_FALSE);
  EXPECT_EQ(plugIn->Compression(nullptr, nullptr, nullptr, 0, 0, nullptr), E_NOTIMPL);
  void* other = reinterpret_cast<void*>(1);
  EXPECT_EQ(plugIn->QueryInterface(IID_IClassFactory, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(plugIn->Release(), 0u);
}

}  // namespace
}  // namespace Qvpf
